// Portable Battery (type 22): no built-in formatter; the record reaches the
// caller through the array and, in the XML path, through the XML callback.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

const std::vector<std::string> kStrings = {
    "Rear bay", "Northgate Cells", "03/14/2008", "NC-55120", "RB-4800", "LION", "1.1"};

struct Battery {
    uint8_t chemistry = 6; // Lithium-ion
    uint16_t capacity = 4800;
    uint16_t voltage = 11100;
    uint8_t max_error = 3;
    uint8_t sbds_chemistry = 6;
    uint8_t multiplier = 10;
};

// The 26-byte structure: location, manufacturer, date, serial and device
// name strings 1 to 5, SBDS version string 7.
Fields battery(const Battery &b = {}) {
    return Fields{1, 2, 3, 4, 5}
        .u8(b.chemistry)
        .u16(b.capacity)
        .u16(b.voltage)
        .u8(7)
        .u8(b.max_error)
        .u16(0x2A17)
        .u16(0x3867)
        .u8(b.sbds_chemistry)
        .u8(b.multiplier)
        .u32(0xCAFE0001);
}

// Formats a battery record the way a caller of the library might.
extern "C" int battery_xml(uint32_t type, void *record, uint32_t) {
    if (type != 22) return 0;
    const auto *r = static_cast<const Type22Record *>(record);
    std::snprintf(szXMLTags, sizeof szXMLTags,
                  "<PortableBattery><Location>%s</Location><DeviceChemistry>%s</DeviceChemistry>"
                  "<DesignCapacity>%s</DesignCapacity><DesignVoltage>%s</DesignVoltage>"
                  "<MaximumError>%s</MaximumError><SBDSSerialNumber>%u</SBDSSerialNumber>"
                  "</PortableBattery>",
                  r->Location, r->DeviceChemistry, r->DesignCapacity, r->DesignVoltage,
                  r->MaximumErrorInBatteryData, r->SBDSSerialNumber);
    return 0;
}

TEST(PortableBatteryTest, RecordHoldsEveryField) {
    const std::vector<uint8_t> table = table_of(22, battery(), kStrings);
    ASSERT_EQ(table[1], 26);
    const auto r = record_of<Type22Record>(table, 22);
    EXPECT_STREQ(r.Location, "Rear bay");
    EXPECT_STREQ(r.Manufacturer, "Northgate Cells");
    EXPECT_STREQ(r.ManufactureDate, "03/14/2008");
    EXPECT_STREQ(r.SerialNo, "NC-55120");
    EXPECT_STREQ(r.DeviceName, "RB-4800");
    EXPECT_STREQ(r.DeviceChemistry, "Lithium-ion");
    EXPECT_STREQ(r.DesignCapacity, "48000 mWatt-hours ");
    EXPECT_STREQ(r.DesignVoltage, "11100 mVolts");
    EXPECT_STREQ(r.SBDSVersionNumber, "1.1");
    EXPECT_STREQ(r.MaximumErrorInBatteryData, "3 percentage ");
    EXPECT_EQ(r.SBDSSerialNumber, 0x2A17u);
    EXPECT_EQ(r.SBDSManufactureDate, 0x3867u);
    EXPECT_STREQ(r.SBDSDeviceChemistry, "LION");
    EXPECT_EQ(r.DesignCapacityMultiplier, 10u);
    EXPECT_EQ(r.OEMSpecific, 0xCAFE0001u);
}

