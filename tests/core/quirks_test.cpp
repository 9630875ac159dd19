// SPDX-License-Identifier: MIT
// Firmware fix-ups: values no SMBIOS version defines whose meaning is known,
// read as the firmware meant unless VELTRAC_OPEN_NO_QUIRKS, each reported in
// the table's faults and named in the documents; and the faults that are only
// reported (counts and lengths that differ from the entry point's).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "corpus.hpp"
#include "document.hpp"
#include "entry_point.hpp"
#include "harness.hpp"
#include "table_builder.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

namespace ep = veltrac::entry_point;
using tables::Fields;
using tables::TableBuilder;
using Table = std::unique_ptr<veltrac_table, void (*)(veltrac_table *)>;

// Builds tables with known firmware faults, opens them with and without the fix-ups, and compares
// the fault bits, the JSON and text documents and the stored structures. Raw tables get their
// version from the opener's argument, whereas dumps get it from an entry point put in front of the
// table, which is how the version cases are made. Helpers open, read the faults and turn documents
// the library allocates into strings; this one runs a writer, copies by the reported size and
// frees the block. Helpers record a failure but carry on, so tests check the table for null before
// using it.
template <typename Write>
std::string taken(Write write) {
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(write(&out, &size), VELTRAC_OK);
    std::string doc(out != nullptr ? out : "", size);
    std::free(out);
    return doc;
}

// The deleter is a function pointer held beside the table, and a unique_ptr does not run it for
// null, so a failed open still returns an object that can be destroyed.
Table open_raw(const std::vector<uint8_t> &bytes, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, flags, &t), VELTRAC_OK);
    return {t, veltrac_close};
}

// No version is passed here, unlike in open_raw: it comes from the dump's own entry point, and
// that is what the version tests vary.
Table open_dump(const std::vector<uint8_t> &bytes, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_dump(bytes.data(), bytes.size(), flags, &t), VELTRAC_OK);
    return {t, veltrac_close};
}

// Tests mostly compare the whole mask for equality, not single bits, so an unexpected second fault
// also makes them fail.
unsigned faults_of(const veltrac_table *t) {
    veltrac_table_info info{};
    EXPECT_EQ(veltrac_table_get_info(t, &info), VELTRAC_OK);
    return info.faults;
}

std::string structure_json(const veltrac_table *t, size_t index) {
    std::string doc = taken([&](char **out, size_t *size) {
        return veltrac_write_structure_json(t, index, 0, out, size);
    });
    keep_for_schema(doc, true);
    return doc;
}

std::string structure_text(const veltrac_table *t, size_t index) {
    return taken([&](char **out, size_t *size) {
        return veltrac_write_structure_text(t, index, 0, out, size);
    });
}

// A Management Device whose length byte says 0x10: its address type, then
// five more bytes, then its string set, and a structure after it.
std::vector<uint8_t> management_device(std::initializer_list<uint8_t> five) {
    // The 4-byte header and the 7 bytes up to the address type make 11, and the five bytes given
    // bring it to the stored 16. Read as 11 bytes long, the structure's string set starts five
    // bytes earlier, so 'LM78-' runs on into "2" and string 1 becomes "LM78-2".
    return TableBuilder()
        .add_with_length(34, 0x10, Fields().u8(1).u8(0x04).u32(0x0295).u8(0x03).bytes(five), {"2"})
        .add(35, Fields().u8(1).u16(0).u16(0).u16(0), {"Fan"})
        .end_of_table()
        .bytes();
}

