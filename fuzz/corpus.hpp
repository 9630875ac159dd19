// The seed tables of the fuzz targets, made with the shared table builder:
// the sample table, each built-in type at its minimum and its full length,
// hostile strings, broken lengths, vendor types and tables of many
// structures. The regression tests decode the same tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrac::fuzz {

struct Seed {
    std::string name;
    std::vector<uint8_t> table;
};

// Every seed table; `sample` is the sample table's bytes.
std::vector<Seed> seed_tables(const std::vector<uint8_t> &sample);

// The structures of `table` as the walker cuts them, each with its string
// set and both NULs that close it (the closing pair completed with zeros at
// the table's end).
std::vector<std::vector<uint8_t>> structures_of(const std::vector<uint8_t> &table);

// A check_xml or check_records input: the selector byte, then the table.
std::vector<uint8_t> table_input(uint8_t selector, const std::vector<uint8_t> &table);

// A check_direct input for one structure: the header (type, string number
// 1, no slack, the string set's start) and the structure's bytes.
std::vector<uint8_t> direct_input(const std::vector<uint8_t> &structure);

} // namespace veltrac::fuzz
