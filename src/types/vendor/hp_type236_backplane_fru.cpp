// SPDX-License-Identifier: MIT
// HP/HPE HDD Backplane FRU Information (HP type 236): a drive backplane, its
// FRU EEPROM's address and its bays.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    // An 8-bit I2C address: the 7-bit one shifted left, as the BIOS writes it.
    if (d.has(0x04)) {
        d.put_integer("fru_i2c_address", "FRU I2C Address", d.u8(0x04) >> 1, model::Unit::Hex);
        d.integer(0x04, 1, "fru_i2c_address_raw", "FRU I2C Address (raw)", model::Unit::Hex);
    }
    d.integer(0x05, 2, "box_number", "Box Number");
    d.integer(0x07, 2, "nvram_id", "NVRAM ID", model::Unit::Hex);
    d.integer(0x09, 8, "sas_expander_wwid", "SAS Expander WWID", model::Unit::Hex);
    d.integer(0x11, 1, "total_sas_bays", "Total SAS Bays");
    // Deprecated from Gen10 Plus: its BIOS no longer fills them.
    if (d.length() < 0x15 || vendor::generation_of(d.view()) >= vendor::Generation::G10Plus) return;
    d.integer(0x12, 1, "a0_bay_count", "A0 Bay Count");
    d.integer(0x13, 1, "a2_bay_count", "A2 Bay Count");
    d.string(0x14, "backplane_name", "Backplane Name");
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType236Descriptor{
    .type = 236,
    .vendor = "HP/HPE",
    .name = "HDD Backplane FRU Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x08,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
