// SPDX-License-Identifier: MIT
// Management Device Threshold Data (type 36).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks the six 16-bit thresholds of a type 36 structure in the XML fragment with its
// Type36Record, and in the JSON and text documents. The values lie in pairs, lower then upper, for
// non-critical, critical and non-recoverable, from 0x04 on. The two renderings treat 0x8000 and a
// short structure differently: the XML prints the stored word or a zero, while the documents use
// null or leave the member out. The tag names in the expected fragment must match letter by
// letter.
std::string fragment(const std::string &low_noncritical, const std::string &upper_noncritical,
                     const std::string &lower_critical, const std::string &upper_critical,
                     const std::string &lower_nonrecoverable,
                     const std::string &upper_nonrecoverable) {
    return "<ManagementDeviceThresholdData>\t\t<LowThresholdNonCritical>" + low_noncritical +
           "</LowThresholdNonCritical>\t\t<UpperThresholdNonCritical>" + upper_noncritical +
           "</UpperThresholdNonCritical>\t\t<LowerThresholdCritical>" + lower_critical +
           "</LowerThresholdCritical>\t\t<UpperThresholdCritical>" + upper_critical +
           "</UpperThresholdCritical>\t\t<LowerThresholdNonRecovarable>" + lower_nonrecoverable +
           "</LowerThresholdNonRecovarable>\t\t<UpperThresholdNonRecovarable>" +
           upper_nonrecoverable +
           "</UpperThresholdNonRecovarable>\t\t</ManagementDeviceThresholdData>";
}

TEST(ThresholdDataTest, PrintsTheSixThresholdsInHex) {
    // 0x8000 (threshold not supported) is shown as stored.
    const std::vector<uint8_t> table = table_of(
        36, Fields().u16(0x8000).u16(0x0050).u16(0x000A).u16(0x005A).u16(0x0001).u16(0xFFFF));
    // Each value is different, so two swapped fields would show. Hex has no padding: 0x000A is
    // "a".
    EXPECT_EQ(fragments_of(table), fragment("8000", "50", "a", "5a", "1", "ffff"));
    const auto r = record_of<Type36Record>(table, 36);
    EXPECT_EQ(r.LowThresholdNonCritical, 0x8000u);
    EXPECT_EQ(r.UpperThresholdNonCritical, 0x50u);
    EXPECT_EQ(r.LowerThresholdCritical, 0x0Au);
    EXPECT_EQ(r.UpperThresholdCritical, 0x5Au);
    EXPECT_EQ(r.LowerThresholdNonRecovarable, 1u);
    EXPECT_EQ(r.UpperThresholdNonRecovarable, 0xFFFFu);
}

// The length passed in is 9, although the image holds all six words. The third one, at 0x08 and
// 0x09, is still expected as 3 with only its first byte inside the length; the fourth, from 0x0A,
// is zero.
TEST(ThresholdDataTest, ThresholdsPastTheLengthStayZero) {
    const std::vector<uint8_t> image =
        table_of(36, Fields().u16(1).u16(2).u16(3).u16(4).u16(5).u16(6));
    Type36Record r;
    // Filling the record with 0x33 first means that a zero in the output must have been written by
    // the fill and is not left over from fresh memory.
    std::memset(&r, 0x33, sizeof r);
    FillType36(image.data(), static_cast<int32_t>(image.size()), 9, &r);
    FormXMLString_Type36(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("1", "2", "3", "0", "0", "0"));
}

// The values around 0x8000 show that only that exact word is special and that the rest are
// unsigned: 0x8001 is 32769, not a negative number, and 0x7FFF is 32767.
TEST(ThresholdDataFieldsTest, WholeStructure) {
    // 0x8000: the threshold is not available; 0x8001 and 0x7FFF are values.
    const std::vector<uint8_t> table = table_of(
        36, Fields().u16(0x0032).u16(0x0050).u16(0x8000).u16(0x8001).u16(0x7FFF).u16(0x03E7));
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":36,"name":"Management Device Threshold Data","length":16,)j"
              R"j("lower_threshold_non_critical":50,"upper_threshold_non_critical":80,)j"
              R"j("lower_threshold_critical":null,"upper_threshold_critical":32769,)j"
              R"j("lower_threshold_non_recoverable":32767,)j"
              R"j("upper_threshold_non_recoverable":999})j");
    EXPECT_EQ(text_of(table),
              "Handle 0x0000, type 36 (Management Device Threshold Data), 16 bytes\n"
              "\tLower Threshold - Non-critical: 50\n"
              "\tUpper Threshold - Non-critical: 80\n"
              "\tLower Threshold - Critical: Not Available\n"
              "\tUpper Threshold - Critical: 32769\n"
              "\tLower Threshold - Non-recoverable: 32767\n"
              "\tUpper Threshold - Non-recoverable: 999\n");
}

// Length 11 reaches 0x0A, the first byte of the fourth threshold. That word is left out, although
// its second byte is in the table; the third ends at 0x09 and is shown.
TEST(ThresholdDataFieldsTest, ThresholdsPastTheLengthAreAbsent) {
    // A threshold whose second byte lies past the length is not read.
    const std::vector<uint8_t> table =
        TableBuilder()
            .add_with_length(36, 11, Fields().u16(1).u16(0x8000).u16(3).u16(4).u16(5).u16(6))
            .bytes();
    // The stored 0x8000 is present as null, while the fourth to sixth thresholds have no key at
    // all.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":36,"name":"Management Device Threshold Data","length":11,)j"
              R"j("lower_threshold_non_critical":1,"upper_threshold_non_critical":null,)j"
              R"j("lower_threshold_critical":3})j");
}

} // namespace
} // namespace veltrac::testing
