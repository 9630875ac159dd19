// 32-bit and 64-bit Memory Error Information (types 18 and 33).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

// The fragment of either type; `width` is "32" or "64".
std::string fragment(const std::string &width, const std::string &type,
                     const std::string &granularity, const std::string &operation,
                     const std::string &syndrome, const std::string &array_address,
                     const std::string &device_address, const std::string &resolution) {
    const std::string element = "MemoryErrorInformation_" + width + "Bit";
    return "<" + element + ">\t\t<ErrorType>" + type + "</ErrorType>\t\t<ErrorGranularity>" +
           granularity + "</ErrorGranularity>\t\t<ErrorOperation>" + operation +
           "</ErrorOperation>\t\t<VendorSyndrome>" + syndrome +
           "</VendorSyndrome>\t\t<MemoryArrayErrorAddress>" + array_address +
           "</MemoryArrayErrorAddress>\t\t<DeviceErrorAddress>" + device_address +
           "</DeviceErrorAddress>\t\t<ErrorResolution>" + resolution + "</ErrorResolution>\t\t</" +
           element + ">";
}

Fields error32(uint8_t type, uint8_t granularity, uint8_t operation, uint32_t syndrome,
               uint32_t array_address, uint32_t device_address, uint32_t resolution) {
    return Fields{type, granularity, operation}
        .u32(syndrome)
        .u32(array_address)
        .u32(device_address)
        .u32(resolution);
}

Fields error64(uint8_t type, uint8_t granularity, uint8_t operation, uint32_t syndrome,
               uint64_t array_address, uint64_t device_address, uint32_t resolution) {
    return Fields{type, granularity, operation}
        .u32(syndrome)
        .u64(array_address)
        .u64(device_address)
        .u32(resolution);
}

TEST(MemoryError32Test, FullStructure) {
    const std::vector<uint8_t> table =
        table_of(18, error32(0x07, 0x03, 0x03, 4660, 0x00012345, 0x80000000, 64));
    EXPECT_EQ(fragments_of(table), fragment("32", "Double-bit error", "Device level", "Read",
                                            "4660 ", "74565 ", "Unknown", "64 "));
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

TEST(MemoryError32Test, ReservedValuesDifferBetweenSyndromeAndAddresses) {
    struct Case {
        uint32_t value;
        std::string syndrome; // as the vendor syndrome
        std::string address;  // as each address and the resolution
    };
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
        EXPECT_EQ(
            fragments_of(table_of(18, error32(1, 1, 1, c.value, c.value, c.value, c.value))),
            fragment("32", "Other", "Other", "Other", c.syndrome, c.address, c.address, c.address));
    }
}

TEST(MemoryErrorTest, CodesOfBothTypes) {
    struct Case {
        uint8_t type, granularity, operation;
        std::string type_text, granularity_text, operation_text;
    };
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
        EXPECT_EQ(r18.ErrorType, c.type_text);
        EXPECT_EQ(r18.ErrorGranularity, c.granularity_text);
        EXPECT_EQ(r18.ErrorOperation, c.operation_text);
        EXPECT_EQ(fragments_of(table18), fragment("32", c.type_text, c.granularity_text,
                                                  c.operation_text, "Unknown", "0 ", "0 ", "0 "));
        const std::vector<uint8_t> table33 =
            table_of(33, error64(c.type, c.granularity, c.operation, 0, 0, 0, 0));
        const auto r33 = record_of<Type33Record>(table33, 33);
        // Type 33 keeps 24 characters of each text.
        EXPECT_EQ(r33.ErrorType, c.type_text.substr(0, 24));
        EXPECT_EQ(r33.ErrorGranularity, c.granularity_text);
        EXPECT_EQ(r33.ErrorOperation, c.operation_text);
        EXPECT_EQ(fragments_of(table33),
                  fragment("64", c.type_text.substr(0, 24), c.granularity_text, c.operation_text,
                           "0", "0", "0", "0"));
    }
}

TEST(MemoryError64Test, FullStructure) {
    const std::vector<uint8_t> table = table_of(
        33, error64(0x0C, 0x03, 0x02, 0x1234, 0x000000012345ABCD, 0x8000000000000000, 0x40));
    EXPECT_EQ(fragments_of(table),
              fragment("64", "Corrected single-bit err", "Device level", "UnKnown", "1234",
                       "12345abcd", "8000000000000000", "40"));
    const auto r = record_of<Type33Record>(table, 33);
    EXPECT_EQ(r.MemoryArrayErrorAddress, 0x000000012345ABCDu);
    EXPECT_EQ(r.DeviceErrorAddress, 0x8000000000000000u);
}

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
    const auto r = record_of<Type33Record>(table, 33);
    EXPECT_EQ(r.VendorSyndrome, 0xFFFFFFFFu);
    EXPECT_EQ(r.ErrorResolution, 0xFFFFFFFFu);
    EXPECT_EQ(fragments_of(table), fragment("64", "Other", "Other", "Other", "ffffffff",
                                            "ffffffffffffffff", "ffffffffffffffff", "ffffffff"));
}

TEST(MemoryErrorTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image18 = table_of(18, error32(5, 3, 4, 7, 0x10, 0x20, 0x30));
    Type18Record r18;
    std::memset(&r18, 0x33, sizeof r18);
    FillType18(image18.data(), static_cast<int32_t>(image18.size()), 23, &r18);
    FormXMLString_Type18(&r18);
    EXPECT_EQ(std::string(szXMLTags),
              fragment("32", "Parity error", "Device level", "Write", "7 ", "16 ", "32 ", "48 "));
    const std::vector<uint8_t> image33 = table_of(33, error64(5, 3, 4, 7, 0x10, 0x20, 0x30));
    Type33Record r33;
    std::memset(&r33, 0x33, sizeof r33);
    FillType33(image33.data(), static_cast<int32_t>(image33.size()), 31, &r33);
    FormXMLString_Type33(&r33);
    EXPECT_EQ(std::string(szXMLTags),
              fragment("64", "Parity error", "Device level", "Write", "7", "10", "20", "30"));
}

} // namespace
} // namespace veltrac::testing
