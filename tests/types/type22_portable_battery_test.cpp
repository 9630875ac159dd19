// SPDX-License-Identifier: MIT
// Portable Battery (type 22): no built-in formatter; the record reaches the
// caller through the array and, in the XML path, through the XML callback.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how Portable Battery structures decode into a Type22Record, into XML through a caller's
// callback, and into JSON and text. Two builders supply the bytes: battery() names its manufacture
// date and serial number by string, while sbds_battery() leaves those two numbers at 0 so that the
// packed SBDS words take over. The record keeps the raw words in either case, but JSON and text
// show them only when the strings are not in use. The callback and the tests share the global
// buffer szXMLTags for the XML text.
const std::vector<std::string> kStrings = {
    "Rear bay", "Northgate Cells", "03/14/2008", "NC-55120", "RB-4800", "LION", "1.1"};

// Has to stay an aggregate, because the tests set single members with designated initializers;
// those must follow the declaration order, so moving a member can stop a case from compiling.
// Members left out keep these defaults, on which the expected texts depend.
struct Battery {
    uint8_t chemistry = 6; // Lithium-ion
    // Multiplied by the multiplier when decoded: 4800 * 10 gives the 48000 mWh expected in most
    // cases.
    uint16_t capacity = 4800;
    uint16_t voltage = 11100;
    uint8_t max_error = 3;
    // A string number, not a code: 6 selects "LION" from kStrings. It equals the chemistry code
    // above only by coincidence.
    uint8_t sbds_chemistry = 6;
    uint8_t multiplier = 10;
};

// The 26-byte structure: location, manufacturer, date, serial and device
// name strings 1 to 5, SBDS version string 7.
Fields battery(const Battery &b = {}) {
    // These are 22 bytes, and the header's 4 bring the length to 26. The two SBDS words and the
    // OEM value are fixed, so 0x2A17 appears as 10775 in each expected XML fragment.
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
    // The type is checked before the cast, since the untyped record pointer can be read as a
    // Type22Record only for type 22. Other types leave the buffer untouched.
    if (type != 22) return 0;
    const auto *r = static_cast<const Type22Record *>(record);
    // The output goes to the shared buffer, and snprintf bounds it by the array's size, cutting
    // longer text and still terminating it.
    std::snprintf(szXMLTags, sizeof szXMLTags,
                  "<PortableBattery><Location>%s</Location><DeviceChemistry>%s</DeviceChemistry>"
                  "<DesignCapacity>%s</DesignCapacity><DesignVoltage>%s</DesignVoltage>"
                  "<MaximumError>%s</MaximumError><SBDSSerialNumber>%u</SBDSSerialNumber>"
                  "</PortableBattery>",
                  r->Location, r->DeviceChemistry, r->DesignCapacity, r->DesignVoltage,
                  r->MaximumErrorInBatteryData, r->SBDSSerialNumber);
    // Both paths return 0, so the result does not tell whether a fragment was written; the text
    // itself travels in szXMLTags.
    return 0;
}

TEST(PortableBatteryTest, RecordHoldsEveryField) {
    const std::vector<uint8_t> table = table_of(22, battery(), kStrings);
    // Byte 1 of a structure is its length. Stopping here on a mismatch keeps a wrong layout from
    // showing up as a row of unrelated field failures.
    ASSERT_EQ(table[1], 26);
    const auto r = record_of<Type22Record>(table, 22);
    EXPECT_STREQ(r.Location, "Rear bay");
    EXPECT_STREQ(r.Manufacturer, "Northgate Cells");
    EXPECT_STREQ(r.ManufactureDate, "03/14/2008");
    EXPECT_STREQ(r.SerialNo, "NC-55120");
    EXPECT_STREQ(r.DeviceName, "RB-4800");
    EXPECT_STREQ(r.DeviceChemistry, "Lithium-ion");
    // The space at the end is part of the record's text, as it is in "3 percentage "; the voltage
    // text has none.
    EXPECT_STREQ(r.DesignCapacity, "48000 mWatt-hours ");
    EXPECT_STREQ(r.DesignVoltage, "11100 mVolts");
    EXPECT_STREQ(r.SBDSVersionNumber, "1.1");
    EXPECT_STREQ(r.MaximumErrorInBatteryData, "3 percentage ");
    // The raw words are kept although strings already give the serial number and the date, whereas
    // the JSON form reports null for them in the same structure.
    EXPECT_EQ(r.SBDSSerialNumber, 0x2A17u);
    EXPECT_EQ(r.SBDSManufactureDate, 0x3867u);
    EXPECT_STREQ(r.SBDSDeviceChemistry, "LION");
    EXPECT_EQ(r.DesignCapacityMultiplier, 10u);
    EXPECT_EQ(r.OEMSpecific, 0xCAFE0001u);
}

