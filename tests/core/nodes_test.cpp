// SPDX-License-Identifier: MIT
// The texts a describe function composes, kept in the nodes' scratch.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fields/model.hpp"

namespace veltrac::testing {
namespace {

TEST(NodesTest, ComposedTextsStayWhereTheyAreUntilClear) {
    model::Nodes nodes;
    // Enough texts, and one longer than a block, to need several blocks:
    // every one keeps its place and its bytes while later ones are made.
    std::vector<std::pair<const char *, std::string>> kept;
    for (int i = 0; i < 300; ++i) {
        const std::string text =
            i == 150 ? std::string(5000, 'x') : "0000:00:1f." + std::to_string(i);
        char *at = nodes.scratch(text.size());
        std::memcpy(at, text.data(), text.size());
        kept.emplace_back(at, text);
    }
    for (const auto &[at, text] : kept) EXPECT_EQ(std::string(at, text.size()), text);
    // After clear() the scratch serves again.
    nodes.clear();
    char *again = nodes.scratch(16);
    std::memcpy(again, "Bank 6, Hex 0x9B", 16);
    EXPECT_EQ(std::string(again, 16), "Bank 6, Hex 0x9B");
}

} // namespace
} // namespace veltrac::testing
