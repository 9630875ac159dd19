// SPDX-License-Identifier: MIT
// The string-set index the walk builds as it measures each string set, and
// the lookups that go through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/structure.hpp"
#include "decode.hpp"

namespace veltrac::testing {
namespace {

// A lookup through the index reads its string in place. Whatever the set,
// the index must give the set's length and every string as the scan of the
// set gives them: for every cut of the table, every string number, an index
// that holds only part of a long set, and "&" or NUL on both sides of its
// 32-byte steps.
TEST(StringIndexTest, IndexedLookupsMatchTheScan) {
    std::vector<std::vector<uint8_t>> tables = {
        table_of(200, Fields{0}, {"Kestrel & Co", "12345678", "1234567&", "&&&&&&&&&", "Norrvik"}),
        table_of(200, Fields{0}, {}),
        table_of(200, Fields{0}, {std::string(1100, 'q'), "tail"}),
        table_of(200, Fields{0}, {std::string(1022, 'r'), std::string(1023, 's'), "t"}),
        table_of(200, Fields{0, 0, 0, 0, 0, 0}, {"x", "abc"}),
    };
    // A set that begins with an empty string.
    tables.back()[tables.back()[1]] = 0;
    std::vector<std::string> many;
    for (int k = 0; k < 300; ++k) many.push_back(std::string("s").append(std::to_string(k)));
    tables.push_back(table_of(200, Fields{0}, many));
    // The closing pair on both sides of a 32-byte step.
    for (size_t only = 29; only <= 34; ++only)
        tables.push_back(table_of(200, Fields{0}, {std::string(only, 'o')}));
    for (size_t first = 10; first <= 18; ++first) {
        tables.push_back(table_of(200, Fields{0},
                                  {std::string(first, 'a'), std::string(15, 'b'), "&",
                                   std::string(16, 'c') + "&", std::string(31, 'd')}));
    }
    for (const std::vector<uint8_t> &whole : tables) {
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            const std::vector<uint8_t> table(whole.begin(), whole.begin() + cut);
            const Bytes bytes(table.data(), table.size());
            const uint8_t length = bytes.u8(1);
            StringIndex index;
            const size_t size = length + string_set_length(bytes, length);
            ASSERT_EQ(length + index_string_set(bytes, length, index), size) << "cut " << cut;
            const Bytes image(table.data(), size < table.size() ? size : table.size());
            char own[kStringCapacity];
            const Structure indexed(image, static_cast<int32_t>(size), length, own, &index);
            const Structure scanned(image, static_cast<int32_t>(size), length);
            for (int32_t number = -1; number <= 302; ++number) {
                const std::string expected(scanned.string(number));
                ASSERT_EQ(std::string(indexed.string(number)), expected)
                    << "string " << number << " of a cut of " << cut << " bytes";
            }
        }
    }
}

} // namespace
} // namespace veltrac::testing
