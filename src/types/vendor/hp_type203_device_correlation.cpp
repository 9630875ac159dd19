// SPDX-License-Identifier: MIT
// HP/HPE Device Correlation Record (HP type 203, ProLiant Gen9 and later):
// ties a PCI device (a slot or on-board device) to its UEFI device path and
// the names the BIOS shows for it.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kFlags[] = {"Peer Bifurcated Device", "Upstream Device"};

// Device types (UEFI only).
constexpr model::Name kDeviceTypes[] = {
    "Unknown",
    "Reserved",
    "Reserved",
    "Flexible LOM",
    "Embedded LOM",
    "NIC in a Slot",
    "Storage Controller",
    "Smart Array Storage Controller",
    "USB Hard Disk",
    "Other PCI Device",
    "RAM Disk",
    "Firmware Volume",
    "UEFI Shell",
    "Generic UEFI USB Boot Entry",
    "Dynamic Smart Array Controller",
    "File",
    "NVME Hard Drive",
    "NVDIMM",
    "Embedded GPU",
};
constexpr model::EnumEntry kDeviceTypesPast[] = {{0x13, "Reserved", 0xFF}};

constexpr model::Name kDeviceLocations[] = {
    "Unknown",
    "Embedded",
    "iLO Virtual Media",
    "Front USB Port",
    "Rear USB Port",
    "Internal USB",
    "Internal SD Card",
    "Internal Virtual USB (Embedded NAND)",
    "Embedded SATA Port",
    "Embedded Smart Array",
    "PCI Slot",
    "RAM Memory",
    "USB",
    "Dynamic Smart Array Controller",
    "URL",
    "NVMe Drive Bay",
    "NVDIMM Processor",
    "NVDIMM Board",
    "NVMe Riser",
    "NVDIMM Name Space",
    "VROC SATA",
    "VROC NVMe",
};
constexpr model::EnumEntry kDeviceLocationsPast[] = {{0x16, "Reserved", 0xFF}};

// 0xFFFE: no record of that kind.
constexpr model::Special kNoRecord = {0xFFFE, "N/A"};

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_device_handle", "Associated Device Record", {kNoRecord});
    d.handle(0x06, "associated_smbus_handle", "Associated SMBus Record", {kNoRecord});
    // All ones: no device in the slot.
    const bool absent = d.u16(0x08) == 0xFFFF && d.u16(0x0A) == 0xFFFF && d.u16(0x0C) == 0xFFFF &&
                        d.u16(0x0E) == 0xFFFF && d.u8(0x10) == 0xFF && d.u8(0x11) == 0xFF;
    if (absent) {
        d.put_null("pci_device_info", "PCI Device Info", "Device Not Present");
    } else {
        constexpr model::Special kNotPresent = {0xFFFF, "Device Not Present"};
        d.integer(0x08, 2, "pci_vendor_id", "PCI Vendor ID", model::Unit::Hex, {kNotPresent});
        d.integer(0x0A, 2, "pci_device_id", "PCI Device ID", model::Unit::Hex, {kNotPresent});
        d.integer(0x0C, 2, "pci_sub_vendor_id", "PCI Sub Vendor ID", model::Unit::Hex,
                  {kNotPresent});
        d.integer(0x0E, 2, "pci_sub_device_id", "PCI Sub Device ID", model::Unit::Hex,
                  {kNotPresent});
        constexpr model::Special kByteNotPresent = {0xFF, "Device Not Present"};
        d.integer(0x10, 1, "pci_class_code", "PCI Class Code", model::Unit::Hex, {kByteNotPresent});
        d.integer(0x11, 1, "pci_sub_class_code", "PCI Sub Class Code", model::Unit::Hex,
                  {kByteNotPresent});
    }
    d.handle(0x12, "parent_handle", "Parent Handle", {kNoRecord});
    d.flags(0x14, 2, "flags", "Flags", model::bit_table(kFlags));
    d.enumeration(0x16, 1, "device_type", "Device Type",
                  model::enum_table(kDeviceTypes, kDeviceTypesPast));
    d.enumeration(0x17, 1, "device_location", "Device Location",
                  model::enum_table(kDeviceLocations, kDeviceLocationsPast));
    d.integer(0x18, 1, "device_instance", "Device Instance");
    d.integer(0x19, 1, "device_sub_instance", "Device Sub-Instance");
    constexpr model::Special kUnknown = {0x00, "Unknown"};
    constexpr model::Special kHidden = {0xFF, "Do Not Display"};
    d.integer(0x1A, 1, "bay", "Bay", model::Unit::None, {kUnknown, kHidden});
    d.integer(0x1B, 1, "enclosure", "Enclosure", model::Unit::None, {kUnknown, kHidden});
    d.string(0x1C, "device_path", "Device Path");
    d.string(0x1D, "structured_name", "Structured Name");
    d.string(0x1E, "device_name", "Device Name");
    // The later fields come in groups: 0x22, 0x24 and 0x28 bytes.
    if (d.length() < 0x22) return;
    d.string(0x1F, "uefi_location", "UEFI Location");
    // The real (physical) slot of a bifurcated device's peer.
    if ((d.u16(0x14) & 0x1) != 0) {
        d.handle(0x20, "associated_real_handle", "Associated Real/Phys Handle", {});
    } else {
        d.put_null("associated_real_handle", "Associated Real/Phys Handle", "N/A");
    }
    if (d.length() < 0x24) return;
    d.string(0x22, "pci_part_number", "PCI Part Number");
    d.string(0x23, "serial_number", "Serial Number");
    if (d.length() < 0x28) return;
    d.integer(0x24, 2, "segment_group_number", "Segment Group Number", model::Unit::Hex);
    vendor::pci_address(d, "pci_device", "PCI Device", d.u8(0x26), d.u8(0x27));
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G9;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType203Descriptor{
    .type = 203,
    .vendor = "HP/HPE",
    .name = "Device Correlation Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x1F,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
