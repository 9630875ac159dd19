// SPDX-License-Identifier: MIT
// Boot Integrity Services Entry Point (type 31): no 1.0 decoder, only the
// 1.1 fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.hpp"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::table_of;

// The 28-byte structure: its checksum (the formatted area sums to 0), the
// reserved bytes and the two entry points.
Fields entry_point() { return Fields{0x79, 0, 0, 0}.u32(0xF0001234).u32(0xFFF80000).zeros(12); }

TEST(BootIntegrityFieldsTest, ChecksumAndBothEntryPoints) {
    const std::vector<uint8_t> table =
        tables::TableBuilder().add(31, entry_point(), {}, 0x1F00).bytes();
    EXPECT_EQ(json_of(table),
              R"j({"handle":7936,"type":31,"name":"Boot Integrity Services Entry Point",)j"
              R"j("length":28,"checksum":121,"checksum_valid":true,)j"
              R"j("bis_entry_point_address_16":4026536500,)j"
              R"j("bis_entry_point_address_32":4294443008})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x1f00, type 31 (Boot Integrity Services Entry Point), 28 bytes\n"
              "\tChecksum: 121\n"
              "\tChecksum Valid: Yes\n"
              "\tBIS Entry Point Address 16: 0xf0001234\n"
              "\tBIS Entry Point Address 32: 0xfff80000\n");
    // One byte changed: the sum is no longer 0.
    std::vector<uint8_t> bytes = entry_point().data();
    bytes[0x1B - 4] = 1;
    Fields f;
    f.bytes(bytes);
    const std::string json = json_of(table_of(31, f));
    const size_t at = json.find("\"checksum_valid\":");
    EXPECT_EQ(json.substr(at, json.find(',', at) - at), "\"checksum_valid\":false");
}

TEST(BootIntegrityFieldsTest, AShortStructureHasTheFieldsItHolds) {
    std::vector<uint8_t> bytes = entry_point().data();
    bytes.resize(0x0F - 4); // the 32-bit entry point cut short
    Fields f;
    f.bytes(bytes);
    EXPECT_EQ(json_of(table_of(31, f)),
              R"j({"handle":0,"type":31,"name":"Boot Integrity Services Entry Point",)j"
              R"j("length":15,"checksum":121,"checksum_valid":false,)j"
              R"j("bis_entry_point_address_16":4026536500})j");
}

} // namespace
} // namespace veltrac::testing
