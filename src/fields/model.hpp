// SPDX-License-Identifier: MIT
// The typed fields of one structure, as every type's describe function emits
// them and as the JSON and text writers and veltrac_decode read them.
//
// A type's describe function reads like the structure it decodes: fields in
// offset order, each gated on the structure's length (a field exists when
// offset + size <= length), each with its JSON key, its label for people and
// its kind. The enumerations and bit tables it names are constant arrays in
// the type's own file. Nothing here touches a global.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "base/bytes.hpp"
#include "fields/strings.hpp"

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
    const char *symbol;   // the C interface's unit ("mV")
    const char *display;  // the text document's unit (" V")
    uint8_t display_size; // its bytes
    uint8_t decimals;     // the value is shown divided by 10^decimals
    uint32_t scale;       // 10^decimals

    template <size_t N>
    consteval UnitInfo(const char *symbol_, const char (&display_)[N], uint8_t decimals_)
        : symbol(symbol_), display(display_), display_size(static_cast<uint8_t>(N - 1)),
          decimals(decimals_), scale(1) {
        for (uint8_t i = 0; i < decimals; ++i) scale *= 10;
    }
};

// The units, in the order of Unit.
inline constexpr UnitInfo kUnitInfo[] = {
    {nullptr, "", 0},           // None
    {"bits", " bits", 0},       // Bits
    {"MHz", " MHz", 0},         // MHz
    {"MT/s", " MT/s", 0},       // MTs
    {"mV", " V", 3},            // Millivolts
    {"0.1 mV", " mV", 1},       // TenthMillivolts
    {"mA", " A", 3},            // Milliamps
    {"0.1 mA", " mA", 1},       // TenthMilliamps
    {"mW", " W", 3},            // Milliwatts
    {"mWh", " Wh", 3},          // MilliwattHours
    {"0.1 C", " \u00B0C", 1},   // Decicelsius
    {"0.001 C", " \u00B0C", 3}, // Millicelsius
    {"0.01 %", " %", 2},        // Centipercent
    {"%", " %", 0},             // Percent
    {"ns", " ns", 0},           // Nanoseconds
    {"s", " s", 0},             // Seconds
    {"min", " min", 0},         // Minutes
    {"rpm", " rpm", 0},         // Rpm
    {"KB", " KB", 0},           // Kilobytes
    {nullptr, "", 0},           // Hex: shown as 0x... by the writers
    {"U", " U", 0},             // RackUnits
    {"um", " mm", 3},           // Micrometres
};
static_assert(std::size(kUnitInfo) == static_cast<size_t>(Unit::Micrometres) + 1);

inline const UnitInfo &unit_info(Unit unit) {
    const auto i = static_cast<size_t>(unit);
    return i < std::size(kUnitInfo) ? kUnitInfo[i] : kUnitInfo[0];
}

// A key, a label or a constant text: a literal with its length, and what it
// holds, known when the program is compiled, so the writers copy it without
// measuring or checking it.
struct Name {
    const char *text = nullptr;
    uint32_t size = 0;
    TextClass text_class = TextClass::Unknown;

    constexpr Name() = default;
    constexpr Name(std::nullptr_t) {}
    template <size_t N>
    consteval Name(const char (&literal)[N])
        : text(literal), size(N - 1), text_class(TextClass::Plain) {
        for (size_t i = 0; i + 1 < N; ++i) {
            const auto c = static_cast<unsigned char>(literal[i]);
            if (c < 0x20 || c >= 0x7F) {
                text_class = TextClass::Other;
                break;
            }
            if (c == '"' || c == '\\') text_class = TextClass::Printable;
        }
    }
};

// What the table as a whole says about the machine, learned once when the
// table is opened and seen by every structure's describe function: vendor
// structures (types 128 to 255) mean what their vendor says they mean.
struct Platform {
    uint8_t vendor = 0;      // vendor::Vendor: who made the system (type 1 Manufacturer)
    uint8_t generation = 0;  // vendor::Generation: an HP/HPE ProLiant's, from the Product Name
    uint8_t cpuid_style = 0; // vendor::CpuidStyle of the first processor (type 4)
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
    TextClass text_class = TextClass::Unknown;
};

// The nodes of one structure: a growing array whose push is a pointer bump.
// Kept across structures by the writers, so that it grows only a few times.
class Nodes {
public:
    Nodes() = default;
    Nodes(const Nodes &) = delete;
    Nodes &operator=(const Nodes &) = delete;
    ~Nodes() {
        std::free(begin_);
        release_scratch(true);
    }

