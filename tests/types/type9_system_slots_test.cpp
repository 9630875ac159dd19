// SPDX-License-Identifier: MIT
// System Slots (type 9).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The constants follow the bit order. kUnknown to kModem are bits 0 to 7 of the first
// characteristics byte, and kPme, kHotPlug and kSmbus are bits 0 to 2 of the second. Each ends
// with a line break, so a list is a plain concatenation.
const std::string kUnknown = "<Characteristics>Unknown</Characteristics>\n";
const std::string k5Volts = "<Voltage>Provides 5.0 Volts</Voltage>\n";
const std::string k3Volts = "<Voltage>Provides 3.3 Volts</Voltage>\n";
const std::string kShared = "<SlotOpening>Slot opening is shared with another slot</SlotOpening>\n";
const std::string kCard16 = "<PCCard16>PC Card slot supports PC Card-16</PCCard16>\n";
const std::string kCardBus = "<CardBus>PC Card slot supports CardBus</CardBus>\n";
const std::string kZoom = "<ZoomVideo>PC Card slot supports Zoom Video</ZoomVideo>\n";
const std::string kModem = "<ModemRing>PC Card slot supports Modem Ring Resume</ModemRing>\n";
// The second byte starts here, at bit 0. Its texts are longer, and the first two together need 126
// of the 127 characters a field has room for.
const std::string kPme = "<PME>PCI slot supports Power Management Enable(PME#) signal</PME>\n";
const std::string kHotPlug = "<HotPluggable>Slot supports hot plug devices</HotPluggable>\n";
const std::string kSmbus = "<SMBus>PCI slot supports SMBus signal</SMBus>\n";

struct Slot {
    // The designation is kept as the fragment prints it, with markup characters already escaped by
    // the test.
    std::string designation;
    // These stay empty by default, which is what code 0 prints for each of them.
    std::string type, width, usage, length;
    // The ID is a number and prints four digits even when it is zero, so its default cannot be
    // empty like the others.
    std::string id = "0000h";
    std::string characteristics1, characteristics2;
};

std::string fragment(const Slot &s) {
    // Expects the element names exactly as printed, "CurrentUsuage" included. The elements are
    // separated by two tabs, and each one appears even when its text is empty.
    return "<SystemSlotInformation>\t\t<SlotDesignation>" + s.designation +
           "</SlotDesignation>\t\t<SlotType>" + s.type + "</SlotType>\t\t<SlotDataBusWidth>" +
           s.width + "</SlotDataBusWidth>\t\t<CurrentUsuage>" + s.usage +
           "</CurrentUsuage>\t\t<SlotLength>" + s.length + "</SlotLength>\t\t<SlotID>" + s.id +
           "</SlotID>\t\t<SlotCharacteristics1>" + s.characteristics1 +
           "</SlotCharacteristics1>\t\t<SlotCharacteristics2>" + s.characteristics2 +
           "</SlotCharacteristics2>\t\t</SystemSlotInformation>";
}

// A slot without designation whose codes at 0x05 to 0x08 are given.
Fields codes(uint8_t type, uint8_t width, uint8_t usage, uint8_t length) {
    // The leading 0 is the string number of the designation, which means that there is none.
    // Callers append the slot ID and the characteristics.
    return Fields{0, type, width, usage, length};
}

TEST(SystemSlotsTest, FullLayoutPrintsEveryField) {
    // Five single bytes, the two-byte ID and both characteristics bytes give 13 bytes with the
    // header. The designation byte 1 selects the first string, and its angle brackets are there to
    // exercise the escaping.
    const std::vector<uint8_t> table =
        table_of(9, Fields{1, 0xA5, 0x0D, 4, 4}.u16(0x0102).u8(0x06).u8(0x03), {"PCIE<1>"});
    // 0x0D is width code 13, 0x06 is bits 1 and 2 of the first byte, and 0x03 is bits 0 and 1 of
    // the second.
    Slot s{"PCIE&lt;1&gt;", "PCI Express", "16x or x16",      "In Use",
           "LongLength",    "0102h",       k5Volts + k3Volts, kPme + kHotPlug};
    EXPECT_EQ(fragments_of(table), fragment(s));
    const auto r = record_of<Type9Record>(table, 9);
    // The record keeps the raw string. The escaping seen in the fragment belongs to the formatting
    // step, so the two expectations differ on purpose.
    EXPECT_STREQ(r.SlotDesignation, "PCIE<1>");
    EXPECT_STREQ(r.SlotType, "PCI Express");
    EXPECT_STREQ(r.CurrentUsuage, "In Use");
    // The record holds the ID as a number; the four digits and the "h" are added when it is
    // printed.
    EXPECT_EQ(r.SlotID, 0x0102u);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kHotPlug);
}

