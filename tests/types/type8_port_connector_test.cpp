// SPDX-License-Identifier: MIT
// Port Connector (type 8).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 8 structure is decoded, from raw table bytes to the record and to the XML,
// JSON and text output. The tests build a table from formatted bytes plus a string list, then
// compare whole outputs, so a missing, extra or reordered field fails too. This helper spells out
// the expected XML, tabs included, and inserts its arguments unchanged, so callers pass text that
// is already escaped. The first test group covers the record and the XML; the second covers the
// JSON and text forms, which have their own rules for missing strings and unnamed codes.
std::string fragment(const std::string &internal, const std::string &internal_type,
                     const std::string &external, const std::string &external_type,
                     const std::string &port) {
    return "<PortConnector>\t\t<InternalReferenceDesignator>" + internal +
           "</InternalReferenceDesignator>\t\t<InternalConnectorType>" + internal_type +
           "</InternalConnectorType>\t\t<ExternalReferenceDesignator>" + external +
           "</ExternalReferenceDesignator>\t\t<ExternalConnectorType>" + external_type +
           "</ExternalConnectorType>\t\t<PortType>" + port + "</PortType>\t\t</PortConnector>";
}

TEST(PortConnectorTest, FullLayoutPrintsEveryField) {
    // The five bytes are internal string number, internal type, external string number, external
    // type and port type. Numbers 1 and 2 pick strings from the list, counting from 1.
    const std::vector<uint8_t> table =
        table_of(8, Fields{1, 0x16, 2, 0x0B, 0x1F}, {"J<7>", "LAN <&> WAN"});
    EXPECT_EQ(fragments_of(table), fragment("J&lt;7&gt;", "OnBoard IDE", "LAN &lt;AND&gt; WAN",
                                            "RJ-45", "Network Port"));
    // The record shows where each replacement happens: the ampersand is already AND here, while
    // the angle brackets are still raw and become entities only in the XML.
    const auto r = record_of<Type8Record>(table, 8);
    EXPECT_STREQ(r.InternalReferenceDesignator, "J<7>");
    EXPECT_STREQ(r.InternalConnectorType, "OnBoard IDE");
    EXPECT_STREQ(r.ExternalReferenceDesignator, "LAN <AND> WAN");
    EXPECT_STREQ(r.ExternalConnectorType, "RJ-45");
    EXPECT_STREQ(r.PortType, "Network Port");
}

TEST(PortConnectorTest, AbsentDesignatorsDiffer) {
    // Without a string the internal designator stays empty and the external
    // one reads "Not Available".
    for (uint8_t none : {0, 255}) {
        // String number 255 counts as no string, just like 0, although the list holds only one
        // entry.
        const std::vector<uint8_t> table = table_of(8, Fields{none, 0, none, 0, 0}, {"J1"});
        EXPECT_EQ(fragments_of(table), fragment("", "None", "Not Available", "None", "None"));
        const auto r = record_of<Type8Record>(table, 8);
        EXPECT_STREQ(r.InternalReferenceDesignator, "") << "number " << int(none);
        EXPECT_STREQ(r.ExternalReferenceDesignator, "Not Available") << "number " << int(none);
    }
    // Number 3 with one string in the list is a bad reference, not an absent one. Here the
    // internal designator also reads "Not Available", unlike in the loop above.
    EXPECT_EQ(fragments_of(table_of(8, Fields{3, 0, 3, 0, 0}, {"J1"})),
              fragment("Not Available", "None", "Not Available", "None", "None"));
}

