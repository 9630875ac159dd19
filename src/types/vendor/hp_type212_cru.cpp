// SPDX-License-Identifier: MIT
// HP/HPE 64-bit CRU Information (HP type 212): where the BIOS's 64-bit
// Common Runtime Unit services live (the watchdog driver calls them). Dell
// uses type 212 for another structure: the vendor decides.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr uint32_t kCru = 0x55524324; // "$CRU"

void describe_fields(model::Decoder &d) {
    const uint32_t signature = d.u32(0x04);
    d.put_integer("signature", "Signature", signature, model::Unit::Hex);
    // Its four bytes as text, when they are printable ("$CRU").
    char *text = d.scratch(4);
    bool printable = true;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t c = d.u8(0x04 + i);
        printable = printable && c >= 0x20 && c <= 0x7E;
        text[i] = static_cast<char>(c);
    }
    if (printable) d.put_text("signature_text", "Signature Text", {text, 4});
    if (signature != kCru) return;
    // The services' base at 0x08 plus their offset at 0x14.
    d.put_integer("physical_address", "Physical Address", d.u64(0x08) + d.u32(0x14),
                  model::Unit::Hex);
    d.integer(0x10, 4, "cru_length", "Length", model::Unit::Hex);
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType212Descriptor{
    .type = 212,
    .vendor = "HP/HPE",
    .name = "64-bit CRU Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x18,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
