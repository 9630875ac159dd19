// The typed fields of one structure, as every type's describe function emits
// them and as the JSON and text writers and veltrac_decode read them.
//
// A type's describe function reads like the structure it decodes: fields in
// offset order, each gated on the structure's length (a field exists when
// offset + size <= length), each with its JSON key, its label for people and
// its kind. The enumerations and bit tables it names are constant arrays in
// the type's own file. Nothing here touches a global.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/bytes.hpp"

namespace veltrac::model {

// The same order as veltrac_kind in the public header.
enum class Kind : uint8_t {
    Integer,
    Signed,
    Boolean,
    String, // a string of the structure, as stored
    Text,   // a constant text of the library's
    Enum,
    Flags,
    Bit,
    Handle,
    Size, // bytes
    Uuid, // 16 raw bytes; value 1 when the first three fields are little-endian
    Bytes,
    List,
    Group,
    Null,
};

// The unit of an integer: the symbol the C interface gives, and how the text
// document shows it (divided by a power of ten, with its display symbol).
enum class Unit : uint8_t {
    None,
    Bits,
    MHz,
    MTs,
    Millivolts,      // shown in V
    TenthMillivolts, // shown in mV
    Milliamps,       // shown in A
    TenthMilliamps,  // shown in mA
    Milliwatts,      // shown in W
    MilliwattHours,  // shown in Wh
    Decicelsius,     // shown in °C
    Millicelsius,    // shown in °C
    Centipercent,    // shown in %
    Percent,
    Nanoseconds,
    Seconds,
    Minutes,
    Rpm,
    Kilobytes,   // an amount shown as KB (for counts in kilobytes that are not sizes)
    Hex,         // no unit; shown in hexadecimal (addresses, IDs, syndromes)
    RackUnits,   // the height of rack-mounted equipment (1 U = 1.75 in)
    Micrometres, // shown in mm
};

struct UnitInfo {
    const char *symbol;  // the C interface's unit ("mV")
    const char *display; // the text document's unit (" V")
    uint8_t decimals;    // the value is shown divided by 10^decimals
};
const UnitInfo &unit_info(Unit unit);

// A key or label: a literal with its length known when the program is
// compiled, so the writers copy it without measuring it.
struct Name {
    const char *text = nullptr;
    uint32_t size = 0;

    constexpr Name() = default;
    constexpr Name(std::nullptr_t) {}
    template <size_t N>
    consteval Name(const char (&literal)[N]) : text(literal), size(N - 1) {}
};

// One node of a structure's fields, in pre-order: a list, group or flags node
// is followed by its `span - 1` descendants.
struct Node {
    const char *key = nullptr;   // null inside lists
    const char *label = nullptr; // null inside lists (but for a group's)
    uint64_t value = 0;
    const char *text = nullptr; // a constant, or bytes of the table
    uint32_t size = 0;          // bytes of text
    uint32_t span = 1;
    Kind kind = Kind::Null;
    Unit unit = Unit::None;
    uint8_t key_size = 0;
    uint8_t label_size = 0;
};

// An enumeration: a dense array indexed by the code (null where no SMBIOS
// version names the code) and, for codes past it, sorted sparse entries, each
// naming one code or the range code..last.
struct EnumEntry {
    uint32_t code;
    const char *name;
    uint32_t last = 0; // a range's last code; 0 for one code
};

struct EnumTable {
    const char *const *dense = nullptr;
    uint32_t dense_count = 0;
    const EnumEntry *sparse = nullptr;
    uint32_t sparse_count = 0;

    // The name of `code`, or null when no version names it.
    const char *name(uint32_t code) const;
};

template <size_t N>
constexpr EnumTable enum_table(const char *const (&dense)[N]) {
    return {dense, static_cast<uint32_t>(N), nullptr, 0};
}
template <size_t N>
constexpr EnumTable enum_table(const EnumEntry (&sparse)[N]) {
    return {nullptr, 0, sparse, static_cast<uint32_t>(N)};
}
template <size_t N, size_t M>
constexpr EnumTable enum_table(const char *const (&dense)[N], const EnumEntry (&sparse)[M]) {
    return {dense, static_cast<uint32_t>(N), sparse, static_cast<uint32_t>(M)};
}

// A bit table: entry b names bit b; null for reserved or unnamed bits.
struct BitTable {
    const char *const *names = nullptr;
    uint32_t count = 0;
    const char *name(uint32_t bit) const { return bit < count ? names[bit] : nullptr; }
};

template <size_t N>
constexpr BitTable bit_table(const char *const (&names)[N]) {
    static_assert(N <= 64, "a bit table names at most 64 bits");
    return {names, static_cast<uint32_t>(N)};
}

// A value of a field that stands for "unknown" or "not provided": the field
// is null, and the text document shows `text`.
struct Special {
    uint64_t value;
    const char *text;
};

// One structure of an open table as its describe function sees it.
class View {
public:
    View(const uint8_t *formatted, uint8_t length, const char *strings, size_t strings_size,
         uint32_t version)
        : bytes_(formatted, length), strings_(strings), strings_size_(strings_size),
          version_(version) {}

