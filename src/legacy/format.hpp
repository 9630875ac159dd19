// SPDX-License-Identifier: MIT
// Printf-style formatting checked at compile time. Each "%s" takes a Text
// made by esc() (text from the table's string sets, escaped as it enters the
// document) or plain() (table texts and element lists the library composed
// itself); integer conversions take integers. A format that does not match
// its arguments does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/text.hpp"

namespace veltrac {

// Appends `text` to `out` so that it is character data of well-formed XML:
// markup characters become entity references, C0 controls other than tab,
// newline and carriage return become U+FFFD, and a byte of 0x80 or above
// that is not part of valid UTF-8 becomes the reference of that byte read as
// Latin-1. Valid UTF-8 passes unchanged (the non-characters U+FFFE and
// U+FFFF, which XML forbids, become U+FFFD).
void append_escaped(std::string &out, std::string_view text);
void append_escaped(TextBuffer &out, std::string_view text);
void append_escaped(TextAppender &out, std::string_view text);

// A text argument: a view, or a fixed field whose text ends at its first
// NUL (measured as it is written, not before).
struct Text {
    const char *data;
    size_t size; // the view's length, or the field's capacity
    bool escape;
    bool field;

    std::string_view view() const { return {data, field ? ::strnlen(data, size) : size}; }
};

template <size_t N>
Text esc(const char (&field)[N]) {
    return {field, N, true, true};
}
inline Text esc(std::string_view text) { return {text.data(), text.size(), true, false}; }
template <size_t N>
Text plain(const char (&field)[N]) {
    return {field, N, false, true};
}
inline Text plain(std::string_view text) { return {text.data(), text.size(), false, false}; }

namespace format_detail {

enum class Kind { Text, Integer, Invalid };

template <typename T>
consteval Kind kind_of() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Text>) {
        return Kind::Text;
    } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool>) {
        return Kind::Integer;
    } else {
        return Kind::Invalid;
    }
}

// One conversion of a format string, parsed.
struct Conversion {
    bool left = false; // '-'
    bool zero = false; // '0'
    int width = 0;
    int length = 0;      // -2 hh, -1 h, 0 none, 1 l, 2 ll
    char conversion = 0; // 's', 'd', 'i', 'u', 'x', 'X', 'o', 'c', '%'
    size_t end = 0;      // index just past the conversion
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Parses the conversion that starts at format[i] == '%'. An unknown
// conversion yields conversion 0.
constexpr Conversion parse_conversion(const char *format, size_t i) {
    Conversion s;
    ++i;
    for (;; ++i) {
        if (format[i] == '-') {
            s.left = true;
        } else if (format[i] == '0') {
            s.zero = true;
        } else {
            break;
        }
    }
    while (is_digit(format[i])) s.width = s.width * 10 + (format[i++] - '0');
    if (format[i] == 'h') {
        s.length = format[i + 1] == 'h' ? -2 : -1;
        i += format[i + 1] == 'h' ? 2 : 1;
    } else if (format[i] == 'l') {
        s.length = format[i + 1] == 'l' ? 2 : 1;
        i += format[i + 1] == 'l' ? 2 : 1;
    }
    switch (format[i]) {
    case 's':
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
    case '%':
        s.conversion = format[i];
        s.end = i + 1;
        break;
    default:
        s.conversion = 0;
        s.end = i;
        break;
    }
    return s;
}

// Not constexpr: reaching it while checking a format at compile time makes
// the program ill-formed, which is how a bad format is reported.
void bad_format(const char *why);

consteval void check(const char *format, const Kind *kinds, size_t count) {
    size_t arg = 0;
    for (size_t i = 0; format[i] != '\0';) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const Conversion s = parse_conversion(format, i);
        i = s.end;
        if (s.conversion == '%') continue;
        if (s.conversion == 0) bad_format("unknown conversion");
        if (arg >= count) bad_format("more conversions than arguments");
        const Kind want = s.conversion == 's' ? Kind::Text : Kind::Integer;
        if (s.conversion == 's' && (s.width != 0 || s.zero || s.left || s.length != 0))
            bad_format("%s takes no flags, width or length");
        if (kinds[arg] != want) bad_format("argument does not match its conversion");
        ++arg;
    }
    if (arg != count) bad_format("more arguments than conversions");
}

// One piece of a parsed format: a literal run, then the conversion that
// follows it (none for the last piece). A "%%" inside the run splits it in
// two around a percent sign.
struct Piece {
    uint16_t begin = 0; // the literal run, as an index into the format
    uint16_t size = 0;
    uint16_t after_percent = 0; // the run behind a "%%", when there is one
    uint16_t after_size = 0;
    bool percent = false;
    char conversion = 0; // as in Conversion; 0 for none
    bool left = false;
    bool zero = false;
    int8_t length = 0;
    uint16_t width = 0;
};