TEST(SystemSlotsTest, TwelveByteLayoutHasNoCharacteristics2) {
    // The byte after the formatted area, 'P' of the designation (bits 4 and
    // 6), is not taken for characteristics 2.
    const std::vector<uint8_t> table =
        table_of(9, Fields{1, 0x06, 0x05, 3, 3}.u16(0).u8(0x80), {"PCIE1"});
    // 0x80 is bit 7 of the first characteristics byte. The last member is empty because the
    // structure ends at 0x0B.
    const Slot s{"PCIE1", "PCI", "32 Bit", "Available", "ShortLength", "0000h", kModem, ""};
    // The element for characteristics 2 is still expected in the fragment, just without content.
    EXPECT_EQ(fragments_of(table), fragment(s));
    EXPECT_STREQ(record_of<Type9Record>(table, 9).SlotCharacteristics2, "");
}

TEST(SystemSlotsTest, AbsentDesignationStaysEmpty) {
    // Number 0 means no string, and 255 points past the single string supplied. Both have to end
    // in an empty text.
    for (uint8_t none : {0, 255}) {
        // A string is supplied so that a lookup falling back to the first one would show up as
        // "PCIE1".
        const auto r = record_of<Type9Record>(
            table_of(9, Fields{none, 0, 0, 0, 0}.u16(0).u8(0).u8(0), {"PCIE1"}), 9);
        EXPECT_STREQ(r.SlotDesignation, "");
    }
}

TEST(SystemSlotsTest, SlotTypesMapTheLowCodesAndTheHighBlock) {
    // A 25-byte field keeps 24 characters and the terminator, so the long names end in the middle
    // of a word. The codes sit at the edges of each named range, for example 0xB6 and 0xB7, or
    // 0xC5 and 0xC7.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, ""},
        {0x01, "Other"},
        {0x06, "PCI"},
        {0x0B, "Processor Memory Card Sl"}, // 26 characters in a 25-byte field
        {0x13, "AGP 8X"},
        // The codes between the two 1.0 blocks print the names later SMBIOS
        // versions gave them, cut to the field; the others stay out of spec.
        {0x14, "M.2 Socket 1-DP (Mechani"},
        {0x1A, "MXM Type III (standard c"},
        {0x1F, "PCI Express Gen 2 SFF-86"},
        {0x28, "OCP NIC Prior to 3.0"},
        {0x29, "Out of spec (0x29)"},
        {0x30, "CXL Flexbus 1.0 (depreca"},
        {0x31, "Out of spec (0x31)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98/C20"},
        {0xA3, "PC-98/LocalBus"},
        {0xA5, "PCI Express"},
        // So do the PCI Express codes after 0xA5.
        {0xA6, "PCI Express x1"},
        {0xB0, "PCI Express Gen 2 x16"},
        {0xB6, "PCI Express Gen 3 x16"},
        {0xB7, "Out of spec (0xb7)"},
        {0xB8, "PCI Express Gen 4"},
        {0xC3, "PCI Express Gen 5 x16"},
        {0xC4, "PCI Express Gen 6 and Be"},
        {0xC5, "Enterprise and Datacente"},
        {0xC7, "Out of spec (0xc7)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        // The structure is the 12-byte layout with zeros around the type code, so the type is the
        // one text that is not a default.
        const std::vector<uint8_t> table = table_of(9, codes(code, 0, 0, 0).u16(0).u8(0));
        EXPECT_STREQ(record_of<Type9Record>(table, 9).SlotType, text) << "code " << int(code);
        Slot s;
        s.type = text;
        // The fragment is checked as well, because it has to show the same cut text as the record.
        EXPECT_EQ(fragments_of(table), fragment(s)) << "code " << int(code);
    }
}

