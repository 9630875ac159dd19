// SPDX-License-Identifier: MIT
// Cooling Device (type 27): a fan or other cooling unit, the temperature
// probe that watches it, its state, its cooling unit group and its nominal
// speed.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/management/probe.hpp"

namespace veltrac {

namespace {

// Device types (bits 4:0), complete to SMBIOS 3.9; 0x0A to 0x0F are
// reserved.
constexpr model::Name kDeviceTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Fan",
    "Centrifugal Blower",
    "Chip Fan",
    "Cabinet Fan",
    "Power Supply Fan",
    "Heat Pipe",
    "Integrated Refrigeration",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Active Cooling",
    "Passive Cooling",
};

} // namespace

void fill_type27(const Structure &s, Type27Record &r) {
    if (s.has(0x04)) {
        const uint16_t probe = s.u16(0x04); // 0xFFFF: no temperature probe
        if (probe == 0xFFFF) {
            put_text(r.TempratureProbeHandle, "No Probe is provided");
        } else {
            put_format(r.TempratureProbeHandle, "%ld", probe);
        }
    }
    if (s.has(0x06)) {
        // Device type and status: bits 0-4 device type, bits 5-7 status.
        const uint8_t b = s.u8(0x06);
        // Active and passive cooling (0x10 and 0x11) lie past the 1.0 table
        // and are named from the complete one.
        const uint32_t type = b & 0x1Fu;
        const uint32_t status = (b & 0xE0u) >> 5;
        put_text(r.DeviceType,
                 named_later(code_minus_one(CoolingDevice_Type, type, Missing::OutOfSpec), type,
                             model::enum_table(kDeviceTypes)));
        put_text(r.Status, named_later(code_minus_one(Device_Status, status, Missing::OutOfSpec),
                                       status, model::enum_table(kProbeStatus)));
    }
    if (s.has(0x07)) r.CoolingUnitGroup = s.u8(0x07);
    // 0x08: OEM-defined, not decoded.
    if (s.has(0x0C)) r.NominalSpeed = s.u16(0x0C); // rpm; 0x8000 is kept as it is
}

void format_type27(const Type27Record &r, Xml &out) {
    out.put("<CoolingDevice>\t\t<TempratureProbeHandle>%s</TempratureProbeHandle>"
            "\t\t<DeviceTypeAndStatus>\t\t<DeviceType>%s</DeviceType>\t\t<Status>%s</Status>"
            "\t\t</DeviceTypeAndStatus>\t\t<CoolingUnitGroup>%x</CoolingUnitGroup>"
            "\t\t<NominalSpeed>%lx</NominalSpeed>\t\t</CoolingDevice>",
            plain(r.TempratureProbeHandle), plain(r.DeviceType), plain(r.Status),
            r.CoolingUnitGroup, r.NominalSpeed);
}

void describe_type27(model::Decoder &d) {
    d.handle(0x04, "temperature_probe_handle", "Temperature Probe Handle");
    if (d.has(0x06)) { // device type and status
        const uint8_t b = d.u8(0x06);
        d.put_enum("device_type", "Device Type", b & 0x1Fu, model::enum_table(kDeviceTypes));
        d.put_enum("status", "Status", b >> 5, model::enum_table(kProbeStatus));
    }
    // 0 means the device belongs to no redundant cooling unit.
    d.integer(0x07, 1, "cooling_unit_group", "Cooling Unit Group", model::Unit::None,
              {{0, "None"}});
    d.integer(0x08, 4, "oem_defined", "OEM-defined");
    // Nominal Speed is there only in structures longer than 0x0C bytes.
    d.integer(0x0C, 2, "nominal_speed_rpm", "Nominal Speed", model::Unit::Rpm,
              {{0x8000, "Unknown or Non-rotating"}});
    d.string(0x0E, "description", "Description"); // added in SMBIOS 2.7
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(27)

namespace veltrac {

extern constexpr TypeDescriptor kType27Descriptor{
    .type = 27,
    .name = "Cooling Device",
    .describe = describe_type27,
    .legacy = builtin<Type27Record, fill_type27, format_type27>(12),
};

} // namespace veltrac
