// SPDX-License-Identifier: MIT
// String-set lookup through FindString and strBuf, and through the
// structure view the decoders use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/structure.hpp"
#include "decode.hpp"

namespace veltrac::testing {
namespace {

// The image of a structure with a 5-byte formatted area and `strings`.
std::vector<uint8_t> image_with(const std::vector<std::string> &strings) {
    std::vector<uint8_t> image = table_of(200, Fields{0}, strings);
    image.pop_back(); // the image keeps only the first NUL of the closing pair
    image.resize(image.size() + 64, 0);
    return image;
}

std::string lookup(const std::vector<uint8_t> &image, int32_t number, int32_t limit = 100000,
                   int32_t start = 5) {
    FindString(image.data(), number, limit, start);
    return strBuf;
}

struct Case {
    std::vector<std::string> strings;
    int32_t number;
    std::string expected;
};

TEST(FindStringTest, ResolvesNumbersAgainstTheStringSet) {
    const Case cases[] = {
        {{"A&B", "CD"}, 1, "AANDB"},
        {{"A&B", "CD"}, 2, "CD"},
        {{"A&B", "CD"}, 3, "Not Available"},
        {{"A&B", "CD"}, 200, "Not Available"},
        {{"A&B", "CD"}, 0, "Not Available"},
        {{"A&B", "CD"}, -1, "Not Available"},
        {{"&"}, 1, "AND"},
        {{}, 1, "Not Available"},
        {{}, 2, "Not Available"},
        {{"<a> \"q\" \xE9"}, 1, "<a> \"q\" \xE9"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lookup(image_with(c.strings), c.number), c.expected)
            << "string " << c.number << " of " << c.strings.size();
    }
}

TEST(FindStringTest, LongStringIsCutAt1023Characters) {
    const std::string text = std::string(1020, 'x') + "&&&&";
    EXPECT_EQ(lookup(image_with({text}), 1), std::string(1020, 'x') + "AND");
    EXPECT_EQ(lookup(image_with({std::string(5000, 'y'), "z"}), 2), "z");
}

TEST(FindStringTest, LimitBoundsTheScan) {
    const std::vector<uint8_t> image = image_with({"abc", "de"});
    EXPECT_EQ(lookup(image, 1, 4), "abc");
    EXPECT_EQ(lookup(image, 2, 4), "Not Available"); // the scan ends before "de"
    EXPECT_EQ(lookup(image, 2, 5), "d");
    EXPECT_EQ(lookup(image, 2, 6), "de");
    EXPECT_EQ(lookup(image, 1, 0), "Not Available");
}

TEST(FindStringTest, RefusesImagesItCannotRead) {
    const std::vector<uint8_t> image = image_with({"abc"});
    EXPECT_EQ(lookup(image, 1, 100, -5), "Not Available");
    FindString(nullptr, 1, 100, 5);
    EXPECT_STREQ(strBuf, "Not Available");
}

// A structure as the table walk hands it to the decoders: the table's own
// bytes, up to the first NUL of the closing pair (or the table's end).
Structure walked(const std::vector<uint8_t> &table) {
    const uint8_t length = table[1];
    const size_t size = length + string_set_length(Bytes(table.data(), table.size()), length);
    return Structure(Bytes(table.data(), size < table.size() ? size : table.size()),
                     static_cast<int32_t>(size), length);
}

TEST(StructureStringTest, LooksUpStringsInAnyOrder) {
    // Decoders mostly look their strings up in ascending order, which a
    // lookup goes on from; every other order must give the same texts.
    // The strings put "&" and NUL on both sides of eight-byte boundaries.
    const std::vector<uint8_t> table =
        table_of(200, Fields{0}, {"Kestrel & Co", "12345678", "1234567&", "&&&&&&&&&", "Norrvik"});
    const Structure s = walked(table);
    const std::pair<int32_t, std::string> lookups[] = {
        {1, "Kestrel AND Co"},
        {2, "12345678"},
        {3, "1234567AND"},
        {4, "ANDANDANDANDANDANDANDANDAND"},
        {5, "Norrvik"},
        {6, "Not Available"},
        {4, "ANDANDANDANDANDANDANDANDAND"},
        {2, "12345678"},
        {2, "12345678"},
        {1, "Kestrel AND Co"},
        {5, "Norrvik"},
        {0, "Not Available"},
        {-1, "Not Available"},
        {255, "Not Available"},
        {3, "1234567AND"},
    };
    for (const auto &[number, text] : lookups) {
        EXPECT_EQ(s.string(number), text) << "string " << number;
        EXPECT_EQ(std::string(strBuf), text) << "string " << number;
    }
}

TEST(StructureStringTest, LongStringIsCutAt1023CharactersAndTheNextOneFound) {
    const std::vector<uint8_t> table =
        table_of(200, Fields{0}, {std::string(1019, 'x') + "&&", "tail"});
    const Structure s = walked(table);
    EXPECT_EQ(s.string(1), std::string(1019, 'x') + "ANDA");
    EXPECT_EQ(s.string(2), "tail");
    EXPECT_EQ(s.string(1), std::string(1019, 'x') + "ANDA");
}

TEST(StructureStringTest, TableThatEndsInsideTheStringSet) {
    // Past the table's end only NULs follow: the cut string ends there and
    // later strings are empty.
    const std::vector<uint8_t> whole = table_of(200, Fields{0}, {"Orchard", "Memory"});
    const std::vector<uint8_t> table(whole.begin(), whole.end() - 5); // "Orchard", NUL, "Mem"
    const Structure s = walked(table);
    EXPECT_EQ(s.string(2), "Mem");
    EXPECT_EQ(s.string(1), "Orchard");
    EXPECT_EQ(s.string(3), "Not Available");
}

} // namespace
} // namespace veltrac::testing
