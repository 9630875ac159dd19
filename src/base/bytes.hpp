// SPDX-License-Identifier: MIT
// Bounded little-endian reads over a byte range. Every read at or past the
// end of the range yields zero, so no decoder can read out of bounds however
// short or damaged a structure is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrac {

class Bytes {
public:
    constexpr Bytes() = default;
    constexpr Bytes(const uint8_t *data, size_t size) : data_(data), size_(data ? size : 0) {}

    constexpr size_t size() const { return size_; }
    constexpr const uint8_t *data() const { return data_; }

    constexpr uint8_t u8(size_t offset) const { return offset < size_ ? data_[offset] : 0; }

    // The bytes from `offset`, at most `count` of them, that lie inside the
    // range (the zeros past its end are not part of the view).
    constexpr std::string_view view(size_t offset, size_t count = SIZE_MAX) const {
        if (offset >= size_) return {};
        const size_t available = size_ - offset;
        return {reinterpret_cast<const char *>(data_) + offset,
                count < available ? count : available};
    }
    constexpr uint16_t u16(size_t offset) const {
        if (uint16_t v; whole(offset, v)) return v;
        return static_cast<uint16_t>(u8(offset) | (u8(offset + 1) << 8));
    }
    constexpr uint32_t u32(size_t offset) const {
        if (uint32_t v; whole(offset, v)) return v;
        return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
    }
    constexpr uint64_t u64(size_t offset) const {
        if (uint64_t v; whole(offset, v)) return v;
        return static_cast<uint64_t>(u32(offset)) | (static_cast<uint64_t>(u32(offset + 4)) << 32);
    }

    // Which of the 32 bytes from `offset` are NUL and which are "&", one bit
    // per byte (bit i for the byte at offset + i); bytes past the end read
    // as NUL. The string-set scans take 32 bytes at a step with these.
    struct Masks {
        uint32_t zero;
        uint32_t ampersand;
    };
    Masks masks32(size_t offset) const {
        if (offset < size_ && size_ - offset >= 32) return masks_of(data_ + offset);
        uint8_t block[32] = {};
        if (offset < size_) std::memcpy(block, data_ + offset, size_ - offset);
        return masks_of(block);
    }

private:
    // A value whose bytes all lie inside the range, read in one load on a
    // little-endian processor; false where the bytewise read must run.
    template <typename T>
    constexpr bool whole(size_t offset, T &v) const {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (std::is_constant_evaluated() || offset >= size_ || size_ - offset < sizeof v)
            return false;
        std::memcpy(&v, data_ + offset, sizeof v);
        return true;
#else
        (void)offset;
        (void)v;
        return false;
#endif
    }

    static Masks masks_of(const uint8_t *at) {
#if defined(__SSE2__)
        const auto half = [](const uint8_t *p, char c) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
        };
        return {half(at, 0) | half(at + 16, 0) << 16, half(at, '&') | half(at + 16, '&') << 16};
#else
        Masks m{0, 0};
        for (unsigned i = 0; i < 32; ++i) {
            m.zero |= static_cast<uint32_t>(at[i] == 0) << i;
            m.ampersand |= static_cast<uint32_t>(at[i] == '&') << i;
        }
        return m;
#endif
    }

    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
};

// The number of string-set bytes a structure image keeps when its string set
// begins at `start`: every byte up to and including the first NUL of the
// closing NUL pair. A NUL directly after a copied NUL ends the set; the very
// first byte is always kept, so an empty set (two NULs) keeps one NUL.
// Past the end of `bytes` only zeros follow, so the count is always finite.
constexpr size_t string_set_length(const Bytes &bytes, size_t start) {
    const std::string_view set = bytes.view(start);
    // NUL to NUL: the first NUL that follows another one ends the set.
    for (size_t nul = set.find('\0'); nul != std::string_view::npos && nul + 1 < set.size();
         nul = set.find('\0', nul + 1)) {
        if (set[nul + 1] == '\0') return nul + 1;
    }
    // The zeros behind the range close the set.
    return !set.empty() && set.back() == '\0' ? set.size() : set.size() + 1;
}

} // namespace veltrac