TEST(SystemSlotsTest, WidthUsageAndLengthAreTheCodeMinusOne) {
    struct Case {
        uint8_t code;
        const char *width;
        const char *usage;
        const char *length;
    };
    // The names start at code 1, so code 4 is the fourth entry of each list. The lists end at
    // different codes: usage at 5, length at 6 and width at 14, and the rows on both sides of
    // those ends check the limits. The width text for code 8 is printed with the digit zero in
    // "0r".
    const Case cases[] = {
        {0, "", "", ""},
        {1, "Other", "Other", "Other"},
        {4, "16 Bit", "In Use", "LongLength"},
        // Usage and lengths later SMBIOS versions added print their names.
        {5, "32 Bit", "Unavailable", "2.5\" drive form factor"},
        {6, "64 Bit", "Out of spec (0x06)", "3.5\" drive form factor"},
        {7, "128 Bit", "Out of spec (0x07)", "Out of spec (0x07)"},
        {8, "1x 0r x1", "Out of spec (0x08)", "Out of spec (0x08)"},
        {14, "32x or x32", "Out of spec (0x0e)", "Out of spec (0x0e)"},
        {15, "Out of spec (0x0f)", "Out of spec (0x0f)", "Out of spec (0x0f)"},
    };
    for (const Case &c : cases) {
        // One code is written to width, usage and length together, so each row tests three lists
        // on one table.
        const std::vector<uint8_t> table =
            table_of(9, codes(0, c.code, c.code, c.code).u16(0).u8(0));
        const auto r = record_of<Type9Record>(table, 9);
        // The record is checked field by field first, so a failure names the list at fault before
        // the whole fragment is compared.
        EXPECT_STREQ(r.SlotDataBusWidth, c.width) << "code " << int(c.code);
        EXPECT_STREQ(r.CurrentUsuage, c.usage) << "code " << int(c.code);
        EXPECT_STREQ(r.SlotLength, c.length) << "code " << int(c.code);
        Slot s;
        s.width = c.width;
        s.usage = c.usage;
        s.length = c.length;
        EXPECT_EQ(fragments_of(table), fragment(s)) << "code " << int(c.code);
    }
}

TEST(SystemSlotsTest, SlotIdPrintsFourHexDigits) {
    // 0x00AB shows both the padding to four digits and the lower-case letters.
    const std::pair<uint16_t, const char *> cases[] = {
        {0x0000, "0000h"}, {0x0102, "0102h"}, {0x00AB, "00abh"}, {0xFFFF, "ffffh"}};
    for (const auto &[id, text] : cases) {
        Slot s;
        s.id = text;
        // The value goes to offsets 0x09 and 0x0A; the last byte is an empty first characteristics
        // mask.
        EXPECT_EQ(fragments_of(table_of(9, codes(0, 0, 0, 0).u16(id).u8(0))), fragment(s));
    }
}

