// SPDX-License-Identifier: MIT
// System Enclosure (type 3).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Every string holds a markup character, so that a string printed without
// escaping shows.
const std::vector<std::string> kStrings = {"Halden>", "Mk <II>", "<CH-001", "A&B<"};

struct Enclosure {
    std::string manufacturer = "Halden&gt;";
    std::string lock;
    std::string chassis;
    std::string version = "Mk &lt;II&gt;";
    std::string serial = "&lt;CH-001";
    std::string asset = "AANDB&lt;";
    std::string boot, power, thermal, security;
    std::string oem = "0";
    int height = 0, cords = 0, count = 0, record_length = 0;
    std::string elements; // between the ContainedElements tags
};

std::string fragment(const Enclosure &e) {
    return "<SystemEnclosure>\t\t<Manufacturer>" + e.manufacturer +
           "</Manufacturer>\t\t<Type><ChassisLock>" + e.lock + "</ChassisLock>\t\t<ChassisType>" +
           e.chassis + "</ChassisType></Type>\t\t<Version>" + e.version +
           "</Version>\t\t<SerialNo>" + e.serial + "</SerialNo>\t\t<AssertTagNo>" + e.asset +
           "</AssertTagNo>\t\t<BootUpState>" + e.boot + "</BootUpState>\t\t<PowerSupplyState>" +
           e.power + "</PowerSupplyState>\t\t<ThermalState>" + e.thermal +
           "</ThermalState>\t\t<SecurityStatus>" + e.security +
           "</SecurityStatus>\t\t<OEM_Defined>" + e.oem + "</OEM_Defined>\t\t<Height>" +
           std::to_string(e.height) + "</Height>\t\t<NoOfPowerCords>" + std::to_string(e.cords) +
           "</NoOfPowerCords>\t\t<ContainedElementCount>" + std::to_string(e.count) +
           "</ContainedElementCount>\t\t<ContainedElementRecordLength>" +
           std::to_string(e.record_length) + "</ContainedElementRecordLength><ContainedElements>" +
           e.elements + "</ContainedElements></SystemEnclosure>\n";
}

// The three elements of contained element i, values in hexadecimal.
std::string element(int i, const char *type, const char *minimum, const char *maximum) {
    const std::string n = std::to_string(i);
    return "<ContainedElementType" + n + "> " + type + "h </ContainedElementType" + n +
           "><ContainedElementMinimum" + n + "> " + minimum + "h </ContainedElementMinimum" + n +
           "><ContainedElementMaximum" + n + "> " + maximum + "h </ContainedElementMaximum" + n +
           ">";
}

// An enclosure whose string numbers name no string of the set, with the
// type byte 0.
Enclosure without_strings() {
    Enclosure e;
    e.manufacturer = e.version = e.serial = e.asset = "Not Available";
    e.lock = "Not present or unknown";
    return e;
}

// The fields from 0x04 up to the security status at 0x0C.
Fields up_to_security(uint8_t type, uint8_t state, uint8_t security) {
    return Fields{1, type, 2, 3, 4, state, state, state, security};
}

TEST(SystemEnclosureTest, FullLayoutPrintsEveryField) {
    const Fields f = Fields{1, 0x97, 2, 3, 4, 3, 4, 5, 3}
                         .u32(0x00000001)
                         .u8(2)
                         .u8(1)
                         .u8(2)
                         .u8(3)
                         .bytes({0x03, 0x01, 0x02, 0x84, 0x00, 0x04});
    const std::vector<uint8_t> table = table_of(3, f, kStrings);
    Enclosure e;
    e.lock = "Chasis lock present";
    e.chassis = "RockMountChassis\n";
    e.boot = "Safe";
    e.power = "Warning";
    e.thermal = "Critical";
    e.security = "None";
    e.oem = "1";
    e.height = 2;
    e.cords = 1;
    e.count = 2;
    e.record_length = 3;
    e.elements = element(0, "3", "1", "2") + element(1, "84", "0", "4");
    EXPECT_EQ(fragments_of(table), fragment(e));

    const auto r = record_of<Type3Record>(table, 3);
    EXPECT_STREQ(r.Type.ChassisLock, "Chasis lock present");
    EXPECT_STREQ(r.Type.ChassisType, "RockMountChassis\n");
    EXPECT_STREQ(r.AssertTagNo, "AANDB<");
    EXPECT_STREQ(r.ThermalState, "Critical");
    EXPECT_EQ(r.OEMDefined, 1);
    EXPECT_EQ(r.ContainedElementCount, 2);
    EXPECT_EQ(r.ContainedElements[1].ElementType, 0x84);
    EXPECT_EQ(r.ContainedElements[1].Minimum, 0x00);
    EXPECT_EQ(r.ContainedElements[1].Maximum, 0x04);
}

