// SPDX-License-Identifier: MIT
// Management Device (type 34).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how management device structures come out as an XML fragment with its Type34Record, and
// as JSON and text. layout() supplies the formatted bytes and table_of wraps them with the
// strings; the results are compared whole. The XML tests fix code tables, string handling and
// address width, while the Fields tests fix which members appear and when a name is null. Device
// names are spelled differently in the two groups, such as "WinBond W83781D" and "Winbond
// W83781D", so each needs its own expected text.
std::string fragment(const std::string &description, const std::string &type,
                     const std::string &address, const std::string &address_type) {
    return "<ManagementDevice>\t\t<Description>" + description + "</Description>\t\t<Type>" + type +
           "</Type>\t\t<Address>" + address + "</Address>\t\t<AddressType>" + address_type +
           "</AddressType>\t\t</ManagementDevice>";
}

// Seven bytes after the 4-byte header make length 11: description at 0x04, type at 0x05, the
// address at 0x06 to 0x09 and its type at 0x0A. The description is a string number, not text; 1 is
// the first string of the set.
Fields layout(uint8_t description, uint8_t type, uint32_t address, uint8_t address_type) {
    return Fields{description, type}.u32(address).u8(address_type);
}

TEST(ManagementDeviceTest, PrintsDescriptionTypeAndAddress) {
    // Address bytes 0x90 0x02 0x00 0x00.
    const std::vector<uint8_t> table =
        table_of(34, layout(1, 5, 0x00000290, 5), {"Hardware Monitor"});
    // The XML shows the address in hex with neither prefix nor leading zeros: 0x00000290 becomes
    // "290".
    EXPECT_EQ(fragments_of(table),
              fragment("Hardware Monitor", "NationalSemiconductor LM79", "290", "SM Bus"));
    const auto r = record_of<Type34Record>(table, 34);
    EXPECT_STREQ(r.Description, "Hardware Monitor");
    EXPECT_STREQ(r.Type, "NationalSemiconductor LM79");
    EXPECT_EQ(r.Address, 0x290u);
    EXPECT_STREQ(r.AddressType, "SM Bus");
}

TEST(ManagementDeviceTest, BothCodesSelectEntryCodeMinusOne) {
    // Type code 4 is the LM78 (entry 3), just as address type code 5 is
    // "SM Bus" (entry 4); code 5 would be the LM79.
    const std::vector<uint8_t> table = table_of(34, layout(1, 4, 0x2D, 5), {"SMBus Monitor"});
    EXPECT_EQ(fragments_of(table),
              fragment("SMBus Monitor", "NationalSemiconductor LM78", "2d", "SM Bus"));
    const auto r = record_of<Type34Record>(table, 34);
    EXPECT_STREQ(r.Type, "NationalSemiconductor LM78");
    EXPECT_STREQ(r.AddressType, "SM Bus");
}

// The top bit is set on purpose. Were the dword widened through a signed type to 64 bits, it would
// read 0xFFFFFFFFFFFFFFFF and print sixteen digits.
TEST(ManagementDeviceTest, AddressIsAnUnsignedDword) {
    const auto r = record_of<Type34Record>(table_of(34, layout(0, 1, 0xFFFFFFFF, 1)), 34);
    EXPECT_EQ(r.Address, 0xFFFFFFFFull) << "zero-extended, never sign-extended";
    EXPECT_EQ(fragments_of(table_of(34, layout(0, 0, 0xFFFFFFFF, 0))),
              fragment("", "", "ffffffff", ""));
}

// Code 0 gives an empty text, not an "Out of spec" one. 13 is the last named code, so 14 is the
// first to fall outside the table, shown as two hex digits.
TEST(ManagementDeviceTest, TypeCodes) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0, ""},
        {1, "Other"},
        {2, "UnKnown"},
        {3, "NationalSemiconductor LM75"},
        {4, "NationalSemiconductor LM78"},
        {5, "NationalSemiconductor LM79"},
        {6, "NationalSemiconductor LM80"},
        {7, "NationalSemiconductor LM81"},
        {8, "AnalogDevices ADM9240"},
        {9, "DallasSemiconductor DS1780"},
        {10, "Maxim 1617"},
        {11, "Genesys GL518SM"},
        {12, "WinBond W83781D"},
        {13, "HolTek HT82H791"},
        {14, "Out of spec (0x0e)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type34Record>(table_of(34, layout(0, code, 0, 0)), 34);
        // The cast makes the message print a number; a uint8_t would be streamed as a character.
        EXPECT_STREQ(r.Type, text) << "code " << int(code);
    }
}