TEST(SystemSlotsTest, CharacteristicsListTheSetBitsThatFit) {
    struct Case {
        uint8_t byte1;
        uint8_t byte2;
        std::string text1;
        std::string text2;
    };
    // The two voltage texts take 38 characters each, 76 together. With 0x0E the shared text of 68
    // would make 144 and is left out; with 0x2E the CardBus text of 49 still fits, at 125. With
    // 0xFF the first three take 119, and none of the later ones fits in the remaining 8.
    const Case cases[] = {
        {0x00, 0x00, "", ""},
        {0x06, 0x01, k5Volts + k3Volts, kPme},
        {0x30, 0x02, kCard16 + kCardBus, kHotPlug},
        {0x80, 0x04, kModem, kSmbus},
        {0x08, 0x00, kShared, ""},
        {0x41, 0xF8, kUnknown + kZoom, ""}, // bits 3 to 7 of byte 2 have no text
        // 127 characters of room: a text that does not fit is left out, a
        // later one that fits is still taken.
        {0x0E, 0x07, k5Volts + k3Volts, kPme + kHotPlug},
        {0x2E, 0x05, k5Volts + k3Volts + kCardBus, kPme + kSmbus},
        {0xFF, 0xFF, kUnknown + k5Volts + k3Volts, kPme + kHotPlug},
    };
    for (const Case &c : cases) {
        // Both bytes are present in each case, so the table has the 13-byte layout and both fields
        // are decoded independently.
        const std::vector<uint8_t> table =
            table_of(9, codes(0, 0, 0, 0).u16(0).u8(c.byte1).u8(c.byte2));
        const auto r = record_of<Type9Record>(table, 9);
        // Conversion to std::string compares the text up to its terminator, so leftovers behind
        // the end of a shorter list do not matter.
        EXPECT_EQ(std::string(r.SlotCharacteristics1), c.text1) << "byte " << int(c.byte1);
        EXPECT_EQ(std::string(r.SlotCharacteristics2), c.text2) << "byte " << int(c.byte2);
        Slot s;
        s.characteristics1 = c.text1;
        s.characteristics2 = c.text2;
        EXPECT_EQ(fragments_of(table), fragment(s))
            << "bytes " << int(c.byte1) << ", " << int(c.byte2);
    }
}

// ParseBitFields on its own, with a slot record as the target.
TEST(SystemSlotsTest, CharacteristicsRulesWriteFromTheStartOfTheirField) {
    // The record starts zeroed, so a text found later must come from one of the calls below.
    Type9Record r{};
    // The arguments are the bit mask, the field's offset in the structure, the structure type and
    // the record. Offset 11 is 0x0B, the first characteristics byte, and 12 is 0x0C, the second.
    // 0x30 is bits 4 and 5.
    ParseBitFields(0x30, 11, 9, &r);
    ParseBitFields(0x05, 12, 9, &r);
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kCard16 + kCardBus);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    // A later call starts again at the beginning of its own field only.
    ParseBitFields(0x80, 11, 9, &r);
    // The new text replaces the two older elements completely. The second field keeps its content,
    // so one call may not clear the other's text.
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kModem);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    // Bits above the tables, and offsets without a rule, write nothing.
    ParseBitFields(0xFFFFFF00, 11, 9, &r);
    // Bits 3 to 31 are set, none of which has a text for this byte. The mask is wider than the
    // byte it describes, so the parser has to stop at the end of its table.
    ParseBitFields(0xFFFFFFF8, 12, 9, &r);
    // These offsets belong to the type, the two halves of the ID and the position after the
    // characteristics. A mask passed for them must leave the record alone.
    for (int32_t offset : {5, 9, 10, 13}) ParseBitFields(0xFF, offset, 9, &r);
    // A mask without a named bit keeps the earlier text; it does not empty the field.
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kModem);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    // Offset 5 is the slot type and offset 9 the ID, so these checks show that neither was filled
    // from the 0xFF masks.
    EXPECT_STREQ(r.SlotType, "");
    EXPECT_EQ(r.SlotID, 0u);
}

// The 1.1 fields.

// The formatted bytes of a structure of `length` bytes that holds the first
// bytes of `whole`.
Fields first(const Fields &whole, size_t length) {
    Fields f;
    // A structure length includes the 4 header bytes, which Fields does not hold, so length 0x0C
    // takes 8 bytes. The length must be at least 4 and at most the size of `whole` plus 4, or the
    // range would be invalid.
    f.bytes(std::vector<uint8_t>(whole.data().begin(), whole.data().begin() + (length - 4)));
    return f;
}

// A PCI Express Gen 5 x16 slot with two peer devices.
Fields gen5_slot() {
    // A peer group takes five bytes: segment group, bus, device with function, and width. The
    // fields behind the groups therefore start at 0x13 + 5 * 2 = 0x1D, and the structure ends at
    // 0x22. The byte 0x1A is 00011 010 in binary, the upper five bits being the device and the
    // lower three the function.
    return Fields{1, 0xC3, 0x0D, 0x04, 0x04}
        .u16(0x0001) // 0x09 slot ID
        .u8(0x04)    // 0x0B 3.3 V
        .u8(0x0B)    // 0x0C PME, hot-plug, bifurcation
        .u16(0x0001) // 0x0D segment group
        .u8(0x17)    // 0x0F bus
        .u8(0x1A)    // 0x10 device 3, function 2
        .u8(16)      // 0x11 data bus width
        .u8(2)       // 0x12 two peer groups
        .u16(0x0001)
        .bytes({0x18, 0x00, 8})
        .u16(0x0001)
        .bytes({0x19, 0x08, 8})
        .u8(5)     // slot information: Gen 5
        .u8(0x0D)  // physical width x16
        .u16(2032) // pitch 20.32 mm
        .u8(0x03); // full height
}