TEST(PortableBatteryTest, CapacityVoltageAndErrorTexts) {
    struct Case {
        Battery battery;
        const char *capacity, *voltage, *error;
    };
    const Case cases[] = {
        {{.capacity = 0x0FA0, .multiplier = 10},
         "40000 mWatt-hours ",
         "11100 mVolts",
         "3 percentage "},
        {{.capacity = 0x0FA0, .multiplier = 0}, "Unknown", "11100 mVolts", "3 percentage "},
        {{.capacity = 0, .multiplier = 10}, "Unknown", "11100 mVolts", "3 percentage "},
        {{.capacity = 0xFFFF, .multiplier = 0xFF},
         "16711425 mWatt-hours ",
         "11100 mVolts",
         "3 percentage "},
        {{.voltage = 0}, "48000 mWatt-hours ", "Unknown", "3 percentage "},
        {{.voltage = 0x2EE0}, "48000 mWatt-hours ", "12000 mVolts", "3 percentage "},
        {{.max_error = 0}, "48000 mWatt-hours ", "11100 mVolts", "0 percentage "},
        {{.max_error = 100}, "48000 mWatt-hours ", "11100 mVolts", "100 percentage "},
        {{.max_error = 101}, "48000 mWatt-hours ", "11100 mVolts", "Unknown "},
        {{.max_error = 0xFF}, "48000 mWatt-hours ", "11100 mVolts", "Unknown "},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> table = table_of(22, battery(c.battery), kStrings);
        const auto r = record_of<Type22Record>(table, 22);
        EXPECT_STREQ(r.DesignCapacity, c.capacity);
        EXPECT_STREQ(r.DesignVoltage, c.voltage);
        EXPECT_STREQ(r.MaximumErrorInBatteryData, c.error);
        // The XML callback sees the same record.
        EXPECT_EQ(fragments_of(table, nullptr, battery_xml),
                  std::string("<PortableBattery><Location>Rear bay</Location>"
                              "<DeviceChemistry>Lithium-ion</DeviceChemistry><DesignCapacity>") +
                      c.capacity + "</DesignCapacity><DesignVoltage>" + c.voltage +
                      "</DesignVoltage><MaximumError>" + c.error +
                      "</MaximumError><SBDSSerialNumber>10775</SBDSSerialNumber>"
                      "</PortableBattery>");
    }
}

TEST(PortableBatteryTest, WithoutAnXmlCallbackTheDocumentHasNoBattery) {
    const std::vector<uint8_t> table =
        TableBuilder().add(22, battery(), kStrings).add(21, Fields{3, 4, 2}).bytes();
    EXPECT_EQ(fragments_of(table), "<BuildInPointingDevice>\t\t<Type>Mouse</Type>\t\t<Interface>"
                                   "PS/2</Interface>\t\t<NoOfButtons>2</NoOfButtons>\t\t"
                                   "</BuildInPointingDevice>");
}

TEST(PortableBatteryTest, ChemistryCodeAndSbdsChemistryString) {
    struct Case {
        uint8_t chemistry, sbds;
        const char *device_chemistry, *sbds_chemistry;
    };
    const Case cases[] = {
        {2, 6, "Unknown", "LION"},
        {2, 0, "Unknown", ""},
        {0, 6, "", "LION"},
        {8, 255, "Lithium Polymer", ""},
        {9, 9, "Out of spec (0x09)", "Not Available"}, // string 9 names none of the set
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type22Record>(
            table_of(22, battery({.chemistry = c.chemistry, .sbds_chemistry = c.sbds}), kStrings),
            22);
        EXPECT_STREQ(r.DeviceChemistry, c.device_chemistry) << "code " << int(c.chemistry);
        EXPECT_STREQ(r.SBDSDeviceChemistry, c.sbds_chemistry) << "string " << int(c.sbds);
    }
}

TEST(PortableBatteryTest, AbsentStringsStayEmptyAndLongOnesAreCut) {
    const Fields f = Fields{0, 255, 0, 255, 1}.zeros(5).u8(0).zeros(5).u8(255).u8(0).zeros(4);
    ASSERT_EQ(f.size() + 4, 26u);
    const auto r = record_of<Type22Record>(table_of(22, f, {"x"}), 22);
    EXPECT_STREQ(r.Location, "");
    EXPECT_STREQ(r.Manufacturer, "");
    EXPECT_STREQ(r.ManufactureDate, "");
    EXPECT_STREQ(r.SerialNo, "");
    EXPECT_STREQ(r.DeviceName, "x");
    EXPECT_STREQ(r.SBDSVersionNumber, "");
    EXPECT_STREQ(r.SBDSDeviceChemistry, "");
    EXPECT_STREQ(r.DesignCapacity, "Unknown");
    EXPECT_STREQ(r.DesignVoltage, "Unknown");

    // The location holds 24 characters.
    const auto cut = record_of<Type22Record>(
        table_of(22, battery(), {"Left-hand rear battery bay, slot 2"}), 22);
    EXPECT_STREQ(cut.Location, "Left-hand rear battery b");
}

} // namespace
} // namespace veltrac::testing
