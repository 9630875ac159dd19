// SPDX-License-Identifier: MIT
// Processor (type 4).

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a processor structure is decoded into two kinds of output: the XML fragment with its
// fixed-size Type4Record, and the JSON and text fields. Byte vectors from full_bytes or
// server_bytes start after the 4-byte header, so the tests patch them at offset - 4 or shorten
// them before table_of wraps them with strings. Expected XML comes from fragment applied to a
// Processor whose defaults describe full_bytes; expected JSON and text come mostly from
// kServerJson and kServerText, which describe server_bytes. A change to either byte layout
// therefore needs the same change in its expectations.
const std::vector<std::string> kStrings = {
    "CPU1", "Tessera & Sons <TM>", "T54 Quad-Core", "SN-0001", "AT-7", "PN-54"};

// The text for status byte 0x41: the low three bits are 1, enabled, and bit 6 is set, populated.
// It is markup of its own, placed whole inside the Status element, and both lines end in a
// newline.
constexpr const char *kPopulatedEnabled =
    "<CPUStatus>Enabled</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n";
// The text for voltage byte 0x02: bit 1 gives the 3.3V line, and bit 7 clear gives legacy mode
// Yes.
constexpr const char *kVoltage33Legacy =
    "<VoltageCapability>3.3V is supported</VoltageCapability>\n<LegacyMode>Yes</LegacyMode>\n";

// Expected field texts, with defaults that match full_bytes and kStrings. A test copies the
// defaults and changes only the fields its own bytes affect, so the rest of the fragment is
// checked as well.
struct Processor {
    std::string socket = "CPU1";
    std::string type = "CentralProcessor";
    std::string family = "Intel Xeon";
    // The source string is "Tessera & Sons <TM>". The ampersand becomes the word AND already in
    // the record, while the angle brackets are escaped only in the XML, so this text differs from
    // the one the record test expects.
    std::string manufacturer = "Tessera AND Sons &lt;TM&gt;";
    std::string id = "bfebfbff000006f6";
    std::string version = "T54 Quad-Core";
    std::string voltage = kVoltage33Legacy;
    // The clocks can be plain numbers because the shortest layout tested through fragment, 26
    // bytes, still holds them. The counts further down are strings, since a shorter layout leaves
    // them empty rather than zero.
    int external = 133;
    int max = 3000;
    int current = 2666;
    std::string status = kPopulatedEnabled;
    std::string upgrade = "Socket LGA775";
    std::string l1 = "0700h";
    std::string l2 = "0701h";
    std::string l3 = "No L3 Cache";
    std::string serial = "SN-0001";
    std::string asset = "AT-7";
    std::string part = "PN-54";
    std::string cores = "4";
    std::string enabled = "2";
    std::string threads = "8";
    // Holds just the slots that are filled, in order; fragment pads the list to sixteen.
    std::vector<std::string> characteristics = {"64-Bit Capable"};
};

// Reproduces the XML down to its whitespace: two tabs between most elements, none before
// ProcessorCharacteristics, and " MHz" after the clocks. Element names such as AssertTag are part
// of the expected output, so respelling one here would make the comparisons fail.
std::string fragment(const Processor &p) {
    std::string s =
        "<ProcessorInformation>\t\t<SocketDesignation>" + p.socket +
        "</SocketDesignation>\t\t<ProcessorType>" + p.type +
        "</ProcessorType>\t\t<ProcessorFamily>" + p.family +
        "</ProcessorFamily>\t\t<Manufacturer>" + p.manufacturer +
        "</Manufacturer>\t\t<ProcessorID>" + p.id + "</ProcessorID>\t\t<ProcessorVersion>" +
        p.version + "</ProcessorVersion>\t\t<Voltage>" + p.voltage +
        "</Voltage>\t\t<ExternalClock>" + std::to_string(p.external) +
        " MHz</ExternalClock>\t\t<MaxSpeed>" + std::to_string(p.max) +
        " MHz</MaxSpeed>\t\t<CurrentSpeed>" + std::to_string(p.current) +
        " MHz</CurrentSpeed>\t\t<Status>" + p.status + "</Status>\t\t<ProcessorUpgrade>" +
        p.upgrade + "</ProcessorUpgrade>\t\t<L1CacheHandle>" + p.l1 +
        "</L1CacheHandle>\t\t<L2CacheHandle>" + p.l2 + "</L2CacheHandle>\t\t<L3CacheHandle>" +
        p.l3 + "</L3CacheHandle>\t\t<SerialNo>" + p.serial + "</SerialNo>\t\t<AssertTag>" +
        p.asset + "</AssertTag>\t\t<PartNo>" + p.part + "</PartNo>\t\t<CoreCount>" + p.cores +
        "</CoreCount>\t\t<CoreEnabled>" + p.enabled + "</CoreEnabled>\t\t<ThreadCount>" +
        p.threads + "</ThreadCount><ProcessorCharacteristics>";
    // The record has sixteen characteristic slots, and an empty one still prints its space and
    // newline. The default list with one entry therefore gives one line of text followed by
    // fifteen lines that hold a single space.
    for (size_t i = 0; i < 16; ++i)
        s += (i < p.characteristics.size() ? p.characteristics[i] : "") + " \n";
    return s + "</ProcessorCharacteristics></ProcessorInformation>";
}

// The formatted area after the header of the 40-byte layout.
std::vector<uint8_t> full_bytes() {
    // The four leading bytes are offsets 0x04 to 0x07: socket string 1, type 3, family 0xB3 and
    // manufacturer string 2. Everything up to the characteristics word adds up to 36 bytes, which
    // with the header gives 40. Multi-byte values are stored low byte first, so the ID begins with
    // 0xF6.
    return Fields{1, 3, 0xB3, 2}
        .u64(0xBFEBFBFF000006F6ull)
        .u8(3)
        .u8(0x02)         // 3.3 V, legacy format
        .u16(0x0085)      // external clock
        .u16(3000)        // maximum speed
        .u16(2666)        // current speed
        .u8(0x41)         // populated, enabled
        .u8(0x15)         // Socket LGA775
        .u16(0x0700)      // L1
        .u16(0x0701)      // L2
        .u16(0xFFFF)      // no L3
        .bytes({4, 5, 6}) // serial, asset tag, part number
        .bytes({4, 2, 8}) // cores, enabled, threads
        .u16(0x0004)      // 64-bit capable
        .data();
}

// The first length - 4 bytes of the full layout.
Fields layout(size_t length) {
    // Length counts the 4-byte header, so 26 keeps 22 bytes. It has to lie between 4 and 40: a
    // smaller value would wrap around in the unsigned subtraction, and a larger one would append
    // zero bytes that look like real fields.
    std::vector<uint8_t> bytes = full_bytes();
    bytes.resize(length - 4);
    return Fields().bytes(bytes);
}

// The structure with one byte of the full layout replaced.
std::vector<uint8_t> with_byte(size_t offset, uint8_t value) {
    // The offset is counted from the start of the structure, as in the standard's tables, and the
    // vector starts at offset 4: the status byte at 0x18 is element 20. Offsets from 0x04 to 0x27
    // are valid; nothing checks them here.
    std::vector<uint8_t> bytes = full_bytes();
    bytes[offset - 4] = value;
    return table_of(4, Fields().bytes(bytes), kStrings);
}

// Replaces a 16-bit field of the full layout, low byte first. For offset 0x1A and value 0x0701,
// element 22 becomes 0x01 and element 23 becomes 0x07. The last valid offset is 0x26, since two
// elements are written.
std::vector<uint8_t> with_word(size_t offset, uint16_t value) {
    std::vector<uint8_t> bytes = full_bytes();
    bytes[offset - 4] = static_cast<uint8_t>(value);
    bytes[offset - 3] = static_cast<uint8_t>(value >> 8);
    return table_of(4, Fields().bytes(bytes), kStrings);
}

TEST(ProcessorTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(4, layout(40), kStrings);
    EXPECT_EQ(fragments_of(table), fragment(Processor{}));

    // Looks at the record behind the fragment, because the XML alone could not show which texts
    // are stored escaped and which are escaped only on output.
    const auto r = record_of<Type4Record>(table, 4);
    EXPECT_STREQ(r.SocketDesignation, "CPU1");
    EXPECT_STREQ(r.Manufacturer, "Tessera AND Sons <TM>") << "records keep the text unescaped";
    EXPECT_STREQ(r.ProcessorFamily, "Intel Xeon");
    EXPECT_STREQ(r.ProcessorID, "bfebfbff000006f6");
    EXPECT_STREQ(r.Voltage, kVoltage33Legacy);
    EXPECT_EQ(r.ExternalClock, 133);
    EXPECT_EQ(r.CurrentSpeed, 2666);
    EXPECT_STREQ(r.Status, kPopulatedEnabled);
    EXPECT_STREQ(r.L3CacheHandle, "No L3 Cache");
    EXPECT_STREQ(r.AssertTag, "AT-7");
    EXPECT_STREQ(r.ThreadCount, "8");
    // The word 0x0004 has only bit 2 set, yet its text stands in slot 0: slots fill in order of
    // the set bits and are not indexed by bit number.
    EXPECT_STREQ(r.ProcessorCharacteristics[0], "64-Bit Capable");
    EXPECT_STREQ(r.ProcessorCharacteristics[1], "");
}

