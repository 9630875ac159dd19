// SPDX-License-Identifier: MIT
// The 1.1 table: opening a raw table, the structure index, and the typed
// fields of one structure.

#include "core/table.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "core/bytes.hpp"
#include "core/document.hpp"
#include "core/registry.hpp"

namespace veltrac {

namespace {

// The bytes of the string set that starts at `at`, its closing NUL pair
// included, or 0 when the table ends before the pair closes (the walk's own
// rule, string_set_length, lets the zeros past the end close it).
size_t string_set_size(const Bytes &table, size_t at) {
    // Because of the + 1 a real size is never 0, so 0 is free to mean "cut". A set of two NULs at
    // offset 10 gives 2 in a table of 12 bytes, and 0 in one of 11, where the second NUL would lie
    // past the end.
    const size_t size = string_set_length(table, at) + 1;
    return at + size <= table.size() ? size : 0;
}

// An empty range counts as all zeros. The scan stops at the first nonzero byte, so running it
// before every structure costs little: a structure's length byte, its second, already ends it.
bool only_zeros(const uint8_t *bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

} // namespace

// Copies the structures of a raw table into a new veltrac_table that the caller owns and gives
// back to veltrac_close. Allocation failures leave here as exceptions, so a C entry point that
// calls this has to catch them.
veltrac_status open_structures(const uint8_t *bytes, size_t size, uint32_t smbios_version,
                               unsigned flags, const TableOrigin &origin, veltrac_table **out) {
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    // Null bytes with size 0 pass, and give an open table with no structures.
    if (bytes == nullptr && size != 0) return VELTRAC_ERR_ARGUMENT;
    // This limit comes before the walk, which stores offsets and string set sizes as 32-bit
    // numbers.
    if (size > VELTRAC_MAX_TABLE) return VELTRAC_ERR_LIMIT;
    const bool partial = (flags & VELTRAC_OPEN_PARTIAL) != 0;

    // Walk first, then copy exactly the bytes the structures take.
    const Bytes table_bytes(bytes, size);
    std::vector<veltrac_table::Entry> entries;
    // Faults the caller found before the walk are joined with the walk's own, so they too make a
    // strict open fail below.
    unsigned faults = origin.faults;
    size_t at = 0;
    while (at < size) {
        const size_t rest = size - at;
        // Zeros up to the end are padding, and end the walk without a fault. The test has to come
        // first: a single zero byte left over would otherwise count as a cut header, and four
        // zeros as a damaged one.
        if (only_zeros(bytes + at, rest)) break;
        if (rest < 4) {
            faults |= VELTRAC_FAULT_CUT;
            break;
        }
        const uint8_t type = table_bytes.u8(at);
        const uint8_t length = table_bytes.u8(at + 1);
        // The length byte counts the four header bytes too (type, length, 16-bit handle), so a
        // smaller value contradicts itself and leaves no way to find the next structure.
        if (length < 4) {
            faults |= VELTRAC_FAULT_DAMAGED;
            break;
        }
        // The formatted area is checked against the rest before the string set is looked for
        // behind it. A length of 30 with 20 bytes left gives 0 here and is reported as a cut.
        const size_t strings = length <= rest ? string_set_size(table_bytes, at + length) : 0;
        if (strings == 0) {
            faults |= VELTRAC_FAULT_CUT;
            break;
        }
        // An entry is added only once its whole formatted area and string set are known to be
        // present. Later code relies on this when it reads header bytes at an entry's offset
        // without checking again.
        entries.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(strings)});
        at += length + strings;
        // Type 127 is SMBIOS's end-of-table structure. It is tested after the push, so it is
        // indexed and counted like the others, while bytes behind it are neither walked nor
        // copied.
        if (type == 127) break;
    }
    // Damage is reported ahead of a cut when both bits are set. With VELTRAC_OPEN_PARTIAL neither
    // fails the open: the structures before the fault are kept and the bits reach the caller in
    // info.faults.
    if (!partial && (faults & VELTRAC_FAULT_DAMAGED) != 0) return VELTRAC_ERR_FORMAT;
    if (!partial && (faults & VELTRAC_FAULT_CUT) != 0) return VELTRAC_ERR_TRUNCATED;