// The format split into pieces once, at compile time: piece i is the
// literal run before argument i and that argument's conversion, the last
// piece the run behind the last conversion. Writing it is copying runs and
// converting arguments, with no scan of the format.
template <typename... Args>
struct Format {
    const char *text;
    Piece pieces[sizeof...(Args) + 1]{};
    size_t literal_size = 0; // every literal run and percent sign together

    template <size_t N>
    consteval Format(const char (&format)[N]) : text(format) {
        constexpr Kind kinds[] = {kind_of<Args>()..., Kind::Invalid};
        check(format, kinds, sizeof...(Args));
        if (N > 0xFFFF) bad_format("format too long");
        size_t count = 0;
        size_t literal = 0;
        bool split = false;
        for (size_t i = 0;;) {
            if (format[i] != '%' && format[i] != '\0') {
                ++i;
                continue;
            }
            Piece &piece = pieces[count];
            const auto run = static_cast<uint16_t>(i - literal);
            if (split) {
                piece.after_size = run;
            } else {
                piece.begin = static_cast<uint16_t>(literal);
                piece.size = run;
            }
            literal_size += run;
            if (format[i] == '\0') break;
            const Conversion s = parse_conversion(format, i);
            i = s.end;
            literal = i;
            if (s.conversion == '%') {
                if (split) bad_format("at most one %% between two conversions");
                split = true;
                ++literal_size;
                piece.percent = true;
                piece.after_percent = static_cast<uint16_t>(i);
                continue;
            }
            piece.conversion = s.conversion;
            piece.left = s.left;
            piece.zero = s.zero;
            piece.length = static_cast<int8_t>(s.length);
            if (s.width > 0xFFFF) bad_format("width too large");
            piece.width = static_cast<uint16_t>(s.width);
            ++count;
            split = false;
        }
    }
};

// Appends `size` bytes to any of the texts formats write.
[[gnu::always_inline]] inline void put_bytes(TextBuffer &out, const char *text, size_t size) {
    out.append(text, size);
}
inline void put_bytes(TextAppender &out, const char *text, size_t size) {
    out.append({text, size});
}
inline void put_bytes(std::string &out, const char *text, size_t size) { out.append(text, size); }
// A fixed field that receives one whole formatted text, cut at its capacity.
struct FieldText {
    char *field;
    size_t capacity;
};
[[gnu::always_inline]] inline void put_bytes(FieldText &out, const char *text, size_t size) {
    write_text(out.field, out.capacity, {text, size});
}

// The most characters an integer conversion writes besides its padding: 22
// octal digits of a 64-bit value, or 20 decimal digits and a sign.
inline constexpr size_t kIntegerMaximum = 24;

// The most characters one byte of text becomes when escaped.
inline constexpr size_t kEscapedByteMaximum = 8;

// Writes an integer argument as the conversion of `piece` says, at `at`
// (room for integer_room(piece) characters); returns the end.
char *put_integer(char *at, Piece piece, uint64_t bits);

// Escapes the bytes of `data` from `i` to `size` (for a field, up to its
// first NUL) at `at`, with room for kEscapedByteMaximum characters for each;
// returns the end.
char *escape_from(char *at, const char *data, size_t i, size_t size, bool field);

// The most characters an argument can write.
constexpr size_t integer_room(Piece piece) {
    return piece.width > kIntegerMaximum ? piece.width : kIntegerMaximum;
}
[[gnu::always_inline]] inline size_t room_for(Piece piece, uint64_t) { return integer_room(piece); }
[[gnu::always_inline]] inline size_t room_for(Piece, const Text &t) {
    return t.escape ? t.size * kEscapedByteMaximum : t.size;
}

// Inlined into each formatter, so that the size of every run is a constant
// there and its copy needs no call.
[[gnu::always_inline]] inline char *literal_at(char *at, const char *text, Piece piece) {
    std::memcpy(at, text + piece.begin, piece.size);
    at += piece.size;
    if (piece.percent) {
        *at++ = '%';
        std::memcpy(at, text + piece.after_percent, piece.after_size);
        at += piece.after_size;
    }
    return at;
}