TEST(ProcessorTest, ShorterLayoutsLeaveLaterFieldsEmpty) {
    // 26 bytes: up to the upgrade; 32: the cache handles; 35: serial number,
    // asset tag and part number; 38: the core and thread counts; 40: the
    // characteristics word.
    Processor p26;
    // Starts from the shortest layout, whose last byte is the upgrade at 0x19. Each longer
    // processor is a copy of the one before plus the fields its layout adds, so the order of these
    // statements matters: a field set after the next copy was taken would be missing from the
    // longer layouts.
    p26.l1 = p26.l2 = p26.l3 = p26.serial = p26.asset = p26.part = "";
    p26.cores = p26.enabled = p26.threads = "";
    p26.characteristics.clear();
    Processor p32 = p26;
    p32.l1 = "0700h";
    p32.l2 = "0701h";
    p32.l3 = "No L3 Cache";
    Processor p35 = p32;
    p35.serial = "SN-0001";
    p35.asset = "AT-7";
    p35.part = "PN-54";
    Processor p38 = p35;
    p38.cores = "4";
    p38.enabled = "2";
    p38.threads = "8";
    const std::pair<size_t, Processor> cases[] = {
        {26, p26}, {32, p32}, {35, p35}, {38, p38}, {40, Processor{}},
    };
    // The table keeps all six strings at each length, so a field that comes out empty does so
    // because its byte lies past the length and not because its string is gone.
    for (const auto &[length, expected] : cases)
        EXPECT_EQ(fragments_of(table_of(4, layout(length), kStrings)), fragment(expected))
            << length << " bytes";
}

TEST(ProcessorTest, AWordCutByTheLengthTakesItsUpperByteFromTheStringSet) {
    // Length 39: the upper byte of the characteristics word is the first
    // string's first character, 'A' (0x41): bits 8 and 14.
    Processor p;
    // With "A" as the only string, socket number 1 is found, while the manufacturer, version,
    // serial, asset and part numbers 2 to 6 point past the set and print as not available.
    p.socket = "A";
    p.manufacturer = p.version = p.serial = p.asset = p.part = "Not Available";
    // The low byte 0x04 lies inside the structure and the next byte in memory is 0x41, so the word
    // reads 0x4104. Bits 2, 8 and 14 are set, in that order: one named entry and two reserved
    // ones.
    p.characteristics = {"64-Bit Capable", "Reserved", "Reserved"};
    EXPECT_EQ(fragments_of(table_of(4, layout(39), {"A"})), fragment(p));
}

TEST(ProcessorTest, AbsentStringsPrintNotAvailableAndLongOnesAreCut) {
    // Covers three ways for a string to be absent: number 0, the number 255, and a number beyond
    // the strings present. The three give the same text.
    std::vector<uint8_t> bytes = full_bytes();
    bytes[0x04 - 4] = 0;   // socket
    bytes[0x07 - 4] = 255; // manufacturer
    bytes[0x10 - 4] = 9;   // version: no such string
    bytes[0x20 - 4] = 1;   // serial: longer than its 24 characters
    Processor p;
    p.socket = p.manufacturer = p.version = "Not Available";
    // The 26-letter string is cut to 24 characters and so ends at X.
    p.serial = "ABCDEFGHIJKLMNOPQRSTUVWX";
    // The asset tag and part number bytes keep their values 5 and 6, but this table has a single
    // string, so they too are not available.
    p.asset = p.part = "Not Available";
    EXPECT_EQ(fragments_of(table_of(4, Fields().bytes(bytes), {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})),
              fragment(p));
}

