// SPDX-License-Identifier: MIT
// Boot Integrity Services Entry Point (type 31): the entry point of the boot
// integrity services, as a checksum and two addresses.

#include "legacy/decoders.hpp"

namespace veltrac {

// 0x05 to 0x07 and 0x10 to 0x1B are reserved.
void describe_type31(model::Decoder &d) {
    d.integer(0x04, 1, "checksum", "Checksum");
    if (d.has(0x04)) { // the checksum makes the formatted area sum to 0
        uint8_t sum = 0;
        for (size_t i = 0; i < d.length(); ++i) sum = static_cast<uint8_t>(sum + d.u8(i));
        d.put_boolean("checksum_valid", "Checksum Valid", sum == 0);
    }
    // A real-mode segment:offset pair, the segment in the high word.
    d.integer(0x08, 4, "bis_entry_point_address_16", "BIS Entry Point Address 16",
              model::Unit::Hex);
    d.integer(0x0C, 4, "bis_entry_point_address_32", "BIS Entry Point Address 32",
              model::Unit::Hex);
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType31Descriptor{
    .type = 31,
    .name = "Boot Integrity Services Entry Point",
    .describe = describe_type31,
    .legacy = never(),
};

} // namespace veltrac
