// SPDX-License-Identifier: MIT
// The dmidecode layout's shapes on small built tables: strings with control
// characters and bad indexes, the size renderer, inactive, vendor and
// End-of-Table structures, quiet output, one structure's block, the
// undecoded form and the keyword interface's errors. The expected texts are
// what dmidecode 3.4 prints for the same structures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "entry_point.hpp"
#include "table_builder.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

namespace ep = veltrac::entry_point;
using tables::Fields;
using tables::TableBuilder;
using Table = std::unique_ptr<veltrac_table, void (*)(veltrac_table *)>;

// `table` behind an entry point (SMBIOS 3.3.0 unless said), opened.
Table open_dump(const std::vector<uint8_t> &table, ep::Kind kind = ep::Kind::Smbios3,
                uint8_t major = 3, uint8_t minor = 3, uint16_t count = 0) {
    ep::Fields f;
    f.kind = kind;
    f.major = major;
    f.minor = minor;
    f.table_length = static_cast<uint32_t>(table.size());
    f.structures = count;
    const std::vector<uint8_t> dump = ep::dump(f, table);
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_dump(dump.data(), dump.size(), 0, &t), VELTRAC_OK);
    return {t, veltrac_close};
}

std::string text(const veltrac_table *t, unsigned flags) {
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_text(t, flags, &out, &size), VELTRAC_OK);
    std::string doc(out != nullptr ? out : "", size);
    std::free(out);
    return doc;
}

// A physical memory array with `capacity` kB (0x80000000: see `extended`,
// in bytes, when given).
Fields memory_array(uint32_t capacity, uint16_t error_handle) {
    return Fields().u8(3).u8(3).u8(6).u32(capacity).u16(error_handle).u16(4);
}

std::vector<uint8_t> mixed_table() {
    return TableBuilder()
        .add(1, Fields().u8(1).u8(2).u8(0).u8(9), {"Tab\tBell", "Caf\xC3\xA9"}, 0x0001)
        .add(16, memory_array(0x600, 0xFFFE), {}, 0x1000)
        .add(16, memory_array(0x180000, 0xFFFF), {}, 0x1001)
        .add(16, memory_array(0x100001, 0x1200), {}, 0x1002)
        .add(16, memory_array(0x80000000, 0xFFFE).u64(0x10040000000), {}, 0x1003)
        .add(16, memory_array(0x80000000, 0xFFFE), {}, 0x1004)
        .add(126, Fields{1, 2}, {"abc"}, 0x0010)
        .add(200, Fields{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
             {"vendor str", "second"}, 0x0011)
        .add(201, Fields{1}, {}, 0x0012)
        .add(127, {}, {}, 0x0013)
        .bytes();
}

std::string array_block(uint16_t handle_low, const char *capacity, const char *error) {
    return std::string("Handle 0x10") + (handle_low < 10 ? "0" : "") + std::to_string(handle_low) +
           ", DMI type 16, " + (std::string(capacity) == "1025 GB" ? "23" : "15") +
           " bytes\n"
           "Physical Memory Array\n"
           "\tLocation: System Board Or Motherboard\n"
           "\tUse: System Memory\n"
           "\tError Correction Type: Multi-bit ECC\n"
           "\tMaximum Capacity: " +
           capacity + "\n\tError Information Handle: " + error +
           "\n"
           "\tNumber Of Devices: 4\n"
           "\n";
}

const std::string kSystem = "Handle 0x0001, DMI type 1, 8 bytes\n"
                            "System Information\n"
                            "\tManufacturer: Tab.Bell\n"
                            "\tProduct Name: Caf..\n"
                            "\tVersion: Not Specified\n"
                            "\tSerial Number: <BAD INDEX>\n"
                            "\n";

const std::string kVendor = "Handle 0x0011, DMI type 200, 21 bytes\n"
                            "OEM-specific Type\n"
                            "\tHeader and Data:\n"
                            "\t\tC8 15 11 00 01 02 03 04 05 06 07 08 09 0A 0B 0C\n"
                            "\t\t0D 0E 0F 10 11\n"
                            "\tStrings:\n"
                            "\t\tvendor str\n"
                            "\t\tsecond\n"
                            "\n";

TEST(DmidecodeText, DocumentHasDmidecodesShapes) {
    const Table t = open_dump(mixed_table());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE),
              "SMBIOS 3.3.0 present.\n\n" + kSystem + array_block(0, "1536 kB", "Not Provided") +
                  array_block(1, "1536 MB", "No Error") + array_block(2, "1 GB", "0x1200") +
                  array_block(3, "1025 GB", "Not Provided") +
                  array_block(4, "Unknown", "Not Provided") +
                  "Handle 0x0010, DMI type 126, 6 bytes\nInactive\n\n" + kVendor +
                  "Handle 0x0012, DMI type 201, 5 bytes\n"
                  "OEM-specific Type\n"
                  "\tHeader and Data:\n"
                  "\t\tC9 05 12 00 01\n"
                  "\n"
                  "Handle 0x0013, DMI type 127, 4 bytes\n"
                  "End Of Table\n"
                  "\n");
}