// Each case changes one or two members of the default battery, so the texts that should not be
// affected are checked along with the one that should.
TEST(PortableBatteryTest, CapacityVoltageAndErrorTexts) {
    struct Case {
        Battery battery;
        const char *capacity, *voltage, *error;
    };
    // A capacity or multiplier of 0 makes the capacity unknown. The largest product, 65535 * 255 =
    // 16711425, does not fit in 16 bits, so the multiplication must be done wider. An error of 100
    // is the last valid percentage; from 101 the text is "Unknown " with its trailing space, while
    // the other two unknown texts have none.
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

// The battery comes first and a pointing device follows, so the test also shows that a structure
// without a formatter is skipped and does not end the document.
TEST(PortableBatteryTest, WithoutAnXmlCallbackTheDocumentHasNoBattery) {
    const std::vector<uint8_t> table =
        TableBuilder().add(22, battery(), kStrings).add(21, Fields{3, 4, 2}).bytes();
    EXPECT_EQ(fragments_of(table), "<BuildInPointingDevice>\t\t<Type>Mouse</Type>\t\t<Interface>"
                                   "PS/2</Interface>\t\t<NoOfButtons>2</NoOfButtons>\t\t"
                                   "</BuildInPointingDevice>");
}

// The two chemistries are decoded independently: the string is looked up whether the code is
// unknown, reserved or named.
TEST(PortableBatteryTest, ChemistryCodeAndSbdsChemistryString) {
    struct Case {
        uint8_t chemistry, sbds;
        const char *device_chemistry, *sbds_chemistry;
    };
    // Code 0 gives an empty text but code 9 gives "Out of spec (0x09)". For the string, 0 and 255
    // leave the field empty, and a number past the set gives "Not Available".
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
    // In order: five string numbers, 5 zero bytes for chemistry, capacity and voltage, the SBDS
    // version string, 5 for maximum error, serial number and date, the SBDS chemistry string, the
    // multiplier and the 4 OEM bytes. That is 22 bytes, or 26 with the header.
    const Fields f = Fields{0, 255, 0, 255, 1}.zeros(5).u8(0).zeros(5).u8(255).u8(0).zeros(4);
    ASSERT_EQ(f.size() + 4, 26u);
    const auto r = record_of<Type22Record>(table_of(22, f, {"x"}), 22);
    EXPECT_STREQ(r.Location, "");
    EXPECT_STREQ(r.Manufacturer, "");
    EXPECT_STREQ(r.ManufactureDate, "");
    EXPECT_STREQ(r.SerialNo, "");
    // The one valid number among the absent ones still finds its string.
    EXPECT_STREQ(r.DeviceName, "x");
    EXPECT_STREQ(r.SBDSVersionNumber, "");
    EXPECT_STREQ(r.SBDSDeviceChemistry, "");
    EXPECT_STREQ(r.DesignCapacity, "Unknown");
    EXPECT_STREQ(r.DesignVoltage, "Unknown");

    // The location holds 24 characters.
    const auto cut = record_of<Type22Record>(
        table_of(22, battery(), {"Left-hand rear battery bay, slot 2"}), 22);
    // The 24th character is the b of "bay". The set has a single string, so the structure's other
    // string numbers point past it; only the location matters here.
    EXPECT_STREQ(cut.Location, "Left-hand rear battery b");
}

// The whole structure with the SBDS serial number, manufacture date and
// chemistry in use: strings 1 to 5 are location, manufacturer, device name,
// SBDS version and SBDS chemistry.
const std::vector<std::string> kSbdsStrings = {"Front Bay", "Lumen Cells", "LC-6600", "3.1", "LiP"};
Fields sbds_battery() {
    // The zeros in third and fourth place are the manufacture date and serial number strings. They
    // are what lets the packed words below appear in JSON and text; a number there would turn
    // those words into null.
    return Fields{1, 2, 0, 0, 3}
        .u8(0x02)   // unknown: see the SBDS chemistry
        .u16(4800)  // times the multiplier below
        .u16(11100) // mV
        .u8(4)
        .u8(2) // percent
        .u16(0x1234)
        .u16((43 << 9) | (5 << 5) | 17) // 2023-05-17
        .u8(5)
        .u8(10)
        .u32(0xCAFEBABE);
}

// The unused strings stay in the output as null beside the SBDS values that replace them:
// serial_number is null while sbds_serial_number is 0x1234 = 4660.
TEST(PortableBatteryFieldsTest, EveryFieldWithTheSbdsValues) {
    const std::vector<uint8_t> table = table_of(22, sbds_battery(), kSbdsStrings);
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":22,"name":"Portable Battery","length":26,)j"
              R"j("location":"Front Bay","manufacturer":"Lumen Cells","manufacture_date":null,)j"
              R"j("serial_number":null,"device_name":"LC-6600",)j"
              R"j("device_chemistry":{"code":2,"name":"Unknown"},"design_capacity_mwh":48000,)j"
              R"j("design_voltage_mv":11100,"sbds_version_number":"3.1",)j"
              R"j("maximum_error_percent":2,"sbds_serial_number":4660,)j"
              R"j("sbds_manufacture_date":{"year":2023,"month":5,"day":17},)j"
              R"j("sbds_device_chemistry":"LiP","design_capacity_multiplier":10,)j"
              R"j("oem_specific":3405691582})j");
    // The text scales the units that JSON keeps as integers: 48000 mWh prints as 48 Wh and 11100
    // mV as 11.1 V. The packed date becomes 2023-05-17, where JSON gives three numbers.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 22 (Portable Battery), 26 bytes\n"
                              "\tLocation: Front Bay\n"
                              "\tManufacturer: Lumen Cells\n"
                              "\tManufacture Date: Not Specified\n"
                              "\tSerial Number: Not Specified\n"
                              "\tDevice Name: LC-6600\n"
                              "\tDevice Chemistry: Unknown\n"
                              "\tDesign Capacity: 48 Wh\n"
                              "\tDesign Voltage: 11.1 V\n"
                              "\tSBDS Version Number: 3.1\n"
                              "\tMaximum Error in Battery Data: 2 %\n"
                              "\tSBDS Serial Number: 4660\n"
                              "\tSBDS Manufacture Date: 2023-05-17\n"
                              "\tSBDS Device Chemistry: LiP\n"
                              "\tDesign Capacity Multiplier: 10\n"
                              "\tOEM-specific: 3405691582\n");
}

