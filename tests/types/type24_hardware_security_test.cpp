// SPDX-License-Identifier: MIT
// Hardware Security (type 24).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks the decoding of a type 24 structure, whose single settings byte packs four two-bit
// statuses with the power-on password in the top bits and the front panel reset in the lowest. The
// same byte is followed through the tagged fragment, the record, the JSON and the text. Structures
// without the byte are covered too, and there the outputs differ: the fragment keeps empty
// elements while the JSON drops the members.
TEST(HardwareSecurityTest, PrintsTheHighBitsFirst) {
    // Power-on 00, keyboard 01, administrator 10, front panel 11.
    const std::vector<uint8_t> table = table_of(24, Fields{0x1B});
    EXPECT_EQ(fragments_of(table),
              "<HardwareSecurity>\t\t<PowerOnPasswordStatus>Disabled</PowerOnPasswordStatus>"
              "\t\t<KeyBoardPasswordStatus>Enabled</KeyBoardPasswordStatus>"
              "\t\t<AdministratorPasswordStatus>Not Implemented</AdministratorPasswordStatus>"
              "\t\t<FrontPanelResetStatus>Unknown</FrontPanelResetStatus>\t\t</HardwareSecurity>");
    const auto r = record_of<Type24Record>(table, 24);
    EXPECT_STREQ(r.PowerOnPasswordStatus, "Disabled");
    EXPECT_STREQ(r.KeyBoardPasswordStatus, "Enabled");
    EXPECT_STREQ(r.AdministratorPasswordStatus, "Not Implemented");
    EXPECT_STREQ(r.FrontPanelResetStatus, "Unknown");
}

// The codes are 0 Disabled, 1 Enabled, 2 Not Implemented and 3 Unknown. 0xE4 is 11 10 01 00 and
// 0x1B is 00 01 10 11, so between them these two rows give each field two different codes and
// would expose a reversed field order.
TEST(HardwareSecurityTest, EachPairOfBitsSelectsItsStatus) {
    struct Case {
        uint8_t settings;
        const char *power_on, *keyboard, *administrator, *front_panel;
    };
    const Case cases[] = {
        {0x00, "Disabled", "Disabled", "Disabled", "Disabled"},
        {0x40, "Enabled", "Disabled", "Disabled", "Disabled"},
        {0xE4, "Unknown", "Not Implemented", "Enabled", "Disabled"},
        {0x1B, "Disabled", "Enabled", "Not Implemented", "Unknown"},
        {0xFF, "Unknown", "Unknown", "Unknown", "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.settings));
        const auto r = record_of<Type24Record>(table_of(24, Fields{c.settings}), 24);
        EXPECT_STREQ(r.PowerOnPasswordStatus, c.power_on);
        EXPECT_STREQ(r.KeyBoardPasswordStatus, c.keyboard);
        EXPECT_STREQ(r.AdministratorPasswordStatus, c.administrator);
        EXPECT_STREQ(r.FrontPanelResetStatus, c.front_panel);
    }
}

// The settings byte is at offset 4, so a length of 4 covers the header alone. The image still
// holds 0xFF there; reading it in spite of the length would print Unknown four times.
TEST(HardwareSecurityTest, LengthWithoutTheSettingsLeavesEveryStatusEmpty) {
    const std::vector<uint8_t> image = table_of(24, Fields{0xFF});
    Type24Record r;
    // The record is not initialised beforehand, so the empty texts expected below have to be
    // written by FillType24 before FormXMLString_Type24 reads them.
    FillType24(image.data(), static_cast<int32_t>(image.size()), 4, &r);
    FormXMLString_Type24(&r);
    EXPECT_EQ(std::string(szXMLTags),
              "<HardwareSecurity>\t\t<PowerOnPasswordStatus></PowerOnPasswordStatus>"
              "\t\t<KeyBoardPasswordStatus></KeyBoardPasswordStatus>"
              "\t\t<AdministratorPasswordStatus></AdministratorPasswordStatus>"
              "\t\t<FrontPanelResetStatus></FrontPanelResetStatus>\t\t</HardwareSecurity>");
}

// 0x1B holds the codes 0, 1, 2 and 3 from the top bits down, so each JSON member shows a different
// code and name.
TEST(HardwareSecurityFieldsTest, FourSettingsFromTheHighBitsDown) {
    const std::vector<uint8_t> table = table_of(24, Fields{0x1B});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":24,"name":"Hardware Security","length":5,)j"
              R"j("power_on_password_status":{"code":0,"name":"Disabled"},)j"
              R"j("keyboard_password_status":{"code":1,"name":"Enabled"},)j"
              R"j("administrator_password_status":{"code":2,"name":"Not Implemented"},)j"
              R"j("front_panel_reset_status":{"code":3,"name":"Unknown"}})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 24 (Hardware Security), 5 bytes\n"
                              "\tPower-on Password Status: Disabled\n"
                              "\tKeyboard Password Status: Enabled\n"
                              "\tAdministrator Password Status: Not Implemented\n"
                              "\tFront Panel Reset Status: Unknown\n");
}

// 0x93 is 10 01 00 11: codes 2, 1, 0 and 3, an order that neither rises nor falls. With no
// settings byte the length is 4 and the JSON ends after the header members.
TEST(HardwareSecurityFieldsTest, EachSettingHasItsOwnBits) {
    EXPECT_EQ(json_of(table_of(24, Fields{0x93})),
              R"j({"handle":0,"type":24,"name":"Hardware Security","length":5,)j"
              R"j("power_on_password_status":{"code":2,"name":"Not Implemented"},)j"
              R"j("keyboard_password_status":{"code":1,"name":"Enabled"},)j"
              R"j("administrator_password_status":{"code":0,"name":"Disabled"},)j"
              R"j("front_panel_reset_status":{"code":3,"name":"Unknown"}})j");
    // A structure too short for the settings byte has no fields.
    EXPECT_EQ(json_of(table_of(24, Fields{})),
              R"j({"handle":0,"type":24,"name":"Hardware Security","length":4})j");
}

} // namespace
} // namespace veltrac::testing
