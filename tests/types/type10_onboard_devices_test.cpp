// SPDX-License-Identifier: MIT
// On Board Devices (type 10).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "legacy/decoders.hpp"
#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The tests build type 10 structures byte by byte and compare four results of decoding them: the
// XML fragment, the fixed-size record, the JSON and the text. Behind the four-byte header each
// device takes two bytes, first status and type, then the number of its description string. Device
// and fragment() write the expected XML from already escaped values, so escaping is spelled out in
// the tests. The last tests pass a hand-made record to the formatters, without a table.
struct Device {
    std::string status;
    std::string type;
    std::string description;
};

// The count is a parameter of its own because it can differ from the devices printed, as with 30
// announced and 25 shown, or with -1. The values go in as given, each followed by the space the
// format puts before its closing tag.
std::string fragment(int count, const std::vector<Device> &devices) {
    std::string out = "<OnBoardDeviceInfo>\t\t<NoOfDevices>" + std::to_string(count) +
                      "</NoOfDevices><OnBoardDeviceType>";
    for (const Device &d : devices)
        out += "<Status>" + d.status + " </Status><DeviceType>" + d.type +
               " </DeviceType><DescriptionString>" + d.description + " </DescriptionString>";
    return out + "</OnBoardDeviceType></OnBoardDeviceInfo>";
}

TEST(OnBoardDevicesTest, EveryPairOfBytesIsADevice) {
    // 0x83 is bit 7 (enabled) plus type 3, Video; 0x05 has bit 7 clear, so Ethernet is disabled;
    // 0x85 is the same type enabled. The second byte of each pair counts strings from 1.
    const std::vector<uint8_t> table =
        table_of(10, Fields{0x83, 1, 0x05, 2, 0x85, 3}, {"Video <VGA>", "LAN & 1", "LAN 2"});
    // In this XML an ampersand comes out as the word AND, while angle brackets become entities.
    // The record checked below keeps the brackets as stored.
    EXPECT_EQ(fragments_of(table), fragment(3, {{"Enabled", "Video", "Video &lt;VGA&gt;"},
                                                {"Disabled", "Ethernet", "LAN AND 1"},
                                                {"Enabled", "Ethernet", "LAN 2"}}));
    const auto r = record_of<Type10Record>(table, 10);
    EXPECT_EQ(r.NoOfDevices, 3);
    EXPECT_STREQ(r.Devices[0].Status, "Enabled");
    EXPECT_STREQ(r.Devices[1].DeviceType, "Ethernet");
    EXPECT_STREQ(r.DescriptionStrings[0], "Video <VGA>");
    EXPECT_STREQ(r.DescriptionStrings[2], "LAN 2");
    // The slot behind the last device reads as an empty string, not as leftover bytes.
    EXPECT_STREQ(r.Devices[3].Status, "");
}

TEST(OnBoardDevicesTest, TheLengthGivesTheNumberOfDevices) {
    // An odd last byte belongs to no device.
    EXPECT_EQ(fragments_of(table_of(10, Fields{})), fragment(0, {}));
    // One byte behind the header is half a pair: (5 - 4) / 2 gives 0 devices, although a string is
    // there to be named.
    EXPECT_EQ(fragments_of(table_of(10, Fields{0x83}, {"Video"})), fragment(0, {}));
    EXPECT_EQ(fragments_of(table_of(10, Fields{0x83, 1, 0x85}, {"Video"})),
              fragment(1, {{"Enabled", "Video", "Video"}}));

    // Both structures are too short for a device, so the count is 0 and the first slot stays
    // empty.
    for (const Fields &f : {Fields{}, Fields{0x83}}) {
        const auto r = record_of<Type10Record>(table_of(10, f, {"Video"}), 10);
        EXPECT_EQ(r.NoOfDevices, 0);
        EXPECT_STREQ(r.Devices[0].Status, "");
        EXPECT_STREQ(r.Devices[0].DeviceType, "");
    }
    // Three bytes make one pair and a remainder. The left-over 0x85 must not show up as an enabled
    // second device, which the empty status of slot 1 proves.
    const auto r = record_of<Type10Record>(table_of(10, Fields{0x83, 1, 0x85}, {"Video"}), 10);
    EXPECT_EQ(r.NoOfDevices, 1);
    EXPECT_STREQ(r.Devices[0].DeviceType, "Video");
    EXPECT_STREQ(r.DescriptionStrings[0], "Video");
    EXPECT_STREQ(r.Devices[1].Status, "");
}

