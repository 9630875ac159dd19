// SPDX-License-Identifier: MIT
// System Boot Information (type 32): the status of the last boot.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

void fill_type32(const Structure &s, Type32Record &r) {
    // 0x04 to 0x09 reserved
    if (s.has(0x0A)) {
        // The boot status: its first byte names it; the whole field, status
        // byte included, is also shown byte by byte.
        put_text(r.BootStatus, code_itself(SystemBootStatus, s.u8(0x0A), Missing::Empty));
        TextAppender data(r.AdditionalData);
        for (size_t j = 0x0A; s.has(j); ++j) {
            char hex[4];
            put_format(hex, "%02lx ", s.u8(j));
            data.append(field_text(hex));
        }
    }
}

void format_type32(const Type32Record &r, Xml &out) {
    out.put("<SystemBootInformation>\t\t<BootStatus>%s</BootStatus>"
            "\t\t<AdditionalData>%s</AdditionalData>\t\t</SystemBootInformation>",
            plain(r.BootStatus), plain(r.AdditionalData));
}

namespace {

// Boot status codes; 0x09 to 0x7F are reserved.
constexpr model::Name kBootStatus[] = {
    "No errors detected",
    "No bootable media",
    "\"Normal\" operating system failed to load",
    "Firmware-detected hardware failure, including \"unknown\" failure types",
    "Operating system-detected hardware failure",
    "User-requested boot, usually through a keystroke",
    "System security violation",
    "Previously-requested image",
    "System watchdog timer expired, causing the system to reboot",
};

constexpr model::EnumEntry kBootStatusRanges[] = {
    {0x80, "Vendor/OEM-specific implementations", 0xBF},
    {0xC0, "Product-specific implementations", 0xFF},
};

} // namespace

void describe_type32(model::Decoder &d) {
    // 0x04 to 0x09 reserved
    d.enumeration(0x0A, 1, "boot_status", "Boot Status",
                  model::enum_table(kBootStatus, kBootStatusRanges));
    // The rest of the boot status field: data for the status, its meaning
    // the vendor's.
    if (d.has(0x0B)) d.bytes(0x0B, d.length() - size_t{0x0B}, "additional_data", "Additional Data");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(32)

namespace veltrac {

extern constexpr TypeDescriptor kType32Descriptor{
    .type = 32,
    .name = "System Boot Information",
    .describe = describe_type32,
    .legacy = builtin<Type32Record, fill_type32, format_type32>(11),
};

} // namespace veltrac
