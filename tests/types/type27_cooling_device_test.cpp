// SPDX-License-Identifier: MIT
// Cooling Device (type 27).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 27 structure is decoded, by building raw tables in memory and comparing four
// outputs: the markup fragment, the record, the JSON and the text. A fan() call supplies the first
// eight bytes after the header, and a test appends the later fields it wants, so the bytes chained
// on decide the structure's length. The first test group compares fragments and records, with the
// expected markup put together by fragment(). The second compares JSON and text, where the same
// bytes can read differently: a field past the structure's end prints as 0 in the fragment but is
// left out of the JSON.
std::string fragment(const std::string &probe, const std::string &type, const std::string &status,
                     const std::string &group, const std::string &speed) {
    return "<CoolingDevice>\t\t<TempratureProbeHandle>" + probe +
           "</TempratureProbeHandle>\t\t<DeviceTypeAndStatus>\t\t<DeviceType>" + type +
           "</DeviceType>\t\t<Status>" + status +
           "</Status>\t\t</DeviceTypeAndStatus>\t\t<CoolingUnitGroup>" + group +
           "</CoolingUnitGroup>\t\t<NominalSpeed>" + speed + "</NominalSpeed>\t\t</CoolingDevice>";
}

// Offsets 0x04 to 0x0B: watched by probe 0x1C01, a chip fan that is Ok, in
// cooling unit group 0x1A.
Fields fan(uint16_t probe = 0x1C01, uint8_t type_and_status = 0x65) {
    // The type and status byte holds the device type in its low five bits and the status in its
    // high three: 0x65 is 011 00101, so status 3 and type 5. With the four header bytes this makes
    // a 12-byte structure. The last four bytes are the OEM value, which the fragment has no
    // element for; the JSON and text tests see it as 3735928559.
    return Fields().u16(probe).u8(type_and_status).u8(0x1A).u32(0xDEADBEEF);
}

TEST(CoolingDeviceTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(27, fan().u16(0x0BB8));
    // The fragment mixes bases: the probe handle is decimal (0x1C01 is 7169), while the group and
    // the speed are lower-case hex without a prefix, so 3000 prints as bb8.
    EXPECT_EQ(fragments_of(table), fragment("7169", "Chip Fan", "Ok", "1a", "bb8"));
    const auto r = record_of<Type27Record>(table, 27);
    EXPECT_STREQ(r.TempratureProbeHandle, "7169");
    EXPECT_STREQ(r.DeviceType, "Chip Fan");
    EXPECT_STREQ(r.Status, "Ok");
    EXPECT_EQ(r.CoolingUnitGroup, 0x1Au);
    EXPECT_EQ(r.NominalSpeed, 3000u);
}

TEST(CoolingDeviceTest, TwelveByteLayoutHasNoNominalSpeed) {
    // The structure ends before the speed, yet the element is still printed, with the value 0.
    EXPECT_EQ(fragments_of(table_of(27, fan())), fragment("7169", "Chip Fan", "Ok", "1a", "0"));
}

TEST(CoolingDeviceTest, ProbeHandleAndSpeed) {
    // 0x8000 gets no special text in the fragment, unlike in the JSON and text, where it means an
    // unknown speed.
    EXPECT_EQ(fragments_of(table_of(27, fan(0xFFFF).u16(0x8000))),
              fragment("No Probe is provided", "Chip Fan", "Ok", "1a", "8000"));
    EXPECT_EQ(fragments_of(table_of(27, fan(0x0100).u16(0xFFFF))),
              fragment("256", "Chip Fan", "Ok", "1a", "ffff"));
    // The neighbour of 0xFFFF is an ordinary handle, so the "No Probe" text must depend on an
    // exact match.
    EXPECT_EQ(fragments_of(table_of(27, fan(0xFFFE))),
              fragment("65534", "Chip Fan", "Ok", "1a", "0"));
}

