// SPDX-License-Identifier: MIT
// Dell BIOS Flags (Dell type 177): what the BIOS offers the operating system.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 8, "bios_flags", "BIOS Flags", model::Unit::Hex);
    // Bit 1 is the only one whose meaning Dell published.
    d.boolean(0x04, 8, 1u << 1, "acpi_wmi_supported", "ACPI WMI Supported");
}

} // namespace

extern constexpr TypeDescriptor kVendorDellType177Descriptor{
    .type = 177,
    .vendor = "Dell",
    .name = "Dell BIOS Flags",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0C,
    .prefixed = false,
    .accepts = nullptr,
};

} // namespace veltrac
