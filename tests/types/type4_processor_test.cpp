// Processor (type 4).

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

const std::vector<std::string> kStrings = {
    "CPU1", "Tessera & Sons <TM>", "T54 Quad-Core", "SN-0001", "AT-7", "PN-54"};

constexpr const char *kPopulatedEnabled =
    "<CPUStatus>Enabled</CPUStatus>\n<CPUSocket>Populated</CPUSocket>\n";
constexpr const char *kVoltage33Legacy =
    "<VoltageCapability>3.3V is supported</VoltageCapability>\n<LegacyMode>Yes</LegacyMode>\n";

struct Processor {
    std::string socket = "CPU1";
    std::string type = "CentralProcessor";
    std::string family = "Intel Xeon";
    std::string manufacturer = "Tessera AND Sons &lt;TM&gt;";
    std::string id = "bfebfbff000006f6";
    std::string version = "T54 Quad-Core";
    std::string voltage = kVoltage33Legacy;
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
    std::vector<std::string> characteristics = {"64-Bit Capable"};
};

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
    for (size_t i = 0; i < 16; ++i)
        s += (i < p.characteristics.size() ? p.characteristics[i] : "") + " \n";
    return s + "</ProcessorCharacteristics></ProcessorInformation>";
}

// The formatted area after the header of the 40-byte layout.
std::vector<uint8_t> full_bytes() {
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
    std::vector<uint8_t> bytes = full_bytes();
    bytes.resize(length - 4);
    return Fields().bytes(bytes);
}

// The structure with one byte of the full layout replaced.
std::vector<uint8_t> with_byte(size_t offset, uint8_t value) {
    std::vector<uint8_t> bytes = full_bytes();
    bytes[offset - 4] = value;
    return table_of(4, Fields().bytes(bytes), kStrings);
}

std::vector<uint8_t> with_word(size_t offset, uint16_t value) {
    std::vector<uint8_t> bytes = full_bytes();
    bytes[offset - 4] = static_cast<uint8_t>(value);
    bytes[offset - 3] = static_cast<uint8_t>(value >> 8);
    return table_of(4, Fields().bytes(bytes), kStrings);
}

TEST(ProcessorTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(4, layout(40), kStrings);
    EXPECT_EQ(fragments_of(table), fragment(Processor{}));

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
    EXPECT_STREQ(r.ProcessorCharacteristics[0], "64-Bit Capable");
    EXPECT_STREQ(r.ProcessorCharacteristics[1], "");
}

TEST(ProcessorTest, ShorterLayoutsLeaveLaterFieldsEmpty) {
    // 26 bytes: up to the upgrade; 32: the cache handles; 35: serial number,
    // asset tag and part number; 38: the core and thread counts; 40: the
    // characteristics word.
    Processor p26;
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
    for (const auto &[length, expected] : cases)
        EXPECT_EQ(fragments_of(table_of(4, layout(length), kStrings)), fragment(expected))
            << length << " bytes";
}

TEST(ProcessorTest, AWordCutByTheLengthTakesItsUpperByteFromTheStringSet) {
    // Length 39: the upper byte of the characteristics word is the first
    // string's first character, 'A' (0x41): bits 8 and 14.
    Processor p;
    p.socket = "A";
    p.manufacturer = p.version = p.serial = p.asset = p.part = "Not Available";
    p.characteristics = {"64-Bit Capable", "Reserved", "Reserved"};
    EXPECT_EQ(fragments_of(table_of(4, layout(39), {"A"})), fragment(p));
}

TEST(ProcessorTest, AbsentStringsPrintNotAvailableAndLongOnesAreCut) {
    std::vector<uint8_t> bytes = full_bytes();
    bytes[0x04 - 4] = 0;   // socket
    bytes[0x07 - 4] = 255; // manufacturer
    bytes[0x10 - 4] = 9;   // version: no such string
    bytes[0x20 - 4] = 1;   // serial: longer than its 24 characters
    Processor p;
    p.socket = p.manufacturer = p.version = "Not Available";
    p.serial = "ABCDEFGHIJKLMNOPQRSTUVWX";
    p.asset = p.part = "Not Available";
    EXPECT_EQ(fragments_of(table_of(4, Fields().bytes(bytes), {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})),
              fragment(p));
}

