// SPDX-License-Identifier: MIT
// Streamed documents: the pieces a sink receives join into exactly the
// document the matching writer returns, no piece is larger than the
// writer's fixed buffer on a large table, a sink stops the writer, and a
// raw file opened with a version keeps it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document.hpp"
#include "entry_point.hpp"
#include "table_builder.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace {

using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using Bytes = std::vector<uint8_t>;

constexpr size_t kPiece = 64 * 1024;

// A table of `n` system structures with strings and one vendor structure
// between every hundred: a document of several hundred KB.
Bytes large_table(size_t n) {
    TableBuilder b;
    for (size_t i = 0; i < n; ++i) {
        if (i % 100 == 99) {
            b.add(200, Fields{1, 2, 3, 4}, {"Halden & Sons <OEM>"});
            continue;
        }
        b.add(1, Fields{1, 2, 3, 4}.zeros(16).u8(6).u8(0).u8(0),
              {"Brightwater Systems", "BW-" + std::to_string(i), "Rev \"A\"",
               "SN" + std::to_string(i)});
    }
    b.end_of_table();
    return b.bytes();
}

struct Table {
    veltrac_table *t = nullptr;
    explicit Table(const Bytes &bytes, uint32_t version = VELTRAC_SMBIOS_VERSION(3, 2, 0)) {
        EXPECT_EQ(veltrac_open_table(bytes.data(), bytes.size(), version, 0, &t), VELTRAC_OK);
    }
    ~Table() { veltrac_close(t); }
};

// What a sink received: the document and the size of each piece.
struct Received {
    std::string text;
    std::vector<size_t> pieces;
    size_t stop_after = SIZE_MAX; // pieces accepted before the sink says stop
};

int receive(void *context, const char *data, size_t size) {
    auto &r = *static_cast<Received *>(context);
    if (r.pieces.size() == r.stop_after) {
        r.pieces.push_back(0); // a call after the stop would show as a second 0
        return 1;
    }
    r.text.append(data, size);
    r.pieces.push_back(size);
    return 0;
}

std::string whole(veltrac_status (*write)(const veltrac_table *, unsigned, char **, size_t *),
                  const veltrac_table *t, unsigned flags) {
    char *doc = nullptr;
    size_t size = 0;
    EXPECT_EQ(write(t, flags, &doc, &size), VELTRAC_OK);
    std::string text(doc, size);
    std::free(doc);
    return text;
}

std::string xml_of(const Bytes &table) {
    char *doc =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    std::string text = doc != nullptr ? doc : "";
    std::free(doc);
    return text;
}

struct Writer {
    const char *name;
    veltrac_status (*stream)(const veltrac_table *, unsigned, veltrac_sink, void *);
    unsigned flags;
};

const Writer kWriters[] = {
    {"json", veltrac_stream_json, 0},
    {"pretty json", veltrac_stream_json, VELTRAC_WRITE_PRETTY},
    {"text", veltrac_stream_text, 0},
    {"quiet text with bytes", veltrac_stream_text, VELTRAC_WRITE_QUIET | VELTRAC_WRITE_BYTES},
    {"xml", veltrac_stream_xml, 0},
};

std::string expected(const Writer &w, const Table &t, const Bytes &bytes) {
    if (w.stream == veltrac_stream_xml) return xml_of(bytes);
    return whole(w.stream == veltrac_stream_json ? veltrac_write_json : veltrac_write_text, t.t,
                 w.flags);
}

TEST(Stream, PiecesJoinIntoTheWholeDocumentInBoundedPieces) {
    for (const Bytes &bytes : {large_table(4000), large_table(3), Bytes{}}) {
        const Table t(bytes);
        for (const Writer &w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(bytes.size()) + " bytes");
            Received r;
            ASSERT_EQ(w.stream(t.t, w.flags, receive, &r), VELTRAC_OK);
            EXPECT_EQ(r.text, expected(w, t, bytes));
            for (size_t piece : r.pieces) {
                EXPECT_GT(piece, 0u);
                // One structure's fragment may pass the chunk it completes.
                EXPECT_LE(piece, 2 * kPiece);
            }
            if (bytes.size() > 100000) {
                EXPECT_GT(r.pieces.size(), 3u);
            }
        }
    }
}

