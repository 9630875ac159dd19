// SPDX-License-Identifier: MIT
// Documents stay within their bound on hostile tables: every JSON and text
// document of a table is at most VELTRAC_DOCUMENT_FACTOR times the table's
// size plus VELTRAC_DOCUMENT_CONSTANT bytes, and each structure's share of
// it at most the factor times the structure's own bytes. The tables: thousands
// of 4-byte structures, every type at every short length with every bit set
// (so every count claims more entries than the structure holds), every type
// at length 255 with every bit set, and every type whose string numbers all
// name one long string; each kind fills tables of 64 KB.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document.hpp"
#include "table_builder.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::TableBuilder;

constexpr size_t kTableSize = 64 * 1024;

// The most a document of `size` table bytes may take.
constexpr size_t bound(size_t size) {
    return size_t{VELTRAC_DOCUMENT_FACTOR} * size + VELTRAC_DOCUMENT_CONSTANT;
}

// A kind of hostile structure: `make(type, builder)` appends one structure of
// `type`. Its tables hold every type but 127 (which would end the walk) in
// turn, as many structures as fit in 64 KB, and as many tables as it takes
// for every type to appear `rounds` times.
struct Kind {
    const char *name;
    void (*make)(uint8_t type, size_t round, TableBuilder &t);
    size_t rounds;
};

// The types of the table in order, End-of-Table left out.
uint8_t type_at(size_t n) {
    const auto t = static_cast<uint8_t>(n % 255);
    return t < 127 ? t : static_cast<uint8_t>(t + 1);
}

Fields filled(size_t n, uint8_t byte) {
    Fields f;
    for (size_t i = 0; i < n; ++i) f.u8(byte);
    return f;
}

// Strings that every writer expands the most: C0 controls, which JSON
// escapes as \u0001 and the text document shows as U+FFFD. The longest
// fills a 64 KB table with one structure of length 255.
const std::string kLongString(1024, '\x01');
const std::string kLongestString(kTableSize - 255 - 2, '\x01');

// 254 one-letter strings, then the long one: string number 255 names it.
std::vector<std::string> strings_to_255() {
    std::vector<std::string> s(254, "x");
    s.push_back(kLongString);
    return s;
}

const Kind kKinds[] = {
    {"4-byte structures with empty string sets",
     [](uint8_t type, size_t, TableBuilder &t) { t.add(type, {}); }, 43},
    {"every short length with every bit set",
     [](uint8_t type, size_t round, TableBuilder &t) {
         const auto length = static_cast<uint8_t>(5 + round);
         t.add(type, filled(length - 4u, 0xFF));
     },
     76},
    {"length 255 with every bit set",
     [](uint8_t type, size_t, TableBuilder &t) { t.add(type, filled(251, 0xFF)); }, 1},
    {"length 255 with every string number naming one long string",
     [](uint8_t type, size_t, TableBuilder &t) {
         t.add(type, filled(251, 0x01), {kLongestString});
     },
     1},
    {"length 255 with every bit set and 255 strings, the last one long",
     [](uint8_t type, size_t, TableBuilder &t) {
         t.add(type, filled(251, 0xFF), strings_to_255());
     },
     1},
};

// The tables of a kind, each at least 64 KB unless it is the last, each with
// its count of structures.
struct Built {
    std::vector<uint8_t> bytes;
    size_t structures;
};

std::vector<Built> tables_of(const Kind &kind) {
    std::vector<Built> out;
    TableBuilder t;
    const size_t total = 255 * kind.rounds;
    for (size_t n = 0; n < total; ++n) {
        kind.make(type_at(n), n / 255, t);
        if (t.bytes().size() >= kTableSize || n + 1 == total) {
            out.push_back({t.bytes(), t.structures()});
            t = TableBuilder();
        }
    }
    return out;
}

struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table = std::unique_ptr<veltrac_table, Closer>;

struct Writer {
    const char *name;
    veltrac_status (*document)(const veltrac_table *, unsigned, char **, size_t *);
    veltrac_status (*structure)(const veltrac_table *, size_t, unsigned, char **, size_t *);
    unsigned flags;
};

const Writer kWriters[] = {
    {"JSON", veltrac_write_json, veltrac_write_structure_json, 0},
    {"pretty JSON", veltrac_write_json, veltrac_write_structure_json, VELTRAC_WRITE_PRETTY},
    {"text", veltrac_write_text, veltrac_write_structure_text, 0},
    {"quiet text", veltrac_write_text, veltrac_write_structure_text, VELTRAC_WRITE_QUIET},
    {"text with bytes", veltrac_write_text, veltrac_write_structure_text, VELTRAC_WRITE_BYTES},
    {"dmidecode text", veltrac_write_text, veltrac_write_structure_text, VELTRAC_WRITE_DMIDECODE},
    {"dmidecode undecoded", veltrac_write_text, veltrac_write_structure_text,
     VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED},
};