// The JSON pieces follow the layout in order. The head stops before the length, which each test
// adds for its own structure.
const std::string kSlotHead = R"j({"handle":0,"type":9,"name":"System Slots",)j";
// This piece covers the 12-byte layout and has no comma at either end, so a brace may follow it
// directly. 195 is 0xC3 in decimal.
const std::string kSlotUpToId = R"j("slot_designation":"PCIE SLOT 1",)j"
                                R"j("slot_type":{"code":195,"name":"PCI Express Gen 5 x16"},)j"
                                R"j("slot_data_bus_width":{"code":13,"name":"16x or x16"},)j"
                                R"j("current_usage":{"code":4,"name":"In use"},)j"
                                R"j("slot_length":{"code":4,"name":"Long Length"},"slot_id":1,)j"
                                R"j("slot_characteristics_1":["Provides 3.3 volts"])j";
// From here on a piece starts with its own comma, so layouts of different length are built by
// appending pieces without further separators.
const std::string kSlotCharacteristics2 =
    R"j(,"slot_characteristics_2":["PCI slot supports Power Management Event (PME#) signal",)j"
    R"j("Slot supports hot-plug devices","PCIe slot supports bifurcation"])j";
// The single numbers are decimal, while the combined address is in hex: bus 23 is written as 17.
// The function is the one digit after the dot.
const std::string kSlotBusAddress =
    R"j(,"segment_group_number":1,"bus_number":23,"device_number":3,"function_number":2,)j"
    R"j("bus_address":"0001:17:03.2")j";
// The second group has 0x08 as its device byte, which is device 1, function 0. Both groups carry a
// width of their own, 8, apart from the 16 of the slot itself.
const std::string kSlotPeers =
    R"j(,"data_bus_width":16,"peer_grouping_count":2,"peer_groups":[)j"
    R"j({"segment_group_number":1,"bus_number":24,"device_number":0,"function_number":0,)j"
    R"j("bus_address":"0001:18:00.0","data_bus_width":8},)j"
    R"j({"segment_group_number":1,"bus_number":25,"device_number":1,)j"
    R"j("function_number":0,"bus_address":"0001:19:01.0","data_bus_width":8}])j";

TEST(SystemSlotsFieldsTest, EveryFieldOfTheWholeLayout) {
    const std::vector<uint8_t> table = table_of(9, gen5_slot(), {"PCIE SLOT 1"});
    // 34 bytes: 19 up to the peer count, 10 for the two groups and 5 for the fields after them. A
    // structure of another length would make the long comparisons below misleading.
    ASSERT_EQ(table[1], 0x22);
    // The pitch is stored in hundredths of a millimetre, so 2032 becomes 20320 micrometres.
    EXPECT_EQ(json_of(table), kSlotHead + R"j("length":34,)j" + kSlotUpToId +
                                  kSlotCharacteristics2 + kSlotBusAddress + kSlotPeers +
                                  R"j(,"slot_information":{"code":5,"name":"PCI Express Gen 5"},)j"
                                  R"j("slot_physical_width":{"code":13,"name":"16x or x16"},)j"
                                  R"j("slot_pitch_um":20320,)j"
                                  R"j("slot_height":{"code":3,"name":"Full height"}})j");
    // In the text form the peer groups are numbered from 1, each with its fields indented one tab
    // deeper, and the pitch is given in millimetres.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 9 (System Slots), 34 bytes\n"
                              "\tSlot Designation: PCIE SLOT 1\n"
                              "\tSlot Type: PCI Express Gen 5 x16\n"
                              "\tSlot Data Bus Width: 16x or x16\n"
                              "\tCurrent Usage: In use\n"
                              "\tSlot Length: Long Length\n"
                              "\tSlot ID: 1\n"
                              "\tSlot Characteristics 1:\n"
                              "\t\tProvides 3.3 volts\n"
                              "\tSlot Characteristics 2:\n"
                              "\t\tPCI slot supports Power Management Event (PME#) signal\n"
                              "\t\tSlot supports hot-plug devices\n"
                              "\t\tPCIe slot supports bifurcation\n"
                              "\tSegment Group Number: 1\n"
                              "\tBus Number: 23\n"
                              "\tDevice Number: 3\n"
                              "\tFunction Number: 2\n"
                              "\tBus Address: 0001:17:03.2\n"
                              "\tData Bus Width: 16\n"
                              "\tPeer Grouping Count: 2\n"
                              "\tPeer Groups:\n"
                              "\t\tPeer Group 1:\n"
                              "\t\t\tSegment Group Number: 1\n"
                              "\t\t\tBus Number: 24\n"
                              "\t\t\tDevice Number: 0\n"
                              "\t\t\tFunction Number: 0\n"
                              "\t\t\tBus Address: 0001:18:00.0\n"
                              "\t\t\tData Bus Width: 8\n"
                              "\t\tPeer Group 2:\n"
                              "\t\t\tSegment Group Number: 1\n"
                              "\t\t\tBus Number: 25\n"
                              "\t\t\tDevice Number: 1\n"
                              "\t\t\tFunction Number: 0\n"
                              "\t\t\tBus Address: 0001:19:01.0\n"
                              "\t\t\tData Bus Width: 8\n"
                              "\tSlot Information: PCI Express Gen 5\n"
                              "\tSlot Physical Width: 16x or x16\n"
                              "\tSlot Pitch: 20.32 mm\n"
                              "\tSlot Height: Full height\n");
}

