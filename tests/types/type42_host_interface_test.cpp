// SPDX-License-Identifier: MIT
// Management Controller Host Interface (type 42).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how type 42 structures decode to JSON and to indented text. The layout has two variable
// parts: interface data with its own length byte, then a counted list of protocol records, each
// with a length byte too. Offsets therefore depend on earlier lengths, and some tests shorten the
// structure or inflate a length or count to see where decoding stops. The expected JSON is
// assembled from this opening piece, which ends in a comma, and from shared fragments.
std::string head(unsigned length) {
    return R"j({"handle":0,"type":42,"name":"Management Controller Host Interface","length":)j" +
           std::to_string(length) + ",";
}

// A Redfish host interface over a USB network device: eight bytes of
// interface data (device type, vendor and product IDs, a serial number
// descriptor), then a Redfish over IP record and an OEM one.
Fields redfish_usb(uint8_t records = 2) {
    // The length byte 8 covers the device type, both IDs and the three descriptor bytes. Header 4,
    // type and length 2, data 8, count 1 and records of 7 and 4 bytes add up to 26. Both records
    // are written whatever the argument is, so the count can disagree with the bytes present.
    return Fields{0x40, 8}
        .u8(0x02)
        .u16(0x046B)
        .u16(0xFFB0)
        .bytes({0x03, 0x31, 0x32})
        .u8(records)
        .bytes({0x04, 5, 0x01, 0x02, 0x03, 0x04, 0x05})
        .bytes({0xF0, 2, 0xAA, 0xBB});
}

// The data member lists the eight bytes in stored order, so the little-endian 0x046B appears as
// 6b04. Its first byte, 02, is shown a second time as device_type.
constexpr const char *kRedfishUsbData =
    R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
    R"j("interface_type_specific_data_length":8,)j"
    R"j("interface_type_specific_data":"026b04b0ff033132",)j"
    R"j("device_type":{"code":2,"name":"USB Network Interface"},)j";

// No trailing comma, so it can end the list or be followed by another record.
constexpr const char *kRedfishRecord =
    R"j({"protocol_type":{"code":4,"name":"Redfish over IP"},)j"
    R"j("protocol_type_specific_data_length":5,"protocol_type_specific_data":"0102030405"})j";

TEST(HostInterfaceFieldsTest, WholeStructure) {
    const std::vector<uint8_t> table = table_of(42, redfish_usb());
    EXPECT_EQ(json_of(table), head(26) + kRedfishUsbData +
                                  R"j("number_of_protocol_records":2,"protocol_records":[)j" +
                                  kRedfishRecord +
                                  R"j(,{"protocol_type":{"code":240,"name":"OEM-defined"},)j"
                                  R"j("protocol_type_specific_data_length":2,)j"
                                  R"j("protocol_type_specific_data":"aabb"}]})j");
    // The text numbers records from 1 and spaces out the data bytes, while the JSON keeps one
    // unbroken hex string.
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 42 (Management Controller Host Interface), 26 bytes\n"
              "\tInterface Type: Network Host Interface\n"
              "\tInterface Type Specific Data Length: 8\n"
              "\tInterface Type Specific Data: 02 6b 04 b0 ff 03 31 32\n"
              "\tDevice Type: USB Network Interface\n"
              "\tNumber of Protocol Records: 2\n"
              "\tProtocol Records:\n"
              "\t\tProtocol Record 1:\n"
              "\t\t\tProtocol Type: Redfish over IP\n"
              "\t\t\tProtocol Type Specific Data Length: 5\n"
              "\t\t\tProtocol Type Specific Data: 01 02 03 04 05\n"
              "\t\tProtocol Record 2:\n"
              "\t\t\tProtocol Type: OEM-defined\n"
              "\t\t\tProtocol Type Specific Data Length: 2\n"
              "\t\t\tProtocol Type Specific Data: aa bb\n");
}