    size_t size() const { return static_cast<size_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    const Node &operator[](size_t i) const { return begin_[i]; }
    Node &operator[](size_t i) { return begin_[i]; }
    const Node *begin() const { return begin_; }
    const Node *end() const { return end_; }
    void clear() {
        end_ = begin_;
        scratch_used_ = 0;
        if (scratch_ != nullptr && scratch_->next != nullptr) release_scratch(false);
    }
    void reserve(size_t count) {
        if (count > static_cast<size_t>(capacity_ - begin_)) grow(count);
    }

    // `size` bytes that live as long as the nodes (until clear()), for the
    // texts a describe function composes ("5c:01.2"). Throws std::bad_alloc.
    char *scratch(size_t size);

    // A new node at the end, every member to be set by the caller.
    [[gnu::always_inline]] Node &push() {
        if (end_ == capacity_) grow(size() + 1);
        return *end_++;
    }

private:
    void grow(size_t count); // throws std::bad_alloc
    void release_scratch(bool all);

    // Composed texts: blocks that never move, the newest first.
    struct Block {
        Block *next;
        size_t size;
        char data[1];
    };
    Block *scratch_ = nullptr;
    size_t scratch_used_ = 0;

    Node *begin_ = nullptr;
    Node *end_ = nullptr;
    Node *capacity_ = nullptr;
};

// An enumeration: a dense array indexed by the code (null where no SMBIOS
// version names the code) and, for codes past it, sorted sparse entries, each
// naming one code or the range code..last.
struct EnumEntry {
    uint32_t code;
    Name name;
    uint32_t last = 0; // a range's last code; 0 for one code
};

struct EnumTable {
    const Name *dense = nullptr;
    uint32_t dense_count = 0;
    const EnumEntry *sparse = nullptr;
    uint32_t sparse_count = 0;

    // The name of `code`, with its length; a null text when no version names
    // it.
    Name entry(uint32_t code) const {
        return code < dense_count ? dense[code] : sparse_entry(code);
    }
    // The name of `code`, or null when no version names it.
    const char *name(uint32_t code) const { return entry(code).text; }

private:
    Name sparse_entry(uint32_t code) const;
};

template <size_t N>
constexpr EnumTable enum_table(const Name (&dense)[N]) {
    return {dense, static_cast<uint32_t>(N), nullptr, 0};
}
template <size_t N>
constexpr EnumTable enum_table(const EnumEntry (&sparse)[N]) {
    return {nullptr, 0, sparse, static_cast<uint32_t>(N)};
}
template <size_t N, size_t M>
constexpr EnumTable enum_table(const Name (&dense)[N], const EnumEntry (&sparse)[M]) {
    return {dense, static_cast<uint32_t>(N), sparse, static_cast<uint32_t>(M)};
}

// A bit table: entry b names bit b; null for reserved or unnamed bits.
struct BitTable {
    const Name *names = nullptr;
    uint32_t count = 0;
    Name entry(uint32_t bit) const { return bit < count ? names[bit] : Name{}; }
    const char *name(uint32_t bit) const { return entry(bit).text; }
};

template <size_t N>
constexpr BitTable bit_table(const Name (&names)[N]) {
    static_assert(N <= 64, "a bit table names at most 64 bits");
    return {names, static_cast<uint32_t>(N)};
}

// A value of a field that stands for "unknown" or "not provided": the field
// is null, and the text document shows `text`.
struct Special {
    uint64_t value;
    Name text;
};

// `Size` bytes (1, 2, 4 or 8) at `offset` of `bytes`, little-endian: zero
// past the end, and a read that the end cuts keeps the bytes before the cut.
// A read that lies wholly inside is one load.
template <size_t Size>
[[gnu::always_inline]] inline uint64_t bounded_read(const Bytes &bytes, size_t offset) {
    static_assert(Size == 1 || Size == 2 || Size == 4 || Size == 8);
    const size_t n = bytes.size();
    if constexpr (Size == 1) {
        return bytes.u8(offset);
    } else {
        if (offset < n && n - offset >= Size) {
            using Word = std::conditional_t<Size == 2, uint16_t,
                                            std::conditional_t<Size == 4, uint32_t, uint64_t>>;
            Word w;
            std::memcpy(&w, bytes.data() + offset, Size);
            if constexpr (std::endian::native == std::endian::big) {
                if constexpr (Size == 2) w = __builtin_bswap16(w);
                if constexpr (Size == 4) w = __builtin_bswap32(w);
                if constexpr (Size == 8) w = __builtin_bswap64(w);
            }
            return w;
        }
        if constexpr (Size == 2) return bytes.u16(offset);
        if constexpr (Size == 4) return bytes.u32(offset);
        return bytes.u64(offset);
    }
}

// One structure of an open table as its describe function sees it.
class View {
public:
    View(const uint8_t *formatted, uint8_t length, const char *strings, size_t strings_size,
         uint32_t version, Platform platform = {})
        : bytes_(formatted, length), strings_(strings), strings_size_(strings_size),
          version_(version), platform_(platform) {}

