// SPDX-License-Identifier: MIT
// Memory Array Mapped Address (type 19) and Memory Device Mapped Address
// (type 20).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how SMBIOS structures of type 19 and type 20, which map address ranges to memory arrays
// and devices, decode into records, XML fragments, JSON and text. A test lays out field bytes with
// Fields, table_of makes a table of them, and the result is compared with a literal or with a
// fragment built here. Records and XML keep addresses in kilobytes, while JSON and text give
// bytes. Many cases turn on one rule: a starting double word of 0xFFFFFFFF switches both addresses
// to the 64-bit ones, provided the structure is long enough to hold both.
std::string fragment19(const std::string &start, const std::string &end, const std::string &handle,
                       const std::string &width) {
    return "<MemoryArrayMappedAddress>\t\t<StartingAddress>" + start +
           "h (KB)</StartingAddress>\t\t<EndingAddress>" + end +
           "h (KB)</EndingAddress>\t\t<MemoryArrayHandle>" + handle +
           "h</MemoryArrayHandle>\t\t<PartitionWidth>" + width +
           "</PartitionWidth>\t\t</MemoryArrayMappedAddress>";
}

// The addresses end in a plain h here, without the (KB) of type 19, although they count kilobytes
// too. Row, interleave position and depth take no suffix but are hexadecimal as well, so 0x10 is
// passed as 10.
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

// Eleven field bytes behind the four-byte header make the 15-byte layout without quad words. The
// ending address stays a count of kilobytes in the fragment and in the record.
TEST(ArrayMappedAddressTest, FullStructure) {
    const std::vector<uint8_t> table =
        table_of(19, Fields().u32(0).u32(0x0007FFFF).u16(0x1000).u8(1));
    EXPECT_EQ(fragments_of(table), fragment19("00000000", "0007ffff", "1000", "1"));
    const auto r = record_of<Type19Record>(table, 19);
    EXPECT_EQ(r.EndingAddress, 0x0007FFFFu);
    EXPECT_EQ(r.MemoryArrayHandle, 0x1000u);
    EXPECT_EQ(r.PartitionWidth, 1u);
}

// Pins the digit counts: addresses are padded to eight digits and handles to four, but the width
// is not padded, so 0x0C prints as c and 0 as a single 0.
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

TEST(ArrayMappedAddressTest, ExtendedAddressesForTheMarker) {
    // A structure of a later revision, with 64-bit addresses in bytes behind
    // the fields of this layout: a starting address of 0xFFFFFFFF takes them
    // in kilobytes once the structure holds both; other starting addresses
    // keep the double words.
    struct Case {
        uint32_t start, end;
        uint64_t extended_start, extended_end;
        uint8_t length;
        std::string expected;
    };
    // The quad words are divided by 1024 and the remainder is dropped: 0x2FFFFFFFF becomes
    // 0x00bfffff. Eight digits are a minimum, as the second row prints ten and fourteen. Length 30
    // lacks the last byte of the second quad word and 15 has neither, so both keep ffffffff. The
    // marker must match exactly: 0xFFFFFFFE does not count, even with an ending address of
    // 0xFFFFFFFF.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0x100000000, 0x2FFFFFFFF, 31,
         fragment19("00400000", "00bfffff", "1000", "2")},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x0000F00000000000, UINT64_MAX, 31,
         fragment19("3c00000000", "3fffffffffffff", "1000", "2")},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x100000000, 0x2FFFFFFFF, 30,
         fragment19("ffffffff", "ffffffff", "1000", "2")},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x100000000, 0x2FFFFFFFF, 15,
         fragment19("ffffffff", "ffffffff", "1000", "2")},
        {0xFFFFFFFE, 0xFFFFFFFF, 0x100000000, 0x2FFFFFFFF, 31,
         fragment19("fffffffe", "ffffffff", "1000", "2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<uint8_t> bytes = Fields()
                                         .u32(c.start)
                                         .u32(c.end)
                                         .u16(0x1000)
                                         .u8(2)
                                         .u64(c.extended_start)
                                         .u64(c.extended_end)
                                         .data();
        // The length includes the four header bytes that table_of adds, so they are taken off
        // here: 30 leaves 26 of the 27 field bytes.
        bytes.resize(c.length - 4u);
        Fields f;
        f.bytes(bytes);
        const std::vector<uint8_t> table = table_of(19, f);
        EXPECT_EQ(fragments_of(table), c.expected);
    }
    // Results above 32 bits must survive in the record: 1ull << 42 bytes are 1ull << 32 kilobytes,
    // which a 32-bit member would turn into 0.
    const auto r = record_of<Type19Record>(table_of(19, Fields()
                                                            .u32(0xFFFFFFFF)
                                                            .u32(0xFFFFFFFF)
                                                            .u16(1)
                                                            .u8(1)
                                                            .u64(1ull << 42)
                                                            .u64((1ull << 43) - 1)),
                                           19);
    EXPECT_EQ(r.StartingAddress, 1ull << 32);
    EXPECT_EQ(r.EndingAddress, (1ull << 33) - 1);
}

