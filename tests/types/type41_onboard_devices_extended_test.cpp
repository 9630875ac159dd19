// SPDX-License-Identifier: MIT
// Onboard Devices Extended Information (type 41).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 41 structure comes out as JSON and as text. Each test packs the bytes that
// follow the four-byte structure header into Fields, has table_of build a table from them, and
// compares the output of json_of, and in two of the tests also text_of, with complete expected
// strings, so a renamed key, a changed label or a new order fails. The JSON expectations share
// this opening, which ends just before the length because the tests use different lengths.
const std::string kHead =
    R"j({"handle":0,"type":41,"name":"Onboard Devices Extended Information",)j";

// An enabled SATA controller, the second of its kind, at 0001:00:17.2.
Fields sata_controller() { return Fields{1, 0x89, 2}.u16(0x0001).u8(0x00).u8(0xBA); }

// Two bytes carry two values each. In 0x89 the top bit is the enabled flag and the low seven bits
// are 9, the SATA code. In 0xBA the upper five bits are the device, 0xBA >> 3 = 23, and the lower
// three the function, 0xBA & 7 = 2.
TEST(OnboardDevicesExtendedFieldsTest, EveryFieldOfTheWholeLayout) {
    const std::vector<uint8_t> table = table_of(41, sata_controller(), {"Onboard SATA #2"});
    // The numeric fields are decimal but the bus address is hexadecimal, so device 23 shows up as
    // 17 in it.
    EXPECT_EQ(json_of(table), kHead + R"j("length":11,"reference_designation":"Onboard SATA #2",)j"
                                      R"j("device_type":{"code":9,"name":"SATA Controller"},)j"
                                      R"j("enabled":true,"device_type_instance":2,)j"
                                      R"j("segment_group_number":1,"bus_number":0,)j"
                                      R"j("device_number":23,"function_number":2,)j"
                                      R"j("bus_address":"0001:00:17.2"})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 41 (Onboard Devices Extended Information), 11 bytes\n"
              "\tReference Designation: Onboard SATA #2\n"
              "\tDevice Type: SATA Controller\n"
              "\tEnabled: Yes\n"
              "\tDevice Type Instance: 2\n"
              "\tSegment Group Number: 1\n"
              "\tBus Number: 0\n"
              "\tDevice Number: 23\n"
              "\tFunction Number: 2\n"
              "\tBus Address: 0001:00:17.2\n");
}

// A field is left out altogether, not reported as null, when the structure ends before it. At
// length 10 the bus number is the last byte, so the device, the function and the address built
// from them are all absent.
TEST(OnboardDevicesExtendedFieldsTest, ShorterStructuresStopAtTheirLength) {
    const Fields whole = sata_controller();
    const std::pair<uint8_t, std::string> cases[] = {
        {7, R"j("length":7,"reference_designation":"Onboard SATA #2",)j"
            R"j("device_type":{"code":9,"name":"SATA Controller"},)j"
            R"j("enabled":true,"device_type_instance":2})j"},
        {10, R"j("length":10,"reference_designation":"Onboard SATA #2",)j"
             R"j("device_type":{"code":9,"name":"SATA Controller"},)j"
             R"j("enabled":true,"device_type_instance":2,)j"
             R"j("segment_group_number":1,"bus_number":0})j"},
    };
    for (const auto &[length, fields] : cases) {
        Fields f;
        // The length counts the four header bytes, which Fields does not hold, so length 7 keeps
        // three bytes: string number, device type and instance.
        f.bytes(std::vector<uint8_t>(whole.data().begin(), whole.data().begin() + (length - 4)));
        EXPECT_EQ(json_of(table_of(41, f, {"Onboard SATA #2"})), kHead + fields)
            << "length " << int(length);
    }
}

// String number 0 means no string. A type code without a name still keeps its number: 0x11 gives
// code 17 with a null name in JSON, and the number in hex in the text.
TEST(OnboardDevicesExtendedFieldsTest, SpecialValues) {
    // A disabled device of a type no version names, on no PCI bus.
    const std::vector<uint8_t> table =
        table_of(41, Fields{0, 0x11, 1}.u16(0xFFFF).u8(0xFF).u8(0xFF));
    EXPECT_EQ(json_of(table), kHead + R"j("length":11,"reference_designation":null,)j"
                                      R"j("device_type":{"code":17,"name":null},)j"
                                      R"j("enabled":false,"device_type_instance":1,)j"
                                      R"j("segment_group_number":null,"bus_number":null,)j"
                                      R"j("device_number":null,"function_number":null,)j"
                                      R"j("bus_address":null})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 41 (Onboard Devices Extended Information), 11 bytes\n"
              "\tReference Designation: Not Specified\n"
              "\tDevice Type: Out of spec (0x11)\n"
              "\tEnabled: No\n"
              "\tDevice Type Instance: 1\n"
              "\tSegment Group Number: Not Applicable\n"
              "\tBus Number: Not Applicable\n"
              "\tDevice Number: Not Applicable\n"
              "\tFunction Number: Not Applicable\n"
              "\tBus Address: Not Applicable\n");
    // One of the three at its all-ones value is an address like any other.
    EXPECT_EQ(json_of(table_of(41, Fields{0, 0x05, 1}.u16(0xFFFF).u8(0xFF).u8(0xFE))),
              kHead + R"j("length":11,"reference_designation":null,)j"
                      R"j("device_type":{"code":5,"name":"Ethernet"},)j"
                      R"j("enabled":false,"device_type_instance":1,)j"
                      R"j("segment_group_number":65535,"bus_number":255,)j"
                      R"j("device_number":31,"function_number":6,)j"
                      R"j("bus_address":"ffff:ff:1f.6"})j");
}

} // namespace
} // namespace veltrac::testing