TEST(ProcessorTest, ProcessorIdIsTheQuadWordInHexadecimal) {
    // The left side is the ID in storage order and the right side the 64-bit number it forms, low
    // byte first. F6 06 00 00 FF FB EB BF therefore reads from the back as bfebfbff000006f6.
    // Leading zeros are not printed, so an ID of 1 is one digit and an all-zero ID is "0", not
    // empty.
    const std::pair<std::vector<uint8_t>, const char *> cases[] = {
        {{0xF6, 0x06, 0x00, 0x00, 0xFF, 0xFB, 0xEB, 0xBF}, "bfebfbff000006f6"},
        {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ffffffffffffffff"},
    };
    for (const auto &[id, text] : cases) {
        std::vector<uint8_t> bytes = full_bytes();
        // Overwrites the eight bytes at offsets 0x08 to 0x0F in place. Each list must hold exactly
        // eight bytes, or part of the old ID would stay or the voltage byte behind it would
        // change.
        std::copy(id.begin(), id.end(), bytes.begin() + (0x08 - 4));
        const auto r = record_of<Type4Record>(table_of(4, Fields().bytes(bytes), kStrings), 4);
        EXPECT_STREQ(r.ProcessorID, text);
    }
}

TEST(ProcessorTest, CodesSelectTheirEntries) {
    struct Case {
        size_t offset;
        uint8_t code;
        const char *text;
    };
    // Offset 0x05 is the processor type, 0x06 the family and 0x19 the upgrade. Code 0 gives an
    // empty text in all three, while an unknown code above the names gives "Out of spec" with the
    // code in two hex digits. The rows sit on the borders on purpose: type 7 is the first past the
    // names, and family 0xF0 is the last entry of the 240-entry table, so 0xF1 falls outside it.
    const Case cases[] = {
        {0x05, 0, ""},
        {0x05, 1, "Other"},
        {0x05, 2, "UnKnown"},
        {0x05, 3, "CentralProcessor"},
        {0x05, 4, "MathProcessor"},
        {0x05, 5, "DSPProcessor"},
        {0x05, 6, "VideoProcessor"},
        {0x05, 7, "Out of spec (0x07)"},
        {0x06, 0, ""},
        {0x06, 0x0B, "Pentium Processor Family"},
        // Fillers and codes past the table that later versions named take
        // those names; a filler no version replaced stays.
        {0x06, 0x14, "Intel Celeron M processor"},
        {0x06, 0x6B, "AMD Zen Processor Family"},
        {0x06, 0xBE, "Available for assignment"},
        {0x06, 0xC6, "Intel Core i7 processor"},
        {0x06, 0xFA, "i860"},
        {0x06, 0xFE, "Out of spec (0xfe)"}, // no Processor Family 2 in 40 bytes
        {0x06, 0x88, "AMD Athlon 64 X2 Dual Core Processor"},
        {0x06, 0xBC, "Intel Pentium Processor Extreme Edition"},
        // The three texts that stand twice, and the last entries.
        {0x06, 0xC8, "IBM390 Family"},
        {0x06, 0xCA, "G5"},
        {0x06, 0xD9, "IBM390 Family"},
        {0x06, 0xDA, "G4"},
        {0x06, 0xDB, "G5"},
        {0x06, 0xEB, "i860"},
        {0x06, 0xEC, "i960"},
        {0x06, 0xF0, "Available for assignment"},
        {0x06, 0xF1, "Out of spec (0xf1)"},
        {0x06, 0xFF, "Out of spec (0xff)"},
        {0x19, 0, ""},
        {0x19, 0x01, "Other"},
        {0x19, 0x02, "UnKnown"},
        {0x19, 0x03, "DaughterBoard"},
        {0x19, 0x04, "ZIF Socket"},
        {0x19, 0x05, "Replaceable Piggy Back"},
        {0x19, 0x06, "None"},
        {0x19, 0x07, "LIF Socket"},
        {0x19, 0x08, "Slot1"},
        {0x19, 0x09, "Slot2"},
        {0x19, 0x0A, "370-pin Socket"},
        {0x19, 0x0B, "Slot A"},
        {0x19, 0x0C, "Slot M"},
        {0x19, 0x0D, "Socket 423"},
        {0x19, 0x0E, "Socket A(Socket 462)"},
        {0x19, 0x0F, "Socket 478"},
        {0x19, 0x10, "Socket 754"},
        {0x19, 0x11, "Socket 940"},
        {0x19, 0x12, "Socket 939"},
        {0x19, 0x13, "Socket mPGA604"},
        {0x19, 0x14, "Socket LGA771"},
        {0x19, 0x15, "Socket LGA775"},
        {0x19, 0x16, "Socket S1"},
        {0x19, 0x24, "Socket LGA1155"},
        {0x19, 0x57, "Socket BGA2833"},
        {0x19, 0x58, "Out of spec (0x58)"},
        {0x19, 0xFE, "Out of spec (0xfe)"},
        {0x19, 0xFF, "Use the Socket Type field"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type4Record>(with_byte(c.offset, c.code), 4);
        // Picks the record member that belongs to the patched offset. The upgrade is the fallback,
        // so a row with a new offset needs its own branch here.
        const char *field = c.offset == 0x05   ? r.ProcessorType
                            : c.offset == 0x06 ? r.ProcessorFamily
                                               : r.ProcessorUpgrade;
        // The cast makes the failure message show the code as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_STREQ(field, c.text) << "offset " << c.offset << " code " << int(c.code);
    }
}

TEST(ProcessorTest, MarkersTakeTheExtendedFieldsTheStructureHolds) {
    // The 48-byte layout of SMBIOS 3.0: family 0xFE and counts of 0xFF send
    // to Processor Family 2 and the count words; a structure that holds only
    // part of a word keeps the byte's own value.
    struct Case {
        uint8_t length;
        uint16_t family2;
        const char *family;
        const char *cores, *enabled, *threads;
    };
    // The words stand at 0x28 for the family, then 0x2A, 0x2C and 0x2E for cores, enabled and
    // threads. Length 47 cuts the upper byte of the thread word, so threads fall back to the
    // byte's 255 while the other two use their words. Length 42 ends right after the family word,
    // so all counts fall back. Length 41 holds half of the family word, so the family byte 0xFE is
    // reported itself.
    const Case cases[] = {
        {48, 0x0101, "ARMv8", "300", "280", "600"},
        {48, 0x0302, "Intel Core 7", "300", "280", "600"},
        {48, 0x00B3, "Intel Xeon", "300", "280", "600"}, // the 1.0 text of the byte code
        {48, 0x0014, "Intel Celeron M processor", "300", "280", "600"},
        {48, 0x0103, "Out of spec (0x103)", "300", "280", "600"},
        {47, 0x0101, "ARMv8", "300", "280", "255"},
        {42, 0x0101, "ARMv8", "255", "255", "255"},
        {41, 0x0101, "Out of spec (0xfe)", "255", "255", "255"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.length));
        std::vector<uint8_t> bytes = full_bytes();
        bytes[0x06 - 4] = 0xFE;
        // 0xFF in a count byte is what sends the decoder to the matching word. All three are set,
        // so each row shows for each count whether its word was used.
        bytes[0x23 - 4] = bytes[0x24 - 4] = bytes[0x25 - 4] = 0xFF;
        bytes = Fields().bytes(bytes).u16(c.family2).u16(300).u16(280).u16(600).data();
        // The vector is extended to the complete 48-byte layout first and then cut, so that a
        // short row differs from the long ones only in where it ends.
        bytes.resize(c.length - 4);
        Processor p;
        p.family = c.family;
        p.cores = c.cores;
        p.enabled = c.enabled;
        p.threads = c.threads;
        EXPECT_EQ(fragments_of(table_of(4, Fields().bytes(bytes), kStrings)), fragment(p));
    }
    // A byte other than 0xFF keeps its count whatever its word says.
    std::vector<uint8_t> bytes = Fields().bytes(full_bytes()).u16(0x00B3).u16(300).u16(280).data();
    // Only two count words were added, so the padding byte 0x02 fills the thread word, which
    // becomes 0x0202 = 514. The expected processor still has 4, 2 and 8 from the bytes and the
    // family of 0xB3, which shows that the words are ignored without a marker.
    bytes.resize(48 - 4, 0x02);
    EXPECT_EQ(fragments_of(table_of(4, Fields().bytes(bytes), kStrings)), fragment(Processor{}));
}

TEST(ProcessorTest, FamilyTableHasItsFillersWhereNoFamilyIsNamed) {
    // The indexes (code - 1) that hold no family.
    const std::pair<size_t, size_t> fillers[] = {
        {19, 22},   {39, 46},   {55, 62},   {69, 78},   {88, 94},   {101, 110},
        {112, 118}, {122, 126}, {128, 128}, {136, 142}, {150, 158}, {160, 174},
        {188, 198}, {202, 215}, {219, 233}, {236, 239},
    };
    // Turns the ranges, whose two ends are both included, into single indexes. For example, the
    // first range gives 19, 20, 21 and 22, that is codes 0x14 to 0x17.
    std::set<size_t> filler_indexes;
    for (const auto &[first, last] : fillers)
        for (size_t i = first; i <= last; ++i) filler_indexes.insert(i);
    // A set drops duplicates, so overlapping ranges or a mistyped end change the total of 135. The
    // assertion stops the test before the loop reports misleading indexes.
    ASSERT_EQ(filler_indexes.size(), 135u);
    // Covers the whole table, codes 0x01 to 0xF0. Index 19 has to be a filler here although code
    // 0x14 prints a name in CodesSelectTheirEntries: the names given by later versions are laid
    // over this table and not written into it.
    for (size_t i = 0; i < 240; ++i) {
        const bool filler =
            std::string(ProcessorFamilyInformation[i]) == "Available for assignment";
        // Comparing the two truth values catches both a family name where a filler belongs and a
        // filler where a name belongs.
        EXPECT_EQ(filler, filler_indexes.count(i) == 1) << "index " << i;
    }
    // The named entries on both sides of some fillers.
    EXPECT_STREQ(ProcessorFamilyInformation[18], "M2Family");
    // Index 23 is code 0x18, the first one after the filler range 19 to 22. The lines below check
    // neighbours of other ranges in the same way, where an entry too many or too few would shift
    // the names that follow.
    EXPECT_STREQ(ProcessorFamilyInformation[23], "AMD Duron Processor Family");
    EXPECT_STREQ(ProcessorFamilyInformation[127], "Weitek");
    EXPECT_STREQ(ProcessorFamilyInformation[129], "Itanium Processor");
    EXPECT_STREQ(ProcessorFamilyInformation[159], "V30 Family");
    EXPECT_STREQ(ProcessorFamilyInformation[175], "Pentium III Xeon Processor");
    EXPECT_STREQ(ProcessorFamilyInformation[176],
                 "Pentium III Processor with Intel SpeedStep Technology");
    EXPECT_STREQ(ProcessorFamilyInformation[187], "Intel Pentium Processor Extreme Edition");
    EXPECT_STREQ(ProcessorFamilyInformation[199], "IBM390 Family");
    EXPECT_STREQ(ProcessorFamilyInformation[201], "G5");
    EXPECT_STREQ(ProcessorFamilyInformation[216], "IBM390 Family");
    EXPECT_STREQ(ProcessorFamilyInformation[218], "G5");
    EXPECT_STREQ(ProcessorFamilyInformation[234], "i860");
    EXPECT_STREQ(ProcessorFamilyInformation[235], "i960");
}

TEST(ProcessorTest, EveryNamedFamilyCodePrintsItsText) {
    // Each code with a family of its own prints that name exactly, odd
    // spellings included ("Alpha Family3", "MIPSR 4000", "K6_2+").
    const std::pair<uint8_t, const char *> families[] = {
        {0x01, "Other"},
        {0x02, "UnKnown"},
        {0x03, "8086"},
        {0x04, "80286"},
        {0x05, "Intel386 Processor"},
        {0x06, "Intel486 Processor"},
        {0x07, "8087"},
        {0x08, "80287"},
        {0x09, "80387"},
        {0x0A, "80487"},
        {0x0B, "Pentium Processor Family"},
        {0x0C, "Pentium Pro Processor"},
        {0x0D, "PentiumII Processor"},
        {0x0E, "Pentium Processor With MMX Technology"},
        {0x0F, "Celeron Processor"},
        {0x10, "PentiumII Xeon Processor"},
        {0x11, "PentiumIII Processor"},
        {0x12, "M1Family"},
        {0x13, "M2Family"},
        {0x18, "AMD Duron Processor Family"},
        {0x19, "K5Family"},
        {0x1A, "K6Family"},
        {0x1B, "K6-2"},
        {0x1C, "K6-3"},
        {0x1D, "AMD Athlon Processor Family"},
        {0x1E, "AMD2900 Family"},
        {0x1F, "K6_2+"},
        {0x20, "Power PC Family"},
        {0x21, "Power PC 601"},
        {0x22, "Power PC 603"},
        {0x23, "Power PC 603+"},
        {0x24, "Power PC 604"},
        {0x25, "Power PC 620"},
        {0x26, "Power PC x704"},
        {0x27, "Power PC 750"},
        {0x30, "Alpha Family3"},
        {0x31, "Alpha 21064"},
        {0x32, "Alpha 21066"},
        {0x33, "Alpha 21164"},
        {0x34, "Alpha 21164PC"},
        {0x35, "Alpha 21164a"},
        {0x36, "Alpha 21264"},
        {0x37, "Alpha 21364"},
        {0x40, "MIPS Family"},
        {0x41, "MIPSR 4000"},
        {0x42, "MIPSR 4200"},
        {0x43, "MIPSR 4400"},
        {0x44, "MIPSR 4600"},
        {0x45, "MIPSR 10000"},
        {0x50, "SPARC Family"},
        {0x51, "SuperSPARC"},
        {0x52, "MicroSPARC II"},
        {0x53, "MicroSPARC IIep"},
        {0x54, "UltraSPARC"},
        {0x55, "UltraSPARC II"},
        {0x56, "UltraSPARC IIi"},
        {0x57, "UltraSPARC III"},
        {0x58, "UltraSPARC IIIi"},
        {0x60, "68040 Family"},
        {0x61, "68xxx"},
        {0x62, "68000"},
        {0x63, "68010"},
        {0x64, "68020"},
        {0x65, "68030"},
        {0x70, "Hobbit Family"},
        {0x78, "Crusoe TM5000 Family"},
        {0x79, "Crusoe TM3000 Family"},
        {0x7A, "Efficeon TM8000 Family"},
        {0x80, "Weitek"},
        {0x82, "Itanium Processor"},
        {0x83, "AMD Athlon 64 Processor Family"},
        {0x84, "AMD Opteron Processor Family"},
        {0x85, "AMD Sempron Processor Family"},
        {0x86, "AMD Turion Processor Family"},
        {0x87, "Dual Core AMD Opteron Processor Family"},
        {0x88, "AMD Athlon 64 X2 Dual Core Processor"},
        {0x90, "PA-RISC Family"},
        {0x91, "PA-RISC 8500"},
        {0x92, "PA-RISC 8000"},
        {0x93, "PA-RISC 7300LC"},
        {0x94, "PA-RISC 7200"},
        {0x95, "PA-RISC 7100LC"},
        {0x96, "PA-RISC 7100"},
        {0xA0, "V30 Family"},
        {0xB0, "Pentium III Xeon Processor"},
        {0xB1, "Pentium III Processor with Intel SpeedStep Technology"},
        {0xB2, "Pentium 4 Processor"},
        {0xB3, "Intel Xeon"},
        {0xB4, "AS400 Family"},
        {0xB5, "Intel Xeon Processor MP"},
        {0xB6, "AMD Athlon XP Processor Family"},
        {0xB7, "AMD Athlon MP Processor Family"},
        {0xB8, "Intel Itanium 2 Processor"},
        {0xB9, "Intel Pentium M Processor"},
        {0xBA, "Intel Celeron D Processor"},
        {0xBB, "Intel Pentium D Processor"},
        {0xBC, "Intel Pentium Processor Extreme Edition"},
        {0xC8, "IBM390 Family"},
        {0xC9, "G4"},
        {0xCA, "G5"},
        {0xD9, "IBM390 Family"},
        {0xDA, "G4"},
        {0xDB, "G5"},
        {0xEB, "i860"},
        {0xEC, "i960"},
    };
    for (const auto &[code, text] : families) {
        // Only the family byte changes, so the rest of the structure stays valid. For these codes
        // the text is the table entry at code - 1: 0x80 is index 127, "Weitek".
        const auto r = record_of<Type4Record>(with_byte(0x06, code), 4);
        EXPECT_STREQ(r.ProcessorFamily, text) << "code " << std::hex << int(code);
    }
}

TEST(ProcessorTest, StatusNamesTheStateAndTheSocket) {
    // The low three bits select the state and bit 6 the socket. 0x45 is state 5 with the socket
    // populated and 0x06 is state 6 without it, both reserved states. 0xBF sets every bit but 6,
    // so the state is 7, "Other", and the socket is unpopulated.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x41, "<CPUStatus>Enabled</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n"},
        {0x00, "<CPUStatus>UnKnown</CPUStatus>\n<CPUSocket>UnPopulated</CPUSocket>\n"},
        {0x42, "<CPUStatus>Disabled by user via BIOS "
               "Setup</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n"},
        {0x43, "<CPUStatus>Disabled by BIOS(POST "
               "Error)</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n"},
        {0x44, "<CPUStatus>Is idle, waiting to be "
               "enabled</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n"},
        {0x45, "<CPUStatus>Reserved</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n"},
        {0x06, "<CPUStatus>Reserved</CPUStatus>\n<CPUSocket>UnPopulated</CPUSocket>\n"},
        // Bits 3 to 5 and 7 are not used.
        {0xBF, "<CPUStatus>Other</CPUStatus>\n<CPUSocket>UnPopulated</CPUSocket>\n"},
    };
    for (const auto &[status, text] : cases) {
        const auto r = record_of<Type4Record>(with_byte(0x18, status), 4);
        EXPECT_STREQ(r.Status, text) << "status " << int(status);
    }
}

