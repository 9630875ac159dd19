/*
 * Turns the bytes of one structure into a flat vector of nodes in which a container is followed
 * directly by its contents. A container's span counts itself and all its descendants, so a reader
 * passes over a subtree by adding the span to its index. describe() clears the vector, runs the
 * decoding function for the structure's type and closes whatever that left open. Decoding
 * functions use readers that add nothing when the structure is too short for the field, and that
 * pass the value on to the put functions. Nodes borrow their text and bytes, so the table must
 * outlive them.
 */
#include "core/model.hpp"

#include <array>
#include <cstring>

#include "core/registry.hpp"

namespace veltrac::model {

namespace {

// Indexed by Unit, so the rows must keep the order of that enum. The number is how many decimal
// places separate the raw unit from the displayed one: 1200 mV with 3 places is 1.2 V.
constexpr UnitInfo kUnits[] = {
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
// Catches a missing or extra row, but not two rows that changed places.
static_assert(std::size(kUnits) == static_cast<size_t>(Unit::Micrometres) + 1);

} // namespace

// A value outside the table gets the first row, which has no unit text.
const UnitInfo &unit_info(Unit unit) {
    const auto i = static_cast<size_t>(unit);
    return i < std::size(kUnits) ? kUnits[i] : kUnits[0];
}

// Codes below dense_count are answered by direct index, so a sparse entry for such a code would
// never be reached. The sparse entries must be sorted and must not overlap for the search to work.
const char *EnumTable::name(uint32_t code) const {
    if (code < dense_count) return dense[code];
    // Binary search over the sorted sparse entries, each one code or a range.
    uint32_t lo = 0;
    // hi is exclusive: the range still to search is [lo, hi), and it is empty when the two meet.
    uint32_t hi = sparse_count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const EnumEntry &e = sparse[mid];
        // A last that is not above code marks a single code. An entry with code 10 and last 19
        // matches 15, while one with code 10 and last 0 matches only 10.
        const uint32_t last = e.last > e.code ? e.last : e.code;
        if (code < e.code) {
            hi = mid;
        } else if (code > last) {
            lo = mid + 1;
        } else {
            return e.name;
        }
    }
    return nullptr;
}

// Strings are numbered from 1, and finding one means walking over those before it. The place after
// the last string found is remembered, even on a const View, so that requests in rising order do
// not start over.
std::string_view View::string(unsigned number, bool &found) const {
    found = false;
    // The size is tested before the first byte is read. A zero in that byte means that the set
    // holds no strings.
    if (number == 0 || strings_size_ == 0 || strings_[0] == '\0') return {};
    unsigned n = 1;
    const char *at = strings_;
    // After string 1 of "Acme", "X1" is found, the remembered place is number 2 at offset 5, and a
    // request for 2 starts there. A request for 1 starts again at the front.
    if (number >= next_number_) {
        n = next_number_;
        at = strings_ + next_start_;
    }
    const char *const end = strings_ + strings_size_;
    for (; at < end && *at != '\0'; ++n) {
        // The length is bounded by the end of the set, so a last string without a terminator ends
        // there.
        const size_t size = ::strnlen(at, static_cast<size_t>(end - at));
        if (n == number) {
            found = true;
            next_number_ = n + 1;
            next_start_ = static_cast<size_t>(at + size + 1 - strings_);
            return {at, size};
        }
        at += size + 1;
    }
    return {};
}

// Counts up to the empty string that ends the set and leaves the remembered place of string()
// alone. "A", "BC" and the end mark give 2.
unsigned View::string_count() const {
    if (strings_size_ == 0 || strings_[0] == '\0') return 0;
    unsigned count = 0;
    const char *at = strings_;
    const char *const end = strings_ + strings_size_;
    while (at < end && *at != '\0') {
        at += ::strnlen(at, static_cast<size_t>(end - at)) + 1;
        ++count;
    }
    return count;
}

// Does not test that the field is present; the readers below call has() first.
uint64_t Decoder::read(size_t offset, size_t size) const {
    switch (size) {
    case 1:
        return u8(offset);
    case 2:
        return u16(offset);
    case 4:
        return u32(offset);
    case 8:
        return u64(offset);
    default: {
        // Other sizes are built byte by byte, lowest first: 01 02 03 gives 0x030201. Bytes past
        // the eighth are ignored, as they would not fit.
        uint64_t v = 0;
        for (size_t i = 0; i < size && i < 8; ++i)
            v |= static_cast<uint64_t>(u8(offset + i)) << (8 * i);
        return v;
    }
    }
}

void Decoder::integer(size_t offset, size_t size, Name key, Name label, Unit unit,
                      std::initializer_list<Special> specials) {
    if (!has(offset, size)) return;
    const uint64_t v = read(offset, size);
    // Specials are compared with the raw value, and the first match turns the field into a null
    // that carries the reason.
    for (const Special &s : specials) {
        if (s.value == v) {
            put_null(key, label, s.text);
            return;
        }
    }
    put_integer(key, label, v, unit);
}

// The byte at the offset is a string number, not text; put_string() looks it up.
void Decoder::string(size_t offset, Name key, Name label) {
    if (has(offset)) put_string(key, label, u8(offset));
}

void Decoder::enumeration(size_t offset, size_t size, Name key, Name label,
                          const EnumTable &table) {
    // Codes are 32 bits wide, so a wider field keeps just its low half.
    if (has(offset, size)) put_enum(key, label, static_cast<uint32_t>(read(offset, size)), table);
}

void Decoder::flags(size_t offset, size_t size, Name key, Name label, const BitTable &table) {
    if (has(offset, size)) put_flags(key, label, read(offset, size), table);
}

void Decoder::handle(size_t offset, Name key, Name label, std::initializer_list<Special> specials) {
    if (!has(offset, 2)) return;
    const uint16_t h = u16(offset);
    for (const Special &s : specials) {
        if (s.value == h) {
            put_null(key, label, s.text);
            return;
        }
    }
    put_handle(key, label, h);
}

void Decoder::uuid(size_t offset, Name key, Name label) {
    if (!has(offset, 16)) return;
    const uint8_t *p = view_.data() + offset;
    bool zeros = true;
    bool ones = true;
    // One pass tests for both marker patterns, which cannot hold together.
    for (size_t i = 0; i < 16; ++i) {
        zeros = zeros && p[i] == 0x00;
        ones = ones && p[i] == 0xFF;
    }
    // All ones: no UUID; all zeros: one that is not yet set.
    if (ones) return put_null(key, label, "Not Present");
    if (zeros) return put_null(key, label, "Not Settable");
    // The text points at 16 raw bytes, not characters, and value tells their order: 1 for
    // little-endian first fields, 0 for network order. An unknown version, 0, counts as
    // little-endian.
    Node &n = push(Kind::Uuid, key, label);
    n.text = reinterpret_cast<const char *>(p);
    n.size = 16;
    // From SMBIOS 2.6 the first three fields are little-endian; older
    // tables stored the bytes in network order.
    n.value = version() == 0 || version() >= 0x020600 ? 1 : 0;
}

void Decoder::bytes(size_t offset, size_t size, Name key, Name label) {
    if (has(offset, size)) put_bytes(key, label, view_.data() + offset, size);
}

// True when at least one masked bit is set: 0x06 with mask 0x04 is true, with mask 0x08 false.
void Decoder::boolean(size_t offset, size_t size, uint64_t mask, Name key, Name label) {
    if (has(offset, size)) put_boolean(key, label, (read(offset, size) & mask) != 0);
}

void Decoder::put_integer(Name key, Name label, uint64_t value, Unit unit) {
    Node &n = push(Kind::Integer, key, label);
    n.value = value;
    n.unit = unit;
}

void Decoder::put_signed(Name key, Name label, int64_t value, Unit unit) {
    Node &n = push(Kind::Signed, key, label);
    n.value = static_cast<uint64_t>(value);
    n.unit = unit;
}

void Decoder::put_boolean(Name key, Name label, bool value) {
    push(Kind::Boolean, key, label).value = value ? 1 : 0;
}

void Decoder::put_size(Name key, Name label, uint64_t bytes) {
    push(Kind::Size, key, label).value = bytes;
}

// An unknown code is kept in value with a null text, so writers can still show the number.
void Decoder::put_enum(Name key, Name label, uint32_t code, const EnumTable &table) {
    Node &n = push(Kind::Enum, key, label);
    n.value = code;
    n.text = table.name(code);
    n.size = n.text != nullptr ? static_cast<uint32_t>(std::strlen(n.text)) : 0;
}

void Decoder::put_flags(Name key, Name label, uint64_t value, const BitTable &table) {
    // The index is kept instead of a reference, because adding the bits can move the vector's
    // storage.
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::Flags, key, label).value = value;
    // Takes the set bits from lowest to highest, as rest & (rest - 1) clears the lowest one. The
    // value 0b1010 adds bits 1 and 3 and ends with a span of 3; zero adds none. The loop condition
    // also keeps zero away from __builtin_ctzll, whose result is undefined for it.
    for (uint64_t rest = value; rest != 0; rest &= rest - 1) {
        const auto bit = static_cast<uint32_t>(__builtin_ctzll(rest));
        Node &b = out_.emplace_back();
        b.kind = Kind::Bit;
        b.value = bit;
        b.text = table.name(bit);
        b.size = b.text != nullptr ? static_cast<uint32_t>(std::strlen(b.text)) : 0;
    }
    out_[at].span = static_cast<uint32_t>(out_.size()) - at;
}

