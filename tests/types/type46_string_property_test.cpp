// SPDX-License-Identifier: MIT
// String Property (type 46).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 46 structure decodes to JSON and to text by building small tables, decoding
// them and comparing the whole output. The helper here builds the JSON expected for a 9-byte
// structure and splices in the id object and the parent, so both arguments must already be JSON.
// Each table carries the same path as string 1, which lets the cases vary the id, the parent and
// the length.
std::string property_json(const std::string &id, const std::string &parent) {
    return R"j({"handle":0,"type":46,"name":"String Property","length":9,)j"
           R"j("string_property_id":)j" +
           id + R"j(,"string_property_value":"PciRoot(0x0)/Pci(0x1C,0x0)","parent_handle":)j" +
           parent + "}";
}

const std::vector<std::string> kPath = {"PciRoot(0x0)/Pci(0x1C,0x0)"};

TEST(StringPropertyFieldsTest, PropertyValueAndParent) {
    const std::vector<uint8_t> table = table_of(46, Fields().u16(0x0001).u8(1).u16(0x2D00), kPath);
    // 0x2D00 is 11520 in decimal, the form JSON uses, while the text keeps four hexadecimal
    // digits.
    EXPECT_EQ(json_of(table), property_json(R"j({"code":1,"name":"UEFI device path"})j", "11520"));
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 46 (String Property), 9 bytes\n"
                              "\tString Property ID: UEFI device path\n"
                              "\tString Property Value: PciRoot(0x0)/Pci(0x1C,0x0)\n"
                              "\tParent Handle: 0x2d00\n");
}

TEST(StringPropertyFieldsTest, PropertyIdRangesAndNoParent) {
    struct Case {
        uint16_t id;
        const char *json;
    };
    const Case cases[] = {
        {0x0000, R"j({"code":0,"name":null})j"}, // reserved
        {0x0002, R"j({"code":2,"name":null})j"},
        {0x7FFF, R"j({"code":32767,"name":null})j"},
        {0x8000, R"j({"code":32768,"name":"BIOS vendor defined"})j"},
        {0xBFFF, R"j({"code":49151,"name":"BIOS vendor defined"})j"},
        {0xC000, R"j({"code":49152,"name":"OEM defined"})j"},
        {0xFFFF, R"j({"code":65535,"name":"OEM defined"})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // A parent of 0xFFFF stands for no parent: null in JSON, None in the text.
        EXPECT_EQ(json_of(table_of(46, Fields().u16(c.id).u8(1).u16(0xFFFF), kPath)),
                  property_json(c.json, "null"));
    }
    EXPECT_EQ(text_of(table_of(46, Fields().u16(0x0002).u8(1).u16(0xFFFF), kPath)),
              "Handle 0x0000, type 46 (String Property), 9 bytes\n"
              "\tString Property ID: Out of spec (0x02)\n"
              "\tString Property Value: PciRoot(0x0)/Pci(0x1C,0x0)\n"
              "\tParent Handle: None\n");
}

TEST(StringPropertyFieldsTest, ShortStructureStopsAtItsLength) {
    // The single byte after the string number is half a parent handle. The length is 4 + 2 + 1 + 1
    // = 8, and the field is left out instead of being read from half a word.
    EXPECT_EQ(json_of(table_of(46, Fields().u16(0x0001).u8(1).u8(0x00), kPath)),
              R"j({"handle":0,"type":46,"name":"String Property","length":8,)j"
              R"j("string_property_id":{"code":1,"name":"UEFI device path"},)j"
              R"j("string_property_value":"PciRoot(0x0)/Pci(0x1C,0x0)"})j");
}

} // namespace
} // namespace veltrac::testing
