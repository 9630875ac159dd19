// SPDX-License-Identifier: MIT
// ThinkPad Embedded Controller Program (IBM/Lenovo type 140, record 7 of the
// "LENOVO" OEM structures): the embedded controller firmware's version.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.string(0x0D, "version_id", "Version ID");
    d.string(0x0E, "release_date", "Release Date");
}

// Type 140 carries many "LENOVO" records: the signature, then the record's
// offset (0x0B), number (0x07: embedded controller program) and revision
// (0x01).
bool accepts(const model::View &view) {
    constexpr char kSignature[] = "LENOVO";
    if (view.length() < 0x0F) return false;
    for (size_t i = 0; i < 6; ++i)
        if (view.u8(0x04 + i) != static_cast<uint8_t>(kSignature[i])) return false;
    return view.u8(0x0A) == 0x0B && view.u8(0x0B) == 0x07 && view.u8(0x0C) == 0x01;
}

} // namespace

extern constexpr TypeDescriptor kVendorLenovoType140Descriptor{
    .type = 140,
    .vendor = "IBM/Lenovo",
    .name = "ThinkPad Embedded Controller Program",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0F,
    .prefixed = false,
    .accepts = accepts,
};

} // namespace veltrac
