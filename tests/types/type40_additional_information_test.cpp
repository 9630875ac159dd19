// SPDX-License-Identifier: MIT
// Additional Information (type 40).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how type 40 structures are decoded into JSON and text, above all where the list of
// variable-length entries ends. Small builders assemble the formatted bytes, a count followed by
// packed entries, and table_of wraps them into a table together with the strings. The expected
// JSON is put together from a shared opening and one constant per entry, so each test spells out
// only what differs. The tests run from well-formed entries through counts and lengths that
// disagree with the bytes to a structure that has no count at all.
const std::vector<std::string> kStrings = {"Tagged product name", "Count override"};

// An entry: its length (five bytes and the value), the referenced handle and
// offset, its string number and its value.
Fields entry(uint16_t handle, uint8_t offset, uint8_t string, const std::vector<uint8_t> &value) {
    // The cast is needed because a size_t inside braces would be a narrowing error. It also limits
    // value to 250 bytes, as a longer one would wrap the length byte.
    return Fields{static_cast<uint8_t>(5 + value.size())}.u16(handle).u8(offset).u8(string).bytes(
        value);
}

// The count is written as given and not taken from entries, so a test can make the two disagree.
// Entries are packed without padding: each one starts where the length of the one before it ends.
Fields with_entries(uint8_t count, const std::vector<Fields> &entries) {
    Fields f{count};
    for (const Fields &e : entries) f.bytes(e.data());
    return f;
}

// Leaves the JSON object open: the caller appends its members, each led by a comma, and the
// closing brace.
std::string header(size_t length) {
    return R"j({"handle":0,"type":40,"name":"Additional Information","length":)j" +
           std::to_string(length);
}

// JSON gives the handle in decimal, 0x0100 as 256, but the value as a string of hex digits.
constexpr const char *kFirst =
    R"j({"entry_length":6,"referenced_handle":256,"referenced_offset":5,)j"
    R"j("string":"Tagged product name","value":"42"})j";
// The value bytes 0x34, 0x12 stay in stored order as "3412"; they are not joined into a
// little-endian number.
constexpr const char *kSecond =
    R"j({"entry_length":7,"referenced_handle":2816,"referenced_offset":4,)j"
    R"j("string":"Count override","value":"3412"})j";

TEST(AdditionalInformationFieldsTest, EntriesAsGroups) {
    // The length of 18 is the 4-byte header, the count byte and entries of 6 and 7 bytes.
    const std::vector<uint8_t> table = table_of(
        40, with_entries(2, {entry(0x0100, 0x05, 1, {0x42}), entry(0x0B00, 0x04, 2, {0x34, 0x12})}),
        kStrings);
    EXPECT_EQ(json_of(table), header(18) +
                                  R"j(,"number_of_additional_information_entries":2,)j"
                                  R"j("additional_information_entries":[)j" +
                                  kFirst + "," + kSecond + "]}");
    // Text numbers the entries from 1, prints handles as four hex digits and separates the value
    // bytes with spaces.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 40 (Additional Information), 18 bytes\n"
                              "\tNumber of Additional Information Entries: 2\n"
                              "\tAdditional Information Entries:\n"
                              "\t\tEntry 1:\n"
                              "\t\t\tEntry Length: 6\n"
                              "\t\t\tReferenced Handle: 0x0100\n"
                              "\t\t\tReferenced Offset: 5\n"
                              "\t\t\tString: Tagged product name\n"
                              "\t\t\tValue: 42\n"
                              "\t\tEntry 2:\n"
                              "\t\t\tEntry Length: 7\n"
                              "\t\t\tReferenced Handle: 0x0b00\n"
                              "\t\t\tReferenced Offset: 4\n"
                              "\t\t\tString: Count override\n"
                              "\t\t\tValue: 34 12\n");
}

// The list ends at whichever comes first: the count, the end of the structure or an entry length
// that cannot be valid. The printed count remains the stored one, even when fewer entries are
// listed.
TEST(AdditionalInformationFieldsTest, OnlyEntriesWhollyInsideTheStructure) {
    const Fields first = entry(0x0100, 0x05, 1, {0x42});
    const Fields second = entry(0x0B00, 0x04, 2, {0x34, 0x12});
    struct Case {
        const char *name;
        Fields fields;
        std::string members; // after the length
    };
    // In the cut case the second entry starts at offset 11 and claims 8 bytes, so it would end at
    // 19 in an 18-byte structure. The std::string wrappers are needed because two character
    // pointers cannot be joined with +.
    const Case cases[] = {
        {"count 0", with_entries(0, {first}),
         R"j(,"number_of_additional_information_entries":0,"additional_information_entries":[]})j"},
        {"count past the entries", with_entries(5, {first, second}),
         std::string(R"j(,"number_of_additional_information_entries":5,)j"
                     R"j("additional_information_entries":[)j") +
             kFirst + "," + kSecond + "]}"},
        {"count below the entries", with_entries(1, {first, second}),
         std::string(R"j(,"number_of_additional_information_entries":1,)j"
                     R"j("additional_information_entries":[)j") +
             kFirst + "]}"},
        // The second entry's length runs one byte past the structure.
        {"entry cut by the length", with_entries(2, {first}).bytes({8, 0x00, 0x0B, 4, 2, 1, 2}),
         std::string(R"j(,"number_of_additional_information_entries":2,)j"
                     R"j("additional_information_entries":[)j") +
             kFirst + "]}"},
        // An entry length below five cannot hold an entry; nothing after it
        // can be placed.
        {"entry length 4", with_entries(2, {}).bytes({4, 0, 1, 5}).bytes(first.data()),
         R"j(,"number_of_additional_information_entries":2,"additional_information_entries":[]})j"},
        {"entry length 0", with_entries(2, {}).bytes({0}).bytes(first.data()),
         R"j(,"number_of_additional_information_entries":2,"additional_information_entries":[]})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fields holds only the bytes after the 4-byte structure header, hence the 4 added to its
        // size.
        EXPECT_EQ(json_of(table_of(40, c.fields, kStrings)),
                  header(4 + c.fields.size()) + c.members);
    }
}

TEST(AdditionalInformationFieldsTest, EntryWithoutValueStringOrHandle) {
    // A five-byte entry has an empty value; string 0 and handle 0xFFFF name
    // nothing.
    const std::vector<uint8_t> table = table_of(40, with_entries(1, {entry(0xFFFF, 0x10, 0, {})}));
    // A missing handle or string is null, while a value of no bytes is an empty string, since the
    // entry itself is present.
    EXPECT_EQ(json_of(table), header(10) +
                                  R"j(,"number_of_additional_information_entries":1,)j"
                                  R"j("additional_information_entries":[{"entry_length":5,)j"
                                  R"j("referenced_handle":null,"referenced_offset":16,)j"
                                  R"j("string":null,"value":""}]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 40 (Additional Information), 10 bytes\n"
                              "\tNumber of Additional Information Entries: 1\n"
                              "\tAdditional Information Entries:\n"
                              "\t\tEntry 1:\n"
                              "\t\t\tEntry Length: 5\n"
                              "\t\t\tReferenced Handle: None\n"
                              "\t\t\tReferenced Offset: 16\n"
                              "\t\t\tString: Not Specified\n"
                              "\t\t\tValue: \n");
}

// With only the 4-byte header, even the count is left out. This differs from a stored count of 0,
// which prints the count and an empty list.
TEST(AdditionalInformationFieldsTest, AStructureWithoutItsCountHasNoFields) {
    EXPECT_EQ(json_of(table_of(40, Fields{})), header(4) + "}");
}

} // namespace
} // namespace veltrac::testing
