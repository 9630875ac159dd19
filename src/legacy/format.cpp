// SPDX-License-Identifier: MIT
#include "legacy/format.hpp"

#include "base/utf8.hpp"

#include <charconv>
#include <cstring>

namespace veltrac {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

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

// The same into a string or a bounded field, through a growing text.
template <typename Out>
void escape(Out &out, std::string_view text) {
    TextBuffer escaped;
    append_escaped(escaped, text);
    format_detail::put_bytes(out, escaped.view().data(), escaped.view().size());
}

} // namespace

namespace format_detail {

// Runs of bytes that need no escaping are copied 16, then 8 bytes at a
// step; every other byte is looked at alone.
char *escape_from(char *at, const char *data, size_t i, size_t size, bool field) {
    const std::string_view text(data, size);
    while (i < size) {
        bool flagged = false;
        size_t copied = copy_unflagged16(at, data + i, size - i, escape_bytes16, flagged);
        if (!flagged)
            copied +=
                copy_unflagged(at + copied, data + i + copied, size - i - copied, needs_escape);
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
        const size_t n = utf8_sequence(reinterpret_cast<const unsigned char *>(text.data()) + i,
                                       text.size() - i);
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
    return at;
}

} // namespace format_detail

void append_escaped(std::string &out, std::string_view text) { escape(out, text); }
void append_escaped(TextBuffer &out, std::string_view text) {
    char *const start = out.reserve(text.size() * format_detail::kEscapedByteMaximum);
    char *const end = format_detail::escape_from(start, text.data(), 0, text.size(), false);
    out.commit(static_cast<size_t>(end - start));
}
void append_escaped(TextAppender &out, std::string_view text) { escape(out, text); }

namespace format_detail {

void bad_format(const char *) {}

// The conversions the inline writer leaves: left-justified ones, octal and
// characters.
char *put_integer(char *at, Piece piece, uint64_t bits) {
    constexpr size_t kDigitsRoom = 24;
    char digits[kDigitsRoom];
    bool negative = false;
    size_t n = 0;
    if (piece.conversion == 'c') {
        digits[0] = static_cast<char>(bits);
        n = 1;
    } else {
        const uint64_t v = magnitude(piece, bits, negative);
        switch (piece.conversion) {
        case 'x':
        case 'X':
            n = hex_digits(digits, v, piece.conversion == 'X');
            break;
        case 'o':
            n = static_cast<size_t>(std::to_chars(digits, digits + kDigitsRoom, v, 8).ptr - digits);
            break;
        default:
            n = decimal_digits(digits, v);
            break;
        }
    }
    const size_t body = n + (negative ? 1 : 0);
    const size_t pad = piece.width > body ? piece.width - body : 0;
    const auto fill = [&](char c, size_t count) {
        std::memset(at, c, count);
        at += count;
    };
    if (pad != 0 && !piece.left && !piece.zero) fill(' ', pad);
    if (negative) *at++ = '-';
    if (pad != 0 && !piece.left && piece.zero) fill('0', pad);
    std::memcpy(at, digits, n);
    at += n;
    if (pad != 0 && piece.left) fill(' ', pad);
    return at;
}

} // namespace format_detail

} // namespace veltrac