// Fifteen field bytes make the 19-byte layout. The two handles differ, so an exchange would show,
// and an interleave position of 0xFF stays a number, in the record and as ff in the XML.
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

// The quad words are present, 35 bytes in total, but the starting address is not 0xFFFFFFFF, so
// they must leave no trace in the output.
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

// The end, (104ull << 30) - 1, is 104 * 2^20 - 1 in kilobytes, or 0x067fffff. When the second quad
// word is cut, both addresses fall back together, although the first is still whole; a range never
// mixes the two forms.
TEST(DeviceMappedAddressTest, ExtendedAddressesForTheMarker) {
    // 100 GiB from 4 GiB, in kilobytes; one byte short of the second quad
    // word, the double words stay.
    const Fields f = Fields()
                         .u32(0xFFFFFFFF)
                         .u32(0xFFFFFFFF)
                         .u16(0x1100)
                         .u16(0x1300)
                         .u8(1)
                         .u8(2)
                         .u8(3)
                         .u64(1ull << 32)
                         .u64((104ull << 30) - 1);
    EXPECT_EQ(fragments_of(table_of(20, f)),
              fragment20("00400000", "067fffff", "1100", "1300", "1", "2", "3"));
    std::vector<uint8_t> bytes = f.data();
    bytes.pop_back();
    Fields cut;
    cut.bytes(bytes);
    EXPECT_EQ(fragments_of(table_of(20, cut)),
              fragment20("ffffffff", "ffffffff", "1100", "1300", "1", "2", "3"));
}