TEST(QuirksTest, ManagementDeviceLengthSixteenWithTextIsElevenBytes) {
    const Table t = open_raw(management_device({'L', 'M', '7', '8', '-'}));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(faults_of(t.get()), VELTRAC_FAULT_LENGTH_FIXED);
    // The length byte stays as stored; the fix-up is named first.
    EXPECT_EQ(structure_json(t.get(), 0),
              "{\"handle\":0,\"type\":34,\"name\":\"Management Device\",\"length\":16,"
              "\"quirks\":[\"length 16 read as 11\"],\"description\":\"LM78-2\","
              "\"device_type\":{\"code\":4,\"name\":\"National Semiconductor LM78\"},"
              "\"address\":661,\"address_type\":{\"code\":3,\"name\":\"I/O Port\"}}");
    // Both documents must show the stored length, 16, beside the fix-up that reads it as 11. The
    // address is the same number in two notations: 0x295 is 661 in the JSON.
    EXPECT_EQ(structure_text(t.get(), 0), "Handle 0x0000, type 34 (Management Device), 16 bytes\n"
                                          "\tFirmware fix-ups:\n"
                                          "\t\tlength 16 read as 11\n"
                                          "\tDescription: LM78-2\n"
                                          "\tType: National Semiconductor LM78\n"
                                          "\tAddress: 0x295\n"
                                          "\tAddress Type: I/O Port\n");
    // The structure as stored, for readers of its bytes.
    veltrac_structure s{};
    // The calls that return stored data do not apply the fix-up: the length stays 0x10 and string
    // 1 is "2", although the documents describe the device as "LM78-2".
    ASSERT_EQ(veltrac_structure_at(t.get(), 0, &s), VELTRAC_OK);
    EXPECT_EQ(s.length, 0x10);
    EXPECT_STREQ(veltrac_string(t.get(), 0, 1), "2");
    // The walk still steps over the structure by its length byte.
    ASSERT_EQ(veltrac_count(t.get()), 3u);
    // Finding "Fan" at index 1 shows where the next structure was taken to begin. A walk that
    // stepped by 11 instead of 16 would look for the string set in the wrong place.
    EXPECT_STREQ(veltrac_string(t.get(), 1, 1), "Fan");
}

