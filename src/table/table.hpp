// SPDX-License-Identifier: MIT
// An open table of the 1.1 interface: its own copy of the structure table,
// the index of its structures, and what the opener learned about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fields/model.hpp"
#include "veltrac_table.h"

// The bytes of an open table: one malloc()ed block, the table followed by two
// NULs that end any scan. An opener that read the table into a block of its
// own hands the block over instead of copying it.
class TableBytes {
public:
    TableBytes() = default;
    TableBytes(const TableBytes &) = delete;
    TableBytes &operator=(const TableBytes &) = delete;
    ~TableBytes() { std::free(data_); }

    void adopt(uint8_t *block, size_t size) {
        std::free(data_);
        data_ = block;
        size_ = size;
    }
    const uint8_t *data() const { return data_; }
    size_t size() const { return size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }

private:
    uint8_t *data_ = nullptr;
    size_t size_ = 0;
};

struct veltrac_table {
    // One structure: where its formatted area starts, its length (the length
    // byte, or the length the firmware meant where a fix-up applies) and how
    // many bytes its string set takes from there (its closing NUL pair
    // included).
    struct Entry {
        uint32_t offset;
        uint32_t strings_size;
        uint8_t length;
    };

    veltrac_table_info info{};
    TableBytes bytes; // the table, then two NULs that end any scan
    std::vector<Entry> entries;
    veltrac::model::Platform platform; // the vendor and what else structures need
    uint32_t declared_version = 0;     // the entry point's version before a fix-up
    unsigned flags = 0;                // the open flags

    veltrac::model::View view(size_t index) const {
        const Entry &e = entries[index];
        const uint8_t *at = bytes.data() + e.offset;
        return {at,
                e.length,
                reinterpret_cast<const char *>(at + e.length),
                e.strings_size,
                info.smbios_version,
                platform};
    }
    // Structure `index` as stored, its length byte and string set as the
    // table holds them, whatever a fix-up reads.
    veltrac::model::View stored_view(size_t index) const {
        const Entry &e = entries[index];
        const uint8_t *at = bytes.data() + e.offset;
        return {at,
                at[1],
                reinterpret_cast<const char *>(at + at[1]),
                e.strings_size - (at[1] - e.length),
                info.smbios_version,
                platform};
    }
    // The length byte of structure `index` as the table holds it.
    uint8_t length_byte(size_t index) const { return bytes[entries[index].offset + 1]; }
};

namespace veltrac {

// What an opener knows about the table before its structures are walked.
struct TableOrigin {
    veltrac_source source = VELTRAC_SOURCE_RAW;
    size_t table_offset = 0;
    size_t declared_size = 0;
    size_t declared_count = 0;
    unsigned faults = 0;           // faults already let pass (checksum, signature, outside)
    uint32_t declared_version = 0; // the point's version where a fix-up replaced it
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
//    VELTRAC_OPEN_PARTIAL keeps the whole structures before it;
//  - unless VELTRAC_OPEN_NO_QUIRKS, a structure that firmware is known to
//    get wrong is read as the firmware meant it (see fix_length), while the
//    walk still steps over it by its length byte.
// The vendor (and what vendor structures need of other structures) is read
// once, after the walk.
veltrac_status open_structures(const uint8_t *bytes, size_t size, uint32_t smbios_version,
                               unsigned flags, const TableOrigin &origin, veltrac_table **out);

// The 1.1 layouts of the structs that may grow, frozen: the 1.1 functions
// write these sizes and no more, whatever members later releases append, and
// the sized 1.2 functions refuse a caller's size below them.
struct TableInfo11 {
    uint32_t smbios_version;
    veltrac_source source;
    size_t table_offset, table_size, declared_size, structure_count, declared_count;
    unsigned faults;
};
struct Structure11 {
    uint8_t type, length;
    uint16_t handle;
    const uint8_t *formatted;
    const char *strings;
    size_t strings_size;
    unsigned string_count;
};
struct Field11 {
    const char *key, *label;
    veltrac_kind kind;
    const char *unit;
    uint64_t value;
    const char *text;
    size_t size;
    const veltrac_field *items;
    size_t count;
};
#define VELTRAC_SAME_MEMBER(frozen, current, member)                                               \
    static_assert(offsetof(frozen, member) == offsetof(current, member),                           \
                  #current "." #member " moved: members are only ever appended")
VELTRAC_SAME_MEMBER(TableInfo11, veltrac_table_info, faults);
VELTRAC_SAME_MEMBER(TableInfo11, veltrac_table_info, declared_count);
VELTRAC_SAME_MEMBER(TableInfo11, veltrac_table_info, table_offset);
VELTRAC_SAME_MEMBER(Structure11, veltrac_structure, string_count);
VELTRAC_SAME_MEMBER(Structure11, veltrac_structure, formatted);
VELTRAC_SAME_MEMBER(Field11, veltrac_field, count);
VELTRAC_SAME_MEMBER(Field11, veltrac_field, items);
VELTRAC_SAME_MEMBER(Field11, veltrac_field, value);
#undef VELTRAC_SAME_MEMBER
static_assert(sizeof(TableInfo11) <= sizeof(veltrac_table_info) &&
              sizeof(Structure11) <= sizeof(veltrac_structure) &&
              sizeof(Field11) <= sizeof(veltrac_field));

// Writes `size` bytes of `value` to `out`: a prefix of it when the caller's
// struct is older, zeros past it when the caller's is newer.
template <class T>
void write_sized(const T &value, void *out, size_t size) {
    const size_t known = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(out, &value, known);
    if (size > known) std::memset(static_cast<unsigned char *>(out) + known, 0, size - known);
}
// A malloc()ed block that holds the bytes to open: the table lies inside it
// and at least two bytes of its capacity are left behind the table's end.
// The table takes the block instead of copying the table out of it (the
// table is moved to its start and the rest is given back); the block is
// then null.
struct OwnedBlock {
    uint8_t *data = nullptr;
    size_t capacity = 0;
};

// open_structures on `size` bytes at `offset` of `block`, which the table
// takes over when it opens.
veltrac_status open_block(OwnedBlock &block, size_t offset, size_t size, uint32_t smbios_version,
                          unsigned flags, const TableOrigin &origin, veltrac_table **out);

} // namespace veltrac
