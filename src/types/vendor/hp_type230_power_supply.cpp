// SPDX-License-Identifier: MIT
// HP/HPE Power Supply Information (HP type 230): the actual maker of a
// power supply (type 39) and how its FRU data is reached.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kAccessMethods[] = {"Not Available", "IPMI I2C", "iLO", "Chassis Manager"};
constexpr model::EnumEntry kAccessMethodsPast[] = {{0x04, "Reserved", 0xFF}};

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.string(0x06, "manufacturer", "Manufacturer");
    d.string(0x07, "revision", "Revision");
    const uint8_t method = d.u8(0x08);
    d.enumeration(0x08, 1, "fru_access_method", "FRU Access Method",
                  model::enum_table(kAccessMethods, kAccessMethodsPast));
    // No access, or one not known: no bus to name.
    if (method == 0 || method > 3) return;
    // 0xFF: not given. Through iLO the number is a segment's.
    if (d.u8(0x09) != 0xFF) {
        if (method == 2) {
            d.integer(0x09, 1, "i2c_segment_number", "I2C Segment Number");
        } else {
            d.integer(0x09, 1, "i2c_bus_number", "I2C Bus Number");
        }
    }
    // An 8-bit address: the 7-bit one shifted left.
    if (d.u8(0x0A) != 0xFF)
        d.put_integer("i2c_address", "I2C Address", d.u8(0x0A) >> 1, model::Unit::Hex);
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType230Descriptor{
    .type = 230,
    .vendor = "HP/HPE",
    .name = "Power Supply Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0B,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