// Bit 7 decides the status alone and the low seven bits the type, so 0xFF reports type 0x7f, not
// 0xff. Type 0 gives an empty name instead of the out of spec text. The eMMC name is cut after 24
// characters.
TEST(OnBoardDevicesTest, TypeByteGivesStatusAndDeviceType) {
    struct Case {
        uint8_t byte;
        const char *status;
        const char *type;
    };
    const Case cases[] = {
        {0x83, "Enabled", "Video"},
        {0x05, "Disabled", "Ethernet"},
        {0x80, "Enabled", ""},
        {0x01, "Disabled", "Other"},
        {0x87, "Enabled", "Sound"},
        // Bits 0 to 6 are the type; those later SMBIOS versions added print
        // their names, cut to the field.
        {0x08, "Disabled", "PATA Controller"},
        {0x8E, "Enabled", "eMMC (embedded Multi-Med"},
        {0x90, "Enabled", "UFS Controller"},
        {0x11, "Disabled", "Out of spec (0x11)"},
        {0x73, "Disabled", "Out of spec (0x73)"},
        {0xFF, "Enabled", "Out of spec (0x7f)"},
    };
    for (const Case &c : cases) {
        // String number 0 means no description, which keeps the third XML value empty.
        const std::vector<uint8_t> table = table_of(10, Fields{c.byte, 0});
        const auto r = record_of<Type10Record>(table, 10);
        // The cast makes the message show a number; a uint8_t would be streamed as a character.
        EXPECT_STREQ(r.Devices[0].Status, c.status) << "byte " << int(c.byte);
        EXPECT_STREQ(r.Devices[0].DeviceType, c.type) << "byte " << int(c.byte);
        EXPECT_EQ(fragments_of(table), fragment(1, {{c.status, c.type, ""}}))
            << "byte " << int(c.byte);
    }
}

TEST(OnBoardDevicesTest, ADeviceWithoutDescriptionEndsTheDescriptions) {
    // Both 0 and 255 count as no description. The third device names string 2, "LAN", yet its
    // description stays empty because the second one ended the copying. Status and type are still
    // filled in for all three devices, so the count remains 3.
    for (uint8_t none : {0, 255}) {
        const std::vector<uint8_t> table =
            table_of(10, Fields{0x83, 1, 0x85, none, 0x85, 2}, {"Video", "LAN"});
        const auto r = record_of<Type10Record>(table, 10);
        EXPECT_STREQ(r.DescriptionStrings[0], "Video");
        EXPECT_STREQ(r.DescriptionStrings[1], "");
        EXPECT_STREQ(r.DescriptionStrings[2], "") << "number " << int(none);
        EXPECT_STREQ(r.Devices[2].DeviceType, "Ethernet");
        EXPECT_EQ(fragments_of(table), fragment(3, {{"Enabled", "Video", "Video"},
                                                    {"Enabled", "Ethernet", ""},
                                                    {"Enabled", "Ethernet", ""}}))
            << "number " << int(none);
    }
    // A number that names no string is looked up all the same.
    const auto r = record_of<Type10Record>(table_of(10, Fields{0x83, 7}, {"Video"}), 10);
    // Number 7 is past the single string, but unlike 0 and 255 it does not mean "none", so a
    // placeholder text is stored instead of an empty one.
    EXPECT_STREQ(r.DescriptionStrings[0], "Not Available");
}

TEST(OnBoardDevicesTest, DevicesBeyondTheRecordsRoomAreLeftOut) {
    // 30 devices described; the record holds and the XML prints 25.
    Fields f;
    // The first 25 devices are Video and the other five Ethernet, so a device from beyond the
    // limit would be visible in the output.
    for (int j = 0; j < 30; ++j) f.u8(static_cast<uint8_t>(j < 25 ? 0x83 : 0x85)).u8(1);
    const std::vector<uint8_t> table = table_of(10, f, {"Video"});
    const auto r = record_of<Type10Record>(table, 10);
    // The count is the one the structure describes, not the number of slots filled: readers of the
    // record must limit their loop to 25 themselves.
    EXPECT_EQ(r.NoOfDevices, 30);
    EXPECT_STREQ(r.Devices[24].DeviceType, "Video");
    EXPECT_STREQ(r.DescriptionStrings[24], "Video");
    EXPECT_EQ(fragments_of(table),
              fragment(30, std::vector<Device>(25, {"Enabled", "Video", "Video"})));
}

