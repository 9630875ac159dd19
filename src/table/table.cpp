// SPDX-License-Identifier: MIT
// The 1.1 table: opening a raw table and the structure index.

#include "table/table.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "base/bytes.hpp"
#include "base/walk.hpp"
#include "fields/registry.hpp"
#include "fields/vendor.hpp"

namespace veltrac {

namespace {

// The length the firmware meant for a structure whose length byte is
// `length`. SuperMicro firmware gives its Management Device (type 34) a length
// of 0x10 where the structure is 0x0B bytes: the five bytes after it are the
// start of the description string ("LM78-" of "LM78-2"). Read only when those
// five bytes are printable ASCII, which no real 0x10-byte layout holds there.
uint8_t fix_length(const Bytes &table, size_t at, uint8_t type, uint8_t length) {
    if (type != 34 || length != 0x10) return length;
    for (size_t i = 0x0B; i < 0x10; ++i) {
        const uint8_t c = table.u8(at + i);
        if (c < 0x20 || c > 0x7E) return length;
    }
    return 0x0B;
}

bool only_zeros(const uint8_t *bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

} // namespace

namespace {

veltrac_status open_into(const uint8_t *bytes, size_t size, uint32_t smbios_version, unsigned flags,
                         const TableOrigin &origin, OwnedBlock *block, veltrac_table **out) {
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    if (bytes == nullptr && size != 0) return VELTRAC_ERR_ARGUMENT;
    if (size > VELTRAC_MAX_TABLE) return VELTRAC_ERR_LIMIT;
    const bool partial = (flags & VELTRAC_OPEN_PARTIAL) != 0;
    const bool quirks = (flags & VELTRAC_OPEN_NO_QUIRKS) == 0;

    // Walk first, then copy exactly the bytes the structures take.
    const Bytes table_bytes(bytes, size);
    std::vector<veltrac_table::Entry> entries;
    unsigned faults = origin.faults;
    // A structure starts where bytes other than zeros follow: at least its
    // header, with a length byte of 4 or more.
    const auto starts = [&](size_t at) {
        if (at >= size || only_zeros(bytes + at, size - at)) return false;
        if (size - at < 4) {
            faults |= VELTRAC_FAULT_CUT;
            return false;
        }
        if (table_bytes.u8(at + 1) < 4) {
            faults |= VELTRAC_FAULT_DAMAGED;
            return false;
        }
        return true;
    };
    // It ends inside the table, its string set closed; the End-of-Table
    // structure is the last one.
    size_t at = 0;        // where the structures taken end
    bool refused = false; // a visit ended the walk
    const auto measure = [&](size_t start) { return string_set_length(table_bytes, start); };
    walk_structures(
        table_bytes, measure, [&](size_t start, uint8_t type, uint8_t length, size_t set) {
            refused = true;
            if (!starts(start)) return false;
            const size_t next = start + length + set + 1;
            if (next > size) {
                faults |= VELTRAC_FAULT_CUT;
                return false;
            }
            const uint8_t meant = quirks ? fix_length(table_bytes, start, type, length) : length;
            if (meant != length) faults |= VELTRAC_FAULT_LENGTH_FIXED;
            entries.push_back({static_cast<uint32_t>(start),
                               static_cast<uint32_t>(set + 1 + (length - meant)), meant});
            at = next;
            refused = type == 127;
            return !refused;
        });
    // The walk also ends at the table's end and at two NULs where a header
    // would stand: the bytes from there on are zeros, or a fault.
    if (!refused) starts(at);
    if (!partial && (faults & VELTRAC_FAULT_DAMAGED) != 0) return VELTRAC_ERR_FORMAT;
    if (!partial && (faults & VELTRAC_FAULT_CUT) != 0) return VELTRAC_ERR_TRUNCATED;

    auto *table = new veltrac_table;
    uint8_t *storage = nullptr;
    if (block != nullptr) {
        // The table is moved to the block's start and what follows its end
        // goes back to the allocator: the file's bytes are read once and
        // never copied.
        storage = block->data;
        if (bytes != storage && at != 0) std::memmove(storage, bytes, at);
        block->data = nullptr;
        if (auto *shrunk = static_cast<uint8_t *>(std::realloc(storage, at + 2))) storage = shrunk;
    } else {
        storage = static_cast<uint8_t *>(std::malloc(at + 2));
        if (storage == nullptr) {
            delete table;
            return VELTRAC_ERR_MEMORY;
        }
        if (at != 0) std::memcpy(storage, bytes, at);
    }
    storage[at] = 0;
    storage[at + 1] = 0;
    table->bytes.adopt(storage, at + 2);
    table->entries = std::move(entries);
    veltrac_table_info &info = table->info;
    info.smbios_version = smbios_version;
    info.source = origin.source;
    info.table_offset = origin.table_offset;
    info.table_size = at;
    info.declared_size = origin.declared_size;
    info.structure_count = table->entries.size();
    info.declared_count = origin.declared_count;
    info.faults = faults;
    if (origin.declared_version != 0) {
        info.faults |= VELTRAC_FAULT_VERSION_FIXED;
        table->declared_version = origin.declared_version;
    }
    table->flags = flags;
    vendor::PlatformReader platform;
    for (size_t i = 0; i < table->entries.size(); ++i)
        if (vendor::PlatformReader::tells(table->bytes[table->entries[i].offset]))
            platform.see(table->view(i));
    table->platform = platform.platform();
    *out = table;
    return VELTRAC_OK;
}

} // namespace

veltrac_status open_structures(const uint8_t *bytes, size_t size, uint32_t smbios_version,
                               unsigned flags, const TableOrigin &origin, veltrac_table **out) {
    return open_into(bytes, size, smbios_version, flags, origin, nullptr, out);
}

veltrac_status open_block(OwnedBlock &block, size_t offset, size_t size, uint32_t smbios_version,
                          unsigned flags, const TableOrigin &origin, veltrac_table **out) {
    if (block.data == nullptr || offset > block.capacity || block.capacity - offset < size + 2)
        return open_structures(block.data == nullptr ? nullptr : block.data + offset, size,
                               smbios_version, flags, origin, out);
    return open_into(block.data + offset, size, smbios_version, flags, origin, &block, out);
}

namespace {

// The index of the first structure from `from` on that `match` accepts.
template <class Match>
veltrac_status find_from(const veltrac_table *table, size_t from, size_t *index, Match match) {
    if (table == nullptr || index == nullptr) return VELTRAC_ERR_ARGUMENT;
    for (size_t i = from; i < table->entries.size(); ++i) {
        if (match(table->bytes.data() + table->entries[i].offset)) {
            *index = i;
            return VELTRAC_OK;
        }
    }
    return VELTRAC_ERR_NOT_FOUND;
}

veltrac_status lookup_handle(const veltrac_table *table, uint16_t handle, size_t *index) {
    return find_from(table, 0, index, [handle](const uint8_t *at) {
        return static_cast<uint16_t>(at[2] | (at[3] << 8)) == handle;
    });
}

veltrac_status lookup_type(const veltrac_table *table, uint8_t type, size_t from, size_t *index) {
    return find_from(table, from, index, [type](const uint8_t *at) { return at[0] == type; });
}

veltrac_structure structure_of(const veltrac_table *table, size_t index) {
    // As stored: a fix-up changes how the fields read it, not the structure.
    const model::View v = table->stored_view(index);
    veltrac_structure out{};
    out.type = v.type();
    out.length = v.length();
    out.handle = v.handle();
    out.formatted = v.data();
    out.strings = v.strings();
    out.strings_size = v.strings_size();
    out.string_count = v.string_count();
    return out;
}

} // namespace

} // namespace veltrac

// The header's version macros and the project's version are one number.
#define VELTRAC_STR2(x) #x
#define VELTRAC_STR(x) VELTRAC_STR2(x)
static_assert(std::string_view(VELTRAC_LIBRARY_VERSION) ==
                  VELTRAC_STR(VELTRAC_VERSION_MAJOR) "." VELTRAC_STR(
                      VELTRAC_VERSION_MINOR) "." VELTRAC_STR(VELTRAC_VERSION_PATCH),
              "veltrac_table.h's version macros differ from the project's version");
#undef VELTRAC_STR
#undef VELTRAC_STR2

extern "C" const char *veltrac_version(void) { return VELTRAC_LIBRARY_VERSION; }

extern "C" const char *veltrac_strerror(veltrac_status status) {
    switch (status) {
    case VELTRAC_OK:
        return "Success";
    case VELTRAC_ERR_MEMORY:
        return "Out of memory";
    case VELTRAC_ERR_FORMAT:
        return "Not an SMBIOS table or entry point";
    case VELTRAC_ERR_CHECKSUM:
        return "Entry point checksum mismatch";
    case VELTRAC_ERR_TRUNCATED:
        return "Data ends inside an entry point or structure";
    case VELTRAC_ERR_IO:
        return "Input/output error";
    case VELTRAC_ERR_ARGUMENT:
        return "Invalid argument";
    case VELTRAC_ERR_LIMIT:
        return "Size limit exceeded";
    case VELTRAC_ERR_NOT_FOUND:
        return "No such structure";
    }
    return "Unknown status";
}

extern "C" veltrac_status veltrac_open_table(const void *bytes, size_t size,
                                             uint32_t smbios_version, unsigned flags,
                                             veltrac_table **out) {
    try {
        return veltrac::open_structures(static_cast<const uint8_t *>(bytes), size, smbios_version,
                                        flags, {}, out);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" void veltrac_close(veltrac_table *table) { delete table; }

extern "C" void veltrac_free(void *block) { std::free(block); }

extern "C" veltrac_status veltrac_table_get_info(const veltrac_table *table,
                                                 veltrac_table_info *info) {
    if (table == nullptr || info == nullptr) return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(table->info, info, sizeof(veltrac::TableInfo11));
    return VELTRAC_OK;
}

extern "C" veltrac_status veltrac_table_get_info_sized(const veltrac_table *table,
                                                       veltrac_table_info *info, size_t size) {
    if (table == nullptr || info == nullptr || size < sizeof(veltrac::TableInfo11))
        return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(table->info, info, size);
    return VELTRAC_OK;
}

extern "C" const uint8_t *veltrac_table_bytes(const veltrac_table *table, size_t *size) {
    if (table == nullptr) return nullptr;
    if (size != nullptr) *size = table->info.table_size;
    return table->bytes.data();
}

extern "C" size_t veltrac_count(const veltrac_table *table) {
    return table != nullptr ? table->entries.size() : 0;
}

extern "C" veltrac_status veltrac_structure_at(const veltrac_table *table, size_t index,
                                               veltrac_structure *out) {
    if (table == nullptr || out == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(veltrac::structure_of(table, index), out, sizeof(veltrac::Structure11));
    return VELTRAC_OK;
}

extern "C" veltrac_status veltrac_structure_at_sized(const veltrac_table *table, size_t index,
                                                     veltrac_structure *out, size_t size) {
    if (table == nullptr || out == nullptr || index >= table->entries.size() ||
        size < sizeof(veltrac::Structure11))
        return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(veltrac::structure_of(table, index), out, size);
    return VELTRAC_OK;
}

// The 1.1 lookups report "none" as ARGUMENT, as they always have: their
// callers test for it.
extern "C" veltrac_status veltrac_find_handle(const veltrac_table *table, uint16_t handle,
                                              size_t *index) {
    const veltrac_status status = veltrac::lookup_handle(table, handle, index);
    return status == VELTRAC_ERR_NOT_FOUND ? VELTRAC_ERR_ARGUMENT : status;
}

extern "C" veltrac_status veltrac_find_type(const veltrac_table *table, uint8_t type, size_t from,
                                            size_t *index) {
    const veltrac_status status = veltrac::lookup_type(table, type, from, index);
    return status == VELTRAC_ERR_NOT_FOUND ? VELTRAC_ERR_ARGUMENT : status;
}

extern "C" veltrac_status veltrac_lookup_handle(const veltrac_table *table, uint16_t handle,
                                                size_t *index) {
    return veltrac::lookup_handle(table, handle, index);
}

extern "C" veltrac_status veltrac_lookup_type(const veltrac_table *table, uint8_t type, size_t from,
                                              size_t *index) {
    return veltrac::lookup_type(table, type, from, index);
}

extern "C" const char *veltrac_string(const veltrac_table *table, size_t index, unsigned number) {
    if (table == nullptr || index >= table->entries.size()) return nullptr;
    const auto s = table->stored_view(index).find_string(number);
    return s.found ? s.text : nullptr;
}

extern "C" const char *veltrac_type_name(uint8_t type) { return veltrac::type_name(type).text; }

extern "C" const char *veltrac_table_vendor(const veltrac_table *table) {
    if (table == nullptr) return nullptr;
    return veltrac::vendor::name_of(static_cast<veltrac::vendor::Vendor>(table->platform.vendor));
}

extern "C" veltrac_status veltrac_table_select(const veltrac_table *table, const size_t *indices,
                                               size_t count, veltrac_table **out) {
    if (out != nullptr) *out = nullptr;
    if (table == nullptr || out == nullptr || (indices == nullptr && count != 0))
        return VELTRAC_ERR_ARGUMENT;
    for (size_t i = 0; i < count; ++i)
        if (indices[i] >= table->entries.size()) return VELTRAC_ERR_ARGUMENT;
    try {
        // Each structure as the table holds it, so that the new table's walk
        // finds the same structures and applies the same fix-ups.
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < count; ++i) {
            const veltrac_table::Entry &e = table->entries[indices[i]];
            const uint8_t length = table->length_byte(indices[i]);
            const size_t size = length + e.strings_size - (length - e.length);
            const uint8_t *at = table->bytes.data() + e.offset;
            bytes.insert(bytes.end(), at, at + size);
        }
        veltrac::TableOrigin origin;
        origin.declared_version = table->declared_version;
        const veltrac_status status = veltrac::open_structures(
            bytes.data(), bytes.size(), table->info.smbios_version, table->flags, origin, out);
        if (status == VELTRAC_OK) (*out)->platform = table->platform;
        return status;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}
