// SPDX-License-Identifier: MIT
// The one bounded writer for text in fixed-size fields and buffers.
//
// Plain text (a looked-up string, a table text, a number rendered as text) is
// cut at the field's capacity and always keeps its terminating NUL. A field
// assembled from whole XML elements takes only the units that fit whole, so
// a cut element never appears and the field stays well-formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrac {

// The text of a fixed field, up to its first NUL or its end.
template <size_t N>
std::string_view field_text(const char (&field)[N]) {
    return {field, ::strnlen(field, N)};
}

// Word-at-a-time scanning: each byte of a little-endian 64-bit word that is
// NUL (or equals `c`) is flagged with its high bit. Bytes above the lowest
// flagged one may be flagged wrongly, so only the lowest flag counts.
constexpr uint64_t kByteOnes = 0x0101010101010101ull;
constexpr uint64_t kByteHighs = 0x8080808080808080ull;
constexpr uint64_t zero_bytes(uint64_t word) { return (word - kByteOnes) & ~word & kByteHighs; }
constexpr uint64_t bytes_equal(uint64_t word, char c) {
    return zero_bytes(word ^ (kByteOnes * static_cast<uint8_t>(c)));
}

// Copies `src` to `dst` eight bytes at a time, at most `size` bytes, until a
// word has a byte that `flagged` flags; of that word, only the bytes before
// the flagged one count as copied. Returns how many bytes were copied: the
// byte there is the flagged one or lies in the last `size % 8`.
template <typename Flagged>
[[gnu::always_inline]] inline size_t copy_unflagged(char *dst, const char *src, size_t size,
                                                    Flagged flagged) {
    const char *at = src;
    for (size_t words = size / 8; words != 0; --words, at += 8, dst += 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        std::memcpy(dst, &word, 8);
        if (const uint64_t flags = flagged(word); flags != 0)
            return static_cast<size_t>(at - src) + static_cast<size_t>(__builtin_ctzll(flags)) / 8;
    }
    return static_cast<size_t>(at - src);
}

// The same 16 bytes at a step where the processor has 16-byte vectors: a
// flag function takes the step's bytes and gives one bit per flagged byte
// (bit i for byte i). Without such vectors nothing is copied here and the
// callers go on eight bytes at a time.
#if defined(__SSE2__)
using Bytes16 = __m128i;
// NUL.
struct NulBytes16 {
    uint32_t operator()(Bytes16 v) const {
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
};
// What escaping may change: every byte below 0x20 (NUL, tab, newline and
// carriage return too) or from 0x80 on, which the signed comparison finds
// together, and "&", "<" and ">" ("<" and ">" differ in bit 1 alone).
struct EscapeBytes16 {
    uint32_t operator()(Bytes16 v) const {
        const Bytes16 low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
        const Bytes16 amp = _mm_cmpeq_epi8(v, _mm_set1_epi8('&'));
        const Bytes16 angle = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(amp, angle))));
    }
};
#else
struct NulBytes16 {};
struct EscapeBytes16 {};
#endif
inline constexpr NulBytes16 nul_bytes16{};
inline constexpr EscapeBytes16 escape_bytes16{};

// Copies `src` to `dst` 16 bytes at a time while 16 of `size` remain, until
// a step has a byte that `flagged` flags: then sets `found` and returns how
// many bytes lie before that byte (all 16 of its step are copied).
// Otherwise returns the bytes of the whole steps.
template <typename Flagged>
[[gnu::always_inline]] inline size_t
copy_unflagged16([[maybe_unused]] char *dst, [[maybe_unused]] const char *src,
                 [[maybe_unused]] size_t size, [[maybe_unused]] Flagged flagged, bool &found) {
    found = false;
    size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 16; i += 16) {
        const Bytes16 v = _mm_loadu_si128(reinterpret_cast<const Bytes16 *>(src + i));
        _mm_storeu_si128(reinterpret_cast<Bytes16 *>(dst + i), v);
        if (const uint32_t flags = flagged(v); flags != 0) {
            found = true;
            return i + static_cast<size_t>(__builtin_ctz(flags));
        }
    }
#endif
    return i;
}

// Plain text appended piece by piece into the `capacity` bytes at `dst`; what
// does not fit is cut at capacity - 1. The text is terminated after every
// append, and starts empty.
class TextAppender {
public:
    TextAppender(char *dst, size_t capacity) : dst_(dst), capacity_(capacity) { clear(); }
    template <size_t N>
    explicit TextAppender(char (&field)[N]) : TextAppender(field, N) {}