void Decoder::put_handle(Name key, Name label, uint16_t handle) {
    push(Kind::Handle, key, label).value = handle;
}

void Decoder::put_string(Name key, Name label, unsigned number) {
    bool found = false;
    const std::string_view s = view_.string(number, found);
    if (!found) {
        // Number 0 means that the field names no string; another number that is not found points
        // outside the set.
        put_null(key, label, number == 0 ? "Not Specified" : "Bad Index");
        return;
    }
    Node &n = push(Kind::String, key, label);
    n.text = s.data();
    n.size = static_cast<uint32_t>(s.size());
    n.value = number;
}

// Only the pointer and size are stored, so the text must live as long as the node.
void Decoder::put_text(Name key, Name label, std::string_view text) {
    Node &n = push(Kind::Text, key, label);
    n.text = text.data();
    n.size = static_cast<uint32_t>(text.size());
}

void Decoder::put_bytes(Name key, Name label, const uint8_t *data, size_t size) {
    Node &n = push(Kind::Bytes, key, label);
    n.text = reinterpret_cast<const char *>(data);
    n.size = static_cast<uint32_t>(size);
}

void Decoder::put_null(Name key, Name label, const char *text) {
    Node &n = push(Kind::Null, key, label);
    n.text = text;
    n.size = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

// The node must already be in the vector, since its kind is read here. Its index goes on the stack
// so that end() can fill in the span.
void Decoder::opened(uint32_t at) {
    if (depth_ < std::size(open_)) open_[depth_++] = at;
    in_list_ = out_[open_[depth_ - 1]].kind == Kind::List;
}

// Runs after the stack has been popped, so in_list_ describes the container that is innermost
// again, or is false at the top level.
void Decoder::closed() { in_list_ = depth_ != 0 && out_[open_[depth_ - 1]].kind == Kind::List; }

void Decoder::begin_list(Name key, Name label) {
    // Taken before push(), the size is the index the new node will have.
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::List, key, label);
    opened(at);
}

