// SPDX-License-Identifier: MIT
// Base Board (type 2).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Every string holds a markup character, so that a string printed without
// escaping shows.
const std::vector<std::string> kStrings = {"Halden <Boards>", "FB>77",   "<1.02",
                                           "SN&42>",          "Tag <9>", "Slot A"};

const std::string kHosting = "<HostingBoard>Board is a HostingBoard</HostingBoard> \n";
const std::string kDaughter =
    "<DaughterBoard>Requires atleast one DaughterBoard</DaughterBoard> \n";
const std::string kRemovable = "<Removable>Board is Removable</Removable> \n";
const std::string kReplaceable = "<Replaceable>Board is Replaceable</Replaceable> \n";
const std::string kHotSwappable = "<HotSwappable>Board is HotSwappable</HotSwappable> \n";

struct Board {
    std::string manufacturer = "Halden &lt;Boards&gt;";
    std::string product = "FB&gt;77";
    std::string version = "&lt;1.02";
    std::string serial = "SNAND42&gt;";
    std::string asset = "Tag &lt;9&gt;";
    std::string features;
    std::string type;
    std::string handles; // the lines between the ContainedObjectHandles tags
};

std::string fragment(const Board &b) {
    return "<BaseBoardInformation>\t\t<Manufacturer>" + b.manufacturer +
           "</Manufacturer>\t\t<ProductName>" + b.product + "</ProductName>\t\t<Version>" +
           b.version + "</Version>\t\t<SerialNo>" + b.serial + "</SerialNo>\t\t<AssetTag>" +
           b.asset + "</AssetTag>\t\t<FeaturesFlag>" + b.features +
           "</FeaturesFlag>\t\t<BoardType>" + b.type + "</BoardType><ContainedObjectHandles>" +
           b.handles + "</ContainedObjectHandles></BaseBoardInformation>\n";
}

// A board whose string numbers name no string of the set.
Board without_strings(const std::string &features, const std::string &type) {
    Board b;
    b.manufacturer = b.product = b.version = b.serial = b.asset = "Not Available";
    b.features = features;
    b.type = type;
    return b;
}

// The fields from 0x04 up to the board type at 0x0D.
Fields up_to_board_type(uint8_t features, uint8_t board_type) {
    return Fields{1, 2, 3, 4, 5}.u8(features).u8(6).u16(0x0300).u8(board_type);
}

TEST(BaseBoardTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table =
        table_of(2, up_to_board_type(0x09, 0x0A).u8(2).u16(0x0003).u16(0x1234), kStrings);
    Board b;
    b.features = kHosting + kReplaceable;
    b.type = "MotherBoard";
    b.handles = "3h \n1234h \n";
    EXPECT_EQ(fragments_of(table), fragment(b));

    const auto r = record_of<Type2Record>(table, 2);
    EXPECT_STREQ(r.Manufacturer, "Halden <Boards>"); // records keep the text as found
    EXPECT_STREQ(r.SerialNo, "SNAND42>");
    EXPECT_STREQ(r.LocationInChassis, "Slot A");
    EXPECT_EQ(r.ChassisHandle, 0x0300);
    EXPECT_STREQ(r.BoardType, "MotherBoard");
    EXPECT_EQ(r.ContainedObjectHandleCount, 2);
    EXPECT_EQ(r.ContainedObjectHandles[0], 0x0003);
    EXPECT_EQ(r.ContainedObjectHandles[1], 0x1234);
    EXPECT_EQ(r.ContainedObjectHandles[2], 0);
}

