// SPDX-License-Identifier: MIT
// TPM Device (type 43).

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Builds TPM Device structures from field values, runs them through the decoder and compares the
// JSON and text it prints with literal expectations. The tpm helper lays out the formatted area,
// table_of adds the type and the strings, and head gives the opening of the expected JSON, whose
// length member has to match the bytes laid out. The last test goes through the C interface
// instead: it opens a table, decodes structure 0, looks at the first field, then frees the fields
// and closes the table.
std::string head(unsigned length) {
    return R"j({"handle":0,"type":43,"name":"TPM Device","length":)j" + std::to_string(length) +
           ",";
}

// A TPM of the given family and firmware versions at the SMBIOS 3.8 length
// (31 bytes).
Fields tpm(std::initializer_list<uint8_t> vendor, uint8_t major, uint8_t minor, uint32_t fw1,
           uint32_t fw2, uint8_t description = 1, uint64_t characteristics = 0x18,
           uint32_t oem = 0xDEADBEEF) {
    // The vendor list must hold four bytes, because the later fields simply follow it and would
    // shift otherwise. The sum is then 4 + 1 + 1 + 4 + 4 + 1 + 8 + 4 = 27 bytes, which with the
    // 4-byte header makes the 31 passed to head.
    return Fields()
        .bytes(vendor)
        .u8(major)
        .u8(minor)
        .u32(fw1)
        .u32(fw2)
        .u8(description)
        .u64(characteristics)
        .u32(oem);
}

TEST(TpmDeviceFieldsTest, WholeStructure) {
    // TPM 2.0, firmware 7.85 in Firmware Version 1 (major in the high word).
    const std::vector<uint8_t> table =
        table_of(43, tpm({'I', 'N', 'T', 'C'}, 2, 0, 0x00070055, 0x00123456), {"TPM 2.0 Device"});
    // JSON gives both version words in decimal, the text gives them in hexadecimal without leading
    // zeros: 0x00070055 is 7 * 65536 + 85 = 458837. The default characteristics 0x18 set bits 3
    // and 4, hence two entries.
    EXPECT_EQ(json_of(table),
              head(31) +
                  R"j("vendor_id":"INTC","major_spec_version":2,"minor_spec_version":0,)j"
                  R"j("firmware_version_1":458837,"firmware_version_2":1193046,)j"
                  R"j("firmware_revision":{"major":7,"minor":85},)j"
                  R"j("description":"TPM 2.0 Device","characteristics":[)j"
                  R"j("Family configurable via firmware update",)j"
                  R"j("Family configurable via platform software support, such as BIOS Setup"],)j"
                  R"j("oem_defined":3735928559})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 43 (TPM Device), 31 bytes\n"
                              "\tVendor ID: INTC\n"
                              "\tMajor Spec Version: 2\n"
                              "\tMinor Spec Version: 0\n"
                              "\tFirmware Version 1: 0x70055\n"
                              "\tFirmware Version 2: 0x123456\n"
                              "\tFirmware Revision: 7.85\n"
                              "\tDescription: TPM 2.0 Device\n"
                              "\tCharacteristics:\n"
                              "\t\tFamily configurable via firmware update\n"
                              "\t\tFamily configurable via platform software support, such as "
                              "BIOS Setup\n"
                              "\tOEM-defined: 0xdeadbeef\n");
}

TEST(TpmDeviceFieldsTest, FirmwareRevisionByFamily) {
    struct Case {
        uint8_t major;
        uint32_t fw1;
        // The text carries its own trailing comma, so an empty string removes the member without
        // leaving a stray separator.
        const char *revision; // the firmware_revision member, or empty
    };
    // 0x11030201 is stored low byte first as 01 02 03 11, so the revision is 3 and 0x11 = 17.
    // Family 2 splits by words instead, so 0xFFFF0000 gives 65535 and 0.
    const Case cases[] = {
        // TPM 1.2: a TPM_VERSION, bytes spec major, spec minor, revision
        // major, revision minor.
        {1, 0x11030201, R"j("firmware_revision":{"major":3,"minor":17},)j"},
        {2, 0xFFFF0000, R"j("firmware_revision":{"major":65535,"minor":0},)j"},
        // No layout for other families.
        {0, 0x00010002, ""},
        {3, 0x00010002, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.major));
        EXPECT_EQ(json_of(table_of(43, tpm({'I', 'F', 'X', 0}, c.major, 2, c.fw1, 0, 0, 0x04, 0))),
                  head(31) + R"j("vendor_id":"IFX","major_spec_version":)j" +
                      std::to_string(c.major) + R"j(,"minor_spec_version":2,)j" +
                      R"j("firmware_version_1":)j" + std::to_string(c.fw1) +
                      R"j(,"firmware_version_2":0,)j" + c.revision +
                      R"j("description":null,)j"
                      R"j("characteristics":["TPM Device Characteristics are not supported"],)j"
                      R"j("oem_defined":0})j");
    }
}

