// SPDX-License-Identifier: MIT
#include "document.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace veltrac::testing {

namespace {

// Opens a table for one call, runs one writer of the 1.1 interface on it and returns the text as a
// string. The four public helpers share this path: open() yields an owning handle, take() copies
// and frees the writer's buffer, and the handle closes on return. The JSON helpers also pass their
// result to keep_for_schema.
struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table = std::unique_ptr<veltrac_table, Closer>;

Table open(const std::vector<uint8_t> &bytes, uint32_t version) {
    veltrac_table *t = nullptr;
    const veltrac_status st = veltrac_open_table(bytes.data(), bytes.size(), version, 0, &t);
    EXPECT_EQ(st, VELTRAC_OK) << veltrac_strerror(st);
    // A handle left null by a failed open is wrapped too; unique_ptr does not call its deleter for
    // null, and callers test the result.
    return Table(t);
}

std::string take(char *text, size_t size) {
    std::string s(text != nullptr ? text : "", text != nullptr ? size : 0);
    std::free(text);
    return s;
}

} // namespace

void keep_for_schema(const std::string &json, bool structure) {
    const char *dir = std::getenv("VELTRAC_JSON_DIR");
    if (dir == nullptr || *dir == '\0') return;
    // The process id keeps test processes running at once apart, and the atomic counter separates
    // files within one process: process 1234 first writes document-1234-0.json or
    // structure-1234-0.json.
    static std::atomic<unsigned> counter{0};
    const std::string path = std::string(dir) + "/" + (structure ? "structure-" : "document-") +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json";
    std::ofstream(path, std::ios::binary) << json;
}

std::string json_of(const std::vector<uint8_t> &table, size_t index, uint32_t version) {
    const Table t = open(table, version);
    // The failed open is already recorded, so this only keeps a null handle from the writer.
    if (!t) return {};
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_structure_json(t.get(), index, 0, &out, &size), VELTRAC_OK);
    std::string json = take(out, size);
    keep_for_schema(json, true);
    return json;
}

std::string text_of(const std::vector<uint8_t> &table, size_t index, uint32_t version,
                    unsigned flags) {
    const Table t = open(table, version);
    if (!t) return {};
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_structure_text(t.get(), index, flags, &out, &size), VELTRAC_OK);
    // Text output is not saved, as the schema check covers JSON alone.
    return take(out, size);
}

std::string json_document(const std::vector<uint8_t> &table, uint32_t version, unsigned flags) {
    const Table t = open(table, version);
    if (!t) return {};
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_json(t.get(), flags, &out, &size), VELTRAC_OK);
    std::string json = take(out, size);
    keep_for_schema(json, false);
    return json;
}

std::string text_document(const std::vector<uint8_t> &table, uint32_t version, unsigned flags) {
    const Table t = open(table, version);
    if (!t) return {};
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_text(t.get(), flags, &out, &size), VELTRAC_OK);
    return take(out, size);
}

} // namespace veltrac::testing
