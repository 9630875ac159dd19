// SPDX-License-Identifier: MIT
// What a decoder sees of one SMBIOS structure: its image (the formatted area
// at offsets 0 to length-1, then the string set), the end offset that bounds
// string scans, and the length byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.hpp"

namespace veltrac {

// The size of every string lookup buffer: strBuf's, and each decode's own.
inline constexpr size_t kStringCapacity = 1024;

// Where the strings of one string set end, found once by the walk as it
// measures the set, so that a lookup goes straight to its string.
struct StringIndex {
    // String numbers are bytes: the first 255 NULs find every string a
    // structure can name.
    static constexpr size_t kMaximum = 255;
    uint32_t nul[kMaximum]; // where each NUL of the set lies, from the set's start
    uint32_t count = 0;     // how many of nul[] are filled
    bool complete = true;   // every NUL of the set is in nul[]
    bool ampersand = false; // the set may hold an "&" (false: it holds none)
};

// Measures the string set that begins at `start` in `table`, as
// string_set_length does, and fills `index` with the NULs it holds. Inlined
// into the walk, which runs it for every structure.
[[gnu::always_inline]] inline size_t index_string_set(const Bytes &table, size_t start,
                                                      StringIndex &index) {
    // A NUL right behind another one closes the set, which keeps the first
    // of the two. Past the table only NULs follow, so the scan always ends.
    // (The counts stay in locals: the stores into the index could otherwise
    // change them, for all the compiler knows.)
    uint32_t count = 0;
    bool complete = true;
    uint32_t ampersands = 0;
    size_t last = SIZE_MAX - 1; // where the last NUL lies: none yet
    for (size_t at = 0;; at += 32) {
        const Bytes::Masks m = table.masks32(start + at);
        ampersands |= m.ampersand;
        for (uint32_t nuls = m.zero; nuls != 0; nuls &= nuls - 1) {
            const size_t nul = at + static_cast<size_t>(__builtin_ctz(nuls));
            if (nul == last + 1) {
                index.count = count;
                index.complete = complete;
                index.ampersand = ampersands != 0;
                return nul;
            }
            if (count < StringIndex::kMaximum) {
                index.nul[count++] = static_cast<uint32_t>(nul);
            } else {
                complete = false;
            }
            last = nul;
        }
    }
}

class Structure {
public:
    // String lookups land in `strings`, 1024 bytes: a decode's own buffer,
    // or the exported strBuf for the per-structure functions. With the
    // index of its string set (and a buffer of its own), a lookup reads its
    // string in place when nothing in it changes.
    Structure(Bytes image, int32_t end, uint32_t length, char *strings = nullptr,
              const StringIndex *index = nullptr)
        : image_(image), set_(image.view(length)), end_(end), length_(length), strings_(strings),
          index_(usable(index, strings, set_, end) ? index : nullptr) {}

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
    std::string_view string(int32_t number) const {
        // The usual string, inline: one the index bounds, without an "&",
        // read in place.
        if (index_ != nullptr && !index_->ampersand) {
            const uint32_t before = static_cast<uint32_t>(number) - 1; // 0 and below: past count
            if (before < index_->count) {
                const size_t start = before == 0 ? 0 : index_->nul[before - 1] + size_t{1};
                const size_t end =
                    index_->nul[before] < set_.size() ? index_->nul[before] : set_.size();
                if (start < end && end - start < kStringCapacity)
                    return {set_.data() + start, end - start};
            }
        }
        return lookup(number);
    }

private:
    // An index serves the lookups when they land in a buffer of the
    // decode's own and the scan limit cuts nothing: then the strings are the
    // NUL-terminated runs of the set, a last run without its NUL included
    // (only NULs follow the image).
    static bool usable(const StringIndex *index, const char *strings, std::string_view set,
                       int32_t end) {
        return index != nullptr && strings != nullptr && end > 0 &&
               set.size() < static_cast<size_t>(end);
    }

    std::string_view lookup(int32_t number) const;
    // The lookup through the index; false when the index cannot tell.
    bool indexed(uint32_t number, std::string_view &found) const;

    Bytes image_;
    std::string_view set_; // the string set: the image behind the formatted area
    int32_t end_;
    uint32_t length_;
    char *strings_; // null: strBuf
    const StringIndex *index_;
    // Where the string after the last one found begins in the string set,
    // and its number: decoders look their strings up in ascending order, so
    // the next lookup goes on from there instead of from the first string.
    mutable size_t next_start_ = 0;
    mutable int32_t next_number_ = 0;
};

} // namespace veltrac