    uint8_t type() const { return bytes_.u8(0); }
    uint8_t length() const { return static_cast<uint8_t>(bytes_.size()); }
    uint16_t handle() const { return bytes_.u16(2); }
    uint32_t version() const { return version_; }
    const Platform &platform() const { return platform_; }

    // Reads of the formatted area: zero at and past its length (a read that
    // the length cuts keeps the bytes before the cut).
    uint8_t u8(size_t offset) const { return bytes_.u8(offset); }
    uint16_t u16(size_t offset) const {
        return static_cast<uint16_t>(bounded_read<2>(bytes_, offset));
    }
    uint32_t u32(size_t offset) const {
        return static_cast<uint32_t>(bounded_read<4>(bytes_, offset));
    }
    uint64_t u64(size_t offset) const { return bounded_read<8>(bytes_, offset); }
    const uint8_t *data() const { return bytes_.data(); }

    // String `number` of the string set, with what it holds; not found for
    // 0 or a number past the set.
    Found find_string(unsigned number) const;
    unsigned string_count() const;
    const char *strings() const { return strings_; }
    size_t strings_size() const { return strings_size_; }

private:
    friend class Decoder;
    Found find(unsigned number) const;

    Bytes bytes_;
    const char *strings_;
    size_t strings_size_;
    uint32_t version_;
    Platform platform_;
    // Where the string after the last one found begins, and its number:
    // fields look their strings up mostly in ascending order.
    mutable size_t next_start_ = 0;
    mutable unsigned next_number_ = 1;
};

// What a describe function writes its fields into. The gates, the reads and
// the nodes of the common fields are inline, so that a describe function
// compiles to its fields' tests and stores.
class Decoder {
public:
    Decoder(const View &view, Nodes &out)
        : view_(view), out_(out), bytes_(view.data(), view.length()) {}

    const View &view() const { return view_; }
    uint32_t version() const { return view_.version(); }
    uint8_t length() const { return static_cast<uint8_t>(bytes_.size()); }

    // A field of `size` bytes at `offset` exists when the structure holds all
    // of it: offset + size <= length. Every gate of every type is this one.
    bool has(size_t offset, size_t size = 1) const { return offset + size <= bytes_.size(); }

    uint8_t u8(size_t offset) const { return bytes_.u8(offset); }
    uint16_t u16(size_t offset) const {
        return static_cast<uint16_t>(bounded_read<2>(bytes_, offset));
    }
    uint32_t u32(size_t offset) const {
        return static_cast<uint32_t>(bounded_read<4>(bytes_, offset));
    }
    uint64_t u64(size_t offset) const { return bounded_read<8>(bytes_, offset); }
    // 1, 2, 4 or 8 bytes at offset, little-endian.
    [[gnu::always_inline]] uint64_t read(size_t offset, size_t size) const {
        switch (size) {
        case 1:
            return u8(offset);
        case 2:
            return u16(offset);
        case 4:
            return u32(offset);
        case 8:
            return u64(offset);
        default:
            return read_bytes(offset, size);
        }
    }

    // Fields at their offsets, emitted when the structure holds them.
    [[gnu::always_inline]] void integer(size_t offset, size_t size, Name key, Name label,
                                        Unit unit = Unit::None,
                                        std::initializer_list<Special> specials = {}) {
        if (!has(offset, size)) return;
        const uint64_t v = read(offset, size);
        for (const Special &s : specials) {
            if (s.value == v) return put_null(key, label, s.text);
        }
        put_integer(key, label, v, unit);
    }
    [[gnu::always_inline]] void string(size_t offset, Name key, Name label) {
        if (has(offset)) put_string(key, label, u8(offset));
    }
    [[gnu::always_inline]] void enumeration(size_t offset, size_t size, Name key, Name label,
                                            const EnumTable &table) {
        if (has(offset, size))
            put_enum(key, label, static_cast<uint32_t>(read(offset, size)), table);
    }
    void flags(size_t offset, size_t size, Name key, Name label, const BitTable &table) {
        if (has(offset, size)) put_flags(key, label, read(offset, size), table);
    }
    // A handle; 0xFFFF (no structure) is null unless `specials` say otherwise.
    [[gnu::always_inline]] void handle(size_t offset, Name key, Name label,
                                       std::initializer_list<Special> specials = {
                                           {0xFFFF, "None"}}) {
        if (!has(offset, 2)) return;
        const uint16_t h = u16(offset);
        for (const Special &s : specials) {
            if (s.value == h) return put_null(key, label, s.text);
        }
        put_handle(key, label, h);
    }
    // A UUID; `by_version` false for UUIDs whose first three fields are
    // little-endian whatever the table's version (a Redfish service's).
    void uuid(size_t offset, Name key, Name label, bool by_version = true);
    void bytes(size_t offset, size_t size, Name key, Name label) {
        if (has(offset, size)) put_bytes(key, label, bytes_.data() + offset, size);
    }
    void boolean(size_t offset, size_t size, uint64_t mask, Name key, Name label) {
        if (has(offset, size)) put_boolean(key, label, (read(offset, size) & mask) != 0);
    }