// Quiet: no header, no Handle lines, no handles of other structures,
// nothing of what the layout cannot decode, no End-of-Table; the bytes flag
// is not part of the layout.
TEST(DmidecodeText, QuietLeavesOutWhatDmidecodeLeavesOut) {
    const Table t = open_dump(mixed_table());
    ASSERT_NE(t, nullptr);
    const std::string quiet = text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET);
    // No Handle lines, and no references to other structures.
    std::string want = kSystem.substr(kSystem.find('\n') + 1);
    for (const char *capacity : {"1536 kB", "1536 MB", "1 GB", "1025 GB", "Unknown"}) {
        const std::string block = array_block(0, capacity, "");
        const size_t error = block.find("\tError Information Handle: \n");
        want += block.substr(block.find('\n') + 1, error - block.find('\n') - 1) +
                block.substr(error + 28);
    }
    EXPECT_EQ(quiet, want);
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET | VELTRAC_WRITE_BYTES),
              want);
}

// The header follows the entry point: three numbers for _SM3_, two and the
// count and size it gives for _SM_ (2.51 read as 2.6, as published), the
// DMI version alone for _DMI_.
TEST(DmidecodeText, HeaderFollowsTheEntryPoint) {
    const std::vector<uint8_t> table = TableBuilder().end_of_table().bytes();
    struct Case {
        ep::Kind kind;
        uint8_t major;
        uint8_t minor;
        std::string header;
    };
    const Case cases[] = {
        {ep::Kind::Smbios3, 3, 7, "SMBIOS 3.7.0 present.\n\n"},
        {ep::Kind::Smbios2, 2, 8, "SMBIOS 2.8 present.\n3 structures occupying 6 bytes.\n\n"},
        {ep::Kind::Smbios2, 2, 51, "SMBIOS 2.6 present.\n3 structures occupying 6 bytes.\n\n"},
        {ep::Kind::Legacy, 2, 0, "Legacy DMI 2.0 present.\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        const Table t = open_dump(table, c.kind, c.major, c.minor, 3);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE),
                  c.header + "Handle 0x0000, DMI type 127, 4 bytes\nEnd Of Table\n\n");
    }
    // A raw table knows its version only: three numbers from 3.0 on.
    for (const auto &[version, header] :
         {std::pair{VELTRAC_SMBIOS_VERSION(3, 4, 0), "SMBIOS 3.4.0 present.\n\n"},
          {VELTRAC_SMBIOS_VERSION(2, 7, 0), "SMBIOS 2.7 present.\n\n"},
          {0u, "\n"}}) {
        SCOPED_TRACE(header);
        veltrac_table *raw = nullptr;
        ASSERT_EQ(veltrac_open_table(table.data(), table.size(), version, 0, &raw), VELTRAC_OK);
        const Table t(raw, veltrac_close);
        EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE),
                  std::string(header) + "Handle 0x0000, DMI type 127, 4 bytes\nEnd Of Table\n\n");
    }
}

TEST(DmidecodeText, UndecodedGivesEveryStructuresBytesAndStrings) {
    const Table t = open_dump(TableBuilder()
                                  .add(126, Fields{1, 2}, {"abc"}, 0x0010)
                                  .add(1, Fields{0}, {}, 0x0001)
                                  .add(127, {}, {}, 0x0013)
                                  .bytes());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED),
              "SMBIOS 3.3.0 present.\n"
              "\n"
              "Handle 0x0010, DMI type 126, 6 bytes\n"
              "\tHeader and Data:\n"
              "\t\t7E 06 10 00 01 02\n"
              "\tStrings:\n"
              "\t\t61 62 63 00\n"
              "\t\tabc\n"
              "\n"
              "Handle 0x0001, DMI type 1, 5 bytes\n"
              "\tHeader and Data:\n"
              "\t\t01 05 01 00 00\n"
              "\n"
              "Handle 0x0013, DMI type 127, 4 bytes\n"
              "\tHeader and Data:\n"
              "\t\t7F 04 13 00\n"
              "\n");
    // Without the layout the flag means nothing.
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_UNDECODED), text(t.get(), 0));
}

