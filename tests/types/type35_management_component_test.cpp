// SPDX-License-Identifier: MIT
// Management Device Component (type 35).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks the three handles and the description of a type 35 structure, in the XML fragment with
// its Type35Record and in the JSON and text documents. layout() gives the full 11-byte form, and
// the last test builds a shorter one by hand. What needs care is the base of each handle and the
// meaning of 0xFFFF, since both depend on the field and on the rendering. Documents are compared
// whole, so members that should be absent are checked too.
std::string fragment(const std::string &description, const std::string &device,
                     const std::string &component, const std::string &threshold) {
    return "<ManagementDeviceComponent>\t\t<Description>" + description +
           "</Description>\t\t<ManagementDeviceHandle>" + device +
           "</ManagementDeviceHandle>\t\t<ComponentHandle>" + component +
           "</ComponentHandle>\t\t<ThresholdHandle>" + threshold +
           "</ThresholdHandle>\t\t</ManagementDeviceComponent>";
}

Fields layout(uint8_t description, uint16_t device, uint16_t component, uint16_t threshold) {
    return Fields{description}.u16(device).u16(component).u16(threshold);
}

// The device and threshold handles share the value 0x002A so that only the base can tell them
// apart: "2a" against "42".
TEST(ManagementComponentTest, HandlesInHexThresholdInDecimal) {
    const std::vector<uint8_t> table =
        table_of(35, layout(1, 0x002A, 0x1A2B, 0x002A), {"CPU1 Temperature"});
    EXPECT_EQ(fragments_of(table), fragment("CPU1 Temperature", "2a", "1a2b", "42"));
    const auto r = record_of<Type35Record>(table, 35);
    EXPECT_STREQ(r.Description, "CPU1 Temperature");
    EXPECT_EQ(r.ManagementDeviceHandle, 0x2Au);
    EXPECT_EQ(r.ComponentHandle, 0x1A2Bu);
    // The record keeps this handle as text, since it may hold a phrase in place of a number; the
    // other two are numeric.
    EXPECT_STREQ(r.ThresholdHandle, "42");
}

// 0xFFFE is still an ordinary handle, printed as 65534; only 0xFFFF turns into the phrase.
TEST(ManagementComponentTest, ThresholdHandle) {
    const std::pair<uint16_t, const char *> cases[] = {
        {0x0000, "0"},
        {0x2400, "9216"},
        {0xFFFE, "65534"},
        {0xFFFF, "no Threshold Data available"},
    };
    for (const auto &[handle, text] : cases) {
        const auto r = record_of<Type35Record>(table_of(35, layout(0, 0, 0, handle)), 35);
        EXPECT_STREQ(r.ThresholdHandle, text) << "handle " << handle;
    }
    // The special meaning belongs to the threshold alone: the same 0xFFFF in the other two handles
    // prints as "ffff".
    EXPECT_EQ(fragments_of(table_of(35, layout(0, 0xFFFF, 0xFFFF, 0xFFFF))),
              fragment("", "ffff", "ffff", "no Threshold Data available"));
}

// 0 names no string and 255 names one the set does not have; neither may fall back to "Unused".
TEST(ManagementComponentTest, AbsentDescriptionStaysEmpty) {
    for (uint8_t number : {0, 255})
        EXPECT_EQ(fragments_of(table_of(35, layout(number, 1, 2, 3), {"Unused"})),
                  fragment("", "1", "2", "3"));
}

// The record holds the brackets as they are, and "AND" for the ampersand; the entities appear only
// in the fragment.
TEST(ManagementComponentTest, DescriptionIsEscapedInTheDocumentOnly) {
    const std::vector<uint8_t> table =
        table_of(35, layout(1, 0x2200, 0x1C00, 0xFFFF), {"<Fan & Temp>"});
    EXPECT_EQ(fragments_of(table),
              fragment("&lt;Fan AND Temp&gt;", "2200", "1c00", "no Threshold Data available"));
    EXPECT_STREQ(record_of<Type35Record>(table, 35).Description, "<Fan AND Temp>");
}

// JSON writes all three handles in decimal, 0x2200 = 8704, 0x1C00 = 7168 and 0x2400 = 9216. The
// text form writes them all in hex, the threshold included, unlike the XML.
TEST(ManagementComponentFieldsTest, WholeStructure) {
    const std::vector<uint8_t> table =
        table_of(35, layout(1, 0x2200, 0x1C00, 0x2400), {"CPU0 Temperature"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":35,"name":"Management Device Component","length":11,)j"
              R"j("description":"CPU0 Temperature","management_device_handle":8704,)j"
              R"j("component_handle":7168,"threshold_handle":9216})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 35 (Management Device Component), 11 bytes\n"
                              "\tDescription: CPU0 Temperature\n"
                              "\tManagement Device Handle: 0x2200\n"
                              "\tComponent Handle: 0x1c00\n"
                              "\tThreshold Handle: 0x2400\n");
}

// JSON keeps the key with a null value and the text form says "None", so a reader can tell this
// from a structure too short to have the field.
TEST(ManagementComponentFieldsTest, WithoutThresholdData) {
    // 0xFFFF: the component has no threshold data.
    const std::vector<uint8_t> table = table_of(35, layout(1, 0x2201, 0x1B00, 0xFFFF), {"Fan 1"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":35,"name":"Management Device Component","length":11,)j"
              R"j("description":"Fan 1","management_device_handle":8705,)j"
              R"j("component_handle":6912,"threshold_handle":null})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 35 (Management Device Component), 11 bytes\n"
                              "\tDescription: Fan 1\n"
                              "\tManagement Device Handle: 0x2201\n"
                              "\tComponent Handle: 0x1b00\n"
                              "\tThreshold Handle: None\n");
}

TEST(ManagementComponentFieldsTest, OlderStructureEndsBeforeTheThresholdHandle) {
    const std::vector<uint8_t> table = table_of(35, Fields{0}.u16(0x2200).u16(0x1C00));
    // Checks the stored length byte first: 4 + 1 + 2 + 2 = 9. If the table were not the short
    // form, the comparison below would prove nothing, so the test stops here.
    ASSERT_EQ(table[1], 9);
    // The threshold key is missing, not null: null is kept for a stored 0xFFFF. The null
    // description comes from string number 0.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":35,"name":"Management Device Component","length":9,)j"
              R"j("description":null,"management_device_handle":8704,"component_handle":7168})j");
}

} // namespace
} // namespace veltrac::testing