TEST(CoolingDeviceTest, DeviceTypeAndStatusCodes) {
    struct Case {
        uint8_t byte;
        const char *type;
        const char *status;
    };
    // Each byte sets both halves at once: 0x47 is 010 00111, status 2 and type 7. Code 0 gives an
    // empty text in either half, not an out of spec one. The out of spec text shows the code after
    // it is split off, so the status of 0xE3 reads 0x07.
    const Case cases[] = {
        {0x00, "", ""},
        {0x21, "Other", "Other"},
        {0x47, "Power Supply Fan", "UnKnown"},
        {0x89, "Intergrated Refrigeration", "Non-Critical"},
        // Codes 0x0A and 0x0B keep the 1.0 table's last two entries.
        {0xAA, "Active Cooling", "Critical"},
        {0xCB, "Passive Cooling", "Non-Recoverable"},
        {0x0C, "Out of spec (0x0c)", ""},
        // Past the 1.0 table: the standard's codes for active and passive
        // cooling are named; the codes after them are named by no version.
        {0x10, "Active Cooling", ""},
        {0x31, "Passive Cooling", "Other"},
        {0x12, "Out of spec (0x12)", ""},
        {0x1F, "Out of spec (0x1f)", ""},
        {0xE3, "Fan", "Out of spec (0x07)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type27Record>(table_of(27, fan(1, c.byte)), 27);
        // The cast makes a failure message show a number; a uint8_t would be streamed as a
        // character.
        EXPECT_STREQ(r.DeviceType, c.type) << "byte " << int(c.byte);
        EXPECT_STREQ(r.Status, c.status) << "byte " << int(c.byte);
    }
    // One code above the 1.0 table also goes through the document: 0x70 is 011 10000, type 16 with
    // status 3.
    EXPECT_EQ(fragments_of(table_of(27, fan(1, 0x70))),
              fragment("1", "Active Cooling", "Ok", "1a", "0"));
}

// Stops right after the length key, so each test appends its own length and members. It is a plain
// pointer, so one side of the first + must be a std::string.
const char *const kCoolingHead = R"j({"handle":0,"type":27,"name":"Cooling Device","length":)j";

TEST(CoolingDeviceFieldsTest, EveryFieldAtTheFullLength) {
    // fan(): probe 0x1C01, a chip fan that is OK, group 0x1A; 3000 rpm and
    // its description (added in SMBIOS 2.7).
    const std::vector<uint8_t> table = table_of(27, fan().u16(3000).u8(1), {"CPU fan 1"});
    EXPECT_EQ(json_of(table),
              std::string(kCoolingHead) +
                  R"j(15,"temperature_probe_handle":7169,)j"
                  R"j("device_type":{"code":5,"name":"Chip Fan"},"status":{"code":3,"name":"OK"},)j"
                  R"j("cooling_unit_group":26,"oem_defined":3735928559,"nominal_speed_rpm":3000,)j"
                  R"j("description":"CPU fan 1"})j");
    // The text shows the probe handle in hex where the JSON has 7169, but the group and the OEM
    // value in decimal.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 27 (Cooling Device), 15 bytes\n"
                              "\tTemperature Probe Handle: 0x1c01\n"
                              "\tDevice Type: Chip Fan\n"
                              "\tStatus: OK\n"
                              "\tCooling Unit Group: 26\n"
                              "\tOEM-defined: 3735928559\n"
                              "\tNominal Speed: 3000 rpm\n"
                              "\tDescription: CPU fan 1\n");
}

TEST(CoolingDeviceFieldsTest, OlderLayoutsStopAtTheirLength) {
    // Has no comma at either end, so it can be closed at once or followed by another member.
    const std::string common = R"j("temperature_probe_handle":7169,)j"
                               R"j("device_type":{"code":5,"name":"Chip Fan"},)j"
                               R"j("status":{"code":3,"name":"OK"},"cooling_unit_group":26,)j"
                               R"j("oem_defined":3735928559)j";
    // A field past the end is missing altogether, neither null nor 0: 12 bytes end before the
    // speed, 14 before the description.
    EXPECT_EQ(json_of(table_of(27, fan())), kCoolingHead + std::string("12,") + common + "}");
    EXPECT_EQ(json_of(table_of(27, fan().u16(3000))),
              kCoolingHead + std::string("14,") + common + R"j(,"nominal_speed_rpm":3000})j");
}

TEST(CoolingDeviceFieldsTest, NoProbeNoGroupUnknownSpeedAndTheDeviceTypes) {
    struct Case {
        uint8_t type_and_status;
        const char *members; // device type and status
    };
    // The split is the same, but the names are not those of the fragment: 0x4A is 010 01010, and
    // type 10 has no name here although the fragment calls it Active Cooling. A code without a
    // name keeps its number beside a null name.
    const Case cases[] = {
        {0x00, R"j("device_type":{"code":0,"name":null},"status":{"code":0,"name":null})j"},
        {0x29, R"j("device_type":{"code":9,"name":"Integrated Refrigeration"},)j"
               R"j("status":{"code":1,"name":"Other"})j"},
        // 0x0A to 0x0F are reserved; active and passive cooling are 0x10
        // and 0x11.
        {0x4A, R"j("device_type":{"code":10,"name":null},"status":{"code":2,"name":"Unknown"})j"},
        {0xB0, R"j("device_type":{"code":16,"name":"Active Cooling"},)j"
               R"j("status":{"code":5,"name":"Critical"})j"},
        {0xD1, R"j("device_type":{"code":17,"name":"Passive Cooling"},)j"
               R"j("status":{"code":6,"name":"Non-recoverable"})j"},
        {0xF2, R"j("device_type":{"code":18,"name":null},"status":{"code":7,"name":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.type_and_status));
        // Every field is inside the 15 bytes, so each one must appear. Probe 0xFFFF, group 0,
        // speed 0x8000 and string number 0 become null, while the OEM value has no such special
        // value and stays 0.
        const Fields f = Fields().u16(0xFFFF).u8(c.type_and_status).u8(0).u32(0).u16(0x8000).u8(0);
        EXPECT_EQ(json_of(table_of(27, f)),
                  kCoolingHead + std::string(R"j(15,"temperature_probe_handle":null,)j") +
                      c.members +
                      R"j(,"cooling_unit_group":null,"oem_defined":0,"nominal_speed_rpm":null,)j"
                      R"j("description":null})j");
    }
    const Fields none = Fields().u16(0xFFFF).u8(0xB0).u8(0).u32(0).u16(0x8000).u8(0);
    // Where the JSON has null for all four, the text words them differently by field: None,
    // Unknown or Non-rotating, and Not Specified.
    EXPECT_EQ(text_of(table_of(27, none)), "Handle 0x0000, type 27 (Cooling Device), 15 bytes\n"
                                           "\tTemperature Probe Handle: None\n"
                                           "\tDevice Type: Active Cooling\n"
                                           "\tStatus: Critical\n"
                                           "\tCooling Unit Group: None\n"
                                           "\tOEM-defined: 0\n"
                                           "\tNominal Speed: Unknown or Non-rotating\n"
                                           "\tDescription: Not Specified\n");
}

} // namespace
} // namespace veltrac::testing
