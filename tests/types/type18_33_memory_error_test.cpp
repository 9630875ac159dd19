// SPDX-License-Identifier: MIT
// 32-bit and 64-bit Memory Error Information (types 18 and 33).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The fragment of either type; `width` is "32" or "64".
std::string fragment(const std::string &width, const std::string &type,
                     const std::string &granularity, const std::string &operation,
                     const std::string &syndrome, const std::string &array_address,
                     const std::string &device_address, const std::string &resolution) {
    // The element name is built once so the opening and closing tags agree; "32" gives
    // `MemoryErrorInformation_32Bit`.
    const std::string element = "MemoryErrorInformation_" + width + "Bit";
    // The number texts go in unchanged, so the caller supplies them exactly as each type prints
    // them: decimal with a trailing space for type 18 ("64 "), bare hexadecimal for type 33
    // ("40"). The tabs between the elements are part of the comparison too.
    return "<" + element + ">\t\t<ErrorType>" + type + "</ErrorType>\t\t<ErrorGranularity>" +
           granularity + "</ErrorGranularity>\t\t<ErrorOperation>" + operation +
           "</ErrorOperation>\t\t<VendorSyndrome>" + syndrome +
           "</VendorSyndrome>\t\t<MemoryArrayErrorAddress>" + array_address +
           "</MemoryArrayErrorAddress>\t\t<DeviceErrorAddress>" + device_address +
           "</DeviceErrorAddress>\t\t<ErrorResolution>" + resolution + "</ErrorResolution>\t\t</" +
           element + ">";
}

// Builds what follows the 4-byte header of a type 18 structure: three code bytes and four double
// words, 3 + 16 = 19 bytes, which gives the length of 23 that the tests expect.
Fields error32(uint8_t type, uint8_t granularity, uint8_t operation, uint32_t syndrome,
               uint32_t array_address, uint32_t device_address, uint32_t resolution) {
    // The order of the calls is the byte layout. The codes take offsets 4 to 6, the syndrome
    // starts at 7, the array address at 11, the device address at 15 and the resolution at 19.
    return Fields{type, granularity, operation}
        .u32(syndrome)
        .u32(array_address)
        .u32(device_address)
        .u32(resolution);
}

// The type 33 counterpart of `error32`. Just the two addresses grow to quad words, while the
// syndrome and the resolution stay double words: 3 + 4 + 8 + 8 + 4 = 27 bytes, or 31 with the
// header.
Fields error64(uint8_t type, uint8_t granularity, uint8_t operation, uint32_t syndrome,
               uint64_t array_address, uint64_t device_address, uint32_t resolution) {
    // The syndrome still starts at offset 7, but the array address fills 11 to 18, the device
    // address 19 to 26 and the resolution 27 to 30. The cut lengths further down depend on these
    // offsets.
    return Fields{type, granularity, operation}
        .u32(syndrome)
        .u64(array_address)
        .u64(device_address)
        .u32(resolution);
}

// Checks one table both ways: as the printed fragment and as the filled record.
TEST(MemoryError32Test, FullStructure) {
    // The syndrome 4660 comes out in decimal, the array address 0x00012345 as 74565, and the
    // device address 0x80000000 as the text "Unknown" instead of a number.
    const std::vector<uint8_t> table =
        table_of(18, error32(0x07, 0x03, 0x03, 4660, 0x00012345, 0x80000000, 64));
    EXPECT_EQ(fragments_of(table), fragment("32", "Double-bit error", "Device level", "Read",
                                            "4660 ", "74565 ", "Unknown", "64 "));
    // The type 18 record keeps its numbers as finished text, so the trailing space and "Unknown"
    // are already in the record before any XML is formed.
    const auto r = record_of<Type18Record>(table, 18);
    EXPECT_STREQ(r.ErrorType, "Double-bit error");
    EXPECT_STREQ(r.VendorSyndrome, "4660 ");
    EXPECT_STREQ(r.DeviceErrorAddress, "Unknown");
    EXPECT_STREQ(r.ErrorResolution, "64 ");
}

