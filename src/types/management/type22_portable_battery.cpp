// Portable Battery (type 22): where the battery sits, who made it, its
// chemistry, its design capacity and voltage and its Smart Battery Data
// Specification (SBDS) details. There is no formatter: in the XML path the
// record goes to the caller's XML callback.

#include "core/decode.hpp"

namespace veltrac {

void fill_type22(const Structure &s, Type22Record &r) {
    string_field(s, 0x04, r.Location, Absent::Keep);
    string_field(s, 0x05, r.Manufacturer, Absent::Keep);
    string_field(s, 0x06, r.ManufactureDate, Absent::Keep);
    string_field(s, 0x07, r.SerialNo, Absent::Keep);
    string_field(s, 0x08, r.DeviceName, Absent::Keep);
    if (s.has(0x09))
        put_text(r.DeviceChemistry,
                 code_minus_one(PortableBatteryDeviceChemistry, s.u8(0x09), Missing::OutOfSpec));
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type22(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_DECODER(22)
