// SPDX-License-Identifier: MIT
// System Power Controls (type 25).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks the decoding of a type 25 structure, five bytes that give month, day, hour, minute and
// second in binary-coded decimal. The two output paths treat bytes that are not two decimal digits
// differently: the record and the tagged fragment keep the raw number, while JSON gives null and
// the text says Unsupported or Invalid. The tests also cut the structure short, which leaves zeros
// in the record and drops members from the JSON.
std::string fragment(int month, int day, int hour, int minute, int second) {
    return "<SystemPowerControl>\t\t<NextScheduledPowerOnMonth>" + std::to_string(month) +
           "</NextScheduledPowerOnMonth>\t\t<NextScheduledPowerOnDayOfMonth>" +
           std::to_string(day) + "</NextScheduledPowerOnDayOfMonth>\t\t<NextScheduledPowerOnHour>" +
           std::to_string(hour) + "</NextScheduledPowerOnHour>\t\t<NextScheduledPowerOnMinute>" +
           std::to_string(minute) +
           "</NextScheduledPowerOnMinute>\t\t<NextScheduledPowerOnSecond>" +
           std::to_string(second) + "</NextScheduledPowerOnSecond>\t\t</SystemPowerControl>";
}

// Each hex digit is one decimal digit, so 0x12 becomes 12 and not 18, and 0x59 becomes 59. Numbers
// print without a leading zero: second 0x00 is 0.
TEST(SystemPowerControlTest, PrintsTheBcdFieldsInDecimal) {
    const std::vector<uint8_t> table = table_of(25, Fields{0x12, 0x31, 0x23, 0x59, 0x00});
    EXPECT_EQ(fragments_of(table),
              "<SystemPowerControl>\t\t<NextScheduledPowerOnMonth>12</NextScheduledPowerOnMonth>"
              "\t\t<NextScheduledPowerOnDayOfMonth>31</NextScheduledPowerOnDayOfMonth>"
              "\t\t<NextScheduledPowerOnHour>23</NextScheduledPowerOnHour>"
              "\t\t<NextScheduledPowerOnMinute>59</NextScheduledPowerOnMinute>"
              "\t\t<NextScheduledPowerOnSecond>0</NextScheduledPowerOnSecond>"
              "\t\t</SystemPowerControl>");
    const auto r = record_of<Type25Record>(table, 25);
    EXPECT_EQ(r.NextScheduledPowerOnMonth, 12u);
    EXPECT_EQ(r.NextScheduledPowerOnDayOfMonth, 31u);
    EXPECT_EQ(r.NextScheduledPowerOnHour, 23u);
    EXPECT_EQ(r.NextScheduledPowerOnMinute, 59u);
    EXPECT_EQ(r.NextScheduledPowerOnSecond, 0u);
}

