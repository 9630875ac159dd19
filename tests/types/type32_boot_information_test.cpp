// SPDX-License-Identifier: MIT
// System Boot Information (type 32).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Builds type 32 tables in memory and checks two separate renderings of them: an XML fragment with
// its Type32Record, and the JSON and text documents. The tests assemble the bytes with boot() and
// table_of, then compare whole strings, so an extra or missing member fails as surely as a wrong
// value. The two renderings differ in status wording and in what counts as additional data, so
// expected strings cannot be carried from one group to the other. One test calls the fill and
// format functions directly, in that order, and reads the result from szXMLTags.
std::string fragment(const std::string &status, const std::string &data) {
    return "<SystemBootInformation>\t\t<BootStatus>" + status +
           "</BootStatus>\t\t<AdditionalData>" + data +
           "</AdditionalData>\t\t</SystemBootInformation>";
}

// Six reserved bytes, then the boot status field.
Fields boot(const std::vector<uint8_t> &status) { return Fields().zeros(6).bytes(status); }

// In this rendering the additional data starts with the status byte itself, so {0x08, 0x00} gives
// "08 00 " and a lone 0x00 gives "00 ".
TEST(BootInformationTest, StatusCodesAndTheirBytes) {
    struct Case {
        std::vector<uint8_t> status; // the field from 0x0A
        // Empty for reserved, vendor and product codes: the XML names no range, and the code is
        // visible only through the data.
        std::string text;
        // Two lowercase hex digits and a space per byte, the last one included.
        std::string data;
    };
    const Case cases[] = {
        {{0x00}, "No erros detected", "00 "},
        {{0x01}, "No bootable media", "01 "},
        {{0x08, 0x00}, "A system watchdog timer expired, causing the system to reboot", "08 00 "},
        {{0x09}, "", "09 "},                   // reserved
        {{0x80, 0x1F, 0xA0}, "", "80 1f a0 "}, // vendor code and its data
        {{0xFF}, "", "ff "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        const std::vector<uint8_t> table = table_of(32, boot(c.status));
        EXPECT_EQ(fragments_of(table), fragment(c.text, c.data));
        // The same bytes are checked in the record too, so a failure shows whether filling or
        // formatting went astray.
        const auto r = record_of<Type32Record>(table, 32);
        EXPECT_EQ(r.BootStatus, c.text);
        EXPECT_EQ(r.AdditionalData, c.data);
    }
}

// The reserved bytes are nonzero and distinct, so any that leaked into the output would be seen.
// The status byte 0x02 ends the 11-byte structure, and the string "x" right after it must not be
// read as data.
TEST(BootInformationTest, ReservedBytesAndTheStringSetAreNotShown) {
    const std::vector<uint8_t> table =
        table_of(32, Fields{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}.u8(0x02), {"x"});
    EXPECT_EQ(fragments_of(table), fragment("Normal Operating system failed to load", "02 "));
    const auto r = record_of<Type32Record>(table, 32);
    EXPECT_STREQ(r.BootStatus, "Normal Operating system failed to load");
    EXPECT_STREQ(r.AdditionalData, "02 ");
}

TEST(BootInformationTest, AdditionalDataHoldsWholeBytesOnly) {
    // 85 bytes fill the 255 characters; an 86th is left out whole.
    std::string full;
    for (int i = 0; i < 85; ++i) full += "07 ";
    // 85 * 3 = 255 characters fit exactly; 245 bytes make the longest structure, 4 + 6 + 245 =
    // 255, the most a one-byte length can state.
    for (size_t bytes : {85u, 86u, 245u}) {
        SCOPED_TRACE(bytes);
        const auto r =
            record_of<Type32Record>(table_of(32, boot(std::vector<uint8_t>(bytes, 0x07))), 32);
        EXPECT_EQ(r.AdditionalData, full);
        EXPECT_STREQ(r.BootStatus, "Previously requested image");
    }
}

// The length argument decides what is read, not the length byte in the image, which is 12 here.
TEST(BootInformationTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(32, boot({0x05, 0xAB}));
    Type32Record r;
    FillType32(image.data(), static_cast<int32_t>(image.size()), 11, &r);
    EXPECT_STREQ(r.AdditionalData, "05 ") << "bytes past the length are not shown";
    // The record still holds the status of the call before, so the empty text also shows that each
    // fill clears what an earlier one left.
    FillType32(image.data(), static_cast<int32_t>(image.size()), 10, &r);
    EXPECT_STREQ(r.BootStatus, "") << "no status field, no status";
    FillType32(image.data(), static_cast<int32_t>(image.size()), 12, &r);
    FormXMLString_Type32(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("User requested boot", "05 ab "));
}

// Here the status byte is not repeated: the data begins at 0x0B. JSON joins the hex digits, the
// text form puts a space between bytes.
TEST(BootInformationFieldsTest, StatusAndItsAdditionalData) {
    const std::vector<uint8_t> table = table_of(32, boot({0x07, 0xAB, 0xCD}));
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":32,"name":"System Boot Information","length":13,)j"
              R"j("boot_status":{"code":7,"name":"Previously-requested image"},)j"
              R"j("additional_data":"abcd"})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 32 (System Boot Information), 13 bytes\n"
                              "\tBoot Status: Previously-requested image\n"
                              "\tAdditional Data: ab cd\n");
}

