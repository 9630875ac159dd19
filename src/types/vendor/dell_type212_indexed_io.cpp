// SPDX-License-Identifier: MIT
// Dell Indexed I/O Access (Dell type 212): the CMOS index and data ports, the
// checksum over a range of CMOS, and the tokens (settings) stored there.
// HP uses type 212 for another structure: the vendor decides.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kChecksumTypes[] = {
    "Word Checksum",
    "Byte Checksum",
    "CRC Checksum",
    "Negative Word Checksum",
};

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 2, "index_port", "Index Port", model::Unit::Hex);
    d.integer(0x06, 2, "data_port", "Data Port", model::Unit::Hex);
    d.enumeration(0x08, 1, "checksum_type", "Type", model::enum_table(kChecksumTypes));
    d.integer(0x09, 1, "checked_range_start_index", "Checked Range Start Index", model::Unit::Hex);
    d.integer(0x0A, 1, "checked_range_end_index", "Checked Range End Index", model::Unit::Hex);
    d.integer(0x0B, 1, "check_value_index", "Check Value Index", model::Unit::Hex);
    // 5-byte tokens to the end of the structure; the last one ends the list
    // (ID 0xFFFF) and is no token.
    const size_t count = (d.length() - 0x0C) / 5;
    if (count < 2) return;
    d.begin_list("tokens", "Tokens");
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t at = 0x0C + 5 * i;
        d.begin_group(nullptr, "Token");
        d.integer(at, 2, "token_id", "Token ID", model::Unit::Hex);
        d.integer(at + 2, 1, "location", "Location", model::Unit::Hex);
        d.integer(at + 3, 1, "and_mask", "AND Mask", model::Unit::Hex);
        d.integer(at + 4, 1, "or_mask", "OR Mask", model::Unit::Hex);
        d.end();
    }
    d.end();
}

} // namespace

extern constexpr TypeDescriptor kVendorDellType212Descriptor{
    .type = 212,
    .vendor = "Dell",
    .name = "Dell Indexed I/O Access",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0C,
    .prefixed = false,
    .accepts = nullptr,
};

} // namespace veltrac