TEST(TpmDeviceFieldsTest, VendorIdIsTheTextBeforeTheFirstNul) {
    struct Case {
        std::initializer_list<uint8_t> bytes;
        const char *json;
    };
    const Case cases[] = {
        {{'S', 'T', 'M', ' '}, R"j("STM ")j"},
        {{'I', 'B', 'M', 0}, R"j("IBM")j"},
        {{'N', 0, 'X', 'Y'}, R"j("N")j"},
        {{0, 'A', 'B', 'C'}, "null"},
        // Not text: the writer makes the bytes safe.
        {{'A', 0x01, 0xE9, '"'}, "\"A\\u0001\xEF\xBF\xBD\\\"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::string json = json_of(table_of(43, tpm(c.bytes, 2, 0, 0, 0, 0, 0, 0)));
        // Cuts the output just before the next member, so that only the head and the vendor value
        // are compared.
        EXPECT_EQ(json.substr(0, json.find(R"j(,"major_spec_version")j")),
                  head(31) + R"j("vendor_id":)j" + c.json);
    }
}

TEST(TpmDeviceFieldsTest, CharacteristicsBits) {
    // Bits without a name are printed by number, in rising order: the last value is bit 63 plus
    // 0x43, and 0x43 is bits 0, 1 and 6.
    const std::pair<uint64_t, const char *> cases[] = {
        {0, "[]"},
        {0x04, R"j(["TPM Device Characteristics are not supported"])j"},
        {0x20, R"j(["Family configurable via OEM proprietary mechanism"])j"},
        // Bits 0, 1 and 6 to 63 are reserved.
        {0x8000000000000043ull, R"j(["bit 0","bit 1","bit 6","bit 63"])j"},
    };
    for (const auto &[bits, json] : cases) {
        SCOPED_TRACE(bits);
        EXPECT_EQ(json_of(table_of(43, tpm({'I', 'N', 'T', 'C'}, 2, 0, 0, 0, 0, bits, 0))),
                  head(31) +
                      R"j("vendor_id":"INTC","major_spec_version":2,"minor_spec_version":0,)j"
                      R"j("firmware_version_1":0,"firmware_version_2":0,)j"
                      R"j("firmware_revision":{"major":0,"minor":0},"description":null,)j"
                      R"j("characteristics":)j" +
                      json + R"j(,"oem_defined":0})j");
    }
}

TEST(TpmDeviceFieldsTest, FieldsPastTheLengthAreAbsent) {
    // A structure that ends inside Firmware Version 2: the firmware revision
    // needs only Firmware Version 1.
    std::vector<uint8_t> bytes = tpm({'I', 'N', 'T', 'C'}, 2, 0, 0x00070055, 0x00123456).data();
    // Keeps 13 bytes after the header. Firmware Version 1 ends at offset 0x0D and Firmware Version
    // 2 would fill 0x0E to 0x11, so its last byte is missing and the whole field is dropped.
    bytes.resize(0x11 - 4);
    EXPECT_EQ(json_of(table_of(43, Fields().bytes(bytes))),
              head(17) + R"j("vendor_id":"INTC","major_spec_version":2,"minor_spec_version":0,)j"
                         R"j("firmware_version_1":458837,)j"
                         R"j("firmware_revision":{"major":7,"minor":85}})j");
}

TEST(TpmDeviceFieldsTest, TheVendorIdFieldIsACString) {
    // The four ID bytes lie in the formatted area, followed by the version
    // bytes: the field hands out its own NUL-terminated copy.
    const std::vector<uint8_t> bytes =
        table_of(43, tpm({'I', 'N', 'T', 'C'}, 2, 0, 0x00070055, 0x00123456), {"TPM 2.0 Device"});
    veltrac_table *t = nullptr;
    ASSERT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, 0, &t), VELTRAC_OK);
    veltrac_field *fields = nullptr;
    size_t count = 0;
    ASSERT_EQ(veltrac_decode(t, 0, &fields, &count), VELTRAC_OK);
    ASSERT_GT(count, 0u);
    EXPECT_STREQ(fields[0].key, "vendor_id");
    EXPECT_EQ(fields[0].kind, VELTRAC_KIND_TEXT);
    // The size leaves out the terminator. Without a copy, the character after C would be the major
    // version byte, 2, and the string comparison below would fail.
    EXPECT_EQ(fields[0].size, 4u);
    EXPECT_STREQ(fields[0].text, "INTC");
    // The array from veltrac_decode is released by the caller with std::free; the table has its
    // own close call.
    std::free(fields);
    veltrac_close(t);
}

} // namespace
} // namespace veltrac::testing