TEST(PortConnectorTest, ConnectorTypesMapTheirRanges) {
    // The rows sit at the edges of the named ranges: 0x23 is the last low code, 0xA0 to 0xA4 form
    // a second block, and 0xFF stands alone. Codes in the gaps print in lower-case hex.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "None"},
        {0x0B, "RJ-45"},
        {0x21, "1394"},
        // Types later SMBIOS versions added print their names.
        {0x22, "SAS/SATA Plug Receptacle"},
        {0x23, "USB Type-C Receptacle"},
        {0x24, "Out of spec (0x24)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98"},
        {0xA2, "PC-H98"},
        {0xA4, "PC-98Full"},
        {0xA5, "Out of spec (0xa5)"},
        {0xFE, "Out of spec (0xfe)"},
        {0xFF, "Other"},
    };
    for (const auto &[code, text] : cases) {
        // The same code goes into both connector fields, so each row checks that internal and
        // external types are named alike.
        const std::vector<uint8_t> table = table_of(8, Fields{0, code, 0, code, 0});
        const auto r = record_of<Type8Record>(table, 8);
        // The cast matters for the failure message: a uint8_t would be streamed as a character,
        // not a number.
        EXPECT_STREQ(r.InternalConnectorType, text) << "code " << int(code);
        EXPECT_STREQ(r.ExternalConnectorType, text) << "code " << int(code);
        EXPECT_EQ(fragments_of(table), fragment("", text, "Not Available", text, "None"))
            << "code " << int(code);
    }
}

TEST(PortConnectorTest, PortTypesMapTheirRanges) {
    // Ports share the low range's end, 0x23, with connectors, but their high block stops at 0xA1,
    // so 0xA2 is out of spec here and a valid connector type above.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "None"},
        {0x12, "PCMCIA Type I"},
        {0x1A, "PC-98-Hierso"},
        {0x1C, "Video Port"},
        {0x1F, "Network Port"},
        // Types later SMBIOS versions added print their names.
        {0x20, "SATA"},
        {0x21, "SAS"},
        {0x22, "MFDP (Multi-Function Display Port)"},
        {0x23, "Thunderbolt"},
        {0x24, "Out of spec (0x24)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "8251 Compatible"},
        {0xA1, "8251 FIFO Compatible"},
        {0xA2, "Out of spec (0xa2)"},
        {0xFE, "Out of spec (0xfe)"},
        {0xFF, "Other"},
    };
    for (const auto &[code, text] : cases) {
        const std::vector<uint8_t> table = table_of(8, Fields{0, 0, 0, 0, code});
        EXPECT_STREQ(record_of<Type8Record>(table, 8).PortType, text) << "code " << int(code);
        EXPECT_EQ(fragments_of(table), fragment("", "None", "Not Available", "None", text))
            << "code " << int(code);
    }
}

TEST(PortConnectorTest, DirectCallWithAShortLengthLeavesLaterFieldsEmpty) {
    // Too short for the dispatcher; a direct call decodes what there is.
    const std::vector<uint8_t> image =
        TableBuilder().add_with_length(8, 7, Fields{1, 0x0B, 2}, {"J1", "LAN"}).bytes();
    Type8Record r;
    // Length 7 covers the 4-byte header and three field bytes, at 0x04 to 0x06. The external type
    // at 0x07 and the port type at 0x08 lie outside and must not be read from the strings that
    // follow.
    FillType8(image.data(), static_cast<int32_t>(image.size()), 7, &r);
    FormXMLString_Type8(&r);
    // FormXMLString_Type8 leaves its result in the shared szXMLTags buffer, so it is read right
    // after the call. The last two fields are empty rather than "None", which would mean a code 0
    // that is present.
    EXPECT_EQ(std::string(szXMLTags), fragment("J1", "RJ-45", "LAN", "", ""));
}

// The 1.1 fields.

TEST(PortConnectorFieldsTest, EveryFieldOfTheWholeLayout) {
    // Code 0x23 is used for both a connector and the port to show that separate name tables apply:
    // USB Type-C Receptacle against Thunderbolt.
    const std::vector<uint8_t> table =
        table_of(8, Fields{1, 0x23, 2, 0x0B, 0x23}, {"J7 USB-C", "Rear \"LAN\""});
    // In these raw literals the backslashes before the quotes are part of the expected JSON. In
    // the text form below they are only C++ escapes, and the output has plain quotes.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":8,"name":"Port Connector Information","length":9,)j"
              R"j("internal_reference_designator":"J7 USB-C",)j"
              R"j("internal_connector_type":{"code":35,"name":"USB Type-C Receptacle"},)j"
              R"j("external_reference_designator":"Rear \"LAN\"",)j"
              R"j("external_connector_type":{"code":11,"name":"RJ-45"},)j"
              R"j("port_type":{"code":35,"name":"Thunderbolt"}})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 8 (Port Connector Information), 9 bytes\n"
                              "\tInternal Reference Designator: J7 USB-C\n"
                              "\tInternal Connector Type: USB Type-C Receptacle\n"
                              "\tExternal Reference Designator: Rear \"LAN\"\n"
                              "\tExternal Connector Type: RJ-45\n"
                              "\tPort Type: Thunderbolt\n");
}