// Two field bytes and four data bytes end the structure at length 10, where the record count would
// start. The count and the list are absent rather than zero and empty, and interface type 0xF0
// gets no device_type member.
TEST(HostInterfaceFieldsTest, OlderStructureEndsAfterTheInterfaceData) {
    // The SMBIOS 2.7 layout: no protocol records.
    const std::vector<uint8_t> table = table_of(42, Fields{0xF0, 4, 0x57, 0x00, 0x00, 0x01});
    EXPECT_EQ(json_of(table), head(10) + R"j("interface_type":{"code":240,"name":"OEM-defined"},)j"
                                         R"j("interface_type_specific_data_length":4,)j"
                                         R"j("interface_type_specific_data":"57000001"})j");
}

TEST(HostInterfaceFieldsTest, RecordsOnlyInsideTheStructure) {
    struct Case {
        const char *what;
        uint8_t length;
        uint8_t count;
        std::string records; // the list's entries
    };
    // A std::string copy, because two C strings cannot be joined with +.
    const std::string redfish = kRedfishRecord;
    // The record count is at offset 14, the first record covers 15 to 21 and the second 22 to 25.
    // Length 25 loses the last data byte of the second record, 23 leaves only its type byte, 21
    // loses the last byte of the first, and 15 ends right after the count. A record that is not
    // wholly inside is dropped, not shown in part.
    const Case cases[] = {
        {"a count past the records", 26, 9,
         redfish + R"j(,{"protocol_type":{"code":240,"name":"OEM-defined"},)j"
                   R"j("protocol_type_specific_data_length":2,)j"
                   R"j("protocol_type_specific_data":"aabb"})j"},
        {"the second record's data cut", 25, 2, redfish},
        {"the second record's header cut", 23, 2, redfish},
        {"the first record's data cut", 21, 2, ""},
        {"no record", 15, 2, ""},
        {"a count of none", 26, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> table =
            TableBuilder().add_with_length(42, c.length, redfish_usb(c.count)).bytes();
        // The count is reported as stored even when fewer records are listed: 9 comes with two
        // entries.
        EXPECT_EQ(json_of(table),
                  head(c.length) + kRedfishUsbData + R"j("number_of_protocol_records":)j" +
                      std::to_string(c.count) + R"j(,"protocol_records":[)j" + c.records + "]}");
    }
}

// Unlike a protocol record, interface data that overruns the structure is shown in part. Length 9
// leaves 9 - 6 = 3 data bytes, and the first of them is still decoded as the device type.
TEST(HostInterfaceFieldsTest, InterfaceDataPastTheStructure) {
    // The data length promises 200 bytes; the structure holds three of them
    // and no record count.
    const std::vector<uint8_t> table = table_of(42, Fields{0x40, 200, 0x03, 0x86, 0x80});
    EXPECT_EQ(json_of(table),
              head(9) + R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
                        R"j("interface_type_specific_data_length":200,)j"
                        R"j("interface_type_specific_data":"038680",)j"
                        R"j("device_type":{"code":3,"name":"PCI/PCIe Network Interface"}})j");
    // A length that leaves none of the data inside.
    const std::vector<uint8_t> cut =
        TableBuilder().add_with_length(42, 6, Fields{0x40, 200, 0x03}).bytes();
    // Length 6 ends the structure after the data length byte, so the data and the device type are
    // both absent, while the stored 200 is still reported.
    EXPECT_EQ(json_of(cut), head(6) +
                                R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
                                R"j("interface_type_specific_data_length":200})j");
}

// A data length of zero gives null in JSON and None in text, which differs from leaving the member
// out when the structure ends early. The record count then follows the length byte directly, at
// offset 6.
TEST(HostInterfaceFieldsTest, EmptyDataIsNone) {
    const std::vector<uint8_t> table = table_of(42, Fields{0x02, 0, 1, 0x02, 0});
    EXPECT_EQ(json_of(table),
              head(9) + R"j("interface_type":{"code":2,"name":"KCS: Keyboard Controller Style"},)j"
                        R"j("interface_type_specific_data_length":0,)j"
                        R"j("interface_type_specific_data":null,"number_of_protocol_records":1,)j"
                        R"j("protocol_records":[{"protocol_type":{"code":2,"name":"IPMI"},)j"
                        R"j("protocol_type_specific_data_length":0,)j"
                        R"j("protocol_type_specific_data":null}]})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 42 (Management Controller Host Interface), 9 bytes\n"
              "\tInterface Type: KCS: Keyboard Controller Style\n"
              "\tInterface Type Specific Data Length: 0\n"
              "\tInterface Type Specific Data: None\n"
              "\tNumber of Protocol Records: 1\n"
              "\tProtocol Records:\n"
              "\t\tProtocol Record 1:\n"
              "\t\t\tProtocol Type: IPMI\n"
              "\t\t\tProtocol Type Specific Data Length: 0\n"
              "\t\t\tProtocol Type Specific Data: None\n");
}

TEST(HostInterfaceFieldsTest, Codes) {
    // Interface type, the network device type (for 0x40 only) and the
    // protocol type of one record.
    struct Case {
        uint8_t interface, device, protocol;
        const char *interface_json, *device_json, *protocol_json;
    };
    // A null device_json means the member must be absent: device byte 0x02 has a name under
    // interface 0x40, yet rows with other interface types expect no device_type. Neighbours of
    // named codes, such as 0x41, 0xEF and 0xF1, check that a name does not spread to nearby
    // values.
    const Case cases[] = {
        {0x00, 0x02, 0x00, R"j({"code":0,"name":null})j", nullptr, R"j({"code":0,"name":null})j"},
        {0x09, 0x02, 0x01, R"j({"code":9,"name":"I2C/SMBus"})j", nullptr,
         R"j({"code":1,"name":null})j"},
        {0x0F, 0x02, 0x03, R"j({"code":15,"name":"USB"})j", nullptr,
         R"j({"code":3,"name":"MCTP"})j"},
        {0x10, 0x02, 0x05, R"j({"code":16,"name":null})j", nullptr, R"j({"code":5,"name":null})j"},
        {0x40, 0x05, 0xEF, R"j({"code":64,"name":"Network Host Interface"})j",
         R"j({"code":5,"name":"PCI/PCIe Network Interface v2"})j", R"j({"code":239,"name":null})j"},
        {0x40, 0x80, 0xF1, R"j({"code":64,"name":"Network Host Interface"})j",
         R"j({"code":128,"name":"OEM"})j", R"j({"code":241,"name":null})j"},
        {0x40, 0x06, 0xF0, R"j({"code":64,"name":"Network Host Interface"})j",
         R"j({"code":6,"name":null})j", R"j({"code":240,"name":"OEM-defined"})j"},
        {0x41, 0x02, 0x02, R"j({"code":65,"name":null})j", nullptr,
         R"j({"code":2,"name":"IPMI"})j"},
        {0xF1, 0x02, 0x02, R"j({"code":241,"name":null})j", nullptr,
         R"j({"code":2,"name":"IPMI"})j"},
    };
    for (const Case &c : cases) {
        // The cast makes the trace print a number, not a character. The protocol is traced as well
        // because interface 0x40 occurs in three rows.
        SCOPED_TRACE(int(c.interface));
        SCOPED_TRACE(int(c.protocol));
        // One data byte and one record without data: 4 + 6 = 10 bytes.
        const std::vector<uint8_t> table =
            table_of(42, Fields{c.interface, 1, c.device, 1, c.protocol, 0});
        std::string expected = head(10) + R"j("interface_type":)j" + c.interface_json +
                               R"j(,"interface_type_specific_data_length":1,)j" +
                               R"j("interface_type_specific_data":")j";
        static const char kHex[] = "0123456789abcdef";
        // High digit first, with leading zeros kept: 0x80 gives 80 and 0x05 gives 05.
        expected += kHex[c.device >> 4];
        expected += kHex[c.device & 0x0F];
        expected += "\",";
        if (c.device_json != nullptr)
            expected += std::string(R"j("device_type":)j") + c.device_json + ",";
        expected += R"j("number_of_protocol_records":1,"protocol_records":[{"protocol_type":)j" +
                    std::string(c.protocol_json) +
                    R"j(,"protocol_type_specific_data_length":0,)j"
                    R"j("protocol_type_specific_data":null}]})j";
        EXPECT_EQ(json_of(table), expected);
    }
}

} // namespace
} // namespace veltrac::testing
