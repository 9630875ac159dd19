// SPDX-License-Identifier: MIT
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

// Dumps for veltrac_open_dump: some of the seed tables behind each kind of
// entry point (_SM3_, _SM_, _DMI_ alone, the Windows raw SMBIOS header), every
// other one behind an _SM3_ point, and the sample behind broken ones (a wrong checksum, a table past the dump's
// end or cut by it, a point cut short, an unknown anchor).
std::vector<Seed> dump_seeds(const std::vector<uint8_t> &sample);

// A check_xml, check_records, check_table or check_dump input: the selector
// byte, then the table or dump.
std::vector<uint8_t> table_input(uint8_t selector, const std::vector<uint8_t> &table);

// The selectors of the 1.1 seeds: check_table's open flags and versions
// (SMBIOS 3.8, the same with VELTRAC_OPEN_PARTIAL, SMBIOS 2.4 and no
// version), check_dump's flags (none, FORCE and PARTIAL).
inline constexpr uint8_t kTableSelectors[] = {7 << 2, (7 << 2) | 2, 2 << 2, 0};
inline constexpr uint8_t kDumpSelectors[] = {0, 3};

// A check_direct input for one structure: the header (type, string number
// 1, no slack, the string set's start) and the structure's bytes.
std::vector<uint8_t> direct_input(const std::vector<uint8_t> &structure);

} // namespace veltrac::fuzz
