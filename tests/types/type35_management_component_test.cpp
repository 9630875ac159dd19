// Management Device Component (type 35).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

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

TEST(ManagementComponentTest, HandlesInHexThresholdInDecimal) {
    const std::vector<uint8_t> table =
        table_of(35, layout(1, 0x002A, 0x1A2B, 0x002A), {"CPU1 Temperature"});
    EXPECT_EQ(fragments_of(table), fragment("CPU1 Temperature", "2a", "1a2b", "42"));
    const auto r = record_of<Type35Record>(table, 35);
    EXPECT_STREQ(r.Description, "CPU1 Temperature");
    EXPECT_EQ(r.ManagementDeviceHandle, 0x2Au);
    EXPECT_EQ(r.ComponentHandle, 0x1A2Bu);
    EXPECT_STREQ(r.ThresholdHandle, "42");
}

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
    EXPECT_EQ(fragments_of(table_of(35, layout(0, 0xFFFF, 0xFFFF, 0xFFFF))),
              fragment("", "ffff", "ffff", "no Threshold Data available"));
}

TEST(ManagementComponentTest, AbsentDescriptionStaysEmpty) {
    for (uint8_t number : {0, 255})
        EXPECT_EQ(fragments_of(table_of(35, layout(number, 1, 2, 3), {"Unused"})),
                  fragment("", "1", "2", "3"));
}

TEST(ManagementComponentTest, DescriptionIsEscapedInTheDocumentOnly) {
    const std::vector<uint8_t> table =
        table_of(35, layout(1, 0x2200, 0x1C00, 0xFFFF), {"<Fan & Temp>"});
    EXPECT_EQ(fragments_of(table),
              fragment("&lt;Fan AND Temp&gt;", "2200", "1c00", "no Threshold Data available"));
    EXPECT_STREQ(record_of<Type35Record>(table, 35).Description, "<Fan AND Temp>");
}

} // namespace
} // namespace veltrac::testing
