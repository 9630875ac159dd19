// Bounded little-endian reads over a byte range. Every read at or past the
// end of the range yields zero, so no decoder can read out of bounds however
// short or damaged a structure is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
