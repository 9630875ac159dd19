// SPDX-License-Identifier: MIT
// The bounded writer, the format engine and the code lookups.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "legacy/format.hpp"
#include "legacy/lookup.hpp"
#include "base/text.hpp"

namespace veltrac {
namespace {

TEST(TextTest, PlainTextIsCutAtTheFieldsCapacity) {
    char field[8];
    // Filling the field with a nonzero byte shows that put_text writes the NUL itself: 8 bytes
    // hold 7 characters and the NUL.
    std::memset(field, 'z', sizeof field);
    put_text(field, "12345678901");
    EXPECT_STREQ(field, "1234567");
    put_text(field, "ab");
    EXPECT_STREQ(field, "ab");

    char buffer[6];
    TextAppender out(buffer);
    out.append("abc");
    // Unlike ElementList below, the appender takes the part that fits: after "abc", 6 bytes have
    // room for "de" and the NUL.
    out.append("def");
    EXPECT_STREQ(buffer, "abcde");
    out.append("g");
    EXPECT_STREQ(buffer, "abcde");
}

TEST(TextTest, ElementListTakesWholeUnitsOnly) {
    char field[20];
    std::strcpy(field, "old");
    // Constructing the list leaves the field's old text alone; the first unit accepted replaces
    // it. That is why "old" is gone at the end, while a list that accepts nothing leaves "keep".
    ElementList list(field);
    EXPECT_TRUE(list.add({"<A>", "1", "</A>\n"})); // 9 characters
    EXPECT_FALSE(list.add("<Long>too long</Long>\n"));
    // The field holds 19 characters and the NUL. This unit brings the total to 18, so the next
    // 9-character unit is refused and the single "x" still fits.
    EXPECT_TRUE(list.add("<B>2</B>\n")); // a later unit that fits is taken
    EXPECT_FALSE(list.add("<C>3</C>\n"));
    EXPECT_TRUE(list.add("x"));
    EXPECT_STREQ(field, "<A>1</A>\n<B>2</B>\nx");

    char untouched[8] = "keep";
    ElementList none(untouched);
    EXPECT_FALSE(none.add("<Too>long</Too>"));
    EXPECT_STREQ(untouched, "keep");
}

TEST(FormatTest, ConversionsPrintLikeTheirCounterparts) {
    char field[64];
    put_format(field, "%d|%ld|%lu|%u", -5, -5L, 4000000000UL, 7u);
    EXPECT_STREQ(field, "-5|-5|4000000000|7");
    // A width is a minimum: 0x1A is padded to four digits, but 0xABCDE keeps all five.
    put_format(field, "%x|%X|%lx|%04lx|%04x|%02lx", 0xBEEFu, 0xBEEFu, 0x1AUL, 0x1AUL, 0xABCDEu,
               5UL);
    EXPECT_STREQ(field, "beef|BEEF|1a|001a|abcde|05");
    put_format(field, "%llx%llx|%08llx", 0x1122ULL, 0x0033ULL, 0x123ULL);
    EXPECT_STREQ(field, "112233|00000123");
    put_format(field, "%d%%|%s|%s", static_cast<uint8_t>(200), plain("a<b"), esc("a<b"));
    EXPECT_STREQ(field, "200%|a<b|a&lt;b");
    put_format(field, "%x", -1); // as unsigned int
    EXPECT_STREQ(field, "ffffffff");
    // The argument's own type may be narrower than the conversion names. 2147483648 is 2^31, which
    // would print as negative if read as a signed 32-bit value.
    put_format(field, "%lu", static_cast<uint32_t>(2147483648u));
    EXPECT_STREQ(field, "2147483648");
}

TEST(FormatTest, FormattedTextIsCutAtTheField) {
    char field[5];
    put_format(field, "%s-%d", plain("abc"), 12345);
    EXPECT_STREQ(field, "abc-");
}

TEST(LookupTest, EachHelperSelectsItsEntryOrNone) {
    static const char *const table[] = {"zero", "one", "two"};
    EXPECT_EQ(code_itself(table, 0, Missing::Empty).view(), "zero");
    EXPECT_EQ(code_itself(table, 2, Missing::Empty).view(), "two");
    EXPECT_EQ(code_itself(table, 3, Missing::Empty).view(), "");
    EXPECT_FALSE(code_itself(table, 3, Missing::Empty).found());
    EXPECT_EQ(code_itself(table, 0x1c, Missing::OutOfSpec).view(), "Out of spec (0x1c)");

    // Code 0 gives empty text even when missing codes are to be reported.
    EXPECT_EQ(code_minus_one(table, 0, Missing::OutOfSpec).view(), "") << "code 0 stays empty";
    EXPECT_EQ(code_minus_one(table, 1, Missing::OutOfSpec).view(), "zero");
    EXPECT_EQ(code_minus_one(table, 3, Missing::OutOfSpec).view(), "two");
    EXPECT_EQ(code_minus_one(table, 4, Missing::OutOfSpec).view(), "Out of spec (0x04)");
    // The message shows the code as passed, not the index after subtracting one.
    EXPECT_EQ(code_minus_one(table, 0xFFFFFFFFu, Missing::OutOfSpec).view(),
              "Out of spec (0xffffffff)");

    // Each range is first code, last code and the table index of the first: 0x01 gives 0 + (0x01 -
    // 0x00) = 1, "one".
    static constexpr CodeRange ranges[] = {{0x00, 0x01, 0}, {0xA0, 0xA0, 2}};
    EXPECT_EQ(code_ranges(table, ranges, 0x01, Missing::OutOfSpec).view(), "one");
    EXPECT_EQ(code_ranges(table, ranges, 0xA0, Missing::OutOfSpec).view(), "two");
    // Code 2 would be a valid index into the table, but no range covers it, so it counts as
    // missing.
    EXPECT_EQ(code_ranges(table, ranges, 0x02, Missing::OutOfSpec).view(), "Out of spec (0x02)");
    EXPECT_EQ(code_ranges(table, ranges, 0xA1, Missing::Empty).view(), "");
    // This text is composed for the code rather than taken from the table, so a copy must carry it
    // along.
    CodeText copy = code_minus_one(table, 9, Missing::OutOfSpec);
    const CodeText again = copy;
    EXPECT_EQ(again.view(), "Out of spec (0x09)");
}

} // namespace
} // namespace veltrac
