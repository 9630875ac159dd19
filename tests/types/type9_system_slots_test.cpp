// System Slots (type 9).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

const std::string kUnknown = "<Characteristics>Unknown</Characteristics>\n";
const std::string k5Volts = "<Voltage>Provides 5.0 Volts</Voltage>\n";
const std::string k3Volts = "<Voltage>Provides 3.3 Volts</Voltage>\n";
const std::string kShared = "<SlotOpening>Slot opening is shared with another slot</SlotOpening>\n";
const std::string kCard16 = "<PCCard16>PC Card slot supports PC Card-16</PCCard16>\n";
const std::string kCardBus = "<CardBus>PC Card slot supports CardBus</CardBus>\n";
const std::string kZoom = "<ZoomVideo>PC Card slot supports Zoom Video</ZoomVideo>\n";
const std::string kModem = "<ModemRing>PC Card slot supports Modem Ring Resume</ModemRing>\n";
const std::string kPme = "<PME>PCI slot supports Power Management Enable(PME#) signal</PME>\n";
const std::string kHotPlug = "<HotPluggable>Slot supports hot plug devices</HotPluggable>\n";
const std::string kSmbus = "<SMBus>PCI slot supports SMBus signal</SMBus>\n";

struct Slot {
    std::string designation;
    std::string type, width, usage, length;
    std::string id = "0000h";
    std::string characteristics1, characteristics2;
};

std::string fragment(const Slot &s) {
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
    return Fields{0, type, width, usage, length};
}

TEST(SystemSlotsTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table =
        table_of(9, Fields{1, 0xA5, 0x0D, 4, 4}.u16(0x0102).u8(0x06).u8(0x03), {"PCIE<1>"});
    Slot s{"PCIE&lt;1&gt;", "PCI Express", "16x or x16",      "In Use",
           "LongLength",    "0102h",       k5Volts + k3Volts, kPme + kHotPlug};
    EXPECT_EQ(fragments_of(table), fragment(s));
    const auto r = record_of<Type9Record>(table, 9);
    EXPECT_STREQ(r.SlotDesignation, "PCIE<1>");
    EXPECT_STREQ(r.SlotType, "PCI Express");
    EXPECT_STREQ(r.CurrentUsuage, "In Use");
    EXPECT_EQ(r.SlotID, 0x0102u);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kHotPlug);
}

TEST(SystemSlotsTest, TwelveByteLayoutHasNoCharacteristics2) {
    // The byte after the formatted area, 'P' of the designation (bits 4 and
    // 6), is not taken for characteristics 2.
    const std::vector<uint8_t> table =
        table_of(9, Fields{1, 0x06, 0x05, 3, 3}.u16(0).u8(0x80), {"PCIE1"});
    const Slot s{"PCIE1", "PCI", "32 Bit", "Available", "ShortLength", "0000h", kModem, ""};
    EXPECT_EQ(fragments_of(table), fragment(s));
    EXPECT_STREQ(record_of<Type9Record>(table, 9).SlotCharacteristics2, "");
}

TEST(SystemSlotsTest, AbsentDesignationStaysEmpty) {
    for (uint8_t none : {0, 255}) {
        const auto r = record_of<Type9Record>(
            table_of(9, Fields{none, 0, 0, 0, 0}.u16(0).u8(0).u8(0), {"PCIE1"}), 9);
        EXPECT_STREQ(r.SlotDesignation, "");
    }
}

TEST(SystemSlotsTest, SlotTypesMapTheLowCodesAndTheHighBlock) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, ""},
        {0x01, "Other"},
        {0x06, "PCI"},
        {0x0B, "Processor Memory Card Sl"}, // 26 characters in a 25-byte field
        {0x13, "AGP 8X"},
        {0x14, "Out of spec (0x14)"},
        {0x1A, "Out of spec (0x1a)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98/C20"},
        {0xA3, "PC-98/LocalBus"},
        {0xA5, "PCI Express"},
        {0xA6, "Out of spec (0xa6)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        const std::vector<uint8_t> table = table_of(9, codes(code, 0, 0, 0).u16(0).u8(0));
        EXPECT_STREQ(record_of<Type9Record>(table, 9).SlotType, text) << "code " << int(code);
        Slot s;
        s.type = text;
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
    const Case cases[] = {
        {0, "", "", ""},
        {1, "Other", "Other", "Other"},
        {4, "16 Bit", "In Use", "LongLength"},
        {5, "32 Bit", "Out of spec (0x05)", "Out of spec (0x05)"},
        {8, "1x 0r x1", "Out of spec (0x08)", "Out of spec (0x08)"},
        {14, "32x or x32", "Out of spec (0x0e)", "Out of spec (0x0e)"},
        {15, "Out of spec (0x0f)", "Out of spec (0x0f)", "Out of spec (0x0f)"},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> table =
            table_of(9, codes(0, c.code, c.code, c.code).u16(0).u8(0));
        const auto r = record_of<Type9Record>(table, 9);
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
    const std::pair<uint16_t, const char *> cases[] = {
        {0x0000, "0000h"}, {0x0102, "0102h"}, {0x00AB, "00abh"}, {0xFFFF, "ffffh"}};
    for (const auto &[id, text] : cases) {
        Slot s;
        s.id = text;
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
        const std::vector<uint8_t> table =
            table_of(9, codes(0, 0, 0, 0).u16(0).u8(c.byte1).u8(c.byte2));
        const auto r = record_of<Type9Record>(table, 9);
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
    Type9Record r{};
    ParseBitFields(0x30, 11, 9, &r);
    ParseBitFields(0x05, 12, 9, &r);
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kCard16 + kCardBus);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    // A later call starts again at the beginning of its own field only.
    ParseBitFields(0x80, 11, 9, &r);
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kModem);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    // Bits above the tables, and offsets without a rule, write nothing.
    ParseBitFields(0xFFFFFF00, 11, 9, &r);
    ParseBitFields(0xFFFFFFF8, 12, 9, &r);
    for (int32_t offset : {5, 9, 10, 13}) ParseBitFields(0xFF, offset, 9, &r);
    EXPECT_EQ(std::string(r.SlotCharacteristics1), kModem);
    EXPECT_EQ(std::string(r.SlotCharacteristics2), kPme + kSmbus);
    EXPECT_STREQ(r.SlotType, "");
    EXPECT_EQ(r.SlotID, 0u);
}

} // namespace
} // namespace veltrac::testing
