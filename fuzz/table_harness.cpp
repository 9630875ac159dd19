// SPDX-License-Identifier: MIT
// The checks of the 1.1 interface's fuzz targets: a table opened raw or from
// a dump, then every reader and writer on it, each checked against the
// others. The JSON documents are parsed (nlohmann/json, which also rejects
// text that is not UTF-8) and must describe the structures the index gives.

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace veltrac::fuzz {

namespace {

using Json = nlohmann::ordered_json;

// A fault found: the first one ends the check.
struct Finding {
    std::string what;
};

// Being noreturn, it lets functions that must return a value, such as parse(), end in a fault
// without a return after it.
[[noreturn]] void fault(const std::string &what) { throw Finding{what}; }

// A check. Its message is built only when it fails: the checks run for
// every byte of every document, and building each message beforehand took
// most of a run's time.
#define REQUIRE(ok, what)                                                                          \
    do {                                                                                           \
        if (!(ok)) fault(what);                                                                    \
    } while (false)

std::string status_text(veltrac_status st) {
    const char *text = veltrac_strerror(st);
    // Most callers build a fault's message with this function, so a missing text is itself turned
    // into a fault instead of a null pointer reaching std::string.
    REQUIRE(text != nullptr, "veltrac_strerror returned NULL");
    return text;
}

// A block a writer returns, released at the end of the scope.
struct Block {
    // Null until a writer fills it: if a check throws first, the destructor frees a null pointer,
    // which does nothing.
    char *text = nullptr;
    size_t size = 0;
    ~Block() { std::free(text); }
    // Leaves out the closing NUL and is valid only while the block lives. It trusts `size` as the
    // writer reported it, so check_block() comes before its use.
    std::string_view view() const { return {text, size}; }
};

// The fields veltrac_decode returns, released with their owner.
struct Fields {
    veltrac_field *fields = nullptr;
    size_t count = 0;

    Fields() = default;
    // The source gives up its pointer, so exactly one object frees the array. Without that, moving
    // a local Fields into the fields_ vector would leave fields_ with freed memory once the local
    // is destroyed.
    Fields(Fields &&other) noexcept : fields(other.fields), count(other.count) {
        other.fields = nullptr;
    }
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;
    Fields &operator=(Fields &&) = delete;
    // One free of the top array is the whole release: the items nested in fields are reached by
    // pointers that are not freed one by one.
    ~Fields() { std::free(fields); }
};

using Stream = veltrac_status (*)(const veltrac_table *, unsigned, veltrac_sink, void *);

// A document as a streaming writer sends it, its pieces joined; each piece
// holds at least one byte.
std::string streamed(const veltrac_table *t, Stream stream, unsigned flags,
                     const std::string &writer) {
    struct Gathered {
        std::string text;
        bool empty_piece = false;
    } g;
    // The lambda captures nothing, because only then does it convert to the plain function pointer
    // of a sink; the gathered text reaches it through the context pointer.
    const veltrac_status st = stream(
        t, flags,
        [](void *context, const char *data, size_t size) {
            auto &into = *static_cast<Gathered *>(context);
            // Only recorded here and checked once the stream has returned, so this fault is not
            // thrown through the library's own calls.
            if (size == 0) into.empty_piece = true;
            into.text.append(data, size);
            return 0;
        },
        &g);
    REQUIRE(st == VELTRAC_OK, writer + ": " + status_text(st));
    REQUIRE(!g.empty_piece, writer + ": an empty piece");
    // A member of a local is not moved by a plain return, so without the std::move the whole
    // document would be copied.
    return std::move(g.text);
}

// Lets a unique_ptr close the table on every way out of a check, a thrown Finding included.
struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};

// The largest size a document may have for a table of `table_size` bytes: it grows linearly with
// the table, and an empty table is still allowed the constant. The cast makes the product a
// size_t.
size_t bound(size_t table_size) {
    return size_t{VELTRAC_DOCUMENT_FACTOR} * table_size + VELTRAC_DOCUMENT_CONSTANT;
}

// A key starts with a lower-case letter and goes on with lower-case letters, digits and
// underscores: "port_2" passes, while "2nd", "_port", "Port" and the empty key do not.
bool valid_key(std::string_view key) {
    if (key.empty() || key[0] < 'a' || key[0] > 'z') return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool valid_utf8(std::string_view s) {
    // Read as unsigned bytes: where plain char is signed, bytes from 0x80 on would be negative and
    // fail every range test below.
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        // The bounds of the second byte only. The lead bytes E0, ED, F0 and F4 narrow them; a
        // third or fourth byte may always be 80 to BF.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of code points below
        // 0x80. They keep a length of 0 and are rejected, as are stray continuation bytes and F5
        // to FF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // E0 A0 80 is U+0800, the first code point that needs three bytes, so a second byte
            // below A0 would be overlong. ED 9F BF is U+D7FF, the last one before the surrogates.
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            // F0 90 80 80 is U+10000, the first code point that needs four bytes, and F4 8F BF BF
            // is U+10FFFF, the last there is.
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        }
        // The order matters: the size test comes before p[i + 1] is read. A lone C3 as the last
        // byte has len 2, i + 2 is past the size, and the text is rejected without a read past its
        // end.
        if (len == 0 || i + len > s.size() || p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

// What a check names in its fault: a member's key or a list entry's index
// below its parent, or a call with its arguments. Made text only for a
// fault: the checks visit every field of every document.
struct Path {
    // Points at the Path of the calling check, usually a local on the stack, so a Path must not
    // outlive the call it was made for.
    const Path *parent = nullptr;
    // A view, not a copy: the string it names must live as long as the Path.
    std::string_view name;   // a key, or the function called
    // SIZE_MAX means absent, here and in `flags`.
    size_t index = SIZE_MAX; // a list entry's index, or the call's first argument
    size_t flags = SIZE_MAX; // the call's second argument

    // The parents are walked up to the root. An entry 1 below the key "ports" below "structures/2"
    // becomes "structures/2/ports/1"; a call with index 3 and flags 0 becomes "name(3, 0)".
    std::string text() const {
        // Set flags mark a call, whose text stands alone: its parent is not looked at.
        if (flags != SIZE_MAX)
            return std::string(name) + "(" + std::to_string(index) + ", " + std::to_string(flags) +
                   ")";
        std::string s = parent != nullptr ? parent->text() + "/" : std::string();
        return index != SIZE_MAX ? s + std::to_string(index) : s + std::string(name);
    }
};

// A text for people: UTF-8, and no control character but tab and newline.
void check_people_text(std::string_view text, const Path &what) {
    REQUIRE(valid_utf8(text), what.text() + ": not UTF-8");
    for (const char ch : text) {
        // Without the cast, a byte of a multi-byte character could be negative as a char and be
        // taken for a control character. Bytes from 0x80 on pass here, since the UTF-8 check has
        // already judged them. A carriage return is refused.
        const auto c = static_cast<unsigned char>(ch);
        REQUIRE(c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F),
                what.text() + ": control character " + std::to_string(c));
    }
}

// A writer's output: a NUL-terminated block of `size` bytes with no NUL
// inside.
void check_block(const Block &b, const Path &what) {
    // Each check makes the next one possible: the pointer before the read at `size`, and the NUL
    // at `size` before strlen, which without it could run past the block. A strlen shorter than
    // `size` then means a NUL inside.
    REQUIRE(b.text != nullptr, what.text() + ": no block");
    REQUIRE(b.text[b.size] == '\0', what.text() + ": not NUL-terminated at its size");
    REQUIRE(std::strlen(b.text) == b.size, what.text() + ": a NUL inside");
}

Json parse(const Block &b, const std::string &what) {
    try {
        // A parse error is turned into a Finding here so that it carries the document's name;
        // checked() would catch it too, but without saying which document it was.
        return Json::parse(b.view());
    } catch (const Json::exception &e) {
        fault(what + ": not JSON: " + e.what());
    }
}

// Whether `pretty` is `compact` with blanks between its tokens: what a
// pretty document is once its layout goes. Blanks inside strings are
// content. Compared in place, without a copy: the checks run for every
// byte of every document.
bool same_without_layout(std::string_view pretty, std::string_view compact) {
    // The position in `compact`, which moves on only when a byte matches. With `{ "a b": 1 }`
    // against `{"a b":1}` the blanks outside the string are passed over, and the one in "a b" must
    // match.
    size_t k = 0;
    bool in_string = false;
    for (size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        // Blanks are skipped in `pretty` alone, so a blank outside a string in `compact` matches
        // nothing and makes the result false.
        if (!in_string && (c == ' ' || c == '\n' || c == '\t' || c == '\r')) continue;
        if (k >= compact.size() || compact[k] != c) return false;
        ++k;
        if (in_string) {
            // A backslash and the byte after it are compared as a pair. Otherwise the quote of an
            // escaped \" would be taken for the string's end, and blanks after it would be dropped
            // as layout.
            if (c == '\\') {
                if (++i >= pretty.size() || k >= compact.size() || compact[k] != pretty[i])
                    return false;
                ++k;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        }
    }
    // A pretty text that ends early matched a mere prefix and is refused here.
    return k == compact.size();
}

// Whether `json` is one object or array whole: its brackets (outside strings)
// close only at its last byte.
bool one_value(std::string_view json) {
    if (json.empty() || (json.front() != '{' && json.front() != '[')) return false;
    // Both kinds of bracket share one depth. That they pair correctly is left to the parse of the
    // whole document, whose bytes the caller compares with these.
    size_t depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped byte, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // Depth may return to 0 only at the last byte: in `{}{}` it does so at index 1 of 4
            // bytes, which is refused. The test for a depth of 0 comes first so that the
            // subtraction cannot wrap.
            if (depth == 0 || (--depth == 0 && i + 1 != json.size())) return false;
        }
    }
    // Refuses a text that is cut, with a bracket or a string still open, such as `{"a":[1]`.
    return depth == 0 && !in_string;
}

// Two lower-case digits a byte, the high half first: 0x0A 0xFF gives "0aff". With n of 0 the
// pointer is not read and the text is empty.
std::string hex(const uint8_t *bytes, size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[bytes[i] >> 4];
        s += kHex[bytes[i] & 0xF];
    }
    return s;
}

