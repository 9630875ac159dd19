// SPDX-License-Identifier: MIT
// Structures of every type filled with random bytes, at random lengths, with
// random string numbers: their documents are saved for the schema check
// (json_documents_match_schema), which refuses any member the schema does
// not declare. The schema is generated from what the describe functions emit
// on synthetic structures; these tables reach value combinations those runs
// do not set up on purpose, so a member or a kind that only some bytes bring
// out and the generator misses fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "document.hpp"
#include "table_builder.hpp"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::TableBuilder;

// One table: every type 0 to 46, Inactive and one OEM type, each three times
// at random lengths; the bytes mostly random, some all zeros or all ones
// (the values that mean "unknown" or "see the extended field").
std::vector<uint8_t> random_table(std::mt19937 &random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<uint8_t> types;
    for (uint8_t t = 0; t <= 46; ++t) types.push_back(t);
    types.push_back(126);
    types.push_back(200);
    TableBuilder b;
    for (int round = 0; round < 3; ++round) {
        for (uint8_t type : types) {
            const int pick = percent(random);
            const size_t length = pick < 40   ? 4 + static_cast<size_t>(byte(random)) % 48
                                  : pick < 80 ? 4 + static_cast<size_t>(byte(random)) % 252
                                              : 255;
            Fields f;
            for (size_t i = 4; i < length; ++i) {
                const int p = percent(random);
                f.u8(static_cast<uint8_t>(p < 10 ? 0x00 : p < 20 ? 0xFF : byte(random)));
            }
            std::vector<std::string> strings;
            const int count = byte(random) % 6;
            for (int s = 1; s <= count; ++s) strings.push_back("String " + std::to_string(s));
            b.add(type, f, strings);
        }
    }
    return b.end_of_table().bytes();
}

TEST(RandomStructures, DocumentsOpenForTheSchemaCheck) {
    std::mt19937 random(20230);
    for (int i = 0; i < 24; ++i) {
        const std::vector<uint8_t> table = random_table(random);
        // Tables before SMBIOS 2.6 keep the UUID in another byte order.
        const uint32_t version = i % 4 == 0 ? VELTRAC_SMBIOS_VERSION(2, 4, 0) : kVersion38;
        // The helper checks that the table opens and the document is written.
        EXPECT_FALSE(json_document(table, version).empty()) << "table " << i;
    }
}

} // namespace
} // namespace veltrac::testing