TEST(PortConnectorFieldsTest, AShorterStructureStopsAtItsLength) {
    // Length 7 ends after the external string number. That field is present with number 0, so it
    // is null, while the two later keys are left out altogether.
    EXPECT_EQ(json_of(table_of(8, Fields{1, 0x0B, 0}, {"J1"})),
              R"j({"handle":0,"type":8,"name":"Port Connector Information","length":7,)j"
              R"j("internal_reference_designator":"J1",)j"
              R"j("internal_connector_type":{"code":11,"name":"RJ-45"},)j"
              R"j("external_reference_designator":null})j");
}

TEST(PortConnectorFieldsTest, CodesOfEveryRangeAndNoString) {
    struct Case {
        uint8_t code;
        // Both names are ready JSON tokens, either quoted or a bare null, because they are pasted
        // into the expected text as they are. The j delimiter is needed since a name such as
        // "Mini-jack (headphones)" contains the sequence that would end a plain raw string.
        const char *connector; // JSON name
        const char *port;
    };
    const Case cases[] = {
        {0x00, R"j("None")j", R"j("None")j"},
        {0x1F, R"j("Mini-jack (headphones)")j", R"j("Network Port")j"},
        {0x20, R"j("BNC")j", R"j("SATA")j"},
        {0x24, "null", "null"},
        {0x9F, "null", "null"},
        {0xA0, R"j("PC-98")j", R"j("8251 Compatible")j"},
        {0xA2, R"j("PC-H98")j", "null"},
        {0xA4, R"j("PC-98Full")j", "null"},
        {0xA5, "null", "null"},
        {0xFE, "null", "null"},
        {0xFF, R"j("Other - Use Reference Designator Strings to supply information.")j",
         R"j("Other")j"},
    };
    for (const Case &c : cases) {
        // JSON prints codes in decimal, so 0x9F is expected as 159, and the code stays even when
        // its name is null.
        const std::string code = std::to_string(c.code);
        EXPECT_EQ(json_of(table_of(8, Fields{0, c.code, 3, c.code, c.code}, {"J1"})),
                  R"j({"handle":0,"type":8,"name":"Port Connector Information","length":9,)j"
                  R"j("internal_reference_designator":null,"internal_connector_type":{"code":)j" +
                      code + R"j(,"name":)j" + c.connector +
                      R"j(},"external_reference_designator":null,)j"
                      R"j("external_connector_type":{"code":)j" +
                      code + R"j(,"name":)j" + c.connector + R"j(},"port_type":{"code":)j" + code +
                      R"j(,"name":)j" + c.port + "}}")
            << "code " << int(c.code);
    }
    // JSON gives null for both string number 0 and the bad number 3; only the text form tells them
    // apart, as "Not Specified" and "Bad Index".
    EXPECT_EQ(text_of(table_of(8, Fields{0, 0x24, 3, 0xA5, 0x24}, {"J1"})),
              "Handle 0x0000, type 8 (Port Connector Information), 9 bytes\n"
              "\tInternal Reference Designator: Not Specified\n"
              "\tInternal Connector Type: Out of spec (0x24)\n"
              "\tExternal Reference Designator: Bad Index\n"
              "\tExternal Connector Type: Out of spec (0xa5)\n"
              "\tPort Type: Out of spec (0x24)\n");
}

} // namespace
} // namespace veltrac::testing
