// SPDX-License-Identifier: MIT
// The JSON documents of the sample table: the whole document holds exactly
// the objects the structure writer gives, the pretty document is the compact
// one indented, and both are saved for the schema check. And what firmware
// strings may hold never reaches either document unescaped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

// Compares the outputs of the JSON writers with one another over a single open table. SetUp opens
// the sample and hands it to table_, whose Closer closes it after the test; document() and
// structure() call a writer, take over its buffer and save a copy for the schema check. The tests
// compare these strings directly or through without_layout. The last test needs no fixture and
// decodes a table built in memory.
struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table = std::unique_ptr<veltrac_table, Closer>;

// Copies by size, so a NUL inside the text would survive, then releases the buffer. A null pointer
// gives an empty string, and free does nothing with it.
std::string take(char *text, size_t size) {
    std::string s(text != nullptr ? text : "", text != nullptr ? size : 0);
    std::free(text);
    return s;
}

// The JSON text without the whitespace between its tokens.
std::string without_layout(const std::string &json) {
    std::string out;
    bool in_string = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            out.push_back(c);
            // An escape is copied as a pair, so an escaped quote does not end the string: in "a\"
            // b" the backslash and quote go out together, in_string stays true and the space is
            // kept.
            if (c == '\\' && i + 1 < json.size()) {
                out.push_back(json[++i]);
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
            out.push_back(c);
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

class SampleDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::filesystem::path(VELTRAC_SOURCE_DIR) / "examples/server.smbios",
                         std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        // A file that could not be opened reads as empty and stops here; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_FALSE(bytes.empty());
        veltrac_table *t = nullptr;
        // The version passed here is the "2.4.0" that the expected document shows, so the two must
        // change together.
        ASSERT_EQ(
            veltrac_open_table(bytes.data(), bytes.size(), VELTRAC_SMBIOS_VERSION(2, 4, 0), 0, &t),
            VELTRAC_OK);
        table_.reset(t);
    }

    std::string document(unsigned flags) const {
        char *out = nullptr;
        size_t size = 0;
        EXPECT_EQ(veltrac_write_json(table_.get(), flags, &out, &size), VELTRAC_OK);
        std::string json = take(out, size);
        keep_for_schema(json, false);
        return json;
    }

    std::string structure(size_t index, unsigned flags) const {
        char *out = nullptr;
        size_t size = 0;
        EXPECT_EQ(veltrac_write_structure_json(table_.get(), index, flags, &out, &size),
                  VELTRAC_OK);
        std::string json = take(out, size);
        keep_for_schema(json, true);
        return json;
    }

    Table table_;
};

TEST_F(SampleDocumentsTest, DocumentHoldsEveryStructureObjectInTableOrder) {
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info(table_.get(), &info), VELTRAC_OK);
    const size_t count = veltrac_count(table_.get());
    ASSERT_GT(count, 20u);
    std::string expected = R"j({"smbios":{"version":"2.4.0","structure_count":)j" +
                           std::to_string(count) + R"j(,"table_size_bytes":)j" +
                           std::to_string(info.table_size) + R"j(},"structures":[)j";
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) expected += ',';
        expected += structure(i, 0);
    }
    expected += "]}\n";
    EXPECT_EQ(document(0), expected);
}

TEST_F(SampleDocumentsTest, PrettyDocumentIsTheCompactOneIndented) {
    const std::string compact = document(0);
    const std::string pretty = document(VELTRAC_WRITE_PRETTY);
    EXPECT_EQ(without_layout(pretty), without_layout(compact));
    // Without this, a writer that ignored the pretty flag would pass the comparison above.
    EXPECT_NE(pretty, compact);
    for (size_t i = 0; i < veltrac_count(table_.get()); ++i) {
        // The compact object is compared as it is, so it must hold no whitespace between tokens;
        // the whole compact document needs without_layout for its final newline.
        EXPECT_EQ(without_layout(structure(i, VELTRAC_WRITE_PRETTY)), structure(i, 0)) << i;
    }
}

// The string is built from adjacent literals because a hex escape takes in the hex digits that
// follow: "\x7fb" would be read as one escape.
TEST(DocumentStringsTest, ControlCharactersAreEscapedOrReplaced) {
    // C0 controls and DEL: escaped in JSON, U+FFFD in the text for people
    // (ESC would start a terminal's escape sequence).
    const std::vector<uint8_t> table = table_of(200, Fields{1, 2},
                                                {"a\x7f"
                                                 "b\x01"
                                                 "c\x1b[31m"});
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 200 (OEM-specific), 6 bytes\n"
                              "\tHeader and Data: c8 06 00 00 01 02\n"
                              "\tStrings:\n"
                              "\t\ta\uFFFDb\uFFFDc\uFFFD[31m\n");
    // The bytes are c8 for type 200, 06 for 4 header bytes plus 2 field bytes, 0000 for the
    // handle, then 01 02.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":200,"name":"OEM-specific","length":6,"bytes":"c80600000102",)j"
              R"j("strings":["a\u007fb\u0001c\u001b[31m"]})j");
}

} // namespace
} // namespace veltrac::testing
