// Hardware Security (type 24).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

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

TEST(HardwareSecurityTest, LengthWithoutTheSettingsLeavesEveryStatusEmpty) {
    const std::vector<uint8_t> image = table_of(24, Fields{0xFF});
    Type24Record r;
    FillType24(image.data(), static_cast<int32_t>(image.size()), 4, &r);
    FormXMLString_Type24(&r);
    EXPECT_EQ(std::string(szXMLTags),
              "<HardwareSecurity>\t\t<PowerOnPasswordStatus></PowerOnPasswordStatus>"
              "\t\t<KeyBoardPasswordStatus></KeyBoardPasswordStatus>"
              "\t\t<AdministratorPasswordStatus></AdministratorPasswordStatus>"
              "\t\t<FrontPanelResetStatus></FrontPanelResetStatus>\t\t</HardwareSecurity>");
}

} // namespace
} // namespace veltrac::testing