TEST(ProcessorTest, ProcessorIdIsTheQuadWordInHexadecimal) {
    const std::pair<std::vector<uint8_t>, const char *> cases[] = {
        {{0xF6, 0x06, 0x00, 0x00, 0xFF, 0xFB, 0xEB, 0xBF}, "bfebfbff000006f6"},
        {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ffffffffffffffff"},
    };
    for (const auto &[id, text] : cases) {
        std::vector<uint8_t> bytes = full_bytes();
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
        {0x06, 0x14, "Available for assignment"},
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
        {0x19, 0x16, "Out of spec (0x16)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type4Record>(with_byte(c.offset, c.code), 4);
        const char *field = c.offset == 0x05   ? r.ProcessorType
                            : c.offset == 0x06 ? r.ProcessorFamily
                                               : r.ProcessorUpgrade;
        EXPECT_STREQ(field, c.text) << "offset " << c.offset << " code " << int(c.code);
    }
}

TEST(ProcessorTest, FamilyTableHasItsFillersWhereNoFamilyIsNamed) {
    // The indexes (code - 1) that hold no family.
    const std::pair<size_t, size_t> fillers[] = {
        {19, 22},   {39, 46},   {55, 62},   {69, 78},   {88, 94},   {101, 110},
        {112, 118}, {122, 126}, {128, 128}, {136, 142}, {150, 158}, {160, 174},
        {188, 198}, {202, 215}, {219, 233}, {236, 239},
    };
    std::set<size_t> filler_indexes;
    for (const auto &[first, last] : fillers)
        for (size_t i = first; i <= last; ++i) filler_indexes.insert(i);
    ASSERT_EQ(filler_indexes.size(), 135u);
    for (size_t i = 0; i < 240; ++i) {
        const bool filler =
            std::string(ProcessorFamilyInformation[i]) == "Available for assignment";
        EXPECT_EQ(filler, filler_indexes.count(i) == 1) << "index " << i;
    }
    // The named entries on both sides of some fillers.
    EXPECT_STREQ(ProcessorFamilyInformation[18], "M2Family");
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
        const auto r = record_of<Type4Record>(with_byte(0x06, code), 4);
        EXPECT_STREQ(r.ProcessorFamily, text) << "code " << std::hex << int(code);
    }
}

TEST(ProcessorTest, StatusNamesTheStateAndTheSocket) {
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
    const std::pair<uint16_t, const char *> handles[] = {
        {0x0701, "0701h"}, {0x0000, "0000h"}, {0x001A, "001ah"},
        {0xABCD, "abcdh"}, {0xFFFE, "fffeh"},
    };
    const std::pair<size_t, const char *> levels[] = {
        {0x1A, "No L1 Cache"}, {0x1C, "No L2 Cache"}, {0x1E, "No L3 Cache"}};
    for (const auto &[offset, none] : levels) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        const auto field = [offset = offset](const Type4Record &r) {
            return std::string(offset == 0x1A   ? r.L1CacheHandle
                               : offset == 0x1C ? r.L2CacheHandle
                                                : r.L3CacheHandle);
        };
        for (const auto &[handle, text] : handles)
            EXPECT_EQ(field(record_of<Type4Record>(with_word(offset, handle), 4)), text);
        EXPECT_EQ(field(record_of<Type4Record>(with_word(offset, 0xFFFF), 4)), none);
    }
}

TEST(ProcessorTest, CountsAndClocksAreUnsigned) {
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
    void SetUp() override { std::memset(&r, 0, sizeof r); }
    Type4Record r;
};

TEST_F(ProcessorBitFieldsTest, VoltageListsTheLegacyBitsThenOneLegacyModeLine) {
    const std::string yes = "<LegacyMode>Yes</LegacyMode>\n";
    const std::string no = "<LegacyMode>No</LegacyMode>\n";
    const std::string v5 = "<VoltageCapability>5V is Supported</VoltageCapability>\n";
    const std::string v33 = "<VoltageCapability>3.3V is supported</VoltageCapability>\n";
    const std::string v29 = "<VoltageCapability>2.9V is supported</VoltageCapability>\n";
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
        ParseBitFields(value, 17, 4, &r);
        EXPECT_EQ(std::string(r.Voltage), text) << "voltage " << int(value);
    }
}

TEST_F(ProcessorBitFieldsTest, CharacteristicsFillOneSlotPerSetBit) {
    struct Case {
        uint64_t value;
        std::vector<std::string> slots;
    };
    const std::vector<std::string> all = {"Reserved", "Unknown",  "64-Bit Capable", "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved",
                                          "Reserved", "Reserved", "Reserved",       "Reserved"};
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
        ParseBitFields(c.value, 38, 4, &r);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(std::string(r.ProcessorCharacteristics[i]),
                      i < c.slots.size() ? c.slots[i] : "")
                << "value " << std::hex << c.value << " slot " << std::dec << i;
    }
}

TEST_F(ProcessorBitFieldsTest, OffsetsWithoutRulesWriteNothing) {
    for (int32_t offset : {16, 18, 24, 39}) ParseBitFields(0xFFFF, offset, 4, &r);
    const Type4Record empty{};
    EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0);
}

TEST(ProcessorDirectTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(4, layout(40), kStrings);
    Type4Record r;
    std::memset(&r, 0x7A, sizeof r); // whatever was there before
    FillType4(image.data(), static_cast<int32_t>(image.size()), 26, &r);
    EXPECT_STREQ(r.ProcessorUpgrade, "Socket LGA775");
    EXPECT_STREQ(r.L1CacheHandle, "");
    EXPECT_STREQ(r.ProcessorCharacteristics[15], "");
    FillType4(image.data(), static_cast<int32_t>(image.size()), 40, &r);
    FormXMLString_Type4(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Processor{}));
}

} // namespace
} // namespace veltrac::testing
