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

#include "core/model.hpp"
#include "core/table.hpp"

namespace veltrac::document {

class Out {
public:
    std::string &str() { return s_; }
    void put(std::string_view text) { s_.append(text); }
    void put(char c) { s_.push_back(c); }
    void put_unsigned(uint64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        s_.append(buf, static_cast<size_t>(r.ptr - buf));
    }
    void put_signed(int64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        s_.append(buf, static_cast<size_t>(r.ptr - buf));
    }
    // `v` in lower-case hexadecimal, at least `digits` digits.
    void put_hex(uint64_t v, int digits) {
        char buf[16];
        int n = 0;
        do {
            buf[n++] = "0123456789abcdef"[v & 0xF];
            v >>= 4;
        } while (v != 0 || n < digits);
        while (n > 0) s_.push_back(buf[--n]);
    }
    // The UUID of `n` in its standard text form.
    void put_uuid(const model::Node &n);
    // `size` bytes as hex pairs, with `separator` between them (0 for none).
    void put_bytes(const char *data, size_t size, char separator);
    // The value of an integer in its unit's display form ("1.2 V").
    void put_quantity(uint64_t v, bool negative, model::Unit unit);
    // A size in bytes as people read it: the largest unit that divides it
    // exactly ("32 GB", "1536 KB", "512 bytes").
    void put_size(uint64_t bytes);

private:
    std::string s_;
};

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
        // A multi-byte sequence: its lead byte sets the length and the range
        // of the second byte (no overlong forms, surrogates or code points
        // past U+10FFFF).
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
        bool valid = len != 0 && i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (size_t k = 2; valid && k < len; ++k) valid = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
        if (valid) {
            i += len;
            continue;
        }
        if (i > run) plain(text.substr(run, i - run));
        special(0xFFFD);
        run = ++i;
    }
    if (n > run) plain(text.substr(run));
}

// The version as text ("3.3.0"), or empty when it is not known.
std::string version_text(uint32_t version);

// The display text of a structure type: its name, or "Unknown".
const char *type_name(uint8_t type);

// Hands `bytes` as a malloc()ed, NUL-terminated block to the caller.
veltrac_status release(std::string &text, char **out, size_t *size);

} // namespace veltrac::document
