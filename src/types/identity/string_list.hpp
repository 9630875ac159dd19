// SPDX-License-Identifier: MIT
// The counted string lists of OEM Strings (type 11) and System Configuration
// Options (type 12): a count at 0x04 and then the strings themselves, copied
// from the image as stored. The two types differ only in their element
// names and in what separates the strings in the XML.
#pragma once

#include <cstdint>
#include <string_view>

#include "fields/model.hpp"
#include "base/structure.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

inline constexpr size_t kStringListSlots = 16;
inline constexpr size_t kStringListSlotSize = 64;

using StringListSlots = char[kStringListSlots][kStringListSlotSize];

// Sets `count` to the byte at 0x04 and copies up to that many strings (as
// many as the slots hold) into `slots`, each cut to 63 characters.
void fill_string_list(const Structure &s, uint32_t &count, StringListSlots &slots);

// How one of the two types prints its list.
struct StringListForm {
    std::string_view element;   // the fragment's element
    std::string_view list;      // the element around the strings
    std::string_view separator; // written before each string
};

void format_string_list(const StringListForm &form, uint32_t count, const StringListSlots &slots,
                        Xml &out);

// The 1.1 fields of both types: the count, and the strings 1 to the count
// that the string set holds.
void describe_string_list(model::Decoder &d);

} // namespace veltrac
