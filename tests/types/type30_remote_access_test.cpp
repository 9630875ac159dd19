// SPDX-License-Identifier: MIT
// Out-of-Band Remote Access (type 30).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 30 structure, a manufacturer string number followed by a byte of connection
// bits, is decoded. The first test group compares the markup fragment and the record, which turn
// bits 0 and 1 into an Enabled or Disabled text each. The second compares the JSON and text, which
// list the bits that are set. The two groups therefore expect different results for reserved bits
// and for a manufacturer that is absent.
std::string fragment(const std::string &manufacturer, const std::string &outbound,
                     const std::string &inbound) {
    return "<OutOfBandRemoteAccess>\t\t<ManufacturerName>" + manufacturer +
           "</ManufacturerName>\t\t<Connections>\t\t<OutBoundConnectionEnabled>" + outbound +
           "</OutBoundConnectionEnabled>\t\t<InBoundConnectionEnabled>" + inbound +
           "</InBoundConnectionEnabled>\t\t</Connections>\t\t</OutOfBandRemoteAccess>";
}

TEST(RemoteAccessTest, PrintsManufacturerAndConnections) {
    // Bit 0 is the inbound connection and bit 1 the outbound one, so 0x01 enables inbound alone.
    // The fragment prints outbound first, the reverse of the bit order.
    const std::vector<uint8_t> table = table_of(30, Fields{1, 0x01}, {"Brightwater Systems"});
    EXPECT_EQ(fragments_of(table), fragment("Brightwater Systems", "Disabled", "Enabled"));
    const auto r = record_of<Type30Record>(table, 30);
    EXPECT_STREQ(r.ManufacturerName, "Brightwater Systems");
    EXPECT_STREQ(r.OutBoundConnectionEnabled, "Disabled");
    EXPECT_STREQ(r.InBoundConnectionEnabled, "Enabled");
}

TEST(RemoteAccessTest, ConnectionBits) {
    struct Case {
        uint8_t connections;
        const char *outbound, *inbound;
    };
    // 0xFC sets all the reserved bits and neither connection bit, so a test of the whole byte for
    // non-zero would fail here.
    const Case cases[] = {
        {0x00, "Disabled", "Disabled"}, {0x01, "Disabled", "Enabled"},
        {0x02, "Enabled", "Disabled"},  {0x03, "Enabled", "Enabled"},
        {0xFC, "Disabled", "Disabled"}, // bits 2-7 are reserved
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type30Record>(table_of(30, Fields{0, c.connections}), 30);
        EXPECT_STREQ(r.OutBoundConnectionEnabled, c.outbound) << int(c.connections);
        EXPECT_STREQ(r.InBoundConnectionEnabled, c.inbound) << int(c.connections);
    }
}

TEST(RemoteAccessTest, AbsentManufacturerStaysEmpty) {
    // The set does hold a string, which shows that 0 and 255 are taken as no string before any
    // lookup. The result is an empty element, unlike the base board's Not Available.
    for (uint8_t number : {0, 255})
        EXPECT_EQ(fragments_of(table_of(30, Fields{number, 0x03}, {"Unused"})),
                  fragment("", "Enabled", "Enabled"));
    // A number naming no string gives what the lookup gives.
    EXPECT_EQ(fragments_of(table_of(30, Fields{2, 0x03}, {"Only"})),
              fragment("Not Available", "Enabled", "Enabled"));
}

TEST(RemoteAccessTest, ManufacturerIsEscapedInTheDocumentOnly) {
    const std::vector<uint8_t> table = table_of(30, Fields{1, 0}, {"R&D <Remote>"});
    // Two steps act on the text: the ampersand is already AND in the record, while the angle
    // brackets are escaped when the document is written.
    EXPECT_EQ(fragments_of(table), fragment("RANDD &lt;Remote&gt;", "Disabled", "Disabled"));
    EXPECT_STREQ(record_of<Type30Record>(table, 30).ManufacturerName, "RANDD <Remote>");
}

TEST(RemoteAccessTest, LongManufacturerIsCutToItsField) {
    const auto r = record_of<Type30Record>(table_of(30, Fields{1, 0}, {std::string(400, 'k')}), 30);
    // Building a std::string from the field reads up to the first zero byte, so this checks the
    // terminator after the 255 kept characters as well as the cut.
    EXPECT_EQ(std::string(r.ManufacturerName), std::string(255, 'k'));
}

TEST(RemoteAccessFieldsTest, ManufacturerAndConnections) {
    const std::vector<uint8_t> table = table_of(30, Fields{1, 0x01}, {"Remote Co"});
    // The length of 6 is the four header bytes plus the two fields. The outbound bit is clear and
    // has no entry in the list, where the fragment would say Disabled.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":30,"name":"Out-of-Band Remote Access","length":6,)j"
              R"j("manufacturer_name":"Remote Co","connections":["Inbound Connection Enabled"]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 30 (Out-of-Band Remote Access), 6 bytes\n"
                              "\tManufacturer Name: Remote Co\n"
                              "\tConnections:\n"
                              "\t\tInbound Connection Enabled\n");
}

TEST(RemoteAccessFieldsTest, ConnectionBits) {
    struct Case {
        uint8_t connections;
        const char *json;
        const char *text;
    };
    // Set bits are listed from the lowest up. 0x86 is 1000 0110, so bits 1, 2 and 7 appear, the
    // reserved ones by number instead of being dropped. With no bits set the JSON has an empty
    // list, and the text puts None on the heading's own line.
    const Case cases[] = {
        {0x00, R"j([])j", "\tConnections: None\n"},
        {0x03, R"j(["Inbound Connection Enabled","Outbound Connection Enabled"])j",
         "\tConnections:\n\t\tInbound Connection Enabled\n\t\tOutbound Connection Enabled\n"},
        {0x86, R"j(["Outbound Connection Enabled","bit 2","bit 7"])j",
         "\tConnections:\n\t\tOutbound Connection Enabled\n\t\tbit 2\n\t\tbit 7\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("connections " + std::to_string(c.connections));
        const std::vector<uint8_t> table = table_of(30, Fields{0, c.connections});
        // String number 0 gives null here and Not Specified in the text below, where the fragment
        // leaves its element empty.
        EXPECT_EQ(json_of(table),
                  std::string(R"j({"handle":0,"type":30,"name":"Out-of-Band Remote Access",)j"
                              R"j("length":6,"manufacturer_name":null,"connections":)j") +
                      c.json + "}");
        EXPECT_EQ(text_of(table),
                  std::string("Handle 0x0000, type 30 (Out-of-Band Remote Access), 6 bytes\n"
                              "\tManufacturer Name: Not Specified\n") +
                      c.text);
    }
}

} // namespace
} // namespace veltrac::testing
