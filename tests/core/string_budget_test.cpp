// SPDX-License-Identifier: MIT
// A string that a structure's fields name again and again: shown in full
// while the structure's string budget lasts (four times its string set and
// 1 KiB), null after it, so that no table multiplies into a huge document.

#include <gtest/gtest.h>

#include <string>

#include "document.hpp"

namespace veltrac::testing {
namespace {

// An on-board devices structure of `devices` video devices, each described
// by string 1.
std::vector<uint8_t> devices_naming_one_string(int devices, const std::string &text) {
    std::vector<uint8_t> entries;
    for (int i = 0; i < devices; ++i) {
        entries.push_back(0x83);
        entries.push_back(1);
    }
    tables::Fields f;
    f.bytes(entries);
    return tables::TableBuilder().add(10, f, {text}).bytes();
}

std::string device(const std::string &description) {
    return R"j({"device_type":{"code":3,"name":"Video"},"enabled":true,"description_string":)j" +
           description + "}";
}

TEST(StringBudgetTest, ARepeatedLongStringIsShownUntilTheBudgetEnds) {
    // 3,000 bytes named six times: five fit in 4 x 3,002 + 4,096 bytes.
    const std::string text(3000, 'x');
    const std::string shown = device('"' + text + '"');
    const std::string hidden = device("null");
    EXPECT_EQ(
        json_of(devices_naming_one_string(6, text)),
        R"j({"handle":0,"type":10,"name":"On Board Devices Information","length":16,"devices":[)j" +
            shown + "," + shown + "," + shown + "," + shown + "," + shown + "," + hidden + "]}");
    std::string block =
        "Handle 0x0000, type 10 (On Board Devices Information), 16 bytes\n\tDevices:\n";
    for (int i = 1; i <= 6; ++i)
        block += "\t\tDevice " + std::to_string(i) +
                 ":\n\t\t\tDevice Type: Video\n\t\t\tEnabled: Yes\n\t\t\tDescription String: " +
                 (i <= 5 ? text : "Repeated String Not Shown") + "\n";
    EXPECT_EQ(text_of(devices_naming_one_string(6, text)), block);
}

TEST(StringBudgetTest, ShortStringsNamedOftenAreAllShown) {
    // The common case: one short string shared by many fields.
    const std::vector<uint8_t> table = devices_naming_one_string(100, "To Be Filled By O.E.M.");
    const std::string json = json_of(table);
    EXPECT_EQ(json.find("null"), std::string::npos) << json;
}

} // namespace
} // namespace veltrac::testing
