// SPDX-License-Identifier: MIT
// OEM Strings (type 11): free-form strings of the system's maker.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/identity/string_list.hpp"

namespace veltrac {

void fill_type11(const Structure &s, Type11Record &r) {
    fill_string_list(s, r.Count, r.OemStrings); // 0x04 count, then the strings
}

void format_type11(const Type11Record &r, Xml &out) {
    format_string_list({"OEMString", "OemStrings", " "}, r.Count, r.OemStrings, out);
}

void describe_type11(model::Decoder &d) { describe_string_list(d); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(11)

namespace veltrac {

extern constexpr TypeDescriptor kType11Descriptor{
    .type = 11,
    .name = "OEM Strings",
    .describe = describe_type11,
    .legacy = builtin<Type11Record, fill_type11, format_type11>(5),
};

} // namespace veltrac
