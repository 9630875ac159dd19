// SPDX-License-Identifier: MIT
// The fuzz targets' checks on fixed inputs: every seed table and dump the
// corpus is made of, and every input a fuzz run found at fault, kept under
// tests/regression/<target>/ (xml, records, direct, table or dump). Each must
// decode to a well-formed document framed by <SMBIOS> and </SMBIOS>, sound
// records and bounded buffers, and through the 1.1 interface to documents
// that agree with the structure index and with each other.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corpus.hpp"
#include "harness.hpp"

namespace veltrac::testing {
namespace {

// Runs the checks shared with the fuzz targets as ordinary GoogleTest cases. A check takes a
// buffer and answers with a fault text, where an empty string means it accepted the input. The
// first test pins the messages of the document check, the next two derive inputs from the bundled
// sample and vary them by selector, and the last replays saved files.
std::vector<uint8_t> file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    // ASSERT_* needs a void function, so a failed open is only recorded here and the caller goes
    // on with an empty vector.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzChecks, DocumentCheckAcceptsOnlyAWellFormedFramedDocument) {
    struct Case {
        const char *document;
        const char *fault;
    };
    // Columns count from 0: in the third case "</" fills columns 11 and 12, so the mismatched name
    // is reported at 13. Parsing faults come before frame faults, which is why the empty document
    // is called not well-formed. "<SMBIOS/>" parses but fails, since the frame needs both tags
    // spelled out.
    const Case cases[] = {
        {"<SMBIOS></SMBIOS>", ""},
        {"<SMBIOS><A>x &amp; &#xE9;</A></SMBIOS>", ""},
        {"<SMBIOS><A></SMBIOS>", "not well-formed: mismatched tag at line 1, column 13"},
        {"<SMBIOS>a & b</SMBIOS>",
         "not well-formed: not well-formed (invalid token) at line 1, column 11"},
        {"<SMBIOS>\x01</SMBIOS>",
         "not well-formed: not well-formed (invalid token) at line 1, column 8"},
        {"<SMBIOS>\xe9</SMBIOS>",
         "not well-formed: not well-formed (invalid token) at line 1, column 8"},
        {"<Other></Other>", "not framed by <SMBIOS> and </SMBIOS>"},
        {"<SMBIOS/>", "not framed by <SMBIOS> and </SMBIOS>"},
        {"", "not well-formed: no element found at line 1, column 0"},
    };
    for (const Case &c : cases) EXPECT_EQ(fuzz::check_document(c.document), c.fault) << c.document;
    EXPECT_EQ(fuzz::check_document(nullptr), "no document");
}

TEST(FuzzChecks, EverySeedTableDecodesSoundly) {
    const std::vector<uint8_t> sample =
        file_bytes(std::filesystem::path(VELTRAC_SOURCE_DIR) / "examples/server.smbios");
    // Seeds derived from an empty sample would prove nothing, so the test stops here.
    ASSERT_FALSE(sample.empty());
    for (const fuzz::Seed &seed : fuzz::seed_tables(sample)) {
        SCOPED_TRACE(seed.name);
        for (uint8_t selector = 0; selector < 4; ++selector) {
            const std::vector<uint8_t> input = fuzz::table_input(selector, seed.table);
            // int{selector} prints a number; a uint8_t would be streamed as a character.
            EXPECT_EQ(fuzz::check_xml(input.data(), input.size()), "") << int{selector};
            EXPECT_EQ(fuzz::check_records(input.data(), input.size()), "") << int{selector};
        }
        // check_direct is given one structure at a time, without a selector, so the table is split
        // first.
        for (const std::vector<uint8_t> &s : fuzz::structures_of(seed.table)) {
            const std::vector<uint8_t> input = fuzz::direct_input(s);
            EXPECT_EQ(fuzz::check_direct(input.data(), input.size()), "");
        }
        for (const uint8_t selector : fuzz::kTableSelectors) {
            const std::vector<uint8_t> input = fuzz::table_input(selector, seed.table);
            EXPECT_EQ(fuzz::check_table(input.data(), input.size()), "") << int{selector};
        }
    }
}

TEST(FuzzChecks, EveryDumpSeedDecodesSoundly) {
    const std::vector<uint8_t> sample =
        file_bytes(std::filesystem::path(VELTRAC_SOURCE_DIR) / "examples/server.smbios");
    ASSERT_FALSE(sample.empty());
    for (const fuzz::Seed &seed : fuzz::dump_seeds(sample)) {
        SCOPED_TRACE(seed.name);
        for (const uint8_t selector : fuzz::kDumpSelectors) {
            const std::vector<uint8_t> input = fuzz::table_input(selector, seed.table);
            EXPECT_EQ(fuzz::check_dump(input.data(), input.size()), "") << int{selector};
        }
    }
}

TEST(FuzzChecks, EveryFindingOfAFuzzRunDecodesSoundly) {
    using Check = std::string (*)(const uint8_t *, size_t);
    // The name is both the label of a check and its directory under root; a directory not named
    // here is not replayed.
    const std::pair<const char *, Check> targets[] = {{"xml", fuzz::check_xml},
                                                      {"records", fuzz::check_records},
                                                      {"direct", fuzz::check_direct},
                                                      {"table", fuzz::check_table},
                                                      {"dump", fuzz::check_dump}};
    const std::filesystem::path root =
        std::filesystem::path(VELTRAC_SOURCE_DIR) / "tests/regression";
    size_t replayed = 0;
    for (const auto &[target, check] : targets) {
        // directory_iterator throws on a missing directory, and a target without findings need not
        // have one.
        if (!std::filesystem::is_directory(root / target)) continue;
        for (const auto &entry : std::filesystem::directory_iterator(root / target)) {
            const std::vector<uint8_t> input = file_bytes(entry.path());
            EXPECT_EQ(check(input.data(), input.size()), "") << entry.path();
            ++replayed;
        }
    }
    // A run that found no files reports a skip, as a pass would suggest inputs had been checked.
    if (replayed == 0) GTEST_SKIP() << "no findings under " << root;
}

} // namespace
} // namespace veltrac::testing
