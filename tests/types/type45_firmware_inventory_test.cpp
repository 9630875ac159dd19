// SPDX-License-Identifier: MIT
// Firmware Inventory Information (type 45).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Exercises type 45 decoding against expected JSON and text. One helper turns a set of codes, a
// component count and a handle list into field bytes, and another builds the matching JSON around
// fragments for the middle and the end. The default codes, the fragment that describes them and
// these strings must stay in step, because the tests combine them. Order matters as well: the
// structures refer to the strings by number, counting from 1.
const std::vector<std::string> kStrings = {"BMC Firmware",
                                           "4.12",
                                           "{6d1f2a3b-9c4e-4f5a-8b7c-0123456789ab}",
                                           "2024-03-15T00:00:00Z",
                                           "Kestrel Firmware Inc.",
                                           "4.00"};

// The defaults are the values that kCodes describes: 32 << 20 is 33554432 bytes, 0x0003 sets the
// Updatable and Write-Protect bits, and state 4 is Enabled. A test overrides only the members it
// is about.
struct Codes {
    uint8_t version_format = 0x01;
    uint8_t id_format = 0x01;
    uint64_t image_size = 32ull << 20;
    uint16_t characteristics = 0x0003;
    uint8_t state = 0x04;
};

// The fields to 0x17 and then the handles given.
Fields inventory(const Codes &c, uint8_t count, const std::vector<uint16_t> &handles) {
    // Eight one-byte fields, six of them string numbers, and then 8 + 2 + 1 bytes put the count at
    // offset 0x17. Without handles the structure is 24 bytes long.
    Fields f = Fields{1, 2, c.version_format, 3, c.id_format, 4, 5, 6}
                   .u64(c.image_size)
                   .u16(c.characteristics)
                   .u8(c.state)
                   .u8(count);
    // Adds two bytes per handle. The count is a separate argument, so it can disagree with the
    // handles written.
    for (uint16_t h : handles) f.u16(h);
    return f;
}

// The codes fragment starts without a comma because one precedes it here. The tail brings its own
// leading comma, or is empty when the structure ends before the count.
std::string inventory_json(size_t length, const std::string &codes, const std::string &tail) {
    return R"j({"handle":0,"type":45,"name":"Firmware Inventory Information","length":)j" +
           std::to_string(length) +
           R"j(,"firmware_component_name":"BMC Firmware","firmware_version":"4.12",)j" + codes +
           tail + "}";
}

// Covers the members from version_format to state, including those taken from kStrings, and has no
// comma at either end.
constexpr const char *kCodes =
    R"j("version_format":{"code":1,"name":"MAJOR.MINOR"},)j"
    R"j("firmware_id":"{6d1f2a3b-9c4e-4f5a-8b7c-0123456789ab}",)j"
    R"j("firmware_id_format":{"code":1,"name":"UEFI ESRT FwClass GUID or UEFI Firmware )j"
    R"j(Management Protocol ImageTypeId, as a string"},"release_date":"2024-03-15T00:00:00Z",)j"
    R"j("manufacturer":"Kestrel Firmware Inc.","lowest_supported_firmware_version":"4.00",)j"
    R"j("image_size_bytes":33554432,"characteristics":["Updatable","Write-Protect"],)j"
    R"j("state":{"code":4,"name":"Enabled"})j";

TEST(FirmwareInventoryFieldsTest, EveryFieldWithTheComponentHandles) {
    const std::vector<uint8_t> table = table_of(45, inventory({}, 2, {0x0100, 0x0B00}), kStrings);
    // The length is 24 plus two handles of two bytes. Handles are decimal in JSON, so 0x0B00 is
    // 2816, and hexadecimal in text.
    EXPECT_EQ(json_of(table), inventory_json(28, kCodes,
                                             R"j(,"number_of_associated_components":2,)j"
                                             R"j("associated_component_handles":[256,2816])j"));
    // The text scales the image size, so 33554432 bytes read as 32 MB, while the JSON keeps the
    // byte count.
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 45 (Firmware Inventory Information), 28 bytes\n"
              "\tFirmware Component Name: BMC Firmware\n"
              "\tFirmware Version: 4.12\n"
              "\tVersion Format: MAJOR.MINOR\n"
              "\tFirmware ID: {6d1f2a3b-9c4e-4f5a-8b7c-0123456789ab}\n"
              "\tFirmware ID Format: UEFI ESRT FwClass GUID or UEFI Firmware Management Protocol "
              "ImageTypeId, as a string\n"
              "\tRelease Date: 2024-03-15T00:00:00Z\n"
              "\tManufacturer: Kestrel Firmware Inc.\n"
              "\tLowest Supported Firmware Version: 4.00\n"
              "\tImage Size: 32 MB\n"
              "\tCharacteristics:\n"
              "\t\tUpdatable\n"
              "\t\tWrite-Protect\n"
              "\tState: Enabled\n"
              "\tNumber of Associated Components: 2\n"
              "\tAssociated Component Handles:\n"
              "\t\t0x0100\n"
              "\t\t0x0b00\n");
}

