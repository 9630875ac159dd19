// SPDX-License-Identifier: MIT
// System Configuration Options (type 12): strings that describe jumper and
// switch settings.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/identity/string_list.hpp"

namespace veltrac {

void fill_type12(const Structure &s, Type12Record &r) {
    fill_string_list(s, r.Count, r.SysConStrings); // 0x04 count, then the strings
}

void format_type12(const Type12Record &r, Xml &out) {
    format_string_list({"SystemConfigurationOptions", "SysConStrings", ""}, r.Count,
                       r.SysConStrings, out);
}

void describe_type12(model::Decoder &d) { describe_string_list(d); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(12)

namespace veltrac {

extern constexpr TypeDescriptor kType12Descriptor{
    .type = 12,
    .name = "System Configuration Options",
    .describe = describe_type12,
    .legacy = builtin<Type12Record, fill_type12, format_type12>(5),
};

} // namespace veltrac