TEST(ProcessorTest, CacheHandlesPrintInFourDigitsOrNameTheMissingCache) {
    // Handles print as four lower-case hex digits with leading zeros and an h. 0x0000 and 0xFFFE
    // are ordinary handles; 0xFFFF alone stands for a missing cache.
    const std::pair<uint16_t, const char *> handles[] = {
        {0x0701, "0701h"}, {0x0000, "0000h"}, {0x001A, "001ah"},
        {0xABCD, "abcdh"}, {0xFFFE, "fffeh"},
    };
    const std::pair<size_t, const char *> levels[] = {
        {0x1A, "No L1 Cache"}, {0x1C, "No L2 Cache"}, {0x1E, "No L3 Cache"}};
    for (const auto &[offset, none] : levels) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        // The init-capture gives the lambda its own copy of offset, since a structured binding
        // cannot be captured by name in C++17. The member is chosen by the same offset that
        // with_word patches, so a handle decoded into the wrong level is noticed.
        const auto field = [offset = offset](const Type4Record &r) {
            return std::string(offset == 0x1A   ? r.L1CacheHandle
                               : offset == 0x1C ? r.L2CacheHandle
                                                : r.L3CacheHandle);
        };
        for (const auto &[handle, text] : handles)
            EXPECT_EQ(field(record_of<Type4Record>(with_word(offset, handle), 4)), text);
        // The text names the cache level, so it is checked per offset and not together with the
        // ordinary handles.
        EXPECT_EQ(field(record_of<Type4Record>(with_word(offset, 0xFFFF), 4)), none);
    }
}

TEST(ProcessorTest, CountsAndClocksAreUnsigned) {
    // The values are those that a signed type would get wrong: 128 and 255 would turn negative in
    // a signed byte, and a clock of 65535 would become -1 in a signed 16-bit number. At 40 bytes
    // there is no count word, so the 255 is printed as it is instead of acting as a marker.
    std::vector<uint8_t> bytes = full_bytes();
    bytes[0x23 - 4] = 0;
    bytes[0x24 - 4] = 255;
    bytes[0x25 - 4] = 128;
    bytes[0x12 - 4] = bytes[0x13 - 4] = 0xFF; // external clock 65535
    Processor p;
    p.cores = "0";
    p.enabled = "255";
    p.threads = "128";
    p.external = 65535;
    EXPECT_EQ(fragments_of(table_of(4, Fields().bytes(bytes), kStrings)), fragment(p));
}

// ParseBitFields on its own, with a processor record as the target.
class ProcessorBitFieldsTest : public ::testing::Test {
protected:
    // Zeroed bytes make each text in the record an empty string, so a test can tell what
    // ParseBitFields wrote from what it left alone.
    void SetUp() override { std::memset(&r, 0, sizeof r); }
    Type4Record r;
};

TEST_F(ProcessorBitFieldsTest, VoltageListsTheLegacyBitsThenOneLegacyModeLine) {
    const std::string yes = "<LegacyMode>Yes</LegacyMode>\n";
    const std::string no = "<LegacyMode>No</LegacyMode>\n";
    const std::string v5 = "<VoltageCapability>5V is Supported</VoltageCapability>\n";
    const std::string v33 = "<VoltageCapability>3.3V is supported</VoltageCapability>\n";
    const std::string v29 = "<VoltageCapability>2.9V is supported</VoltageCapability>\n";
    // Bits 0, 1 and 2 give 5V, 3.3V and 2.9V in that order, whatever bit 7 says; bit 7 only turns
    // the closing line from Yes to No. 0x8C is bits 2, 3 and 7: 2.9V, nothing for bit 3, then No.
    // The legacy mode line appears even when no voltage is listed.
    const std::pair<uint8_t, std::string> cases[] = {
        {0x02, v33 + yes},
        {0x81, v5 + no},
        {0x00, yes},
        {0x80, no},
        {0x07, v5 + v33 + v29 + yes},
        {0x78, yes}, // bits 3 to 6 have no texts
        {0x8C, v29 + no},
        {0xFF, v5 + v33 + v29 + no},
    };
    for (const auto &[value, text] : cases) {
        std::memset(&r, 0, sizeof r);
        // The second argument is the field's offset in decimal: 17 is 0x11, the voltage byte. The
        // 4 is the structure type.
        ParseBitFields(value, 17, 4, &r);
        EXPECT_EQ(std::string(r.Voltage), text) << "voltage " << int(value);
    }
}

TEST_F(ProcessorBitFieldsTest, CharacteristicsFillOneSlotPerSetBit) {
    struct Case {
        uint64_t value;
        std::vector<std::string> slots;
    };
    // The expected texts with all sixteen bits set. Bits 0, 1 and 2 have entries of their own, and
    // the thirteen bits from 3 up share the "Reserved" text.
    const std::vector<std::string> all = {"Reserved", "Unknown",  "64-Bit Capable", "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved"};
    // Set bits fill the slots from the front without gaps. 0x0206 is bits 1, 2 and 9, so slots 0
    // to 2 hold "Unknown", "64-Bit Capable" and "Reserved"; 0x8001 joins bits 0 and 15 in the
    // first two slots.
    const Case cases[] = {
        {0x0000, {}},
        {0x0004, {"64-Bit Capable"}},
        {0x0006, {"Unknown", "64-Bit Capable"}},
        {0x0030, {"Reserved", "Reserved"}}, // every bit from 3 up is entry 3
        {0x0206, {"Unknown", "64-Bit Capable", "Reserved"}},
        {0x8001, {"Reserved", "Reserved"}},
        {0xFFFF, all},
        {0xFFFFFFFFull, all}, // no slot past the sixteenth
    };
    for (const Case &c : cases) {
        std::memset(&r, 0, sizeof r);
        // 38 is 0x26, the offset of the characteristics word. The value parameter is wider than
        // the field, which is why the 32-bit row can test that higher bits are ignored.
        ParseBitFields(c.value, 38, 4, &r);
        // Checks all sixteen slots and not just the expected ones, so a text written too far along
        // is found as well.
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(std::string(r.ProcessorCharacteristics[i]),
                      i < c.slots.size() ? c.slots[i] : "")
                << "value " << std::hex << c.value << " slot " << std::dec << i;
    }
}