TEST(SystemEnclosureTest, ShorterLayoutsLeaveLaterFieldsAtTheirInitialValues) {
    // 9 bytes: the strings and the type byte only.
    Enclosure oldest;
    oldest.lock = "Not present or unknown";
    oldest.chassis = "Tower\n";
    EXPECT_EQ(fragments_of(table_of(3, Fields{1, 0x07, 2, 3, 4}, kStrings)), fragment(oldest));

    // 13 bytes: the states as well, but no OEM-defined value, sizes or
    // elements, although the string set follows.
    Enclosure states = oldest;
    states.boot = states.power = states.thermal = "Safe";
    states.security = "ExternalInterfaceEnabled";
    const std::vector<uint8_t> thirteen = table_of(3, up_to_security(0x07, 3, 5), kStrings);
    EXPECT_EQ(fragments_of(thirteen), fragment(states));
    const auto r = record_of<Type3Record>(thirteen, 3);
    EXPECT_STREQ(r.Type.ChassisType, "Tower\n");
    EXPECT_STREQ(r.BootUpState, "Safe");
    EXPECT_STREQ(r.SecurityStatus, "ExternalInterfaceEnabled");
    EXPECT_EQ(r.OEMDefined, 0);
    EXPECT_EQ(r.Height, 0);
    EXPECT_EQ(r.NoOfPowerCords, 0);
    EXPECT_EQ(r.ContainedElementCount, 0);
    EXPECT_EQ(r.ContainedElementRecordLength, 0);
    EXPECT_EQ(r.ContainedElements[0].ElementType, 0);
}

TEST(SystemEnclosureTest, TypeByteGivesLockAndChassisType) {
    struct Case {
        uint8_t byte;
        const char *lock;
        const char *chassis;
    };
    const Case cases[] = {
        {0x83, "Chasis lock present", "Desktop\n"},
        {0x03, "Not present or unknown", "Desktop\n"},
        {0x80, "Chasis lock present", ""},
        {0x00, "Not present or unknown", ""},
        {0x01, "Not present or unknown", "Other\n"},
        {0x1B, "Not present or unknown", "AdvancedTCA\n"},
        // Types later SMBIOS versions added print their names.
        {0x1C, "Not present or unknown", "Blade\n"},
        {0x9E, "Chasis lock present", "Tablet\n"},
        {0x24, "Not present or unknown", "Stick PC\n"},
        {0x25, "Not present or unknown", "Out of spec (0x25)\n"},
        {0xFF, "Chasis lock present", "Out of spec (0x7f)\n"},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> table = table_of(3, Fields{0, c.byte, 0, 0, 0});
        const auto r = record_of<Type3Record>(table, 3);
        EXPECT_STREQ(r.Type.ChassisLock, c.lock) << "byte " << int(c.byte);
        EXPECT_STREQ(r.Type.ChassisType, c.chassis) << "byte " << int(c.byte);
        Enclosure e = without_strings();
        e.lock = c.lock;
        e.chassis = c.chassis;
        EXPECT_EQ(fragments_of(table), fragment(e)) << "byte " << int(c.byte);
    }
}

