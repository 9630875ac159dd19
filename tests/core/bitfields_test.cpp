// SPDX-License-Identifier: MIT
// ParseBitFields as a whole: which (type, offset) pairs write, and where each
// call starts writing. The texts of each rule are checked with its type.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

TEST(BitFieldsTest, PairsWithoutARuleWriteNothing) {
    struct Case {
        uint32_t type;
        int32_t offset;
    };
    const Case cases[] = {
        {3, 0},  {3, 9},    {3, 10},  {3, 17},  {3, 38}, // no rule for the enclosure at all
        {1, 10}, {200, 10},                              // types without rules
        {0, 0},  {0, 11},   {0, 17},  {0, 20},           // BIOS bytes that are no mask
        {2, 8},  {2, 10},                                // next to the base board's features byte
        {5, 14}, {5, 16},                                // next to the controller's offsets
        {7, 12}, {9, 13},   {17, 18}, {17, 20},
    };
    // Big enough for every record; every byte marked so that any write shows.
    alignas(8) static unsigned char record[sizeof(Type0Record) + sizeof(Type4Record)];
    static unsigned char untouched[sizeof record];
    std::memset(untouched, 0x5A, sizeof untouched);
    for (const Case &c : cases) {
        std::memset(record, 0x5A, sizeof record);
        ParseBitFields(~0ull, c.offset, c.type, record);
        EXPECT_EQ(std::memcmp(record, untouched, sizeof record), 0)
            << "type " << c.type << ", offset " << c.offset;
    }
    ParseBitFields(~0ull, 10, 0, nullptr); // no record: nothing to write
}

TEST(BitFieldsTest, AppendModeStartsAtTheBeginningOfTheFieldOnEveryCall) {
    Type2Record r{};
    ParseBitFields(0x03, 9, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag),
              std::string(FeaturesFlag[0]) + " \n" + FeaturesFlag[1] + " \n");
    ParseBitFields(0x04, 9, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag), std::string(FeaturesFlag[2]) + " \n");
    // A mask without accepted bits writes nothing, not even an empty text.
    ParseBitFields(0xE0, 9, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag), std::string(FeaturesFlag[2]) + " \n");
}

TEST(BitFieldsTest, SlotModeStartsAtSlotZeroOnEveryCall) {
    Type0Record r{};
    ParseBitFields((1u << 3) | (1u << 7), 10, 0, &r);
    ParseBitFields(1u << 4, 10, 0, &r);
    EXPECT_EQ(std::string(r.CharacteristicsTexts[0]), std::string(BiosCharacteristics[4]) + "\n");
    // Slots the second call does not reach keep what the first wrote.
    EXPECT_EQ(std::string(r.CharacteristicsTexts[1]), std::string(BiosCharacteristics[7]) + "\n");
    EXPECT_STREQ(r.CharacteristicsTexts[2], "");
}

} // namespace
} // namespace veltrac::testing