TEST_F(ProcessorBitFieldsTest, OffsetsWithoutRulesWriteNothing) {
    // These offsets lie in or beside other fields: 16 is the version string number, 18 the
    // external clock, 24 the status, and 39 the upper half of the characteristics word. The same
    // record is passed to all four calls, so any single write would remain visible.
    for (int32_t offset : {16, 18, 24, 39}) ParseBitFields(0xFFFF, offset, 4, &r);
    const Type4Record empty{};
    // Compares the raw bytes of the whole record, which also catches a write to a member no other
    // check would look at.
    EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0);
}

TEST(ProcessorDirectTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(4, layout(40), kStrings);
    Type4Record r;
    // Fills the record with the letter z. A member that FillType4 neither writes nor clears would
    // then run on as z characters instead of comparing as empty.
    std::memset(&r, 0x7A, sizeof r); // whatever was there before
    // The image holds a 40-byte structure, but the length argument is 26 and that is what counts:
    // the L1 handle at 0x1A comes out empty although its bytes are there.
    FillType4(image.data(), static_cast<int32_t>(image.size()), 26, &r);
    EXPECT_STREQ(r.ProcessorUpgrade, "Socket LGA775");
    EXPECT_STREQ(r.L1CacheHandle, "");
    EXPECT_STREQ(r.ProcessorCharacteristics[15], "");
    // Refills the same record at the full length, so texts left empty by the first call must now
    // appear.
    FillType4(image.data(), static_cast<int32_t>(image.size()), 40, &r);
    // The formatted XML is left in the shared buffer szXMLTags, which has to be read before
    // another call overwrites it.
    FormXMLString_Type4(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Processor{}));
}

// The 1.1 fields.

const std::vector<std::string> kServerStrings = {
    "P0", "Quill Silicon", "Quill QX-9654 192-Core", "QX9654-0042", "AT-CPU-0", "100-000000789",
    "SP5"};

// A 192-core processor in the 51-byte layout of SMBIOS 3.8: its family and
// every count in the words the bytes send to.
std::vector<uint8_t> server_bytes() {
    // The first 36 bytes follow the same layout as full_bytes, and five words and a byte bring the
    // total to 47, or 51 with the header. Voltage 0x8B has bit 7 set, so the other bits are tenths
    // of a volt: 11, or 1.1 V. Characteristics 0x00FC are bits 2 to 7. The family byte 0xFE and
    // the count bytes 0xFF refer to the words near the end.
    return Fields{1, 3, 0xFE, 2}
        .u64(0x178BFBFF00A10F11ull)
        .u8(3)
        .u8(0x8B) // 1.1 V
        .u16(100)
        .u16(3700)
        .u16(2400)
        .u8(0x41) // populated, enabled
        .u8(0x37) // Socket SP3
        .u16(0x0700)
        .u16(0x0701)
        .u16(0x0702)
        .bytes({4, 5, 6})
        .bytes({0xFF, 0xFF, 0xFF}) // see the count words
        .u16(0x00FC)
        .u16(0x006B) // Processor Family 2: Zen
        .u16(192)
        .u16(180)
        .u16(384)
        .u16(360) // thread enabled
        .u8(7)    // socket type
        .data();
}

// Without an argument this gives the unchanged structure that kServerJson and kServerText
// describe. The strings stay fixed, so a test that needs another string calls table_of itself.
std::vector<uint8_t> server_table(std::vector<uint8_t> bytes = server_bytes()) {
    return table_of(4, Fields().bytes(bytes), kServerStrings);
}

// `text` with its one occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    // Demands exactly one match, because a replacement in the wrong line would produce a false
    // expectation. These are EXPECT checks since the ASSERT forms cannot be used in a function
    // that returns a value.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    // std::string::replace would throw for npos. Skipping it returns the text unchanged, after the
    // first check has already recorded the failure.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `text` without the lines of the signature and the flags, which follow the
// family: for the cases that change the family to test another field.
std::string without_signature(const std::string &text) {
    std::string out;
    bool flags = false;
    // Works line by line, and each line keeps its newline. The text has to end with a newline,
    // because the step to end + 1 relies on find having found one.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at + 1);
        at = end + 1;
        // Drops the indented entries only while directly under the flags heading. The first line
        // with a single tab resets the state, so the two-tab entries under Processor
        // Characteristics are kept.
        if (flags && line.rfind("\t\t", 0) == 0) continue;
        flags = line.rfind("\tFlags:", 0) == 0;
        if (flags || line.rfind("\tSignature:", 0) == 0) continue;
        out += line;
    }
    return out;
}

// The ID is printed in storage order here, 110fa100fffb8b17, not as the quad-word of the XML. Its
// low half is 0x00A10F11: base family 15 plus extended family 10 gives 25, extended model 1 and
// model 1 give 1 * 16 + 1 = 17, and the stepping is 1. The high half, 0x178BFBFF, yields the
// flags. Handles are decimal numbers, such as 0x0700 = 1792, and the voltage is in millivolts.
const std::string kServerJson =
    R"j({"handle":0,"type":4,"name":"Processor Information","length":51,)j"
    R"j("socket_designation":"P0","processor_type":{"code":3,"name":"Central Processor"},)j"
    R"j("processor_family":{"code":107,"name":"AMD Zen Processor Family"},)j"
    R"j("processor_manufacturer":"Quill Silicon","processor_id":"110fa100fffb8b17",)j"
    R"j("processor_signature":{"family":25,"model":17,"stepping":1},"processor_flags":[)j"
    R"j("FPU (Floating-point unit on-chip)","VME (Virtual mode extension)",)j"
    R"j("DE (Debugging extension)","PSE (Page size extension)",)j"
    R"j("TSC (Time stamp counter)","MSR (Model specific registers)",)j"
    R"j("PAE (Physical address extension)","MCE (Machine check exception)",)j"
    R"j("CX8 (CMPXCHG8 instruction supported)","APIC (On-chip APIC hardware supported)",)j"
    R"j("SEP (Fast system call)","MTRR (Memory type range registers)",)j"
    R"j("PGE (Page global enable)","MCA (Machine check architecture)",)j"
    R"j("CMOV (Conditional move instruction supported)","PAT (Page attribute table)",)j"
    R"j("PSE-36 (36-bit page size extension)","CLFSH (CLFLUSH instruction supported)",)j"
    R"j("MMX (MMX technology supported)",)j"
    R"j("FXSR (FXSAVE and FXSTOR instructions supported)",)j"
    R"j("SSE (Streaming SIMD extensions)","SSE2 (Streaming SIMD extensions 2)",)j"
    R"j("HTT (Multi-threading)"],)j"
    R"j("processor_version":"Quill QX-9654 192-Core","voltage_mv":1100,)j"
    R"j("external_clock_mhz":100,"max_speed_mhz":3700,"current_speed_mhz":2400,)j"
    R"j("socket_populated":true,"cpu_status":{"code":1,"name":"CPU Enabled"},)j"
    R"j("processor_upgrade":{"code":55,"name":"Socket SP3"},"l1_cache_handle":1792,)j"
    R"j("l2_cache_handle":1793,"l3_cache_handle":1794,"serial_number":"QX9654-0042",)j"
    R"j("asset_tag":"AT-CPU-0","part_number":"100-000000789","core_count":192,)j"
    R"j("core_enabled":180,"thread_count":384,"processor_characteristics":["64-bit Capable",)j"
    R"j("Multi-Core","Hardware Thread","Execute Protection","Enhanced Virtualization",)j"
    R"j("Power/Performance Control"],"thread_enabled":360,"socket_type":"SP5"})j";