TEST(SystemSlotsFieldsTest, OlderLayoutsStopAtTheirLength) {
    // The peer groups come before these fields, so they belong to the case that holds both groups
    // whole, and not to the shorter ones.
    const std::string after_peers =
        R"j(,"slot_information":{"code":5,"name":"PCI Express Gen 5"},)j"
        R"j("slot_physical_width":{"code":13,"name":"16x or x16"},"slot_pitch_um":20320)j";
    // A length ends the output at the last field lying inside. At 0x13 the peer count is the last
    // byte, so the count of 2 is reported with an empty list. At 0x21 the structure lacks just its
    // final byte, and the slot height is missing.
    const std::pair<uint8_t, std::string> cases[] = {
        {0x0C, kSlotUpToId},                                           // 2.0
        {0x0D, kSlotUpToId + kSlotCharacteristics2},                   // 2.1
        {0x11, kSlotUpToId + kSlotCharacteristics2 + kSlotBusAddress}, // 2.6
        // The count without room for a peer group: an empty list.
        {0x13, kSlotUpToId + kSlotCharacteristics2 + kSlotBusAddress +
                   R"j(,"data_bus_width":16,"peer_grouping_count":2,"peer_groups":[])j"},
        {0x21,
         kSlotUpToId + kSlotCharacteristics2 + kSlotBusAddress + kSlotPeers + after_peers}, // 3.4
    };
    for (const auto &[length, fields] : cases) {
        // The structure is the same each time and cut at different places, so a difference in
        // output comes from the length alone. The designation string stays available to each
        // layout.
        const std::vector<uint8_t> table = table_of(9, first(gen5_slot(), length), {"PCIE SLOT 1"});
        EXPECT_EQ(json_of(table),
                  kSlotHead + R"j("length":)j" + std::to_string(length) + "," + fields + "}")
            << "length " << int(length);
    }
}