TEST(SystemEnclosureTest, StatesAndSecurityStatusAreTheCodeMinusOne) {
    struct Case {
        uint8_t code;
        const char *state;
        const char *security;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, "Other", "Other"},
        {3, "Safe", "None"},
        // 26 characters in a 25-byte field: cut.
        {4, "Warning", "ExternalInterfaceLockedO"},
        {5, "Critical", "ExternalInterfaceEnabled"},
        {6, "NonRecoverable", "Out of spec (0x06)"},
        {7, "Out of spec (0x07)", "Out of spec (0x07)"},
        {0xFF, "Out of spec (0xff)", "Out of spec (0xff)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type3Record>(table_of(3, up_to_security(0, c.code, c.code)), 3);
        EXPECT_STREQ(r.BootUpState, c.state) << "code " << int(c.code);
        EXPECT_STREQ(r.PowerSupplyState, c.state) << "code " << int(c.code);
        EXPECT_STREQ(r.ThermalState, c.state) << "code " << int(c.code);
        EXPECT_STREQ(r.SecurityStatus, c.security) << "code " << int(c.code);
    }
}

TEST(SystemEnclosureTest, OemDefinedValueIsSigned) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x00000001, 1}, {0xFFFFFFFF, -1}, {0x80000000, INT32_MIN}, {0x7FFFFFFF, INT32_MAX}};
    for (const auto &[bytes, value] : cases) {
        const std::vector<uint8_t> table = table_of(3, up_to_security(0, 0, 0).u32(bytes));
        EXPECT_EQ(record_of<Type3Record>(table, 3).OEMDefined, value);
        Enclosure e = without_strings();
        e.oem = std::to_string(value);
        EXPECT_EQ(fragments_of(table), fragment(e));
    }
}

TEST(SystemEnclosureTest, OemDefinedValueIsReadWholeWhenTheLengthEndsInsideIt) {
    // The formatted area ends after the value's first byte; the string set
    // supplies the others.
    const std::vector<uint8_t> table =
        TableBuilder().add_with_length(3, 14, up_to_security(0, 0, 0).u8(0x01), {"AB"}).bytes();
    const auto r = record_of<Type3Record>(table, 3);
    EXPECT_EQ(r.OEMDefined, 0x00424101);
    EXPECT_EQ(r.Height, 0);
}

