// SPDX-License-Identifier: MIT
// Management Controller Host Interface (type 42).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 42 structure comes out as JSON and as text, from the interface data at its
// front to the protocol records behind it. The helpers build the bytes and the shared pieces of
// expected output; this one yields the JSON opening up to and including the length, which differs
// from test to test. Lengths stored in the structure are deliberately set against the space really
// there, to pin down where decoding stops. The later tests wrap a Redfish over IP record in a PCI
// network interface and look only at the part of the output that it produces.
std::string head(unsigned length) {
    return R"j({"handle":0,"type":42,"name":"Management Controller Host Interface","length":)j" +
           std::to_string(length) + ",";
}

// A Redfish host interface over a USB network device: eight bytes of
// interface data (device type, vendor and product IDs, a serial number
// descriptor), then a Redfish over IP record and an OEM one.
Fields redfish_usb(uint8_t records = 2) {
    // The whole comes to 26 bytes: 4 of header, 2 for interface type and data length, 8 of data, 1
    // record count, then records of 2 + 5 and 2 + 2 bytes. The length cases further down depend on
    // these sizes, so adding or removing a byte here shifts them all.
    return Fields{0x40, 8}
        .u8(0x02)
        .u16(0x046B)
        .u16(0xFFB0)
        .bytes({0x03, 0x31, 0x32})
        .u8(records)
        .bytes({0x04, 5, 0x01, 0x02, 0x03, 0x04, 0x05})
        .bytes({0xF0, 2, 0xAA, 0xBB});
}

// The raw data keeps the stored byte order, so vendor 0x046B reads 6b04 there, while id_vendor is
// the decoded number 1131. The three descriptor bytes 03 31 32 have no key of their own and show
// only in the raw data.
constexpr const char *kRedfishUsbData =
    R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
    R"j("interface_type_specific_data_length":8,)j"
    R"j("interface_type_specific_data":"026b04b0ff033132",)j"
    R"j("device_type":{"code":2,"name":"USB Network Interface"},"id_vendor":1131,)j"
    R"j("id_product":65456,)j";

// Its five data bytes are fewer than the 16 of a service UUID, so no redfish_over_ip group is
// expected after the raw data.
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
    // The text prints the USB IDs in hex without padding, 0x46b rather than 0x046b, and numbers
    // the records from 1.
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 42 (Management Controller Host Interface), 26 bytes\n"
              "\tInterface Type: Network Host Interface\n"
              "\tInterface Type Specific Data Length: 8\n"
              "\tInterface Type Specific Data: 02 6b 04 b0 ff 03 31 32\n"
              "\tDevice Type: USB Network Interface\n"
              "\tidVendor: 0x46b\n"
              "\tidProduct: 0xffb0\n"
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

TEST(HostInterfaceFieldsTest, OlderStructureEndsAfterTheInterfaceData) {
    // The SMBIOS 2.7 layout: no protocol records.
    const std::vector<uint8_t> table = table_of(42, Fields{0xF0, 4, 0x57, 0x00, 0x00, 0x01});
    // The structure ends with its data, 4 + 2 + 4 = 10 bytes, so there is no count byte and both
    // the count and the list keys are missing, unlike a count of 0, which gives an empty list. The
    // OEM interface type gets no device_type either.
    EXPECT_EQ(json_of(table), head(10) + R"j("interface_type":{"code":240,"name":"OEM-defined"},)j"
                                         R"j("interface_type_specific_data_length":4,)j"
                                         R"j("interface_type_specific_data":"57000001"})j");
}