TEST(BaseBoardTest, ShorterLayoutsLeaveLaterFieldsAtTheirInitialValues) {
    // 8 bytes: manufacturer to serial number only.
    Board oldest;
    oldest.asset = "";
    const std::vector<uint8_t> eight = table_of(2, Fields{1, 2, 3, 4}, kStrings);
    EXPECT_EQ(fragments_of(eight), fragment(oldest));
    const auto o = record_of<Type2Record>(eight, 2);
    EXPECT_STREQ(o.Manufacturer, "Halden <Boards>");
    EXPECT_STREQ(o.ProductName, "FB>77");
    EXPECT_STREQ(o.Version, "<1.02");
    EXPECT_STREQ(o.SerialNo, "SNAND42>");
    EXPECT_STREQ(o.AssetTag, "");
    EXPECT_STREQ(o.FeaturesFlag, "");
    EXPECT_STREQ(o.LocationInChassis, "");
    EXPECT_EQ(o.ChassisHandle, 0);
    EXPECT_STREQ(o.BoardType, "");
    EXPECT_EQ(o.ContainedObjectHandleCount, 0);

    // 13 bytes: up to the chassis handle, no board type or handles.
    const std::vector<uint8_t> table = table_of(2, Fields{1, 2, 3, 4, 5, 0x01, 6}.u16(7), kStrings);
    Board b;
    b.features = kHosting;
    EXPECT_EQ(fragments_of(table), fragment(b));
    const auto r = record_of<Type2Record>(table, 2);
    EXPECT_STREQ(r.LocationInChassis, "Slot A");
    EXPECT_EQ(r.ChassisHandle, 7);
    EXPECT_EQ(r.ContainedObjectHandleCount, 0);
}

TEST(BaseBoardTest, AbsentStringsPrintNotAvailable) {
    // 0 and 255 mean no string; 9 names none of the set.
    const auto r = record_of<Type2Record>(
        table_of(2, Fields{0, 255, 9, 1, 0}.u8(0).u8(255).u16(0).u8(0).u8(0), kStrings), 2);
    EXPECT_STREQ(r.Manufacturer, "Not Available");
    EXPECT_STREQ(r.ProductName, "Not Available");
    EXPECT_STREQ(r.Version, "Not Available");
    EXPECT_STREQ(r.SerialNo, "Halden <Boards>");
    EXPECT_STREQ(r.AssetTag, "Not Available");
    EXPECT_STREQ(r.LocationInChassis, "Not Available");
}

TEST(BaseBoardTest, FeatureFlagsListTheSetBitsThatFit) {
    const std::pair<uint8_t, std::string> cases[] = {
        {0x00, ""},
        {0x09, kHosting + kReplaceable},
        {0x16, kDaughter + kRemovable + kHotSwappable},
        {0xE0, ""}, // bits 5 to 7 have no text
        // All five texts need 265 characters; the last one no longer fits.
        {0x1F, kHosting + kDaughter + kRemovable + kReplaceable},
    };
    for (const auto &[byte, text] : cases) {
        const std::vector<uint8_t> table = table_of(2, up_to_board_type(byte, 0).u8(0));
        EXPECT_EQ(std::string(record_of<Type2Record>(table, 2).FeaturesFlag), text)
            << "byte " << int(byte);
        EXPECT_EQ(fragments_of(table), fragment(without_strings(text, ""))) << "byte " << int(byte);
    }
}

TEST(BaseBoardTest, BoardTypeIsTheCodeMinusOne) {
    // Every board type SMBIOS 3.8 names has its 1.0 text.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, ""},
        {0x01, "UnKnown"},
        {0x0A, "MotherBoard"},
        {0x0D, "InterconnectBoard"},
        {0x0E, "Out of spec (0x0e)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        const std::vector<uint8_t> table = table_of(2, up_to_board_type(0, code).u8(0));
        EXPECT_STREQ(record_of<Type2Record>(table, 2).BoardType, text) << "code " << int(code);
        EXPECT_EQ(fragments_of(table), fragment(without_strings("", text))) << "code " << int(code);
    }
}

