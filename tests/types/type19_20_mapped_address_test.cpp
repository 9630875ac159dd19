// Memory Array Mapped Address (type 19) and Memory Device Mapped Address
// (type 20).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

std::string fragment19(const std::string &start, const std::string &end, const std::string &handle,
                       const std::string &width) {
    return "<MemoryArrayMappedAddress>\t\t<StartingAddress>" + start +
           "h (KB)</StartingAddress>\t\t<EndingAddress>" + end +
           "h (KB)</EndingAddress>\t\t<MemoryArrayHandle>" + handle +
           "h</MemoryArrayHandle>\t\t<PartitionWidth>" + width +
           "</PartitionWidth>\t\t</MemoryArrayMappedAddress>";
}

std::string fragment20(const std::string &start, const std::string &end, const std::string &device,
                       const std::string &mapped, const std::string &row,
                       const std::string &interleave, const std::string &depth) {
    return "<MemoryDeviceMappedAddress>\t\t<StartingAddress>" + start +
           "h</StartingAddress>\t\t<EndingAddress>" + end +
           "h</EndingAddress>\t\t<MemoryDeviceHandle>" + device +
           "h</MemoryDeviceHandle>\t\t<MemoryArrayMappedAddressHandle>" + mapped +
           "h</MemoryArrayMappedAddressHandle>\t\t<PartitionRowPosition>" + row +
           "</PartitionRowPosition>\t\t<InterLeavePosition>" + interleave +
           "</InterLeavePosition>\t\t<InterLeaveDataDepth>" + depth +
           "</InterLeaveDataDepth>\t\t</MemoryDeviceMappedAddress>";
}

TEST(ArrayMappedAddressTest, FullStructure) {
    const std::vector<uint8_t> table =
        table_of(19, Fields().u32(0).u32(0x0007FFFF).u16(0x1000).u8(1));
    EXPECT_EQ(fragments_of(table), fragment19("00000000", "0007ffff", "1000", "1"));
    const auto r = record_of<Type19Record>(table, 19);
    EXPECT_EQ(r.EndingAddress, 0x0007FFFFu);
    EXPECT_EQ(r.MemoryArrayHandle, 0x1000u);
    EXPECT_EQ(r.PartitionWidth, 1u);
}

TEST(ArrayMappedAddressTest, NumbersAsHexadecimal) {
    struct Case {
        uint32_t start, end;
        uint16_t handle;
        uint8_t width;
        std::string expected;
    };
    const Case cases[] = {
        {0x00100000, 0x0017FFFF, 0x002A, 0x0C, fragment19("00100000", "0017ffff", "002a", "c")},
        {0x80000000, 0xFFFFFFFF, 0xFFFF, 0xFF, // zero-extended, never sign-extended
         fragment19("80000000", "ffffffff", "ffff", "ff")},
        {0, 0, 0, 0, fragment19("00000000", "00000000", "0000", "0")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            fragments_of(table_of(19, Fields().u32(c.start).u32(c.end).u16(c.handle).u8(c.width))),
            c.expected);
    }
}

TEST(ArrayMappedAddressTest, LaterExtendedAddressesAreNotRead) {
    // A structure of a later revision, with 64-bit addresses behind the
    // fields of this layout.
    const std::vector<uint8_t> table = table_of(19, Fields()
                                                        .u32(0xFFFFFFFF)
                                                        .u32(0xFFFFFFFF)
                                                        .u16(0x1000)
                                                        .u8(2)
                                                        .u64(0x100000000)
                                                        .u64(0x2FFFFFFFF));
    EXPECT_EQ(fragments_of(table), fragment19("ffffffff", "ffffffff", "1000", "2"));
}

TEST(DeviceMappedAddressTest, FullStructure) {
    const std::vector<uint8_t> table = table_of(
        20,
        Fields().u32(0x00400000).u32(0x007FFFFF).u16(0x1102).u16(0x0013).u8(2).u8(0xFF).u8(0x10));
    EXPECT_EQ(fragments_of(table),
              fragment20("00400000", "007fffff", "1102", "0013", "2", "ff", "10"));
    const auto r = record_of<Type20Record>(table, 20);
    EXPECT_EQ(r.StartingAddress, 0x00400000u);
    EXPECT_EQ(r.MemoryDeviceHandle, 0x1102u);
    EXPECT_EQ(r.MemoryArrayMappedAddressHandle, 0x0013u);
    EXPECT_EQ(r.PartitionRowPosition, 2u);
    EXPECT_EQ(r.InterLeavePosition, 0xFFu);
    EXPECT_EQ(r.InterLeaveDataDepth, 0x10u);
}

TEST(DeviceMappedAddressTest, ZeroExtendedAndNotReadPastItsFields) {
    const std::vector<uint8_t> table = table_of(20, Fields()
                                                        .u32(0x80000000)
                                                        .u32(0xFFFFFFFF)
                                                        .u16(0xFFFE)
                                                        .u16(0)
                                                        .u8(0)
                                                        .u8(0)
                                                        .u8(0)
                                                        .u64(0x123456789)
                                                        .u64(0xABCDEF012));
    EXPECT_EQ(fragments_of(table),
              fragment20("80000000", "ffffffff", "fffe", "0000", "0", "0", "0"));
    EXPECT_EQ(record_of<Type20Record>(table, 20).EndingAddress, 0xFFFFFFFFu);
}

TEST(MappedAddressTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image19 = table_of(19, Fields().u32(0x10).u32(0x20).u16(0x30).u8(4));
    Type19Record r19;
    std::memset(&r19, 0x5A, sizeof r19);
    FillType19(image19.data(), static_cast<int32_t>(image19.size()), 15, &r19);
    FormXMLString_Type19(&r19);
    EXPECT_EQ(std::string(szXMLTags), fragment19("00000010", "00000020", "0030", "4"));
    const std::vector<uint8_t> image20 =
        table_of(20, Fields().u32(0x10).u32(0x20).u16(0x30).u16(0x40).u8(1).u8(2).u8(3));
    Type20Record r20;
    std::memset(&r20, 0x5A, sizeof r20);
    FillType20(image20.data(), static_cast<int32_t>(image20.size()), 19, &r20);
    FormXMLString_Type20(&r20);
    EXPECT_EQ(std::string(szXMLTags),
              fragment20("00000010", "00000020", "0030", "0040", "1", "2", "3"));
}

} // namespace
} // namespace veltrac::testing
