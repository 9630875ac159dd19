// SPDX-License-Identifier: MIT
// System Reset (type 23).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 23 structure is decoded, both as a tagged fragment with its record and as JSON
// and text. Most tests build the bytes with layout(), wrap them with table_of() and compare the
// result with literals or with text assembled by fragment() and counters(). The direct test fills
// a record itself and then formats it into the shared szXMLTags buffer, so that order matters.
std::string fragment(const std::string &status, const std::string &option, const std::string &limit,
                     const std::string &watchdog, const std::string &counters) {
    // The tabs are part of the compared text. Two of them separate neighbouring elements, except
    // between the closing Capabilities tag and the first counter, where there are none.
    return "<SystemReset>\t\t<Capabilities>\t\t<Status>" + status + "</Status>\t\t<BootOption>" +
           option + "</BootOption>\t\t<BootOptionLimit>" + limit +
           "</BootOptionLimit>\t\t<HasWatchDogTimer>" + watchdog +
           "</HasWatchDogTimer>\t\t</Capabilities>" + counters + "\t\t</SystemReset>";
}

std::string counters(const std::string &count, const std::string &limit,
                     const std::string &interval, const std::string &timeout) {
    return "<ResetCount>" + count + "</ResetCount>\t\t<ResetLimit>" + limit +
           "</ResetLimit>\t\t<TimeInterval>" + interval + "</TimeInterval>\t\t<TimeOut>" + timeout +
           "</TimeOut>";
}

// After the four-byte header the capabilities sit at offset 4 and the words at 5, 7, 9 and 11.
// That gives a structure length of 13, which the length tests below build on.
Fields layout(uint8_t capabilities, uint16_t count, uint16_t limit, uint16_t interval,
              uint16_t timeout) {
    return Fields{capabilities}.u16(count).u16(limit).u16(interval).u16(timeout);
}

// 0x2B is binary 0010 1011: bit 0 enables the reset, bits 1-2 and bits 3-4 each hold 01 for
// Operating System, and bit 5 reports the watchdog. The fragment prints words as four hex digits.
TEST(SystemResetTest, PrintsCapabilitiesAndCounters) {
    // Enabled, OS boot after a reset and at the limit, watchdog present; 300
    // resets so far: the high byte of the count belongs to the value.
    const std::vector<uint8_t> table = table_of(23, layout(0x2B, 0x012C, 5, 0x00F0, 0xFFFF));
    EXPECT_EQ(fragments_of(table), fragment("Enabled", "Operating System", "Operating System",
                                            "True", counters("012ch", "0005h", "00f0h", "ffffh")));
    const auto r = record_of<Type23Record>(table, 23);
    EXPECT_STREQ(r.Status, "Enabled");
    EXPECT_STREQ(r.BootOptionLimit, "Operating System");
    EXPECT_EQ(r.ResetCount, 0x012C);
    EXPECT_EQ(r.ResetLimit, 5);
    EXPECT_EQ(r.TimeInterval, 0x00F0);
    EXPECT_EQ(r.TimeOut, 0xFFFF);
}

// The rows from 0x01 to 0x20 change one field at a time, so a wrong shift or mask shows in its own
// column. Code 3, Do not reboot, is 0x06 in bits 1-2 and 0x18 in bits 3-4.
TEST(SystemResetTest, CapabilityBitsSelectTheirTexts) {
    struct Case {
        uint8_t capabilities;
        const char *status, *option, *limit, *watchdog;
    };
    const Case cases[] = {
        {0x00, "Disabled", "Reserved", "Reserved", "False"},
        {0x01, "Enabled", "Reserved", "Reserved", "False"},
        {0x02, "Disabled", "Operating System", "Reserved", "False"},
        {0x04, "Disabled", "System utilities", "Reserved", "False"},
        {0x06, "Disabled", "Do not reboot", "Reserved", "False"},
        {0x08, "Disabled", "Reserved", "Operating System", "False"},
        {0x10, "Disabled", "Reserved", "System utilities", "False"},
        {0x18, "Disabled", "Reserved", "Do not reboot", "False"},
        {0x20, "Disabled", "Reserved", "Reserved", "True"},
        {0x2B, "Enabled", "Operating System", "Operating System", "True"},
        {0x35, "Enabled", "System utilities", "System utilities", "True"},
        {0xC0, "Disabled", "Reserved", "Reserved", "False"}, // bits 6-7 are reserved
    };
    for (const Case &c : cases) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(c.capabilities));
        const auto r =
            record_of<Type23Record>(table_of(23, layout(c.capabilities, 0, 0, 0, 0)), 23);
        EXPECT_STREQ(r.Status, c.status);
        EXPECT_STREQ(r.BootOption, c.option);
        EXPECT_STREQ(r.BootOptionLimit, c.limit);
        EXPECT_STREQ(r.HasWatchDogTimer, c.watchdog);
    }
}