TEST(Stream, ASinkThatSaysStopEndsTheWriterWithIo) {
    const Bytes bytes = large_table(4000);
    const Table t(bytes);
    for (const Writer &w : kWriters) {
        for (size_t accepted : {size_t{0}, size_t{2}}) {
            SCOPED_TRACE(std::string(w.name) + ", stop after " + std::to_string(accepted));
            Received r;
            r.stop_after = accepted;
            EXPECT_EQ(w.stream(t.t, w.flags, receive, &r), VELTRAC_ERR_IO);
            // The stop is the last call, and what came before it is the
            // document's beginning.
            ASSERT_EQ(r.pieces.size(), accepted + 1);
            EXPECT_EQ(r.pieces.back(), 0u);
            EXPECT_EQ(expected(w, t, bytes).compare(0, r.text.size(), r.text), 0);
        }
    }
}

TEST(Stream, InvalidArgumentsAreRefusedBeforeTheSinkIsCalled) {
    const Table t(large_table(3));
    for (const Writer &w : kWriters) {
        SCOPED_TRACE(w.name);
        Received r;
        EXPECT_EQ(w.stream(nullptr, w.flags, receive, &r), VELTRAC_ERR_ARGUMENT);
        EXPECT_EQ(w.stream(t.t, w.flags, nullptr, &r), VELTRAC_ERR_ARGUMENT);
        EXPECT_TRUE(r.pieces.empty());
    }
    Received r;
    EXPECT_EQ(veltrac_stream_xml(t.t, VELTRAC_WRITE_PRETTY, receive, &r), VELTRAC_ERR_ARGUMENT);
    EXPECT_TRUE(r.pieces.empty());
}

class OpenFileVersion : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-stream-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string p = dir_ + "/" + name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string dir_;
};

// The version given is a raw table's; a dump's entry point gives its own.
// Either way the table holds its structures from the one read of the file.
TEST_F(OpenFileVersion, ARawTableTakesTheVersionGivenADumpKeepsItsOwn) {
    const Bytes table = large_table(50);
    namespace ep = veltrac::entry_point;
    ep::Fields f;
    f.kind = ep::Kind::Smbios2;
    f.major = 2;
    f.minor = 7;
    f.table_length = static_cast<uint32_t>(table.size());
    struct Case {
        std::string file;
        uint32_t given;
        uint32_t opened;
        size_t offset;
    };
    const Case cases[] = {
        {write("raw", table), VELTRAC_SMBIOS_VERSION(2, 5, 0), VELTRAC_SMBIOS_VERSION(2, 5, 0), 0},
        {write("raw", table), 0, 0, 0},
        {write("dump", ep::dump(f, table)), VELTRAC_SMBIOS_VERSION(2, 5, 0),
         VELTRAC_SMBIOS_VERSION(2, 7, 0), ep::kDumpTableOffset},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.given));
        veltrac_table *t = nullptr;
        ASSERT_EQ(veltrac_open_file_version(c.file.c_str(), c.given, 0, &t), VELTRAC_OK);
        veltrac_table_info info{};
        veltrac_table_get_info(t, &info);
        EXPECT_EQ(info.smbios_version, c.opened);
        EXPECT_EQ(info.table_offset, c.offset);
        EXPECT_EQ(info.structure_count, 51u);
        size_t size = 0;
        const uint8_t *bytes = veltrac_table_bytes(t, &size);
        EXPECT_EQ(Bytes(bytes, bytes + size), table);
        // The two NULs behind the table end any scan.
        EXPECT_EQ(bytes[size], 0);
        EXPECT_EQ(bytes[size + 1], 0);
        veltrac_close(t);
    }
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_file_version(nullptr, 0, 0, &t), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_open_file_version((dir_ + "/none").c_str(), 0, 0, &t), VELTRAC_ERR_IO);
    EXPECT_EQ(t, nullptr);
}

// Every step of the search can be left out; with none left, or with every
// file absent, nothing is found and the reason is the absent file.
TEST(OpenMachine, StepsWhoseFilesAreAbsentGiveWay) {
    veltrac_table *t = nullptr;
    const veltrac_machine_paths none = {nullptr, nullptr, nullptr};
    errno = 0;
    EXPECT_EQ(veltrac_open_machine(&none, 0, &t), VELTRAC_ERR_IO);
    EXPECT_EQ(errno, ENOENT);
    const veltrac_machine_paths absent = {"/nonexistent/sysfs", "/nonexistent/systab",
                                          "/nonexistent/mem"};
    errno = 0;
    EXPECT_EQ(veltrac_open_machine(&absent, 0, &t), VELTRAC_ERR_IO);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(veltrac_open_machine(&absent, 0, nullptr), VELTRAC_ERR_ARGUMENT);
}

} // namespace
