// SPDX-License-Identifier: MIT
// Dell Token Interface (Dell type 218): the SMI port and code through which
// the BIOS reads and writes tokens (settings), and the tokens it offers.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 2, "command_io_address", "Command I/O Address", model::Unit::Hex);
    d.integer(0x06, 1, "command_io_code", "Command I/O Code", model::Unit::Hex);
    d.integer(0x07, 4, "supported_command_classes", "Supported Command Classes Bitmap",
              model::Unit::Hex);
    // 6-byte tokens to the end of the structure; the last one ends the list
    // (ID 0xFFFF) and is no token.
    const size_t count = (d.length() - 0x0B) / 6;
    if (count < 2) return;
    d.begin_list("tokens", "Tokens");
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t at = 0x0B + 6 * i;
        d.begin_group(nullptr, "Token");
        d.integer(at, 2, "token_id", "Token ID", model::Unit::Hex);
        d.integer(at + 2, 2, "location", "Location", model::Unit::Hex);
        d.integer(at + 4, 2, "value", "Value", model::Unit::Hex);
        d.end();
    }
    d.end();
}

} // namespace

extern constexpr TypeDescriptor kVendorDellType218Descriptor{
    .type = 218,
    .vendor = "Dell",
    .name = "Dell Token Interface",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0B,
    .prefixed = false,
    .accepts = nullptr,
};

} // namespace veltrac
