// SPDX-License-Identifier: MIT
// The texts a describe function composes, kept by the nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/model.hpp"

namespace veltrac::testing {
namespace {

TEST(NodesTest, KeptTextsStayWhereTheyAreUntilClear) {
    model::Nodes nodes;
    // Enough texts, and one longer than a block, to need several blocks:
    // every one keeps its place and its bytes while later ones are kept.
    std::vector<std::pair<const char *, std::string>> kept;
    for (int i = 0; i < 300; ++i) {
        const std::string text =
            i == 150 ? std::string(5000, 'x') : "0000:00:1f." + std::to_string(i);
        kept.emplace_back(nodes.keep(text.data(), text.size()), text);
    }
    for (const auto &[at, text] : kept) {
        EXPECT_EQ(std::string(at, text.size()), text);
        EXPECT_EQ(at[text.size()], '\0');
    }
    // After clear() the blocks serve again, from the first.
    const char *first = kept.front().first;
    nodes.clear();
    const char *again = nodes.keep("Bank 6, Hex 0x9B", 16);
    EXPECT_EQ(again, first);
    EXPECT_STREQ(again, "Bank 6, Hex 0x9B");
    EXPECT_STREQ(nodes.keep("", 0), "");
}

} // namespace
} // namespace veltrac::testing
