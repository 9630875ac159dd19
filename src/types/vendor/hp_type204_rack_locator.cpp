// SPDX-License-Identifier: MIT
// HP/HPE ProLiant System/Rack Locator (HP type 204): where a blade sits: its
// rack, its enclosure and its bay.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.string(0x04, "rack_name", "Rack Name");
    d.string(0x05, "enclosure_name", "Enclosure Name");
    d.string(0x06, "enclosure_model", "Enclosure Model");
    d.string(0x07, "server_bay", "Server Bay");
    d.integer(0x08, 1, "enclosure_bays", "Enclosure Bays");
    d.integer(0x09, 1, "bays_filled", "Bays Filled");
    d.string(0x0A, "enclosure_serial", "Enclosure Serial");
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType204Descriptor{
    .type = 204,
    .vendor = "HP/HPE",
    .name = "ProLiant System/Rack Locator",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0B,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
