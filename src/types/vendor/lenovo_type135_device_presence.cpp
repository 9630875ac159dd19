// SPDX-License-Identifier: MIT
// ThinkPad Device Presence Detection (IBM/Lenovo type 135, record 3 of the
// "TP" OEM structures): which optional devices the ThinkPad has.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kPresence[] = {"No", "Present"};

void describe_fields(model::Decoder &d) {
    vendor::bit_as(d, d.u8(0x09), 0, "fingerprint_reader", "Fingerprint Reader",
                   model::enum_table(kPresence));
}

// Type 135 carries many "TP" records: signature "TP", then the record's
// offset (0x07), number (0x03: device presence) and revision (0x01).
bool accepts(const model::View &view) {
    return view.length() >= 0x0A && view.u8(0x04) == 'T' && view.u8(0x05) == 'P' &&
           view.u8(0x06) == 0x07 && view.u8(0x07) == 0x03 && view.u8(0x08) == 0x01;
}

} // namespace

extern constexpr TypeDescriptor kVendorLenovoType135Descriptor{
    .type = 135,
    .vendor = "IBM/Lenovo",
    .name = "ThinkPad Device Presence Detection",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0A,
    .prefixed = false,
    .accepts = accepts,
};

} // namespace veltrac