    void clear() {
        used_ = 0;
        if (capacity_ != 0) dst_[0] = '\0';
    }
    void append(std::string_view text) {
        if (capacity_ == 0) return;
        const size_t room = capacity_ - 1 - used_;
        const size_t n = text.size() < room ? text.size() : room;
        if (n != 0) std::memcpy(dst_ + used_, text.data(), n);
        used_ += n;
        dst_[used_] = '\0';
    }
    bool empty() const { return used_ == 0; }
    size_t size() const { return used_; }

private:
    char *dst_;
    size_t capacity_;
    size_t used_ = 0;
};

// A heap text that grows as it is appended to, kept NUL-terminated: the
// document and the fragments are written straight into it. Growing doubles
// the capacity; a block that cannot grow throws std::bad_alloc.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;
    ~TextBuffer() { std::free(data_); }

    // Allocates the first `capacity` bytes with malloc(); false when that
    // fails.
    bool open(size_t capacity);

    [[gnu::always_inline]] void append(const char *text, size_t size) {
        if (size >= capacity_ - size_) grow(size);
        std::memcpy(data_ + size_, text, size);
        size_ += size;
        data_[size_] = '\0';
    }
    void append(std::string_view text) { append(text.data(), text.size()); }

    // Room for `size` more bytes (and the NUL); write them at the pointer
    // returned, then commit() as many as were written.
    [[gnu::always_inline]] char *reserve(size_t size) {
        if (size >= capacity_ - size_) grow(size);
        return data_ + size_;
    }
    [[gnu::always_inline]] void commit(size_t size) {
        size_ += size;
        data_[size_] = '\0';
    }

    std::string_view view() const { return {data_ != nullptr ? data_ : "", size_}; }
    void clear() {
        size_ = 0;
        if (data_ != nullptr) data_[0] = '\0';
    }

    // Hands the block over to the caller, who releases it with free().
    char *release() {
        char *text = data_;
        data_ = nullptr;
        size_ = capacity_ = 0;
        return text;
    }

private:
    void grow(size_t more);

    char *data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Copies `n` bytes from `src` to `dst`; up to 32 bytes in at most two
// overlapping moves of the widest size that fits, without a call. (Where it
// is inlined GCC may not see that a move of w bytes only runs for n >= w,
// and warns of the tail move.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
// `W` bytes from `src` to `dst`, in registers.
template <size_t W>
[[gnu::always_inline]] inline void move_bytes(char *dst, const char *src) {
    char block[W];
    std::memcpy(block, src, W);
    std::memcpy(dst, block, W);
}

[[gnu::always_inline]] inline void copy_bytes(char *dst, const char *src, size_t n) {
    if (n > 32) {
        std::memcpy(dst, src, n);
    } else if (n >= 16) {
        move_bytes<16>(dst, src);
        move_bytes<16>(dst + n - 16, src + n - 16);
    } else if (n >= 8) {
        move_bytes<8>(dst, src);
        move_bytes<8>(dst + n - 8, src + n - 8);
    } else if (n >= 4) {
        move_bytes<4>(dst, src);
        move_bytes<4>(dst + n - 4, src + n - 4);
    } else if (n != 0) {
        dst[0] = src[0];
        dst[n / 2] = src[n / 2];
        dst[n - 1] = src[n - 1];
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Writes `text` into the `capacity` bytes at `dst`, cut at capacity - 1.
[[gnu::always_inline]] inline void write_text(char *dst, size_t capacity, std::string_view text) {
    if (capacity == 0) return;
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    copy_bytes(dst, text.data(), n);
    dst[n] = '\0';
}

template <size_t N>
[[gnu::always_inline]] inline void put_text(char (&field)[N], std::string_view text) {
    write_text(field, N, text);
}

// A text field filled with whole units appended one behind the other; each
// unit is one element with the separator its format adds. A unit that does
// not fit is left out and later units that fit are still taken.
class ElementList {
public:
    ElementList(char *dst, size_t capacity) : dst_(dst), capacity_(capacity) {}
    template <size_t N>
    explicit ElementList(char (&field)[N]) : ElementList(field, N) {}

    // Appends the concatenation of `pieces` as one unit; returns whether it
    // fit.
    bool add(std::initializer_list<std::string_view> pieces);
    // The same for a unit of three pieces, inline.
    [[gnu::always_inline]] bool add(std::string_view before, std::string_view text,
                                    std::string_view after) {
        const size_t total = before.size() + text.size() + after.size();
        if (capacity_ == 0 || total > capacity_ - 1 - used_) return false;
        char *const at = dst_ + used_;
        copy_bytes(at, before.data(), before.size());
        copy_bytes(at + before.size(), text.data(), text.size());
        copy_bytes(at + before.size() + text.size(), after.data(), after.size());
        used_ += total;
        dst_[used_] = '\0';
        return true;
    }
    bool add(std::string_view unit) { return add({unit}); }

    size_t size() const { return used_; }

private:
    char *dst_;
    size_t capacity_;
    size_t used_ = 0;
};

} // namespace veltrac
