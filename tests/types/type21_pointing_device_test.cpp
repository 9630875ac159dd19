// Built-in Pointing Device (type 21).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

std::string fragment(const std::string &type, const std::string &interface,
                     const std::string &buttons) {
    return "<BuildInPointingDevice>\t\t<Type>" + type + "</Type>\t\t<Interface>" + interface +
           "</Interface>\t\t<NoOfButtons>" + buttons + "</NoOfButtons>\t\t</BuildInPointingDevice>";
}

TEST(PointingDeviceTest, PrintsTypeInterfaceAndButtons) {
    const std::vector<uint8_t> table = table_of(21, Fields{0x03, 0x04, 0x02});
    EXPECT_EQ(fragments_of(table), fragment("Mouse", "PS/2", "2"));
    const auto r = record_of<Type21Record>(table, 21);
    EXPECT_STREQ(r.Type, "Mouse");
    EXPECT_STREQ(r.Interface, "PS/2");
    EXPECT_EQ(r.NoOfButtons, 2u);
}

TEST(PointingDeviceTest, CodesSelectTheirEntryMinusOne) {
    struct Case {
        uint8_t type, interface;
        const char *type_text;
        const char *interface_text;
    };
    const Case cases[] = {
        {0, 0, "", ""},
        {1, 1, "Other", "Other"},
        {2, 2, "UnKnown", "UnKnown"},
        {9, 11, "Optical Sensor", "USB"},
        {10, 12, "Out of spec (0x0a)", "Out of spec (0x0c)"},
        {0xFF, 0xA0, "Out of spec (0xff)", "Out of spec (0xa0)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type21Record>(table_of(21, Fields{c.type, c.interface, 3}), 21);
        EXPECT_STREQ(r.Type, c.type_text) << "type " << int(c.type);
        EXPECT_STREQ(r.Interface, c.interface_text) << "interface " << int(c.interface);
    }
    EXPECT_EQ(fragments_of(table_of(21, Fields{0, 0, 255})), fragment("", "", "255"));
}

TEST(PointingDeviceTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(21, Fields{0x07, 0x0B, 0x05});
    Type21Record r;
    std::memset(&r, 0x5A, sizeof r);
    FillType21(image.data(), static_cast<int32_t>(image.size()), 6, &r);
    EXPECT_EQ(r.NoOfButtons, 0u) << "the button count lies past a 6-byte length";
    FillType21(image.data(), static_cast<int32_t>(image.size()), 7, &r);
    FormXMLString_Type21(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("Touch Pad", "USB", "5"));
}

} // namespace
} // namespace veltrac::testing
