// SPDX-License-Identifier: MIT
// Measuring the strings of a string set: where a string ends and what it
// holds (plain ASCII, ASCII with quotes or backslashes, or anything else),
// a word or a block at a time, so that the writers copy plain strings
// without looking at them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text.hpp"

namespace veltrac::model {

// What a node's text is known to hold, so that the writers need not look at
// it again: the string lookup classes a string while it measures it.
enum class TextClass : uint8_t {
    Unknown,   // not looked at: the writers check it
    Plain,     // printable ASCII without '"' or '\\': written as it is everywhere
    Printable, // printable ASCII with '"' or '\\': escaped in JSON only
    Other,     // control characters or bytes past ASCII
};

// A string of a structure's string set, as a lookup finds it.
struct Found {
    const char *text = nullptr;
    uint32_t size = 0;
    TextClass text_class = TextClass::Unknown;
    bool found = false;
};

// The printable ASCII bytes of a word flagged (bytes below 0x20, 0x7F and
// bytes past ASCII) and its quotes and backslashes, with the same caveat as
// zero_bytes: only the lowest flag of each is exact.
constexpr uint64_t control_bytes(uint64_t w) {
    return (((w - kByteOnes * 0x20) & ~w) | (w + kByteOnes) | w) & kByteHighs;
}
constexpr uint64_t quote_bytes(uint64_t w) { return bytes_equal(w, '"') | bytes_equal(w, '\\'); }

// Eight bytes at `p`, the first in the lowest byte of the word.
inline uint64_t load_word(const char *p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// What a string holds, from its flagged bytes.
constexpr model::TextClass text_class(uint64_t controls, uint64_t quotes) {
    return controls != 0 ? model::TextClass::Other
           : quotes != 0 ? model::TextClass::Printable
                         : model::TextClass::Plain;
}

// The string at `at`, up to its NUL or `end`, and what it holds, a byte at a
// time (for string sets too small to be read a word at a time).
inline model::Found measure_string_bytes(const char *at, const char *end) {
    const char *p = at;
    bool controls = false;
    bool quotes = false;
    for (; p != end && *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        controls = controls || c < 0x20 || c >= 0x7F;
        quotes = quotes || c == '"' || c == '\\';
    }
    return {at, static_cast<uint32_t>(p - at), text_class(controls, quotes), true};
}

// The string at `at`, up to its NUL or `end`, and what it holds, eight bytes
// at a time; [begin, end) may be read, and begin <= at <= end.
[[gnu::always_inline]] inline model::Found measure_string_words(const char *begin, const char *at,
                                                                const char *end) {
    if (end - begin < 8) return measure_string_bytes(at, end);
    const char *p = at;
    uint64_t controls = 0;
    uint64_t quotes = 0;
    for (;;) {
        const auto left = static_cast<size_t>(end - p);
        uint64_t w;
        if (left >= 8) {
            w = load_word(p);
        } else if (left == 0) {
            break;
        } else {
            // The last bytes: the word that ends at `end`, shifted so that
            // `p` is its lowest byte and zeros stand for what follows.
            w = load_word(end - 8) >> (8 * (8 - left));
        }
        const uint64_t nul = zero_bytes(w);
        if (nul != 0) {
            // Only the bytes before the NUL count; the flags at or past it
            // are masked off (the NUL is the lowest of its own flags).
            const unsigned bits = static_cast<unsigned>(__builtin_ctzll(nul)) & ~7u;
            const uint64_t before = bits == 0 ? 0 : ~uint64_t{0} >> (64 - bits);
            controls |= control_bytes(w) & before;
            quotes |= quote_bytes(w) & before;
            p += bits / 8;
            break;
        }
        controls |= control_bytes(w);
        quotes |= quote_bytes(w);
        p += 8;
    }
    return {at, static_cast<uint32_t>(p - at), text_class(controls, quotes), true};
}

#if defined(__SSE2__)
// The string at `at`, up to its NUL or `end`, and what it holds, sixteen
// bytes at a time; [begin, end) may be read, and begin <= at <= end.
[[gnu::always_inline]] inline model::Found measure_string_blocks(const char *begin, const char *at,
                                                                 const char *end) {
    if (end - begin < 16) return measure_string_bytes(at, end);
    const __m128i space = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const char *p = at;
    unsigned controls = 0;
    unsigned quotes = 0;
    for (;;) {
        const auto left = static_cast<size_t>(end - p);
        __m128i v;
        unsigned shift = 0;
        if (left >= 16) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        } else {
            // The last bytes: the block that ends at `end`, its bytes before
            // `p` shifted out of the masks, and `end` counted as the NUL.
            v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 16));
            shift = static_cast<unsigned>(16 - left);
        }
        // Printable ASCII is 0x20 to 0x7E: above 0x1F as a signed byte, not 0x7F.
        const unsigned printable = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, del), _mm_cmpgt_epi8(v, space))));
        const unsigned quoted = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))));
        unsigned nul =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        unsigned control = ~printable & 0xFFFF;
        unsigned q = quoted;
        if (shift != 0) {
            nul = (nul >> shift) | (1u << left);
            control >>= shift;
            q >>= shift;
        }
        if (nul != 0) {
            const auto k = static_cast<unsigned>(__builtin_ctz(nul));
            const unsigned before = (1u << k) - 1;
            controls |= control & before;
            quotes |= q & before;
            p += k;
            break;
        }
        controls |= control;
        quotes |= q;
        p += 16;
    }
    return {at, static_cast<uint32_t>(p - at), text_class(controls, quotes), true};
}
#endif

// The string at `at`, up to its NUL or `end`, and what it holds: sixteen
// bytes at a time where the machine has SSE2, else eight; [begin, end) may
// be read, and begin <= at <= end.
[[gnu::always_inline]] inline model::Found measure_string(const char *begin, const char *at,
                                                          const char *end) {
#if defined(__SSE2__)
    return measure_string_blocks(begin, at, end);
#else
    return measure_string_words(begin, at, end);
#endif
}

} // namespace veltrac::model
