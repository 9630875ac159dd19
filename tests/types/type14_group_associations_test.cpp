// SPDX-License-Identifier: MIT
// Group Associations (type 14).

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "legacy/decoders.hpp"
#include "decode.hpp"
#include "document.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

// Each item is a pair of type name and handle, the handle given as hex digits without prefix or
// leading zeros. The item count is not printed, so tests check it on the record.
std::string fragment(const std::string &name,
                     const std::vector<std::pair<std::string, std::string>> &items) {
    std::string out = "<GroupAssociation>\t\t<GroupName>" + name + "</GroupName>\t\t<ItemDetail>";
    for (const auto &[type, handle] : items)
        out += "<Type>" + type + "</Type>\t\t\t<Handle>" + handle + "</Handle>";
    return out + "</ItemDetail>\t</GroupAssociation>";
}

// An item takes three bytes, the type and then the handle with its low byte first. The count is
// derived from the length: 11 bytes less the five before the list leave six, so two items. Handle
// 0x0004 prints as "4".
TEST(GroupAssociationsTest, ItemsNameTheirStructureTypeAndHandle) {
    const std::vector<uint8_t> table =
        table_of(14, Fields{1}.u8(4).u16(0x0004).u8(7).u16(0x0702), {"Cpu <Module>"});
    EXPECT_EQ(fragments_of(table), fragment("Cpu &lt;Module&gt;", {{"Processor Structure", "4"},
                                                                   {"Cache Structure", "702"}}));
    const auto r = record_of<Type14Record>(table, 14);
    EXPECT_STREQ(r.GroupName, "Cpu <Module>");
    EXPECT_EQ(r.ItemCount, 2);
    EXPECT_STREQ(r.Items[1].ItemType, "Cache Structure");
    EXPECT_EQ(r.Items[1].Handle, 0x0702u);
}

// The cases stand at the edges of the ranges. Codes 47 to 125 have no structure and print their
// value in hex, 126 and 127 have names of their own, and both 128 and 255 give the OEM text.
TEST(GroupAssociationsTest, ItemTypesMapTheirRanges) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "BIOS Structure"},
        {1, "System Structure"},
        {3, "System Enclosure Structure"},
        {34, "Management Device Structure"},
        // Longer names are cut to the 27 characters the field holds.
        {33, "64Bit Memory Error Structur"},
        {36, "Management Device Threshold"},
        {39, "System PowerSupply Structur"},
        // Types later SMBIOS versions added print their names, cut to the
        // field, and so do the OEM types.
        {40, "Additional Information"},
        {41, "Onboard Devices Extended In"},
        {43, "TPM Device"},
        {46, "String Property"},
        {47, "Out of spec (0x2f)"},
        {125, "Out of spec (0x7d)"},
        {126, "Inactive Structure"},
        {127, "EndOfTable Structure"},
        {128, "OEM-specific"},
        {255, "OEM-specific"},
    };
    for (const auto &[type, text] : cases) {
        const std::vector<uint8_t> table = table_of(14, Fields{0}.u8(type).u16(1));
        EXPECT_STREQ(record_of<Type14Record>(table, 14).Items[0].ItemType, text)
            << "type " << int(type);
        EXPECT_EQ(fragments_of(table), fragment("", {{text, "1"}})) << "type " << int(type);
    }
}