TEST(MappedAddressTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image19 = table_of(19, Fields().u32(0x10).u32(0x20).u16(0x30).u8(4));
    Type19Record r19;
    // A member that FillType19 left unset would print as 5a digits instead of passing by luck.
    std::memset(&r19, 0x5A, sizeof r19);
    // The structure's length is an argument of its own, next to the size of the whole table: 15
    // here, 19 for type 20 below.
    FillType19(image19.data(), static_cast<int32_t>(image19.size()), 15, &r19);
    FormXMLString_Type19(&r19);
    // Both formatters write to szXMLTags, so this check has to come before FormXMLString_Type20
    // runs. The later comparison also needs that call to replace the text, not append to it.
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

// The first `length` bytes of a structure, as a table of their own.
std::vector<uint8_t> cut(uint8_t type, const Fields &fields, uint8_t length) {
    std::vector<uint8_t> bytes = fields.data();
    // The length must be at least 4: below that the unsigned subtraction wraps to a huge size. A
    // length beyond the given fields pads with zero bytes instead of cutting.
    bytes.resize(length - 4u);
    Fields f;
    f.bytes(bytes);
    return table_of(type, f);
}

// Both structures at the SMBIOS 3.8 length (31 and 35 bytes) with the
// double-word addresses and the extended quad words given.
Fields array_range(uint32_t start, uint32_t end, uint64_t extended_start, uint64_t extended_end) {
    // The JSON tests repeat the fixed handle and width as 4096 and 2, so they have to change along
    // with this line.
    return Fields().u32(start).u32(end).u16(0x1000).u8(2).u64(extended_start).u64(extended_end);
}

// Four more bytes come ahead of the quad words than in type 19. The handles appear in JSON as 4352
// and 4864; row, position and depth are 1, 2 and 3, so an exchange of two of them would show.
Fields device_range(uint32_t start, uint32_t end, uint64_t extended_start, uint64_t extended_end) {
    return Fields()
        .u32(start)
        .u32(end)
        .u16(0x1100)
        .u16(0x1300)
        .u8(1)
        .u8(2)
        .u8(3)
        .u64(extended_start)
        .u64(extended_end);
}

// Stops right before the length, which a test appends with the rest. It is a plain pointer, so it
// has to be joined to a std::string; adding it to another literal would not compile.
constexpr const char *kArrayHead =
    R"j({"handle":0,"type":19,"name":"Memory Array Mapped Address","length":)j";
constexpr const char *kDeviceHead =
    R"j({"handle":0,"type":20,"name":"Memory Device Mapped Address","length":)j";

TEST(MappedAddressFieldsTest, ArrayRangeInExtendedAddresses) {
    // 4 GiB to 2 TiB: the double words are 0xFFFFFFFF and send to the
    // quad words, which hold bytes.
    const std::vector<uint8_t> table =
        table_of(19, array_range(0xFFFFFFFF, 0xFFFFFFFF, 1ull << 32, (2ull << 40) - 1));
    EXPECT_EQ(
        json_of(table),
        std::string(kArrayHead) +
            R"j(31,"starting_address":4294967296,"ending_address":2199023255551,)j"
            R"j("range_size_bytes":2194728288256,"memory_array_handle":4096,"partition_width":2})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 19 (Memory Array Mapped Address), 31 bytes\n"
                              "\tStarting Address: 0x100000000\n"
                              "\tEnding Address: 0x1ffffffffff\n"
                              "\tRange Size: 2044 GB\n"
                              "\tMemory Array Handle: 0x1000\n"
                              "\tPartition Width: 2\n");
}

TEST(MappedAddressFieldsTest, DeviceRangeInExtendedAddresses) {
    const std::vector<uint8_t> table =
        table_of(20, device_range(0xFFFFFFFF, 0xFFFFFFFF, 1ull << 32, (100ull << 30) - 1));
    EXPECT_EQ(json_of(table),
              std::string(kDeviceHead) +
                  R"j(35,"starting_address":4294967296,"ending_address":107374182399,)j"
                  R"j("range_size_bytes":103079215104,)j"
                  R"j("memory_device_handle":4352,"memory_array_mapped_address_handle":4864,)j"
                  R"j("partition_row_position":1,"interleave_position":2,)j"
                  R"j("interleaved_data_depth":3})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 20 (Memory Device Mapped Address), 35 bytes\n"
                              "\tStarting Address: 0x100000000\n"
                              "\tEnding Address: 0x18ffffffff\n"
                              "\tRange Size: 96 GB\n"
                              "\tMemory Device Handle: 0x1100\n"
                              "\tMemory Array Mapped Address Handle: 0x1300\n"
                              "\tPartition Row Position: 1\n"
                              "\tInterleave Position: 2\n"
                              "\tInterleaved Data Depth: 3\n");
}

TEST(MappedAddressFieldsTest, AddressesInBytesFromEitherForm) {
    // The double words count KiB; the ending one names the last KiB, so
    // its range ends with that KiB's last byte. Only a starting double word
    // of 0xFFFFFFFF sends to the quad words, and only when the structure
    // holds them.
    struct Case {
        uint32_t start, end;
        uint64_t extended_start, extended_end;
        uint8_t length19; // the structure's length (31 and 35 hold the quad words)
        const char *addresses;
    };
    const Case cases[] = {
        {0, 0x003FFFFF, 0x55, 0x66, 31,
         R"j("starting_address":0,"ending_address":4294967295,"range_size_bytes":4294967296)j"},
        {0x00100000, 0x001FFFFF, 0, 0, 31,
         R"j("starting_address":1073741824,"ending_address":2147483647,)j"
         R"j("range_size_bytes":1073741824)j"},
        {0, 0, 0, 0, 31, R"j("starting_address":0,"ending_address":1023,"range_size_bytes":1024)j"},
        // Only the ending double word at 0xFFFFFFFF: it counts KiB.
        {0, 0xFFFFFFFF, 0x10, 0x20, 31,
         R"j("starting_address":0,"ending_address":4398046511103,)j"
         R"j("range_size_bytes":4398046511104)j"},
        {0xFFFFFFFF, 0, 0x10, 0x20, 31,
         R"j("starting_address":16,"ending_address":32,"range_size_bytes":17)j"},
        // Every byte of 64 bits: one more than a size can hold.
        {0xFFFFFFFF, 0xFFFFFFFF, 0, UINT64_MAX, 31,
         R"j("starting_address":0,"ending_address":18446744073709551615,)j"
         R"j("range_size_bytes":null)j"},
        // Ranges that end before they start, in either form.
        {0x20, 0x10, 0, 0, 31,
         R"j("starting_address":32768,"ending_address":17407,"range_size_bytes":null)j"},
        {0x10, 0x0F, 0, 0, 31,
         R"j("starting_address":16384,"ending_address":16383,"range_size_bytes":null)j"},
        {0xFFFFFFFF, 0, 0x20, 0x1F, 31,
         R"j("starting_address":32,"ending_address":31,"range_size_bytes":null)j"},
        // The oldest layout: 0xFFFFFFFF is an address in KiB like any other.
        {0xFFFFFFFF, 0xFFFFFFFF, 0x10, 0x20, 15,
         R"j("starting_address":4398046510080,"ending_address":4398046511103,)j"
         R"j("range_size_bytes":1024)j"},
        // A quad word cut by the length is not read.
        {0xFFFFFFFF, 0xFFFFFFFF, 0x10, 0x20, 30,
         R"j("starting_address":4398046510080,"ending_address":4398046511103,)j"
         R"j("range_size_bytes":1024)j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.addresses);
        const uint8_t length20 = static_cast<uint8_t>(c.length19 + 4);
        EXPECT_EQ(json_of(cut(19, array_range(c.start, c.end, c.extended_start, c.extended_end),
                              c.length19)),
                  kArrayHead + std::to_string(c.length19) + "," + c.addresses +
                      R"j(,"memory_array_handle":4096,"partition_width":2})j");
        EXPECT_EQ(json_of(cut(20, device_range(c.start, c.end, c.extended_start, c.extended_end),
                              length20)),
                  kDeviceHead + std::to_string(length20) + "," + c.addresses +
                      R"j(,"memory_device_handle":4352,"memory_array_mapped_address_handle":4864,)j"
                      R"j("partition_row_position":1,"interleave_position":2,)j"
                      R"j("interleaved_data_depth":3})j");
    }
}

TEST(MappedAddressFieldsTest, OldestLayoutsAndTheirSpecialValues) {
    // 15 and 19 bytes: no quad words. Handles of 0xFFFF name no structure;
    // 0xFF is an unknown row, interleave position and depth, 0 says the
    // device is not interleaved.
    const std::vector<uint8_t> array =
        table_of(19, Fields().u32(0x00000400).u32(0x000007FF).u16(0xFFFF).u8(0));
    EXPECT_EQ(
        json_of(array),
        std::string(kArrayHead) +
            R"j(15,"starting_address":1048576,"ending_address":2097151,)j"
            R"j("range_size_bytes":1048576,"memory_array_handle":null,"partition_width":0})j");
    EXPECT_EQ(text_of(array), "Handle 0x0000, type 19 (Memory Array Mapped Address), 15 bytes\n"
                              "\tStarting Address: 0x100000\n"
                              "\tEnding Address: 0x1fffff\n"
                              "\tRange Size: 1 MB\n"
                              "\tMemory Array Handle: None\n"
                              "\tPartition Width: 0\n");
    struct Case {
        uint8_t row, position, depth;
        const char *json;
        const char *text;
    };
    const Case cases[] = {
        {0xFF, 0xFF, 0xFF,
         R"j("partition_row_position":null,"interleave_position":null,)j"
         R"j("interleaved_data_depth":null)j",
         "\tPartition Row Position: Unknown\n"
         "\tInterleave Position: Unknown\n"
         "\tInterleaved Data Depth: Unknown\n"},
        {0, 0, 0,
         R"j("partition_row_position":null,"interleave_position":0,"interleaved_data_depth":0)j",
         "\tPartition Row Position: Invalid\n"
         "\tInterleave Position: 0\n"
         "\tInterleaved Data Depth: 0\n"},
        {0xFE, 0x01, 0x02,
         R"j("partition_row_position":254,"interleave_position":1,)j"
         R"j("interleaved_data_depth":2)j",
         "\tPartition Row Position: 254\n"
         "\tInterleave Position: 1\n"
         "\tInterleaved Data Depth: 2\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::vector<uint8_t> device = table_of(20, Fields()
                                                             .u32(0x00000400)
                                                             .u32(0x000007FF)
                                                             .u16(0xFFFF)
                                                             .u16(0x0013)
                                                             .u8(c.row)
                                                             .u8(c.position)
                                                             .u8(c.depth));
        EXPECT_EQ(
            json_of(device),
            std::string(kDeviceHead) +
                R"j(19,"starting_address":1048576,"ending_address":2097151,)j"
                R"j("range_size_bytes":1048576,"memory_device_handle":null,"memory_array_mapped_address_handle":19,)j" +
                c.json + "}");
        EXPECT_EQ(text_of(device),
                  std::string("Handle 0x0000, type 20 (Memory Device Mapped Address), 19 bytes\n"
                              "\tStarting Address: 0x100000\n"
                              "\tEnding Address: 0x1fffff\n"
                              "\tRange Size: 1 MB\n"
                              "\tMemory Device Handle: None\n"
                              "\tMemory Array Mapped Address Handle: 0x0013\n") +
                      c.text);
    }
}

TEST(MappedAddressFieldsTest, CutStructuresKeepTheFieldsTheyHoldWhole) {
    EXPECT_EQ(json_of(cut(19, array_range(0x10, 0x20, 0, 0), 11)),
              std::string(kArrayHead) + R"j(11,"starting_address":16384})j");
    EXPECT_EQ(json_of(cut(19, array_range(0x10, 0x20, 0, 0), 14)),
              std::string(kArrayHead) +
                  R"j(14,"starting_address":16384,"ending_address":33791,)j"
                  R"j("range_size_bytes":17408,"memory_array_handle":4096})j");
    EXPECT_EQ(json_of(cut(20, device_range(0x10, 0x20, 0, 0), 17)),
              std::string(kDeviceHead) +
                  R"j(17,"starting_address":16384,"ending_address":33791,)j"
                  R"j("range_size_bytes":17408,)j"
                  R"j("memory_device_handle":4352,"memory_array_mapped_address_handle":4864,)j"
                  R"j("partition_row_position":1})j");
}

} // namespace
} // namespace veltrac::testing