TEST(SystemResetTest, BytesBeyondTheLayoutAreIgnored) {
    const Fields longer = layout(0x01, 1, 2, 3, 4).u8(0xFF).u16(0xFFFF);
    EXPECT_EQ(fragments_of(table_of(23, longer)),
              fragment("Enabled", "Reserved", "Reserved", "False",
                       counters("0001h", "0002h", "0003h", "0004h")));
}

// The length passed is 8 although the structure in the image has 13 bytes, so the argument decides
// what is decoded. The count is at 5 and the limit starts at 7, both inside; the interval at 9 and
// the timeout at 11 are outside.
TEST(SystemResetTest, DirectCallDecodesOnlyTheFieldsInsideTheLength) {
    const std::vector<uint8_t> image = table_of(23, layout(0x21, 0x0102, 0x0304, 0x0506, 0x0708));
    Type23Record r;
    // The 0x5A pattern shows that FillType23 itself writes the zeros expected below instead of
    // leaving old contents in place.
    std::memset(&r, 0x5A, sizeof r);
    FillType23(image.data(), static_cast<int32_t>(image.size()), 8, &r); // up to the limit
    EXPECT_STREQ(r.Status, "Enabled");
    EXPECT_STREQ(r.HasWatchDogTimer, "True");
    EXPECT_EQ(r.ResetCount, 0x0102);
    // The low byte at offset 7 is inside the length and the high byte at offset 8 is not, yet the
    // result is 0x0304 and not 0x0004.
    EXPECT_EQ(r.ResetLimit, 0x0304) << "a word starting inside the length is read whole";
    EXPECT_EQ(r.TimeInterval, 0);
    EXPECT_EQ(r.TimeOut, 0);
    FormXMLString_Type23(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("Enabled", "Reserved", "Reserved", "True",
                                               counters("0102h", "0304h", "0000h", "0000h")));
}

// 0x33 is 0011 0011, with 01 in bits 1-2 and 10 in bits 3-4, so swapping the two boot options
// would be noticed. These views print counters in decimal and turn 0xFFFF into null or Unknown,
// where the fragment prints ffffh.
TEST(SystemResetFieldsTest, CapabilitiesSplitAndTheCounters) {
    // Enabled, the OS after a reset, system utilities at the limit, a
    // watchdog; the timeout is unknown.
    const std::vector<uint8_t> table = table_of(23, layout(0x33, 0x012C, 10, 5, 0xFFFF));
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":23,"name":"System Reset","length":13,)j"
              R"j("system_reset_enabled":true,)j"
              R"j("boot_option":{"code":1,"name":"Operating System"},)j"
              R"j("boot_option_on_limit":{"code":2,"name":"System utilities"},)j"
              R"j("watchdog_timer_present":true,"reset_count":300,"reset_limit":10,)j"
              R"j("timer_interval_minutes":5,"timeout_minutes":null})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 23 (System Reset), 13 bytes\n"
                              "\tSystem Reset Enabled: Yes\n"
                              "\tBoot Option: Operating System\n"
                              "\tBoot Option on Limit: System utilities\n"
                              "\tWatchdog Timer Present: Yes\n"
                              "\tReset Count: 300\n"
                              "\tReset Limit: 10\n"
                              "\tTimer Interval: 5 min\n"
                              "\tTimeout: Unknown\n");
}

TEST(SystemResetFieldsTest, ReservedBitsUnknownCountersAndAShortStructure) {
    // Reserved boot options (code 0) and the reserved bits 6 and 7; every
    // counter unknown.
    EXPECT_EQ(json_of(table_of(23, layout(0xC0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF))),
              R"j({"handle":0,"type":23,"name":"System Reset","length":13,)j"
              R"j("system_reset_enabled":false,"boot_option":{"code":0,"name":null},)j"
              R"j("boot_option_on_limit":{"code":0,"name":null},)j"
              R"j("watchdog_timer_present":false,"reset_count":null,"reset_limit":null,)j"
              R"j("timer_interval_minutes":null,"timeout_minutes":null})j");
    // The length is 4 + 1 + 2 + 2 + 1 = 10, so the interval has only its low byte. Here a word cut
    // in half is left out, unlike in FillType23, and so is the timeout. A missing member means the
    // field is absent; null means it is present but has no known value.
    EXPECT_EQ(json_of(table_of(23, Fields{0x1E}.u16(0).u16(1).u8(0x05))),
              R"j({"handle":0,"type":23,"name":"System Reset","length":10,)j"
              R"j("system_reset_enabled":false,"boot_option":{"code":3,"name":"Do not reboot"},)j"
              R"j("boot_option_on_limit":{"code":3,"name":"Do not reboot"},)j"
              R"j("watchdog_timer_present":false,"reset_count":0,"reset_limit":1})j");
}

} // namespace
} // namespace veltrac::testing