TEST(QuirksTest, NoQuirksReadsTheLengthByte) {
    // The same bytes as in the test above, so the flag alone accounts for the difference: the
    // description is "2", no fault bit is set and the text has no fix-up lines.
    const Table t = open_raw(management_device({'L', 'M', '7', '8', '-'}), VELTRAC_OPEN_NO_QUIRKS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(faults_of(t.get()), 0u);
    EXPECT_EQ(structure_text(t.get(), 0), "Handle 0x0000, type 34 (Management Device), 16 bytes\n"
                                          "\tDescription: 2\n"
                                          "\tType: National Semiconductor LM78\n"
                                          "\tAddress: 0x295\n"
                                          "\tAddress Type: I/O Port\n");
}

// Only that length, that type and printable bytes are the known fault.
TEST(QuirksTest, OtherStructuresKeepTheirLength) {
    // Each row departs from the known fault in one respect. The first two keep type and length but
    // hold an unprintable byte, 0x01 at the end or 0x7F in the middle. The third has length 0x11,
    // with six printable bytes after the 11, and the fourth has the right length under type 35.
    const std::vector<uint8_t> cases[] = {
        management_device({'L', 'M', '7', '8', 0x01}),
        management_device({'L', 'M', 0x7F, '8', '-'}),
        TableBuilder()
            .add_with_length(
                34, 0x11, Fields().u8(1).u8(4).u32(0).u8(3).bytes({'L', 'M', '7', '8', '-', 'x'}),
                {"2"})
            .bytes(),
        TableBuilder()
            .add_with_length(35, 0x10,
                             Fields().u8(1).u16(0).u16(0).u16(0).bytes({'L', 'M', '7', '8', '-'}),
                             {"2"})
            .bytes(),
    };
    for (const std::vector<uint8_t> &bytes : cases) {
        const Table t = open_raw(bytes);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(faults_of(t.get()), 0u);
        EXPECT_STREQ(veltrac_string(t.get(), 0, 1), "2");
    }
}

// A _SM_ entry point of `minor` before a System Information with a UUID.
std::vector<uint8_t> smbios2_dump(uint8_t minor) {
    // The UUID bytes count up from 0, so the order in which they are read shows directly in the
    // printed text. The table is 32 bytes long: 4 of header, 4 string numbers, 16 of UUID and 2
    // zero bytes, then 6 for the end marker.
    const std::vector<uint8_t> table =
        TableBuilder()
            .add(1, Fields().u8(0).u8(0).u8(0).u8(0).bytes({0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                            0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                                                            0x0C, 0x0D, 0x0E, 0x0F}))
            .end_of_table()
            .bytes();
    ep::Fields f;
    f.kind = ep::Kind::Smbios2;
    f.major = 2;
    f.minor = minor;
    // The declared count and length match the table, so the version is the one thing a fix-up
    // could act on here.
    f.structures = 2;
    f.max_structure_size = 0x40;
    f.table_length = static_cast<uint32_t>(table.size());
    return ep::dump(f, table);
}

TEST(QuirksTest, VersionsNoReleaseHadAreReadAsTheirLayout) {
    struct Case {
        uint8_t minor;
        uint32_t version;
        const char *quirk; // null: none
        const char *uuid;
    };
    // Minors 31, 33 and 51 are fixed; 5 and 8 are ordinary releases that must pass unchanged. The
    // UUID shows that the corrected version really drives decoding: with 2.51 read as 2.6 the
    // bytes 00 01 02 03 print as 03020100, while 2.31 read as 2.3 leaves them as 00010203.
    const Case cases[] = {
        {31, VELTRAC_SMBIOS_VERSION(2, 3, 0), "version 2.31 read as 2.3",
         "00010203-0405-0607-0809-0a0b0c0d0e0f"},
        {33, VELTRAC_SMBIOS_VERSION(2, 3, 0), "version 2.33 read as 2.3",
         "00010203-0405-0607-0809-0a0b0c0d0e0f"},
        // 2.6 and later store the UUID's first three fields little-endian.
        {51, VELTRAC_SMBIOS_VERSION(2, 6, 0), "version 2.51 read as 2.6",
         "03020100-0504-0706-0809-0a0b0c0d0e0f"},
        {5, VELTRAC_SMBIOS_VERSION(2, 5, 0), nullptr, "00010203-0405-0607-0809-0a0b0c0d0e0f"},
        {8, VELTRAC_SMBIOS_VERSION(2, 8, 0), nullptr, "03020100-0504-0706-0809-0a0b0c0d0e0f"},
    };
    for (const Case &c : cases) {
        const Table t = open_dump(smbios2_dump(c.minor));
        ASSERT_NE(t, nullptr);
        veltrac_table_info info{};
        ASSERT_EQ(veltrac_table_get_info(t.get(), &info), VELTRAC_OK);
        EXPECT_EQ(info.smbios_version, c.version) << int(c.minor);
        EXPECT_EQ(info.faults, c.quirk != nullptr ? VELTRAC_FAULT_VERSION_FIXED : 0u)
            << int(c.minor);
        const std::string json = taken(
            [&](char **out, size_t *size) { return veltrac_write_json(t.get(), 0, out, size); });
        const std::string text = taken(
            [&](char **out, size_t *size) { return veltrac_write_text(t.get(), 0, out, size); });
        // The packed version holds the major number above bit 16 and the minor in the byte below
        // it, so 2.3.0 gives 2 and 3. The last part is written as a literal because all the rows
        // have 0 there.
        const std::string version =
            std::to_string(c.version >> 16) + '.' + std::to_string((c.version >> 8) & 0xFF) + ".0";
        // The JSON "smbios" object keeps its three members.
        EXPECT_EQ(json.substr(0, json.find("\"structures\"")),
                  "{\"smbios\":{\"version\":\"" + version +
                      "\",\"structure_count\":2,\"table_size_bytes\":32},");
        // The clause is empty for the rows without a fix-up, so the comparison of the heading also
        // proves that nothing is announced for them.
        const std::string fixed =
            c.quirk != nullptr ? std::string("; firmware fix-up: ") + c.quirk : "";
        EXPECT_EQ(text.substr(0, text.find("Handle")),
                  "SMBIOS " + version + ", 2 structures, 32 bytes" + fixed + "\n\n");
        EXPECT_NE(json.find(std::string("\"uuid\":\"") + c.uuid + "\""), std::string::npos) << json;
    }
}

TEST(QuirksTest, NoQuirksKeepsTheEntryPointsVersion) {
    // The minor that reads as 2.6 in the test above stays 51 here and leaves no fault bit.
    const Table t = open_dump(smbios2_dump(51), VELTRAC_OPEN_NO_QUIRKS);
    ASSERT_NE(t, nullptr);
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info(t.get(), &info), VELTRAC_OK);
    EXPECT_EQ(info.smbios_version, VELTRAC_SMBIOS_VERSION(2, 51, 0));
    EXPECT_EQ(info.faults, 0u);
}