// The date and serial words are null here because the strings take their place, but the SBDS
// chemistry string is still reported although the code already names Lithium-ion.
TEST(PortableBatteryFieldsTest, TheStringsInUseLeaveTheSbdsWordsUnused) {
    // battery(): manufacture date and serial number are strings 3 and 4.
    EXPECT_EQ(json_of(table_of(22, battery(), kStrings)),
              R"j({"handle":0,"type":22,"name":"Portable Battery","length":26,)j"
              R"j("location":"Rear bay","manufacturer":"Northgate Cells",)j"
              R"j("manufacture_date":"03/14/2008","serial_number":"NC-55120",)j"
              R"j("device_name":"RB-4800","device_chemistry":{"code":6,"name":"Lithium-ion"},)j"
              R"j("design_capacity_mwh":48000,"design_voltage_mv":11100,)j"
              R"j("sbds_version_number":"1.1","maximum_error_percent":3,)j"
              R"j("sbds_serial_number":null,"sbds_manufacture_date":null,)j"
              R"j("sbds_device_chemistry":"LION","design_capacity_multiplier":10,)j"
              R"j("oem_specific":3405643777})j");
}

TEST(PortableBatteryFieldsTest, TheOldestLayoutHasNoMultiplier) {
    // SMBIOS 2.1: 16 bytes, the design capacity in mWh as it stands.
    std::vector<uint8_t> bytes = sbds_battery().data();
    // Keeps the 12 bytes up to the maximum error; with the header that is length 16. Without a
    // multiplier the capacity stays 4800, not 48000, and the later members are left out of the
    // JSON instead of being null.
    bytes.resize(16 - 4);
    Fields f;
    f.bytes(bytes);
    EXPECT_EQ(json_of(table_of(22, f, kSbdsStrings)),
              R"j({"handle":0,"type":22,"name":"Portable Battery","length":16,)j"
              R"j("location":"Front Bay","manufacturer":"Lumen Cells","manufacture_date":null,)j"
              R"j("serial_number":null,"device_name":"LC-6600",)j"
              R"j("device_chemistry":{"code":2,"name":"Unknown"},"design_capacity_mwh":4800,)j"
              R"j("design_voltage_mv":11100,"sbds_version_number":"3.1",)j"
              R"j("maximum_error_percent":2})j");
}

