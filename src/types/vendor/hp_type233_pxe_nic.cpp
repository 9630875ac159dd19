// SPDX-License-Identifier: MIT
// HP/HPE BIOS PXE NIC PCI and MAC Information (HP type 233): one network
// function the BIOS may boot from, one structure each; the successor of
// type 209 with a segment, room for longer addresses and its port number.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 2, "segment_group_number", "Segment Group Number", model::Unit::Hex);
    vendor::pci_address(d, "pci_device", "PCI Device", d.u8(0x06), d.u8(0x07));
    // A 32-byte field; Ethernet's six bytes lead it.
    vendor::mac_address(d, 0x08, "mac_address", "MAC Address");
    d.integer(0x28, 1, "port_number", "Port Number", model::Unit::None, {{0xFF, "Unknown"}});
    d.string(0x29, "uefi_device_path", "UEFI Device Path");
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType233Descriptor{
    .type = 233,
    .vendor = "HP/HPE",
    .name = "BIOS PXE NIC PCI and MAC Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0E,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
