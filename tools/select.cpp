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

namespace {

// A type number as dmidecode reads one: decimal, hexadecimal after "0x",
// octal after a leading "0".
bool type_number(std::string_view item, unsigned &v) {
    if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X'))
        return number(item.substr(2), 16, 255, v);
    if (item.size() > 1 && item[0] == '0') return number(item.substr(1), 8, 255, v);
    return number(item, 10, 255, v);
}

std::string_view trimmed(std::string_view item) {
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    return item;
}

} // namespace

std::string type_keywords() {
    std::string all;
    for (const Keyword &k : kKeywords) {
        if (!all.empty()) all += ", ";
        all += k.name;
    }
    return all;
}

bool add_types(std::string_view list, Selection &s, std::string &error) {
    // Items are separated by commas, with blanks around them; empty items
    // (a trailing comma: "4,") select nothing, as dmidecode reads them, but
    // a list must name one type at least.
    const std::string whole(list);
    bool any = false;
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        bool known = item.empty();
        for (const Keyword &k : kKeywords) {
            if (item != k.name) continue;
            for (uint8_t t : k.types) s.types.set(t);
            known = any = true;
        }
        if (!known) {
            unsigned v = 0;
            if (!type_number(item, v)) {
                error = "unknown structure type '" + std::string(item) + "'";
                return false;
            }
            s.types.set(v);
            any = true;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (!any) {
        error = "no structure type in the type list '" + whole + "'";
        return false;
    }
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
    // The selection is opened through the library rather than rebuilt from
    // the kept bytes, so that it keeps the table's vendor (its vendor
    // structures still decode), its version and its fix-ups.
    std::vector<size_t> kept;
    try {
        for (size_t i = 0, n = veltrac_count(table); i < n; ++i) {
            veltrac_structure st{};
            const veltrac_status status = veltrac_structure_at(table, i, &st);
            if (status != VELTRAC_OK) return status;
            if (s.keeps(st.type, st.handle)) kept.push_back(i);
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    return veltrac_table_select(table, kept.data(), kept.size(), out);
}

} // namespace veltrac::tool