// Tests derive other expectations from this text by replacing parts of it, and replaced accepts
// only a part that occurs once. Adding a line that repeats an existing value can therefore break
// those tests, although the line itself is right.
const std::string kServerText = "Handle 0x0000, type 4 (Processor Information), 51 bytes\n"
                                "\tSocket Designation: P0\n"
                                "\tProcessor Type: Central Processor\n"
                                "\tProcessor Family: AMD Zen Processor Family\n"
                                "\tProcessor Manufacturer: Quill Silicon\n"
                                "\tProcessor ID: 11 0f a1 00 ff fb 8b 17\n"
                                "\tSignature: Family 25, Model 17, Stepping 1\n"
                                "\tFlags:\n"
                                "\t\tFPU (Floating-point unit on-chip)\n"
                                "\t\tVME (Virtual mode extension)\n"
                                "\t\tDE (Debugging extension)\n"
                                "\t\tPSE (Page size extension)\n"
                                "\t\tTSC (Time stamp counter)\n"
                                "\t\tMSR (Model specific registers)\n"
                                "\t\tPAE (Physical address extension)\n"
                                "\t\tMCE (Machine check exception)\n"
                                "\t\tCX8 (CMPXCHG8 instruction supported)\n"
                                "\t\tAPIC (On-chip APIC hardware supported)\n"
                                "\t\tSEP (Fast system call)\n"
                                "\t\tMTRR (Memory type range registers)\n"
                                "\t\tPGE (Page global enable)\n"
                                "\t\tMCA (Machine check architecture)\n"
                                "\t\tCMOV (Conditional move instruction supported)\n"
                                "\t\tPAT (Page attribute table)\n"
                                "\t\tPSE-36 (36-bit page size extension)\n"
                                "\t\tCLFSH (CLFLUSH instruction supported)\n"
                                "\t\tMMX (MMX technology supported)\n"
                                "\t\tFXSR (FXSAVE and FXSTOR instructions supported)\n"
                                "\t\tSSE (Streaming SIMD extensions)\n"
                                "\t\tSSE2 (Streaming SIMD extensions 2)\n"
                                "\t\tHTT (Multi-threading)\n"
                                "\tProcessor Version: Quill QX-9654 192-Core\n"
                                "\tVoltage: 1.1 V\n"
                                "\tExternal Clock: 100 MHz\n"
                                "\tMax Speed: 3700 MHz\n"
                                "\tCurrent Speed: 2400 MHz\n"
                                "\tSocket Populated: Yes\n"
                                "\tCPU Status: CPU Enabled\n"
                                "\tProcessor Upgrade: Socket SP3\n"
                                "\tL1 Cache Handle: 0x0700\n"
                                "\tL2 Cache Handle: 0x0701\n"
                                "\tL3 Cache Handle: 0x0702\n"
                                "\tSerial Number: QX9654-0042\n"
                                "\tAsset Tag: AT-CPU-0\n"
                                "\tPart Number: 100-000000789\n"
                                "\tCore Count: 192\n"
                                "\tCore Enabled: 180\n"
                                "\tThread Count: 384\n"
                                "\tProcessor Characteristics:\n"
                                "\t\t64-bit Capable\n"
                                "\t\tMulti-Core\n"
                                "\t\tHardware Thread\n"
                                "\t\tExecute Protection\n"
                                "\t\tEnhanced Virtualization\n"
                                "\t\tPower/Performance Control\n"
                                "\tThread Enabled: 360\n"
                                "\tSocket Type: SP5\n";

TEST(ProcessorFieldsTest, ManyCoreProcessorAtTheFullLength) {
    EXPECT_EQ(json_of(server_table()), kServerJson);
    EXPECT_EQ(text_of(server_table()), kServerText);
}

TEST(ProcessorFieldsTest, OlderLayoutsStopAtTheirLength) {
    // 40 bytes (SMBIOS 2.5): no Processor Family 2, so 0xFE keeps its own
    // code, which names no family, and no count words, so 0xFF counts 255.
    std::vector<uint8_t> bytes = server_bytes();
    bytes.resize(40 - 4);
    // All eight ID bytes are present, but the output has no signature or flags: family 254 names
    // no family, so the layout of the ID is not known.
    EXPECT_EQ(
        json_of(server_table(bytes)),
        R"j({"handle":0,"type":4,"name":"Processor Information","length":40,)j"
        R"j("socket_designation":"P0","processor_type":{"code":3,"name":"Central Processor"},)j"
        R"j("processor_family":{"code":254,"name":null},)j"
        R"j("processor_manufacturer":"Quill Silicon","processor_id":"110fa100fffb8b17",)j"
        R"j("processor_version":"Quill QX-9654 192-Core","voltage_mv":1100,)j"
        R"j("external_clock_mhz":100,"max_speed_mhz":3700,"current_speed_mhz":2400,)j"
        R"j("socket_populated":true,"cpu_status":{"code":1,"name":"CPU Enabled"},)j"
        R"j("processor_upgrade":{"code":55,"name":"Socket SP3"},"l1_cache_handle":1792,)j"
        R"j("l2_cache_handle":1793,"l3_cache_handle":1794,"serial_number":"QX9654-0042",)j"
        R"j("asset_tag":"AT-CPU-0","part_number":"100-000000789","core_count":255,)j"
        R"j("core_enabled":255,"thread_count":255,"processor_characteristics":["64-bit Capable",)j"
        R"j("Multi-Core","Hardware Thread","Execute Protection","Enhanced Virtualization",)j"
        R"j("Power/Performance Control"]})j");

    // 26 bytes (SMBIOS 2.0): up to the upgrade.
    bytes.resize(26 - 4);
    // The vector was already cut for the 40-byte case and is only shortened further. The same
    // family code, null by name in JSON, reads "Out of spec (0xfe)" in the text.
    EXPECT_EQ(text_of(server_table(bytes)),
              "Handle 0x0000, type 4 (Processor Information), 26 bytes\n"
              "\tSocket Designation: P0\n"
              "\tProcessor Type: Central Processor\n"
              "\tProcessor Family: Out of spec (0xfe)\n"
              "\tProcessor Manufacturer: Quill Silicon\n"
              "\tProcessor ID: 11 0f a1 00 ff fb 8b 17\n"
              "\tProcessor Version: Quill QX-9654 192-Core\n"
              "\tVoltage: 1.1 V\n"
              "\tExternal Clock: 100 MHz\n"
              "\tMax Speed: 3700 MHz\n"
              "\tCurrent Speed: 2400 MHz\n"
              "\tSocket Populated: Yes\n"
              "\tCPU Status: CPU Enabled\n"
              "\tProcessor Upgrade: Socket SP3\n");

    // 48 bytes (SMBIOS 3.0): the count words, without Thread Enabled and
    // Socket Type.
    bytes = server_bytes();
    // Starts again from fresh bytes, because growing the shortened vector would fill it with zeros
    // instead of the count words.
    bytes.resize(48 - 4);
    // Thread Enabled and Socket Type are the last two lines, so cutting there removes just them.
    // What still differs is the length in the heading, which is replaced below.
    const std::string text = kServerText.substr(0, kServerText.find("\tThread Enabled"));
    EXPECT_EQ(text_of(server_table(bytes)), replaced(text, "51 bytes", "48 bytes"));
}