TEST(SystemSlotsFieldsTest, SpecialValues) {
    // A slot on no PCI bus, type 0 and a reserved type, width and length
    // codes no version names, no slot information, pitch or peer groups.
    const Fields f = Fields{0, 0xB7, 0x0F, 0x06, 0x07}
                         .u16(0x0102)
                         .u8(0x00)
                         .u8(0x80)
                         .u16(0xFFFF)
                         .u8(0xFF)
                         .u8(0xFF)
                         .u8(0)
                         .u8(0)
                         .bytes({0, 0})
                         .u16(0)
                         .u8(0);
    // The table carries no strings, which suits the designation number 0. With a peer count of 0
    // the slot information follows directly at 0x13, and the whole takes 24 bytes.
    const std::vector<uint8_t> table = table_of(9, f);
    // A segment group of 0xFFFF and the 0xFF bytes behind it become null, and so does the combined
    // address. Zero is treated by field: slot information and pitch turn into null, the physical
    // width keeps code 0 with a null name, and for the height 0 has a name. The ID 0x0102 is 258.
    EXPECT_EQ(json_of(table),
              kSlotHead + R"j("length":24,"slot_designation":null,)j"
                          R"j("slot_type":{"code":183,"name":null},)j"
                          R"j("slot_data_bus_width":{"code":15,"name":null},)j"
                          R"j("current_usage":{"code":6,"name":null},)j"
                          R"j("slot_length":{"code":7,"name":null},"slot_id":258,)j"
                          R"j("slot_characteristics_1":[],)j"
                          R"j("slot_characteristics_2":["Flexbus slot, CXL 3.0 capable"],)j"
                          R"j("segment_group_number":null,"bus_number":null,)j"
                          R"j("device_number":null,"function_number":null,"bus_address":null,)j"
                          R"j("data_bus_width":0,)j"
                          R"j("peer_grouping_count":0,"peer_groups":[],"slot_information":null,)j"
                          R"j("slot_physical_width":{"code":0,"name":null},)j"
                          R"j("slot_pitch_um":null,)j"
                          R"j("slot_height":{"code":0,"name":"Not applicable"}})j");
    // Where JSON has null, the text form tells the reasons apart: "Not Specified" for the string,
    // "Not Applicable" for the bus fields and the slot information, "Unknown" for the pitch. A
    // code without a name is printed in hex.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 9 (System Slots), 24 bytes\n"
                              "\tSlot Designation: Not Specified\n"
                              "\tSlot Type: Out of spec (0xb7)\n"
                              "\tSlot Data Bus Width: Out of spec (0x0f)\n"
                              "\tCurrent Usage: Out of spec (0x06)\n"
                              "\tSlot Length: Out of spec (0x07)\n"
                              "\tSlot ID: 258\n"
                              "\tSlot Characteristics 1: None\n"
                              "\tSlot Characteristics 2:\n"
                              "\t\tFlexbus slot, CXL 3.0 capable\n"
                              "\tSegment Group Number: Not Applicable\n"
                              "\tBus Number: Not Applicable\n"
                              "\tDevice Number: Not Applicable\n"
                              "\tFunction Number: Not Applicable\n"
                              "\tBus Address: Not Applicable\n"
                              "\tData Bus Width: 0\n"
                              "\tPeer Grouping Count: 0\n"
                              "\tPeer Groups: None\n"
                              "\tSlot Information: Not Applicable\n"
                              "\tSlot Physical Width: Out of spec (0x00)\n"
                              "\tSlot Pitch: Unknown\n"
                              "\tSlot Height: Not applicable\n");
}