    auto *table = new veltrac_table;
    try {
        // Two zero bytes follow the structures and are not part of table_size. They also keep the
        // vector from being empty, so its data pointer is not null even for a table without
        // structures.
        table->bytes.resize(at + 2, 0);
        // With nothing walked, `bytes` may be null, which memcpy does not accept even for zero
        // bytes.
        if (at != 0) std::memcpy(table->bytes.data(), bytes, at);
        table->entries = std::move(entries);
    } catch (...) {
        delete table;
        throw;
    }
    veltrac_table_info &info = table->info;
    info.smbios_version = smbios_version;
    info.source = origin.source;
    info.table_offset = origin.table_offset;
    // The bytes the walk accepted, which can be fewer than were passed in: padding, anything after
    // type 127 and a faulty tail are left out.
    info.table_size = at;
    info.declared_size = origin.declared_size;
    info.structure_count = table->entries.size();
    info.declared_count = origin.declared_count;
    info.faults = faults;
    *out = table;
    return VELTRAC_OK;
}

namespace {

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
// Comparing an offset near the end of a struct also catches a member inserted or widened before
// it, since that would shift the ones behind, unless padding absorbs the change.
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
// The current structs are at least as large as the frozen ones, so a write of a 1.1 size is a
// plain prefix copy.
static_assert(sizeof(TableInfo11) <= sizeof(veltrac_table_info) &&
              sizeof(Structure11) <= sizeof(veltrac_structure) &&
              sizeof(Field11) <= sizeof(veltrac_field));

// Writes `size` bytes of `value` to `out`: a prefix of it when the caller's
// struct is older, zeros past it when the caller's is newer.
template <class T>
void write_sized(const T &value, void *out, size_t size) {
    // For a T of 72 bytes, a size of 64 copies 64 bytes, and a size of 80 copies 72 and zeroes the
    // last 8. T has to be trivially copyable, as it is copied byte by byte.
    const size_t known = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(out, &value, known);
    if (size > known) std::memset(static_cast<unsigned char *>(out) + known, 0, size - known);
}

// The block veltrac_decode returns: the fields, then the items they point to,
// all in one allocation, `stride` bytes a field. Nodes in pre-order become
// fields whose items are contiguous: each container's children are laid out
// together.
class FieldBlock {
public:
    FieldBlock(const model::Nodes &nodes, size_t stride) : nodes_(nodes), stride_(stride) {}

    // The number of fields at the top level.
    size_t top_count() const {
        size_t n = 0;
        // A node's span covers itself and its descendants, so adding it jumps to the next sibling.
        // Spans 3, 1, 1, 1 visit indexes 0 and 3 and give 2.
        for (size_t i = 0; i < nodes_.size(); i += nodes_[i].span) ++n;
        return n;
    }

    // Sets `count` to the top-level fields only; nested ones are reached through items. Returns
    // null when the size would overflow or the allocation fails.
    veltrac_field *build(size_t &count) {
        count = top_count();
        const size_t total = nodes_.size();
        // UUIDs get their text form, and texts taken from the formatted area
        // (a TPM's vendor ID) a copy, each NUL-terminated, behind the fields.
        size_t text_bytes = 0;
        for (const model::Node &n : nodes_) {
            // These sums must match what fill() writes, byte for byte. A kind that gains a copy
            // there needs its bytes counted here, or texts_ runs past the block.
            if (n.kind == model::Kind::Uuid) text_bytes += document::kUuidText + 1;
            if (n.kind == model::Kind::Text) text_bytes += n.size + 1;
        }
        // A structure without fields still gets one slot, so that null from build() means failure
        // and not "no fields".
        const size_t slots = total == 0 ? 1 : total;
        // Rearranged from slots * stride_ + text_bytes <= SIZE_MAX, so that the test itself cannot
        // overflow.
        if (slots > (SIZE_MAX - text_bytes) / stride_) return nullptr;
        auto *block = static_cast<unsigned char *>(std::calloc(1, slots * stride_ + text_bytes));
        if (block == nullptr) return nullptr;
        base_ = block;
        texts_ = reinterpret_cast<char *>(block + slots * stride_);
        // Slots 0 to count - 1 belong to the top level; the first container's children start right
        // behind them.
        next_ = count;
        lay_out(0, nodes_.size(), 0);
        return reinterpret_cast<veltrac_field *>(block);
    }

private:
    // Slots are stride_ bytes apart, which may differ from sizeof(veltrac_field), so indexing a
    // veltrac_field pointer would land in the wrong place.
    const veltrac_field *at(size_t slot) const {
        return reinterpret_cast<const veltrac_field *>(base_ + slot * stride_);
    }