// Same rule with a shorter table: 5 is the last named code and 6 the first outside it.
TEST(ManagementDeviceTest, AddressTypeCodes) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0, ""},
        {1, "Other"},
        {2, "UnKnown"},
        {3, "I/O Port"},
        {4, "Memory"},
        {5, "SM Bus"},
        {6, "Out of spec (0x06)"},
        {0x80, "Out of spec (0x80)"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type34Record>(table_of(34, layout(0, 0, 0, code)), 34);
        EXPECT_STREQ(r.AddressType, text) << "code " << int(code);
    }
}

// Number 0 means no string, and 255 points past a set that holds one. Both give an empty
// description, and "Unused" must not be picked up in its place.
TEST(ManagementDeviceTest, DescriptionAbsentOrEscaped) {
    for (uint8_t number : {0, 255})
        EXPECT_EQ(fragments_of(table_of(34, layout(number, 3, 0x2E, 3), {"Unused"})),
                  fragment("", "NationalSemiconductor LM75", "2e", "I/O Port"));
    const std::vector<uint8_t> table = table_of(34, layout(1, 0, 0, 0), {"<LM75 & friends>"});
    // Two steps are seen here: the ampersand is already "AND" in the record, while the angle
    // brackets are escaped only when the fragment is written.
    EXPECT_EQ(fragments_of(table), fragment("&lt;LM75 AND friends&gt;", "", "0", ""));
    EXPECT_STREQ(record_of<Type34Record>(table, 34).Description, "<LM75 AND friends>");
}

// JSON gives the address as a decimal number, 0x290 = 2 * 256 + 144 = 656, and the text form keeps
// it in hex with a prefix.
TEST(ManagementDeviceFieldsTest, WholeStructure) {
    const std::vector<uint8_t> table = table_of(34, layout(1, 0x0C, 0x00000290, 5), {"LM78-1"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":34,"name":"Management Device","length":11,)j"
              R"j("description":"LM78-1","device_type":{"code":12,"name":"Winbond W83781D"},)j"
              R"j("address":656,"address_type":{"code":5,"name":"SM Bus"}})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 34 (Management Device), 11 bytes\n"
                              "\tDescription: LM78-1\n"
                              "\tType: Winbond W83781D\n"
                              "\tAddress: 0x290\n"
                              "\tAddress Type: SM Bus\n");
}

// Length 8 covers 0x00 to 0x07, so only two of the four address bytes are there. The address is
// dropped, not built from the half that is present, and the address type after it is missing as
// well.
TEST(ManagementDeviceFieldsTest, FieldsPastTheLengthAreAbsent) {
    // A structure that ends inside the address.
    const std::vector<uint8_t> table = table_of(34, Fields{1, 0x03}.u16(0x0290), {"LM75"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":34,"name":"Management Device","length":8,)j"
              R"j("description":"LM75",)j"
              R"j("device_type":{"code":3,"name":"National Semiconductor LM75"}})j");
}

// Unlike the XML, which prints an empty text for code 0 and a message for codes past the table,
// JSON keeps the number and sets the name to null in both cases. String number 0 likewise makes
// the description null while its key stays.
TEST(ManagementDeviceFieldsTest, CodesNoVersionNamesHaveNoName) {
    struct Case {
        uint8_t type, address_type;
        const char *device_json, *address_json;
    };
    // Each row tests both code tables at once: a named pair, the zeros, and the first code past
    // the end of each table.
    const Case cases[] = {
        {0x0D, 0x01, R"j({"code":13,"name":"Holtek HT82H791"})j", R"j({"code":1,"name":"Other"})j"},
        {0x00, 0x00, R"j({"code":0,"name":null})j", R"j({"code":0,"name":null})j"},
        {0x0E, 0x06, R"j({"code":14,"name":null})j", R"j({"code":6,"name":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(json_of(table_of(34, layout(0, c.type, 0x2E, c.address_type))),
                  std::string(R"j({"handle":0,"type":34,"name":"Management Device","length":11,)j"
                              R"j("description":null,"device_type":)j") +
                      c.device_json + R"j(,"address":46,"address_type":)j" + c.address_json + "}");
    }
}

} // namespace
} // namespace veltrac::testing
