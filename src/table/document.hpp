// SPDX-License-Identifier: MIT
// What the JSON and text writers share: the growing output, numbers,
// UUIDs and hex, and the one pass that makes a firmware string valid UTF-8.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "fields/model.hpp"
#include "fields/strings.hpp"
#include "table/table.hpp"

namespace veltrac::document {

// The writers measure strings as the field model does.
using model::measure_string;
using model::measure_string_blocks;
using model::measure_string_bytes;
using model::measure_string_words;

// The UUID of a node in its standard text form (36 characters, no NUL).
inline constexpr size_t kUuidText = 36;
void uuid_text(const model::Node &n, char (&text)[kUuidText]);

// The digits of 0 to 99, two by two.
inline constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324"
                                      "25262728293031323334353637383940414243444546474849"
                                      "50515253545556575859606162636465666768697071727374"
                                      "75767778798081828384858687888990919293949596979899";

// The number of decimal digits of `v`.
[[gnu::always_inline]] inline unsigned decimal_digits(uint64_t v) {
    static constexpr uint64_t kPowers[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};
    // log10 from log2 (1233 / 4096 is just above log10(2)), then one check.
    const auto t = static_cast<unsigned>(((64 - __builtin_clzll(v | 1)) * 1233) >> 12);
    return t + (v >= kPowers[t] ? 1 : 0);
}

// Writes `v` in decimal at `at` (at most 20 bytes) and returns the end.
[[gnu::always_inline]] inline char *write_decimal(char *at, uint64_t v) {
    if (v < 10) {
        *at = static_cast<char>('0' + v);
        return at + 1;
    }
    if (v < 100) {
        std::memcpy(at, kDigitPairs + 2 * v, 2);
        return at + 2;
    }
    const unsigned n = decimal_digits(v);
    char *p = at + n;
    while (v >= 100) {
        const uint64_t q = v / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v - q * 100), 2);
        v = q;
    }
    if (v >= 10) {
        std::memcpy(p - 2, kDigitPairs + 2 * v, 2);
    } else {
        p[-1] = static_cast<char>('0' + v);
    }
    return at + n;
}

// Writes `v` in lower-case hexadecimal at `at`, at least `digits` digits
// (at most 16 bytes), and returns the end.
[[gnu::always_inline]] inline char *write_hex(char *at, uint64_t v, unsigned digits) {
    unsigned n = (64 - static_cast<unsigned>(__builtin_clzll(v | 1)) + 3) / 4;
    if (n < digits) n = digits < 16 ? digits : 16;
    char *p = at + n;
    do {
        *--p = "0123456789abcdef"[v & 0xF];
        v >>= 4;
    } while (p != at);
    return at + n;
}

// The most bytes write_quantity and write_size take.
inline constexpr size_t kQuantityRoom = 48;

