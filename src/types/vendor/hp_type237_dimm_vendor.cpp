// SPDX-License-Identifier: MIT
// HP/HPE DIMM Vendor Information (HP type 237, ProLiant Gen9 and later): the
// maker's own names of a memory module (type 17) that HP rebrands.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.string(0x06, "dimm_manufacturer", "DIMM Manufacturer");
    d.string(0x07, "dimm_manufacturer_part_number", "DIMM Manufacturer Part Number");
    d.string(0x08, "dimm_vendor_serial_number", "DIMM Vendor Serial Number");
    if (d.length() == 0x0A) {
        // The first layout ended with the spare part number's string.
        d.string(0x09, "dimm_spare_part_number", "DIMM Spare Part Number");
        return;
    }
    // Later ones hold the manufacture date there: year and week in BCD.
    if (!d.has(0x09, 2)) return;
    const uint8_t year = d.u8(0x09);
    const uint8_t week = d.u8(0x0A);
    if (year == 0 && week == 0) return;
    constexpr char kHex[] = "0123456789ABCDEF";
    char *text = d.scratch(8);
    const char date[8] = {'2', '0', kHex[year >> 4], kHex[year & 0xF],
                          '-', 'W', kHex[week >> 4], kHex[week & 0xF]};
    for (size_t i = 0; i < 8; ++i) text[i] = date[i];
    d.put_text("dimm_manufacture_date", "DIMM Manufacture Date", {text, 8});
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G9;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType237Descriptor{
    .type = 237,
    .vendor = "HP/HPE",
    .name = "DIMM Vendor Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x08,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
