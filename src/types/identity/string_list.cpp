// SPDX-License-Identifier: MIT
#include "types/identity/string_list.hpp"

#include "base/text.hpp"
#include "legacy/decode.hpp"

namespace veltrac {

void fill_string_list(const Structure &s, uint32_t &count, StringListSlots &slots) {
    if (!s.has(0x04)) return;
    count = s.u8(0x04);
    // The strings are read straight from the image, not looked up: "&" stays
    // as stored and an empty string leaves an empty slot. They begin where
    // the string set does (offset 0x05 in every structure of the defined
    // length) and the copy stops at the end offset.
    size_t position = s.length();
    const size_t wanted = held(count, slots);
    for (size_t slot = 0; slot < wanted; ++slot) {
        TextAppender text(slots[slot], kStringListSlotSize);
        for (; s.u8(position) != 0; ++position) {
            const char c = static_cast<char>(s.u8(position));
            text.append({&c, 1});
        }
        ++position; // the string's NUL
        if (static_cast<int64_t>(position) >= s.end()) break;
    }
}

void format_string_list(const StringListForm &form, uint32_t count, const StringListSlots &slots,
                        Xml &out) {
    out.put("<%s>\t\t<Count>%lu</Count><%s>", plain(form.element), count, plain(form.list));
    const size_t shown = held(count, slots);
    for (size_t slot = 0; slot < shown; ++slot)
        out.put("%s%s", plain(form.separator), esc(slots[slot]));
    out.put("</%s></%s>", plain(form.list), plain(form.element));
}

void describe_string_list(model::Decoder &d) {
    if (!d.has(0x04)) return;
    const uint8_t count = d.u8(0x04);
    d.put_integer("count", "Count", count);
    // A count past the string set promises strings the structure lacks:
    // the list ends with the last string it holds.
    const unsigned held_strings = d.view().string_count();
    d.begin_list("strings", "Strings");
    for (unsigned n = 1; n <= count && n <= held_strings; ++n) d.put_string(nullptr, nullptr, n);
    d.end();
}

} // namespace veltrac