// One structure's block is the document's, without the blank line after it;
// a block that quiet output leaves out is empty.
TEST(DmidecodeText, StructureTextIsItsBlock) {
    const Table t = open_dump(mixed_table());
    ASSERT_NE(t, nullptr);
    const auto block = [&](size_t index, unsigned flags) {
        char *out = nullptr;
        size_t size = 0;
        EXPECT_EQ(veltrac_write_structure_text(t.get(), index, VELTRAC_WRITE_DMIDECODE | flags,
                                               &out, &size),
                  VELTRAC_OK);
        std::string s(out != nullptr ? out : "", size);
        std::free(out);
        return s;
    };
    EXPECT_EQ(block(0, 0), kSystem.substr(0, kSystem.size() - 1));
    EXPECT_EQ(block(7, 0), kVendor.substr(0, kVendor.size() - 1));
    EXPECT_EQ(block(7, VELTRAC_WRITE_QUIET), "");
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_structure_text(t.get(), 10, VELTRAC_WRITE_DMIDECODE, &out, &size),
              VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(out, nullptr);
}

// A count that promises more strings than the set holds ends the list at
// the first bad index (dmidecode prints all 255), so the document stays
// within its bound.
TEST(DmidecodeText, StringListsEndAtTheFirstBadIndex) {
    const Table t = open_dump(TableBuilder()
                                  .add(11, Fields{255}, {"one", "two"}, 0x0B00)
                                  .add(12, Fields{1}, {"only"}, 0x0C00)
                                  .bytes());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET),
              "OEM Strings\n"
              "\tString 1: one\n"
              "\tString 2: two\n"
              "\tString 3: <BAD INDEX>\n"
              "\n"
              "System Configuration Options\n"
              "\tOption 1: only\n"
              "\n");
}

// A memory module's size byte is a power of two in MB: one past any module
// (up to 2^124) is unknown, never a shift past the word.
TEST(DmidecodeText, ModuleSizesPastAnyModuleAreUnknown) {
    const Table t = open_dump(
        TableBuilder()
            .add(6, Fields().u8(1).u8(0x01).u8(0).u16(0x0100).u8(0x0C).u8(0xFC).u8(0), {"A1"})
            .bytes());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET),
              "Memory Module Information\n"
              "\tSocket Designation: A1\n"
              "\tBank Connections: 0 1\n"
              "\tCurrent Speed: Unknown\n"
              "\tType: DIMM\n"
              "\tInstalled Size: 4096 MB (Single-bank Connection)\n"
              "\tEnabled Size: Unknown (Double-bank Connection)\n"
              "\tError Status: OK\n"
              "\n");
}

TEST(DmidecodeKeywords, ListIsDmidecodesInItsOrder) {
    const char *const *k = veltrac_keywords();
    ASSERT_NE(k, nullptr);
    size_t n = 0;
    while (k[n] != nullptr) ++n;
    ASSERT_EQ(n, 26u);
    EXPECT_STREQ(k[0], "bios-vendor");
    EXPECT_STREQ(k[9], "system-uuid");
    EXPECT_STREQ(k[25], "processor-frequency");
}

TEST(DmidecodeKeywords, ValuesInDmidecodesForms) {
    const Table t = open_dump(TableBuilder()
                                  .add(3, Fields().u8(1).u8(0xFF).u8(0).u8(0).u8(7), {"Maker"})
                                  .add(3, Fields().u8(1), {"Short"}) // too short for the type
                                  .add(4, Fields().u8(1).u8(3).u8(0xBE).u8(2), {"CPU0", "Intel"})
                                  .end_of_table()
                                  .bytes());
    ASSERT_NE(t, nullptr);
    struct Case {
        const char *keyword;
        const char *values;
        size_t count;
    };
    const Case cases[] = {
        {"chassis-manufacturer", "Maker\nShort\n", 2},
        {"chassis-type", "<OUT OF SPEC>\n", 1}, // 0x7F with the lock bit
        {"chassis-version", "Not Specified\n", 1},
        {"chassis-asset-tag", "<BAD INDEX>\n", 1},
        {"processor-family", "Core 2\n", 1}, // 0xBE made by Intel
        {"processor-version", "", 0},        // the structure is too short
        {"system-uuid", "", 0},              // no type 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword);
        char *out = nullptr;
        size_t size = 0;
        size_t count = 99;
        ASSERT_EQ(veltrac_keyword_values(t.get(), c.keyword, &out, &size, &count), VELTRAC_OK);
        EXPECT_EQ(std::string(out, size), c.values);
        EXPECT_EQ(count, c.count);
        std::free(out);
    }
}

TEST(DmidecodeKeywords, RefusesWhatIsNotAKeyword) {
    const Table t = open_dump(TableBuilder().end_of_table().bytes());
    ASSERT_NE(t, nullptr);
    char *out = reinterpret_cast<char *>(1);
    size_t size = 7;
    size_t count = 7;
    EXPECT_EQ(veltrac_keyword_values(t.get(), "bios-vendors", &out, &size, &count),
              VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(veltrac_keyword_values(t.get(), nullptr, &out, &size, nullptr), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_keyword_values(nullptr, "bios-vendor", &out, &size, nullptr),
              VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_keyword_values(t.get(), "bios-vendor", nullptr, &size, nullptr),
              VELTRAC_ERR_ARGUMENT);
}

} // namespace
} // namespace veltrac::testing
