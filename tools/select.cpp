// SPDX-License-Identifier: MIT
#include "select.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <new>

namespace veltrac::tool {

namespace {

// Structure-type keywords, as administrators select types.
struct Keyword {
    std::string_view name;
    // The arrays behind these lists live as long as kKeywords, which is static, so reading them
    // later is valid.
    std::initializer_list<uint8_t> types;
};

constexpr Keyword kKeywords[] = {
    {"bios", {0, 13}},
    {"system", {1, 12, 15, 23, 32}},
    {"baseboard", {2, 10, 41}},
    {"chassis", {3}},
    {"processor", {4}},
    {"memory", {5, 6, 16, 17}},
    {"cache", {7}},
    {"connector", {8}},
    {"slot", {9}},
};

// The whole of `text` as a number in `base`, at most `max`.
bool number(std::string_view text, int base, unsigned max, unsigned &v) {
    // std::from_chars() skips no blanks and takes no "+" or "0x", and for an unsigned result no
    // "-". Comparing the end pointer refuses trailing text such as "4x", and `ec` catches
    // overflow. `v` may be set even when this returns false, for example to 300 with a `max` of
    // 255.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, base);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && v <= max;
}

} // namespace

bool Selection::keeps(uint8_t type, uint16_t handle) const {
    // The two filters combine as AND: with type 4 and handle 0x0010 given, a type 4 structure with
    // another handle is dropped.
    if (by_type && !types.test(type)) return false;
    return !by_handle || std::find(handles.begin(), handles.end(), handle) != handles.end();
}

bool add_types(std::string_view list, Selection &s, std::string &error) {
    // Kept because `list` shrinks as items are consumed, while the error for an empty item quotes
    // the whole argument.
    const std::string whole(list);
    for (;;) {
        const size_t comma = list.find(',');
        // Without a comma, substr() takes the rest. "4,memory" sets 4, then 5, 6, 16 and 17; "4,"
        // leaves an empty last item, which is refused.
        const std::string_view item = list.substr(0, comma);
        bool known = false;
        for (const Keyword &k : kKeywords) {
            if (item != k.name) continue;
            for (uint8_t t : k.types) s.types.set(t);
            known = true;
        }
        if (!known) {
            unsigned v = 0;
            if (!number(item, 10, 255, v)) {
                error = item.empty() ? "empty item in the type list '" + whole + "'"
                                     : "unknown structure type '" + std::string(item) + "'";
                return false;
            }
            s.types.set(v);
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    // Set only once the whole list has parsed. Types from before a bad item stay in `s.types`, so
    // a caller should not go on with the selection after a failure. Repeated calls add up.
    s.by_type = true;
    return true;
}

bool add_handle(std::string_view text, Selection &s, std::string &error) {
    unsigned v = 0;
    // "0x" alone is too short to count as hexadecimal and then fails as decimal at the x. "0x10"
    // is 16, while "10" and "0010" are both 10.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!(hex ? number(text.substr(2), 16, 0xFFFF, v) : number(text, 10, 0xFFFF, v))) {
        error = "invalid handle '" + std::string(text) + "' (0x0000 to 0xFFFF, or 0 to 65535)";
        return false;
    }
    s.handles.push_back(static_cast<uint16_t>(v));
    s.by_handle = true;
    return true;
}

veltrac_status select_structures(const veltrac_table *table, const Selection &s,
                                 veltrac_table **out) {
    *out = nullptr;
    veltrac_table_info info{};
    veltrac_status status = veltrac_table_get_info(table, &info);
    if (status != VELTRAC_OK) return status;
    std::vector<uint8_t> bytes;
    try {
        for (size_t i = 0, n = veltrac_count(table); i < n; ++i) {
            veltrac_structure st{};
            status = veltrac_structure_at(table, i, &st);
            if (status != VELTRAC_OK) return status;
            if (!s.keeps(st.type, st.handle)) continue;
            const auto *strings = reinterpret_cast<const uint8_t *>(st.strings);
            // The strings go directly after the formatted area, as in a raw table, because
            // veltrac_open_table() below parses these bytes as one.
            bytes.insert(bytes.end(), st.formatted, st.formatted + st.length);
            bytes.insert(bytes.end(), strings, strings + st.strings_size);
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    // When nothing was kept the size is 0, and the caller gets whatever status the library returns
    // for that.
    return veltrac_open_table(bytes.data(), bytes.size(), info.smbios_version, 0, out);
}

} // namespace veltrac::tool
