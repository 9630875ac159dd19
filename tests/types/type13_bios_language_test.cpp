// SPDX-License-Identifier: MIT
// BIOS Language Information (type 13).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Bit 0 of the flags selects the text: clear gives this one, set gives the next. Both are compared
// character for character with the decoder's output, so a change of wording has to be made on both
// sides.
const std::string kLong = "The Current Language strings use long format";
const std::string kAbbreviated = "The Current Language strings use abbrivated format";

// The language elements are numbered from 1, as the strings are. The fragment prints no language
// count, so tests that care about it read LanguageCount from the record. Texts are inserted as
// given and must already be escaped.
std::string fragment(const std::vector<std::string> &languages, const std::string &flags,
                     const std::string &current) {
    std::string list;
    for (size_t i = 0; i < languages.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        list += "<Language" + n + ">" + languages[i] + "</Language" + n + ">";
    }
    return "<BIOSLanguageInformation>\t\t<SupportedLanguage>" + list +
           "</SupportedLanguage>\t<Flags>" + flags + "</Flags>\t<CurrentLanguage>" + current +
           "</CurrentLanguage>\t</BIOSLanguageInformation>";
}

// The formatted area: count, flags, 15 reserved bytes, current language.
Fields languages(uint8_t count, uint8_t flags, uint8_t current) {
    // The padding puts the current language at offset 21: four header bytes, two bytes for count
    // and flags, then 15. A full structure is therefore 22 bytes long, the length the tests below
    // expect.
    return Fields{count, flags}.zeros(15).u8(current);
}

std::vector<std::string> numbered(size_t n) {
    std::vector<std::string> strings;
    for (size_t i = 1; i <= n; ++i) strings.push_back("lang" + std::to_string(i));
    return strings;
}

// The current language is a string number counted from 1, so 2 means "frFR", while the record's
// array counts from 0 and has "deDE" at index 2. The slot behind the last language is empty.
TEST(BiosLanguageTest, LanguagesInStringOrderWithTheCurrentOne) {
    const std::vector<uint8_t> table =
        table_of(13, languages(3, 0x01, 2), {"enUS", "frFR", "deDE"});
    EXPECT_EQ(fragments_of(table), fragment({"enUS", "frFR", "deDE"}, kAbbreviated, "frFR"));
    const auto r = record_of<Type13Record>(table, 13);
    EXPECT_EQ(r.LanguageCount, 3);
    EXPECT_STREQ(r.SupportedLanguage[2], "deDE");
    EXPECT_STREQ(r.SupportedLanguage[3], "");
    EXPECT_EQ(r.Flags, kAbbreviated);
    EXPECT_STREQ(r.CurrentLanguage, "frFR");
}

// Two kinds of absent string are kept apart. Numbers 0 and 255 mean that no string is given and
// print as empty, while 7, with only one string in the set, is a broken reference and prints "Not
// Available".
TEST(BiosLanguageTest, FlagsAndCurrentLanguageNumbers) {
    struct Case {
        uint8_t flags;
        uint8_t current;
        std::string flags_text;
        std::string current_text;
    };
    const Case cases[] = {
        {0x00, 1, kLong, "en|US|iso8859-1"},
        {0xFE, 0, kLong, ""}, // only bit 0 counts; 0 names no string
        {0xFF, 255, kAbbreviated, ""},
        {0x01, 7, kAbbreviated, "Not Available"}, // names no string of the set
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        const std::vector<uint8_t> table =
            table_of(13, languages(1, c.flags, c.current), {"en|US|iso8859-1"});
        EXPECT_EQ(fragments_of(table), fragment({"en|US|iso8859-1"}, c.flags_text, c.current_text));
        const auto r = record_of<Type13Record>(table, 13);
        EXPECT_EQ(r.Flags, c.flags_text);
        EXPECT_EQ(r.CurrentLanguage, c.current_text);
    }
}

// The record keeps "<de>" as it is, since escaping happens only when the document is written. The
// ampersand is already gone by then, so no escaped ampersand appears.
TEST(BiosLanguageTest, LanguageStringsAreLookedUpAndEscaped) {
    // "&" becomes "AND" in the lookup; "<" is escaped in the document; a
    // language the count announces but the set lacks is "Not Available".
    const std::vector<uint8_t> table = table_of(13, languages(3, 0, 2), {"en&fr", "<de>"});
    EXPECT_EQ(fragments_of(table),
              fragment({"enANDfr", "&lt;de&gt;", "Not Available"}, kLong, "&lt;de&gt;"));
    const auto r = record_of<Type13Record>(table, 13);
    EXPECT_STREQ(r.SupportedLanguage[0], "enANDfr");
    EXPECT_STREQ(r.SupportedLanguage[1], "<de>");
    EXPECT_STREQ(r.SupportedLanguage[2], "Not Available");
    EXPECT_STREQ(r.CurrentLanguage, "<de>");
}

// The set has 12 strings, more than the ten slots, so the cut at ten comes from the record's room
// and not from a lack of strings. LanguageCount still keeps the announced number, 255 for
// instance.
TEST(BiosLanguageTest, CountsAgainstTheTenSlots) {
    struct Case {
        uint8_t count;
        size_t shown;
    };
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{10, 10}, Case{11, 10}, Case{255, 10}}) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        const std::vector<uint8_t> table = table_of(13, languages(c.count, 0, 0), numbered(12));
        EXPECT_EQ(fragments_of(table), fragment(numbered(c.shown), kLong, ""));
        EXPECT_EQ(record_of<Type13Record>(table, 13).LanguageCount, c.count);
    }
}