TEST(SystemEnclosureTest, ContainedElementsAreTheRecordsInsideTheStructure) {
    struct Case {
        const char *what;
        uint8_t count;
        uint8_t record_length;
        std::vector<uint8_t> records;
        uint8_t held; // the record's count: the elements inside the structure
        std::string printed;
    };
    const Case cases[] = {
        {"no elements", 0, 3, {}, 0, ""},
        {"longer records",
         2,
         5,
         {0x91, 1, 4, 0xEE, 0xEE, 0x03, 0, 1, 0xEE, 0xEE},
         2,
         element(0, "91", "1", "4") + element(1, "3", "0", "1")},
        // Records shorter than three bytes overlap: the next record's bytes
        // serve, as far as they lie inside the structure.
        {"2-byte records",
         2,
         2,
         {0x10, 0x20, 0x30, 0x40, 0x50},
         2,
         element(0, "10", "20", "30") + element(1, "30", "40", "50")},
        {"2-byte records, the last one short",
         2,
         2,
         {0x10, 0x20, 0x30, 0x40},
         1,
         element(0, "10", "20", "30")},
        {"1-byte records", 2, 1, {0x10, 0x20, 0x30}, 1, element(0, "10", "20", "30")},
        // Records of no bytes hold no element.
        {"0-byte records", 2, 0, {0x10, 0x20, 0x30}, 0, ""},
        // A record of zeros the structure holds is an element like any other.
        {"all-zero last record",
         2,
         3,
         {0x83, 1, 2, 0, 0, 0},
         2,
         element(0, "83", "1", "2") + element(1, "0", "0", "0")},
        {"all-zero first record",
         2,
         3,
         {0, 0, 0, 0x83, 1, 2},
         2,
         element(0, "0", "0", "0") + element(1, "83", "1", "2")},
        // The last record inside the structure ends the list.
        {"count past the structure",
         255,
         3,
         {0x83, 1, 2, 0x04, 0, 0, 0x91},
         2,
         element(0, "83", "1", "2") + element(1, "4", "0", "0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Fields f = up_to_security(0, 0, 0)
                             .u32(0)
                             .u8(0)
                             .u8(0)
                             .u8(c.count)
                             .u8(c.record_length)
                             .bytes(c.records);
        Enclosure e = without_strings();
        e.count = c.held;
        e.record_length = c.record_length;
        e.elements = c.printed;
        EXPECT_EQ(fragments_of(table_of(3, f)), fragment(e));
    }
}

TEST(SystemEnclosureTest, ContainedElementsPastTheFormattedAreaAreNotRead) {
    // The length byte covers the first element only; the string set behind
    // it is not read for the others, which stay zero. The count says the
    // one element the record holds.
    const Fields f = up_to_security(0, 0, 0).u32(0).u8(0).u8(0).u8(3).u8(3).bytes({0x83, 1, 2});
    const std::vector<uint8_t> table = TableBuilder().add_with_length(3, 0x18, f, {"ABC"}).bytes();
    const auto r = record_of<Type3Record>(table, 3);
    EXPECT_EQ(r.ContainedElementCount, 1);
    EXPECT_EQ(r.ContainedElementRecordLength, 3);
    EXPECT_EQ(r.ContainedElements[0].ElementType, 0x83);
    EXPECT_EQ(r.ContainedElements[0].Maximum, 2);
    EXPECT_EQ(r.ContainedElements[1].ElementType, 0);
    EXPECT_EQ(r.ContainedElements[1].Maximum, 0);
    EXPECT_EQ(r.ContainedElements[2].ElementType, 0);
    Enclosure e = without_strings();
    e.manufacturer = "ABC";
    e.version = e.serial = e.asset = "Not Available";
    e.count = 1;
    e.record_length = 3;
    e.elements = element(0, "83", "1", "2");
    EXPECT_EQ(fragments_of(table), fragment(e));
}

TEST(SystemEnclosureTest, CountsPastTheStructureGiveABoundedFragment) {
    // A 22-byte enclosure whose counts promise 255 records: the one byte
    // after the record length holds none of them. Reading them as the counts
    // said made a fragment of 45 KB.
    const std::vector<uint8_t> table =
        table_of(3, up_to_security(0, 0, 0).u32(0).u8(0).u8(0).u8(255).u8(3).u8(7));
    ASSERT_EQ(table[1], 22);
    Enclosure e = without_strings();
    e.count = 0;
    e.record_length = 3;
    const std::string bounded = fragment(e);
    EXPECT_EQ(fragments_of(table), bounded);
    EXPECT_LT(bounded.size(), 1000u);
    const auto r = record_of<Type3Record>(table, 3);
    EXPECT_EQ(r.ContainedElementCount, 0);
    EXPECT_EQ(r.ContainedElements[0].ElementType, 0);

    // 255 records of 255 bytes cannot lie inside any structure: the first
    // record's bytes are not taken for an element.
    const std::vector<uint8_t> largest =
        table_of(3, up_to_security(0, 0, 0).u32(0).u8(0).u8(0).u8(255).u8(255).bytes({7, 8, 9}));
    e.record_length = 255;
    EXPECT_EQ(fragments_of(largest), fragment(e));
    EXPECT_EQ(record_of<Type3Record>(largest, 3).ContainedElements[0].Maximum, 0);
}

TEST(SystemEnclosureTest, HasNoBitFieldRules) {
    // ParseBitFields has no rule for the enclosure: its type byte carries a
    // flag, not a capability list.
    Type3Record r;
    std::memset(&r, 0, sizeof r);
    for (int32_t offset : {5, 9, 10, 11, 12}) ParseBitFields(0xFF, offset, 3, &r);
    Type3Record zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
}

// The 1.1 fields.

const std::vector<std::string> kChassisStrings = {"Halden Chassis", "Mk II", "CH-001", "AT-77",
                                                  "SKU-2U-R"};

// The formatted bytes of a structure of `length` bytes that holds the first
// bytes of `whole`.
Fields first(const Fields &whole, size_t length) {
    Fields f;
    f.bytes(std::vector<uint8_t>(whole.data().begin(), whole.data().begin() + (length - 4)));
    return f;
}

// The fields from 0x04 to the contained element record length at 0x14.
Fields rack_chassis(uint8_t count, uint8_t record_length) {
    return Fields{1, 0x97, 2, 3, 4} // rack mount chassis with a lock
        .bytes({3, 4, 5, 5})        // safe, warning, critical; interface enabled
        .u32(0x12345678)            // 0x0D OEM-defined
        .u8(2)                      // 0x11 height
        .u8(2)                      // 0x12 power cords
        .u8(count)
        .u8(record_length);
}

// Two contained elements, the SKU number, rack type and height.
Fields rack_chassis_38() {
    return rack_chassis(2, 3).bytes({0x84, 1, 2, 0x0A, 1, 1}).u8(5).u8(1).u8(42);
}

const std::string kHead = R"j({"handle":0,"type":3,"name":"System Enclosure or Chassis",)j";
const std::string kUpToRecordLength =
    R"j("manufacturer":"Halden Chassis","chassis_type":{"code":23,"name":"Rack Mount Chassis"},)j"
    R"j("chassis_lock_present":true,"version":"Mk II","serial_number":"CH-001",)j"
    R"j("asset_tag_number":"AT-77","boot_up_state":{"code":3,"name":"Safe"},)j"
    R"j("power_supply_state":{"code":4,"name":"Warning"},)j"
    R"j("thermal_state":{"code":5,"name":"Critical"},)j"
    R"j("security_status":{"code":5,"name":"External interface enabled"},)j"
    R"j("oem_defined":305419896,"height_u":2,"number_of_power_cords":2,)j";

TEST(SystemEnclosureFieldsTest, EveryFieldOfTheWholeLayout) {
    const std::vector<uint8_t> table = table_of(3, rack_chassis_38(), kChassisStrings);
    ASSERT_EQ(table[1], 30);
    EXPECT_EQ(json_of(table),
              kHead + R"j("length":30,)j" + kUpToRecordLength +
                  R"j("contained_element_count":2,"contained_element_record_length":3,)j"
                  R"j("contained_elements":[{"type_select":{"code":1,)j"
                  R"j("name":"SMBIOS structure type enumeration"},)j"
                  R"j("contained_element_type":{"code":4,"name":"Processor Information"},)j"
                  R"j("contained_element_minimum":1,"contained_element_maximum":2},)j"
                  R"j({"type_select":{"code":0,"name":"SMBIOS Baseboard Type enumeration"},)j"
                  R"j("contained_element_type":{"code":10,)j"
                  R"j("name":"Motherboard (includes processor, memory, and I/O)"},)j"
                  R"j("contained_element_minimum":1,"contained_element_maximum":1}],)j"
                  R"j("sku_number":"SKU-2U-R","rack_type":1,"rack_height":42})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 3 (System Enclosure or Chassis), 30 bytes\n"
              "\tManufacturer: Halden Chassis\n"
              "\tType: Rack Mount Chassis\n"
              "\tChassis Lock Present: Yes\n"
              "\tVersion: Mk II\n"
              "\tSerial Number: CH-001\n"
              "\tAsset Tag Number: AT-77\n"
              "\tBoot-up State: Safe\n"
              "\tPower Supply State: Warning\n"
              "\tThermal State: Critical\n"
              "\tSecurity Status: External interface enabled\n"
              "\tOEM-defined: 0x12345678\n"
              "\tHeight: 2 U\n"
              "\tNumber of Power Cords: 2\n"
              "\tContained Element Count: 2\n"
              "\tContained Element Record Length: 3\n"
              "\tContained Elements:\n"
              "\t\tContained Element 1:\n"
              "\t\t\tType Select: SMBIOS structure type enumeration\n"
              "\t\t\tContained Element Type: Processor Information\n"
              "\t\t\tContained Element Minimum: 1\n"
              "\t\t\tContained Element Maximum: 2\n"
              "\t\tContained Element 2:\n"
              "\t\t\tType Select: SMBIOS Baseboard Type enumeration\n"
              "\t\t\tContained Element Type: Motherboard (includes processor, memory, and I/O)\n"
              "\t\t\tContained Element Minimum: 1\n"
              "\t\t\tContained Element Maximum: 1\n"
              "\tSKU Number: SKU-2U-R\n"
              "\tRack Type: 1\n"
              "\tRack Height: 42\n");
}

TEST(SystemEnclosureFieldsTest, OlderLayoutsStopAtTheirLength) {
    const std::string strings =
        R"j("manufacturer":"Halden Chassis","chassis_type":{"code":23,"name":"Rack Mount Chassis"},)j"
        R"j("chassis_lock_present":true,"version":"Mk II","serial_number":"CH-001",)j"
        R"j("asset_tag_number":"AT-77")j";
    const std::string states =
        R"j(,"boot_up_state":{"code":3,"name":"Safe"},)j"
        R"j("power_supply_state":{"code":4,"name":"Warning"},)j"
        R"j("thermal_state":{"code":5,"name":"Critical"},)j"
        R"j("security_status":{"code":5,"name":"External interface enabled"})j";
    const std::string elements =
        kUpToRecordLength +
        R"j("contained_element_count":2,"contained_element_record_length":3,)j"
        R"j("contained_elements":[{"type_select":{"code":1,)j"
        R"j("name":"SMBIOS structure type enumeration"},)j"
        R"j("contained_element_type":{"code":4,"name":"Processor Information"},)j"
        R"j("contained_element_minimum":1,"contained_element_maximum":2},)j"
        R"j({"type_select":{"code":0,"name":"SMBIOS Baseboard Type enumeration"},)j"
        R"j("contained_element_type":{"code":10,)j"
        R"j("name":"Motherboard (includes processor, memory, and I/O)"},)j"
        R"j("contained_element_minimum":1,"contained_element_maximum":1}])j";
    const std::pair<uint8_t, std::string> cases[] = {
        {0x09, R"j("length":9,)j" + strings + "}"},                                // 2.0
        {0x0D, R"j("length":13,)j" + strings + states + "}"},                      // 2.1
        {0x1B, R"j("length":27,)j" + elements + "}"},                              // 2.3
        {0x1C, R"j("length":28,)j" + elements + R"j(,"sku_number":"SKU-2U-R"})j"}, // 2.7
    };
    for (const auto &[length, fields] : cases) {
        const std::vector<uint8_t> table =
            table_of(3, first(rack_chassis_38(), length), kChassisStrings);
        EXPECT_EQ(json_of(table), kHead + fields) << "length " << int(length);
    }
}

TEST(SystemEnclosureFieldsTest, SpecialValues) {
    // Type 0 without a lock, the last type named and one no version names,
    // unnamed states and statuses, no height or power cords given, no
    // contained elements, no SKU number.
    const std::pair<uint8_t, std::string> types[] = {
        {0x00, R"j("chassis_type":{"code":0,"name":null},"chassis_lock_present":false)j"},
        {0x24, R"j("chassis_type":{"code":36,"name":"Stick PC"},"chassis_lock_present":false)j"},
        {0xA5, R"j("chassis_type":{"code":37,"name":null},"chassis_lock_present":true)j"},
    };
    for (const auto &[byte, type] : types) {
        const Fields f =
            Fields{0, byte, 9, 0, 0, 0, 7, 2, 6}.u32(0xFFFFFFFF).bytes({0, 0, 0, 3, 0});
        EXPECT_EQ(json_of(table_of(3, f, {"Mk II"})),
                  kHead + R"j("length":22,"manufacturer":null,)j" + type +
                      R"j(,"version":null,"serial_number":null,"asset_tag_number":null,)j"
                      R"j("boot_up_state":{"code":0,"name":null},)j"
                      R"j("power_supply_state":{"code":7,"name":null},)j"
                      R"j("thermal_state":{"code":2,"name":"Unknown"},)j"
                      R"j("security_status":{"code":6,"name":null},"oem_defined":4294967295,)j"
                      R"j("height_u":null,"number_of_power_cords":null,)j"
                      R"j("contained_element_count":0,"contained_element_record_length":3,)j"
                      R"j("contained_elements":[],"sku_number":null})j")
            << "type byte " << int(byte);
    }
    const Fields f = Fields{0, 0xA5, 9, 0, 0, 0, 7, 2, 6}.u32(0).bytes({0, 0, 0, 3, 0});
    EXPECT_EQ(text_of(table_of(3, f, {"Mk II"})),
              "Handle 0x0000, type 3 (System Enclosure or Chassis), 22 bytes\n"
              "\tManufacturer: Not Specified\n"
              "\tType: Out of spec (0x25)\n"
              "\tChassis Lock Present: Yes\n"
              "\tVersion: Bad Index\n"
              "\tSerial Number: Not Specified\n"
              "\tAsset Tag Number: Not Specified\n"
              "\tBoot-up State: Out of spec (0x00)\n"
              "\tPower Supply State: Out of spec (0x07)\n"
              "\tThermal State: Unknown\n"
              "\tSecurity Status: Out of spec (0x06)\n"
              "\tOEM-defined: 0x0\n"
              "\tHeight: Unspecified\n"
              "\tNumber of Power Cords: Unspecified\n"
              "\tContained Element Count: 0\n"
              "\tContained Element Record Length: 3\n"
              "\tContained Elements: None\n"
              "\tSKU Number: Not Specified\n");
}

// The contained elements and the SKU number of a structure whose fields up
// to the record length are those of rack_chassis(count, record_length),
// followed by `rest`.
std::string elements_and_sku(uint8_t count, uint8_t record_length,
                             const std::vector<uint8_t> &rest) {
    const std::string json =
        json_of(table_of(3, rack_chassis(count, record_length).bytes(rest), kChassisStrings));
    const size_t at = json.find(R"j("contained_elements")j");
    return at == std::string::npos ? json : json.substr(at);
}

TEST(SystemEnclosureFieldsTest, ContainedElementsAreTheRecordsInsideTheStructure) {
    struct Case {
        const char *what;
        uint8_t count;
        uint8_t record_length;
        std::vector<uint8_t> rest; // from 0x15 to the end of the structure
        std::string json;
    };
    const Case cases[] = {
        // Records longer than three bytes: the bytes behind the maximum are
        // passed over.
        {"five-byte records",
         2,
         5,
         {0x91, 1, 4, 0xEE, 0xEE, 0x03, 0, 1, 0xEE, 0xEE, 5},
         R"j("contained_elements":[{"type_select":{"code":1,)j"
         R"j("name":"SMBIOS structure type enumeration"},)j"
         R"j("contained_element_type":{"code":17,"name":"Memory Device"},)j"
         R"j("contained_element_minimum":1,"contained_element_maximum":4},)j"
         R"j({"type_select":{"code":0,"name":"SMBIOS Baseboard Type enumeration"},)j"
         R"j("contained_element_type":{"code":3,"name":"Server Blade"},)j"
         R"j("contained_element_minimum":0,"contained_element_maximum":1}],)j"
         R"j("sku_number":"SKU-2U-R"})j"},
        // A count that promises records past the structure: the list holds
        // the one inside, and there is no room left for the SKU number.
        {"count past the structure",
         255,
         3,
         {0xFF, 0, 255, 0x84, 1},
         R"j("contained_elements":[{"type_select":{"code":1,)j"
         R"j("name":"SMBIOS structure type enumeration"},)j"
         R"j("contained_element_type":{"code":127,"name":"End of Table"},)j"
         R"j("contained_element_minimum":0,"contained_element_maximum":255}]})j"},
        {"record length 255", 255, 255, {7, 8, 9}, R"j("contained_elements":[]})j"},
        // Records of no bytes hold no element; the SKU number follows the
        // record length.
        {"record length 0", 4, 0, {5}, R"j("contained_elements":[],"sku_number":"SKU-2U-R"})j"},
        // Records shorter than the three bytes of an element hold none.
        {"two-byte records",
         2,
         2,
         {0x81, 1, 0x82, 2, 5},
         R"j("contained_elements":[],"sku_number":"SKU-2U-R"})j"},
        // The fields after the records still follow n * m bytes of them.
        {"one-byte records",
         2,
         1,
         {0x81, 1, 0x82, 2, 5},
         R"j("contained_elements":[],"sku_number":null,"rack_type":2,"rack_height":5})j"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(elements_and_sku(c.count, c.record_length, c.rest), c.json) << c.what;
}

TEST(SystemEnclosureFieldsTest, FullStructuresOfShortRecordsStayWithinTheDocumentBound) {
    // 255-byte structures whose records of one to three bytes fill them: the
    // pretty document is written (one-byte records read as elements made
    // it too large), and stays within the bound of its table.
    for (uint8_t m : {1, 2, 3}) {
        Fields f = rack_chassis(255, m);
        f.bytes(std::vector<uint8_t>(255 - 4 - f.size(), 0x0A));
        const std::vector<uint8_t> table = TableBuilder().add(3, f).end_of_table().bytes();
        ASSERT_EQ(table[1], 255);
        const std::string document = json_document(table, kVersion38, VELTRAC_WRITE_PRETTY);
        EXPECT_FALSE(document.empty()) << "records of " << int(m);
        EXPECT_LE(document.size(),
                  VELTRAC_DOCUMENT_FACTOR * table.size() + VELTRAC_DOCUMENT_CONSTANT);
    }
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

TEST(EnclosureFieldsTest, HeightOf0xFFSendsToRackHeightWhenTheStructureHoldsIt) {
    // Height 0xFF, one contained element of 3 bytes, then the SKU number,
    // the rack type and the rack height; cut at each of the last three.
    const Fields whole = Fields{1, 0x17, 0, 0, 0, 3, 3, 3, 3}
                             .u32(0)
                             .u8(0xFF) // height
                             .u8(2)
                             .u8(1)
                             .u8(3)
                             .bytes({0xA7, 1, 2})
                             .u8(0)  // SKU number
                             .u8(1)  // rack type: OpenU
                             .u8(2); // rack height
    struct Case {
        uint8_t length;
        const char *height; // the text line
    };
    const Case cases[] = {
        {0x1B, "\tHeight: See Rack Height\n"},
        // Without Rack Height the byte keeps its older meaning.
        {0x1A, "\tHeight: 255 U\n"},
        {0x19, "\tHeight: 255 U\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.length));
        Fields f;
        f.bytes(std::vector<uint8_t>(whole.data().begin(), whole.data().begin() + (c.length - 4)));
        const std::string text = text_of(table_of(3, f, {"Maker"}));
        const size_t at = text.find("\tHeight: ");
        EXPECT_EQ(text.substr(at, text.find('\n', at) + 1 - at), c.height);
        const std::string json = json_of(table_of(3, f, {"Maker"}));
        const size_t from = json.find("\"height_u\":") + 11;
        EXPECT_EQ(json.substr(from, json.find(",\"number_of_power_cords\"") - from),
                  c.length == 0x1B ? "null" : "255");
    }
}

} // namespace
} // namespace veltrac::testing
