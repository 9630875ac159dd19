// SPDX-License-Identifier: MIT
// HP/HPE ProLiant Information (HP type 219): feature words of the platform,
// the iCRU and UEFI bits among them.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 4, "power_features", "Power Features", model::Unit::Hex);
    d.integer(0x08, 4, "omega_features", "Omega Features", model::Unit::Hex);
    // 0x0C: a dword of unknown meaning.
    if (!d.has(0x10, 4)) return;
    const uint32_t misc = d.u32(0x10);
    d.put_integer("misc_features", "Misc. Features", misc, model::Unit::Hex);
    d.put_boolean("icru", "iCRU", (misc & (1u << 0)) != 0);
    // UEFI support sits at bit 10 or bit 12, by generation.
    d.put_boolean("uefi", "UEFI", (misc & ((1u << 10) | (1u << 12))) != 0);
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType219Descriptor{
    .type = 219,
    .vendor = "HP/HPE",
    .name = "ProLiant Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x08,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