TEST(BaseBoardTest, ContainedHandlesAreTheOnesInsideTheStructure) {
    struct Case {
        const char *what;
        uint8_t length;
        Fields handles; // from the count at 0x0E on
        std::vector<std::string> strings;
        std::string printed;
    };
    const Case cases[] = {
        {"count 0", 15, Fields{0}, {}, ""},
        {"count 1", 17, Fields{1}.u16(0xBEEF), {}, "BEEFh \n"},
        // Handles a count promises past the formatted area are not read from
        // the string set behind it; the list ends with the last one inside.
        {"past the formatted area", 17, Fields{3}.u16(0x0102), {"AB"}, "102h \n"},
        {"half a handle inside", 18, Fields{3}.u16(0x0102).u8(0x03), {"AB"}, "102h \n"},
        {"handle 0 inside", 19, Fields{3}.u16(0).u16(0x0005), {"AB"}, "0h \n5h \n"},
        // A handle 0x0000 the structure holds is printed, last as anywhere.
        {"a trailing handle 0", 19, Fields{2}.u16(0x0005).u16(0), {}, "5h \n0h \n"},
        {"only handle 0", 17, Fields{1}.u16(0), {}, "0h \n"},
        {"no room for the list", 15, Fields{2}, {"AB"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fields f = Fields{0, 0, 0, 0, 0, 0, 0}.u16(0).u8(0).bytes(c.handles.data());
        const std::vector<uint8_t> table =
            TableBuilder().add_with_length(2, c.length, f, c.strings).bytes();
        Board b{"Not Available",
                "Not Available",
                "Not Available",
                "Not Available",
                "Not Available",
                "",
                "",
                c.printed};
        EXPECT_EQ(fragments_of(table), fragment(b));
    }
    // The record's count is the handles it holds, never more than the
    // structure's count.
    const auto r = record_of<Type2Record>(
        TableBuilder()
            .add_with_length(2, 17, Fields{0, 0, 0, 0, 0, 0, 0}.u16(0).u8(0).u8(3).u16(0x0102),
                             {"AB"})
            .bytes(),
        2);
    EXPECT_EQ(r.ContainedObjectHandleCount, 1);
    EXPECT_EQ(r.ContainedObjectHandles[0], 0x0102);
    EXPECT_EQ(r.ContainedObjectHandles[1], 0);
    EXPECT_EQ(r.ContainedObjectHandles[2], 0);
}

TEST(BaseBoardTest, TheLargestCountFitsTheList) {
    // A 255-byte structure holds 120 handles; the other 135 read as zero.
    Fields f = up_to_board_type(0, 0).u8(255);
    for (int j = 0; j < 120; ++j) f.u16(static_cast<uint16_t>(0xA0 + j));
    ASSERT_EQ(f.size() + 4, 255u);
    const std::vector<uint8_t> table = table_of(2, f);
    const auto r = record_of<Type2Record>(table, 2);
    EXPECT_EQ(r.ContainedObjectHandleCount, 120);
    EXPECT_EQ(r.ContainedObjectHandles[0], 0xA0);
    EXPECT_EQ(r.ContainedObjectHandles[119], 0xA0 + 119);
    EXPECT_EQ(r.ContainedObjectHandles[120], 0);
    EXPECT_EQ(r.ContainedObjectHandles[255], 0);
    std::string handles;
    for (int j = 0; j < 120; ++j) {
        char line[16];
        std::snprintf(line, sizeof line, "%Xh \n", 0xA0 + j);
        handles += line;
    }
    // The document lists the 120 handles the record holds.
    Board b = without_strings("", "");
    b.handles = handles;
    EXPECT_EQ(fragments_of(table), fragment(b));
}

// ParseBitFields on its own, with a base board record as the target.
TEST(BaseBoardTest, FeatureFlagsRuleWritesFromTheStartOfTheField) {
    Type2Record r{};
    ParseBitFields(0x1E, 9, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag), kDaughter + kRemovable + kReplaceable + kHotSwappable);
    // A later call starts again at the beginning of the field.
    ParseBitFields(0x04, 9, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag), kRemovable);
    // Bits without a text, and offsets without a rule, write nothing.
    ParseBitFields(0xFFFFFFE0, 9, 2, &r);
    for (int32_t offset : {4, 8, 10, 13, 14}) ParseBitFields(0xFF, offset, 2, &r);
    EXPECT_EQ(std::string(r.FeaturesFlag), kRemovable);
    EXPECT_STREQ(r.BoardType, "");
    EXPECT_STREQ(r.LocationInChassis, "");
}

// The 1.1 fields.

const std::vector<std::string> kBoardStrings = {"Halden Boards", "FB-77",   "1.02",
                                                "MB-0042",       "AT-9 &1", "Rear Slot A"};