// The number of items is the length less 5, divided by 3 and rounded down. Length 10 leaves five
// bytes, which is one item and two bytes that must be ignored.
TEST(GroupAssociationsTest, TheLengthGivesTheWholeItems) {
    struct Case {
        uint8_t length;
        std::vector<std::pair<std::string, std::string>> items;
    };
    // Two items of bytes; the string set "AB" follows the formatted area.
    const Fields f = Fields{0}.u8(4).u16(0x0400).u8(7).u16(0x0700);
    const Case cases[] = {
        {5, {}},
        // An item that runs past the formatted area is left out: its handle
        // is not read from the string set.
        {6, {}},
        {7, {}},
        {8, {{"Processor Structure", "400"}}},
        {9, {{"Processor Structure", "400"}}},
        {10, {{"Processor Structure", "400"}}},
        {11, {{"Processor Structure", "400"}, {"Cache Structure", "700"}}},
    };
    for (const Case &c : cases) {
        Fields inside;
        // The given length counts the four header bytes, which Fields does not hold, so length 8
        // takes the first four bytes of the prepared area.
        inside.bytes(std::vector<uint8_t>(f.data().begin(), f.data().begin() + (c.length - 4)));
        const std::vector<uint8_t> table =
            TableBuilder().add_with_length(14, c.length, inside, {"AB"}).bytes();
        EXPECT_EQ(fragments_of(table), fragment("", c.items)) << "length " << int(c.length);
    }

    const auto empty = record_of<Type14Record>(
        TableBuilder().add_with_length(14, 5, Fields{0}, {"AB"}).bytes(), 14);
    EXPECT_EQ(empty.ItemCount, 0);
    EXPECT_STREQ(empty.Items[0].ItemType, "");
    // Seven bytes hold the item type and half its handle. The slot must stay wholly empty. Taking
    // the next byte, the "A" of the string set, as the upper half would give handle 0x4100.
    const auto part = record_of<Type14Record>(
        TableBuilder().add_with_length(14, 7, Fields{0, 4, 0}, {"AB"}).bytes(), 14);
    EXPECT_EQ(part.ItemCount, 0);
    EXPECT_STREQ(part.Items[0].ItemType, "");
    EXPECT_EQ(part.Items[0].Handle, 0u);
    const auto one = record_of<Type14Record>(
        TableBuilder().add_with_length(14, 10, Fields{0, 4, 0, 4, 7, 0}, {"AB"}).bytes(), 14);
    EXPECT_EQ(one.ItemCount, 1);
    EXPECT_STREQ(one.Items[0].ItemType, "Processor Structure");
    EXPECT_EQ(one.Items[0].Handle, 0x0400u);
    EXPECT_STREQ(one.Items[1].ItemType, "");
}

// Both 0 and 255 mean that no name is given. The result is an empty text, even though 255 also
// lies far past the single string of the set.
TEST(GroupAssociationsTest, AbsentGroupNameStaysEmpty) {
    for (uint8_t none : {0, 255}) {
        const std::vector<uint8_t> table = table_of(14, Fields{none}, {"Cpu"});
        EXPECT_STREQ(record_of<Type14Record>(table, 14).GroupName, "");
        EXPECT_EQ(fragments_of(table), fragment("", {})) << "number " << int(none);
    }
}

TEST(GroupAssociationsTest, ItemsBeyondTheRecordsRoomAreLeftOut) {
    // 50 items described; the record holds and the XML prints 42.
    Fields f{1};
    // The 50 items make a structure of 155 bytes, which still fits the length byte. The handles
    // count up from 0x1100, so the last one kept, at index 41, must be 0x1129.
    for (int k = 0; k < 50; ++k) f.u8(17).u16(static_cast<uint16_t>(0x1100 + k));
    const std::vector<uint8_t> table = table_of(14, f, {"Memory"});
    const auto r = record_of<Type14Record>(table, 14);
    EXPECT_EQ(r.ItemCount, 42);
    EXPECT_EQ(r.Items[41].Handle, 0x1129u);
    std::vector<std::pair<std::string, std::string>> items;
    for (int k = 0; k < 42; ++k) {
        std::ostringstream handle;
        handle << std::hex << 0x1100 + k;
        items.emplace_back("Memory Device Structure", handle.str());
    }
    EXPECT_EQ(fragments_of(table), fragment("Memory", items));
}

// The formatter is handed records that no decoder would fill this way. A negative count prints no
// items, and 100 prints the 42 slots the record has.
TEST(GroupAssociationsTest, FormatterStaysInsideTheRecordsList) {
    Type14Record r;
    std::memset(&r, 0, sizeof r);
    for (auto &item : r.Items) std::strcpy(item.ItemType, "Cache Structure");
    r.ItemCount = -3;
    FormXMLString_Type14(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("", {}));
    r.ItemCount = 100;
    // An item takes 49 characters here, so 42 of them make 2058, more than the 2047 that the
    // exported formatter's buffer keeps. The long list is therefore written to an Xml object
    // through format_type14.
    Xml out;
    format_type14(r, out);
    EXPECT_EQ(out.str(), fragment("", std::vector<std::pair<std::string, std::string>>(
                                          42, {"Cache Structure", "0"})));
}

// The 1.1 fields.

