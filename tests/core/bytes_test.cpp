// The bounded reader: little-endian values, zero past the end of the range,
// whether a value lies inside the range, straddles its end or lies past it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/bytes.hpp"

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

TEST(BytesTest, MasksMarkNulsAndAmpersandsOfSixteenBytesWithZerosPastTheEnd) {
    std::vector<uint8_t> bytes(40, 'a');
    bytes[0] = 0;
    bytes[3] = '&';
    bytes[15] = 0;
    bytes[16] = '&';
    bytes[20] = 0;
    const Bytes view(bytes.data(), 22);
    EXPECT_EQ(view.masks16(0).zero, 0x8001u);
    EXPECT_EQ(view.masks16(0).ampersand, 0x0008u);
    EXPECT_EQ(view.masks16(1).zero, 0x4000u);
    EXPECT_EQ(view.masks16(1).ampersand, 0x8004u);
    // Bytes 16 to 21 lie inside; everything from 22 on reads as NUL.
    EXPECT_EQ(view.masks16(16).zero, 0xFFD0u);
    EXPECT_EQ(view.masks16(16).ampersand, 0x0001u);
    EXPECT_EQ(view.masks16(100).zero, 0xFFFFu);
    EXPECT_EQ(view.masks16(100).ampersand, 0u);
}

} // namespace
} // namespace veltrac
