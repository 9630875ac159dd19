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

#include "core/text.hpp"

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

// Escapes `size` bytes, or for a field the bytes before its first NUL, into
// the growing text.
void put_escaped(TextBuffer &out, const char *data, size_t size, bool field);

// Copies a field's text, up to its first NUL, into the growing text.
[[gnu::always_inline]] inline void put_field(TextBuffer &out, const char *data, size_t capacity) {
    char *const start = out.reserve(capacity);
    size_t i = copy_unflagged(start, data, capacity, zero_bytes);
    for (; i < capacity && data[i] != '\0'; ++i) start[i] = data[i];
    out.commit(i);
}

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
            if (format[i] == '\0') break;
            const Conversion s = parse_conversion(format, i);
            i = s.end;
            literal = i;
            if (s.conversion == '%') {
                if (split) bad_format("at most one %% between two conversions");
                split = true;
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

// Writes an integer argument as the conversion of `piece` says.
void put_integer(TextBuffer &out, Piece piece, uint64_t bits);
void put_integer(TextAppender &out, Piece piece, uint64_t bits);
void put_integer(std::string &out, Piece piece, uint64_t bits);

// Inlined into each formatter, so that the size of every run is a constant
// there and its copy needs no call.
template <typename Out>
[[gnu::always_inline]] inline void put_literal(Out &out, const char *text, Piece piece) {
    put_bytes(out, text + piece.begin, piece.size);
    if (piece.percent) {
        put_bytes(out, "%", 1);
        put_bytes(out, text + piece.after_percent, piece.after_size);
    }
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

// The hexadecimal digits of `v` at `digits` (room for 16), in upper or
// lower case, without leading zeros; returns how many.
inline size_t hex_digits(char *digits, uint64_t v, bool upper) {
    static constexpr char kDigits[2][17] = {"0123456789abcdef", "0123456789ABCDEF"};
    const size_t n = (static_cast<size_t>(64 - __builtin_clzll(v | 1)) + 3) / 4;
    const char *const alphabet = kDigits[upper ? 1 : 0];
    for (char *at = digits + n; at != digits; v >>= 4) *--at = alphabet[v & 0xF];
    return n;
}

// The decimal digits of `v` at `digits` (room for 20); returns how many.
inline size_t decimal_digits(char *digits, uint64_t v) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    size_t n = 1;
    for (uint64_t rest = v; rest >= 10; rest /= 10) ++n;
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
    return n;
}

// The hexadecimal and decimal conversions, written in place; the conversion
// of each call site is a constant, so only its own path remains there.
// Other conversions take the general writer.
template <typename Out>
[[gnu::always_inline]] inline void put_integer_inline(Out &out, Piece piece, uint64_t bits) {
    const bool hex = piece.conversion == 'x' || piece.conversion == 'X';
    const bool decimal =
        piece.conversion == 'd' || piece.conversion == 'i' || piece.conversion == 'u';
    if (piece.left || (!hex && !decimal)) {
        put_integer(out, piece, bits);
        return;
    }
    bool negative = false;
    const uint64_t v = magnitude(piece, bits, negative);
    char digits_of_decimal[20];
    size_t n = 0;
    if (hex) {
        n = (static_cast<size_t>(64 - __builtin_clzll(v | 1)) + 3) / 4;
    } else {
        n = format_detail::decimal_digits(digits_of_decimal, v);
    }
    const size_t body = n + (negative ? 1 : 0);
    const size_t total = piece.width > body ? piece.width : body;
    // In place in the growing text; through a small buffer elsewhere.
    constexpr size_t kLocal = 64;
    char local[kLocal];
    char *at = local;
    if constexpr (std::is_same_v<Out, TextBuffer>) {
        at = out.reserve(total);
    } else if (total > kLocal) {
        put_integer(out, piece, bits);
        return;
    }
    char *const end = at + total;
    if (piece.zero) {
        if (negative) *at++ = '-';
        while (at != end - n) *at++ = '0';
    } else {
        while (at != end - body) *at++ = ' ';
        if (negative) *at++ = '-';
    }
    if (hex) {
        hex_digits(at, v, piece.conversion == 'X');
    } else {
        std::memcpy(at, digits_of_decimal, n);
    }
    if constexpr (std::is_same_v<Out, TextBuffer>) {
        out.commit(total);
    } else {
        put_bytes(out, local, total);
    }
}

// Inlined, so that how each argument is written is known at its call site.
template <typename Out>
[[gnu::always_inline]] inline void put_argument(Out &out, Piece, const Text &t) {
    if constexpr (std::is_same_v<Out, TextBuffer>) {
        if (t.escape) {
            put_escaped(out, t.data, t.size, t.field);
        } else if (t.field) {
            put_field(out, t.data, t.size);
        } else {
            out.append(t.data, t.size);
        }
    } else if (t.escape) {
        append_escaped(out, t.view());
    } else {
        const std::string_view text = t.view();
        put_bytes(out, text.data(), text.size());
    }
}
template <typename Out, typename T>
requires std::is_integral_v<T>
[[gnu::always_inline]] inline void put_argument(Out &out, Piece piece, T v) {
    put_integer_inline(out, piece, static_cast<uint64_t>(v));
}

// Each argument behind its literal run, then the last run: the calls
// unroll at compile time, so the piece of each step is a constant.
template <typename Out, typename... Args, size_t... I>
void write(Out &out, const Format<Args...> &format, std::index_sequence<I...>,
           const Args &...args) {
    ((put_literal(out, format.text, format.pieces[I]), put_argument(out, format.pieces[I], args)),
     ...);
    put_literal(out, format.text, format.pieces[sizeof...(Args)]);
}

} // namespace format_detail

// Appends `format` with its arguments to `out` (a growing text, a bounded
// field or a string); the format is checked against its arguments at
// compile time.
template <typename Out, typename... Args>
void append_format(Out &out, const format_detail::Format<std::type_identity_t<Args>...> &format,
                   const Args &...args) {
    format_detail::write<Out, Args...>(out, format, std::index_sequence_for<Args...>{}, args...);
}

// Writes formatted text into a fixed field, cut at its capacity.
template <size_t N, typename... Args>
void put_format(char (&field)[N],
                const format_detail::Format<std::type_identity_t<Args>...> &format,
                const Args &...args) {
    TextAppender text(field);
    append_format<TextAppender, Args...>(text, format, args...);
}

} // namespace veltrac