// A structure's bytes: its formatted area and its string set.
size_t structure_size(const veltrac_structure &s) { return s.length + s.strings_size; }

// A structure's share of a document: its object or block as the structure
// writer gives it, and what the document puts around it: the comma or the
// blank line before it and, in pretty JSON, the array's two levels of
// indentation on each of its lines. A table of any structures has a
// document of their shares and a header.
size_t share(const Writer &w, std::string_view written) {
    size_t n = written.size() + 1;
    if (w.document == veltrac_write_json && (w.flags & VELTRAC_WRITE_PRETTY) != 0) {
        for (const char c : written) n += c == '\n' ? 4 : 0;
        n += 5;
    }
    return n;
}

TEST(BoundsTest, EveryDocumentOfAHostileTableStaysWithinItsBound) {
    // Each structure's share of the document is at most the factor times its
    // bytes, so that a table of its copies alone stays within the bound too;
    // the rest of the document, its header, within the constant.
    for (const Kind &kind : kKinds) {
        const std::vector<Built> built = tables_of(kind);
        for (size_t n = 0; n < built.size(); ++n) {
            SCOPED_TRACE(std::string(kind.name) + ", table " + std::to_string(n));
            const std::vector<uint8_t> &bytes = built[n].bytes;
            if (n + 1 < built.size()) {
                ASSERT_GE(bytes.size(), kTableSize);
            }
            veltrac_table *opened = nullptr;
            ASSERT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, 0, &opened),
                      VELTRAC_OK);
            const Table table(opened);
            veltrac_table_info info{};
            ASSERT_EQ(veltrac_table_get_info(table.get(), &info), VELTRAC_OK);
            EXPECT_EQ(info.table_size, bytes.size());
            const size_t count = veltrac_count(table.get());
            ASSERT_EQ(count, built[n].structures) << "every structure walked";

            for (const Writer &w : kWriters) {
                SCOPED_TRACE(w.name);
                char *out = nullptr;
                size_t size = 0;
                ASSERT_EQ(w.document(table.get(), w.flags, &out, &size), VELTRAC_OK);
                EXPECT_LE(size, bound(info.table_size));
                if (w.document == veltrac_write_json && w.flags == 0 && n == 0)
                    keep_for_schema(std::string(out, size), false);
                std::free(out);

                size_t shares = 0;
                for (size_t i = 0; i < count; ++i) {
                    veltrac_structure s{};
                    ASSERT_EQ(veltrac_structure_at(table.get(), i, &s), VELTRAC_OK);
                    char *block = nullptr;
                    size_t block_size = 0;
                    ASSERT_EQ(w.structure(table.get(), i, w.flags, &block, &block_size),
                              VELTRAC_OK);
                    const size_t mine = share(w, {block, block_size});
                    std::free(block);
                    shares += mine;
                    if (mine > size_t{VELTRAC_DOCUMENT_FACTOR} * structure_size(s)) {
                        ADD_FAILURE() << "structure " << i << " of type " << int{s.type}
                                      << ", length " << int{s.length} << ": " << mine
                                      << " bytes of document for " << structure_size(s);
                        break;
                    }
                }
                EXPECT_LE(size, shares + VELTRAC_DOCUMENT_CONSTANT)
                    << "more than the structures' shares and a header";
            }
        }
    }
}

TEST(BoundsTest, TablesBelowTheConstantStayWithinItsBound) {
    // The empty table and a lone End-of-Table structure: the constant alone
    // holds their documents.
    const std::vector<std::vector<uint8_t>> tables = {{}, TableBuilder().end_of_table().bytes()};
    for (const std::vector<uint8_t> &bytes : tables) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
        veltrac_table *opened = nullptr;
        ASSERT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, 0, &opened),
                  VELTRAC_OK);
        const Table table(opened);
        for (const Writer &w : kWriters) {
            char *out = nullptr;
            size_t size = 0;
            ASSERT_EQ(w.document(table.get(), w.flags, &out, &size), VELTRAC_OK) << w.name;
            EXPECT_LE(size, bound(bytes.size())) << w.name;
            std::free(out);
        }
    }
}

} // namespace
} // namespace veltrac::testing