    // Writes the children of nodes [begin, end) into the fields from `slot`
    // on, then their descendants behind them.
    void lay_out(size_t begin, size_t end, size_t slot) {
        // Two passes keep siblings adjacent. For pre-order A(G(x), y), B the top level takes slots
        // A0 and B1, then A's children G2 and y3, then G's child x4. Each node gets exactly one
        // slot, so next_ ends at the node count.
        size_t s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) {
            veltrac_field f{};
            fill(f, nodes_[i]);
            write_sized(f, base_ + s * stride_, stride_);
        }
        s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) {
            // Leaves and empty containers keep the null items and zero count that the first pass
            // wrote.
            if (nodes_[i].span <= 1) continue;
            size_t children = 0;
            for (size_t c = i + 1; c < i + nodes_[i].span; c += nodes_[c].span) ++children;
            const size_t first = next_;
            // The children's slots are reserved before the recursion, which takes further slots
            // from next_ for the grandchildren.
            next_ += children;
            // items and count are 1.1 members: inside every stride accepted.
            const veltrac_field *items = at(first);
            unsigned char *field = base_ + s * stride_;
            // Only these two members are patched, as the slot may be shorter than the current
            // struct. This has to follow the first pass, which would overwrite them.
            std::memcpy(field + offsetof(veltrac_field, items), &items, sizeof items);
            std::memcpy(field + offsetof(veltrac_field, count), &children, sizeof children);
            lay_out(i + 1, i + nodes_[i].span, first);
        }
    }

    void fill(veltrac_field &f, const model::Node &n) {
        f.key = n.key;
        f.label = n.label;
        // The cast holds only while model::Kind and veltrac_kind list their values in the same
        // order.
        f.kind = static_cast<veltrac_kind>(n.kind);
        f.unit = model::unit_info(n.unit).symbol;
        f.value = n.value;
        // Kinds other than Uuid and Text keep the node's own pointer, a constant or bytes of the
        // table, so such a text is not to be used after the table is closed.
        f.text = n.text;
        f.size = n.size;
        if (n.kind == model::Kind::Uuid) {
            char text[document::kUuidText];
            document::uuid_text(n, text);
            std::memcpy(texts_, text, sizeof text);
            texts_[sizeof text] = '\0';
            f.text = texts_;
            f.size = sizeof text;
            texts_ += sizeof text + 1;
        } else if (n.kind == model::Kind::Text) {
            // A text of 4 bytes takes 5 here, and an empty one just its NUL; the test avoids a
            // memcpy from a pointer that may be null.
            if (n.size != 0) std::memcpy(texts_, n.text, n.size);
            texts_[n.size] = '\0';
            f.text = texts_;
            texts_ += n.size + 1;
        }
    }

    const model::Nodes &nodes_;
    const size_t stride_;
    unsigned char *base_ = nullptr;
    char *texts_ = nullptr;
    // The next free slot, shared by all levels of the recursion.
    size_t next_ = 0;
};

// The index of the first structure from `from` on that `match` accepts.
template <class Match>
veltrac_status find_from(const veltrac_table *table, size_t from, size_t *index, Match match) {
    // A `from` at or past the last structure is not an error but finds nothing. `*index` is
    // written only on success.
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
        // The handle is little-endian at offsets 2 and 3: bytes 02 01 are 0x0102. If several
        // structures share a handle, the lowest index wins.
        return static_cast<uint16_t>(at[2] | (at[3] << 8)) == handle;
    });
}

veltrac_status lookup_type(const veltrac_table *table, uint8_t type, size_t from, size_t *index) {
    // `from` itself is included, so a caller listing all structures of a type goes on from the
    // last index plus one.
    return find_from(table, from, index, [type](const uint8_t *at) { return at[0] == type; });
}

