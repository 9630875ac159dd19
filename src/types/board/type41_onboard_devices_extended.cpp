// SPDX-License-Identifier: MIT
// Onboard Devices Extended Information (type 41): one onboard device with
// its reference designation, type, instance and PCI address.

#include "legacy/decoders.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

// Device types of onboard devices, complete to SMBIOS 3.9; types 10 and 41
// share them.
constexpr model::Name kDeviceTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Video",
    "SCSI Controller",
    "Ethernet",
    "Token Ring",
    "Sound",
    "PATA Controller",
    "SATA Controller",
    "SAS Controller",
    "Wireless LAN",
    "Bluetooth",
    "WWAN",
    "eMMC (embedded Multi-Media Controller)",
    "NVMe Controller",
    "UFS Controller",
};

} // namespace

constexpr model::EnumTable board::kOnboardDeviceTypes = model::enum_table(kDeviceTypes);

void describe_type41(model::Decoder &d) {
    d.string(0x04, "reference_designation", "Reference Designation");
    if (d.has(0x05)) { // bits 6:0 the device type, bit 7 set when it is enabled
        const uint8_t type = d.u8(0x05);
        d.put_enum("device_type", "Device Type", type & 0x7F, board::kOnboardDeviceTypes);
        d.put_boolean("enabled", "Enabled", (type & 0x80) != 0);
    }
    d.integer(0x06, 1, "device_type_instance", "Device Type Instance");
    board::bus_address(d, 0x07);
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType41Descriptor{
    .type = 41,
    .name = "Onboard Devices Extended Information",
    .describe = describe_type41,
    .legacy = decode_callback(),
};

} // namespace veltrac
