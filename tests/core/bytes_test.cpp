// SPDX-License-Identifier: MIT
// The bounded reader: little-endian values, zero past the end of the range,
// whether a value lies inside the range, straddles its end or lies past it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/bytes.hpp"

namespace veltrac {
namespace {

// The value of `size` bytes at `offset`, byte by byte, with zeros past the
// range: what every read must give.
uint64_t bytewise(const std::vector<uint8_t> &bytes, size_t range, size_t offset, size_t size) {
    uint64_t v = 0;
    for (size_t k = 0; k < size; ++k) {
        const size_t at = offset + k;
        const uint64_t b = at < range ? bytes[at] : 0;
        v |= b << (8 * k);
    }
    return v;
}

TEST(BytesTest, ReadsAreLittleEndianAndZeroPastTheEnd) {
    std::vector<uint8_t> bytes(40);
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(0x11 * k + 0x0F);
    for (size_t range = 0; range <= 24; ++range) {
        const Bytes view(bytes.data(), range); // the bytes behind the range must never show
        for (size_t offset = 0; offset <= range + 9; ++offset) {
            EXPECT_EQ(view.u8(offset), bytewise(bytes, range, offset, 1)) << range << "," << offset;
            EXPECT_EQ(view.u16(offset), bytewise(bytes, range, offset, 2))
                << range << "," << offset;
            EXPECT_EQ(view.u32(offset), bytewise(bytes, range, offset, 4))
                << range << "," << offset;
            EXPECT_EQ(view.u64(offset), bytewise(bytes, range, offset, 8))
                << range << "," << offset;
        }
    }
    EXPECT_EQ(Bytes().u64(0), 0u);
}

TEST(BytesTest, MasksMarkNulsAndAmpersandsOfThirtyTwoBytesWithZerosPastTheEnd) {
    std::vector<uint8_t> bytes(80, 'a');
    bytes[0] = 0;
    bytes[3] = '&';
    bytes[15] = 0;
    bytes[16] = '&';
    bytes[31] = 0;
    bytes[40] = 0;
    const Bytes view(bytes.data(), 42);
    EXPECT_EQ(view.masks32(0).zero, 0x80008001u);
    EXPECT_EQ(view.masks32(0).ampersand, 0x00010008u);
    EXPECT_EQ(view.masks32(1).zero, 0x40004000u);
    EXPECT_EQ(view.masks32(1).ampersand, 0x00008004u);
    // Bytes 16 to 41 lie inside; everything from 42 on reads as NUL.
    EXPECT_EQ(view.masks32(16).zero, 0xFD008000u);
    EXPECT_EQ(view.masks32(16).ampersand, 0x00000001u);
    EXPECT_EQ(view.masks32(100).zero, 0xFFFFFFFFu);
    EXPECT_EQ(view.masks32(100).ampersand, 0u);
}

} // namespace
} // namespace veltrac