// The record count is reported as stored, but the list holds just the records that fit completely
// inside the structure's length. A record that is cut, in its header or in its data, is dropped
// whole.
TEST(HostInterfaceFieldsTest, RecordsOnlyInsideTheStructure) {
    struct Case {
        const char *what;
        uint8_t length;
        uint8_t count;
        std::string records; // the list's entries
    };
    // Made a std::string so that a literal can be appended to it below; two character pointers
    // cannot be added.
    const std::string redfish = kRedfishRecord;
    // The count byte sits at offset 14, the first record at 15 to 21 and the second at 22 to 25.
    // Length 25 therefore loses the last data byte of the second record, 23 leaves one byte of its
    // two-byte header, 21 cuts the first record by one byte, and 15 ends right after the count.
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
        // The fields are always the full set; only the stated length changes, so the decoder has
        // to respect that length rather than the bytes that were supplied.
        const std::vector<uint8_t> table =
            TableBuilder().add_with_length(42, c.length, redfish_usb(c.count)).bytes();
        EXPECT_EQ(json_of(table),
                  head(c.length) + kRedfishUsbData + R"j("number_of_protocol_records":)j" +
                      std::to_string(c.count) + R"j(,"protocol_records":[)j" + c.records + "]}");
    }
}

TEST(HostInterfaceFieldsTest, InterfaceDataPastTheStructure) {
    // The data length promises 200 bytes; the structure holds three of them
    // (the device type and its vendor ID) and no record count.
    const std::vector<uint8_t> table = table_of(42, Fields{0x40, 200, 0x03, 0x86, 0x80});
    // The stated data length stays 200 while the data shown is clipped to what is there, 9 - 6 = 3
    // bytes. Those still yield the device type and the vendor ID 0x8086 = 32902, but no device ID,
    // whose bytes would come next.
    EXPECT_EQ(json_of(table),
              head(9) + R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
                        R"j("interface_type_specific_data_length":200,)j"
                        R"j("interface_type_specific_data":"038680",)j"
                        R"j("device_type":{"code":3,"name":"PCI/PCIe Network Interface"},)j"
                        R"j("vendor_id":32902})j");
    // A length that leaves none of the data inside.
    const std::vector<uint8_t> cut =
        TableBuilder().add_with_length(42, 6, Fields{0x40, 200, 0x03}).bytes();
    // With length 6 the structure ends right after the data length byte. The data key is then
    // missing, whereas a stated length of 0 gives it as null.
    EXPECT_EQ(json_of(cut), head(6) +
                                R"j("interface_type":{"code":64,"name":"Network Host Interface"},)j"
                                R"j("interface_type_specific_data_length":200})j");
}

// A stated length of 0 is a complete, empty field: null in JSON and None in the text, for the
// interface data and for a record's data alike. The empty record still counts and is listed.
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
        // The device byte is always written as the single byte of interface data, even for
        // interface types that do not interpret it.
        uint8_t interface, device, protocol;
        // A null device_json means that the device_type key must be absent; a code that is known
        // to be a device type but has no name, such as 6, still gives the key with a null name.
        const char *interface_json, *device_json, *protocol_json;
    };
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
        // Cast to int because a uint8_t would be streamed as a character. Both codes are traced,
        // since 0x40 occurs in several rows and the protocol tells them apart.
        SCOPED_TRACE(int(c.interface));
        SCOPED_TRACE(int(c.protocol));
        const std::vector<uint8_t> table =
            table_of(42, Fields{c.interface, 1, c.device, 1, c.protocol, 0});
        std::string expected = head(10) + R"j("interface_type":)j" + c.interface_json +
                               R"j(,"interface_type_specific_data_length":1,)j" +
                               R"j("interface_type_specific_data":")j";
        // Spells the device byte as two lower-case digits, high half first, so 0x05 becomes 05 and
        // 0x80 becomes 80.
        static const char kHex[] = "0123456789abcdef";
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