// The formatted bytes of a structure of `length` bytes that holds the first
// bytes of `whole`.
Fields first(const Fields &whole, size_t length) {
    Fields f;
    f.bytes(std::vector<uint8_t>(whole.data().begin(), whole.data().begin() + (length - 4)));
    return f;
}

// A motherboard with three contained objects.
Fields motherboard() {
    return Fields{1, 2, 3, 4, 5}
        .u8(0x19)    // 0x09 hosting board, replaceable, hot swappable
        .u8(6)       // 0x0A location in chassis
        .u16(0x0300) // 0x0B chassis handle
        .u8(0x0A)    // 0x0D motherboard
        .u8(3)       // 0x0E three handles
        .u16(0x0400)
        .u16(0x0401)
        .u16(0x0900);
}

TEST(BaseBoardFieldsTest, EveryFieldOfTheWholeLayout) {
    const std::vector<uint8_t> table = table_of(2, motherboard(), kBoardStrings);
    ASSERT_EQ(table[1], 0x15);
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":2,"name":"Baseboard Information","length":21,)j"
              R"j("manufacturer":"Halden Boards","product":"FB-77","version":"1.02",)j"
              R"j("serial_number":"MB-0042","asset_tag":"AT-9 &1","feature_flags":[)j"
              R"j("Board is a hosting board (e.g. a motherboard)","Board is replaceable",)j"
              R"j("Board is hot swappable"],"location_in_chassis":"Rear Slot A",)j"
              R"j("chassis_handle":768,"board_type":{"code":10,)j"
              R"j("name":"Motherboard (includes processor, memory, and I/O)"},)j"
              R"j("number_of_contained_object_handles":3,)j"
              R"j("contained_object_handles":[1024,1025,2304]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 2 (Baseboard Information), 21 bytes\n"
                              "\tManufacturer: Halden Boards\n"
                              "\tProduct: FB-77\n"
                              "\tVersion: 1.02\n"
                              "\tSerial Number: MB-0042\n"
                              "\tAsset Tag: AT-9 &1\n"
                              "\tFeature Flags:\n"
                              "\t\tBoard is a hosting board (e.g. a motherboard)\n"
                              "\t\tBoard is replaceable\n"
                              "\t\tBoard is hot swappable\n"
                              "\tLocation in Chassis: Rear Slot A\n"
                              "\tChassis Handle: 0x0300\n"
                              "\tBoard Type: Motherboard (includes processor, memory, and I/O)\n"
                              "\tNumber of Contained Object Handles: 3\n"
                              "\tContained Object Handles:\n"
                              "\t\t0x0400\n"
                              "\t\t0x0401\n"
                              "\t\t0x0900\n");
}

TEST(BaseBoardFieldsTest, ShorterStructuresStopAtTheirLength) {
    // The first bytes of the whole layout, as older or shorter structures
    // hold them.
    const std::string head = R"j({"handle":0,"type":2,"name":"Baseboard Information",)j";
    const std::string strings =
        R"j("manufacturer":"Halden Boards","product":"FB-77","version":"1.02",)j"
        R"j("serial_number":"MB-0042")j";
    const std::string flags = R"j(,"asset_tag":"AT-9 &1","feature_flags":[)j"
                              R"j("Board is a hosting board (e.g. a motherboard)",)j"
                              R"j("Board is replaceable","Board is hot swappable"])j";
    const std::string chassis = R"j(,"location_in_chassis":"Rear Slot A","chassis_handle":768)j";
    const std::string type =
        R"j(,"board_type":{"code":10,"name":"Motherboard (includes processor, memory, and I/O)"})j";
    const std::pair<uint8_t, std::string> cases[] = {
        {8, R"j("length":8,)j" + strings + "}"},
        {0x0A, R"j("length":10,)j" + strings + flags + "}"},
        {0x0C,
         R"j("length":12,)j" + strings + flags + R"j(,"location_in_chassis":"Rear Slot A"})j"},
        {0x0E, R"j("length":14,)j" + strings + flags + chassis + type + "}"},
        // The count without room for a handle: an empty list.
        {0x0F, R"j("length":15,)j" + strings + flags + chassis + type +
                   R"j(,"number_of_contained_object_handles":3,"contained_object_handles":[]})j"},
    };
    for (const auto &[length, fields] : cases) {
        const std::vector<uint8_t> table = table_of(2, first(motherboard(), length), kBoardStrings);
        EXPECT_EQ(json_of(table), head + fields) << "length " << int(length);
    }
}

