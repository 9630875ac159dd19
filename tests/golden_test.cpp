// SPDX-License-Identifier: MIT
// The documents of the sample tables, held whole in tests/golden/: any change
// to any field of any type shows up here in review. Run with
// VELTRAC_UPDATE_GOLDEN=1 to write the files anew after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "document.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Golden {
    const char *sample;   // under examples/
    const char *document; // under tests/golden/
    enum class Kind { Json, PrettyJson, Text } kind;
};

std::string document_of(const Golden &g) {
    veltrac_table *t = nullptr;
    const std::string path = std::string(VELTRAC_SOURCE_DIR "/examples/") + g.sample;
    const veltrac_status st = veltrac_open_file(path.c_str(), 0, &t);
    EXPECT_EQ(st, VELTRAC_OK) << path << ": " << veltrac_strerror(st);
    if (st != VELTRAC_OK) return {};
    const std::unique_ptr<veltrac_table, void (*)(veltrac_table *)> owned(t, veltrac_close);
    char *out = nullptr;
    size_t size = 0;
    const veltrac_status written =
        g.kind == Golden::Kind::Text
            ? veltrac_write_text(t, 0, &out, &size)
            : veltrac_write_json(t, g.kind == Golden::Kind::PrettyJson ? VELTRAC_WRITE_PRETTY : 0,
                                 &out, &size);
    EXPECT_EQ(written, VELTRAC_OK);
    std::string doc(out != nullptr ? out : "", size);
    std::free(out);
    if (g.kind != Golden::Kind::Text) keep_for_schema(doc, false);
    return doc;
}

// Test names and failure messages name the document.
void PrintTo(const Golden &g, std::ostream *os) { *os << g.document; }

class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, DocumentIsTheGoldenOne) {
    const Golden &g = GetParam();
    const std::string doc = document_of(g);
    const std::string path = std::string(VELTRAC_SOURCE_DIR "/tests/golden/") + g.document;
    if (std::getenv("VELTRAC_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << doc;
        GTEST_SKIP() << "wrote " << path;
    }
    EXPECT_EQ(doc, read(path)) << "run with VELTRAC_UPDATE_GOLDEN=1 to write " << path;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, GoldenTest,
    ::testing::Values(Golden{"modern.dump", "modern.json", Golden::Kind::PrettyJson},
                      Golden{"modern.dump", "modern.txt", Golden::Kind::Text},
                      Golden{"server.smbios", "server.json", Golden::Kind::PrettyJson},
                      Golden{"server.smbios", "server.txt", Golden::Kind::Text}),
    [](const auto &param_info) {
        std::string name = param_info.param.document;
        for (char &c : name)
            if (c == '.') c = '_';
        return name;
    });

// The compact document holds the same values as the pretty one.
TEST(GoldenTest, CompactAndPrettyJsonDifferOnlyInWhitespace) {
    std::string compact = document_of({"modern.dump", "", Golden::Kind::Json});
    std::string pretty = document_of({"modern.dump", "", Golden::Kind::PrettyJson});
    // Outside strings, the pretty form adds only newlines and blanks.
    std::string squeezed;
    bool in_string = false;
    for (size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (in_string) {
            squeezed += c;
            if (c == '\\' && i + 1 < pretty.size())
                squeezed += pretty[++i];
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
            squeezed += c;
        } else if (c != ' ' && c != '\n') {
            squeezed += c;
        }
    }
    compact.erase(compact.size() - 1); // the closing newline
    EXPECT_EQ(squeezed, compact);
}

} // namespace
} // namespace veltrac::testing
