// SPDX-License-Identifier: MIT
// The probe structures (voltage, temperature and electrical current probes:
// types 26, 28 and 29) share one layout, one record shape, one decoder and
// one fragment layout. They differ only in what a ProbeKind holds: the
// location table, the unit texts of the readings, how the accuracy reads,
// and the fragment's element name and spacing. Their typed fields come from
// one describe function driven by a ProbeFields row. The status codes are
// shared with the cooling device (type 27).
#pragma once

#include <cstdint>
#include <string_view>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

// Status (bits 7:5 of Location and Status), complete to SMBIOS 3.9; the
// cooling device uses it as well.
inline constexpr model::Name kProbeStatus[] = {
    nullptr, "Other", "Unknown", "OK", "Non-critical", "Critical", "Non-recoverable",
};

// Locations of voltage and current probes (bits 4:0), complete to SMBIOS 3.9.
inline constexpr model::Name kProbeLocations[] = {
    nullptr,
    "Other",
    "Unknown",
    "Processor",
    "Disk",
    "Peripheral Bay",
    "System Management Module",
    "Motherboard",
    "Memory Module",
    "Processor Module",
    "Power Unit",
    "Add-in Card",
};

struct ProbeKind {
    // The fragment's outer element.
    std::string_view element;
    // The location code (bits 0-4 of 0x05) as text, named from the complete
    // table where the 1.0 table has no entry.
    CodeText (*location)(uint32_t code);
    // Maximum, minimum, resolution and tolerance.
    format_detail::Format<uint16_t> reading;
    format_detail::Format<uint16_t> nominal;
    // Accuracy in hundredths of a percent ("0.50 Percent"), or the bare
    // number.
    bool accuracy_in_hundredths;
    // What stands inside <LocationAndStatus> around its two elements.
    std::string_view location_gap;
    // What follows the digits of the OEM-defined value.
    std::string_view oem_suffix;
};

// A probe reading; 0x8000 marks one the probe does not report.
template <size_t N>
void put_reading(char (&field)[N], uint16_t value, format_detail::Format<uint16_t> format) {
    if (value == 0x8000) {
        put_text(field, "Unknown");
    } else {
        put_format(field, format, value);
    }
}

template <typename Record>
void fill_probe(const Structure &s, Record &r, const ProbeKind &kind) {
    string_field(s, 0x04, r.Description, Absent::Keep);
    if (s.has(0x05)) {
        // Location and status: bits 0-4 location, bits 5-7 status.
        const uint8_t b = s.u8(0x05);
        put_text(r.Location, kind.location(b & 0x1F));
        const uint32_t status = (b & 0xE0) >> 5;
        put_text(r.Status, named_later(code_minus_one(Device_Status, status, Missing::OutOfSpec),
                                       status, model::enum_table(kProbeStatus)));
    }
    if (s.has(0x06)) put_reading(r.MaximumValue, s.u16(0x06), kind.reading);
    if (s.has(0x08)) put_reading(r.MinimumValue, s.u16(0x08), kind.reading);
    if (s.has(0x0A)) put_reading(r.Resolution, s.u16(0x0A), kind.reading);
    if (s.has(0x0C)) put_reading(r.Tolerance, s.u16(0x0C), kind.reading);
    if (s.has(0x0E)) {
        const uint16_t accuracy = s.u16(0x0E);
        if (accuracy == 0x8000) {
            put_text(r.Accuracy, "Unknown");
        } else if (kind.accuracy_in_hundredths) {
            put_format(r.Accuracy, "%u.%02u Percent", accuracy / 100u, accuracy % 100u);
        } else {
            put_format(r.Accuracy, "%ld", accuracy);
        }
    }
    if (s.has(0x10)) r.OEMDefined = s.u32(0x10);
    if (s.has(0x14)) put_reading(r.NominalValue, s.u16(0x14), kind.nominal);
}

template <typename Record>
void format_probe(const Record &r, const ProbeKind &kind, Xml &out) {
    out.put("<%s>\t\t<Description>%s</Description>\t\t<LocationAndStatus>%s<Location>%s</Location>"
            "\t\t<Status>%s</Status>%s</LocationAndStatus>\t\t<MaximumValue>%s</MaximumValue>"
            "\t\t<MinimumValue>%s</MinimumValue>\t\t<Resolution>%s</Resolution>"
            "\t\t<Tolerance>%s</Tolerance>\t\t<Accuracy>%s</Accuracy>"
            "\t\t<OEMDefined>%lx%s</OEMDefined>\t\t<NominalValue>%s</NominalValue>\t\t</%s>",
            plain(kind.element), esc(r.Description), plain(kind.location_gap), plain(r.Location),
            plain(r.Status), plain(kind.location_gap), plain(r.MaximumValue), plain(r.MinimumValue),
            plain(r.Resolution), plain(r.Tolerance), plain(r.Accuracy), r.OEMDefined,
            plain(kind.oem_suffix), plain(r.NominalValue), plain(kind.element));
}

// What tells the three probes apart in their typed fields: the location
// table, the unit of the readings and of the resolution, whether readings are
// signed, and the keys that name those units.
struct ProbeFields {
    model::EnumTable locations;
    model::Unit unit;            // maximum, minimum, tolerance and nominal value
    model::Unit resolution_unit; // a finer unit than the readings'
    bool signed_readings;        // maximum, minimum and nominal value
    model::Name maximum_key;
    model::Name minimum_key;
    model::Name resolution_key;
    model::Name tolerance_key;
    model::Name nominal_key;
};

// A probe word; 0x8000 marks one the probe does not report.
inline void probe_word(model::Decoder &d, size_t offset, model::Name key, model::Name label,
                       model::Unit unit, bool is_signed) {
    if (!d.has(offset, 2)) return;
    const uint16_t word = d.u16(offset);
    if (word == 0x8000) return d.put_null(key, label, "Unknown");
    if (is_signed) return d.put_signed(key, label, static_cast<int16_t>(word), unit);
    d.put_integer(key, label, word, unit);
}

inline void describe_probe(model::Decoder &d, const ProbeFields &p) {
    using model::Unit;
    d.string(0x04, "description", "Description");
    if (d.has(0x05)) {
        const uint8_t b = d.u8(0x05);
        d.put_enum("location", "Location", b & 0x1Fu, p.locations);
        d.put_enum("status", "Status", b >> 5, model::enum_table(kProbeStatus));
    }
    probe_word(d, 0x06, p.maximum_key, "Maximum Value", p.unit, p.signed_readings);
    probe_word(d, 0x08, p.minimum_key, "Minimum Value", p.unit, p.signed_readings);
    probe_word(d, 0x0A, p.resolution_key, "Resolution", p.resolution_unit, false);
    probe_word(d, 0x0C, p.tolerance_key, "Tolerance", p.unit, false); // plus or minus
    probe_word(d, 0x0E, "accuracy_centipercent", "Accuracy", Unit::Centipercent, false);
    d.integer(0x10, 4, "oem_defined", "OEM-defined");
    // Nominal Value is there only in structures longer than 0x14 bytes.
    probe_word(d, 0x14, p.nominal_key, "Nominal Value", p.unit, p.signed_readings);
}

} // namespace veltrac
