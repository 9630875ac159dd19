// Port Connector (type 8).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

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
    const std::vector<uint8_t> table =
        table_of(8, Fields{1, 0x16, 2, 0x0B, 0x1F}, {"J<7>", "LAN <&> WAN"});
    EXPECT_EQ(fragments_of(table), fragment("J&lt;7&gt;", "OnBoard IDE", "LAN &lt;AND&gt; WAN",
                                            "RJ-45", "Network Port"));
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
        const std::vector<uint8_t> table = table_of(8, Fields{none, 0, none, 0, 0}, {"J1"});
        EXPECT_EQ(fragments_of(table), fragment("", "None", "Not Available", "None", "None"));
        const auto r = record_of<Type8Record>(table, 8);
        EXPECT_STREQ(r.InternalReferenceDesignator, "") << "number " << int(none);
        EXPECT_STREQ(r.ExternalReferenceDesignator, "Not Available") << "number " << int(none);
    }
    EXPECT_EQ(fragments_of(table_of(8, Fields{3, 0, 3, 0, 0}, {"J1"})),
              fragment("Not Available", "None", "Not Available", "None", "None"));
}

TEST(PortConnectorTest, ConnectorTypesMapTheirRanges) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "None"},
        {0x0B, "RJ-45"},
        {0x21, "1394"},
        {0x22, "Out of spec (0x22)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98"},
        {0xA2, "PC-H98"},
        {0xA4, "PC-98Full"},
        {0xA5, "Out of spec (0xa5)"},
        {0xFE, "Out of spec (0xfe)"},
        {0xFF, "Other"},
    };
    for (const auto &[code, text] : cases) {
        const std::vector<uint8_t> table = table_of(8, Fields{0, code, 0, code, 0});
        const auto r = record_of<Type8Record>(table, 8);
        EXPECT_STREQ(r.InternalConnectorType, text) << "code " << int(code);
        EXPECT_STREQ(r.ExternalConnectorType, text) << "code " << int(code);
        EXPECT_EQ(fragments_of(table), fragment("", text, "Not Available", text, "None"))
            << "code " << int(code);
    }
}

TEST(PortConnectorTest, PortTypesMapTheirRanges) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "None"},
        {0x12, "PCMCIA Type I"},
        {0x1A, "PC-98-Hierso"},
        {0x1C, "Video Port"},
        {0x1F, "Network Port"},
        {0x20, "Out of spec (0x20)"},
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
    FillType8(image.data(), static_cast<int32_t>(image.size()), 7, &r);
    FormXMLString_Type8(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("J1", "RJ-45", "LAN", "", ""));
}

} // namespace
} // namespace veltrac::testing