// Both digits must be 0 to 9 for the conversion. 0x99 gives 99, but 0x1F has the digit F and stays
// 1 * 16 + 15 = 31, and 0xA0 stays 160. A raw result can look like a converted one: 0x0A and 0x10
// both give 10.
TEST(SystemPowerControlTest, BytesThatAreNotTwoDecimalDigitsKeepTheirRawValue) {
    const std::pair<uint8_t, uint32_t> cases[] = {
        {0x00, 0},  {0x09, 9},  {0x10, 10},  {0x99, 99},
        {0x0A, 10}, {0x1F, 31}, {0xA0, 160}, {0xFF, 255}, // 0xFF: not supported
    };
    for (const auto &[byte, value] : cases) {
        const auto r =
            record_of<Type25Record>(table_of(25, Fields{0x01, 0x02, byte, 0x04, 0x05}), 25);
        EXPECT_EQ(r.NextScheduledPowerOnHour, value) << "byte " << int(byte);
        // The byte after the varied one still decodes to 4, so an unconvertible hour does not
        // disturb its neighbour.
        EXPECT_EQ(r.NextScheduledPowerOnMinute, 4u);
    }
    EXPECT_EQ(fragments_of(table_of(25, Fields{0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
              fragment(255, 255, 255, 255, 255));
}

// With a length of 6 only offsets 4 and 5, the month and the day, are inside. The hour, minute and
// second bytes are non-zero in the image, so the zeros show that the length was respected.
TEST(SystemPowerControlTest, FieldsPastTheLengthStayZero) {
    const std::vector<uint8_t> image = table_of(25, Fields{0x07, 0x04, 0x06, 0x30, 0x15});
    Type25Record r;
    FillType25(image.data(), static_cast<int32_t>(image.size()), 6, &r);
    FormXMLString_Type25(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(7, 4, 0, 0, 0));
}

TEST(SystemPowerControlFieldsTest, TheNextScheduledPowerOnInDecimal) {
    const std::vector<uint8_t> table = table_of(25, Fields{0x12, 0x31, 0x23, 0x59, 0x05});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":25,"name":"System Power Controls","length":9,)j"
              R"j("next_scheduled_power_on_month":12,"next_scheduled_power_on_day_of_month":31,)j"
              R"j("next_scheduled_power_on_hour":23,"next_scheduled_power_on_minute":59,)j"
              R"j("next_scheduled_power_on_second":5})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 25 (System Power Controls), 9 bytes\n"
                              "\tNext Scheduled Power-on Month: 12\n"
                              "\tNext Scheduled Power-on Day-of-month: 31\n"
                              "\tNext Scheduled Power-on Hour: 23\n"
                              "\tNext Scheduled Power-on Minute: 59\n"
                              "\tNext Scheduled Power-on Second: 5\n");
}

TEST(SystemPowerControlFieldsTest, EachFieldKeepsToItsRange) {
    struct Case {
        size_t offset;
        uint8_t valid, invalid; // the last BCD value in range, the first past it
    };
    const Case cases[] = {{0x04, 0x12, 0x13},
                          {0x05, 0x31, 0x32},
                          {0x06, 0x23, 0x24},
                          {0x07, 0x59, 0x60},
                          {0x08, 0x59, 0x60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> bytes = {0x01, 0x01, 0x00, 0x00, 0x00};
        bytes[c.offset - 4] = c.valid;
        Fields f;
        const std::string in_range = text_of(table_of(25, f.bytes(bytes)));
        bytes[c.offset - 4] = c.invalid;
        Fields g;
        const std::string past = text_of(table_of(25, g.bytes(bytes)));
        const std::string value = std::to_string((c.valid >> 4) * 10 + (c.valid & 0x0F));
        // Only the line of the field changes, from its value to Invalid.
        const size_t at = in_range.find(": " + value + "\n");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(past,
                  in_range.substr(0, at) + ": Invalid\n" + in_range.substr(at + value.size() + 3));
    }
    // The first month and day are 1; 0 is none.
    EXPECT_EQ(json_of(table_of(25, Fields{0x00, 0x00})),
              R"j({"handle":0,"type":25,"name":"System Power Controls","length":6,)j"
              R"j("next_scheduled_power_on_month":null,)j"
              R"j("next_scheduled_power_on_day_of_month":null})j");
}

TEST(SystemPowerControlFieldsTest, UnsupportedAndInvalidBytes) {
    // 0xFF: the field is not supported; 0x1A and 0xA1 are no BCD numbers,
    // 0x99 is no second.
    const std::vector<uint8_t> table = table_of(25, Fields{0xFF, 0x1A, 0xA1, 0x00, 0x99});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":25,"name":"System Power Controls","length":9,)j"
              R"j("next_scheduled_power_on_month":null,)j"
              R"j("next_scheduled_power_on_day_of_month":null,)j"
              R"j("next_scheduled_power_on_hour":null,"next_scheduled_power_on_minute":0,)j"
              R"j("next_scheduled_power_on_second":null})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 25 (System Power Controls), 9 bytes\n"
                              "\tNext Scheduled Power-on Month: Unsupported\n"
                              "\tNext Scheduled Power-on Day-of-month: Invalid\n"
                              "\tNext Scheduled Power-on Hour: Invalid\n"
                              "\tNext Scheduled Power-on Minute: 0\n"
                              "\tNext Scheduled Power-on Second: Invalid\n");
    EXPECT_EQ(json_of(table_of(25, Fields{0x01, 0x02, 0x03})),
              R"j({"handle":0,"type":25,"name":"System Power Controls","length":7,)j"
              R"j("next_scheduled_power_on_month":1,"next_scheduled_power_on_day_of_month":2,)j"
              R"j("next_scheduled_power_on_hour":3})j");
}

} // namespace
} // namespace veltrac::testing