    uint8_t type() const { return bytes_.u8(0); }
    uint8_t length() const { return static_cast<uint8_t>(bytes_.size()); }
    uint16_t handle() const { return bytes_.u16(2); }
    uint32_t version() const { return version_; }

    // Reads of the formatted area: zero at and past its length.
    uint8_t u8(size_t offset) const { return bytes_.u8(offset); }
    uint16_t u16(size_t offset) const { return bytes_.u16(offset); }
    uint32_t u32(size_t offset) const { return bytes_.u32(offset); }
    uint64_t u64(size_t offset) const { return bytes_.u64(offset); }
    const uint8_t *data() const { return bytes_.data(); }

    // String `number` of the string set; an empty view with found == false
    // for 0 or a number past the set.
    std::string_view string(unsigned number, bool &found) const;
    unsigned string_count() const;
    const char *strings() const { return strings_; }
    size_t strings_size() const { return strings_size_; }

private:
    Bytes bytes_;
    const char *strings_;
    size_t strings_size_;
    uint32_t version_;
    // Where the string after the last one found begins, and its number:
    // fields look their strings up mostly in ascending order.
    mutable size_t next_start_ = 0;
    mutable unsigned next_number_ = 1;
};

// What a describe function writes its fields into.
class Decoder {
public:
    Decoder(const View &view, std::vector<Node> &out) : view_(view), out_(out) {}

    const View &view() const { return view_; }
    uint32_t version() const { return view_.version(); }
    uint8_t length() const { return view_.length(); }

    // A field of `size` bytes at `offset` exists when the structure holds all
    // of it: offset + size <= length. Every gate of every type is this one.
    bool has(size_t offset, size_t size = 1) const { return offset + size <= view_.length(); }

    uint8_t u8(size_t offset) const { return view_.u8(offset); }
    uint16_t u16(size_t offset) const { return view_.u16(offset); }
    uint32_t u32(size_t offset) const { return view_.u32(offset); }
    uint64_t u64(size_t offset) const { return view_.u64(offset); }
    // 1, 2, 4 or 8 bytes at offset, little-endian.
    uint64_t read(size_t offset, size_t size) const;

    // Fields at their offsets, emitted when the structure holds them.
    void integer(size_t offset, size_t size, Name key, Name label, Unit unit = Unit::None,
                 std::initializer_list<Special> specials = {});
    void string(size_t offset, Name key, Name label);
    void enumeration(size_t offset, size_t size, Name key, Name label, const EnumTable &table);
    void flags(size_t offset, size_t size, Name key, Name label, const BitTable &table);
    // A handle; 0xFFFF (no structure) is null unless `specials` say otherwise.
    void handle(size_t offset, Name key, Name label,
                std::initializer_list<Special> specials = {{0xFFFF, "None"}});
    void uuid(size_t offset, Name key, Name label);
    void bytes(size_t offset, size_t size, Name key, Name label);
    void boolean(size_t offset, size_t size, uint64_t mask, Name key, Name label);

    // Values computed by the describe function, emitted as they are.
    void put_integer(Name key, Name label, uint64_t value, Unit unit = Unit::None);
    void put_signed(Name key, Name label, int64_t value, Unit unit = Unit::None);
    void put_boolean(Name key, Name label, bool value);
    void put_size(Name key, Name label, uint64_t bytes);
    void put_enum(Name key, Name label, uint32_t code, const EnumTable &table);
    void put_flags(Name key, Name label, uint64_t value, const BitTable &table);
    void put_handle(Name key, Name label, uint16_t handle);
    void put_string(Name key, Name label, unsigned number);
    // `text` must outlive the decode: a constant, or bytes of the table.
    void put_text(Name key, Name label, std::string_view text);
    void put_bytes(Name key, Name label, const uint8_t *data, size_t size);
    void put_null(Name key, Name label, const char *text = nullptr);

    // Lists and groups: their entries follow until end(). Inside a list,
    // entries take null keys and labels (a group's label names its entries).
    void begin_list(Name key, Name label);
    void begin_group(Name key, Name label);
    void end();
    // Closes every list and group left open.
    void finish();

    // The formatted bytes after the header and the strings, for vendor,
    // unknown and inactive structures.
    void raw();

private:
    Node &push(Kind kind, Name key, Name label) {
        Node &n = out_.emplace_back();
        n.kind = kind;
        // Entries of a list have no key; a group's label names them.
        if (!in_list_) {
            n.key = key.text;
            n.key_size = static_cast<uint8_t>(key.size);
        }
        n.label = label.text;
        n.label_size = static_cast<uint8_t>(label.size);
        return n;
    }
    void opened(uint32_t at);
    void closed();

    const View &view_;
    std::vector<Node> &out_;
    uint32_t open_[8] = {};
    uint32_t depth_ = 0;
    bool in_list_ = false; // the innermost open node is a list
};

using Describe = void (*)(Decoder &);

// The describe function of `type` (the raw one for types without one).
Describe describe_for(uint8_t type);

// Emits every field of `view` into `out` (cleared first).
void describe(const View &view, std::vector<Node> &out);

} // namespace veltrac::model