    // Values computed by the describe function, emitted as they are.
    [[gnu::always_inline]] void put_integer(Name key, Name label, uint64_t value,
                                            Unit unit = Unit::None) {
        push(Kind::Integer, key, label, value, unit);
    }
    void put_signed(Name key, Name label, int64_t value, Unit unit = Unit::None) {
        push(Kind::Signed, key, label, static_cast<uint64_t>(value), unit);
    }
    void put_boolean(Name key, Name label, bool value) {
        push(Kind::Boolean, key, label, value ? 1 : 0);
    }
    [[gnu::always_inline]] void put_size(Name key, Name label, uint64_t bytes) {
        push(Kind::Size, key, label, bytes);
    }
    [[gnu::always_inline]] void put_enum(Name key, Name label, uint32_t code,
                                         const EnumTable &table) {
        put_enum(key, label, code, table.entry(code));
    }
    // An enumeration whose name the caller looked up (null when no version
    // names the code).
    [[gnu::always_inline]] void put_enum(Name key, Name label, uint32_t code, Name name) {
        push(Kind::Enum, key, label, code, Unit::None, name.text, name.size, name.text_class);
    }
    void put_flags(Name key, Name label, uint64_t value, const BitTable &table);
    [[gnu::always_inline]] void put_handle(Name key, Name label, uint16_t handle) {
        push(Kind::Handle, key, label, handle);
    }
    void put_string(Name key, Name label, unsigned number);
    // `text` must outlive the decode: a constant, or bytes of the table.
    void put_text(Name key, Name label, std::string_view text) {
        push(Kind::Text, key, label, 0, Unit::None, text.data(),
             static_cast<uint32_t>(text.size()));
    }
    // A text composed by the describe function: `size` bytes of room that
    // live as long as the nodes, filled by the caller before put_text.
    char *scratch(size_t size) { return out_.scratch(size); }
    void put_bytes(Name key, Name label, const uint8_t *data, size_t size) {
        push(Kind::Bytes, key, label, 0, Unit::None, reinterpret_cast<const char *>(data),
             static_cast<uint32_t>(size));
    }
    [[gnu::always_inline]] void put_null(Name key, Name label, Name text = nullptr) {
        push(Kind::Null, key, label, 0, Unit::None, text.text, text.size, text.text_class);
    }

    // Lists and groups: their entries follow until end(). Inside a list,
    // entries take null keys and labels (a group's label names its entries).
    void begin_list(Name key, Name label);
    void begin_group(Name key, Name label);
    // A group whose members are the parts of one value that people read as
    // one line: the text document shows `summary` after the label (as
    // dmidecode prints it) instead of the members, and JSON the members.
    // `summary` must outlive the decode (a constant, or kept by keep()).
    void begin_group(Name key, Name label, std::string_view summary);

    // A copy of `text` (NUL-terminated, as put_format leaves it) in the
    // nodes' scratch, for a composed text; the view does not hold the NUL.
    std::string_view keep(const char *text) {
        const size_t n = std::strlen(text);
        char *at = out_.scratch(n);
        std::memcpy(at, text, n);
        return {at, n};
    }
    void end();
    // Closes every list and group left open.
    void finish();

    // The formatted bytes after the header and the strings, for vendor,
    // unknown and inactive structures.
    void raw();

private:
    [[gnu::always_inline]] Node &push(Kind kind, Name key, Name label, uint64_t value = 0,
                                      Unit unit = Unit::None, const char *text = nullptr,
                                      uint32_t size = 0,
                                      TextClass text_class = TextClass::Unknown) {
        Node &n = out_.push();
        n.key = key.text;
        n.label = label.text;
        n.value = value;
        n.text = text;
        n.size = size;
        n.span = 1;
        n.kind = kind;
        n.unit = unit;
        n.key_size = static_cast<uint8_t>(key.size);
        n.label_size = static_cast<uint8_t>(label.size);
        n.text_class = text_class;
        return n;
    }
    uint64_t read_bytes(size_t offset, size_t size) const;
    void opened(uint32_t at);

    const View &view_;
    Nodes &out_;
    Bytes bytes_; // the formatted area, read without going through the view
    uint32_t open_[8] = {};
    uint32_t depth_ = 0;
    size_t string_bytes_ = 0; // of strings named so far
};

using Describe = void (*)(Decoder &);

} // namespace veltrac::model
