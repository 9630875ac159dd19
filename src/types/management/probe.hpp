// The probe structures (voltage, temperature and electrical current probes:
// types 26, 28 and 29) share one layout, one record shape, one decoder and
// one fragment layout. They differ only in what a ProbeKind holds: the
// location table, the unit texts of the readings, how the accuracy reads,
// and the fragment's element name and spacing.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

struct ProbeKind {
    // The fragment's outer element.
    std::string_view element;
    // The location code (bits 0-4 of 0x05) as text.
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
        put_text(r.Status, code_minus_one(Device_Status, (b & 0xE0) >> 5, Missing::OutOfSpec));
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

} // namespace veltrac
