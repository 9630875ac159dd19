// Printf-style formatting checked at compile time. Each "%s" takes a Text
// made by esc() (text from the table's string sets, escaped as it enters the
// document) or plain() (table texts and element lists the library composed
// itself); integer conversions take integers. A format that does not match
// its arguments does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

struct Text {
    std::string_view text;
    bool escape;
};

template <size_t N>
Text esc(const char (&field)[N]) {
    return {field_text(field), true};
}
inline Text esc(std::string_view text) { return {text, true}; }
template <size_t N>
Text plain(const char (&field)[N]) {
    return {field_text(field), false};
}
inline Text plain(std::string_view text) { return {text, false}; }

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
struct Spec {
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
constexpr Spec parse_spec(const char *format, size_t i) {
    Spec s;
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
        const Spec s = parse_spec(format, i);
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
// follows it (none for the last piece).
struct Piece {
    uint16_t begin = 0; // the literal run, as an index into the format
    uint16_t size = 0;
    char conversion = 0; // as in Spec; 0 for none
    bool left = false;
    bool zero = false;
    int8_t length = 0;
    uint16_t width = 0;
};

// The format split into pieces once, at compile time, so that writing it is
// copying literal runs and converting arguments, with no scan of the format.
template <typename... Args>
struct Format {
    // Every conversion is one piece, and the literal behind the last one is
    // another; "%%" takes a piece of its own.
    static constexpr size_t kMaxPieces = sizeof...(Args) + 5;

    const char *text;
    Piece pieces[kMaxPieces]{};
    size_t count = 0;

    template <size_t N>
    consteval Format(const char (&format)[N]) : text(format) {
        constexpr Kind kinds[] = {kind_of<Args>()..., Kind::Invalid};
        check(format, kinds, sizeof...(Args));
        if (N > 0xFFFF) bad_format("format too long");
        size_t literal = 0;
        for (size_t i = 0;;) {
            if (format[i] != '%' && format[i] != '\0') {
                ++i;
                continue;
            }
            if (count == kMaxPieces) bad_format("too many %% conversions");
            Piece &piece = pieces[count++];
            piece.begin = static_cast<uint16_t>(literal);
            piece.size = static_cast<uint16_t>(i - literal);
            if (format[i] == '\0') break;
            const Spec s = parse_spec(format, i);
            piece.conversion = s.conversion;
            piece.left = s.left;
            piece.zero = s.zero;
            piece.length = static_cast<int8_t>(s.length);
            if (s.width > 0xFFFF) bad_format("width too large");
            piece.width = static_cast<uint16_t>(s.width);
            i = s.end;
            literal = i;
        }
    }
};

// One argument, type-erased for the writer.
struct Arg {
    Kind kind;
    Text text;
    bool is_signed;
    uint64_t bits;

    constexpr Arg(Text t) : kind(Kind::Text), text(t), is_signed(false), bits(0) {}
    template <typename T>
    requires std::is_integral_v<T>
    constexpr Arg(T v)
        : kind(Kind::Integer), text{}, is_signed(std::is_signed_v<T>),
          bits(static_cast<uint64_t>(v)) {}
};

} // namespace format_detail

// Appends the parsed format `text` (its `count` pieces) with its arguments
// to `out`: a growing text, a bounded field or a string.
void format_to(TextBuffer &out, const char *text, const format_detail::Piece *pieces, size_t count,
               const format_detail::Arg *args);
void format_to(TextAppender &out, const char *text, const format_detail::Piece *pieces,
               size_t count, const format_detail::Arg *args);
void format_to(std::string &out, const char *text, const format_detail::Piece *pieces, size_t count,
               const format_detail::Arg *args);

// Appends `format` with its arguments to `out`; the format is checked
// against its arguments at compile time.
template <typename Out, typename... Args>
void append_format(Out &out, const format_detail::Format<std::type_identity_t<Args>...> &format,
                   const Args &...args) {
    const format_detail::Arg argv[] = {format_detail::Arg(args)..., format_detail::Arg(0)};
    format_to(out, format.text, format.pieces, format.count, argv);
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
