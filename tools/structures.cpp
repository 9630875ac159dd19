#include "structures.hpp"

#include <charconv>
#include <cstring>
#include <iterator>

#include "core/bytes.hpp"
#include "veltrac.h"

namespace veltrac::tool {

namespace {

uint8_t at(const std::vector<uint8_t> &t, size_t i) { return i < t.size() ? t[i] : 0; }

// The offset of the NUL that closes the string set starting at `q`, by the
// library's own rule: every byte past the data reads as zero.
size_t end_of_strings(const std::vector<uint8_t> &table, size_t q) {
    return q + string_set_length(Bytes(table.data(), table.size()), q);
}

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

// Visits the structures of `table` as the library's walk does; `visit`
// returns false to stop after the one it was given.
template <typename Visit>
void for_each_structure(const std::vector<uint8_t> &table, Visit &&visit) {
    size_t offset = 0;
    for (;;) {
        Span s;
        s.offset = offset;
        s.type = at(table, offset);
        s.length = at(table, offset + 1);
        s.end = end_of_strings(table, offset + s.length);
        s.cut = s.end >= table.size();
        if (!visit(s)) return;
        offset = s.end + 1;
        if (offset >= table.size()) return;
        if (at(table, offset) == 0 && at(table, offset + 1) == 0) return;
    }
}

} // namespace

size_t count_structures(const std::vector<uint8_t> &table) {
    size_t count = 0;
    for_each_structure(table, [&](const Span &) {
        ++count;
        return true;
    });
    return count;
}

Span last_structure(const std::vector<uint8_t> &table) {
    Span last;
    for_each_structure(table, [&](const Span &s) {
        last = s;
        return true;
    });
    return last;
}

std::vector<uint8_t> up_to_end_of_table(const std::vector<uint8_t> &table) {
    size_t size = table.size();
    for_each_structure(table, [&](const Span &s) {
        if (s.type != 127 || s.cut) return true;
        size = s.end + 1;
        return false;
    });
    return std::vector<uint8_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size));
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
    for_each_structure(table, [&](const Span &s) {
        if (types.test(s.type) || s.type == 127) {
            // Only the last structure can be cut, and it stays last: past
            // the data the library reads zeros in either table.
            const size_t in_data = s.end < table.size() ? s.end + 1 : table.size();
            out.insert(out.end(), table.begin() + static_cast<std::ptrdiff_t>(s.offset),
                       table.begin() + static_cast<std::ptrdiff_t>(in_data));
        }
        return true;
    });
    return out;
}

const char *structure_name(uint32_t type) {
    // Type[] names types 0 to 39, then 126 and 127.
    constexpr size_t kBuiltIn = std::size(Type) - 2;
    if (type < kBuiltIn) return Type[type];
    if (type == 126) return Type[kBuiltIn];
    if (type == 127) return Type[kBuiltIn + 1];
    if (type >= 128) return "Vendor-specific Structure";
    return "Unknown Structure";
}

} // namespace veltrac::tool
