// SPDX-License-Identifier: MIT
// HP/HPE ProLiant Super IO Enable/Disable Indicator (HP type 194): which of
// the legacy ports the BIOS enabled.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kStates[] = {"Disabled", "Enabled"};

void describe_fields(model::Decoder &d) {
    const uint8_t status = d.u8(0x04);
    const auto states = model::enum_table(kStates);
    vendor::bit_as(d, status, 0, "serial_port_a", "Serial Port A", states);
    vendor::bit_as(d, status, 1, "serial_port_b", "Serial Port B", states);
    vendor::bit_as(d, status, 2, "parallel_port", "Parallel Port", states);
    vendor::bit_as(d, status, 3, "floppy_disk_port", "Floppy Disk Port", states);
    vendor::bit_as(d, status, 4, "virtual_serial_port", "Virtual Serial Port", states);
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType194Descriptor{
    .type = 194,
    .vendor = "HP/HPE",
    .name = "ProLiant Super IO Enable/Disable Indicator",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x05,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
