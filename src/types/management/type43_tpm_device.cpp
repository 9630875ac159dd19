// SPDX-License-Identifier: MIT
// TPM Device (type 43): the Trusted Platform Module, its vendor, spec
// version, firmware and characteristics.

#include <string_view>

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// Characteristics, complete to SMBIOS 3.9; bits 0, 1 and 6 to 63 are
// reserved.
constexpr model::Name kCharacteristics[] = {
    nullptr,
    nullptr,
    "TPM Device Characteristics are not supported",
    "Family configurable via firmware update",
    "Family configurable via platform software support, such as BIOS Setup",
    "Family configurable via OEM proprietary mechanism",
};

// The vendor ID is four ASCII characters of the TCG vendor ID registry
// (CAP_VID), NUL-padded when shorter ("IBM" is 49 42 4D 00): it is given as
// the text before the first NUL, which is how the registry and people name
// vendors. No vendor has the empty ID.
void vendor_id(model::Decoder &d) {
    if (!d.has(0x04, 4)) return;
    std::string_view id = Bytes(d.view().data(), d.length()).view(0x04, 4);
    id = id.substr(0, id.find('\0'));
    if (id.empty()) return d.put_null("vendor_id", "Vendor ID", "Not Specified");
    d.put_text("vendor_id", "Vendor ID", id);
}

// The firmware revision that Firmware Version 1 holds, by the TPM family:
// for TPM 1.2 it is a TPM_VERSION (spec major, spec minor, revision major,
// revision minor, one byte each), for TPM 2.0 TPM_PT_FIRMWARE_VERSION_1
// (major in the high word, minor in the low one). Other families define no
// layout.
void firmware_revision(model::Decoder &d) {
    if (!d.has(0x0A, 4)) return;
    uint32_t major = 0;
    uint32_t minor = 0;
    switch (d.u8(0x08)) {
    case 0x01:
        major = d.u8(0x0C);
        minor = d.u8(0x0D);
        break;
    case 0x02:
        major = d.u32(0x0A) >> 16;
        minor = d.u32(0x0A) & 0xFFFF;
        break;
    default:
        return;
    }
    char text[24];
    put_format(text, "%u.%u", major, minor);
    d.begin_group("firmware_revision", "Firmware Revision", d.keep(text));
    d.put_integer("major", "Major", major);
    d.put_integer("minor", "Minor", minor);
    d.end();
}

} // namespace

void describe_type43(model::Decoder &d) {
    vendor_id(d);
    d.integer(0x08, 1, "major_spec_version", "Major Spec Version");
    d.integer(0x09, 1, "minor_spec_version", "Minor Spec Version");
    d.integer(0x0A, 4, "firmware_version_1", "Firmware Version 1", model::Unit::Hex);
    d.integer(0x0E, 4, "firmware_version_2", "Firmware Version 2", model::Unit::Hex);
    firmware_revision(d);
    d.string(0x12, "description", "Description");
    d.flags(0x13, 8, "characteristics", "Characteristics", model::bit_table(kCharacteristics));
    d.integer(0x1B, 4, "oem_defined", "OEM-defined", model::Unit::Hex);
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType43Descriptor{
    .type = 43,
    .name = "TPM Device",
    .describe = describe_type43,
    .legacy = decode_callback(),
};

} // namespace veltrac