namespace veltrac::testing {
namespace {

// A Redfish over IP record's 91 + 5 bytes: the service UUID, the host's
// and the service's assignment type, format, address and mask, port 443,
// VLAN 7 and the host name "bmc.1" (with a NUL in the room given for it).
std::vector<uint8_t> redfish_record(uint8_t format, std::vector<uint8_t> host,
                                    uint8_t host_type = 1) {
    // The first three groups of the UUID are stored low byte first, the rest in reading order: 3B
    // 4C F0 D1 is printed as d1f04c3b, while 8C 17 stays 8c17.
    Fields f;
    f.bytes({0x3B, 0x4C, 0xF0, 0xD1, 0xA2, 0x66, 0x9B, 0x4E, 0x8C, 0x17, 0x5B, 0x2E, 0x0F, 0xA3,
             0xD9, 0x64});
    // An address always fills 16 bytes, whatever its format. An IPv4 address takes the first four
    // and the rest are zero, which keeps the later fields at fixed offsets; an empty vector
    // becomes sixteen zeros.
    host.resize(16);
    f.u8(host_type).u8(format).bytes(host).zeros(16);
    std::vector<uint8_t> service = {0xA9, 0xFE, 0x5F, 0x76};
    service.resize(16);
    std::vector<uint8_t> mask = {0xFF, 0xFF, 0xFF, 0x00};
    mask.resize(16);
    // The port lands at offset 84, the VLAN at 86, the name's length at 90 and the name at 91. The
    // length of 6 includes the closing NUL, which is not printed.
    f.u8(1).u8(1).bytes(service).bytes(mask).u16(443).u32(7).u8(6).bytes(
        {'b', 'm', 'c', '.', '1', 0});
    return f.data();
}

// The table of one PCI network host interface with `record` as its one
// Redfish record.
std::vector<uint8_t> pci_redfish(const std::vector<uint8_t> &record) {
    Fields f = Fields{0x40, 9, 0x03}.u16(0x8086).u16(0x1533).u16(0x8086).u16(0x0001).u8(1);
    // The length byte is taken from the record as passed in, so a record shortened by a test is
    // still consistent with its header and just its inner fields run out. Being one byte, it
    // cannot describe a record of more than 255 bytes.
    f.u8(0x04).u8(static_cast<uint8_t>(record.size())).bytes(record);
    return table_of(42, f);
}

// The text lines of the Redfish over IP group.
std::string redfish_lines(const std::string &text) {
    // Returns everything from the group's heading to the end of the text, which works because the
    // one record comes last. The marker (none) makes a missing group visible in a failed
    // comparison.
    const size_t at = text.find("\t\t\tRedfish over IP:\n");
    return at == std::string::npos ? "(none)" : text.substr(at);
}

TEST(HostInterfaceFieldsTest, RedfishOverIpRecord) {
    const std::vector<uint8_t> table = pci_redfish(redfish_record(1, {169, 254, 95, 120}));
    EXPECT_EQ(redfish_lines(text_of(table)),
              "\t\t\tRedfish over IP:\n"
              "\t\t\t\tService UUID: d1f04c3b-66a2-4e9b-8c17-5b2e0fa3d964\n"
              "\t\t\t\tHost IP Assignment Type: Static\n"
              "\t\t\t\tHost IP Address Format: IPv4\n"
              "\t\t\t\tHost IP Address: 169.254.95.120\n"
              "\t\t\t\tHost IP Mask: 0.0.0.0\n"
              "\t\t\t\tRedfish Service IP Discovery Type: Static\n"
              "\t\t\t\tRedfish Service IP Address Format: IPv4\n"
              "\t\t\t\tRedfish Service IP Address: 169.254.95.118\n"
              "\t\t\t\tRedfish Service IP Mask: 255.255.255.0\n"
              "\t\t\t\tRedfish Service IP Port: 443\n"
              "\t\t\t\tRedfish Service VLAN ID: 7\n"
              "\t\t\t\tRedfish Service Hostname: bmc.1\n");
    const std::string json = json_of(table);
    const size_t at = json.find("\"device_type\"");
    // Compares the whole stretch between the two keys, so an extra or reordered field among the
    // PCI IDs would fail too. Unlike the USB form, this one has vendor_id and device_id, followed
    // by the subsystem pair.
    EXPECT_EQ(json.substr(at, json.find("\"number_of_protocol_records\"") - at),
              R"j("device_type":{"code":3,"name":"PCI/PCIe Network Interface"},)j"
              R"j("vendor_id":32902,"device_id":5427,"subsystem_vendor_id":32902,)j"
              R"j("subsystem_id":1,)j");
    const size_t group = json.find("\"redfish_over_ip\":");
    // Runs to the end of the document, so the closing brackets of the group, the record, the list
    // and the structure are part of the comparison.
    EXPECT_EQ(json.substr(group),
              R"j("redfish_over_ip":{"service_uuid":"d1f04c3b-66a2-4e9b-8c17-5b2e0fa3d964",)j"
              R"j("host_ip_assignment_type":{"code":1,"name":"Static"},)j"
              R"j("host_ip_address_format":{"code":1,"name":"IPv4"},)j"
              R"j("host_ip_address":"169.254.95.120","host_ip_mask":"0.0.0.0",)j"
              R"j("redfish_service_ip_discovery_type":{"code":1,"name":"Static"},)j"
              R"j("redfish_service_ip_address_format":{"code":1,"name":"IPv4"},)j"
              R"j("redfish_service_ip_address":"169.254.95.118",)j"
              R"j("redfish_service_ip_mask":"255.255.255.0","redfish_service_ip_port":443,)j"
              R"j("redfish_service_vlan_id":7,"redfish_service_hostname":"bmc.1"}}]})j");
}

TEST(HostInterfaceFieldsTest, Ipv6AddressesInTheirShortestForm) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char *text;
    };
    // Shorter byte lists are padded with zeros to 16. In 2001:0:0:1::1 the run of three zero
    // groups wins over the earlier run of two; in the last case both runs have two, so the first
    // is shortened and the second is written out.
    const Case cases[] = {
        {{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x1B, 0x21, 0xFF, 0xFE, 0x3C, 0x4D, 0x5E},
         "fe80::21b:21ff:fe3c:4d5e"},
        {{}, "::"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
        {{0x20, 0x01, 0x0D, 0xB8}, "2001:db8::"},
        // One zero group is not shortened; the longest run is, the first of
        // two equal ones.
        {{0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, "2001:db8:0:1:1:1:1:1"},
        {{0x20, 0x01, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, "2001:0:0:1::1"},
        {{0x20, 0x01, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1}, "2001::1:1:0:0:1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Format 2 applies to the host alone; the service address in the same record stays IPv4,
        // so each address has to be read by its own format byte.
        const std::string lines = redfish_lines(text_of(pci_redfish(redfish_record(2, c.bytes))));
        const std::string label = "Host IP Address: ";
        // The colon in the label keeps the search from stopping at the Host IP Address Format
        // line, which comes first.
        const size_t at = lines.find(label) + label.size();
        EXPECT_EQ(lines.substr(at, lines.find('\n', at) - at), c.text);
    }
}

TEST(HostInterfaceFieldsTest, RedfishFieldsOnlyAsFarAsTheRecordHoldsThem) {
    // An unknown address format has no address text; a record cut after the
    // host's address has nothing of the service's; one shorter than a UUID
    // has no Redfish fields at all.
    std::vector<uint8_t> record = redfish_record(0, {1, 2, 3, 4}, 2);
    // 34 = 16 for the UUID + 2 for assignment type and format + 16 for the address, so the host's
    // mask is already outside and its line is missing.
    record.resize(34);
    EXPECT_EQ(redfish_lines(text_of(pci_redfish(record))),
              "\t\t\tRedfish over IP:\n"
              "\t\t\t\tService UUID: d1f04c3b-66a2-4e9b-8c17-5b2e0fa3d964\n"
              "\t\t\t\tHost IP Assignment Type: DHCP\n"
              "\t\t\t\tHost IP Address Format: Unknown\n"
              "\t\t\t\tHost IP Address: Unknown\n");
    record.resize(15);
    EXPECT_EQ(redfish_lines(text_of(pci_redfish(record))), "(none)");
    // The host name ends at the record's end when its length runs past it.
    record = redfish_record(1, {10, 0, 0, 1});
    // The name starts at offset 91, so 94 bytes leave three of its characters, while its length
    // byte still says 6.
    record.resize(94);
    const std::string lines = redfish_lines(text_of(pci_redfish(record)));
    const size_t at = lines.find("Hostname: ");
    EXPECT_EQ(lines.substr(at), "Hostname: bmc\n");
}

} // namespace
} // namespace veltrac::testing
