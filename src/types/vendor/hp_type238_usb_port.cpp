// SPDX-License-Identifier: MIT
// HP/HPE Proliant USB Port Connector Correlation Record (HP type 238,
// ProLiant Gen9 and later): ties a USB port connector (type 8) to its
// controller, its place on the server and its UEFI device path.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kLocations[] = {
    "Internal",       "Front of Server",
    "Rear of Server", "Embedded internal SD Card",
    "iLO USB",        "USB Hub for NAND Controller",
    "Reserved",       "Debug Port",
    "Reserved",       "OCP USB",
};
constexpr model::EnumEntry kLocationsPast[] = {{0x0A, "Reserved", 0xFF}};

constexpr model::Name kManagementPorts[] = {
    "Not Shared",
    "Shared with physical switch",
    "Shared with automatic control",
};
constexpr model::EnumEntry kManagementPortsPast[] = {{0x0003, "Reserved", 0xFFFF}};

constexpr model::Name kPortSpeeds[] = {
    "Reserved",
    "USB 1.1 Full Speed",
    "USB 2.0 High Speed",
    "USB 3.0 Super Speed",
};
constexpr model::EnumEntry kPortSpeedsPast[] = {{0x04, "Reserved", 0xFF}};

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    // The USB controller; its segment came with 0x11-byte structures.
    if (d.has(0x0F, 2)) {
        const uint16_t segment = d.u16(0x0F);
        vendor::pci_address(d, "pci_device", "PCI Device", d.u8(0x06), d.u8(0x07), &segment);
    } else {
        vendor::pci_address(d, "pci_device", "PCI Device", d.u8(0x06), d.u8(0x07));
    }
    d.enumeration(0x08, 1, "location", "Location", model::enum_table(kLocations, kLocationsPast));
    d.enumeration(0x09, 2, "management_port", "Management Port",
                  model::enum_table(kManagementPorts, kManagementPortsPast));
    d.integer(0x0B, 1, "port_instance", "Port Instance");
    d.integer(0x0C, 1, "parent_hub_port_instance", "Parent Hub Port Instance", model::Unit::None,
              {{0xFE, "N/A"}});
    d.enumeration(0x0D, 1, "port_speed_capability", "Port Speed Capability",
                  model::enum_table(kPortSpeeds, kPortSpeedsPast));
    d.string(0x0E, "device_path", "Device Path");
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G9;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType238Descriptor{
    .type = 238,
    .vendor = "HP/HPE",
    .name = "Proliant USB Port Connector Correlation Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0F,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