// Writes the value of an integer in its unit's display form ("1.2 V",
// "0x1f", "800 MT/s") at `at` and returns the end.
[[gnu::always_inline]] inline char *write_quantity(char *at, uint64_t v, bool negative,
                                                   model::Unit unit) {
    if (unit == model::Unit::Hex) {
        *at++ = '0';
        *at++ = 'x';
        return write_hex(at, v, 1);
    }
    const model::UnitInfo &u = model::unit_info(unit);
    if (negative) {
        *at++ = '-';
        v = 0 - v;
    }
    if (u.decimals == 0) {
        at = write_decimal(at, v);
    } else {
        at = write_decimal(at, v / u.scale);
        uint64_t fraction = v % u.scale;
        if (fraction != 0) {
            // The fraction without trailing zeros: 1200 mV is "1.2 V".
            unsigned digits = u.decimals;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            *at++ = '.';
            for (unsigned i = digits; i != 0; --i) {
                at[i - 1] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            at += digits;
        }
    }
    std::memcpy(at, u.display, u.display_size);
    return at + u.display_size;
}

// Writes a size in bytes as people read it, in the largest unit that divides
// it exactly ("32 GB", "1536 KB", "512 bytes"), at `at` and returns the end.
inline char *write_size(char *at, uint64_t bytes) {
    static constexpr const char *kUnits[] = {" bytes", " KB", " MB", " GB", " TB", " PB", " EB"};
    static constexpr uint8_t kSizes[] = {6, 3, 3, 3, 3, 3, 3};
    size_t unit = 0;
    while (bytes != 0 && bytes % 1024 == 0 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024;
        ++unit;
    }
    at = write_decimal(at, bytes);
    // One byte (a header of one byte, a range of one) is singular.
    const size_t size = unit == 0 && bytes == 1 ? 5 : kSizes[unit];
    std::memcpy(at, kUnits[unit], size);
    return at + size;
}

// Copies `n` bytes, n mostly below 64, in a few fixed-size moves.
[[gnu::always_inline]] inline void copy_short(char *dst, const char *src, size_t n) {
    if (n >= 16) {
        if (n > 32) return static_cast<void>(std::memcpy(dst, src, n));
        std::memcpy(dst, src, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n != 0) {
        dst[0] = src[0];
        dst[n / 2] = src[n / 2];
        dst[n - 1] = src[n - 1];
    }
}

// A sink stopped a streamed document (its callback returned non-zero).
struct SinkStopped {};
// A streamed document of a whole table passed the bound of its size.
struct BoundPassed {};

// A growing text written in place: room() makes space for n more bytes,
// the writer fills them and commits how many it used.
//
// With a sink the text is not kept: whenever room() runs out, what is
// committed goes to the sink and the buffer starts over, so that the buffer
// never grows past kChunk unless one piece asks for more. Writers commit
// everything before they ask for room again, so nothing written is ever
// held by a pointer across a flush.
class Out {
public:
    // The buffer of a streamed document, and the most a sink receives at once.
    static constexpr size_t kChunk = 64 * 1024;

    Out() = default;
    Out(const Out &) = delete;
    Out &operator=(const Out &) = delete;
    ~Out() { std::free(data_); }

    // Streams to `sink`; `limit` is the most it may receive in all (the
    // document's bound), SIZE_MAX for none.
    void stream_to(veltrac_sink sink, void *context, size_t limit) {
        sink_ = sink;
        context_ = context;
        limit_ = limit;
    }
    // Sends what is committed to the sink.
    void flush();

    void reserve(size_t capacity) {
        if (sink_ != nullptr) return;
        if (capacity > capacity_) grow(capacity - size_);
    }
    [[gnu::always_inline]] char *room(size_t n) {
        if (n > capacity_ - size_) grow(n);
        return data_ + size_;
    }
    void commit(size_t n) { size_ += n; }
    // Commits the bytes written from room() up to `end`.
    void commit_to(const char *end) { size_ = static_cast<size_t>(end - data_); }

    void put(const char *text, size_t n) {
        std::memcpy(room(n), text, n);
        size_ += n;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    void put(const char *text) { put(text, std::strlen(text)); }
    void put(char c) {
        *room(1) = c;
        ++size_;
    }
    void put_unsigned(uint64_t v) {
        char *at = room(20);
        size_ += static_cast<size_t>(write_decimal(at, v) - at);
    }
    void put_signed(int64_t v) {
        char *at = room(21);
        size_ += static_cast<size_t>(std::to_chars(at, at + 21, v).ptr - at);
    }
    // `v` in lower-case hexadecimal, at least `digits` digits.
    void put_hex(uint64_t v, int digits) {
        char *at = room(16);
        size_ += static_cast<size_t>(write_hex(at, v, static_cast<unsigned>(digits)) - at);
    }
    // The UUID of `n` in its standard text form.
    void put_uuid(const model::Node &n);
    // `size` bytes as hex pairs, with `separator` between them (0 for none).
    void put_bytes(const char *data, size_t size, char separator);
    // The value of an integer in its unit's display form ("1.2 V").
    void put_quantity(uint64_t v, bool negative, model::Unit unit) {
        char *at = room(kQuantityRoom);
        commit_to(write_quantity(at, v, negative, unit));
    }
    // A size in bytes as people read it (see write_size).
    void put_size(uint64_t bytes) {
        char *at = room(kQuantityRoom);
        commit_to(write_size(at, bytes));
    }

    size_t size() const { return size_; }
    // Hands the text, NUL-terminated, to the caller, who releases it with
    // free().
    char *release(size_t &size);

private:
    void grow(size_t more);

    char *data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    veltrac_sink sink_ = nullptr;
    void *context_ = nullptr;
    size_t limit_ = SIZE_MAX;
    size_t sent_ = 0;
};

// Whether `text` is printable ASCII with nothing to escape (with Quotes, no
// '"' or '\\' either), checked eight bytes at a time.
template <bool Quotes>
bool plain_ascii(std::string_view text) {
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    uint64_t flags = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        uint64_t f = (((w - kByteOnes * 0x20) & ~w) | w) & kByteHighs;
        f |= bytes_equal(w, 0x7F);
        if (Quotes) f |= bytes_equal(w, '"') | bytes_equal(w, '\\');
        flags |= f;
    }
    if (flags != 0) return false;
    for (; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x20 || c >= 0x7F || (Quotes && (c == '"' || c == '\\'))) return false;
    }
    return true;
}

// Calls `plain(run)` for each run of bytes of `text` that are valid UTF-8
// and need no escaping, and `special(c)` for each character that does:
// `c` is U+FFFD for a byte that is not part of valid UTF-8, else the ASCII
// character (a control character, or with Quotes a '"' or '\\').
template <bool Quotes, typename Plain, typename Special>
void scan_utf8(std::string_view text, Plain &&plain, Special &&special) {
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    size_t run = 0;
    size_t i = 0;
    while (i < n) {
        // Eight plain ASCII bytes at a time: no control character, no byte
        // of 0x80 or above, no quote or backslash.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            uint64_t flags = ((w - kByteOnes * 0x20) & ~w) | w;
            flags = (flags & kByteHighs) | bytes_equal(w, 0x7F);
            if (Quotes) flags |= bytes_equal(w, '"') | bytes_equal(w, '\\');
            if (flags != 0) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = p[i];
        if (c >= 0x20 && c < 0x7F) {
            if (Quotes && (c == '"' || c == '\\')) {
                if (i > run) plain(text.substr(run, i - run));
                special(static_cast<uint32_t>(c));
                run = ++i;
                continue;
            }
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            if (i > run) plain(text.substr(run, i - run));
            special(static_cast<uint32_t>(c));
            run = ++i;
            continue;
        }
        // A multi-byte sequence, when it is well-formed.
        if (const size_t len = utf8_sequence(p + i, n - i); len != 0) {
            i += len;
            continue;
        }
        if (i > run) plain(text.substr(run, i - run));
        special(0xFFFD);
        run = ++i;
    }
    if (n > run) plain(text.substr(run));
}

// Whether a document of `written` bytes keeps the bound the header promises
// for a table of `table_size` bytes; the writers refuse one that does not.
inline bool fits(size_t written, size_t table_size) {
    return written <=
           static_cast<size_t>(VELTRAC_DOCUMENT_FACTOR) * table_size + VELTRAC_DOCUMENT_CONSTANT;
}

// The version as text ("3.3.0"), or empty when it is not known.
std::string version_text(uint32_t version);

// The display text of a structure type: its name, or "Unknown".
const char *type_name(uint8_t type);

// The fix-up of the table's version ("version 2.51 read as 2.6"), or empty.
std::string version_quirk(const veltrac_table &table);

// The name of each structure type, looked up once for a run of structures of
// the same type.
class TypeNames {
public:
    std::string_view operator()(uint8_t type) {
        if (!known_ || type != type_) {
            const char *name = type_name(type);
            name_ = {name, std::strlen(name)};
            type_ = type;
            known_ = true;
        }
        return name_;
    }

private:
    std::string_view name_;
    uint8_t type_ = 0;
    bool known_ = false;
};

// Hands the document to the caller as a malloc()ed, NUL-terminated block.
veltrac_status release(Out &text, char **out, size_t *size);

// The C face every writer shares: clears the outputs, refuses invalid
// arguments, runs `write` into a fresh document, refuses a document of a
// whole table past its bound (`bounded`), and turns running out of memory
// into a status.
// The same for a document sent to a sink: SinkStopped becomes IO, and a
// document of a whole table is stopped (LIMIT) before the sink receives a
// byte past the bound.
template <typename Write>
veltrac_status stream_out(const veltrac_table *table, bool valid, bool bounded, veltrac_sink sink,
                          void *context, Write &&write) {
    if (table == nullptr || sink == nullptr || !valid) return VELTRAC_ERR_ARGUMENT;
    try {
        Out doc;
        doc.stream_to(sink, context,
                      bounded
                          ? static_cast<size_t>(VELTRAC_DOCUMENT_FACTOR) * table->info.table_size +
                                VELTRAC_DOCUMENT_CONSTANT
                          : SIZE_MAX);
        write(doc);
        doc.flush();
        return VELTRAC_OK;
    } catch (const SinkStopped &) {
        return VELTRAC_ERR_IO;
    } catch (const BoundPassed &) {
        return VELTRAC_ERR_LIMIT;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

template <typename Write>
veltrac_status write_out(const veltrac_table *table, bool valid, bool bounded, char **out,
                         size_t *size, Write &&write) {
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    if (table == nullptr || out == nullptr || !valid) return VELTRAC_ERR_ARGUMENT;
    try {
        Out doc;
        write(doc);
        if (bounded && !fits(doc.size(), table->info.table_size)) return VELTRAC_ERR_LIMIT;
        return release(doc, out, size);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

} // namespace veltrac::document