TEST(MemoryError32Test, NoErrorAsFirmwareReportsIt) {
    // Type "OK", granularity and operation unknown, nothing else reported.
    EXPECT_EQ(
        fragments_of(
            table_of(18, error32(0x03, 0x02, 0x02, 0, 0x80000000, 0x80000000, 0x80000000))),
        fragment("32", "Ok", "UnKnown", "UnKnown", "Unknown", "Unknown", "Unknown", "Unknown"));
}

// Each value goes into all four double words at once, so a single case shows how the syndrome and
// the other three fields treat the same bits.
TEST(MemoryError32Test, ReservedValuesDifferBetweenSyndromeAndAddresses) {
    struct Case {
        uint32_t value;
        std::string syndrome; // as the vendor syndrome
        std::string address;  // as each address and the resolution
    };
    // The reserved values are exact matches, not a test of the top bit: 0x80000000 is unknown as
    // an address, yet its neighbours 0x7FFFFFFF and 0x80000001 print as numbers. Values above
    // 0x7FFFFFFF must print unsigned, as in 4294967295.
    const Case cases[] = {
        {0, "Unknown", "0 "},
        {1, "1 ", "1 "},
        {0x7FFFFFFF, "2147483647 ", "2147483647 "},
        {0x80000000, "2147483648 ", "Unknown"},
        {0x80000001, "2147483649 ", "2147483649 "},
        {0xFFFFFFFF, "4294967295 ", "4294967295 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // All three codes stay at 1 ("Other"), so a mismatch here points at the number fields.
        EXPECT_EQ(
            fragments_of(table_of(18, error32(1, 1, 1, c.value, c.value, c.value, c.value))),
            fragment("32", "Other", "Other", "Other", c.syndrome, c.address, c.address, c.address));
    }
}

// Runs the same codes through both types, which share their texts except where the type 33 record
// is too short for one.
TEST(MemoryErrorTest, CodesOfBothTypes) {
    struct Case {
        uint8_t type, granularity, operation;
        std::string type_text, granularity_text, operation_text;
    };
    // Code 0 gives an empty text. The row 0x0F, 0x05, 0x06 holds the first code past the end of
    // each table, and 0xFF the largest byte; both give the code in two hexadecimal digits.
    const Case cases[] = {
        {0, 0, 0, "", "", ""},
        {0x0C, 0x04, 0x05, "Corrected single-bit error", "Memory partition level", "Partial write"},
        {0x03, 0x02, 0x03, "Ok", "UnKnown", "Read"},
        {0x0E, 0x01, 0x04, "UnCorrected error", "Other", "Write"},
        {0x0F, 0x05, 0x06, "Out of spec (0x0f)", "Out of spec (0x05)", "Out of spec (0x06)"},
        {0xFF, 0xFF, 0xFF, "Out of spec (0xff)", "Out of spec (0xff)", "Out of spec (0xff)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type_text);
        const std::vector<uint8_t> table18 =
            table_of(18, error32(c.type, c.granularity, c.operation, 0, 0, 0, 0));
        const auto r18 = record_of<Type18Record>(table18, 18);
        // The expected side is a `std::string`, so `EXPECT_EQ` compares characters here and not
        // addresses. With two C strings it would have to be `EXPECT_STREQ`.
        EXPECT_EQ(r18.ErrorType, c.type_text);
        EXPECT_EQ(r18.ErrorGranularity, c.granularity_text);
        EXPECT_EQ(r18.ErrorOperation, c.operation_text);
        // With all four numbers zero, type 18 prints "Unknown" for the syndrome but "0 " for the
        // addresses and the resolution. Type 33 below prints a plain "0" for all four.
        EXPECT_EQ(fragments_of(table18), fragment("32", c.type_text, c.granularity_text,
                                                  c.operation_text, "Unknown", "0 ", "0 ", "0 "));
        const std::vector<uint8_t> table33 =
            table_of(33, error64(c.type, c.granularity, c.operation, 0, 0, 0, 0));
        const auto r33 = record_of<Type33Record>(table33, 33);
        // Type 33 keeps 24 characters of each text.
        EXPECT_EQ(r33.ErrorType, c.type_text.substr(0, 24));
        // The longest granularity text, "Memory partition level", has 22 characters and fits
        // uncut. "Corrected single-bit error" has 26 and loses its last two.
        EXPECT_EQ(r33.ErrorGranularity, c.granularity_text);
        EXPECT_EQ(r33.ErrorOperation, c.operation_text);
        EXPECT_EQ(fragments_of(table33),
                  fragment("64", c.type_text.substr(0, 24), c.granularity_text, c.operation_text,
                           "0", "0", "0", "0"));
    }
}

// Type 33 prints its numbers in hexadecimal without prefix, leading zeros or trailing space, so
// 0x000000012345ABCD becomes "12345abcd". The error type shows the 24-character cut.
TEST(MemoryError64Test, FullStructure) {
    const std::vector<uint8_t> table = table_of(
        33, error64(0x0C, 0x03, 0x02, 0x1234, 0x000000012345ABCD, 0x8000000000000000, 0x40));
    EXPECT_EQ(fragments_of(table),
              fragment("64", "Corrected single-bit err", "Device level", "UnKnown", "1234",
                       "12345abcd", "8000000000000000", "40"));
    const auto r = record_of<Type33Record>(table, 33);
    // Unlike type 18, this record holds the addresses as numbers. The `u` suffix keeps the
    // comparison unsigned on both sides.
    EXPECT_EQ(r.MemoryArrayErrorAddress, 0x000000012345ABCDu);
    EXPECT_EQ(r.DeviceErrorAddress, 0x8000000000000000u);
}

// Values that other outputs treat as unknown, such as a syndrome of 0, stay plain numbers in the
// type 33 fragment. The JSON and text outputs tested further down do turn them into null and
// "Unknown".
TEST(MemoryError64Test, NumbersPrintAsStoredWithoutReservedTexts) {
    const std::vector<uint8_t> table =
        table_of(33, error64(0x03, 0x02, 0x02, 0, 0x80000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF));
    EXPECT_EQ(fragments_of(table), fragment("64", "Ok", "UnKnown", "UnKnown", "0", "80000000",
                                            "ffffffffffffffff", "ffffffff"));
}

TEST(MemoryError64Test, DoubleWordsAreZeroExtended) {
    // All bits set everywhere: the syndrome and the resolution are double
    // words and take nothing from the bytes behind them.
    const std::vector<uint8_t> table =
        TableBuilder()
            .add_with_length(33, 31,
                             error64(1, 1, 1, 0xFFFFFFFF, UINT64_MAX, UINT64_MAX, 0xFFFFFFFF)
                                 .bytes({0xFF, 0xFF, 0xFF, 0xFF}))
            .bytes();
    // The structure says 31 bytes, but four more 0xFF bytes follow its resolution, and the
    // syndrome is followed by an all-ones address. Reading either field as a quad word would give
    // 0xFFFFFFFFFFFFFFFF and fail the next two checks.
    const auto r = record_of<Type33Record>(table, 33);
    EXPECT_EQ(r.VendorSyndrome, 0xFFFFFFFFu);
    EXPECT_EQ(r.ErrorResolution, 0xFFFFFFFFu);
    // The double words must print eight digits and the addresses sixteen, so a value widened on
    // the way to the text would show here as well.
    EXPECT_EQ(fragments_of(table), fragment("64", "Other", "Other", "Other", "ffffffff",
                                            "ffffffffffffffff", "ffffffffffffffff", "ffffffff"));
}

// Calls the fill and format functions directly, in that order: the formatter works from the record
// that the fill call has just written.
TEST(MemoryErrorTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image18 = table_of(18, error32(5, 3, 4, 7, 0x10, 0x20, 0x30));
    Type18Record r18;
    // The record starts with a nonzero pattern, so a text that the fill call failed to write or
    // terminate would show up in the fragment.
    std::memset(&r18, 0x33, sizeof r18);
    // The second argument is the size of the whole image, the third the structure's own length
    // with its header, 23 for type 18 and 31 for type 33.
    FillType18(image18.data(), static_cast<int32_t>(image18.size()), 23, &r18);
    FormXMLString_Type18(&r18);
    // `szXMLTags` is shared by the formatters, so the type 18 text has to be checked before the
    // type 33 call replaces it.
    EXPECT_EQ(std::string(szXMLTags),
              fragment("32", "Parity error", "Device level", "Write", "7 ", "16 ", "32 ", "48 "));
    // The same values as above show the two number formats side by side: 0x10 is "16 " in type 18
    // and "10" in type 33.
    const std::vector<uint8_t> image33 = table_of(33, error64(5, 3, 4, 7, 0x10, 0x20, 0x30));
    Type33Record r33;
    std::memset(&r33, 0x33, sizeof r33);
    FillType33(image33.data(), static_cast<int32_t>(image33.size()), 31, &r33);
    FormXMLString_Type33(&r33);
    EXPECT_EQ(std::string(szXMLTags),
              fragment("64", "Parity error", "Device level", "Write", "7", "10", "20", "30"));
}

// The first `length` bytes of a structure, as a table of their own.
std::vector<uint8_t> cut(uint8_t type, const Fields &fields, uint8_t length) {
    // The field bytes do not include the 4-byte header, while `length` does, hence the
    // subtraction. A length below 4 would wrap around to a huge unsigned size, and one past the
    // full structure would append zero bytes.
    std::vector<uint8_t> bytes = fields.data();
    bytes.resize(length - 4u);
    Fields f;
    f.bytes(bytes);
    // The length byte is made from the shortened data, so it agrees with what is stored. This
    // differs from `add_with_length`, where the bytes behind the stated length are still the
    // structure's own.
    return table_of(type, f);
}

// Used at full length and cut short. Apart from the unknown device address the values are distinct
// and nonzero, so a field read in part would not match. The expected JSON texts repeat them in
// decimal, for instance 0x00C0FFEE as 12648430, and must change with them.
const Fields kError32 = error32(0x0E, 0x03, 0x05, 0x00C0FFEE, 0x00123400, 0x80000000, 4096);
const Fields kError64 =
    error64(0x0C, 0x04, 0x04, 0xDEADBEEF, 0x0000012345678000, 0x8000000000000000, 64);

// The JSON gives plain decimal numbers and null for unknown, while the text block prints
// hexadecimal and scaled sizes, 4096 becoming "4 KB". Code 14 reads "Uncorrectable error" in both,
// not "UnCorrected error" as in the XML fragment.
TEST(MemoryErrorFieldsTest, ThirtyTwoBitErrorAtTheFullLength) {
    const std::vector<uint8_t> table = table_of(18, kError32);
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":18,"name":"32-Bit Memory Error Information","length":23,)j"
              R"j("error_type":{"code":14,"name":"Uncorrectable error"},)j"
              R"j("error_granularity":{"code":3,"name":"Device level"},)j"
              R"j("error_operation":{"code":5,"name":"Partial write"},)j"
              R"j("vendor_syndrome":12648430,"memory_array_error_address":1192960,)j"
              R"j("device_error_address":null,"error_resolution_bytes":4096})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 18 (32-Bit Memory Error Information), 23 bytes\n"
                              "\tError Type: Uncorrectable error\n"
                              "\tError Granularity: Device level\n"
                              "\tError Operation: Partial write\n"
                              "\tVendor Syndrome: 0xc0ffee\n"
                              "\tMemory Array Error Address: 0x123400\n"
                              "\tDevice Error Address: Unknown\n"
                              "\tError Resolution: 4 KB\n");
}

// The syndrome 0xDEADBEEF and the array address 0x12345678000 both exceed a signed 32-bit number,
// so this also checks that neither is cut or turned negative. A resolution of 64 stays in bytes.
TEST(MemoryErrorFieldsTest, SixtyFourBitErrorAtTheFullLength) {
    const std::vector<uint8_t> table = table_of(33, kError64);
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":33,"name":"64-Bit Memory Error Information","length":31,)j"
              R"j("error_type":{"code":12,"name":"Corrected single-bit error"},)j"
              R"j("error_granularity":{"code":4,"name":"Memory partition level"},)j"
              R"j("error_operation":{"code":4,"name":"Write"},)j"
              R"j("vendor_syndrome":3735928559,"memory_array_error_address":1250999894016,)j"
              R"j("device_error_address":null,"error_resolution_bytes":64})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 33 (64-Bit Memory Error Information), 31 bytes\n"
                              "\tError Type: Corrected single-bit error\n"
                              "\tError Granularity: Memory partition level\n"
                              "\tError Operation: Write\n"
                              "\tVendor Syndrome: 0xdeadbeef\n"
                              "\tMemory Array Error Address: 0x12345678000\n"
                              "\tDevice Error Address: Unknown\n"
                              "\tError Resolution: 64 bytes\n");
}

