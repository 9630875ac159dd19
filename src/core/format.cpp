#include "core/format.hpp"

#include <charconv>
#include <cstring>

namespace veltrac {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

bool continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence that starts at text[i], or 0 when
// the byte there does not start one (overlong forms, surrogates and code
// points above U+10FFFF are not valid).
size_t utf8_sequence(std::string_view text, size_t i) {
    const auto at = [&](size_t k) -> uint8_t {
        return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : 0;
    };
    const uint8_t b0 = at(0);
    const uint8_t b1 = at(1);
    if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(b1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;
        return (b1 >= lo && b1 <= hi && continuation(at(2))) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;
        const uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return (b1 >= lo && b1 <= hi && continuation(at(2)) && continuation(at(3))) ? 4 : 0;
    }
    return 0;
}

// Appends `size` bytes to any of the texts the engine writes.
void put(std::string &out, const char *text, size_t size) { out.append(text, size); }
void put(TextBuffer &out, const char *text, size_t size) { out.append(text, size); }
void put(TextAppender &out, const char *text, size_t size) { out.append({text, size}); }
// What escaping does with each byte value: 0 copies it, anything else sends
// it through the slow path below.
constexpr auto kEscapeClass = [] {
    struct Classes {
        uint8_t of[256];
    } c{};
    for (int b = 0; b < 256; ++b) {
        const bool copied = (b >= 0x20 && b < 0x80 && b != '&' && b != '<' && b != '>') ||
                            b == '\t' || b == '\n' || b == '\r';
        c.of[b] = copied ? 0 : 1;
    }
    return c;
}();

// Flags (with its high bit) each byte of the little-endian `word` that
// escaping may change: every byte below 0x20 (tab, newline and carriage
// return too; the byte loop lets them pass), 0x80 and above, "&", "<" and
// ">". Bytes above the lowest flagged one may be flagged wrongly, so only
// the lowest flag counts.
constexpr uint64_t needs_escape(uint64_t word) {
    const uint64_t below_space = (word - 0x20 * kByteOnes) & ~word & kByteHighs;
    return (word & kByteHighs) | below_space | bytes_equal(word, '&') | bytes_equal(word, '<') |
           bytes_equal(word, '>');
}

// The most bytes one escaped byte becomes.
constexpr size_t kEscapedByteMaximum = 8;

// Escapes `size` bytes (or, for a field, the bytes before its first NUL)
// into room reserved for the longest result; eight bytes that need no
// escaping are copied at once.
void escape_into(TextBuffer &out, const char *data, size_t size, bool field) {
    char *const start = out.reserve(size * kEscapedByteMaximum);
    char *at = start;
    const std::string_view text(data, size);
    size_t i = 0;
    while (i < size) {
        const size_t copied = copy_unflagged(at, data + i, size - i, needs_escape);
        i += copied;
        at += copied;
        if (i == size) break;
        const auto b = static_cast<uint8_t>(data[i]);
        if (b == 0 && field) break;
        if (kEscapeClass.of[b] == 0) {
            *at++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const auto put = [&](const char *bytes, size_t n) {
            std::memcpy(at, bytes, n);
            at += n;
        };
        if (b < 0x80) {
            switch (b) {
            case '&':
                put("&amp;", 5);
                break;
            case '<':
                put("&lt;", 4);
                break;
            case '>':
                put("&gt;", 4);
                break;
            default: // the C0 controls other than tab, newline and carriage return
                put("&#xFFFD;", 8);
                break;
            }
            ++i;
            continue;
        }
        const size_t n = utf8_sequence(text, i);
        if (n == 0) {
            // Not UTF-8: the byte read as Latin-1.
            const char ref[] = {'&', '#', 'x', kHexUpper[b >> 4], kHexUpper[b & 0xF], ';'};
            put(ref, sizeof ref);
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, n);
        if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") {
            put("&#xFFFD;", 8);
        } else {
            put(sequence.data(), n);
        }
        i += n;
    }
    out.commit(static_cast<size_t>(at - start));
}

// The same into a string or a bounded field, through a growing text.
template <typename Out>
void escape(Out &out, std::string_view text) {
    TextBuffer escaped;
    escape_into(escaped, text.data(), text.size(), false);
    put(out, escaped.view().data(), escaped.view().size());
}

} // namespace

void put_escaped(TextBuffer &out, const char *data, size_t size, bool field) {
    escape_into(out, data, size, field);
}

void append_escaped(std::string &out, std::string_view text) { escape(out, text); }
void append_escaped(TextBuffer &out, std::string_view text) {
    escape_into(out, text.data(), text.size(), false);
}
void append_escaped(TextAppender &out, std::string_view text) { escape(out, text); }

namespace format_detail {

void bad_format(const char *) {}

} // namespace format_detail

namespace {

// Converts one integer argument as the conversion of `piece` says; returns
// the number of characters written at `dst` (at most kIntegerRoom).
constexpr size_t kIntegerRoom = 24;

size_t integer_text(char *digits, uint64_t bits, format_detail::Piece piece, bool &negative) {
    negative = false;
    if (piece.conversion == 'c') {
        digits[0] = static_cast<char>(bits);
        return 1;
    }
    const uint64_t v = format_detail::magnitude(piece, bits, negative);
    char *const end = digits + kIntegerRoom;
    switch (piece.conversion) {
    case 'x':
    case 'X':
        return format_detail::hex_digits(digits, v, piece.conversion == 'X');
    case 'o':
        return static_cast<size_t>(std::to_chars(digits, end, v, 8).ptr - digits);
    default:
        return format_detail::decimal_digits(digits, v);
    }
}

template <typename Out>
void put_padding(Out &out, char c, size_t n) {
    char run[32];
    std::memset(run, c, sizeof run);
    for (; n > sizeof run; n -= sizeof run) put(out, run, sizeof run);
    put(out, run, n);
}

template <typename Out>
void write_integer(Out &out, uint64_t bits, format_detail::Piece piece) {
    char digits[kIntegerRoom];
    bool negative = false;
    const size_t n = integer_text(digits, bits, piece, negative);
    const size_t body = n + (negative ? 1 : 0);
    const size_t pad = piece.width > body ? piece.width - body : 0;
    if (pad == 0) {
        if (negative) put(out, "-", 1);
        put(out, digits, n);
    } else if (piece.left) {
        if (negative) put(out, "-", 1);
        put(out, digits, n);
        put_padding(out, ' ', pad);
    } else if (piece.zero) {
        if (negative) put(out, "-", 1);
        put_padding(out, '0', pad);
        put(out, digits, n);
    } else {
        put_padding(out, ' ', pad);
        if (negative) put(out, "-", 1);
        put(out, digits, n);
    }
}

} // namespace

namespace format_detail {

void put_integer(TextBuffer &out, Piece piece, uint64_t bits) { write_integer(out, bits, piece); }
void put_integer(TextAppender &out, Piece piece, uint64_t bits) { write_integer(out, bits, piece); }
void put_integer(std::string &out, Piece piece, uint64_t bits) { write_integer(out, bits, piece); }

} // namespace format_detail

} // namespace veltrac