TEST(BaseBoardFieldsTest, SpecialValues) {
    // No string, a string number past the set, no chassis, board type 0 and
    // one no version names, reserved feature bits, a contained handle that
    // names no structure.
    const Fields f =
        Fields{0, 7, 1, 0, 0}.u8(0xE2).u8(0).u16(0xFFFF).u8(0x0E).u8(2).u16(0xFFFF).u16(0);
    const std::vector<uint8_t> table = table_of(2, f, {"Halden"});
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":2,"name":"Baseboard Information","length":19,)j"
              R"j("manufacturer":null,"product":null,"version":"Halden","serial_number":null,)j"
              R"j("asset_tag":null,"feature_flags":["Board requires at least one daughter board )j"
              R"j(or auxiliary card to function properly","bit 5","bit 6","bit 7"],)j"
              R"j("location_in_chassis":null,"chassis_handle":null,)j"
              R"j("board_type":{"code":14,"name":null},"number_of_contained_object_handles":2,)j"
              R"j("contained_object_handles":[null,0]})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 2 (Baseboard Information), 19 bytes\n"
              "\tManufacturer: Not Specified\n"
              "\tProduct: Bad Index\n"
              "\tVersion: Halden\n"
              "\tSerial Number: Not Specified\n"
              "\tAsset Tag: Not Specified\n"
              "\tFeature Flags:\n"
              "\t\tBoard requires at least one daughter board or auxiliary card to function "
              "properly\n"
              "\t\tbit 5\n"
              "\t\tbit 6\n"
              "\t\tbit 7\n"
              "\tLocation in Chassis: Not Specified\n"
              "\tChassis Handle: None\n"
              "\tBoard Type: Out of spec (0x0e)\n"
              "\tNumber of Contained Object Handles: 2\n"
              "\tContained Object Handles:\n"
              "\t\tNone\n"
              "\t\t0x0000\n");
    // Board type 0 is named by no version either; no flags set is an empty
    // list.
    const std::vector<uint8_t> zero = table_of(2, Fields{0, 0, 0, 0, 0, 0, 0}.u16(0).u8(0).u8(0));
    EXPECT_EQ(json_of(zero),
              R"j({"handle":0,"type":2,"name":"Baseboard Information","length":15,)j"
              R"j("manufacturer":null,"product":null,"version":null,"serial_number":null,)j"
              R"j("asset_tag":null,"feature_flags":[],"location_in_chassis":null,)j"
              R"j("chassis_handle":0,"board_type":{"code":0,"name":null},)j"
              R"j("number_of_contained_object_handles":0,"contained_object_handles":[]})j");
}

TEST(BaseBoardFieldsTest, HandlesACountPromisesPastTheStructureAreLeftOut) {
    // 255 handles promised, two and a half inside: the list holds the two
    // whole ones, the count stays.
    const Fields f =
        Fields{0, 0, 0, 0, 0, 0, 0}.u16(0).u8(0x0A).u8(255).u16(0x0400).u16(0x0401).u8(0x04);
    const std::vector<uint8_t> table = table_of(2, f, {"AB"});
    EXPECT_EQ(
        json_of(table),
        R"j({"handle":0,"type":2,"name":"Baseboard Information","length":20,)j"
        R"j("manufacturer":null,"product":null,"version":null,"serial_number":null,)j"
        R"j("asset_tag":null,"feature_flags":[],"location_in_chassis":null,)j"
        R"j("chassis_handle":0,"board_type":{"code":10,)j"
        R"j("name":"Motherboard (includes processor, memory, and I/O)"},)j"
        R"j("number_of_contained_object_handles":255,"contained_object_handles":[1024,1025]})j");
}

} // namespace
} // namespace veltrac::testing
