// Bounded little-endian reads over a byte range. Every read at or past the
// end of the range yields zero, so no decoder can read out of bounds however
// short or damaged a structure is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veltrac {

class Bytes {
public:
    constexpr Bytes() = default;
    constexpr Bytes(const uint8_t *data, size_t size) : data_(data), size_(data ? size : 0) {}

    constexpr size_t size() const { return size_; }
    constexpr const uint8_t *data() const { return data_; }

    constexpr uint8_t u8(size_t offset) const { return offset < size_ ? data_[offset] : 0; }
    constexpr uint16_t u16(size_t offset) const {
        return static_cast<uint16_t>(u8(offset) | (u8(offset + 1) << 8));
    }
    constexpr uint32_t u32(size_t offset) const {
        return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
    }
    constexpr uint64_t u64(size_t offset) const {
        return static_cast<uint64_t>(u32(offset)) | (static_cast<uint64_t>(u32(offset + 4)) << 32);
    }

private:
    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
};

// The number of string-set bytes a structure image keeps when its string set
// begins at `start`: every byte up to and including the first NUL of the
// closing NUL pair. A NUL directly after a copied NUL ends the set; the very
// first byte is always kept, so an empty set (two NULs) keeps one NUL.
// Past the end of `bytes` only zeros follow, so the count is always finite.
constexpr size_t string_set_length(const Bytes &bytes, size_t start) {
    size_t n = 0;
    bool last_was_nul = false;
    for (;;) {
        const uint8_t b = bytes.u8(start + n);
        if (b == 0 && last_was_nul) return n;
        last_was_nul = (b == 0);
        ++n;
    }
}

} // namespace veltrac