TEST(FirmwareInventoryFieldsTest, OnlyHandlesWhollyInsideTheStructure) {
    struct Case {
        const char *name;
        Fields fields;
        const char *tail;
    };
    // The list holds at most as many handles as the count says, and only those with both bytes
    // inside. Count 3 with two handles gives two entries, and the lone byte 0x0B gives none.
    // 0xFFFF becomes a null entry and does not end the list. The stored count is reported
    // unchanged in each row.
    const Case cases[] = {
        {"no components", inventory({}, 0, {}),
         R"j(,"number_of_associated_components":0,"associated_component_handles":[])j"},
        {"count past the handles", inventory({}, 3, {0x0100, 0xFFFF}),
         R"j(,"number_of_associated_components":3,"associated_component_handles":[256,null])j"},
        {"half a handle", inventory({}, 2, {0x0100}).u8(0x0B),
         R"j(,"number_of_associated_components":2,"associated_component_handles":[256])j"},
        {"count below the handles", inventory({}, 1, {0x0100, 0x0B00}),
         R"j(,"number_of_associated_components":1,"associated_component_handles":[256])j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The half handle makes an odd length: 4 + 20 + 3 = 27.
        EXPECT_EQ(json_of(table_of(45, c.fields, kStrings)),
                  inventory_json(4 + c.fields.size(), kCodes, c.tail));
    }
}

TEST(FirmwareInventoryFieldsTest, NoComponentsAndUnknownValuesInText) {
    Codes c;
    // All ones means the size is not known. State 2 below also reads Unknown, but there it is the
    // name of the code.
    c.image_size = ~0ull;
    c.characteristics = 0;
    c.state = 0x02;
    // Only string 1 is supplied, so numbers 2 to 6 point past the end of the set and read Bad
    // Index.
    EXPECT_EQ(text_of(table_of(45, inventory(c, 0, {}), {"BMC Firmware"})),
              "Handle 0x0000, type 45 (Firmware Inventory Information), 24 bytes\n"
              "\tFirmware Component Name: BMC Firmware\n"
              "\tFirmware Version: Bad Index\n"
              "\tVersion Format: MAJOR.MINOR\n"
              "\tFirmware ID: Bad Index\n"
              "\tFirmware ID Format: UEFI ESRT FwClass GUID or UEFI Firmware Management Protocol "
              "ImageTypeId, as a string\n"
              "\tRelease Date: Bad Index\n"
              "\tManufacturer: Bad Index\n"
              "\tLowest Supported Firmware Version: Bad Index\n"
              "\tImage Size: Unknown\n"
              "\tCharacteristics: None\n"
              "\tState: Unknown\n"
              "\tNumber of Associated Components: 0\n"
              "\tAssociated Component Handles: None\n");
}

TEST(FirmwareInventoryFieldsTest, CodesRangesAndUnknownSize) {
    Codes c;
    c.version_format = 0x80; // vendor
    c.id_format = 0x02;      // reserved
    c.image_size = ~0ull;
    // Sets bits 2 and 15, which have no names and are listed by number.
    c.characteristics = 0x8004; // reserved bits
    c.state = 0x00;             // reserved
    EXPECT_EQ(json_of(table_of(45, inventory(c, 0, {}), kStrings)),
              inventory_json(
                  24,
                  R"j("version_format":{"code":128,"name":"BIOS Vendor/OEM-specific"},)j"
                  R"j("firmware_id":"{6d1f2a3b-9c4e-4f5a-8b7c-0123456789ab}",)j"
                  R"j("firmware_id_format":{"code":2,"name":null},)j"
                  R"j("release_date":"2024-03-15T00:00:00Z",)j"
                  R"j("manufacturer":"Kestrel Firmware Inc.",)j"
                  R"j("lowest_supported_firmware_version":"4.00","image_size_bytes":null,)j"
                  R"j("characteristics":["bit 2","bit 15"],"state":{"code":0,"name":null})j",
                  R"j(,"number_of_associated_components":0,"associated_component_handles":[])j"));
    struct Format {
        uint8_t code;
        const char *version, *id;
    };
    // The two format fields share some codes but not all names: 2 and 3 are named for the version
    // only. Together with 0x80 above, 0x7F and 0xFF check both ends of the vendor range.
    const Format formats[] = {
        {0x00, R"j({"code":0,"name":"Free-form string"})j",
         R"j({"code":0,"name":"Free-form string"})j"},
        {0x02, R"j({"code":2,"name":"32-bit hexadecimal string"})j", R"j({"code":2,"name":null})j"},
        {0x03, R"j({"code":3,"name":"64-bit hexadecimal string"})j", R"j({"code":3,"name":null})j"},
        {0x04, R"j({"code":4,"name":null})j", R"j({"code":4,"name":null})j"},
        {0x7F, R"j({"code":127,"name":null})j", R"j({"code":127,"name":null})j"},
        {0xFF, R"j({"code":255,"name":"BIOS Vendor/OEM-specific"})j",
         R"j({"code":255,"name":"BIOS Vendor/OEM-specific"})j"},
    };
    for (const Format &f : formats) {
        SCOPED_TRACE(int(f.code));
        Codes codes;
        // One code goes into both fields, so each row checks the two name tables at once.
        codes.version_format = codes.id_format = f.code;
        EXPECT_EQ(json_of(table_of(45, inventory(codes, 0, {}), kStrings)),
                  inventory_json(24,
                                 std::string(R"j("version_format":)j") + f.version +
                                     R"j(,"firmware_id":"{6d1f2a3b-9c4e-4f5a-8b7c-0123456789ab}",)j"
                                     R"j("firmware_id_format":)j" +
                                     f.id +
                                     R"j(,"release_date":"2024-03-15T00:00:00Z",)j"
                                     R"j("manufacturer":"Kestrel Firmware Inc.",)j"
                                     R"j("lowest_supported_firmware_version":"4.00",)j"
                                     R"j("image_size_bytes":33554432,)j"
                                     R"j("characteristics":["Updatable","Write-Protect"],)j"
                                     R"j("state":{"code":4,"name":"Enabled"})j",
                                 R"j(,"number_of_associated_components":0,)j"
                                 R"j("associated_component_handles":[])j"));
    }
    // Codes 0 and 4 are not in this list; the reserved-values check above and kCodes cover them.
    const std::pair<uint8_t, const char *> states[] = {
        {1, "Other"},          {2, "Unknown"},      {3, "Disabled"},           {5, "Absent"},
        {6, "StandbyOffline"}, {7, "StandbySpare"}, {8, "UnavailableOffline"},
    };
    for (const auto &[code, name] : states) {
        SCOPED_TRACE(name);
        Codes codes;
        codes.state = code;
        std::string members = kCodes;
        // Swaps only the state object, since code 4 occurs nowhere else in kCodes. If the text
        // were not found, replace would throw out_of_range rather than leave the string unchanged.
        members.replace(members.find(R"j({"code":4,"name":"Enabled"})j"),
                        std::strlen(R"j({"code":4,"name":"Enabled"})j"),
                        R"j({"code":)j" + std::to_string(code) + R"j(,"name":")j" + name + "\"}");
        EXPECT_EQ(json_of(table_of(45, inventory(codes, 0, {}), kStrings)),
                  inventory_json(24, members,
                                 R"j(,"number_of_associated_components":0,)j"
                                 R"j("associated_component_handles":[])j"));
    }
}

TEST(FirmwareInventoryFieldsTest, ShortStructureStopsAtItsLength) {
    const Fields full = inventory({}, 2, {0x0100, 0x0B00});
    // Length 0x17 ends just before the count byte at offset 0x17. The 19 bytes kept run from the
    // first string number to the state at 0x16.
    const std::vector<uint8_t> cut(full.data().begin(), full.data().begin() + 0x17 - 4);
    // With an empty tail, the count and the list are both absent, whereas a stored count of 0
    // gives an empty list.
    EXPECT_EQ(json_of(table_of(45, Fields().bytes(cut), kStrings)),
              inventory_json(0x17, kCodes, ""));
}

} // namespace
} // namespace veltrac::testing