// The 64-bit point never had these versions: 3.51 stays 3.51.
TEST(QuirksTest, Smbios3PointKeepsItsVersion) {
    const std::vector<uint8_t> table = TableBuilder().end_of_table().bytes();
    ep::Fields f;
    f.kind = ep::Kind::Smbios3;
    f.major = 3;
    // The same minor that is fixed under a 2.x entry point, so the correction must not go by the
    // minor number alone.
    f.minor = 51;
    f.table_length = static_cast<uint32_t>(table.size());
    const Table t = open_dump(ep::dump(f, table));
    ASSERT_NE(t, nullptr);
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info(t.get(), &info), VELTRAC_OK);
    EXPECT_EQ(info.smbios_version, VELTRAC_SMBIOS_VERSION(3, 51, 0));
    EXPECT_EQ(info.faults, 0u);
}

// Counts and lengths that differ from the entry point's are no fix-ups: the
// table is decoded as it is and the info shows both numbers.
TEST(QuirksTest, WrongCountAndLengthAreShownBesideWhatWasFound) {
    const std::vector<uint8_t> table =
        TableBuilder().add(1, Fields().u8(0).u8(0).u8(0).u8(0)).end_of_table().bytes();
    ep::Fields f;
    f.kind = ep::Kind::Smbios2;
    f.major = 2;
    f.minor = 8;
    f.structures = 5;
    // The table is 16 bytes, 10 for the system structure and 6 for the end marker, but 22 are
    // declared, and 5 structures are declared where 2 exist.
    f.table_length = static_cast<uint32_t>(table.size() + 6);
    std::vector<uint8_t> dump = ep::dump(f, table);
    // Six zero bytes make the dump as long as its entry point claims, so the test meets a wrong
    // length and not a dump that ends too early.
    dump.resize(dump.size() + 6, 0);
    const Table t = open_dump(dump);
    ASSERT_NE(t, nullptr);
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info(t.get(), &info), VELTRAC_OK);
    EXPECT_EQ(info.declared_count, 5u);
    EXPECT_EQ(info.structure_count, 2u);
    EXPECT_EQ(info.declared_size, table.size() + 6);
    // The found size stops at the end marker, so the padding is not counted: 16 here beside the
    // declared 22.
    EXPECT_EQ(info.table_size, table.size());
    EXPECT_EQ(info.faults, 0u);
}

// What the fix-ups read passes every check the fuzz targets make: the
// documents, the fields and the structures agree.
TEST(QuirksTest, FixedTablesDecodeSoundly) {
    // Each selector is combined with the raw management device and with the three minors that are
    // fixed, which makes 4 × (1 + 3) = 16 inputs. The raw table and the dumps go through separate
    // checks because a dump has its entry point in front.
    for (const uint8_t selector : {0, 1, 2, 3}) {
        const std::vector<uint8_t> table = management_device({'L', 'M', '7', '8', '-'});
        const std::vector<uint8_t> input = fuzz::table_input(selector, table);
        EXPECT_EQ(fuzz::check_table(input.data(), input.size()), "") << int{selector};
        for (const uint8_t minor : {31, 33, 51}) {
            const std::vector<uint8_t> dump = fuzz::table_input(selector, smbios2_dump(minor));
            EXPECT_EQ(fuzz::check_dump(dump.data(), dump.size()), "") << int{minor};
        }
    }
}

} // namespace
} // namespace veltrac::testing