TEST(SystemSlotsFieldsTest, SlotTypesOfEveryRange) {
    // Names appear in full here, whereas the record's type field cuts them to 24 characters. The
    // expected values are pieces of JSON, quotes included, so that null can stand without them.
    // The inch mark is escaped with a backslash, as JSON requires.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "null"},
        {0x01, R"j("Other")j"},
        {0x13, R"j("AGP 8X")j"},
        {0x14, R"j("M.2 Socket 1-DP (Mechanical Key A)")j"},
        {0x28, R"j("OCP NIC Prior to 3.0")j"},
        {0x29, "null"},
        {0x30, R"j("CXL Flexbus 1.0 (deprecated)")j"},
        {0x31, "null"},
        {0x9F, "null"},
        {0xA0, R"j("PC-98/C20")j"},
        {0xA5, R"j("PCI Express")j"},
        {0xB6, R"j("PCI Express Gen 3 x16")j"},
        {0xB8, R"j("PCI Express Gen 4")j"},
        {0xC4, R"j("PCI Express Gen 6 and Beyond")j"},
        {0xC6, R"j("Enterprise and Datacenter 3\" E3 Form Factor Slot (EDSFF E3.S, E3.L)")j"},
        {0xC7, "null"},
        {0xFF, "null"},
    };
    for (const auto &[code, name] : cases) {
        // A 12-byte structure with zeros around the type code. No string is given, so the
        // designation is null.
        const std::string json = json_of(table_of(9, Fields{0, code, 0, 0, 0}.u16(0).u8(0)));
        // The number is written in decimal from the loop's code, and the name is inserted as it
        // stands. The fixed rest shows that width, usage and length report code 0 with a null
        // name.
        EXPECT_EQ(json, kSlotHead +
                            R"j("length":12,"slot_designation":null,"slot_type":{"code":)j" +
                            std::to_string(code) + R"j(,"name":)j" + name +
                            R"j(},"slot_data_bus_width":{"code":0,"name":null},)j"
                            R"j("current_usage":{"code":0,"name":null},)j"
                            R"j("slot_length":{"code":0,"name":null},"slot_id":0,)j"
                            R"j("slot_characteristics_1":[]})j")
            << "code " << int(code);
    }
}

TEST(SystemSlotsFieldsTest, PeerGroupsACountPromisesPastTheStructureAreLeftOut) {
    // Three groups promised, one and a half inside; the fields after the
    // groups lie past the structure.
    const Fields f =
        first(gen5_slot(), 0x11).u8(16).u8(3).u16(0x0001).bytes({0x18, 0x00, 8}).u16(2).u8(3);
    // After the count at 0x12 the first group fills 0x13 to 0x17. The second would need 0x18 to
    // 0x1C, but the structure of 27 bytes ends at 0x1A. The count of 3 is still reported as
    // stored, with a single group in the list.
    EXPECT_EQ(json_of(table_of(9, f, {"PCIE SLOT 1"})),
              kSlotHead + R"j("length":27,)j" + kSlotUpToId + kSlotCharacteristics2 +
                  kSlotBusAddress +
                  R"j(,"data_bus_width":16,"peer_grouping_count":3,"peer_groups":[)j"
                  R"j({"segment_group_number":1,"bus_number":24,"device_number":0,)j"
                  R"j("function_number":0,"bus_address":"0001:18:00.0","data_bus_width":8}]})j");
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

// For this slot type the two ID bytes are shown a second time, split into their parts, next to the
// combined number.
TEST(SystemSlotsFieldsTest, PcCardSlotIdNamesItsAdapterAndSocket) {
    // Slot type 0x07 (PCMCIA): byte 0x09 the adapter, byte 0x0A the socket.
    const std::vector<uint8_t> table =
        table_of(9, Fields{0, 0x07, 0x04, 0x03, 0x03}.u8(1).u8(2).u8(0));
    const std::string json = json_of(table);
    // The search starts the slice at the ID and the next line ends it before the characteristics,
    // so the pair has to stand directly behind the ID.
    const size_t at = json.find("\"slot_id\":");
    // The low byte comes first: 1 + 2 * 256 = 513. The same bytes give adapter 1 and socket 2.
    EXPECT_EQ(json.substr(at, json.find(",\"slot_characteristics_1\"") - at),
              R"j("slot_id":513,"pc_card_slot":{"adapter":1,"socket":2})j");
    const std::string text = text_of(table);
    // The leading tab and the colon tie the search to the label at the start of its line.
    const size_t line = text.find("\tSlot ID: ");
    // In the text form the pair is a line of its own between the ID and the characteristics, with
    // both numbers on it.
    EXPECT_EQ(text.substr(line, text.find("\tSlot Characteristics 1") - line),
              "\tSlot ID: 513\n\tPC Card Slot: Adapter 1, Socket 2\n");
    // Other slot types have no such pair.
    EXPECT_EQ(json_of(table_of(9, Fields{0, 0x06, 0x04, 0x03, 0x03}.u8(1).u8(2).u8(0)))
                  .find("pc_card_slot"),
              std::string::npos);
}

} // namespace
} // namespace veltrac::testing