// One byte for each part, major, minor and revision from the top: 0x030500 gives "3.5.0". Bits
// above the lowest 24 are ignored.
std::string version_text(uint32_t v) {
    return std::to_string((v >> 16) & 0xFF) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

// Always four digits, so 0x2A gives "002a", as the head of a structure's text block has it.
std::string hex4(unsigned v) {
    static constexpr char kHex[] = "0123456789abcdef";
    return {kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
}

// One open table and what the checks know of it.
class TableCheck {
public:
    // With `every_writer` false, one document of each kind is written (the
    // compact JSON, the plain text) instead of every flag and every
    // structure's own: how a table was opened does not change how those
    // writers agree with each other, which the raw-table checks try.
    TableCheck(const veltrac_table *t, const uint8_t *opened, size_t opened_size, bool every_writer)
        : t_(t), opened_(opened), opened_size_(opened_size), every_writer_(every_writer) {}

    // The order is fixed: info_ and count_ come first, index() fills bytes_ and structures_ from
    // them, lookups() and decode() read structures_, and json() compares with the fields_ that
    // decode() kept. The vectors are only appended to, so an object is good for one run.
    void run() {
        REQUIRE(veltrac_table_get_info(t_, &info_) == VELTRAC_OK, "veltrac_table_get_info");
        count_ = veltrac_count(t_);
        REQUIRE(info_.structure_count == count_, "info.structure_count is not veltrac_count");
        index();
        lookups();
        // In ascending order because decode() appends its result: fields_[i] must belong to
        // structures_[i].
        for (size_t i = 0; i < count_; ++i) decode(i);
        json();
        // The text with no flag and with both: the flags are independent
        // switches, and each alone takes no path that these two do not.
        text(0);
        if (every_writer_) text(VELTRAC_WRITE_QUIET | VELTRAC_WRITE_BYTES);
        // The dmidecode layout, and with every writer its quiet and
        // undecoded forms; every keyword's values.
        dmidecode(VELTRAC_WRITE_DMIDECODE);
        if (every_writer_) {
            dmidecode(VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET);
            dmidecode(VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED);
        }
        keywords();
    }

private:
    // The structures lie one after another, each the header, its formatted
    // area and a string set closed by two NULs, and make up the table's bytes.
    void index() {
        size_t size = 0;
        bytes_ = veltrac_table_bytes(t_, &size);
        REQUIRE(bytes_ != nullptr, "veltrac_table_bytes returned NULL");
        REQUIRE(size == info_.table_size, "veltrac_table_bytes: size is not info.table_size");
        // The offset is tested first so that the subtraction cannot wrap. With 100 bytes opened
        // and an offset of 32, a table of up to 68 bytes is compared; a range that does not fit in
        // the input is not.
        if (info_.table_offset <= opened_size_ && size <= opened_size_ - info_.table_offset)
            REQUIRE(std::memcmp(bytes_, opened_ + info_.table_offset, size) == 0,
                    "the table's bytes are not the bytes opened");
        // Where the next structure has to start. Every structure moves it on by its own size, so a
        // gap or an overlap shows at the structure after it.
        const uint8_t *at = bytes_;
        structures_.reserve(count_);
        fields_.reserve(count_);
        for (size_t i = 0; i < count_; ++i) {
            const std::string what = "structure " + std::to_string(i);
            veltrac_structure s{};
            REQUIRE(veltrac_structure_at(t_, i, &s) == VELTRAC_OK, what + ": veltrac_structure_at");
            REQUIRE(s.formatted == at, what + ": not right after the one before");
            // The header's four bytes are type, length and a little-endian handle: 0x34 0x12 at
            // offsets 2 and 3 is handle 0x1234.
            REQUIRE(s.length >= 4 && s.formatted[0] == s.type && s.formatted[1] == s.length &&
                        (s.formatted[2] | (s.formatted[3] << 8)) == s.handle,
                    what + ": header");
            REQUIRE(reinterpret_cast<const uint8_t *>(s.strings) == at + s.length,
                    what + ": the string set is not after the formatted area");
            // The size is tested first, as an index of strings_size - 2 would wrap for less. A
            // structure without strings still has its two NULs, so 2 is the smallest size.
            REQUIRE(s.strings_size >= 2 && s.strings[s.strings_size - 1] == '\0' &&
                        s.strings[s.strings_size - 2] == '\0',
                    what + ": the string set is not closed by two NULs");
            // A formatted area of 24 bytes with the strings "A" and "B" takes 24 + 5 bytes: two
            // for each string and one NUL to close the set.
            at += s.length + s.strings_size;
            // Checked before strings() walks the set, so that the walk stays within the table.
            REQUIRE(static_cast<size_t>(at - bytes_) <= size, what + ": past the table's end");
            strings(i, s);
            structures_.push_back(s);
        }
        // The walk must end exactly at the table's end: trailing bytes that belong to no structure
        // are a fault. A table with no structures must therefore have a size of 0.
        REQUIRE(static_cast<size_t>(at - bytes_) == size, "the structures are not the table");
        veltrac_structure past{};
        REQUIRE(veltrac_structure_at(t_, count_, &past) == VELTRAC_ERR_ARGUMENT,
                "veltrac_structure_at past the count");
    }

    // Strings are numbered from 1, and 0 stands for no string. index() has already shown that the
    // set ends in two NULs, which is what keeps the strlen calls here in range.
    void strings(size_t i, const veltrac_structure &s) {
        const std::string what = "structure " + std::to_string(i);
        REQUIRE(veltrac_string(t_, i, 0) == nullptr, what + ": string 0 is not NULL");
        const char *at = s.strings;
        const char *const end = s.strings + s.strings_size;
        unsigned n = 0;
        // An empty string ends the set. In "AB\0C\0\0" string 1 is at offset 0 and string 2 at
        // offset 3; the NUL at offset 5 stops the walk with n at 2. An empty set stops at once
        // with 0.
        while (at < end && *at != '\0') {
            ++n;
            // Compares pointers, not texts: the library has to return the string in the table
            // itself, not a copy of it.
            REQUIRE(veltrac_string(t_, i, n) == at, what + ": string " + std::to_string(n));
            at += std::strlen(at) + 1;
        }
        REQUIRE(s.string_count == n, what + ": string_count");
        REQUIRE(veltrac_string(t_, i, n + 1) == nullptr, what + ": a string past the set");
    }

    // Every handle finds its first structure, every type each of its
    // structures in turn; absent ones find nothing.
    void lookups() {
        // Each handle's first structure, by handle: one block for them all.
        std::vector<std::pair<uint16_t, size_t>> first_of_handle;
        // While the loop below runs backwards, this holds the nearest structure of each type seen
        // so far; after it, the first one of the whole table. SIZE_MAX means none.
        std::array<size_t, 256> next_of_type;
        next_of_type.fill(SIZE_MAX);
        std::vector<size_t> next(count_, SIZE_MAX);
        // For the types 1, 4, 4 the steps are: i = 2 gives next SIZE_MAX, i = 1 gives next 2, i =
        // 0 gives next SIZE_MAX. Type 4 ends with its first at 1 and type 1 with its first at 0.
        // One pass replaces a search for every structure.
        for (size_t i = count_; i-- > 0;) {
            next[i] = next_of_type[structures_[i].type];
            next_of_type[structures_[i].type] = i;
        }
        first_of_handle.reserve(count_);
        for (size_t i = 0; i < count_; ++i) first_of_handle.emplace_back(structures_[i].handle, i);
        // The sort has to be stable: structures that share a handle stay in table order, so
        // unique() keeps the first. Handles 5, 3, 5 become (3,1), (5,0), (5,2) and then (3,1),
        // (5,0).
        std::stable_sort(first_of_handle.begin(), first_of_handle.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        first_of_handle.erase(
            std::unique(first_of_handle.begin(), first_of_handle.end(),
                        [](const auto &a, const auto &b) { return a.first == b.first; }),
            first_of_handle.end());
        for (const auto &[handle, first] : first_of_handle) {
            // Starts at a value that is no index, so a call that reports success without setting
            // it is caught.
            size_t found = SIZE_MAX;
            REQUIRE(veltrac_find_handle(t_, handle, &found) == VELTRAC_OK && found == first,
                    "veltrac_find_handle(" + std::to_string(handle) + ")");
        }
        // Looks for the lowest handle no structure has and tries that one alone: with handles 0, 1
        // and 3 it is 2. If all 65536 are in use there is nothing to try. The search compares
        // handles only, so the 0 beside it has no effect.
        for (unsigned h = 0; h <= 0xFFFF; ++h) {
            if (std::binary_search(first_of_handle.begin(), first_of_handle.end(),
                                   std::pair<uint16_t, size_t>{static_cast<uint16_t>(h), 0},
                                   [](const auto &a, const auto &b) { return a.first < b.first; }))
                continue;
            size_t found = 0;
            REQUIRE(veltrac_find_handle(t_, static_cast<uint16_t>(h), &found) ==
                        VELTRAC_ERR_ARGUMENT,
                    "veltrac_find_handle found the absent handle " + std::to_string(h));
            break;
        }
        // The fourth argument is the index the search starts from, so 0 has to give the type's
        // first structure.
        for (unsigned type = 0; type < 256; ++type) {
            size_t found = SIZE_MAX;
            const veltrac_status st = veltrac_find_type(t_, static_cast<uint8_t>(type), 0, &found);
            if (next_of_type[type] == SIZE_MAX) {
                REQUIRE(st == VELTRAC_ERR_ARGUMENT,
                        "veltrac_find_type found the absent type " + std::to_string(type));
            } else {
                REQUIRE(st == VELTRAC_OK && found == next_of_type[type],
                        "veltrac_find_type(" + std::to_string(type) + ", 0)");
            }
        }
        for (size_t i = 0; i < count_; ++i) {
            size_t found = SIZE_MAX;
            // The search starts after structure i, so it must not return i itself. For the last
            // structure the start equals the count, which must give VELTRAC_ERR_ARGUMENT like any
            // search that finds nothing.
            const veltrac_status st = veltrac_find_type(t_, structures_[i].type, i + 1, &found);
            REQUIRE(next[i] == SIZE_MAX ? st == VELTRAC_ERR_ARGUMENT
                                        : st == VELTRAC_OK && found == next[i],
                    "veltrac_find_type after structure " + std::to_string(i));
        }
    }

    // Structure i decodes into fields whose texts lie in the structure or
    // are the library's own, and whose trees are well formed.
    void decode(size_t i) {
        // Owns the fields from the call on, so a fault in any check below still releases them.
        Fields f;
        const veltrac_status st = veltrac_decode(t_, i, &f.fields, &f.count);
        const std::string what = "veltrac_decode(" + std::to_string(i) + ")";
        REQUIRE(st == VELTRAC_OK, what + ": " + status_text(st));
        REQUIRE(f.count == 0 || f.fields != nullptr, what + ": no fields");
        // The top fields are checked as the members of a group: each must have a key.
        check_fields(structures_[i], f.fields, f.count, VELTRAC_KIND_GROUP, 0, Path{nullptr, what});
        // Kept for json(), which compares the document with these same fields.
        fields_.push_back(std::move(f));
    }

    void check_fields(const veltrac_structure &s, const veltrac_field *fields, size_t count,
                      veltrac_kind parent, int depth, const Path &where) {
        // Bounds the recursion, so that a tree linked in a circle ends as a fault and not in a
        // stack overflow.
        REQUIRE(depth < 32, where.text() + ": nested too deep");
        // From here to `end` is the whole structure, the formatted area and the string set; the
        // pointers of string and byte fields are held to this range.
        const auto *begin = reinterpret_cast<const char *>(s.formatted);
        const char *end = s.strings + s.strings_size;
        for (size_t k = 0; k < count; ++k) {
            const veltrac_field &f = fields[k];
            // A field with a key is named by it in a fault, one without by its place among its
            // siblings.
            const Path what = f.key != nullptr ? Path{&where, f.key} : Path{&where, {}, k};
            REQUIRE(f.kind >= VELTRAC_KIND_INTEGER && f.kind <= VELTRAC_KIND_NULL,
                    what.text() + ": kind " + std::to_string(f.kind));
            // The parent's kind decides on the key: members of a group need one and list entries
            // must have none. The last case is the items of a flags field, since other kinds may
            // not have items.
            if (parent == VELTRAC_KIND_GROUP) {
                REQUIRE(f.key != nullptr && valid_key(f.key), what.text() + ": key");
            } else if (parent == VELTRAC_KIND_LIST) {
                REQUIRE(f.key == nullptr, what.text() + ": a list entry with a key");
            } else {
                REQUIRE(f.kind == VELTRAC_KIND_BIT, what.text() + ": a flag that is not a bit");
            }
            const bool inside = f.text >= begin && f.text + f.size <= end;
            switch (f.kind) {
            case VELTRAC_KIND_STRING:
                // The end is excluded so that the byte after the text, its NUL, still lies in the
                // structure and may be read. The strlen comparison then refuses a text that stops
                // short of its size.
                REQUIRE(f.text >= s.strings && f.text + f.size < end && f.text[f.size] == '\0' &&
                            std::strlen(f.text) == f.size,
                        what.text() + ": a string not of the string set");
                break;
            case VELTRAC_KIND_TEXT:
                // Such a text may be the library's own, so it is not held to the structure's
                // range, only to being closed at its size.
                REQUIRE(f.text != nullptr && f.text[f.size] == '\0', what.text() + ": text");
                break;
            case VELTRAC_KIND_ENUM:
            case VELTRAC_KIND_NULL:
                // No text is allowed: it stands for a code without a name, which match() expects
                // as a null name in the JSON.
                REQUIRE(f.text == nullptr || f.text[f.size] == '\0', what.text() + ": name");
                break;
            case VELTRAC_KIND_BIT:
                // The value is the number of a bit in the parent's 64-bit value, not a mask.
                REQUIRE(f.value < 64 && (f.text == nullptr || f.text[f.size] == '\0'),
                        what.text() + ": bit");
                break;
            case VELTRAC_KIND_BOOLEAN:
                REQUIRE(f.value <= 1, what.text() + ": a boolean of " + std::to_string(f.value));
                break;
            case VELTRAC_KIND_HANDLE:
                REQUIRE(f.value <= 0xFFFF, what.text() + ": handle");
                break;
            case VELTRAC_KIND_UUID:
                // The standard text form: 8-4-4-4-12 lower-case hexadecimal digits.
                REQUIRE(f.size == 36 && f.text != nullptr && f.text[36] == '\0' &&
                            std::all_of(
                                f.text, f.text + 36,
                                [p = f.text](const char &c) {
                                    // The predicate takes the character by reference, so its
                                    // address gives its position. Groups of 8, 4, 4, 4 and 12
                                    // digits put the hyphens at 8, 13, 18 and 23.
                                    const auto i = &c - p;
                                    return (i == 8 || i == 13 || i == 18 || i == 23)
                                               ? c == '-'
                                               : std::isxdigit(static_cast<unsigned char>(c)) &&
                                                     !std::isupper(static_cast<unsigned char>(c));
                                }),
                        what.text() + ": not a UUID's text form");
                break;
            case VELTRAC_KIND_BYTES:
                // An empty run of bytes may have any pointer, null included; one that is not empty
                // must lie in the structure.
                REQUIRE(f.size == 0 || (f.text != nullptr && inside),
                        what.text() + ": bytes not of the structure");
                break;
            case VELTRAC_KIND_FLAGS: {
                // One item for each set bit: 0x15 is binary 10101 and needs three. With the loop
                // below, which wants set bits in strictly rising order, the items must be exactly
                // bits 0, 2 and 4.
                REQUIRE(f.count == static_cast<size_t>(__builtin_popcountll(f.value)),
                        what.text() + ": not one item a bit set");
                for (size_t b = 0; b < f.count; ++b)
                    REQUIRE(((f.value >> f.items[b].value) & 1) != 0 &&
                                (b == 0 || f.items[b].value > f.items[b - 1].value),
                            what.text() + ": bits out of order or not set");
                break;
            }
            default:
                break;
            }
            const bool container = f.kind == VELTRAC_KIND_LIST || f.kind == VELTRAC_KIND_GROUP ||
                                   f.kind == VELTRAC_KIND_FLAGS;
            // Refuses items below a plain value, which keeps the recursion to lists, groups and
            // flags.
            REQUIRE(container || f.count == 0, what.text() + ": items of a value");
            REQUIRE(f.count == 0 || f.items != nullptr, what.text() + ": no items");
            // `what` stays alive during the call, so the paths below can point to it as their
            // parent.
            if (f.count != 0) check_fields(s, f.items, f.count, f.kind, depth + 1, what);
        }
    }

    // The field `f` as the JSON document gives it.
    static void match(const veltrac_field &f, const Json &j, const Path &what) {
        switch (f.kind) {
        case VELTRAC_KIND_INTEGER:
        case VELTRAC_KIND_HANDLE:
        case VELTRAC_KIND_SIZE:
            // Requires a number without a sign, so a value written as negative is refused before
            // it is compared.
            REQUIRE(j.is_number_unsigned() && j.get<uint64_t>() == f.value, what.text());
            return;
        case VELTRAC_KIND_SIGNED:
            // A signed value is kept in the unsigned field as two's complement: -5 is stored as
            // 0xFFFFFFFFFFFFFFFB, and the cast brings it back.
            REQUIRE(j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(f.value),
                    what.text());
            return;
        case VELTRAC_KIND_BOOLEAN:
            REQUIRE(j.is_boolean() && j.get<bool>() == (f.value != 0), what.text());
            return;
        case VELTRAC_KIND_STRING:
        case VELTRAC_KIND_TEXT:
            // Only the JSON type is checked; the characters are not compared with the field's
            // text.
            REQUIRE(j.is_string(), what.text());
            return;
        case VELTRAC_KIND_UUID:
            REQUIRE(j.is_string() &&
                        j.get_ref<const std::string &>() == std::string_view(f.text, f.size),
                    what.text());
            return;
        case VELTRAC_KIND_BYTES:
            REQUIRE(j.is_string() && j.get<std::string>() ==
                                         hex(reinterpret_cast<const uint8_t *>(f.text), f.size),
                    what.text());
            return;
        case VELTRAC_KIND_ENUM:
            // The object has exactly the members "code" and "name", and the name is null exactly
            // when the field has no text.
            REQUIRE(j.is_object() && j.size() == 2 && j.contains("code") && j.contains("name") &&
                        j.at("code").is_number_unsigned() &&
                        j.at("code").get<uint64_t>() == f.value &&
                        (f.text == nullptr ? j.at("name").is_null() : j.at("name").is_string()),
                    what.text());
            return;
        case VELTRAC_KIND_BIT:
            // A bit without a name is written by its number: value 7 has to give "bit 7". For a
            // named bit any string is accepted.
            REQUIRE(j.is_string() && (f.text != nullptr ||
                                      j.get<std::string>() == "bit " + std::to_string(f.value)),
                    what.text());
            return;
        case VELTRAC_KIND_NULL:
            REQUIRE(j.is_null(), what.text());
            return;
        case VELTRAC_KIND_FLAGS:
        case VELTRAC_KIND_LIST:
            // The sizes are compared first, so that j[k] exists for every item of the loop.
            REQUIRE(j.is_array() && j.size() == f.count, what.text() + ": items");
            for (size_t k = 0; k < f.count; ++k) match(f.items[k], j[k], Path{&what, {}, k});
            return;
        case VELTRAC_KIND_GROUP:
            members(f.items, f.count, j, 0, what);
            return;
        }
        // Every case above returns, so only a kind that none of them names gets here.
        fault(what.text() + ": kind " + std::to_string(f.kind));
    }

    // The members of object `j` from the `skip`-th on are `fields`, in order
    // and by their keys (a key written twice leaves one member).
    static void members(const veltrac_field *fields, size_t count, const Json &j, size_t skip,
                        const Path &what) {
        // The exact count is what shows a key written twice: the parsed object keeps one member
        // for it and falls one short.
        REQUIRE(j.is_object() && j.size() == skip + count,
                what.text() + ": " + std::to_string(count) + " fields, " +
                    std::to_string(j.is_object() ? j.size() - skip : 0) + " members");
        size_t k = 0;
        // Relies on ordered_json, which keeps members in document order. The default json type
        // sorts them by key, and they would no longer line up with the fields.
        for (auto it = j.begin(); it != j.end(); ++it, ++k) {
            // With a skip of 4 for a structure's header, member 4 is compared with field 0, member
            // 5 with field 1 and so on.
            if (k < skip) continue;
            const veltrac_field &f = fields[k - skip];
            REQUIRE(it.key() == f.key, what.text() + ": member " + it.key() + ", field " + f.key);
            match(f, it.value(), Path{&what, it.key()});
        }
    }

    void json() {
        Block compact;
        veltrac_status st = veltrac_write_json(t_, 0, &compact.text, &compact.size);
        REQUIRE(st == VELTRAC_OK, "veltrac_write_json: " + status_text(st));
        check_block(compact, Path{nullptr, "veltrac_write_json"});
        REQUIRE(compact.size <= bound(info_.table_size), "veltrac_write_json: past the bound");
        REQUIRE(compact.view().ends_with("}\n"), "veltrac_write_json: not ended by a newline");
        // Parsed once: the other documents are held to its bytes, which
        // says more than parsing each again and costs far less.
        const Json doc = parse(compact, "veltrac_write_json");
        // Without the final newline, so that the text ends in the document's closing brace, as the
        // comparisons below expect.
        const std::string_view text = compact.view().substr(0, compact.size - 1);

        if (every_writer_) {
            Block pretty;
            st = veltrac_write_json(t_, VELTRAC_WRITE_PRETTY, &pretty.text, &pretty.size);
            REQUIRE(st == VELTRAC_OK, "veltrac_write_json pretty: " + status_text(st));
            check_block(pretty, Path{nullptr, "veltrac_write_json pretty"});
            REQUIRE(pretty.size <= bound(info_.table_size),
                    "veltrac_write_json pretty: past the bound");
            REQUIRE(same_without_layout(pretty.view(), text),
                    "the pretty document is not the compact one");
            // The streamed documents are the documents returned whole.
            REQUIRE(streamed(t_, veltrac_stream_json, 0, "veltrac_stream_json") == compact.view(),
                    "veltrac_stream_json: not the document");
            REQUIRE(streamed(t_, veltrac_stream_json, VELTRAC_WRITE_PRETTY,
                             "veltrac_stream_json pretty") == pretty.view(),
                    "veltrac_stream_json pretty: not the document");
            char *xml =
                decodeSMBIOS2XML(bytes_, static_cast<uint32_t>(info_.table_size), nullptr, nullptr);
            REQUIRE(xml != nullptr, "decodeSMBIOS2XML returned NULL");
            // Copied and freed before the next check: `xml` is a plain pointer, and a fault thrown
            // with it still held would skip the free.
            const std::string whole(xml);
            std::free(xml);
            REQUIRE(streamed(t_, veltrac_stream_xml, 0, "veltrac_stream_xml") == whole,
                    "veltrac_stream_xml: not the document of decodeSMBIOS2XML");
        }

        REQUIRE(doc.is_object() && doc.size() == 2 && doc.contains("smbios") &&
                    doc.contains("structures"),
                "the document is not {smbios, structures}");
        const Json &smbios = doc.at("smbios");
        REQUIRE(smbios.is_object() && smbios.size() == 3, "smbios: not its three members");
        // A version of 0 means that none is known, and the document has to say null for it.
        REQUIRE(info_.smbios_version == 0
                    ? smbios.at("version").is_null()
                    : smbios.at("version") == version_text(info_.smbios_version),
                "smbios/version");
        REQUIRE(smbios.at("structure_count") == count_, "smbios/structure_count");
        REQUIRE(smbios.at("table_size_bytes") == info_.table_size, "smbios/table_size_bytes");
        const Json &list = doc.at("structures");
        REQUIRE(list.is_array() && list.size() == count_,
                "structures: not one object a structure of the index");
        // The document is its header, the structures' own objects joined by
        // commas, and "]}": each object is its slice of the document.
        static constexpr std::string_view kList = ",\"structures\":[";
        // The first match is the real member: only the smbios object comes before it, and a quote
        // inside a string of a structure would be escaped.
        size_t at = text.find(kList);
        REQUIRE(at != std::string_view::npos, "no structures member");
        at += kList.size();
        // structure_json() moves `at` on from object to object, so the structures must be taken in
        // order.
        for (size_t i = 0; i < count_; ++i) structure_json(i, list[i], text, at);
        // `at` moves only when every writer runs, hence the condition. For a table without
        // structures it still stands right after the opening bracket, where "]}" must follow.
        REQUIRE(!every_writer_ || text.substr(at) == "]}",
                "the document does not end after its structures");
    }

    // Structure `i`'s object in the document, `in_document`, whose text
    // starts at `at` in the compact document `text`; `at` moves past it and
    // the comma after it.
    void structure_json(size_t i, const Json &in_document, std::string_view text, size_t &at) {
        const std::string what = "structures/" + std::to_string(i);
        const veltrac_structure &s = structures_[i];
        const char *name = veltrac_type_name(s.type);
        // At least four members, so that the walk over the header's keys cannot run past the
        // object's end.
        REQUIRE(in_document.is_object() && in_document.size() >= 4, what + ": not an object");
        auto it = in_document.begin();
        const char *const header[] = {"handle", "type", "name", "length"};
        for (const char *key : header) {
            REQUIRE(it.key() == key, what + ": " + key + " is not where the header is");
            ++it;
        }
        REQUIRE(in_document.at("handle") == s.handle && in_document.at("type") == s.type &&
                    in_document.at("length") == s.length,
                what + ": handle, type or length is not the structure's");
        // A type for which veltrac_type_name() gives NULL has to be written as "Unknown".
        REQUIRE(in_document.at("name") == (name != nullptr ? name : "Unknown"), what + ": name");
        // The four header members were checked above, so the decoded fields are matched from the
        // fifth on.
        members(fields_[i].fields, fields_[i].count, in_document, 4, Path{nullptr, what});

        if (!every_writer_) return;
        // The indented object of the first structure of each type: its
        // writer is the compact one's with the pretty document's layout,
        // which both are held to; more of one type take no other path.
        const bool first_of_type = !pretty_types_[s.type];
        pretty_types_[s.type] = true;
        std::string_view object;
        // The compact form has to come first: it sets `object`, against which the indented form is
        // then compared.
        for (const unsigned flags : {0u, unsigned{VELTRAC_WRITE_PRETTY}}) {
            if (flags != 0 && !first_of_type) break;
            Block b;
            const veltrac_status st = veltrac_write_structure_json(t_, i, flags, &b.text, &b.size);
            const Path writer{nullptr, "veltrac_write_structure_json", i, flags};
            REQUIRE(st == VELTRAC_OK, writer.text() + ": " + status_text(st));
            check_block(b, writer);
            if (flags == 0) {
                std::string_view own = b.view();
                if (own.ends_with("\n")) own.remove_suffix(1);
                // Being one whole value is needed as well as being equal: a shorter piece would
                // also equal the document at `at`, but would leave `at` in the middle of the
                // object.
                REQUIRE(one_value(own) && text.substr(at, own.size()) == own,
                        writer.text() + ": not the document's object");
                object = text.substr(at, own.size()); // outlives the block
                at += own.size();
                // Commas stand between the objects only: with three structures, after the first
                // and the second.
                if (i + 1 < count_) {
                    REQUIRE(text.substr(at, 1) == ",", writer.text() + ": no comma after it");
                    ++at;
                }
            } else {
                REQUIRE(same_without_layout(b.view(), object),
                        writer.text() + ": not the compact object indented");
            }
        }
    }

    // The dmidecode layout: written whole, within the bound, and its
    // structures' blocks too.
    void dmidecode(unsigned flags) {
        const std::string writer = "veltrac_write_text(" + std::to_string(flags) + ")";
        Block doc;
        veltrac_status st = veltrac_write_text(t_, flags, &doc.text, &doc.size);
        REQUIRE(st == VELTRAC_OK, writer + ": " + status_text(st));
        check_block(doc, Path{nullptr, writer});
        REQUIRE(doc.size <= bound(info_.table_size), writer + ": past the bound");
        // Firmware strings are shown with '.' for every byte past ASCII.
        check_people_text(doc.view(), Path{nullptr, writer});
        if (!every_writer_) return;
        // These blocks are checked one by one and are not compared with the whole document, as
        // text() does for the plain layout.
        for (size_t i = 0; i < count_; ++i) {
            const Path what{nullptr, "veltrac_write_structure_text", i, flags};
            Block b;
            st = veltrac_write_structure_text(t_, i, flags, &b.text, &b.size);
            REQUIRE(st == VELTRAC_OK, what.text() + ": " + status_text(st));
            check_block(b, what);
        }
    }

    // Every keyword's values: one line for each structure that holds it.
    void keywords() {
        // The list ends at a null pointer. Every keyword must succeed, also one that no structure
        // holds: its block is then empty, with a count of 0 lines.
        for (const char *const *k = veltrac_keywords(); *k != nullptr; ++k) {
            const std::string what = std::string("veltrac_keyword_values(") + *k + ")";
            Block b;
            size_t lines = 0;
            const veltrac_status st = veltrac_keyword_values(t_, *k, &b.text, &b.size, &lines);
            REQUIRE(st == VELTRAC_OK, what + ": " + status_text(st));
            check_block(b, Path{nullptr, what});
            size_t newlines = 0;
            for (const char c : b.view()) newlines += c == '\n' ? 1 : 0;
            // The count the library reports has to equal the newlines in the block, so each value
            // ends its line and holds no newline of its own.
            REQUIRE(newlines == lines, what + ": not one line a value");
            REQUIRE(b.size <= bound(info_.table_size), what + ": past the bound");
        }
    }

    // The text document is its header and the structures' blocks, one
    // after another with a blank line between them.
    void text(unsigned flags) {
        const std::string writer = "veltrac_write_text(" + std::to_string(flags) + ")";
        Block doc;
        veltrac_status st = veltrac_write_text(t_, flags, &doc.text, &doc.size);
        REQUIRE(st == VELTRAC_OK, writer + ": " + status_text(st));
        check_block(doc, Path{nullptr, writer});
        REQUIRE(doc.size <= bound(info_.table_size), writer + ": past the bound");
        check_people_text(doc.view(), Path{nullptr, writer});
        if (!every_writer_) return;
        REQUIRE(streamed(t_, veltrac_stream_text, flags, writer) == doc.view(),
                writer + ": not the streamed document");
        // The document is rebuilt from the blocks written one by one, to be compared with the end
        // of the one written whole.
        std::string blocks;
        blocks.reserve(doc.size);
        for (size_t i = 0; i < count_; ++i) {
            const Path what{nullptr, "veltrac_write_structure_text", i, flags};
            Block b;
            st = veltrac_write_structure_text(t_, i, flags, &b.text, &b.size);
            REQUIRE(st == VELTRAC_OK, what.text() + ": " + status_text(st));
            check_block(b, what);
            const veltrac_structure &s = structures_[i];
            // For handle 0x002A and type 17 this is "Handle 0x002a, type 17 (".
            const std::string head =
                "Handle 0x" + hex4(s.handle) + ", type " + std::to_string(s.type) + " (";
            REQUIRE(b.view().starts_with(head) && b.view().ends_with("\n"),
                    what.text() + ": not a block of the structure");
            // Each block ends with a newline, so one more makes the blank line. None goes before
            // the first block, where the header, if there is one, brings its own.
            if (i != 0) blocks += '\n';
            blocks += b.view();
        }
        const std::string_view all = doc.view();
        REQUIRE(all.ends_with(blocks), writer + ": not the structures' blocks");
        // What is left in front of the blocks. For a table without structures that is the whole
        // document.
        const std::string_view header = all.substr(0, all.size() - blocks.size());
        if ((flags & VELTRAC_WRITE_QUIET) != 0) {
            REQUIRE(header.empty(), writer + ": a header line");
        } else {
            // The first newline must be the last byte but one: a header "X\n\n" has 3 bytes and
            // its first newline at 1. This allows one line and the blank line after it, and no
            // more.
            REQUIRE(header.ends_with("\n\n") && header.find('\n') == header.size() - 2,
                    writer + ": not one header line");
        }
    }

    // Borrowed: the caller's unique_ptr closes the table, and it has to outlive this object.
    const veltrac_table *t_;
    // The input as it was opened, for a dump the whole dump; index() finds the table in it by
    // info_.table_offset.
    const uint8_t *opened_;
    size_t opened_size_;
    bool every_writer_;
    // Indexed by structure type: whether the indented form of that type has been checked.
    std::array<bool, 256> pretty_types_{};
    veltrac_table_info info_{};
    size_t count_ = 0;
    const uint8_t *bytes_ = nullptr;
    // Entries point into the table's bytes, so they are valid only while the table is open.
    std::vector<veltrac_structure> structures_;
    std::vector<Fields> fields_;
};

// Runs the checks, turning a finding into its text.
template <typename Check>
std::string checked(Check check) {
    // An empty result means that no fault was found. JSON access errors are findings too, as when
    // a member has another type than a check asks for; other exceptions pass through.
    try {
        check();
        return {};
    } catch (const Finding &f) {
        return f.what;
    } catch (const Json::exception &e) {
        return std::string("a document not of the expected shape: ") + e.what();
    }
}

} // namespace

std::string check_table(const uint8_t *data, size_t size) {
    // The first byte chooses how to open, so an empty input has nothing to try.
    if (size == 0) return {};
    return checked([&] {
        const unsigned flags = data[0] & (VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL);
        // Bits 2 to 4 of the first byte choose one of eight versions: 0x0D is binary 01101, which
        // shifted by two gives index 3.
        const uint32_t version = kTableVersions[(data[0] >> 2) & 7];
        const uint8_t *table = data + 1;
        const size_t n = size - 1;
        // Set to its own address, so that it is not null before the call. A failed open that
        // leaves it untouched is then caught by the check for null below.
        veltrac_table *opened = reinterpret_cast<veltrac_table *>(&opened);
        veltrac_status st = veltrac_open_table(table, n, version, flags, &opened);
        if (st != VELTRAC_OK) {
            REQUIRE(opened == nullptr, "veltrac_open_table failed and left a table");
            // An open with PARTIAL must not fail at all, and one without it only for these two
            // reasons.
            REQUIRE((flags & VELTRAC_OPEN_PARTIAL) == 0 &&
                        (st == VELTRAC_ERR_FORMAT || st == VELTRAC_ERR_TRUNCATED),
                    "veltrac_open_table: " + status_text(st));
            // The whole structures before the fault open with PARTIAL.
            const veltrac_status partial =
                veltrac_open_table(table, n, version, flags | VELTRAC_OPEN_PARTIAL, &opened);
            REQUIRE(partial == VELTRAC_OK,
                    "veltrac_open_table with PARTIAL: " + status_text(partial));
        }
        // Ownership starts only here, after the checks on opening, so a fault among them never
        // closes the placeholder address.
        std::unique_ptr<veltrac_table, Closer> t(opened);
        veltrac_table_info info{};
        REQUIRE(veltrac_table_get_info(t.get(), &info) == VELTRAC_OK, "veltrac_table_get_info");
        const unsigned cut = VELTRAC_FAULT_DAMAGED | VELTRAC_FAULT_CUT;
        // `st` is still the result of the first open, even when a second one with PARTIAL made the
        // table. That lets the three checks here hold the first error against the faults the
        // partial table reports.
        if (st == VELTRAC_OK && (flags & VELTRAC_OPEN_PARTIAL) == 0)
            REQUIRE((info.faults & cut) == 0, "a fault let pass without PARTIAL");
        if (st == VELTRAC_ERR_FORMAT)
            REQUIRE((info.faults & VELTRAC_FAULT_DAMAGED) != 0, "FORMAT without the DAMAGED fault");
        if (st == VELTRAC_ERR_TRUNCATED)
            REQUIRE((info.faults & VELTRAC_FAULT_CUT) != 0, "TRUNCATED without the CUT fault");
        REQUIRE(info.source == VELTRAC_SOURCE_RAW && info.table_offset == 0 &&
                    info.smbios_version == version,
                "a raw table's info");
        // The offset is 0, so index() compares the table with the input from its first byte.
        TableCheck(t.get(), table, n, true).run();
    });
}

std::string check_dump(const uint8_t *data, size_t size) {
    if (size == 0) return {};
    return checked([&] {
        const unsigned flags = data[0] & (VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL);
        const uint8_t *dump = data + 1;
        const size_t n = size - 1;
        veltrac_table *opened = reinterpret_cast<veltrac_table *>(&opened);
        const veltrac_status st = veltrac_open_dump(dump, n, flags, &opened);
        // Made for every status, success included, so veltrac_strerror() is tried on each result.
        const std::string text = status_text(st);
        // Failing with one of these four statuses is a correct result for a dump and ends the
        // check without a fault. There is no second try with PARTIAL as in check_table().
        if (st != VELTRAC_OK) {
            REQUIRE(opened == nullptr, "veltrac_open_dump failed and left a table");
            REQUIRE(st == VELTRAC_ERR_FORMAT || st == VELTRAC_ERR_CHECKSUM ||
                        st == VELTRAC_ERR_TRUNCATED || st == VELTRAC_ERR_LIMIT,
                    "veltrac_open_dump: " + text);
            return;
        }
        std::unique_ptr<veltrac_table, Closer> t(opened);
        // The whole dump is passed, not the table in it, because the table's offset counts from
        // the start of the dump.
        TableCheck(t.get(), dump, n, false).run();
    });
}

} // namespace veltrac::fuzz
