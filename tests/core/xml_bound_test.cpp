// SPDX-License-Identifier: MIT
// The XML document is at most VELTRAC_XML_FACTOR times its table plus
// VELTRAC_XML_CONSTANT bytes, however hostile the table: lists hold only
// what lies inside their structure, and every field is bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

size_t xml_size(const std::vector<uint8_t> &table) {
    char *doc =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    EXPECT_NE(doc, nullptr);
    const size_t size = doc != nullptr ? std::strlen(doc) : 0;
    std::free(doc);
    return size;
}

size_t bound(size_t table) { return VELTRAC_XML_FACTOR * table + VELTRAC_XML_CONSTANT; }

// Structures of `type` at `length`, every byte `fill` (counts, codes and
// string numbers all at their largest), one string of markup that escaping
// makes longer, repeated until the table holds about 64 KB.
std::vector<uint8_t> hostile(uint8_t type, uint8_t length, uint8_t fill) {
    TableBuilder t;
    const std::string markup(40, '<');
    while (t.bytes().size() < 65000) {
        Fields f;
        f.bytes(std::vector<uint8_t>(length - 4u, fill));
        t.add_with_length(type, length, f, {markup});
    }
    return t.bytes();
}

TEST(XmlBoundTest, EveryBuiltInTypeAtEveryLengthStaysWithinTheBound) {
    // Every type at every short length and a spread of long ones, its bytes
    // all one value (counts, codes and string numbers at their largest or
    // smallest), with strings that escaping makes longer: one structure
    // alone, where the fixed part of a fragment weighs most.
    const uint8_t fills[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x10, 0x7F, 0x80, 0xFF};
    for (unsigned type = 0; type < 40; ++type) {
        for (unsigned length = 4; length <= 255; length += length < 40 ? 1 : 17) {
            for (const uint8_t fill : fills) {
                for (const size_t size : {size_t{1}, size_t{255}, size_t{1000}}) {
                    Fields f;
                    f.bytes(std::vector<uint8_t>(length - 4u, fill));
                    const std::vector<std::string> strings(8, std::string(size, '<'));
                    const std::vector<uint8_t> table =
                        TableBuilder()
                            .add_with_length(static_cast<uint8_t>(type),
                                             static_cast<uint8_t>(length), f, strings)
                            .bytes();
                    EXPECT_LE(xml_size(table), bound(table.size()))
                        << "type " << type << ", length " << length << ", bytes " << int{fill};
                }
            }
        }
    }
}

TEST(XmlBoundTest, SixtyFourKilobytesOfHostileStructuresStayWithinTheBound) {
    for (unsigned type = 0; type < 40; ++type) {
        for (const unsigned length : {7u, 22u, 40u, 255u}) {
            for (const uint8_t fill : {uint8_t{0x7F}, uint8_t{0xFF}}) {
                const std::vector<uint8_t> table =
                    hostile(static_cast<uint8_t>(type), static_cast<uint8_t>(length), fill);
                EXPECT_LE(xml_size(table), bound(table.size()))
                    << "type " << type << ", length " << length << ", bytes " << int{fill};
            }
        }
    }
}

TEST(XmlBoundTest, ThousandsOfTinyStructuresStayWithinTheBound) {
    // The shortest structures that still decode, back to back.
    for (unsigned type = 0; type < 40; ++type) {
        TableBuilder t;
        while (t.bytes().size() < 65000) t.add_with_length(static_cast<uint8_t>(type), 4, Fields{});
        EXPECT_LE(xml_size(t.bytes()), bound(t.bytes().size())) << "type " << type;
    }
}

TEST(XmlBoundTest, AnEnclosureWhoseCountsRunPastItIsBoundedByItsLength) {
    // 22 bytes that promise 255 contained elements of 255 bytes each.
    const std::vector<uint8_t> table =
        table_of(3, Fields{1, 0x17, 2, 3, 4, 3, 3, 3, 3}.u32(0).u8(0).u8(0).u8(255).u8(255).u8(1));
    EXPECT_LE(xml_size(table), bound(table.size()));
}

} // namespace
} // namespace veltrac::testing
