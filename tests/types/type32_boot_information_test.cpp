// System Boot Information (type 32).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

std::string fragment(const std::string &status, const std::string &data) {
    return "<SystemBootInformation>\t\t<BootStatus>" + status +
           "</BootStatus>\t\t<AdditionalData>" + data +
           "</AdditionalData>\t\t</SystemBootInformation>";
}

// Six reserved bytes, then the boot status field.
Fields boot(const std::vector<uint8_t> &status) { return Fields().zeros(6).bytes(status); }

TEST(BootInformationTest, StatusCodesAndTheirBytes) {
    struct Case {
        std::vector<uint8_t> status; // the field from 0x0A
        std::string text;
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
        const auto r = record_of<Type32Record>(table, 32);
        EXPECT_EQ(r.BootStatus, c.text);
        EXPECT_EQ(r.AdditionalData, c.data);
    }
}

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
    for (size_t bytes : {85u, 86u, 245u}) {
        SCOPED_TRACE(bytes);
        const auto r =
            record_of<Type32Record>(table_of(32, boot(std::vector<uint8_t>(bytes, 0x07))), 32);
        EXPECT_EQ(r.AdditionalData, full);
        EXPECT_STREQ(r.BootStatus, "Previously requested image");
    }
}

TEST(BootInformationTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(32, boot({0x05, 0xAB}));
    Type32Record r;
    FillType32(image.data(), static_cast<int32_t>(image.size()), 11, &r);
    EXPECT_STREQ(r.AdditionalData, "05 ") << "bytes past the length are not shown";
    FillType32(image.data(), static_cast<int32_t>(image.size()), 10, &r);
    EXPECT_STREQ(r.BootStatus, "") << "no status field, no status";
    FillType32(image.data(), static_cast<int32_t>(image.size()), 12, &r);
    FormXMLString_Type32(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("User requested boot", "05 ab "));
}

} // namespace
} // namespace veltrac::testing