// Both the language slot and the separate current language field hold 63 characters, so the same
// 80-character string is cut alike in each.
TEST(BiosLanguageTest, LongNamesAreCutToTheirSlots) {
    const auto r =
        record_of<Type13Record>(table_of(13, languages(1, 0, 1), {std::string(80, 'x')}), 13);
    EXPECT_EQ(std::string(r.SupportedLanguage[0]), std::string(63, 'x'));
    EXPECT_EQ(std::string(r.CurrentLanguage), std::string(63, 'x'));
}

TEST(BiosLanguageTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(13, languages(2, 1, 1), {"enUS", "jaJP"});
    Type13Record r;
    // The record starts full of the letter A, so a text the decoder did not write or end would
    // show up in the fragment.
    std::memset(&r, 0x41, sizeof r);
    FillType13(image.data(), static_cast<int32_t>(image.size()), 22, &r);
    FormXMLString_Type13(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment({"enUS", "jaJP"}, kAbbreviated, "enUS"));
    // A caller's record whose count the slots cannot hold.
    r.LanguageCount = -3;
    // The record is not filled again, so only the count differs from the first call. A negative
    // count must print an empty list and leave the flags and the current language as they were.
    FormXMLString_Type13(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment({}, kAbbreviated, "enUS"));
}

// This stops right before the length value, so each expected text begins with the number: 22 for a
// full structure, less for a short one.
constexpr const char *kLanguageHeader =
    R"j({"handle":0,"type":13,"name":"BIOS Language Information","length":)j";

TEST(BiosLanguageFieldsTest, LanguagesFormatAndCurrentLanguage) {
    const std::vector<uint8_t> table =
        table_of(13, languages(3, 0x01, 2), {"enUS", "frFR", "deDE"});
    EXPECT_EQ(json_of(table),
              std::string(kLanguageHeader) +
                  R"j(22,"installable_languages":3,"languages":["enUS","frFR","deDE"],)j"
                  R"j("language_format":{"code":1,"name":"Abbreviated"},)j"
                  R"j("current_language":"frFR"})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 13 (BIOS Language Information), 22 bytes\n"
                              "\tInstallable Languages: 3\n"
                              "\tLanguages:\n"
                              "\t\tenUS\n"
                              "\t\tfrFR\n"
                              "\t\tdeDE\n"
                              "\tLanguage Format: Abbreviated\n"
                              "\tCurrent Language: frFR\n");
}

// The format code is the masked bit and not the stored byte, so 0xFE gives code 0. In JSON a
// current language of 0 and one past the set, such as 3 with two strings, both come out as null.
TEST(BiosLanguageFieldsTest, CountsFlagsAndCurrentLanguageNumbers) {
    struct Case {
        uint8_t count, flags, current;
        const char *json; // after the length
    };
    const Case cases[] = {
        // Only bit 0 of the flags counts; 0 names no current language.
        {2, 0xFE, 0,
         R"j(22,"installable_languages":2,"languages":["en|US|iso8859-1","fr|FR|iso8859-1"],)j"
         R"j("language_format":{"code":0,"name":"Long"},"current_language":null})j"},
        // Languages the count promises past the set are missing strings.
        {5, 0x01, 1,
         R"j(22,"installable_languages":5,"languages":["en|US|iso8859-1","fr|FR|iso8859-1",)j"
         R"j(null,null,null],)j"
         R"j("language_format":{"code":1,"name":"Abbreviated"},)j"
         R"j("current_language":"en|US|iso8859-1"})j"},
        {0, 0x00, 3,
         R"j(22,"installable_languages":0,"languages":[],)j"
         R"j("language_format":{"code":0,"name":"Long"},"current_language":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(json_of(table_of(13, languages(c.count, c.flags, c.current),
                                   {"en|US|iso8859-1", "fr|FR|iso8859-1"})),
                  kLanguageHeader + std::string(c.json));
    }
}

// The text form says "Bad Index" where JSON has null. The list of a huge count is bounded by the
// structure's length: with 5 bytes and one string, "enUS" is followed by five nulls, not by 254.
TEST(BiosLanguageFieldsTest, MissingLanguagesAreNamedAsBadIndices) {
    const std::vector<uint8_t> table = table_of(13, languages(3, 0x01, 3), {"enUS"});
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 13 (BIOS Language Information), 22 bytes\n"
                              "\tInstallable Languages: 3\n"
                              "\tLanguages:\n"
                              "\t\tenUS\n"
                              "\t\tBad Index\n"
                              "\t\tBad Index\n"
                              "\tLanguage Format: Abbreviated\n"
                              "\tCurrent Language: Bad Index\n");
    // A count far past a short structure names as many missing languages
    // as the structure has bytes.
    EXPECT_EQ(json_of(table_of(13, Fields{255}, {"enUS"})),
              std::string(kLanguageHeader) +
                  R"j(5,"installable_languages":255,"languages":["enUS",null,null,null,null,)j"
                  R"j(null]})j");
}

// The languages live in the string set, so they are listed even when only the count is inside the
// length. Fields past the length are left out altogether: at 21 bytes there is no current_language
// member, not even a null one.
TEST(BiosLanguageFieldsTest, ShortStructuresStopAtTheirLength) {
    EXPECT_EQ(json_of(table_of(13, Fields{2}, {"enUS", "frFR"})),
              std::string(kLanguageHeader) +
                  R"j(5,"installable_languages":2,"languages":["enUS","frFR"]})j");
    EXPECT_EQ(json_of(table_of(13, Fields{1, 0x01}.zeros(15), {"enUS"})),
              std::string(kLanguageHeader) +
                  R"j(21,"installable_languages":1,"languages":["enUS"],)j"
                  R"j("language_format":{"code":1,"name":"Abbreviated"}})j");
}

} // namespace
} // namespace veltrac::testing
