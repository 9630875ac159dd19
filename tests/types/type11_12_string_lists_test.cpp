// SPDX-License-Identifier: MIT
// OEM Strings (type 11) and System Configuration Options (type 12): one
// decoder for both, two ways of printing the list.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The fragment of either type for `count` and the strings as printed.
std::string fragment(uint8_t type, unsigned count, const std::vector<std::string> &shown) {
    // Any number other than 11 is laid out as type 12, so callers must pass one of the two.
    const bool oem = type == 11;
    std::string list;
    // Each OEM string gets a space in front, an empty one too: {"S1", "S2", ""} gives " S1 S2 ".
    // Type 12 strings are joined with nothing between, "S1S2", so an empty slot shows only in the
    // type 11 form.
    for (const std::string &s : shown) list += (oem ? " " : "") + s;
    const std::string element = oem ? "OEMString" : "SystemConfigurationOptions";
    const std::string inner = oem ? "OemStrings" : "SysConStrings";
    // The count is printed as given and not taken from the list, because a structure may announce
    // more strings than are shown. The strings go in unchanged, so callers pass them already
    // escaped.
    return "<" + element + ">\t\t<Count>" + std::to_string(count) + "</Count><" + inner + ">" +
           list + "</" + inner + "></" + element + ">";
}

std::vector<std::string> numbered(size_t n) {
    std::vector<std::string> strings;
    for (size_t i = 1; i <= n; ++i) strings.push_back(std::string("S").append(std::to_string(i)));
    return strings;
}

class StringListFormTest : public ::testing::TestWithParam<uint8_t> {};

INSTANTIATE_TEST_SUITE_P(BothTypes, StringListFormTest, ::testing::Values(11, 12));

// The ampersand reaches the document as an escaped ampersand. It is not turned into "AND", as the
// string lookup of type 13 does.
TEST_P(StringListFormTest, StringsAreCopiedAsStoredAndEscapedInTheDocument) {
    const std::vector<uint8_t> table = table_of(GetParam(), Fields{2}, {"AB", "X&Y"});
    EXPECT_EQ(fragments_of(table), fragment(GetParam(), 2, {"AB", "X&amp;Y"}));
}

// The list shows as many slots as the count says, at most 16, while the printed count stays the
// raw byte. Count 255 with 20 strings prints 255 and S1 to S16.
TEST_P(StringListFormTest, CountsAgainstStringsAndSlots) {
    struct Case {
        uint8_t count;
        size_t strings;
        std::vector<std::string> shown;
    };
    std::vector<std::string> sixteen = numbered(16);
    const Case cases[] = {
        {0, 2, {}},
        {1, 2, {"S1"}},
        {3, 2, {"S1", "S2", ""}}, // announced but missing: empty
        {16, 16, sixteen},
        {17, 17, sixteen}, // the record holds 16
        {255, 20, sixteen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(fragments_of(table_of(GetParam(), Fields{c.count}, numbered(c.strings))),
                  fragment(GetParam(), c.count, c.shown));
    }
}

// Copied raw, the first string would close the type 11 list element early. Byte 0xE9 becomes a
// numeric reference, but 0x01 is not allowed in XML 1.0 even as a reference, so U+FFFD takes its
// place.
TEST_P(StringListFormTest, MarkupAndStrayBytesAreEscaped) {
    const std::vector<uint8_t> table =
        table_of(GetParam(), Fields{2}, {"</OemStrings><x>", "caf\xE9\x01"});
    EXPECT_EQ(fragments_of(table),
              fragment(GetParam(), 2, {"&lt;/OemStrings&gt;&lt;x&gt;", "caf&#xE9;&#xFFFD;"}));
}

// The second string must be looked for behind all 70 characters. A walk that moved on by the 63
// copied ones would find the remaining seven as the next string.
TEST_P(StringListFormTest, LongStringsPrintTheirFirst63Characters) {
    const std::vector<uint8_t> table =
        table_of(GetParam(), Fields{2}, {std::string(70, 'o'), "next"});
    EXPECT_EQ(fragments_of(table), fragment(GetParam(), 2, {std::string(63, 'o'), "next"}));
}

TEST(StringListTest, RecordsKeepTheTextAsStoredCutTo63Characters) {
    const std::vector<uint8_t> table = TableBuilder()
                                           .add(11, Fields{3}, {"A&B", std::string(70, 'o'), "C"})
                                           .add(12, Fields{1}, {"JP1: 1-2 <clear>"})
                                           .bytes();
    Records records(table);
    ASSERT_EQ(records.size(), 2u);
    const auto &oem = records.as<Type11Record>(0, 11);
    EXPECT_EQ(oem.Count, 3u);
    EXPECT_STREQ(oem.OemStrings[0], "A&B");
    EXPECT_EQ(std::string(oem.OemStrings[1]), std::string(63, 'o'));
    EXPECT_STREQ(oem.OemStrings[2], "C") << "the position moves past the whole long text";
    EXPECT_STREQ(oem.OemStrings[3], "");
    const auto &options = records.as<Type12Record>(1, 12);
    EXPECT_EQ(options.Count, 1u);
    EXPECT_STREQ(options.SysConStrings[0], "JP1: 1-2 <clear>");
}

// The first structure has one string for a count of 3. Slots two and three must stay empty instead
// of picking up bytes of the type 12 structure that follows directly.
TEST(StringListTest, MissingStringsNeverComeFromTheNextStructure) {
    const std::vector<uint8_t> table =
        TableBuilder().add(11, Fields{3}, {"only"}).add(12, Fields{1}, {"next"}).bytes();
    EXPECT_EQ(fragments_of(table), fragment(11, 3, {"only", "", ""}) + fragment(12, 1, {"next"}));
}

// The start comes from the length byte, here 6. Starting at the fixed offset 5 would give "Zone"
// as the first string, the extra byte joined to "one".
TEST(StringListTest, StringsBeginWhereTheStringSetDoes) {
    // A structure longer than the defined five bytes: its extra formatted
    // byte is not a string.
    const std::vector<uint8_t> table =
        TableBuilder().add_with_length(11, 6, Fields{2, 'Z'}, {"one", "two"}).bytes();
    EXPECT_EQ(fragments_of(table), fragment(11, 2, {"one", "two"}));
}

// The strings start at offsets 5, 7 and 9, behind the four header bytes and the count. After the
// first, a string is copied only if it starts before the end offset, so an end of 9 keeps "B" and
// leaves out "C".
TEST(StringListTest, TheCopyStopsAtTheEndOffset) {
    const std::vector<uint8_t> image = table_of(11, Fields{3}, {"A", "B", "C"});
    struct Case {
        int32_t end;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {static_cast<int32_t>(image.size()), {"A", "B", "C"}},
        {9, {"A", "B", ""}}, // the end offset right behind "B"
        {7, {"A", "", ""}},  // right behind "A"
        {0, {"A", "", ""}},  // the first string is always taken
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("end " + std::to_string(c.end));
        // The record is not initialised here, so the empty slots checked below must have been
        // written by FillType11 itself.
        Type11Record r;
        FillType11(image.data(), c.end, 5, &r);
        EXPECT_EQ(r.Count, 3u);
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(r.OemStrings[i], c.slots[i]);
    }
}

TEST(StringListTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(12, Fields{2}, {"SW2=on", "J5&J6"});
    Type12Record r;
    // The pattern makes leftovers visible: a count or slot the decoder failed to reset would not
    // read as 0 or empty.
    std::memset(&r, 0x55, sizeof r);
    FillType12(image.data(), static_cast<int32_t>(image.size()), 4, &r);
    EXPECT_EQ(r.Count, 0u) << "a structure without its count byte keeps the initial values";
    EXPECT_STREQ(r.SysConStrings[0], "");
    FillType12(image.data(), static_cast<int32_t>(image.size()), 5, &r);
    // The formatter leaves its text in the global szXMLTags, which the next call overwrites, so it
    // is compared after each call.
    FormXMLString_Type12(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(12, 2, {"SW2=on", "J5&amp;J6"}));
    r.Count = 0xFFFFFFFF; // a caller's record: never more than the 16 slots
    FormXMLString_Type12(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(12, 0xFFFFFFFF,
                                               {"SW2=on", "J5&amp;J6", "", "", "", "", "", "", "",
                                                "", "", "", "", "", "", ""}));
}

class StringListFieldsTest : public ::testing::TestWithParam<uint8_t> {
protected:
    // Returns the opening of the JSON object without a comma or closing brace. Callers append
    // members that begin with a comma, or the brace alone.
    std::string header(uint8_t length) const {
        return R"j({"handle":0,"type":)j" + std::to_string(GetParam()) + R"j(,"name":")j" +
               (GetParam() == 11 ? "OEM Strings" : "System Configuration Options") +
               R"j(","length":)j" + std::to_string(length);
    }
};