TEST(ProcessorFieldsTest, SpecialValuesAndMarkers) {
    struct Case {
        size_t offset;
        std::vector<uint8_t> value; // bytes written from offset on
        // The search text has to occur exactly once in kServerText. Where a value alone would be
        // ambiguous or two lines change together, it takes in the label or the following line as
        // well.
        std::string from, to;       // the text lines that change
    };
    // Values are listed low byte first, so {0x07, 0x03} is family 0x0307. Voltage 0xB2 has bit 7
    // set and 0x32 = 50 tenths, which prints as "5 V". The core count {0x00, 0x01} is 256, a value
    // only the word can hold. Characteristics {0x01, 0x07} are 0x0701, bits 0, 8, 9 and 10: the
    // two named bits print their texts and the two reserved ones their numbers.
    const Case cases[] = {
        // A family byte other than 0xFE wins over the word.
        {0x06, {0xB3}, "AMD Zen Processor Family", "Intel Xeon processor"},
        // Word codes, named (3.6) and not.
        {0x28, {0x02, 0x01}, "AMD Zen Processor Family", "ARMv9"},
        {0x28, {0x07, 0x03}, "AMD Zen Processor Family", "Intel Core Ultra 9"},
        {0x28, {0x03, 0x01}, "AMD Zen Processor Family", "Out of spec (0x103)"},
        {0x28, {0xFE, 0x00}, "AMD Zen Processor Family", "Out of spec (0xfe)"},
        // Voltage: bit 7 clear lists the supported voltages.
        {0x11, {0x07}, "Voltage: 1.1 V\n", "Voltage:\n\t\t5V\n\t\t3.3V\n\t\t2.9V\n"},
        {0x11, {0x08}, "Voltage: 1.1 V\n", "Voltage:\n\t\tbit 3\n"},
        {0x11, {0x00}, "Voltage: 1.1 V\n", "Voltage: None\n"},
        {0x11, {0xB2}, "Voltage: 1.1 V\n", "Voltage: 5 V\n"},
        {0x12, {0, 0}, "External Clock: 100 MHz", "External Clock: Unknown"},
        {0x14, {0, 0}, "Max Speed: 3700 MHz", "Max Speed: Unknown"},
        {0x16, {0, 0}, "Current Speed: 2400 MHz", "Current Speed: Unknown"},
        // Status: bits 3 to 5 and 7 are reserved.
        {0x18,
         {0xBF},
         "Populated: Yes\n\tCPU Status: CPU Enabled",
         "Populated: No\n\tCPU Status: Other"},
        {0x18, {0x45}, "CPU Enabled", "Out of spec (0x05)"},
        {0x18,
         {0x04},
         "Populated: Yes\n\tCPU Status: CPU Enabled",
         "Populated: No\n\tCPU Status: CPU is Idle, waiting to be enabled"},
        {0x19, {0x57}, "Socket SP3", "Socket BGA2833"},
        {0x19, {0x58}, "Socket SP3", "Out of spec (0x58)"},
        {0x1C, {0xFF, 0xFF}, "L2 Cache Handle: 0x0701", "L2 Cache Handle: None"},
        {0x20, {0}, "Serial Number: QX9654-0042", "Serial Number: Not Specified"},
        {0x22, {9}, "Part Number: 100-000000789", "Part Number: Bad Index"},
        // Counts: a byte other than 0xFF wins over its word; 0 is unknown
        // in both, 0xFFFF reserved in the word.
        {0x23, {16}, "Core Count: 192", "Core Count: 16"},
        {0x23, {0}, "Core Count: 192", "Core Count: Unknown"},
        {0x2A, {0, 0}, "Core Count: 192", "Core Count: Unknown"},
        {0x2A, {0xFF, 0xFF}, "Core Count: 192", "Core Count: Reserved"},
        {0x2A, {0x00, 0x01}, "Core Count: 192", "Core Count: 256"},
        {0x2C, {0xFF, 0xFF}, "Core Enabled: 180", "Core Enabled: Reserved"},
        {0x2E, {0x00, 0x02}, "Thread Count: 384", "Thread Count: 512"},
        {0x30, {0, 0}, "Thread Enabled: 360", "Thread Enabled: Unknown"},
        {0x30, {0xFF, 0xFF}, "Thread Enabled: 360", "Thread Enabled: Reserved"},
        // Characteristics: bit 0 and bits 10 to 15 are reserved.
        {0x26,
         {0x01, 0x07},
         "64-bit Capable\n\t\tMulti-Core\n\t\tHardware Thread\n\t\tExecute Protection\n"
         "\t\tEnhanced Virtualization\n\t\tPower/Performance Control\n",
         "bit 0\n\t\t128-bit Capable\n\t\tArm64 SoC ID\n\t\tbit 10\n"},
        {0x32, {0}, "Socket Type: SP5", "Socket Type: Not Specified"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        std::vector<uint8_t> bytes = server_bytes();
        for (size_t i = 0; i < c.value.size(); ++i) bytes[c.offset - 4 + i] = c.value[i];
        // The signature is removed from both sides because rows that change the family, or set the
        // Arm64 SoC ID bit, also change how the processor ID is read. That effect has its own
        // test.
        EXPECT_EQ(without_signature(text_of(server_table(bytes))),
                  without_signature(replaced(kServerText, c.from, c.to)));
    }
}

TEST(ProcessorFieldsTest, ArmProcessorWithLegacyVoltageAndNoCaches) {
    // A word family code (ARMv8), voltage capability bits, unknown clocks,
    // an empty socket, no caches, no strings, counts in bytes and words.
    const Fields f = Fields{1, 3, 0xFE, 2}
                         .u64(0x00000000413FD0C1ull)
                         .u8(0)
                         .u8(0x06) // 3.3 V and 2.9 V
                         .u16(0)
                         .u16(0)
                         .u16(0)
                         .u8(0x03) // unpopulated, disabled by the BIOS
                         .u8(0x06) // no upgrade
                         .u16(0xFFFF)
                         .u16(0xFFFF)
                         .u16(0xFFFF)
                         .bytes({0, 0, 0})
                         .bytes({64, 0, 0xFF})
                         .u16(0x0204)
                         .u16(0x0101)
                         .u16(64)
                         .u16(0)
                         .u16(64)
                         .u16(0)
                         .u8(0);
    // Characteristics 0x0204 set bit 9, Arm64 SoC ID, so the ID is read as a SoC ID. Its low half
    // 0x413FD0C1 splits into bank 0x41 = 65, manufacturer 0x3F = 63 and SoC ID 0xD0C1 = 53441, and
    // the high half 0 is the revision. Of the count bytes, 64 is used directly, 0 means unknown
    // and prints null, and 0xFF takes 64 from its word.
    EXPECT_EQ(
        json_of(table_of(4, f, {"P1", "Lattice Arm"})),
        R"j({"handle":0,"type":4,"name":"Processor Information","length":51,)j"
        R"j("socket_designation":"P1","processor_type":{"code":3,"name":"Central Processor"},)j"
        R"j("processor_family":{"code":257,"name":"ARMv8"},"processor_manufacturer":"Lattice Arm",)j"
        R"j("processor_id":"c1d03f4100000000","processor_signature":{"jep106_bank":65,)j"
        R"j("jep106_manufacturer":63,"soc_id":53441,"soc_revision":0},"processor_version":null,)j"
        R"j("voltage_capability":["3.3V","2.9V"],"external_clock_mhz":null,)j"
        R"j("max_speed_mhz":null,"current_speed_mhz":null,"socket_populated":false,)j"
        R"j("cpu_status":{"code":3,"name":"CPU Disabled By BIOS (POST Error)"},)j"
        R"j("processor_upgrade":{"code":6,"name":"None"},"l1_cache_handle":null,)j"
        R"j("l2_cache_handle":null,"l3_cache_handle":null,"serial_number":null,)j"
        R"j("asset_tag":null,"part_number":null,"core_count":64,"core_enabled":null,)j"
        R"j("thread_count":64,"processor_characteristics":["64-bit Capable","Arm64 SoC ID"],)j"
        R"j("thread_enabled":null,"socket_type":null})j");
}

TEST(ProcessorFieldsTest, EveryEnumerationIsCompleteToSmbios39) {
    // The first and last codes of each range the standard names, and the
    // gaps beside them.
    struct Case {
        size_t offset;
        std::vector<uint8_t> value;
        const char *name;
    };
    // Rows at 0x28 take effect because server_bytes leaves the family byte at 0xFE; rows at 0x06
    // replace that marker, and the word is then ignored. {0xF4, 0x01} is 0x01F4. These fields
    // differ from the XML tables: code 0 is out of spec here instead of empty, and family 0xBE is
    // out of spec instead of "Available for assignment".
    const Case cases[] = {
        {0x05, {0x01}, "Other"},
        {0x05, {0x06}, "Video Processor"},
        {0x05, {0x07}, "Out of spec (0x07)"},
        {0x05, {0x00}, "Out of spec (0x00)"},
        {0x06, {0x01}, "Other"},
        {0x06, {0x14}, "Intel Celeron M processor"},
        {0x06, {0x16}, "Intel Processor"},
        {0x06, {0x17}, "Out of spec (0x17)"},
        {0x06, {0x6B}, "AMD Zen Processor Family"},
        {0x06, {0x6C}, "Out of spec (0x6c)"},
        {0x06, {0xBE}, "Out of spec (0xbe)"},
        {0x06, {0xCF}, "Intel Core i9 processor"},
        {0x06, {0xD0}, "Intel Xeon D Processor family"},
        {0x06, {0xD1}, "Out of spec (0xd1)"},
        {0x06, {0xEF}, "AMD Sempron M Processor Family"},
        {0x06, {0xFA}, "i860"},
        {0x06, {0xFB}, "i960"},
        {0x06, {0xFF}, "Out of spec (0xff)"},
        {0x28, {0x00, 0x01}, "ARMv7"},
        {0x28, {0xF4, 0x01}, "Video Processor"},
        {0x28, {0x02, 0x02}, "RISC-V RV128"},
        {0x28, {0x58, 0x02}, "LoongArch"},
        {0x28, {0x71, 0x02}, "Multi-Core Loongson 3D Processor 5xxx Series"},
        {0x28, {0x63, 0x02}, "Out of spec (0x263)"},
        {0x28, {0x00, 0x03}, "Intel Core 3"},
        {0x28, {0x08, 0x03}, "Out of spec (0x308)"},
        {0x19, {0x01}, "Other"},
        {0x19, {0x24}, "Socket LGA1155"},
        {0x19, {0x40}, "Socket LGA1700"},
        {0x19, {0x49}, "Socket AM5"},
        {0x19, {0x00}, "Out of spec (0x00)"},
        {0x19, {0xFE}, "Out of spec (0xfe)"},
        {0x19, {0xFF}, "Use the Socket Type field"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = server_bytes();
        for (size_t i = 0; i < c.value.size(); ++i) bytes[c.offset - 4 + i] = c.value[i];
        // Both family offsets, 0x06 and 0x28, end up in the one Processor Family line.
        const std::string label = c.offset == 0x05   ? "Processor Type: "
                                  : c.offset == 0x19 ? "Processor Upgrade: "
                                                     : "Processor Family: ";
        // The value that the unchanged structure prints for this label, so the three branches have
        // to follow server_bytes.
        const std::string base = c.offset == 0x05   ? "Central Processor"
                                 : c.offset == 0x19 ? "Socket SP3"
                                                    : "AMD Zen Processor Family";
        // Label, value and newline are replaced together, which ties the match to one whole line.
        EXPECT_EQ(
            without_signature(text_of(server_table(bytes))),
            without_signature(replaced(kServerText, label + base + "\n", label + c.name + "\n")));
    }
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

// The lines between the Processor ID and the Processor Version of `text`.
std::string between(const std::string &text, const std::string &from, const std::string &to) {
    // Both markers are left out of the result. The search for the end starts at the first marker,
    // so an earlier match of the end text does not count. A missing marker gives "(missing)",
    // which differs from the empty text that some cases expect.
    const size_t begin = text.find(from);
    const size_t end = text.find(to, begin);
    if (begin == std::string::npos || end == std::string::npos) return "(missing)";
    return text.substr(begin + from.size(), end - begin - from.size());
}

TEST(ProcessorFieldsTest, SignatureFollowsTheFamilysIdLayout) {
    struct Case {
        const char *what;
        uint16_t family; // a byte code, or a Processor Family 2 code past 0xFD
        uint64_t id;     // the eight ID bytes, little-endian
        // Matters for the Arm rows: 0x02FC adds bit 9 to 0x00FC, and the ID is then read as a SoC
        // ID instead of a MIDR.
        uint16_t characteristics;
        // Decides the layout only for families 1 and 2, "Other" and "Unknown", which say nothing
        // about the ID. Two of those rows have a version text that is recognised and give a
        // signature; the last row's text is not, and both outputs stay empty.
        const char *version; // string 3
        std::string text;    // the lines after the Processor ID
        std::string json;    // the members after "processor_id"
    };
    // In 0x000306F2 the model is extended 3 and base 15, 3 * 16 + 15 = 63. In 0x00100F41 the base
    // family 15 takes the extended 1 and becomes 16. Family 0x1D has base family 6, so the
    // extended model 5 in 0x00050662 is ignored and the model stays 6. The high half holds the
    // feature bits: 0x80000001 is bits 0 and 31, while 0x40100400 has only reserved bits and gives
    // an empty list. The MIDR 0x410FD0C1 splits into 0x41, 0, 15, 0xD0C and 1.
    const Case cases[] = {
        {"Intel adds the extended family and model", 0xB3, 0x00000000000306F2ull, 0x00FC, "Xeon",
         "\tSignature: Type 0, Family 6, Model 63, Stepping 2\n\tFlags: None\n",
         R"j("processor_signature":{"type":0,"family":6,"model":63,"stepping":2},)j"
         R"j("processor_flags":[],)j"},
        {"Intel base family 0xF", 0x0F, 0x0000000000100F41ull, 0x00FC, "Celeron",
         "\tSignature: Type 0, Family 16, Model 4, Stepping 1\n\tFlags: None\n",
         R"j("processor_signature":{"type":0,"family":16,"model":4,"stepping":1},)j"
         R"j("processor_flags":[],)j"},
        {"AMD extends only base family 0xF", 0x6B, 0x0000000100A20F10ull, 0x00FC, "Zen",
         "\tSignature: Family 25, Model 33, Stepping 0\n\tFlags:\n"
         "\t\tFPU (Floating-point unit on-chip)\n",
         R"j("processor_signature":{"family":25,"model":33,"stepping":0},)j"
         R"j("processor_flags":["FPU (Floating-point unit on-chip)"],)j"},
        {"AMD below base family 0xF", 0x1D, 0x0000000000050662ull, 0x00FC, "Athlon",
         "\tSignature: Family 6, Model 6, Stepping 2\n\tFlags: None\n",
         R"j("processor_signature":{"family":6,"model":6,"stepping":2},"processor_flags":[],)j"},
        {"reserved feature bits only", 0xB3, 0x40100400000306F2ull, 0x00FC, "Xeon",
         "\tSignature: Type 0, Family 6, Model 63, Stepping 2\n\tFlags: None\n",
         R"j("processor_signature":{"type":0,"family":6,"model":63,"stepping":2},)j"
         R"j("processor_flags":[],)j"},
        {"80386 reset DX", 0x05, 0x0000000000002308ull, 0x00FC, "386",
         "\tSignature: Type 2, Family 3, Major Stepping 0, Minor Stepping 8\n",
         R"j("processor_signature":{"type":2,"family":3,"major_stepping":0,"minor_stepping":8},)j"},
        {"80486 with CPUID", 0x06, 0x8000000100000443ull, 0x00FC, "486",
         "\tSignature: Type 0, Family 4, Model 4, Stepping 3\n\tFlags:\n"
         "\t\tFPU (Floating-point unit on-chip)\n\t\tPBE (Pending break enabled)\n",
         R"j("processor_signature":{"type":0,"family":4,"model":4,"stepping":3},)j"
         R"j("processor_flags":["FPU (Floating-point unit on-chip)",)j"
         R"j("PBE (Pending break enabled)"],)j"},
        {"80486 without CPUID", 0x06, 0x0000000100000412ull, 0x00FC, "486",
         "\tSignature: Type 0, Family 4, Model 1, Stepping 2\n",
         R"j("processor_signature":{"type":0,"family":4,"model":1,"stepping":2},)j"},
        {"Arm MIDR", 0x0101, 0x00000000410FD0C1ull, 0x00FC, "A72",
         "\tSignature: Implementor 0x41, Variant 0x0, Architecture 15, Part 0xd0c, Revision 1\n",
         R"j("processor_signature":{"implementor":65,"variant":0,"architecture":15,)j"
         R"j("part":3340,"revision":1},)j"},
        {"Arm SoC ID", 0x0118, 0x000000020A160001ull, 0x02FC, "SoC",
         "\tSignature: JEP-106 Bank 0x0a Manufacturer 0x16, SoC ID 0x0001, SoC Revision "
         "0x00000002\n",
         R"j("processor_signature":{"jep106_bank":10,"jep106_manufacturer":22,"soc_id":1,)j"
         R"j("soc_revision":2},)j"},
        {"Arm without a MIDR", 0x0102, 0, 0x00FC, "v9", "", ""},
        {"RISC-V has no signature", 0x0201, 0x9ABCDEF012345678ull, 0x00FC, "RV64", "", ""},
        {"LoongArch identity", 0x0258, 0x000000000014C010ull, 0x00FC, "3A5000",
         "\tSignature: Processor Identity 0x0014c010\n",
         R"j("processor_signature":{"processor_identity":1359888},)j"},
        {"Other with an Intel version", 0x01, 0x00000000000306A9ull, 0x00FC,
         "Intel(R) Pentium(R) CPU",
         "\tSignature: Type 0, Family 6, Model 58, Stepping 9\n"
         "\tFlags: None\n",
         R"j("processor_signature":{"type":0,"family":6,"model":58,"stepping":9},)j"
         R"j("processor_flags":[],)j"},
        {"Unknown with an AMD version", 0x02, 0x0000000000100F91ull, 0x00FC,
         "AMD Opteron(tm) Processor 6174",
         "\tSignature: Family 16, Model 9, Stepping 1\n"
         "\tFlags: None\n",
         R"j("processor_signature":{"family":16,"model":9,"stepping":1},"processor_flags":[],)j"},
        {"Other with another version", 0x01, 0x00000000000B06A0ull, 0x00FC, "Intel(R) N100", "",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = server_bytes();
        // Codes up to 0xFD go straight into the family byte. Higher ones need the marker 0xFE
        // there and the code in the word at 0x28. The word is written in both cases, which is
        // harmless since a byte other than 0xFE wins.
        const bool word = c.family > 0xFD;
        bytes[0x06 - 4] = word ? 0xFE : static_cast<uint8_t>(c.family);
        bytes[0x28 - 4] = static_cast<uint8_t>(c.family);
        bytes[0x29 - 4] = static_cast<uint8_t>(c.family >> 8);
        // Byte i takes bits 8 * i and up, which stores the low byte first: 0x000306F2 becomes F2
        // 06 03 00 and then the feature bytes.
        for (size_t i = 0; i < 8; ++i) bytes[0x08 - 4 + i] = static_cast<uint8_t>(c.id >> (8 * i));
        bytes[0x26 - 4] = static_cast<uint8_t>(c.characteristics);
        bytes[0x27 - 4] = static_cast<uint8_t>(c.characteristics >> 8);
        std::vector<std::string> strings = kServerStrings;
        // String numbers start at 1, so element 2 is string 3, the number that server_bytes puts
        // in the version field.
        strings[2] = c.version;
        const auto table = table_of(4, Fields().bytes(bytes), strings);
        // Eight bytes of two digits with seven spaces between them make 23 characters, and the
        // newline makes 24. What remains is the signature and flag lines, or nothing at all.
        EXPECT_EQ(between(text_of(table), "\n\tProcessor ID: ", "\tProcessor Version: ")
                      .substr(24), // the eight bytes and their newline
                  c.text);
        const std::string json = json_of(table);
        const size_t id = json.find("\"processor_id\":");
        // The ID value is a string of hex digits without a comma, so the first comma is the one
        // that ends its member. The result keeps the comma before "processor_version", which is
        // why the expected members end in one.
        EXPECT_EQ(between(json.substr(id), ",", "\"processor_version\""), c.json);
    }
}

TEST(ProcessorFieldsTest, SignatureNeedsAllEightIdBytes) {
    // A 2.0 structure cut inside the Processor ID keeps neither the ID nor
    // what it would say.
    std::vector<uint8_t> bytes = server_bytes();
    // Leaves eight bytes, offsets 0x04 to 0x0B, and so the first four of the eight ID bytes. Those
    // four hold the whole signature of an x86 processor, yet none may be printed, because the
    // field as a whole is incomplete.
    bytes.resize(0x0C - 4);
    const std::string text = text_of(table_of(4, Fields().bytes(bytes), {"P0"}));
    EXPECT_EQ(text.find("Signature"), std::string::npos);
    EXPECT_EQ(text.find("Processor ID"), std::string::npos);
}

} // namespace
} // namespace veltrac::testing