TEST(OnBoardDevicesTest, FormatterStaysInsideTheRecordsList) {
    // A caller's record with a count the list cannot hold.
    Type10Record r;
    // Zeroing first leaves types and descriptions as empty strings, so the expected fragment needs
    // just the status.
    std::memset(&r, 0, sizeof r);
    for (int j = 0; j < 25; ++j) std::strcpy(r.Devices[j].Status, "Enabled");
    // A negative count is printed as it stands and yields no devices.
    r.NoOfDevices = -1;
    // This entry point leaves its result in szXMLTags, whereas format_type10 below writes to the
    // Xml object it is given.
    FormXMLString_Type10(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(-1, {}));
    // The count 1000 is printed unchanged while the list stops after the 25 slots.
    r.NoOfDevices = 1000;
    Xml out;
    format_type10(r, out);
    EXPECT_EQ(out.str(), fragment(1000, std::vector<Device>(25, {"Enabled", "", ""})));
}

// The 1.1 fields.

TEST(OnBoardDevicesFieldsTest, EveryDeviceOfTheStructure) {
    // An enabled UFS controller, a disabled NVMe controller and a device of
    // a type no version names, without a description.
    const std::vector<uint8_t> table =
        table_of(10, Fields{0x90, 1, 0x0F, 2, 0xFF, 0}, {"Onboard UFS", "NVMe 0"});
    // The type code has the enabled bit removed: 0x90 gives 16 and 0xFF gives 127. An unknown type
    // keeps its code with a null name, and a missing description is null too.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":10,"name":"On Board Devices Information","length":10,)j"
              R"j("devices":[{"device_type":{"code":16,"name":"UFS Controller"},"enabled":true,)j"
              R"j("description_string":"Onboard UFS"},)j"
              R"j({"device_type":{"code":15,"name":"NVMe Controller"},"enabled":false,)j"
              R"j("description_string":"NVMe 0"},)j"
              R"j({"device_type":{"code":127,"name":null},"enabled":true,)j"
              R"j("description_string":null}]})j");
    // Where JSON has null, the text prints words: "Out of spec (0x7f)" for the type and "Not
    // Specified" for the description. Devices are numbered from 1.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 10 (On Board Devices Information), 10 bytes\n"
                              "\tDevices:\n"
                              "\t\tDevice 1:\n"
                              "\t\t\tDevice Type: UFS Controller\n"
                              "\t\t\tEnabled: Yes\n"
                              "\t\t\tDescription String: Onboard UFS\n"
                              "\t\tDevice 2:\n"
                              "\t\t\tDevice Type: NVMe Controller\n"
                              "\t\t\tEnabled: No\n"
                              "\t\t\tDescription String: NVMe 0\n"
                              "\t\tDevice 3:\n"
                              "\t\t\tDevice Type: Out of spec (0x7f)\n"
                              "\t\t\tEnabled: Yes\n"
                              "\t\t\tDescription String: Not Specified\n");
}

TEST(OnBoardDevicesFieldsTest, OnlyWholeDevicesAreListed) {
    // The odd last byte belongs to no device; a structure of the header alone
    // lists none.
    EXPECT_EQ(json_of(table_of(10, Fields{0x83, 1, 0x85}, {"Video"})),
              R"j({"handle":0,"type":10,"name":"On Board Devices Information","length":7,)j"
              R"j("devices":[{"device_type":{"code":3,"name":"Video"},"enabled":true,)j"
              R"j("description_string":"Video"}]})j");
    // With no device the JSON keeps the key with an empty array, and the text below prints "None".
    EXPECT_EQ(json_of(table_of(10, Fields{})),
              R"j({"handle":0,"type":10,"name":"On Board Devices Information","length":4,)j"
              R"j("devices":[]})j");
    EXPECT_EQ(text_of(table_of(10, Fields{0x83})),
              "Handle 0x0000, type 10 (On Board Devices Information), 5 bytes\n"
              "\tDevices: None\n");
}

} // namespace
} // namespace veltrac::testing
