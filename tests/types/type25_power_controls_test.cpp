// System Power Controls (type 25).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

std::string fragment(int month, int day, int hour, int minute, int second) {
    return "<SystemPowerControl>\t\t<NextScheduledPowerOnMonth>" + std::to_string(month) +
           "</NextScheduledPowerOnMonth>\t\t<NextScheduledPowerOnDayOfMonth>" +
           std::to_string(day) + "</NextScheduledPowerOnDayOfMonth>\t\t<NextScheduledPowerOnHour>" +
           std::to_string(hour) + "</NextScheduledPowerOnHour>\t\t<NextScheduledPowerOnMinute>" +
           std::to_string(minute) +
           "</NextScheduledPowerOnMinute>\t\t<NextScheduledPowerOnSecond>" +
           std::to_string(second) + "</NextScheduledPowerOnSecond>\t\t</SystemPowerControl>";
}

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

TEST(SystemPowerControlTest, BytesThatAreNotTwoDecimalDigitsKeepTheirRawValue) {
    const std::pair<uint8_t, uint32_t> cases[] = {
        {0x00, 0},  {0x09, 9},  {0x10, 10},  {0x99, 99},
        {0x0A, 10}, {0x1F, 31}, {0xA0, 160}, {0xFF, 255}, // 0xFF: not supported
    };
    for (const auto &[byte, value] : cases) {
        const auto r =
            record_of<Type25Record>(table_of(25, Fields{0x01, 0x02, byte, 0x04, 0x05}), 25);
        EXPECT_EQ(r.NextScheduledPowerOnHour, value) << "byte " << int(byte);
        EXPECT_EQ(r.NextScheduledPowerOnMinute, 4u);
    }
    EXPECT_EQ(fragments_of(table_of(25, Fields{0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
              fragment(255, 255, 255, 255, 255));
}

TEST(SystemPowerControlTest, FieldsPastTheLengthStayZero) {
    const std::vector<uint8_t> image = table_of(25, Fields{0x07, 0x04, 0x06, 0x30, 0x15});
    Type25Record r;
    FillType25(image.data(), static_cast<int32_t>(image.size()), 6, &r);
    FormXMLString_Type25(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(7, 4, 0, 0, 0));
}

} // namespace
} // namespace veltrac::testing