veltrac_status decode(const veltrac_table *table, size_t index, size_t stride,
                      veltrac_field **fields, size_t *count) {
    // The outputs are cleared before the arguments are checked, so every failure leaves null and 0
    // in those that were given.
    if (fields != nullptr) *fields = nullptr;
    if (count != nullptr) *count = 0;
    if (table == nullptr || fields == nullptr || count == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    try {
        model::Nodes nodes;
        model::describe(table->view(index), nodes);
        // The block refers to `nodes` without copying it, so both stay in this scope until build()
        // is done.
        FieldBlock block(nodes, stride);
        *fields = block.build(*count);
        if (*fields == nullptr) {
            *count = 0;
            return VELTRAC_ERR_MEMORY;
        }
        return VELTRAC_OK;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

// Fills the current struct in full; the callers cut or pad it to the size they may write. The
// pointers are passed on from the view, without a copy.
veltrac_structure structure_of(const veltrac_table *table, size_t index) {
    const model::View v = table->view(index);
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

using veltrac::model::Node;

// The header's version macros and the project's version are one number.
#define VELTRAC_STR2(x) #x
// The second step lets the argument expand before # quotes it; with one step the result would be
// the macro's name and not its number.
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
    // Reached by values outside the enumeration, which a C caller can pass. The texts are literals
    // and must not be freed.
    return "Unknown status";
}

extern "C" veltrac_status veltrac_open_table(const void *bytes, size_t size,
                                             uint32_t smbios_version, unsigned flags,
                                             veltrac_table **out) {
    try {
        // The empty origin stands for a table handed over directly, with no entry point details or
        // earlier faults from the caller.
        return veltrac::open_structures(static_cast<const uint8_t *>(bytes), size, smbios_version,
                                        flags, {}, out);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" void veltrac_close(veltrac_table *table) { delete table; }

// Matches the calloc in FieldBlock::build: fields, nested items and copied texts are one block, so
// one call releases them all.
extern "C" void veltrac_free(void *block) { std::free(block); }

extern "C" veltrac_status veltrac_table_get_info(const veltrac_table *table,
                                                 veltrac_table_info *info) {
    if (table == nullptr || info == nullptr) return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(table->info, info, sizeof(veltrac::TableInfo11));
    return VELTRAC_OK;
}

extern "C" veltrac_status veltrac_table_get_info_sized(const veltrac_table *table,
                                                       veltrac_table_info *info, size_t size) {
    // A size below the 1.1 layout is refused, not served in part; a larger one than the library
    // knows gets zeros at its end.
    if (table == nullptr || info == nullptr || size < sizeof(veltrac::TableInfo11))
        return VELTRAC_ERR_ARGUMENT;
    veltrac::write_sized(table->info, info, size);
    return VELTRAC_OK;
}

extern "C" const uint8_t *veltrac_table_bytes(const veltrac_table *table, size_t *size) {
    if (table == nullptr) return nullptr;
    // The length leaves out the two zero bytes kept behind the structures. For a null table
    // `*size` is not written.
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
    const auto s = table->view(index).find_string(number);
    // Null stands for a bad index as well as for a string that was not found; a caller who must
    // tell them apart checks veltrac_count first.
    return s.found ? s.text : nullptr;
}

extern "C" const char *veltrac_type_name(uint8_t type) {
    // SMBIOS leaves types 128 to 255 to vendors, so they share one name and the registry is not
    // asked.
    if (type >= 128) return "OEM-specific";
    return veltrac::row_for(type).name;
}

extern "C" veltrac_status veltrac_decode(const veltrac_table *table, size_t index,
                                         veltrac_field **fields, size_t *count) {
    return veltrac::decode(table, index, sizeof(veltrac::Field11), fields, count);
}

extern "C" veltrac_status veltrac_decode_sized(const veltrac_table *table, size_t index,
                                               size_t field_size, veltrac_field **fields,
                                               size_t *count) {
    // Slots lie field_size bytes apart, so it must be a multiple of the alignment for each field
    // to be aligned: with 8, a size of 80 passes and 84 does not. The outputs are cleared here
    // because decode() is not reached.
    if (field_size < sizeof(veltrac::Field11) || field_size % alignof(veltrac_field) != 0) {
        if (fields != nullptr) *fields = nullptr;
        if (count != nullptr) *count = 0;
        return VELTRAC_ERR_ARGUMENT;
    }
    return veltrac::decode(table, index, field_size, fields, count);
}
