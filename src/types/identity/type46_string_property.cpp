// SPDX-License-Identifier: MIT
// String Property (type 46): a named string attached to another structure.

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// String property IDs (added in SMBIOS 3.5): 0 and 0x0002 to 0x7FFF are
// reserved.
constexpr model::Name kPropertyIds[] = {nullptr, "UEFI device path"};

constexpr model::EnumEntry kPropertyIdRanges[] = {
    {0x8000, "BIOS vendor defined", 0xBFFF},
    {0xC000, "OEM defined", 0xFFFF},
};

} // namespace

void describe_type46(model::Decoder &d) {
    d.enumeration(0x04, 2, "string_property_id", "String Property ID",
                  model::enum_table(kPropertyIds, kPropertyIdRanges));
    d.string(0x06, "string_property_value", "String Property Value");
    d.handle(0x07, "parent_handle", "Parent Handle");
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType46Descriptor{
    .type = 46,
    .name = "String Property",
    .describe = describe_type46,
    .legacy = decode_callback(),
};

} // namespace veltrac