// The rows sit on the edges of the ranges: 0x08 is the last named code, 0x09 to 0x7F are reserved,
// 0x80 to 0xBF are vendor codes and 0xC0 to 0xFF product codes. A reserved code has a null name in
// JSON and an "Out of spec" text with the code in hex.
TEST(BootInformationFieldsTest, StatusCodesAndRanges) {
    struct Case {
        uint8_t code;
        const char *json; // the boot_status member's value
        const char *text;
    };
    const Case cases[] = {
        {0x00, R"j({"code":0,"name":"No errors detected"})j", "No errors detected"},
        {0x02, R"j({"code":2,"name":"\"Normal\" operating system failed to load"})j",
         "\"Normal\" operating system failed to load"},
        {0x08,
         R"j({"code":8,"name":"System watchdog timer expired, causing the system to reboot"})j",
         "System watchdog timer expired, causing the system to reboot"},
        {0x09, R"j({"code":9,"name":null})j", "Out of spec (0x09)"}, // reserved
        {0x7F, R"j({"code":127,"name":null})j", "Out of spec (0x7f)"},
        {0x80, R"j({"code":128,"name":"Vendor/OEM-specific implementations"})j",
         "Vendor/OEM-specific implementations"},
        {0xBF, R"j({"code":191,"name":"Vendor/OEM-specific implementations"})j",
         "Vendor/OEM-specific implementations"},
        {0xC0, R"j({"code":192,"name":"Product-specific implementations"})j",
         "Product-specific implementations"},
        {0xFF, R"j({"code":255,"name":"Product-specific implementations"})j",
         "Product-specific implementations"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Length 11: the status byte alone, no additional data.
        const std::vector<uint8_t> table = table_of(32, boot({c.code}));
        EXPECT_EQ(json_of(table),
                  R"j({"handle":0,"type":32,"name":"System Boot Information","length":11,)j"
                  R"j("boot_status":)j" +
                      std::string(c.json) + "}");
        EXPECT_EQ(text_of(table), "Handle 0x0000, type 32 (System Boot Information), 11 bytes\n"
                                  "\tBoot Status: " +
                                      std::string(c.text) + "\n");
    }
}

// Length 10 ends just before the status at 0x0A. The member is left out altogether, not written as
// null.
TEST(BootInformationFieldsTest, AStructureWithoutItsStatusHasNoFields) {
    EXPECT_EQ(json_of(table_of(32, Fields().zeros(6))),
              R"j({"handle":0,"type":32,"name":"System Boot Information","length":10})j");
}

} // namespace
} // namespace veltrac::testing
