// Cooling Device (type 27).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

std::string fragment(const std::string &probe, const std::string &type, const std::string &status,
                     const std::string &group, const std::string &speed) {
    return "<CoolingDevice>\t\t<TempratureProbeHandle>" + probe +
           "</TempratureProbeHandle>\t\t<DeviceTypeAndStatus>\t\t<DeviceType>" + type +
           "</DeviceType>\t\t<Status>" + status +
           "</Status>\t\t</DeviceTypeAndStatus>\t\t<CoolingUnitGroup>" + group +
           "</CoolingUnitGroup>\t\t<NominalSpeed>" + speed + "</NominalSpeed>\t\t</CoolingDevice>";
}

// Offsets 0x04 to 0x0B: watched by probe 0x1C01, a chip fan that is Ok, in
// cooling unit group 0x1A.
Fields fan(uint16_t probe = 0x1C01, uint8_t type_and_status = 0x65) {
    return Fields().u16(probe).u8(type_and_status).u8(0x1A).u32(0xDEADBEEF);
}

TEST(CoolingDeviceTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(27, fan().u16(0x0BB8));
    EXPECT_EQ(fragments_of(table), fragment("7169", "Chip Fan", "Ok", "1a", "bb8"));
    const auto r = record_of<Type27Record>(table, 27);
    EXPECT_STREQ(r.TempratureProbeHandle, "7169");
    EXPECT_STREQ(r.DeviceType, "Chip Fan");
    EXPECT_STREQ(r.Status, "Ok");
    EXPECT_EQ(r.CoolingUnitGroup, 0x1Au);
    EXPECT_EQ(r.NominalSpeed, 3000u);
}

TEST(CoolingDeviceTest, TwelveByteLayoutHasNoNominalSpeed) {
    EXPECT_EQ(fragments_of(table_of(27, fan())), fragment("7169", "Chip Fan", "Ok", "1a", "0"));
}

TEST(CoolingDeviceTest, ProbeHandleAndSpeed) {
    EXPECT_EQ(fragments_of(table_of(27, fan(0xFFFF).u16(0x8000))),
              fragment("No Probe is provided", "Chip Fan", "Ok", "1a", "8000"));
    EXPECT_EQ(fragments_of(table_of(27, fan(0x0100).u16(0xFFFF))),
              fragment("256", "Chip Fan", "Ok", "1a", "ffff"));
    EXPECT_EQ(fragments_of(table_of(27, fan(0xFFFE))),
              fragment("65534", "Chip Fan", "Ok", "1a", "0"));
}

TEST(CoolingDeviceTest, DeviceTypeAndStatusCodes) {
    struct Case {
        uint8_t byte;
        const char *type;
        const char *status;
    };
    const Case cases[] = {
        {0x00, "", ""},
        {0x21, "Other", "Other"},
        {0x47, "Power Supply Fan", "UnKnown"},
        {0x89, "Intergrated Refrigeration", "Non-Critical"},
        {0xAA, "Active Cooling", "Critical"},
        {0xCB, "Passive Cooling", "Non-Recoverable"},
        {0x0C, "Out of spec (0x0c)", ""},
        {0x10, "Out of spec (0x10)", ""},
        {0xE3, "Fan", "Out of spec (0x07)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type27Record>(table_of(27, fan(1, c.byte)), 27);
        EXPECT_STREQ(r.DeviceType, c.type) << "byte " << int(c.byte);
        EXPECT_STREQ(r.Status, c.status) << "byte " << int(c.byte);
    }
}

} // namespace
} // namespace veltrac::testing
