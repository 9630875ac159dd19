#include "structures.hpp"

#include <charconv>

#include "veltrac.h"

namespace veltrac::tool {

namespace {

uint8_t at(const std::vector<uint8_t> &t, size_t i) { return i < t.size() ? t[i] : 0; }

// Structure-type keywords, as administrators select types.
struct Keyword {
    std::string_view name;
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

} // namespace

std::vector<Span> walk(const std::vector<uint8_t> &table) {
    std::vector<Span> spans;
    size_t offset = 0;
    for (;;) {
        Span s;
        s.offset = offset;
        s.type = at(table, offset);
        s.length = at(table, offset + 1);
        // The string set ends at the second of two NULs in a row; past the
        // data every byte reads as zero.
        size_t q = offset + s.length;
        bool previous_nul = false;
        for (;; ++q) {
            const bool nul = at(table, q) == 0;
            if (nul && previous_nul) break;
            previous_nul = nul;
        }
        s.end = q;
        s.cut = q >= table.size();
        spans.push_back(s);
        offset = q + 1;
        if (offset >= table.size()) break;
        if (at(table, offset) == 0 && at(table, offset + 1) == 0) break;
    }
    return spans;
}

std::vector<uint8_t> up_to_end_of_table(const std::vector<uint8_t> &table) {
    for (const Span &s : walk(table))
        if (s.type == 127 && !s.cut)
            return std::vector<uint8_t>(table.begin(),
                                        table.begin() + static_cast<std::ptrdiff_t>(s.end + 1));
    return table;
}

bool add_types(std::string_view list, TypeSet &types, std::string &error) {
    const std::string whole(list);
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        bool known = false;
        for (const Keyword &k : kKeywords) {
            if (item != k.name) continue;
            for (uint8_t t : k.types) types.set(t);
            known = true;
        }
        if (!known) {
            unsigned v = 0;
            const auto r = std::from_chars(item.data(), item.data() + item.size(), v, 10);
            if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size() ||
                v > 255) {
                error = item.empty() ? "empty item in the type list '" + whole + "'"
                                     : "unknown structure type '" + std::string(item) + "'";
                return false;
            }
            types.set(v);
        }
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

std::vector<uint8_t> select(const std::vector<uint8_t> &table, const TypeSet &types) {
    std::vector<uint8_t> out;
    for (const Span &s : walk(table)) {
        if (!types.test(s.type) && s.type != 127) continue;
        for (size_t i = s.offset; i <= s.end; ++i) out.push_back(at(table, i));
    }
    return out;
}

const char *structure_name(uint32_t type) {
    constexpr size_t kBuiltIn = 40; // Type[] names types 0 to 39, then 126 and 127
    if (type < kBuiltIn) return Type[type];
    if (type == 126) return Type[kBuiltIn];
    if (type == 127) return Type[kBuiltIn + 1];
    if (type >= 128) return "Vendor-specific Structure";
    return "Unknown Structure";
}

} // namespace veltrac::tool
