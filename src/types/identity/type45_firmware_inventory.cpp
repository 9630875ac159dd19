// SPDX-License-Identifier: MIT
// Firmware Inventory Information (type 45): one firmware component, its
// version, identity, state and the devices it serves.

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// Version formats (added in SMBIOS 3.5); 0x04 to 0x7F are reserved.
constexpr model::Name kVersionFormats[] = {
    "Free-form string",
    "MAJOR.MINOR",
    "32-bit hexadecimal string",
    "64-bit hexadecimal string",
};

// Firmware ID formats; 0x02 to 0x7F are reserved.
constexpr model::Name kIdFormats[] = {
    "Free-form string",
    "UEFI ESRT FwClass GUID or UEFI Firmware Management Protocol ImageTypeId, as a string",
};

// Both formats leave 0x80 to 0xFF to the vendor.
constexpr model::EnumEntry kVendorFormats[] = {
    {0x80, "BIOS Vendor/OEM-specific", 0xFF},
};

constexpr model::Name kCharacteristics[] = {"Updatable", "Write-Protect"};

// Firmware states; 0 is reserved.
constexpr model::Name kStates[] = {
    nullptr,  "Other",          "Unknown",      "Disabled",           "Enabled",
    "Absent", "StandbyOffline", "StandbySpare", "UnavailableOffline",
};

} // namespace

void describe_type45(model::Decoder &d) {
    d.string(0x04, "firmware_component_name", "Firmware Component Name");
    d.string(0x05, "firmware_version", "Firmware Version");
    d.enumeration(0x06, 1, "version_format", "Version Format",
                  model::enum_table(kVersionFormats, kVendorFormats));
    d.string(0x07, "firmware_id", "Firmware ID");
    d.enumeration(0x08, 1, "firmware_id_format", "Firmware ID Format",
                  model::enum_table(kIdFormats, kVendorFormats));
    d.string(0x09, "release_date", "Release Date");
    d.string(0x0A, "manufacturer", "Manufacturer");
    d.string(0x0B, "lowest_supported_firmware_version", "Lowest Supported Firmware Version");
    if (d.has(0x0C, 8)) {
        const uint64_t size = d.u64(0x0C);
        if (size == ~uint64_t{0}) {
            d.put_null("image_size_bytes", "Image Size", "Unknown");
        } else {
            d.put_size("image_size_bytes", "Image Size", size);
        }
    }
    d.flags(0x14, 2, "characteristics", "Characteristics", model::bit_table(kCharacteristics));
    d.enumeration(0x16, 1, "state", "State", model::enum_table(kStates));
    if (!d.has(0x17)) return;
    const uint8_t count = d.u8(0x17);
    d.put_integer("number_of_associated_components", "Number of Associated Components", count);
    // The handles from 0x18, as many as the count names and the structure
    // holds whole.
    d.begin_list("associated_component_handles", "Associated Component Handles");
    for (size_t i = 0; i < count && d.has(0x18 + 2 * i, 2); ++i)
        d.handle(0x18 + 2 * i, nullptr, nullptr);
    d.end();
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType45Descriptor{
    .type = 45,
    .name = "Firmware Inventory Information",
    .describe = describe_type45,
    .legacy = decode_callback(),
};

} // namespace veltrac