// The value of an integer argument as a C variadic argument of the type the
// conversion's length modifier names would arrive: its magnitude, and
// whether it is negative (signed conversions only).
[[gnu::always_inline]] inline uint64_t magnitude(Piece piece, uint64_t bits, bool &negative) {
    const bool is_signed = piece.conversion == 'd' || piece.conversion == 'i';
    int64_t v = 0;
    switch (piece.length) {
    case -2:
        if (!is_signed) return static_cast<unsigned char>(bits);
        v = static_cast<signed char>(bits);
        break;
    case -1:
        if (!is_signed) return static_cast<unsigned short>(bits);
        v = static_cast<short>(bits);
        break;
    case 0:
        if (!is_signed) return static_cast<unsigned int>(bits);
        v = static_cast<int>(bits);
        break;
    default:
        if (!is_signed) return bits;
        v = static_cast<long long>(bits);
        break;
    }
    negative = v < 0;
    return negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// The two hexadecimal digits of every byte value, in lower and in upper case.
inline constexpr auto kHexPairs = [] {
    struct {
        char of[2][512];
    } pairs{};
    constexpr char kDigits[2][17] = {"0123456789abcdef", "0123456789ABCDEF"};
    for (size_t c = 0; c < 2; ++c) {
        for (size_t b = 0; b < 256; ++b) {
            pairs.of[c][2 * b] = kDigits[c][b >> 4];
            pairs.of[c][2 * b + 1] = kDigits[c][b & 0xF];
        }
    }
    return pairs;
}();

// The hexadecimal digits of `v` at `digits` (room for 16), in upper or
// lower case, without leading zeros; returns how many. Two digits a step.
inline size_t hex_digits(char *digits, uint64_t v, bool upper) {
    const size_t n = (static_cast<size_t>(64 - __builtin_clzll(v | 1)) + 3) / 4;
    const char *const pairs = kHexPairs.of[upper ? 1 : 0];
    char *at = digits + n;
    for (; at - digits >= 2; v >>= 8) {
        at -= 2;
        std::memcpy(at, pairs + 2 * (v & 0xFF), 2);
    }
    if (at != digits) *--at = pairs[2 * (v & 0xF) + 1];
    return n;
}

// The number of decimal digits of `v`.
inline size_t decimal_count(uint64_t v) {
    size_t n = 1;
    for (; v >= 10000; v /= 10000) n += 4;
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// The `n` decimal digits of `v` at `digits`.
inline void decimal_digits_of(char *digits, uint64_t v, size_t n) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char *at = digits + n;
    for (; v >= 100; v /= 100) {
        const auto pair = static_cast<size_t>(v % 100) * 2;
        *--at = kPairs[pair + 1];
        *--at = kPairs[pair];
    }
    if (v >= 10) {
        *--at = kPairs[v * 2 + 1];
        *--at = kPairs[v * 2];
    } else {
        *--at = static_cast<char>('0' + v);
    }
}

// The decimal digits of `v` at `digits` (room for 20); returns how many.
inline size_t decimal_digits(char *digits, uint64_t v) {
    const size_t n = decimal_count(v);
    decimal_digits_of(digits, v, n);
    return n;
}

// The hexadecimal and decimal conversions, written in place; the conversion
// of each call site is a constant, so only its own path remains there.
// Other conversions take the general writer.
[[gnu::always_inline]] inline char *integer_at(char *at, Piece piece, uint64_t bits) {
    const bool hex = piece.conversion == 'x' || piece.conversion == 'X';
    const bool decimal =
        piece.conversion == 'd' || piece.conversion == 'i' || piece.conversion == 'u';
    if (piece.left || (!hex && !decimal)) return put_integer(at, piece, bits);
    bool negative = false;
    const uint64_t v = magnitude(piece, bits, negative);
    const size_t n =
        hex ? (static_cast<size_t>(64 - __builtin_clzll(v | 1)) + 3) / 4 : decimal_count(v);
    const size_t body = n + (negative ? 1 : 0);
    if (piece.width > body) {
        // The room holds 16 more characters past the padding's start,
        // whatever its length: a short padding is one move.
        const auto pad = [&](char c, size_t count) {
            if (count <= 16) {
                char block[16];
                std::memset(block, c, sizeof block);
                std::memcpy(at, block, sizeof block);
            } else {
                std::memset(at, c, count);
            }
            at += count;
        };
        if (piece.zero) {
            if (negative) *at++ = '-';
            pad('0', piece.width - body);
        } else {
            pad(' ', piece.width - body);
            if (negative) *at++ = '-';
        }
    } else if (negative) {
        *at++ = '-';
    }
    if (hex) {
        hex_digits(at, v, piece.conversion == 'X');
    } else {
        decimal_digits_of(at, v, n);
    }
    return at + n;
}

// A field's text, up to its first NUL, copied to `at`; returns the end.
[[gnu::always_inline]] inline char *field_at(char *at, const char *data, size_t capacity) {
    bool flagged = false;
    size_t i = copy_unflagged16(at, data, capacity, nul_bytes16, flagged);
    if (flagged) return at + i;
    i += copy_unflagged(at + i, data + i, capacity - i, zero_bytes);
    for (; i < capacity && data[i] != '\0'; ++i) at[i] = data[i];
    return at + i;
}

// Text escaped at `at` (room for kEscapedByteMaximum characters a byte):
// the usual field, whose text needs no escaping and ends within its first
// steps, without a call.
[[gnu::always_inline]] inline char *escape_at(char *at, const char *data, size_t size, bool field) {
    bool flagged = false;
    const size_t i = copy_unflagged16(at, data, size, escape_bytes16, flagged);
    if (flagged && field && data[i] == '\0') return at + i;
    return escape_from(at + i, data, i, size, field);
}

// Each argument as the writers take it: a text, or an integer's bits.
[[gnu::always_inline]] inline const Text &argument(const Text &t) { return t; }
template <typename T>
requires std::is_integral_v<T>
[[gnu::always_inline]] inline uint64_t argument(T v) { return static_cast<uint64_t>(v); }

[[gnu::always_inline]] inline char *argument_at(char *at, Piece, const Text &t) {
    if (t.escape) return escape_at(at, t.data, t.size, t.field);
    if (t.field) return field_at(at, t.data, t.size);
    copy_bytes(at, t.data, t.size);
    return at + t.size;
}
[[gnu::always_inline]] inline char *argument_at(char *at, Piece piece, uint64_t v) {
    return integer_at(at, piece, v);
}

// Formatting into the growing text: room for the longest the pieces and
// arguments can write is made once, and each argument behind its literal
// run is written there; the calls unroll at compile time, so the piece of
// each step is a constant.
template <typename... Args, size_t... I>
[[gnu::always_inline]] inline void write_buffer(TextBuffer &out, const Format<Args...> &format,
                                                std::index_sequence<I...>, const Args &...args) {
    const size_t room =
        format.literal_size + (size_t{0} + ... + room_for(format.pieces[I], argument(args)));
    char *const start = out.reserve(room);
    char *at = start;
    ((at = literal_at(at, format.text, format.pieces[I]),
      at = argument_at(at, format.pieces[I], argument(args))),
     ...);
    at = literal_at(at, format.text, format.pieces[sizeof...(Args)]);
    out.commit(static_cast<size_t>(at - start));
}

// Any other text: through a block on the stack when the longest result fits
// it (as every format into a record field does), otherwise through a
// growing text.
template <typename Out, typename... Args, size_t... I>
[[gnu::always_inline]] inline void write_other(Out &out, const Format<Args...> &format,
                                               std::index_sequence<I...> order,
                                               const Args &...args) {
    constexpr size_t kLocal = 512;
    const size_t room =
        format.literal_size + (size_t{0} + ... + room_for(format.pieces[I], argument(args)));
    if (room <= kLocal) {
        char local[kLocal];
        char *at = local;
        ((at = literal_at(at, format.text, format.pieces[I]),
          at = argument_at(at, format.pieces[I], argument(args))),
         ...);
        at = literal_at(at, format.text, format.pieces[sizeof...(Args)]);
        put_bytes(out, local, static_cast<size_t>(at - local));
        return;
    }
    TextBuffer whole;
    write_buffer(whole, format, order, args...);
    put_bytes(out, whole.view().data(), whole.view().size());
}

} // namespace format_detail

// Appends `format` with its arguments to `out` (a growing text, a bounded
// field or a string); the format is checked against its arguments at
// compile time.
template <typename Out, typename... Args>
[[gnu::always_inline]] inline void
append_format(Out &out, const format_detail::Format<std::type_identity_t<Args>...> &format,
              const Args &...args) {
    if constexpr (std::is_same_v<Out, TextBuffer>) {
        format_detail::write_buffer(out, format, std::index_sequence_for<Args...>{}, args...);
    } else {
        format_detail::write_other(out, format, std::index_sequence_for<Args...>{}, args...);
    }
}

// Writes formatted text into a fixed field, cut at its capacity.
template <size_t N, typename... Args>
[[gnu::always_inline]] inline void
put_format(char (&field)[N], const format_detail::Format<std::type_identity_t<Args>...> &format,
           const Args &...args) {
    format_detail::FieldText text{field, N};
    append_format<format_detail::FieldText, Args...>(text, format, args...);
}

} // namespace veltrac
