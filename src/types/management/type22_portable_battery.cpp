// SPDX-License-Identifier: MIT
// Portable Battery (type 22): where the battery sits, who made it, its
// chemistry, its design capacity and voltage and its Smart Battery Data
// Specification (SBDS) details. There is no formatter: in the XML path the
// record goes to the caller's XML callback.

#include "legacy/decode.hpp"

namespace veltrac {

namespace {

// Device chemistries, complete to SMBIOS 3.9.
constexpr model::Name kChemistries[] = {
    nullptr,       "Other",          "Unknown",
    "Lead Acid",   "Nickel Cadmium", "Nickel metal hydride",
    "Lithium-ion", "Zinc air",       "Lithium Polymer",
};

} // namespace

void fill_type22(const Structure &s, Type22Record &r) {
    string_field(s, 0x04, r.Location, Absent::Keep);
    string_field(s, 0x05, r.Manufacturer, Absent::Keep);
    string_field(s, 0x06, r.ManufactureDate, Absent::Keep);
    string_field(s, 0x07, r.SerialNo, Absent::Keep);
    string_field(s, 0x08, r.DeviceName, Absent::Keep);
    if (s.has(0x09)) {
        const uint8_t chemistry = s.u8(0x09);
        put_text(r.DeviceChemistry, named_later(code_minus_one(PortableBatteryDeviceChemistry,
                                                               chemistry, Missing::OutOfSpec),
                                                chemistry, model::enum_table(kChemistries)));
    }
    if (s.has(0x0A)) {
        // Design capacity in mWh: the word at 0x0A times the multiplier at
        // 0x15; either of them 0 means the capacity is unknown.
        const uint32_t capacity = uint32_t{s.u16(0x0A)} * s.u8(0x15);
        if (capacity == 0) {
            put_text(r.DesignCapacity, "Unknown");
        } else {
            put_format(r.DesignCapacity, "%ld mWatt-hours ", capacity);
        }
    }
    if (s.has(0x0C)) {
        const uint16_t voltage = s.u16(0x0C); // mV; 0 means unknown
        if (voltage == 0) {
            put_text(r.DesignVoltage, "Unknown");
        } else {
            put_format(r.DesignVoltage, "%ld mVolts", voltage);
        }
    }
    string_field(s, 0x0E, r.SBDSVersionNumber, Absent::Keep);
    if (s.has(0x0F)) {
        const uint8_t error = s.u8(0x0F); // percent; 0xFF (above 100) means unknown
        if (error <= 100) {
            put_format(r.MaximumErrorInBatteryData, "%ld percentage ", error);
        } else {
            put_text(r.MaximumErrorInBatteryData, "Unknown ");
        }
    }
    if (s.has(0x10)) r.SBDSSerialNumber = s.u16(0x10);
    if (s.has(0x12)) r.SBDSManufactureDate = s.u16(0x12); // packed date, kept as stored
    string_field(s, 0x14, r.SBDSDeviceChemistry, Absent::Keep);
    if (s.has(0x15)) r.DesignCapacityMultiplier = s.u8(0x15);
    if (s.has(0x16)) r.OEMSpecific = s.u32(0x16);
}

namespace {

// Design Capacity in mWh, times Design Capacity Multiplier (added in SMBIOS
// 2.2; a 2.1 structure gives the capacity itself). 0 is unknown, and so is a
// product of 0 from a multiplier of 0.
void design_capacity(model::Decoder &d) {
    if (!d.has(0x0A, 2)) return;
    const uint32_t multiplier = d.has(0x15) ? d.u8(0x15) : 1;
    const uint32_t capacity = uint32_t{d.u16(0x0A)} * multiplier;
    if (capacity == 0) return d.put_null("design_capacity_mwh", "Design Capacity", "Unknown");
    d.put_integer("design_capacity_mwh", "Design Capacity", capacity, model::Unit::MilliwattHours);
}

// The SBDS words hold the serial number and manufacture date only when the
// matching string field (0x07, 0x06) is 0.
bool sbds_used(model::Decoder &d, size_t string_offset) { return d.u8(string_offset) == 0; }

// SBDS Manufacture Date: bits 15:9 the year less 1980, bits 8:5 the month,
// bits 4:0 the day.
void sbds_manufacture_date(model::Decoder &d) {
    if (!d.has(0x12, 2)) return;
    if (!sbds_used(d, 0x06))
        return d.put_null("sbds_manufacture_date", "SBDS Manufacture Date", "Not Provided");
    const uint16_t date = d.u16(0x12);
    char text[16];
    put_format(text, "%04u-%02u-%02u", 1980u + (date >> 9), (date >> 5) & 0x0Fu, date & 0x1Fu);
    d.begin_group("sbds_manufacture_date", "SBDS Manufacture Date", d.keep(text));
    d.put_integer("year", "Year", 1980u + (date >> 9));
    d.put_integer("month", "Month", (date >> 5) & 0x0Fu);
    d.put_integer("day", "Day", date & 0x1Fu);
    d.end();
}

} // namespace

void describe_type22(model::Decoder &d) {
    using model::Unit;
    d.string(0x04, "location", "Location");
    d.string(0x05, "manufacturer", "Manufacturer");
    d.string(0x06, "manufacture_date", "Manufacture Date");
    d.string(0x07, "serial_number", "Serial Number");
    d.string(0x08, "device_name", "Device Name");
    d.enumeration(0x09, 1, "device_chemistry", "Device Chemistry", model::enum_table(kChemistries));
    design_capacity(d);
    d.integer(0x0C, 2, "design_voltage_mv", "Design Voltage", Unit::Millivolts, {{0, "Unknown"}});
    d.string(0x0E, "sbds_version_number", "SBDS Version Number");
    d.integer(0x0F, 1, "maximum_error_percent", "Maximum Error in Battery Data", Unit::Percent,
              {{0xFF, "Unknown"}});
    if (d.has(0x10, 2)) { // added in SMBIOS 2.2
        if (sbds_used(d, 0x07)) {
            d.put_integer("sbds_serial_number", "SBDS Serial Number", d.u16(0x10));
        } else {
            d.put_null("sbds_serial_number", "SBDS Serial Number", "Not Provided");
        }
    }
    sbds_manufacture_date(d);
    d.string(0x14, "sbds_device_chemistry", "SBDS Device Chemistry");
    d.integer(0x15, 1, "design_capacity_multiplier", "Design Capacity Multiplier");
    d.integer(0x16, 4, "oem_specific", "OEM-specific");
}

} // namespace veltrac

VELTRAC_EXPORT_DECODER(22)

namespace veltrac {

extern constexpr TypeDescriptor kType22Descriptor{
    .type = 22,
    .name = "Portable Battery",
    .describe = describe_type22,
    .legacy = exactly(builtin_without_xml<Type22Record, fill_type22>(26)),
};

} // namespace veltrac