TEST(MemoryErrorFieldsTest, UnknownValuesOfEachWidth) {
    // The syndrome is unknown at 0; the double-word addresses and both
    // resolutions at 0x80000000, the quad-word addresses only at
    // 0x8000000000000000.
    struct Case {
        uint8_t type;
        Fields fields;
        // Holds just the four number fields; the test puts the common start in front and the
        // closing brace behind.
        const char *json;
        const char *text;
    };
    // The rows pair each reserved value with a value that must stay a number. A type 33 address of
    // 0x80000000 is 2147483648 while the resolution with the same bits is null, and zero is a
    // known address and a known size.
    const Case cases[] = {
        {18, error32(0x03, 0x02, 0x02, 0, 0x80000000, 0x7FFFFFFF, 0x80000000),
         R"j("vendor_syndrome":null,"memory_array_error_address":null,)j"
         R"j("device_error_address":2147483647,"error_resolution_bytes":null)j",
         "\tVendor Syndrome: Unknown\n"
         "\tMemory Array Error Address: Unknown\n"
         "\tDevice Error Address: 0x7fffffff\n"
         "\tError Resolution: Unknown\n"},
        {18, error32(0x03, 0x02, 0x02, 0x80000000, 0, 0xFFFFFFFF, 0),
         R"j("vendor_syndrome":2147483648,"memory_array_error_address":0,)j"
         R"j("device_error_address":4294967295,"error_resolution_bytes":0)j",
         "\tVendor Syndrome: 0x80000000\n"
         "\tMemory Array Error Address: 0x0\n"
         "\tDevice Error Address: 0xffffffff\n"
         "\tError Resolution: 0 bytes\n"},
        {33, error64(0x03, 0x02, 0x02, 0, 0x80000000, 0x8000000000000000, 0x80000000),
         R"j("vendor_syndrome":null,"memory_array_error_address":2147483648,)j"
         R"j("device_error_address":null,"error_resolution_bytes":null)j",
         "\tVendor Syndrome: Unknown\n"
         "\tMemory Array Error Address: 0x80000000\n"
         "\tDevice Error Address: Unknown\n"
         "\tError Resolution: Unknown\n"},
        {33, error64(0x03, 0x02, 0x02, 0xFFFFFFFF, UINT64_MAX, 0x8000000000000001, 0xFFFFFFFF),
         R"j("vendor_syndrome":4294967295,"memory_array_error_address":18446744073709551615,)j"
         R"j("device_error_address":9223372036854775809,"error_resolution_bytes":4294967295)j",
         "\tVendor Syndrome: 0xffffffff\n"
         "\tMemory Array Error Address: 0xffffffffffffffff\n"
         "\tDevice Error Address: 0x8000000000000001\n"
         "\tError Resolution: 4294967295 bytes\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::vector<uint8_t> table = table_of(c.type, c.fields);
        const std::string name =
            c.type == 18 ? "32-Bit Memory Error Information" : "64-Bit Memory Error Information";
        const std::string length = c.type == 18 ? "23" : "31";
        // All rows use the codes 3, 2 and 2, so the start of the object differs by type, name and
        // length alone. `std::to_string` is needed because a `uint8_t` added to a string would go
        // in as a character.
        EXPECT_EQ(json_of(table), R"j({"handle":0,"type":)j" + std::to_string(c.type) +
                                      R"j(,"name":")j" + name + R"j(","length":)j" + length +
                                      R"j(,"error_type":{"code":3,"name":"OK"},)j"
                                      R"j("error_granularity":{"code":2,"name":"Unknown"},)j"
                                      R"j("error_operation":{"code":2,"name":"Unknown"},)j" +
                                      c.json + "}");
        EXPECT_EQ(text_of(table), "Handle 0x0000, type " + std::to_string(c.type) + " (" + name +
                                      "), " + length +
                                      " bytes\n"
                                      "\tError Type: OK\n"
                                      "\tError Granularity: Unknown\n"
                                      "\tError Operation: Unknown\n" +
                                      c.text);
    }
}

// A code without a name keeps its number in the JSON and gets a null name. That includes 0, which
// the XML fragment prints as an empty text.
TEST(MemoryErrorFieldsTest, CodesCompleteToTheLatestVersion) {
    struct Case {
        uint8_t type, granularity, operation;
        const char *json;
    };
    const Case cases[] = {
        {0x00, 0x00, 0x00,
         R"j("error_type":{"code":0,"name":null},"error_granularity":{"code":0,"name":null},)j"
         R"j("error_operation":{"code":0,"name":null})j"},
        {0x01, 0x01, 0x01,
         R"j("error_type":{"code":1,"name":"Other"},)j"
         R"j("error_granularity":{"code":1,"name":"Other"},)j"
         R"j("error_operation":{"code":1,"name":"Other"})j"},
        {0x04, 0x02, 0x03,
         R"j("error_type":{"code":4,"name":"Bad read"},)j"
         R"j("error_granularity":{"code":2,"name":"Unknown"},)j"
         R"j("error_operation":{"code":3,"name":"Read"})j"},
        {0x0D, 0x04, 0x05,
         R"j("error_type":{"code":13,"name":"Corrected error"},)j"
         R"j("error_granularity":{"code":4,"name":"Memory partition level"},)j"
         R"j("error_operation":{"code":5,"name":"Partial write"})j"},
        {0x0F, 0x05, 0x06,
         R"j("error_type":{"code":15,"name":null},"error_granularity":{"code":5,"name":null},)j"
         R"j("error_operation":{"code":6,"name":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        for (const uint8_t type : {18, 33}) {
            // The numbers 1 to 4 differ from each other, so two fields read in the wrong order
            // would be noticed, and none of them is a reserved value.
            const Fields f = type == 18 ? error32(c.type, c.granularity, c.operation, 1, 2, 3, 4)
                                        : error64(c.type, c.granularity, c.operation, 1, 2, 3, 4);
            // The literals of each branch join before the condition picks one, and the
            // `std::string` around the result makes the following `+` a string concatenation
            // instead of an addition on pointers.
            EXPECT_EQ(
                json_of(table_of(type, f)),
                std::string(type == 18
                                ? R"j({"handle":0,"type":18,)j"
                                  R"j("name":"32-Bit Memory Error Information","length":23,)j"
                                : R"j({"handle":0,"type":33,)j"
                                  R"j("name":"64-Bit Memory Error Information","length":31,)j") +
                    c.json +
                    R"j(,"vendor_syndrome":1,"memory_array_error_address":2,)j"
                    R"j("device_error_address":3,"error_resolution_bytes":4})j");
        }
    }
    // The text block has no null, so it prints an unnamed code as "Out of spec" with two
    // hexadecimal digits, for code 0 too.
    EXPECT_EQ(text_of(table_of(18, error32(0x0F, 0x00, 0xFF, 1, 2, 3, 4))),
              "Handle 0x0000, type 18 (32-Bit Memory Error Information), 23 bytes\n"
              "\tError Type: Out of spec (0x0f)\n"
              "\tError Granularity: Out of spec (0x00)\n"
              "\tError Operation: Out of spec (0xff)\n"
              "\tVendor Syndrome: 0x1\n"
              "\tMemory Array Error Address: 0x2\n"
              "\tDevice Error Address: 0x3\n"
              "\tError Resolution: 4 bytes\n");
}

// Absent and unknown are different results: a field past the length has no key at all, while a
// whole field with a reserved value has its key with null.
TEST(MemoryErrorFieldsTest, CutStructuresKeepTheFieldsTheyHoldWhole) {
    // A field needs all its bytes inside: a quad word that the length cuts
    // is absent, not read in part.
    struct Case {
        uint8_t type, length;
        const char *json;
    };
    // Most lengths stop one byte short of a field's end. In type 18 the syndrome ends at offset 10
    // and the resolution at 22; in type 33 the array address ends at 18 and the resolution at 30.
    // Length 27 stops exactly behind the device address, so that field is still reported and the
    // resolution is not.
    const Case cases[] = {
        {18, 10,
         R"j(,"error_type":{"code":14,"name":"Uncorrectable error"},)j"
         R"j("error_granularity":{"code":3,"name":"Device level"},)j"
         R"j("error_operation":{"code":5,"name":"Partial write"})j"},
        {18, 22,
         R"j(,"error_type":{"code":14,"name":"Uncorrectable error"},)j"
         R"j("error_granularity":{"code":3,"name":"Device level"},)j"
         R"j("error_operation":{"code":5,"name":"Partial write"},)j"
         R"j("vendor_syndrome":12648430,"memory_array_error_address":1192960,)j"
         R"j("device_error_address":null)j"},
        {33, 18,
         R"j(,"error_type":{"code":12,"name":"Corrected single-bit error"},)j"
         R"j("error_granularity":{"code":4,"name":"Memory partition level"},)j"
         R"j("error_operation":{"code":4,"name":"Write"},)j"
         R"j("vendor_syndrome":3735928559)j"},
        {33, 27,
         R"j(,"error_type":{"code":12,"name":"Corrected single-bit error"},)j"
         R"j("error_granularity":{"code":4,"name":"Memory partition level"},)j"
         R"j("error_operation":{"code":4,"name":"Write"},)j"
         R"j("vendor_syndrome":3735928559,"memory_array_error_address":1250999894016,)j"
         R"j("device_error_address":null)j"},
        {33, 30,
         R"j(,"error_type":{"code":12,"name":"Corrected single-bit error"},)j"
         R"j("error_granularity":{"code":4,"name":"Memory partition level"},)j"
         R"j("error_operation":{"code":4,"name":"Write"},)j"
         R"j("vendor_syndrome":3735928559,"memory_array_error_address":1250999894016,)j"
         R"j("device_error_address":null)j"},
    };
    for (const Case &c : cases) {
        // The numbers are turned into text first, since a `uint8_t` sent to a stream prints as a
        // character.
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.length));
        const bool is32 = c.type == 18;
        // The common start ends with the length here, so each expected text begins with its own
        // comma, unlike those of the earlier tests.
        EXPECT_EQ(json_of(cut(c.type, is32 ? kError32 : kError64, c.length)),
                  std::string(is32 ? R"j({"handle":0,"type":18,)j"
                                     R"j("name":"32-Bit Memory Error Information","length":)j"
                                   : R"j({"handle":0,"type":33,)j"
                                     R"j("name":"64-Bit Memory Error Information","length":)j") +
                      std::to_string(c.length) + c.json + "}");
    }
}

} // namespace
} // namespace veltrac::testing
