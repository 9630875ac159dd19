// What a decoder sees of one SMBIOS structure: its image (the formatted area
// at offsets 0 to length-1, then the string set), the end offset that bounds
// string scans, and the length byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/bytes.hpp"

namespace veltrac {

class Structure {
public:
    // String lookups land in `strings`, 1024 bytes: a decode's own buffer,
    // or the exported strBuf for the per-structure functions.
    Structure(Bytes image, int32_t end, uint32_t length, char *strings = nullptr)
        : image_(image), end_(end), length_(length), strings_(strings) {}

    // Builds the view of an image handed in from outside the library: its
    // extent is the formatted area plus the string set up to its closing
    // NUL pair, which every image the library builds ends with.
    static Structure from_raw(const uint8_t *image, int32_t end, uint32_t length);

    const Bytes &image() const { return image_; }
    int32_t end() const { return end_; }
    uint32_t length() const { return length_; }

    // A field is decoded when its first byte lies inside the formatted area;
    // its further bytes are read even where they run past it.
    bool has(size_t offset) const { return offset < length_; }

    uint8_t u8(size_t offset) const { return image_.u8(offset); }
    uint16_t u16(size_t offset) const { return image_.u16(offset); }
    uint32_t u32(size_t offset) const { return image_.u32(offset); }
    uint64_t u64(size_t offset) const { return image_.u64(offset); }

    // Looks up string `number` of the string set into the structure's string
    // buffer, as every decoder does; the view stays valid until the next
    // lookup.
    std::string_view string(int32_t number) const;

private:
    Bytes image_;
    int32_t end_;
    uint32_t length_;
    char *strings_; // null: strBuf
    // Where the string after the last one found begins in the string set,
    // and its number: decoders look their strings up in ascending order, so
    // the next lookup goes on from there instead of from the first string.
    mutable size_t next_start_ = 0;
    mutable int32_t next_number_ = 0;
};

} // namespace veltrac