void Decoder::begin_group(Name key, Name label) {
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::Group, key, label);
    opened(at);
}

// The span can be set only now that the contents are complete: a list of two plain items gets 3.
// With nothing open the call does nothing.
void Decoder::end() {
    if (depth_ == 0) return;
    const uint32_t at = open_[--depth_];
    out_[at].span = static_cast<uint32_t>(out_.size()) - at;
    closed();
}

// Closes what a decoding function left open, innermost first, so that no container keeps an
// unfilled span.
void Decoder::finish() {
    while (depth_ != 0) end();
}

// The fallback for types without a decoding function: it shows the bytes as they are and lists the
// strings in order. The items have no key, as list items are written without one.
void Decoder::raw() {
    const size_t length = view_.length();
    put_bytes("bytes", "Header and Data", view_.data(), length);
    begin_list("strings", "Strings");
    const char *at = view_.strings();
    const char *const stop = at + view_.strings_size();
    while (at < stop && *at != '\0') {
        const size_t size = ::strnlen(at, static_cast<size_t>(stop - at));
        Node &n = push(Kind::String, nullptr, nullptr);
        n.text = at;
        n.size = static_cast<uint32_t>(size);
        at += size + 1;
    }
    end();
}

Describe describe_for(uint8_t type) {
    const Describe d = row_for(type).describe;
    // The lambda captures nothing, so it converts to the same plain function type as the table's
    // entry.
    return d != nullptr ? d : [](Decoder &decoder) { decoder.raw(); };
}

void describe(const View &view, std::vector<Node> &out) {
    // Indexes and spans count from the start of the vector, so nodes of an earlier structure must
    // go first.
    out.clear();
    Decoder decoder(view, out);
    describe_for(view.type())(decoder);
    decoder.finish();
}

} // namespace veltrac::model
