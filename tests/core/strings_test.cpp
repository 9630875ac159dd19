// String-set lookup through FindString and strBuf.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

} // namespace
} // namespace veltrac::testing
