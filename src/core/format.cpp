#include "core/format.hpp"

#include <charconv>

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

} // namespace

void append_escaped(std::string &out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            switch (b) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '\t':
            case '\n':
            case '\r':
                out.push_back(static_cast<char>(b));
                break;
            default:
                if (b < 0x20) {
                    out.append("&#xFFFD;");
                } else {
                    out.push_back(static_cast<char>(b));
                }
                break;
            }
            ++i;
            continue;
        }
        const size_t n = utf8_sequence(text, i);
        if (n == 0) {
            // Not UTF-8: the byte read as Latin-1.
            const char ref[] = {'&', '#', 'x', kHexUpper[b >> 4], kHexUpper[b & 0xF], ';'};
            out.append(ref, sizeof ref);
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, n);
        if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") {
            out.append("&#xFFFD;");
        } else {
            out.append(sequence);
        }
        i += n;
    }
}

namespace format_detail {

void bad_format(const char *) {}

} // namespace format_detail

namespace {

using format_detail::Arg;
using format_detail::Spec;

// Converts the argument's bits to the type the length modifier names, as a
// C variadic argument of that type would arrive.
uint64_t magnitude(const Arg &arg, const Spec &spec, bool &negative) {
    const bool signed_conversion = spec.conversion == 'd' || spec.conversion == 'i';
    negative = false;
    switch (spec.length) {
    case -2:
        if (signed_conversion) {
            const auto v = static_cast<signed char>(arg.bits);
            negative = v < 0;
            return negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        }
        return static_cast<unsigned char>(arg.bits);
    case -1:
        if (signed_conversion) {
            const auto v = static_cast<short>(arg.bits);
            negative = v < 0;
            return negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        }
        return static_cast<unsigned short>(arg.bits);
    case 0:
        if (signed_conversion) {
            const auto v = static_cast<int>(arg.bits);
            negative = v < 0;
            return negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        }
        return static_cast<unsigned int>(arg.bits);
    default:
        if (signed_conversion) {
            const auto v = static_cast<long long>(arg.bits);
            negative = v < 0;
            return negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        }
        return arg.bits;
    }
}

void put_integer(std::string &out, const Arg &arg, const Spec &spec) {
    char digits[32];
    size_t n = 0;
    bool negative = false;
    if (spec.conversion == 'c') {
        digits[n++] = static_cast<char>(arg.bits);
    } else {
        const uint64_t v = magnitude(arg, spec, negative);
        const int base = (spec.conversion == 'x' || spec.conversion == 'X') ? 16
                         : spec.conversion == 'o'                           ? 8
                                                                            : 10;
        const auto result = std::to_chars(digits, digits + sizeof digits, v, base);
        n = static_cast<size_t>(result.ptr - digits);
        if (spec.conversion == 'X') {
            for (size_t k = 0; k < n; ++k)
                if (digits[k] >= 'a' && digits[k] <= 'f')
                    digits[k] = static_cast<char>(digits[k] - 32);
        }
    }
    const size_t body = n + (negative ? 1 : 0);
    const size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > body
                           ? static_cast<size_t>(spec.width) - body
                           : 0;
    if (spec.left) {
        if (negative) out.push_back('-');
        out.append(digits, n);
        out.append(pad, ' ');
    } else if (spec.zero) {
        if (negative) out.push_back('-');
        out.append(pad, '0');
        out.append(digits, n);
    } else {
        out.append(pad, ' ');
        if (negative) out.push_back('-');
        out.append(digits, n);
    }
}

} // namespace

void format_to(std::string &out, const char *format, const format_detail::Arg *args) {
    size_t next = 0;
    size_t i = 0;
    while (format[i] != '\0') {
        size_t literal = i;
        while (format[literal] != '\0' && format[literal] != '%') ++literal;
        out.append(format + i, literal - i);
        i = literal;
        if (format[i] == '\0') break;
        const Spec spec = format_detail::parse_spec(format, i);
        i = spec.end;
        if (spec.conversion == '%') {
            out.push_back('%');
        } else if (spec.conversion == 's') {
            const Arg &arg = args[next++];
            if (arg.text.escape) {
                veltrac::append_escaped(out, arg.text.text);
            } else {
                out.append(arg.text.text);
            }
        } else {
            put_integer(out, args[next++], spec);
        }
    }
}

} // namespace veltrac