// An unknown number is null in JSON, while a chemistry code without a name keeps its code and has
// only a null name.
TEST(PortableBatteryFieldsTest, UnknownValuesAndReservedChemistries) {
    struct Case {
        uint8_t chemistry;
        uint16_t capacity, voltage;
        uint8_t max_error, multiplier;
        const char *members; // chemistry to maximum error
    };
    // The rows pair the limits: 0 and 0xFFFF for capacity and voltage, and 0, 100 and 0xFF for the
    // error. An error of 0 is a real value and a voltage of 0 is not; 65535 is reported as it
    // stands.
    const Case cases[] = {
        {0x00, 0, 0, 0xFF, 10,
         R"j("device_chemistry":{"code":0,"name":null},"design_capacity_mwh":null,)j"
         R"j("design_voltage_mv":null,"sbds_version_number":"3.1","maximum_error_percent":null)j"},
        // A multiplier of 0 makes the capacity unknown as well.
        {0x08, 4800, 3600, 100, 0,
         R"j("device_chemistry":{"code":8,"name":"Lithium Polymer"},"design_capacity_mwh":null,)j"
         R"j("design_voltage_mv":3600,"sbds_version_number":"3.1","maximum_error_percent":100)j"},
        {0x09, 0xFFFF, 0xFFFF, 0, 255,
         R"j("device_chemistry":{"code":9,"name":null},"design_capacity_mwh":16711425,)j"
         R"j("design_voltage_mv":65535,"sbds_version_number":"3.1","maximum_error_percent":0)j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("chemistry " + std::to_string(c.chemistry));
        // The serial number and date strings are 0 again, so both words are decoded. A date word
        // of 0 unpacks to year 1980, month 0 and day 0, and is reported that way, not as null.
        const Fields f = Fields{1, 2, 0, 0, 3}
                             .u8(c.chemistry)
                             .u16(c.capacity)
                             .u16(c.voltage)
                             .u8(4)
                             .u8(c.max_error)
                             .u16(0x1234)
                             .u16(0)
                             .u8(0)
                             .u8(c.multiplier)
                             .u32(0);
        EXPECT_EQ(json_of(table_of(22, f, kSbdsStrings)),
                  std::string(R"j({"handle":0,"type":22,"name":"Portable Battery","length":26,)j"
                              R"j("location":"Front Bay","manufacturer":"Lumen Cells",)j"
                              R"j("manufacture_date":null,"serial_number":null,)j"
                              R"j("device_name":"LC-6600",)j") +
                      c.members +
                      R"j(,"sbds_serial_number":4660,)j"
                      R"j("sbds_manufacture_date":{"year":1980,"month":0,"day":0},)j"
                      R"j("sbds_device_chemistry":null,"design_capacity_multiplier":)j" +
                      std::to_string(c.multiplier) + R"j(,"oem_specific":0})j");
    }
    // 12 bytes make the 16-byte layout, so no SBDS or OEM lines follow the maximum error. With one
    // string in the set, numbers 2 to 5 are "Bad Index", while the SBDS version's 0 is "Not
    // Specified".
    const Fields unknown = Fields{1, 2, 3, 4, 5}.u8(2).u16(0).u16(0).u8(0).u8(0xFF);
    EXPECT_EQ(text_of(table_of(22, unknown, {"A"})),
              "Handle 0x0000, type 22 (Portable Battery), 16 bytes\n"
              "\tLocation: A\n"
              "\tManufacturer: Bad Index\n"
              "\tManufacture Date: Bad Index\n"
              "\tSerial Number: Bad Index\n"
              "\tDevice Name: Bad Index\n"
              "\tDevice Chemistry: Unknown\n"
              "\tDesign Capacity: Unknown\n"
              "\tDesign Voltage: Unknown\n"
              "\tSBDS Version Number: Not Specified\n"
              "\tMaximum Error in Battery Data: Unknown\n");
}

} // namespace
} // namespace veltrac::testing
