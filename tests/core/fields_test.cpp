// SPDX-License-Identifier: MIT
// The pieces the 1.1 documents are built from: the string lookup that
// measures a string and says what it holds (a word or a block at a time,
// with the last bytes of a set read from its end), the number writers, the
// compile-time class of a literal, and the field tree veltrac_decode gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "table/document.hpp"
#include "fields/model.hpp"
#include "decode.hpp"
#include "document.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

using model::Found;
using model::TextClass;

// What a lookup must find at `at`, a byte at a time.
Found reference(const char *at, const char *end) {
    const size_t size = ::strnlen(at, static_cast<size_t>(end - at));
    TextClass c = TextClass::Plain;
    for (size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(at[i]);
        if (b < 0x20 || b >= 0x7F) {
            c = TextClass::Other;
            break;
        }
        if (b == '"' || b == '\\') c = TextClass::Printable;
    }
    return {at, static_cast<uint32_t>(size), c, true};
}

std::string describe(const Found &f, const char *begin) {
    return "at " + std::to_string(f.text - begin) + " size " + std::to_string(f.size) + " class " +
           std::to_string(static_cast<int>(f.text_class));
}

// Every string length up to 40, with one byte of each kind (or none) at its
// start, middle or end, preceded by 0 to 17 bytes and followed by its NUL and
// 0 to 17 more bytes, or running to the end of the bytes without a NUL. The
// bytes are an exact-size heap block, so a read past them is caught by the
// sanitizers and valgrind.
TEST(StringMeasureTest, EveryScannerAgreesWithAByteByByteLookup) {
    const int kinds[] = {-1, '"', '\\', 0x01, 0x1F, 0x7F, 0x80, 0xC3, 0xFF};
    const size_t leads[] = {0, 1, 7, 8, 15, 16, 17};
    size_t checked = 0;
    for (size_t length = 0; length <= 40; ++length) {
        for (const int kind : kinds) {
            for (const size_t where : {size_t{0}, length / 2, length == 0 ? 0 : length - 1}) {
                if (kind >= 0 && length == 0) continue;
                for (const size_t lead : leads) {
                    for (int tail = -1; tail <= 17; ++tail) {
                        // tail -1: no NUL, the string ends with the bytes.
                        const size_t total = lead + length + (tail < 0 ? 0 : 1 + tail);
                        auto bytes = std::make_unique<char[]>(total);
                        for (size_t i = 0; i < total; ++i)
                            bytes[i] = static_cast<char>('A' + i % 26);
                        if (kind >= 0) bytes[lead + where] = static_cast<char>(kind);
                        if (tail >= 0) bytes[lead + length] = '\0';
                        const char *begin = bytes.get();
                        const char *at = begin + lead;
                        const char *end = begin + total;
                        const Found want = reference(at, end);
                        const std::string expected = describe(want, begin);
                        const std::string context =
                            "length " + std::to_string(length) + " kind " + std::to_string(kind) +
                            " at " + std::to_string(where) + " lead " + std::to_string(lead) +
                            " tail " + std::to_string(tail);
                        ASSERT_EQ(describe(document::measure_string_bytes(at, end), begin),
                                  expected)
                            << context;
                        ASSERT_EQ(describe(document::measure_string_words(begin, at, end), begin),
                                  expected)
                            << context;
#if defined(__SSE2__)
                        ASSERT_EQ(describe(document::measure_string_blocks(begin, at, end), begin),
                                  expected)
                            << context;
#endif
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// Lookups in any order find the same strings as in ascending order: the
// lookup goes on from the string after the last one found, or starts again.
TEST(StringMeasureTest, LookupsInAnyOrderFindTheirStrings) {
    const std::vector<std::string> strings = {
        "first",      "a \"quoted\" one", "", "x", "a string longer than one block of sixteen",
        "caf\xC3\xA9"};
    // The string set as a table holds it: each string and its NUL, then the
    // NUL that closes the set.
    std::string set;
    for (const std::string &s : strings) set += s + '\0';
    set += '\0';
    const uint8_t formatted[4] = {11, 4, 0, 0};
    const char *const texts[] = {"first", "a \"quoted\" one", "x",
                                 "a string longer than one block of sixteen", "caf\xC3\xA9"};
    const TextClass classes[] = {TextClass::Plain, TextClass::Printable, TextClass::Plain,
                                 TextClass::Plain, TextClass::Other};
    // An empty string ends the set: only the first two are there.
    const auto check = [&](const model::View &view, unsigned number) {
        const Found f = view.find_string(number);
        if (number == 0 || number > 2) {
            EXPECT_FALSE(f.found) << number;
            return;
        }
        ASSERT_TRUE(f.found) << number;
        EXPECT_EQ(std::string(f.text, f.size), texts[number - 1]) << number;
        EXPECT_EQ(f.text_class, classes[number - 1]) << number;
    };
    const std::vector<std::vector<unsigned>> orders = {
        {1, 2, 3}, {2, 1, 2}, {3, 2, 1, 0}, {2, 2, 1, 1}, {0, 1, 4, 2}};
    for (const std::vector<unsigned> &order : orders) {
        const model::View view(formatted, 4, set.data(), set.size(), 0);
        for (const unsigned number : order) check(view, number);
    }

    // Without the empty string, all five.
    std::string full;
    for (const char *t : texts) full += std::string(t) + '\0';
    full += '\0';
    const std::vector<std::vector<unsigned>> full_orders = {
        {1, 2, 3, 4, 5, 6}, {5, 4, 3, 2, 1}, {2, 4, 1, 5, 3}, {5, 5, 1, 6, 2}};
    for (const std::vector<unsigned> &order : full_orders) {
        const model::View view(formatted, 4, full.data(), full.size(), 0);
        for (const unsigned number : order) {
            const Found f = view.find_string(number);
            if (number > 5) {
                EXPECT_FALSE(f.found);
                continue;
            }
            ASSERT_TRUE(f.found) << number;
            EXPECT_EQ(std::string(f.text, f.size), texts[number - 1]) << number;
            EXPECT_EQ(f.text_class, classes[number - 1]) << number;
        }
    }
}

TEST(NumberWriterTest, DecimalsAtEveryPowerOfTenAndHexAtEveryNibble) {
    std::vector<uint64_t> values = {0, UINT64_MAX, UINT64_MAX - 1};
    for (uint64_t p = 1;; p *= 10) {
        values.push_back(p - 1);
        values.push_back(p);
        values.push_back(p + 1);
        if (p > UINT64_MAX / 10) break;
    }
    for (const uint64_t v : values) {
        char text[24];
        char *end = document::write_decimal(text, v);
        EXPECT_EQ(std::string(text, end), std::to_string(v));
    }
    for (unsigned bits = 0; bits <= 64; ++bits) {
        const uint64_t v = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
        for (const unsigned digits : {1u, 2u, 4u}) {
            char text[24];
            char *end = document::write_hex(text, v, digits);
            char expected[24];
            std::snprintf(expected, sizeof expected, "%0*llx", static_cast<int>(digits),
                          static_cast<unsigned long long>(v));
            EXPECT_EQ(std::string(text, end), expected);
        }
    }
}

// A literal's class is known when the program is compiled.
static_assert(model::Name("Memory Device").text_class == TextClass::Plain);
static_assert(model::Name("").text_class == TextClass::Plain);
static_assert(model::Name("3.5\" drive").text_class == TextClass::Printable);
static_assert(model::Name("a\\b").text_class == TextClass::Printable);
static_assert(model::Name(" \u00B0C").text_class == TextClass::Other);
static_assert(model::Name("tab\there").text_class == TextClass::Other);
static_assert(model::Name(nullptr).text_class == TextClass::Unknown);

// The fields of structure `index` as lines of key, label, kind, unit, value
// and text, items indented beneath their field.
std::string field_tree(const std::vector<uint8_t> &table, size_t index) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(table.data(), table.size(), kVersion38, 0, &t), VELTRAC_OK);
    if (t == nullptr) return {};
    veltrac_field *fields = nullptr;
    size_t count = 0;
    EXPECT_EQ(veltrac_decode(t, index, &fields, &count), VELTRAC_OK);
    std::string out;
    const auto show = [&](const auto &self, const veltrac_field *f, size_t n, int depth) -> void {
        for (size_t i = 0; i < n; ++i) {
            out += std::string(static_cast<size_t>(depth) * 2, ' ');
            out += f[i].key != nullptr ? f[i].key : "-";
            out += " | ";
            out += f[i].label != nullptr ? f[i].label : "-";
            out += " | " + std::to_string(f[i].kind) + " | ";
            out += f[i].unit != nullptr ? f[i].unit : "-";
            out += " | " + std::to_string(f[i].value) + " | ";
            out += f[i].text != nullptr ? std::string(f[i].text, f[i].size) : "-";
            out += '\n';
            self(self, f[i].items, f[i].count, depth + 1);
        }
    };
    show(show, fields, count, 0);
    std::free(fields);
    veltrac_close(t);
    return out;
}

// Entries of a list have no key, whatever the describe function gave them;
// a group's entries keep theirs.
TEST(FieldTreeTest, ListEntriesHaveNoKeysAndGroupMembersKeepTheirs) {
    const std::vector<uint8_t> channel =
        table_of(37, Fields{4, 8, 2}.u8(1).u16(0x1100).u8(2).u16(0xFFFF));
    EXPECT_EQ(field_tree(channel, 0),
              "channel_type | Channel Type | 5 | - | 4 | SyncLink\n"
              "maximum_channel_load | Maximum Channel Load | 0 | - | 8 | -\n"
              "memory_device_count | Memory Device Count | 0 | - | 2 | -\n"
              "memory_devices | Memory Devices | 12 | - | 0 | -\n"
              "  - | Device | 13 | - | 0 | -\n"
              "    memory_device_load | Load | 0 | - | 1 | -\n"
              "    memory_device_handle | Handle | 8 | - | 4352 | -\n"
              "  - | Device | 13 | - | 0 | -\n"
              "    memory_device_load | Load | 0 | - | 2 | -\n"
              "    memory_device_handle | Handle | 14 | - | 0 | None\n");

    const std::vector<uint8_t> oem = table_of(11, Fields{3}, {"one", "two \"2\"", "three"});
    EXPECT_EQ(field_tree(oem, 0), "count | Count | 0 | - | 3 | -\n"
                                  "strings | Strings | 12 | - | 0 | -\n"
                                  "  - | - | 3 | - | 1 | one\n"
                                  "  - | - | 3 | - | 2 | two \"2\"\n"
                                  "  - | - | 3 | - | 3 | three\n");
}

// The decoder drops the keys of a list's entries, whatever key a describe
// function gives them, but not of the members of a group inside the list;
// every list and group spans its descendants.
TEST(FieldTreeTest, TheDecoderDropsTheKeysOfListEntries) {
    const uint8_t formatted[4] = {200, 4, 0, 0};
    const char strings[2] = {0, 0};
    const model::View view(formatted, 4, strings, 2, 0);
    model::Nodes nodes;
    model::Decoder d(view, nodes);
    d.put_integer("before", "Before", 1);
    d.begin_list("list", "List");
    d.put_integer("entry", "Entry", 2);
    d.begin_group("group", "Group");
    d.put_integer("member", "Member", 3);
    d.begin_list("inner", "Inner");
    d.put_null("inner_entry", "Inner Entry", "None");
    d.end();
    d.end();
    d.end();
    d.put_integer("after", "After", 4);
    d.finish();
    std::string keys;
    for (const model::Node &n : nodes) {
        keys += n.key != nullptr ? std::string(n.key, n.key_size) : "-";
        keys.append("/").append(std::to_string(n.span)).append(" ");
    }
    EXPECT_EQ(keys, "before/1 list/6 -/1 -/4 member/1 inner/2 -/1 after/1 ");
}

} // namespace
} // namespace veltrac::testing
