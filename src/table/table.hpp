// SPDX-License-Identifier: MIT
// An open table of the 1.1 interface: its own copy of the structure table,
// the index of its structures, and what the opener learned about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fields/model.hpp"
#include "veltrac_table.h"

struct veltrac_table {
    // One structure: where its formatted area starts and how many bytes its
    // string set takes (its closing NUL pair included).
    struct Entry {
        uint32_t offset;
        uint32_t strings_size;
    };

    veltrac_table_info info{};
    std::vector<uint8_t> bytes; // the table, then two NULs that end any scan
    std::vector<Entry> entries;

    veltrac::model::View view(size_t index) const {
        const Entry &e = entries[index];
        const uint8_t *at = bytes.data() + e.offset;
        return {at, at[1], reinterpret_cast<const char *>(at + at[1]), e.strings_size,
                info.smbios_version};
    }
};

namespace veltrac {

// What an opener knows about the table before its structures are walked.
struct TableOrigin {
    veltrac_source source = VELTRAC_SOURCE_RAW;
    size_t table_offset = 0;
    size_t declared_size = 0;
    size_t declared_count = 0;
    unsigned faults = 0; // faults already let pass (checksum, signature, outside)
};

// Copies `size` bytes of structures, walks and indexes them. The walk's rules,
// in one place:
//  - a structure is its 4-byte header, the formatted area of `length` bytes
//    (header included), then its string set up to and including the NUL
//    pair that closes it (two NULs when it holds no strings);
//  - the walk ends after the End-of-Table structure (type 127), at the end
//    of the bytes, or where only zeros remain (padding after the table);
//  - a length below 4 is a damaged structure: the walk ends there, FORMAT
//    unless VELTRAC_OPEN_PARTIAL keeps the structures before it;
//  - a structure that the bytes end inside is cut: TRUNCATED unless
//    VELTRAC_OPEN_PARTIAL keeps the whole structures before it.
veltrac_status open_structures(const uint8_t *bytes, size_t size, uint32_t smbios_version,
                               unsigned flags, const TableOrigin &origin, veltrac_table **out);

} // namespace veltrac
