// SPDX-License-Identifier: MIT
// Vendor structures (types 128 to 255): the vendor read from the System
// Information, the HP/HPE generation and signature gates, and every decoded
// vendor structure's documents.
//
// tests/data/oem/ holds small dumps, one or a few vendor structures each,
// with dmidecode's output of them beside (NAME.txt); their JSON and text
// documents are held whole in tests/golden/oem/. Run with
// VELTRAC_UPDATE_GOLDEN=1 to write them anew after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corpus.hpp"
#include "document.hpp"
#include "harness.hpp"
#include "table_builder.hpp"
#include "types/vendor/vendor.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::TableBuilder;
using Table = std::unique_ptr<veltrac_table, void (*)(veltrac_table *)>;

std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Table open_path(const std::string &path, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_file(path.c_str(), flags, &t), VELTRAC_OK) << path;
    return {t, veltrac_close};
}

Table open_raw(const std::vector<uint8_t> &bytes) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, 0, &t), VELTRAC_OK);
    return {t, veltrac_close};
}

// The document a writer returns, released. The writer runs before the
// document is read: taken([&](char **out, size_t *size) { return ...; }).
template <typename Write>
std::string taken(Write write) {
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(write(&out, &size), VELTRAC_OK);
    std::string doc(out != nullptr ? out : "", size);
    std::free(out);
    return doc;
}

std::string json(const veltrac_table *t, size_t index) {
    std::string doc = taken([&](char **out, size_t *size) {
        return veltrac_write_structure_json(t, index, 0, out, size);
    });
    keep_for_schema(doc, true);
    return doc;
}

std::string text(const veltrac_table *t, size_t index, unsigned flags = 0) {
    return taken([&](char **out, size_t *size) {
        return veltrac_write_structure_text(t, index, flags, out, size);
    });
}

// ---------------------------------------------------------------------------
// The shared dumps, as documents

const char *const kDumps[] = {
    "acer-170",
    "dell-not-decoded-by-3.4",
    "hp-194",
    "hp-199-amd",
    "hp-199-intel",
    "hp-199-nocpu",
    "hp-203",
    "hp-203-class80",
    "hp-203-short-notpresent",
    "hp-204",
    "hp-209",
    "hp-212",
    "hp-219",
    "hp-221",
    "hp-233",
    "hp-233-noport",
    "hp-236",
    "hp-236-g10plus",
    "hp-237",
    "hp-238",
    "hp-240",
    "hp-240-nodefined",
    "hp-g8-gated",
    "hp-nogen",
    "hpe-gen11-194",
    "ibm-131",
    "lenovo-131",
    "lenovo-131-rejected",
    "lenovo-135",
    "lenovo-140",
};

struct Golden {
    const char *dump;
    bool json;
};

void PrintTo(const Golden &g, std::ostream *os) { *os << g.dump << (g.json ? ".json" : ".txt"); }

class VendorGoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(VendorGoldenTest, DocumentIsTheGoldenOne) {
    const Golden &g = GetParam();
    const Table t =
        open_path(std::string(VELTRAC_SOURCE_DIR "/tests/data/oem/") + g.dump + ".dump");
    ASSERT_NE(t, nullptr);
    const std::string doc = taken([&](char **out, size_t *size) {
        return g.json ? veltrac_write_json(t.get(), VELTRAC_WRITE_PRETTY, out, size)
                      : veltrac_write_text(t.get(), 0, out, size);
    });
    if (g.json) keep_for_schema(doc, false);
    const std::string path =
        std::string(VELTRAC_SOURCE_DIR "/tests/golden/oem/") + g.dump + (g.json ? ".json" : ".txt");
    if (std::getenv("VELTRAC_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << doc;
        GTEST_SKIP() << "wrote " << path;
    }
    EXPECT_EQ(doc, read(path)) << "run with VELTRAC_UPDATE_GOLDEN=1 to write " << path;
}

std::vector<Golden> goldens() {
    std::vector<Golden> all;
    for (const char *d : kDumps) {
        all.push_back({d, true});
        all.push_back({d, false});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(SharedDumps, VendorGoldenTest, ::testing::ValuesIn(goldens()),
                         [](const auto &param_info) {
                             std::string name = param_info.param.dump;
                             for (char &c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name + (param_info.param.json ? "_json" : "_txt");
                         });

// ---------------------------------------------------------------------------
// HP/HPE records that the shared dumps do not hold, built here

// An HP/HPE table of `product` holding one record of each kind, several of
// some: an Intel processor first (HP's QDF code is Intel's).
std::vector<uint8_t> hp_records(const char *maker, const char *product) {
    TableBuilder b;
    b.add(1, Fields().u8(1).u8(2).u8(0).u8(0), {maker, product});
    b.add(4, Fields().u8(1).u8(3).u8(0xB3).u8(2).u64(0xBFEBFBFF000306F2).zeros(14),
          {"CPU1", "Intel"});
    // Processor: every field, x2APIC on, in slot 0xFF (none).
    b.add(197, Fields()
                   .u16(0x0004)
                   .u8(7)
                   .u8(0x07)
                   .u8(0xFF)
                   .u8(1)
                   .u16(205)
                   .u32(0x1F)
                   .u64(0x0123456789ABCDEF)
                   .u16(10400)
                   .bytes({'S', 'R', '3', 'B', ' ', 'A'})
                   .u32(0));
    // Version Indicator in each data format, then a Unique ID.
    const uint8_t data[12] = {0x85, 0x12, 0x07, 0x03, 0xE9, 0x07,
                              0x05, 0x00, 0x0B, 0x0C, 0xE8, 0x07};
    for (uint8_t format = 0; format <= 19; ++format) {
        Fields f;
        f.u16(format == 19 ? 0x0040 : format).u8(1).u8(2).u8(format);
        for (uint8_t byte : data) f.u8(format == 16 && byte == 0x85 ? 'G' : byte);
        f.u16(format == 1 ? 0x0102 : 0);
        b.add(216, f, {"System ROM", "U30 v2.80"});
    }
    // Trusted Module: absent; disabled by an error; enabled, full.
    b.add(224, Fields().u8(0x00).zeros(4));
    b.add(224, Fields().u8(0x0A).u8(0x06).u8(0x12).u8(0x09).u16(0x0020));
    b.add(224, Fields().u8(0x05).u8(0x00).u8(0x22).u8(0x0B).u16(0x0020).u16(0x0104));
    // Power supply: through iLO; through IPMI with no bus; not available.
    b.add(230, Fields().u16(0x0027).u8(1).u8(2).u8(2).u8(3).u8(0xB0), {"Delta", "A01"});
    b.add(230, Fields().u16(0x0028).u8(1).u8(2).u8(1).u8(0xFF).u8(0xA0), {"Lite-On", "B02"});
    b.add(230, Fields().u16(0x0029).u8(0).u8(0).u8(0).u8(5).u8(0xA0));
    // USB devices: mass storage, a hub, another class.
    const auto usb = [&](uint8_t cls, uint8_t sub, uint8_t proto, uint32_t capacity) {
        b.add(239,
              Fields()
                  .u16(0x00EE)
                  .u16(0x0781)
                  .u16(0x0001)
                  .u8(cls)
                  .u8(sub)
                  .u8(proto)
                  .u16(0x5583)
                  .u32(capacity)
                  .u8(1)
                  .u8(2)
                  .u8(3)
                  .u8(4),
              {"PciRoot(0x0)/USB(0x3,0x0)", "Internal SD", "SanDisk", "Internal"});
    };
    usb(0x08, 0x06, 0x50, 30528);
    usb(0x09, 0x00, 0x02, 0);
    usb(0x03, 0x01, 0x02, 0);
    // Hard drives: the first layout, then the extended one.
    Fields drive;
    drive.u16(0x00CB)
        .u8(0x04)
        .u64(0x5002538E40A1B2C3)
        .u32(480000)
        .u64(12345)
        .u64(0)
        .u8(0)
        .u8(0)
        .u8(0x03)
        .u8(0x00)
        .u8(1)
        .u8(2)
        .u8(3)
        .u8(4)
        .u8(0x01);
    b.add(242, drive, {"S4EVNX0N123456", "MZ7LH480", "HPG3", "Port 1I Box 1 Bay 1"});
    Fields extended = drive;
    extended.u64(480103981056).u32(512).u16(0x1C20).u16(6).u16(0);
    b.add(242, extended, {"S4EVNX0N123456", "MZ7LH480", "HPG3", "Port 1I Box 1 Bay 1"});
    // Extension boards: a riser with a release CPLD, another kind.
    b.add(245, Fields().u8(0).u8(0x02).u8(3).u8(0x85).u8(1), {"Secondary Riser"});
    b.add(245, Fields().u8(1).u8(0x02).u8(3).u8(0x85).u8(1), {"Board"});
    return b.end_of_table().bytes();
}

struct Built {
    const char *name; // under tests/golden/oem/
    const char *maker;
    const char *product;
};

void PrintTo(const Built &b, std::ostream *os) { *os << b.name; }

class VendorBuiltTest : public ::testing::TestWithParam<Built> {};

TEST_P(VendorBuiltTest, DocumentsAreTheGoldenOnes) {
    const Built &b = GetParam();
    const Table t = open_raw(hp_records(b.maker, b.product));
    ASSERT_NE(t, nullptr);
    for (const bool as_json : {true, false}) {
        const std::string doc = taken([&](char **out, size_t *size) {
            return as_json ? veltrac_write_json(t.get(), VELTRAC_WRITE_PRETTY, out, size)
                           : veltrac_write_text(t.get(), 0, out, size);
        });
        if (as_json) keep_for_schema(doc, false);
        const std::string path = std::string(VELTRAC_SOURCE_DIR "/tests/golden/oem/") + b.name +
                                 (as_json ? ".json" : ".txt");
        if (std::getenv("VELTRAC_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(path, std::ios::binary) << doc;
            continue;
        }
        EXPECT_EQ(doc, read(path)) << "run with VELTRAC_UPDATE_GOLDEN=1 to write " << path;
    }
}

// Gen10 decodes every record; Gen9 has no hard drive inventory and lays out
// version format 5 as format 4; Gen8 has no USB device records and no
// format 5.
INSTANTIATE_TEST_SUITE_P(HpRecords, VendorBuiltTest,
                         ::testing::Values(Built{"hpe-gen10-records", "HPE",
                                                 "ProLiant DL380 Gen10"},
                                           Built{"hp-gen9-records", "HP", "ProLiant DL380 Gen9"},
                                           Built{"hp-gen8-records", "HP", "ProLiant DL380p Gen8"}),
                         [](const auto &param_info) {
                             std::string name = param_info.param.name;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// ---------------------------------------------------------------------------
// Decoded vendor structures pass every check the fuzz targets make: the
// documents, the fields and the structures agree, and stay within bounds.
TEST(VendorTest, VendorTablesDecodeSoundly) {
    for (const char *dump : kDumps) {
        const std::string bytes =
            read(std::string(VELTRAC_SOURCE_DIR "/tests/data/oem/") + dump + ".dump");
        const std::vector<uint8_t> input =
            fuzz::table_input(0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(fuzz::check_dump(input.data(), input.size()), "") << dump;
    }
    for (const auto &[maker, product] :
         {std::pair{"HPE", "ProLiant DL380 Gen10"}, std::pair{"HP", "ProLiant DL380 Gen9"}}) {
        const std::vector<uint8_t> input = fuzz::table_input(0, hp_records(maker, product));
        EXPECT_EQ(fuzz::check_table(input.data(), input.size()), "") << product;
    }
}

// ---------------------------------------------------------------------------
// Recognising the vendor

// A table of a System Information structure naming `manufacturer` (string 1)
// and `product` (string 2), then one HP ProLiant Information (type 219).
std::vector<uint8_t> system_table(const std::string &manufacturer,
                                  const std::string &product = "ProLiant DL360 Gen10") {
    return TableBuilder()
        .add(1, Fields().u8(1).u8(2).u8(0).u8(0), {manufacturer, product})
        .add(219, Fields().u32(0x1).u32(0x2).u32(0).u32(0x1401))
        .end_of_table()
        .bytes();
}

const char *vendor_of(const std::vector<uint8_t> &bytes) {
    const Table t = open_raw(bytes);
    return t != nullptr ? veltrac_table_vendor(t.get()) : nullptr;
}

TEST(VendorTest, ManufacturerMatchesExactlyButForTrailingSpaces) {
    const std::pair<const char *, const char *> cases[] = {
        {"LENOVO", "Lenovo"},
        {"LENOVO   ", "Lenovo"},
        {"IBM", "IBM"},
        {"Acer", "Acer"},
        {"Dell Inc.", "Dell"},
        {"Dell Computer Corporation", "Dell"},
        {"HP", "HP"},
        {"Hewlett-Packard", "HP"},
        {"HPE", "HPE"},
        {"Hewlett Packard Enterprise", "HPE"},
        {" LENOVO", nullptr},
        {"Lenovo", nullptr},
        {"LENOVO Inc.", nullptr},
        {"LENOVO\t", nullptr},
        {"Dell", nullptr},
        {"Quillmoor Systems", nullptr},
    };
    for (const auto &[manufacturer, vendor] : cases) {
        const char *found = vendor_of(system_table(manufacturer));
        if (vendor == nullptr) {
            EXPECT_EQ(found, nullptr) << '"' << manufacturer << '"';
        } else {
            ASSERT_NE(found, nullptr) << '"' << manufacturer << '"';
            EXPECT_STREQ(found, vendor) << '"' << manufacturer << '"';
        }
    }
}

TEST(VendorTest, OnlyTheSystemManufacturerCounts) {
    // The BIOS vendor names no system maker.
    EXPECT_EQ(vendor_of(TableBuilder()
                            .add(0, Fields().u8(1).u8(0).u16(0xF000).u8(0).u8(0).u64(0).u16(0),
                                 {"LENOVO"})
                            .add(1, Fields().u8(1).u8(0).u8(0).u8(0), {"Quillmoor"})
                            .end_of_table()
                            .bytes()),
              nullptr);
    // A Manufacturer of string 0 names none, even when string 1 is a vendor's.
    EXPECT_EQ(vendor_of(TableBuilder()
                            .add(1, Fields().u8(0).u8(0).u8(0).u8(0), {"LENOVO"})
                            .end_of_table()
                            .bytes()),
              nullptr);
    // Nor does a string number past the string set.
    EXPECT_EQ(vendor_of(TableBuilder()
                            .add(1, Fields().u8(2).u8(0).u8(0).u8(0), {"LENOVO"})
                            .end_of_table()
                            .bytes()),
              nullptr);
    // A System Information too short to hold the Manufacturer names none.
    EXPECT_EQ(vendor_of(TableBuilder().add(1, Fields().u8(1), {"LENOVO"}).end_of_table().bytes()),
              nullptr);
}

TEST(VendorTest, AnySystemInformationNamesTheVendorWhereverItIs) {
    const auto with = [](const std::vector<std::string> &makers) {
        TableBuilder b;
        b.add(131, Fields().u8(1).zeros(17), {"TVT-Enablement"});
        for (const std::string &m : makers) b.add(1, Fields().u8(1).u8(0).u8(0).u8(0), {m});
        return b.end_of_table().bytes();
    };
    // After the vendor structure, and before or after another maker's.
    EXPECT_STREQ(vendor_of(with({"LENOVO"})), "Lenovo");
    EXPECT_STREQ(vendor_of(with({"Quillmoor", "LENOVO"})), "Lenovo");
    EXPECT_STREQ(vendor_of(with({"LENOVO", "Quillmoor"})), "Lenovo");
    // The structure before the System Information is decoded by its vendor.
    const Table t = open_raw(with({"Quillmoor", "LENOVO"}));
    EXPECT_EQ(text(t.get(), 0), "Handle 0x0000, type 131 (ThinkVantage Technologies), 22 bytes\n"
                                "\tVersion: 1\n"
                                "\tDiagnostics: No\n");
}

// The HP/HPE generation from the product name, seen through the structures
// it gates: 199 needs Gen9, 236's deprecated fields end at Gen10 Plus.
TEST(VendorTest, ProductNameGivesTheHpGeneration) {
    struct Case {
        const char *manufacturer;
        const char *product;
        bool decoded_199; // ProLiant Gen9 and later
        bool decoded_194; // any ProLiant
    };
    const Case cases[] = {
        {"HP", "ProLiant DL380 Gen9", true, true},
        {"HP", "ProLiant DL380p Gen8", false, true},
        {"HP", "ProLiant DL380 G7", false, true},
        {"HPE", "Synergy 480 Gen10", true, true},
        {"HPE", "Apollo 4200 Gen10 Plus", true, true},
        {"HPE", "Edgeline EL8000 Gen11", true, true},
        // No generation: the oldest each company sold.
        {"HP", "ProLiant", false, true},
        {"HPE", "ProLiant", true, true},
        // No server line: no HP structure is decoded.
        {"HP", "EliteBook 840 G7", false, false},
        {"HP", "proliant DL380 Gen9", false, false},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> bytes =
            TableBuilder()
                .add(1, Fields().u8(1).u8(2).u8(0).u8(0), {c.manufacturer, c.product})
                .add(199, Fields().u32(1).u32(0x01022021).u32(0x306F2))
                .add(194, Fields().u8(0x15))
                .end_of_table()
                .bytes();
        const Table t = open_raw(bytes);
        ASSERT_NE(t, nullptr);
        const bool decoded_199 = json(t.get(), 1).find("\"title\"") != std::string::npos;
        const bool decoded_194 = json(t.get(), 2).find("\"title\"") != std::string::npos;
        EXPECT_EQ(decoded_199, c.decoded_199) << c.manufacturer << " " << c.product;
        EXPECT_EQ(decoded_194, c.decoded_194) << c.manufacturer << " " << c.product;
    }
}

// An HP table whose product name is missing (a string number past the set)
// has no generation: its structures stay bytes, whatever follows.
TEST(VendorTest, HpWithoutProductNameKeepsBytes) {
    const std::vector<uint8_t> bytes = TableBuilder()
                                           .add(1, Fields().u8(1).u8(5).u8(0).u8(0), {"HP"})
                                           .add(194, Fields().u8(0x15))
                                           .add(46, Fields().u16(1).u8(1).u16(0), {"x"})
                                           .add(200, Fields().u8(0))
                                           .end_of_table()
                                           .bytes();
    const Table t = open_raw(bytes);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(veltrac_table_vendor(t.get()), "HP");
    EXPECT_EQ(json(t.get(), 1), "{\"handle\":1,\"type\":194,\"name\":\"OEM-specific\",\"length\":5,"
                                "\"bytes\":\"c205010015\",\"strings\":[]}");
}

// A vendor's type number means nothing to another vendor: Dell's 212 is not
// HP's, and a type no decoder knows stays bytes.
TEST(VendorTest, TheVendorChoosesTheLayout) {
    const auto table = [](const char *maker, const char *product) {
        return TableBuilder()
            .add(1, Fields().u8(1).u8(2).u8(0).u8(0), {maker, product})
            .add(212, Fields().u32(0x55524324).u64(0x100000000).u32(0x4000).u32(0x1000))
            .add(250, Fields().u8(1))
            .end_of_table()
            .bytes();
    };
    const Table hp = open_raw(table("HP", "ProLiant DL380 Gen9"));
    const Table dell = open_raw(table("Dell Inc.", "PowerEdge R630"));
    const Table other = open_raw(table("Quillmoor", "ProLiant DL380 Gen9"));
    EXPECT_EQ(text(hp.get(), 1), "Handle 0x0001, type 212 (HP 64-bit CRU Information), 24 bytes\n"
                                 "\tSignature: 0x55524324\n"
                                 "\tSignature Text: $CRU\n"
                                 "\tPhysical Address: 0x100001000\n"
                                 "\tLength: 0x4000\n");
    EXPECT_EQ(text(dell.get(), 1), "Handle 0x0001, type 212 (Dell Indexed I/O Access), 24 bytes\n"
                                   "\tIndex Port: 0x4324\n"
                                   "\tData Port: 0x5552\n"
                                   "\tType: Word Checksum\n"
                                   "\tChecked Range Start Index: 0x0\n"
                                   "\tChecked Range End Index: 0x0\n"
                                   "\tCheck Value Index: 0x0\n"
                                   "\tTokens:\n"
                                   "\t\tToken 1:\n"
                                   "\t\t\tToken ID: 0x1\n"
                                   "\t\t\tLocation: 0x0\n"
                                   "\t\t\tAND Mask: 0x0\n"
                                   "\t\t\tOR Mask: 0x0\n");
    EXPECT_EQ(text(other.get(), 1),
              "Handle 0x0001, type 212 (OEM-specific), 24 bytes\n"
              "\tHeader and Data: d4 18 01 00 24 43 52 55 00 00 00 00 01 00 00 00 00 40 00 00 "
              "00 10 00 00\n"
              "\tStrings: None\n");
    EXPECT_EQ(text(hp.get(), 2), "Handle 0x0002, type 250 (OEM-specific), 5 bytes\n"
                                 "\tHeader and Data: fa 05 02 00 01\n"
                                 "\tStrings: None\n");
}

// ---------------------------------------------------------------------------
// Decoded structures

// Signature records: a Lenovo type 131, 135 or 140 is decoded only when its
// own signature says which record it is.
TEST(VendorTest, LenovoRecordsAreDecodedByTheirSignature) {
    struct Case {
        uint8_t type;
        Fields fields;
        std::vector<std::string> strings;
        bool decoded;
    };
    const Case cases[] = {
        {131, Fields().u8(1).zeros(15).u8(0x80).u8(0), {"TVT-Enablement"}, true},
        {131, Fields().u8(1).zeros(15).u8(0x80).u8(0), {"TVT-Enablement "}, false},
        {131, Fields().u8(1).zeros(15).u8(0x80).u8(0).u8(0), {"TVT-Enablement"}, false},
        {135, Fields().bytes({'T', 'P', 0x07, 0x03, 0x01, 0x01}), {}, true},
        {135, Fields().bytes({'T', 'P', 0x07, 0x02, 0x01, 0x01}), {}, false},
        {135, Fields().bytes({'T', 'P', 0x07, 0x03, 0x01}), {}, false},
        {140,
         Fields().bytes({'L', 'E', 'N', 'O', 'V', 'O', 0x0B, 0x07, 0x01, 0x01, 0x02}),
         {"N24HT37W", "2019/11/20"},
         true},
        {140,
         Fields().bytes({'L', 'E', 'N', 'O', 'V', 'O', 0x0B, 0x04, 0x01, 0x01, 0x02}),
         {"N24HT37W", "2019/11/20"},
         false},
        {140,
         Fields().bytes({'L', 'E', 'N', 'O', 'V', 'X', 0x0B, 0x07, 0x01, 0x01, 0x02}),
         {"N24HT37W", "2019/11/20"},
         false},
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> bytes = TableBuilder()
                                               .add(1, Fields().u8(1).u8(0).u8(0).u8(0), {"LENOVO"})
                                               .add(c.type, c.fields, c.strings)
                                               .end_of_table()
                                               .bytes();
        const Table t = open_raw(bytes);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(json(t.get(), 1).find("\"title\"") != std::string::npos, c.decoded)
            << "type " << int(c.type) << ": " << json(t.get(), 1);
    }
}

// Records are listed while they lie whole inside the structure; Dell's token
// lists end with a marker that is no token.
TEST(VendorTest, RecordListsHoldTheWholeRecordsTheStructureHolds) {
    const Table hp =
        open_raw(TableBuilder()
                     .add(1, Fields().u8(1).u8(2).u8(0).u8(0), {"HP", "ProLiant DL380 Gen9"})
                     // Two NICs and 7 bytes of a third.
                     .add(209, Fields()
                                   .bytes({0x08, 0x03, 0x00, 0x11, 0x85, 0xAB, 0xCD, 0xEF})
                                   .bytes({0x00, 0x00, 0, 0, 0, 0, 0, 0})
                                   .bytes({0xFF, 0xFF, 0, 0, 0, 0, 0}))
                     .end_of_table()
                     .bytes());
    EXPECT_EQ(json(hp.get(), 1),
              "{\"handle\":1,\"type\":209,\"name\":\"OEM-specific\",\"length\":27,"
              "\"vendor\":\"HP\",\"title\":\"HP BIOS PXE NIC PCI and MAC Information\","
              "\"bytes\":\"d11b0100080300118"
              "5abcdef0000000000000000ffff0000000000\",\"strings\":[],"
              "\"nics\":[{\"pci_device\":\"03:01.0\",\"mac_address\":\"00:11:85:AB:CD:EF\"},"
              "{\"status\":\"Disabled\"}]}");
    const auto dell = [](size_t tokens, size_t extra) {
        Fields f;
        f.u16(0xB2).u8(0x17).u32(0x03100E20);
        for (size_t i = 0; i < tokens; ++i) f.u16(static_cast<uint16_t>(i + 1)).u16(2).u16(3);
        f.u16(0xFFFF).zeros(4).zeros(extra);
        return open_raw(TableBuilder()
                            .add(1, Fields().u8(1).u8(0).u8(0).u8(0), {"Dell Inc."})
                            .add(218, f)
                            .end_of_table()
                            .bytes());
    };
    // The end marker alone: no list.
    EXPECT_EQ(text(dell(0, 0).get(), 1),
              "Handle 0x0001, type 218 (Dell Token Interface), 17 bytes\n"
              "\tCommand I/O Address: 0xb2\n"
              "\tCommand I/O Code: 0x17\n"
              "\tSupported Command Classes Bitmap: 0x3100e20\n");
    // Two tokens and the marker, then 5 bytes that hold no record.
    EXPECT_EQ(text(dell(2, 5).get(), 1),
              "Handle 0x0001, type 218 (Dell Token Interface), 34 bytes\n"
              "\tCommand I/O Address: 0xb2\n"
              "\tCommand I/O Code: 0x17\n"
              "\tSupported Command Classes Bitmap: 0x3100e20\n"
              "\tTokens:\n"
              "\t\tToken 1:\n"
              "\t\t\tToken ID: 0x1\n"
              "\t\t\tLocation: 0x2\n"
              "\t\t\tValue: 0x3\n"
              "\t\tToken 2:\n"
              "\t\t\tToken ID: 0x2\n"
              "\t\t\tLocation: 0x2\n"
              "\t\t\tValue: 0x3\n");
}

// Below its minimum length a vendor structure keeps its title and its bytes.
TEST(VendorTest, ShortStructureKeepsItsTitleAlone) {
    const Table t = open_raw(TableBuilder()
                                 .add(1, Fields().u8(1).u8(0).u8(0).u8(0), {"Acer"})
                                 .add(170, Fields().u16(0x08C1).u16(0x1234))
                                 .end_of_table()
                                 .bytes());
    EXPECT_EQ(text(t.get(), 1), "Handle 0x0001, type 170 (Acer Hotkey Function), 8 bytes\n");
    EXPECT_EQ(json(t.get(), 1), "{\"handle\":1,\"type\":170,\"name\":\"OEM-specific\",\"length\":8,"
                                "\"vendor\":\"Acer\",\"title\":\"Acer Hotkey Function\","
                                "\"bytes\":\"aa080100c1083412\",\"strings\":[]}");
}

// The typed fields of a decoded vendor structure: its vendor and title, its
// bytes and strings, which every vendor structure gives, then its own.
TEST(VendorTest, FieldsFollowTheBytesAndStrings) {
    const Table t = open_path(VELTRAC_SOURCE_DIR "/tests/data/oem/hp-212.dump");
    ASSERT_NE(t, nullptr);
    size_t index = 0;
    ASSERT_EQ(veltrac_find_type(t.get(), 212, 0, &index), VELTRAC_OK);
    veltrac_field *fields = nullptr;
    size_t count = 0;
    ASSERT_EQ(veltrac_decode(t.get(), index, &fields, &count), VELTRAC_OK);
    const std::unique_ptr<veltrac_field, void (*)(void *)> owned(fields, std::free);
    ASSERT_EQ(count, 8u);
    EXPECT_STREQ(fields[0].key, "vendor");
    EXPECT_STREQ(fields[0].text, "HP");
    EXPECT_STREQ(fields[1].key, "title");
    EXPECT_STREQ(fields[1].text, "HP 64-bit CRU Information");
    EXPECT_STREQ(fields[2].key, "bytes");
    EXPECT_STREQ(fields[3].key, "strings");
    EXPECT_STREQ(fields[4].key, "signature");
    EXPECT_EQ(fields[4].value, 0x55524324u);
    EXPECT_STREQ(fields[5].key, "signature_text");
    EXPECT_STREQ(fields[5].text, "$CRU");
    EXPECT_STREQ(fields[6].key, "physical_address");
    EXPECT_EQ(fields[6].value, 0x100001000u);
    EXPECT_STREQ(fields[7].key, "cru_length");
    EXPECT_EQ(fields[7].value, 0x4000u);
}

// The vendor is no fix-up: VELTRAC_OPEN_NO_QUIRKS decodes vendor structures
// as before.
TEST(VendorTest, NoQuirksStillDecodesVendorStructures) {
    const Table plain = open_path(VELTRAC_SOURCE_DIR "/tests/data/oem/lenovo-140.dump");
    const Table strict =
        open_path(VELTRAC_SOURCE_DIR "/tests/data/oem/lenovo-140.dump", VELTRAC_OPEN_NO_QUIRKS);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(strict, nullptr);
    size_t index = 0;
    ASSERT_EQ(veltrac_find_type(strict.get(), 140, 0, &index), VELTRAC_OK);
    EXPECT_EQ(text(strict.get(), index),
              "Handle 0x008c, type 140 (ThinkPad Embedded Controller Program), 15 bytes\n"
              "\tVersion ID: N24HT37W\n"
              "\tRelease Date: 2019/11/20\n");
    EXPECT_EQ(text(strict.get(), index), text(plain.get(), index));
}

// Quiet text leaves raw vendor blocks out, never decoded ones.
TEST(VendorTest, QuietTextKeepsDecodedVendorStructures) {
    const Table t = open_path(VELTRAC_SOURCE_DIR "/tests/data/oem/hp-g8-gated.dump");
    ASSERT_NE(t, nullptr);
    const std::string doc = taken([&](char **out, size_t *size) {
        return veltrac_write_text(t.get(), VELTRAC_WRITE_QUIET, out, size);
    });
    EXPECT_NE(doc.find("Handle 0x00c7, type 199 (OEM-specific), 16 bytes\n\n"), std::string::npos);
    EXPECT_NE(doc.find("Handle 0x00d1, type 209 (HP BIOS PXE NIC PCI and MAC Information), 12 "
                       "bytes\n\tNICs:\n"),
              std::string::npos);
}

// The 1.0 interface is as it was: vendor structures reach the caller's
// decode callback, whatever the vendor.
int g_callbacks = 0;
int count_vendor_types(const uint8_t *, int32_t, uint32_t type, uint32_t, void **) {
    if (type >= 128) ++g_callbacks;
    return 0;
}

TEST(VendorTest, OldInterfaceStillGivesVendorStructuresToItsCallback) {
    const std::string dump = read(VELTRAC_SOURCE_DIR "/tests/data/oem/hp-209.dump");
    ASSERT_GT(dump.size(), 0x20u);
    const auto *table = reinterpret_cast<const uint8_t *>(dump.data()) + 0x20;
    g_callbacks = 0;
    DecodedStructure *info =
        decodeSMBIOS2C(table, static_cast<uint32_t>(dump.size() - 0x20), count_vendor_types);
    ASSERT_NE(info, nullptr);
    free_smbios_info(&info);
    EXPECT_EQ(g_callbacks, 1);
}

// The descriptors a schema generator walks: one per vendor and type, in
// order, each titled, each leaving the 1.0 interface to the decode callback.
TEST(VendorTest, DescriptorsAreKeyedByVendorAndType) {
    const std::string vendors[] = {"Acer", "Dell", "HP/HPE", "IBM/Lenovo"};
    std::set<std::pair<std::string, uint8_t>> keys;
    const TypeDescriptor *previous = nullptr;
    const auto rank = [&](const TypeDescriptor *d) {
        return std::find(std::begin(vendors), std::end(vendors), d->vendor) - std::begin(vendors);
    };
    for (const TypeDescriptor *d : vendor_descriptors()) {
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->vendor, nullptr);
        EXPECT_LT(rank(d), 4) << d->vendor;
        EXPECT_GE(d->type, 128);
        EXPECT_GT(d->name.size, 0u);
        EXPECT_NE(d->describe, nullptr);
        EXPECT_EQ(d->legacy.kind, TypeRow::Kind::Callback);
        EXPECT_EQ(vendor_descriptor(d->vendor, d->type), d);
        EXPECT_TRUE(keys.insert({d->vendor, d->type}).second) << int(d->type);
        if (previous != nullptr) {
            EXPECT_TRUE(rank(previous) < rank(d) ||
                        (rank(previous) == rank(d) && previous->type < d->type))
                << int(d->type);
        }
        previous = d;
    }
    EXPECT_EQ(keys.size(), 27u);
}

// A selection of structures keeps the table's vendor and fix-ups.
TEST(VendorTest, SelectedStructuresKeepTheTablesVendor) {
    const std::vector<uint8_t> bytes =
        TableBuilder()
            .add(1, Fields().u8(1).u8(2).u8(0).u8(0), {"HP", "ProLiant DL380 Gen9"})
            .add_with_length(
                34, 0x10, Fields().u8(1).u8(4).u32(0).u8(3).bytes({'L', 'M', '7', '8', '-'}), {"2"})
            .add(219, Fields().u32(0x1).u32(0x2))
            .end_of_table()
            .bytes();
    const Table t = open_raw(bytes);
    ASSERT_NE(t, nullptr);
    const size_t indices[] = {2, 1};
    veltrac_table *selected = nullptr;
    ASSERT_EQ(veltrac_table_select(t.get(), indices, 2, &selected), VELTRAC_OK);
    const Table owned(selected, veltrac_close);
    ASSERT_EQ(veltrac_count(selected), 2u);
    EXPECT_STREQ(veltrac_table_vendor(selected), "HP");
    EXPECT_EQ(text(selected, 0), "Handle 0x0002, type 219 (HP ProLiant Information), 12 bytes\n"
                                 "\tPower Features: 0x1\n"
                                 "\tOmega Features: 0x2\n");
    EXPECT_EQ(text(selected, 1), "Handle 0x0001, type 34 (Management Device), 16 bytes\n"
                                 "\tFirmware fix-ups:\n"
                                 "\t\tlength 16 read as 11\n"
                                 "\tDescription: LM78-2\n"
                                 "\tType: National Semiconductor LM78\n"
                                 "\tAddress: 0x0\n"
                                 "\tAddress Type: I/O Port\n");
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info(selected, &info), VELTRAC_OK);
    EXPECT_EQ(info.faults, VELTRAC_FAULT_LENGTH_FIXED);
    EXPECT_EQ(info.smbios_version, kVersion38);
    // Nothing selected is an empty table; an index past the table is refused.
    ASSERT_EQ(veltrac_table_select(t.get(), nullptr, 0, &selected), VELTRAC_OK);
    EXPECT_EQ(veltrac_count(selected), 0u);
    veltrac_close(selected);
    const size_t past[] = {4};
    EXPECT_EQ(veltrac_table_select(t.get(), past, 1, &selected), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(selected, nullptr);
}

} // namespace
} // namespace veltrac::testing
