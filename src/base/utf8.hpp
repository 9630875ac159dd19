// SPDX-License-Identifier: MIT
// The one UTF-8 validator. Firmware strings are bytes: whatever they hold,
// the XML document escapes what is not UTF-8 and the 1.1 documents replace
// it with U+FFFD, both by this rule of what a well-formed sequence is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veltrac {

// The length of the well-formed UTF-8 sequence that starts at p[0], of the
// `n` bytes readable there, or 0 when the byte there starts none: ASCII is
// one byte; the lead byte sets the length and the range of the second byte,
// so that overlong forms, surrogates and code points past U+10FFFF are not
// well-formed; every further byte is a continuation byte (0x80 to 0xBF).
[[gnu::always_inline]] inline size_t utf8_sequence(const unsigned char *p, size_t n) {
    if (n == 0) return 0;
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    }
    bool valid = len != 0 && len <= n && p[1] >= lo && p[1] <= hi;
    for (size_t k = 2; valid && k < len; ++k) valid = p[k] >= 0x80 && p[k] <= 0xBF;
    return valid ? len : 0;
}

} // namespace veltrac
