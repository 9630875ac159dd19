// SPDX-License-Identifier: MIT
// Built-in Pointing Device (type 21).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Builds the exact XML text a decoded pointing device should give, so that tests can compare whole
// strings, tabs included. The tests pack a few field bytes into a type 21 table and read it back
// along two paths. The first group checks the fixed record and the XML made from it, and the
// second checks the JSON and text output. The two paths do not share one set of names: interface
// code 9 has a name in the record path but none in the field path.
std::string fragment(const std::string &type, const std::string &interface,
                     const std::string &buttons) {
    return "<BuildInPointingDevice>\t\t<Type>" + type + "</Type>\t\t<Interface>" + interface +
           "</Interface>\t\t<NoOfButtons>" + buttons + "</NoOfButtons>\t\t</BuildInPointingDevice>";
}

TEST(PointingDeviceTest, PrintsTypeInterfaceAndButtons) {
    // The three bytes follow the 4-byte structure header, so they sit at offsets 4, 5 and 6: type,
    // interface and button count.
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
    // Code 0 gives empty text, and code n takes entry n - 1, so type 9 reaches the last name and
    // 10 falls through to the out-of-spec text with the code in hex. Interfaces have two named
    // ranges, up to 0x0B and 0xA0 to 0xA4, and the rows probe just outside them with 0x0C, 0x9F
    // and 0xA5.
    const Case cases[] = {
        {0, 0, "", ""},
        {1, 1, "Other", "Other"},
        {2, 2, "UnKnown", "UnKnown"},
        // Interfaces 9 to 11 keep the 1.0 table's last three entries.
        {9, 11, "Optical Sensor", "USB"},
        {10, 12, "Out of spec (0x0a)", "Out of spec (0x0c)"},
        // The standard's codes from 0xA0 are named from the complete table.
        {0xFF, 0xA0, "Out of spec (0xff)", "Bus mouse DB-9"},
        {3, 0xA1, "Mouse", "Bus mouse micro-DIN"},
        {3, 0xA2, "Mouse", "USB"},
        {7, 0xA3, "Touch Pad", "I2C"},
        {7, 0xA4, "Touch Pad", "SPI"},
        {7, 0xA5, "Touch Pad", "Out of spec (0xa5)"},
        {7, 0x9F, "Touch Pad", "Out of spec (0x9f)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type21Record>(table_of(21, Fields{c.type, c.interface, 3}), 21);
        // The cast matters because a uint8_t would stream as a character instead of a number.
        EXPECT_STREQ(r.Type, c.type_text) << "type " << int(c.type);
        EXPECT_STREQ(r.Interface, c.interface_text) << "interface " << int(c.interface);
    }
    // Empty names still print their elements, and a count of 255 is printed as a plain number, not
    // treated as unknown.
    EXPECT_EQ(fragments_of(table_of(21, Fields{0, 0, 255})), fragment("", "", "255"));
    EXPECT_EQ(fragments_of(table_of(21, Fields{7, 0xA3, 2})), fragment("Touch Pad", "I2C", "2"));
}

TEST(PointingDeviceTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(21, Fields{0x07, 0x0B, 0x05});
    Type21Record r;
    // Filling the record with a non-zero pattern proves that the zero checked below was written by
    // the fill and was not there already.
    std::memset(&r, 0x5A, sizeof r);
    // The third argument is the structure length. With 6, only offsets 4 and 5 lie inside the
    // structure, although the image itself holds the button byte at offset 6.
    FillType21(image.data(), static_cast<int32_t>(image.size()), 6, &r);
    EXPECT_EQ(r.NoOfButtons, 0u) << "the button count lies past a 6-byte length";
    FillType21(image.data(), static_cast<int32_t>(image.size()), 7, &r);
    // The formatter leaves its result in the shared szXMLTags buffer, so the text has to be read
    // before anything else formats into it.
    FormXMLString_Type21(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("Touch Pad", "USB", "5"));
}

TEST(PointingDeviceFieldsTest, TypeInterfaceAndButtons) {
    // The same I2C code, 0xA3, appears below as decimal 163 in JSON, while the text output shows
    // the name alone.
    const std::vector<uint8_t> table = table_of(21, Fields{0x07, 0xA3, 0x03});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":21,"name":"Built-in Pointing Device","length":7,)j"
              R"j("device_type":{"code":7,"name":"Touch Pad"},)j"
              R"j("interface":{"code":163,"name":"I2C"},"number_of_buttons":3})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 21 (Built-in Pointing Device), 7 bytes\n"
                              "\tType: Touch Pad\n"
                              "\tInterface: I2C\n"
                              "\tNumber of Buttons: 3\n");
}

TEST(PointingDeviceFieldsTest, EveryVersionsCodesAndTheReservedOnes) {
    struct Case {
        uint8_t type, interface;
        const char *members;
    };
    // In JSON a code without a name keeps its number and gets a null name; this holds for 0 as
    // well as for codes past the tables. Type 2 is spelled "Unknown" here, unlike the "UnKnown" of
    // the record path.
    const Case cases[] = {
        {0x00, 0x00,
         R"j("device_type":{"code":0,"name":null},"interface":{"code":0,"name":null})j"},
        {0x09, 0x08,
         R"j("device_type":{"code":9,"name":"Optical Sensor"},)j"
         R"j("interface":{"code":8,"name":"ADB (Apple Desktop Bus)"})j"},
        // 0x09 to 0x9F name no interface; the high codes start at 0xA0.
        {0x0A, 0x09,
         R"j("device_type":{"code":10,"name":null},"interface":{"code":9,"name":null})j"},
        {0x02, 0xA0,
         R"j("device_type":{"code":2,"name":"Unknown"},)j"
         R"j("interface":{"code":160,"name":"Bus mouse DB-9"})j"},
        {0x03, 0xA2,
         R"j("device_type":{"code":3,"name":"Mouse"},"interface":{"code":162,"name":"USB"})j"},
        {0x03, 0xA4,
         R"j("device_type":{"code":3,"name":"Mouse"},"interface":{"code":164,"name":"SPI"})j"},
        {0xFF, 0xA5,
         R"j("device_type":{"code":255,"name":null},"interface":{"code":165,"name":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", interface " +
                     std::to_string(c.interface));
        EXPECT_EQ(json_of(table_of(21, Fields{c.type, c.interface, 0})),
                  std::string(R"j({"handle":0,"type":21,"name":"Built-in Pointing Device",)j"
                              R"j("length":7,)j") +
                      c.members + R"j(,"number_of_buttons":0})j");
    }
    // Where JSON has a null name, the text output falls back to the code in hex.
    EXPECT_EQ(text_of(table_of(21, Fields{0x0A, 0x09, 0})),
              "Handle 0x0000, type 21 (Built-in Pointing Device), 7 bytes\n"
              "\tType: Out of spec (0x0a)\n"
              "\tInterface: Out of spec (0x09)\n"
              "\tNumber of Buttons: 0\n");
}

TEST(PointingDeviceFieldsTest, AShortStructureHasNoButtonCount) {
    // Two field bytes make the length 6, so the button count is left out of the JSON altogether,
    // not reported as null or 0.
    EXPECT_EQ(json_of(table_of(21, Fields{0x03, 0x04})),
              R"j({"handle":0,"type":21,"name":"Built-in Pointing Device","length":6,)j"
              R"j("device_type":{"code":3,"name":"Mouse"},)j"
              R"j("interface":{"code":4,"name":"PS/2"}})j");
}

} // namespace
} // namespace veltrac::testing
