// SPDX-License-Identifier: MIT
// Acer Hotkey Function (Acer type 170): which functions each hotkey group of
// the keyboard offers.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    // The Communication Button's word, and which radios it switches.
    const uint16_t communication = d.u16(0x04);
    d.integer(0x04, 2, "communication_button", "Function bitmap for Communication Button",
              model::Unit::Hex);
    d.put_boolean("wifi", "WiFi", (communication & (1u << 0)) != 0);
    d.put_boolean("cellular_3g", "3G", (communication & (1u << 6)) != 0);
    d.put_boolean("wimax", "WiMAX", (communication & (1u << 7)) != 0);
    d.put_boolean("bluetooth", "Bluetooth", (communication & (1u << 11)) != 0);
    d.integer(0x06, 2, "application_button", "Function bitmap for Application Button",
              model::Unit::Hex);
    d.integer(0x08, 2, "media_button", "Function bitmap for Media Button", model::Unit::Hex);
    d.integer(0x0A, 2, "display_button", "Function bitmap for Display Button", model::Unit::Hex);
    d.integer(0x0C, 2, "others_button", "Function bitmap for Others Button", model::Unit::Hex);
    d.integer(0x0E, 1, "communication_function_key_number", "Communication Function Key Number");
}

} // namespace

extern constexpr TypeDescriptor kVendorAcerType170Descriptor{
    .type = 170,
    .vendor = "Acer",
    .name = "Acer Hotkey Function",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0F,
    .prefixed = false,
    .accepts = nullptr,
};

} // namespace veltrac
