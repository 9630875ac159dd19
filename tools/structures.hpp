// The structures of a raw table as the library's walk cuts them, and the
// selection of structures by type that -t/--type asks for.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac::tool {

// One structure as the walk sees it: `end` is the table offset of the NUL
// that closes its string set, so the structure occupies [offset, end].
struct Span {
    size_t offset = 0;
    uint8_t type = 0;
    uint8_t length = 0;
    size_t end = 0;
    // Its formatted area or string set runs past the end of the data; the
    // library reads zeros there.
    bool cut = false;
};

// How many structures the library visits in `table`: the first one always,
// then each one after the NUL that closes the previous string set, until the
// data ends or two zero bytes follow.
size_t count_structures(const std::vector<uint8_t> &table);

// The last structure walk() would give, without collecting them.
Span last_structure(const std::vector<uint8_t> &table);

// The table up to and including the first End-of-Table structure (type
// 127), or all of it when there is none.
std::vector<uint8_t> up_to_end_of_table(const std::vector<uint8_t> &table);

using TypeSet = std::bitset<256>;

// Adds the types of one -t/--type argument: comma-separated numbers from 0
// to 255 and keywords. On a fault returns false with `error` naming the
// offending item.
bool add_types(std::string_view list, TypeSet &types, std::string &error);

// The table of the structures of `table` whose type is in `types`, each
// copied whole and in order, with every End-of-Table structure kept so that
// both decoding paths stop where they stop on the whole table.
std::vector<uint8_t> select(const std::vector<uint8_t> &table, const TypeSet &types);

// The display name of structure type `type`.
const char *structure_name(uint32_t type);

} // namespace veltrac::tool