TEST(GroupAssociationsFieldsTest, EveryItemOfTheStructure) {
    // Handle 0xFFFF stands for no handle and becomes null in JSON and "None" in the text. The
    // other handles are decimal in JSON, 0x0400 as 1024, and four hex digits in the text. Type
    // names are not cut here as they are in the XML form.
    const std::vector<uint8_t> table = table_of(
        14, Fields{1}.u8(4).u16(0x0400).u8(41).u16(0x2900).u8(0x80).u16(0xFFFF), {"Cpu Module"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":14,"name":"Group Associations","length":14,)j"
              R"j("group_name":"Cpu Module","items":[)j"
              R"j({"item_type":{"code":4,"name":"Processor Information"},"item_handle":1024},)j"
              R"j({"item_type":{"code":41,"name":"Onboard Devices Extended Information"},)j"
              R"j("item_handle":10496},)j"
              R"j({"item_type":{"code":128,"name":"OEM-specific"},"item_handle":null}]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 14 (Group Associations), 14 bytes\n"
                              "\tGroup Name: Cpu Module\n"
                              "\tItems:\n"
                              "\t\tItem 1:\n"
                              "\t\t\tItem Type: Processor Information\n"
                              "\t\t\tItem Handle: 0x0400\n"
                              "\t\tItem 2:\n"
                              "\t\t\tItem Type: Onboard Devices Extended Information\n"
                              "\t\t\tItem Handle: 0x2900\n"
                              "\t\tItem 3:\n"
                              "\t\t\tItem Type: OEM-specific\n"
                              "\t\t\tItem Handle: None\n");
}

// The rule of whole items is the same as for the XML form. A list without items is still present
// as an empty array, because the structure reaches the place where it starts.
TEST(GroupAssociationsFieldsTest, OnlyWholeItemsAreListed) {
    // Lengths that end inside the second item, and one without items.
    const Fields f = Fields{0}.u8(4).u16(0x0400).u8(7).u16(0x0700);
    const std::pair<uint8_t, std::string> cases[] = {
        {5, R"j("items":[])j"},
        {7, R"j("items":[])j"},
        {9, R"j("items":[{"item_type":{"code":4,"name":"Processor Information"},)j"
            R"j("item_handle":1024}])j"},
        {10, R"j("items":[{"item_type":{"code":4,"name":"Processor Information"},)j"
             R"j("item_handle":1024}])j"},
    };
    for (const auto &[length, items] : cases) {
        Fields inside;
        inside.bytes(std::vector<uint8_t>(f.data().begin(), f.data().begin() + (length - 4)));
        EXPECT_EQ(json_of(table_of(14, inside, {"AB"})),
                  R"j({"handle":0,"type":14,"name":"Group Associations","length":)j" +
                      std::to_string(length) + R"j(,"group_name":null,)j" + items + "}")
            << "length " << int(length);
    }
}

TEST(GroupAssociationsFieldsTest, ItemTypesAreNamedAsTheStructuresOfThatType) {
    // Every code of the type byte, 64 items a structure: the name is the one
    // the documents give a structure of that type, or none.
    for (int from = 0; from < 256; from += 64) {
        // The 64 items need 5 + 64 * 3 = 197 bytes. Twice as many would need 389 and no longer fit
        // the one-byte length, so the 256 codes are spread over four structures.
        Fields f{0};
        std::string items;
        for (int code = from; code < from + 64; ++code) {
            f.u8(static_cast<uint8_t>(code)).u16(1);
            // The expected name comes from the library's own lookup, which gives a null pointer
            // for a code without a name. JSON must then show null without quotes.
            const char *name = veltrac_type_name(static_cast<uint8_t>(code));
            items += std::string(code == from ? "" : ",") + R"j({"item_type":{"code":)j" +
                     std::to_string(code) + R"j(,"name":)j" +
                     (name != nullptr ? std::string("\"").append(name).append("\"")
                                      : std::string("null")) +
                     R"j(},"item_handle":1})j";
        }
        EXPECT_EQ(json_of(table_of(14, f)),
                  R"j({"handle":0,"type":14,"name":"Group Associations","length":197,)j"
                  R"j("group_name":null,"items":[)j" +
                      items + "]}")
            << "types from " << from;
    }
}

} // namespace
} // namespace veltrac::testing