INSTANTIATE_TEST_SUITE_P(BothTypes, StringListFieldsTest, ::testing::Values(11, 12));

TEST_P(StringListFieldsTest, CountAndStrings) {
    const std::vector<uint8_t> table =
        table_of(GetParam(), Fields{3}, {"ACME OEM 1", "Board ID: 0x2A", "PXE&BOOT"});
    EXPECT_EQ(json_of(table),
              header(5) + R"j(,"count":3,"strings":["ACME OEM 1","Board ID: 0x2A","PXE&BOOT"]})j");
    const std::string name = GetParam() == 11 ? "OEM Strings" : "System Configuration Options";
    EXPECT_EQ(text_of(table), "Handle 0x0000, type " + std::to_string(GetParam()) + " (" + name +
                                  "), 5 bytes\n"
                                  "\tCount: 3\n"
                                  "\tStrings:\n"
                                  "\t\tACME OEM 1\n"
                                  "\t\tBoard ID: 0x2A\n"
                                  "\t\tPXE&BOOT\n");
}

// Unlike the XML form, which prints an empty slot for an announced string the set lacks, this list
// leaves it out. The count member still reports the byte as stored.
TEST_P(StringListFieldsTest, TheListHoldsTheCountedStringsTheSetHas) {
    struct Case {
        uint8_t count;
        size_t strings;
        const char *json;
    };
    const Case cases[] = {
        {0, 2, R"j(,"count":0,"strings":[]})j"},
        {1, 2, R"j(,"count":1,"strings":["S1"]})j"},
        {3, 2, R"j(,"count":3,"strings":["S1","S2"]})j"}, // promised past the set
        {255, 0, R"j(,"count":255,"strings":[]})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(json_of(table_of(GetParam(), Fields{c.count}, numbered(c.strings))),
                  header(5) + c.json);
    }
    const std::string text = text_of(table_of(GetParam(), Fields{0}, numbered(2)));
    // The text is compared from the first line break on, because the heading differs between the
    // two types.
    EXPECT_EQ(text.substr(text.find('\n')), "\n\tCount: 0\n\tStrings: None\n");
}

// Length 4 ends before the count byte, and the string set starts right there. Reading on
// regardless would take the "S" of "S1" as a count of 83.
TEST_P(StringListFieldsTest, AStructureWithoutItsCountHasNoFields) {
    EXPECT_EQ(json_of(TableBuilder().add_with_length(GetParam(), 4, Fields{}, {"S1"}).bytes()),
              header(4) + "}");
}

} // namespace
} // namespace veltrac::testing
