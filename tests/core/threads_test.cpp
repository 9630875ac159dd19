// SPDX-License-Identifier: MIT
// The 1.1 interface from many threads at once: eight threads that each open
// and decode a table of their own, and eight threads that share one open
// table, must give exactly the documents, fields and lookups of a single
// thread. Run under ThreadSanitizer in CI, which reports any data race.

#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "table_builder.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::TableBuilder;

// Also the number of tables, versions and expected readings: index k means the same table in all
// of them.
constexpr int kThreads = 8;

// Each thread's rounds: 1000, or VELTRAC_THREAD_ROUNDS (the memcheck run,
// where valgrind runs one thread at a time, sets a few).
int thread_rounds() {
    // Unset, not a number, zero or negative all fall back to 1000, since atoi gives 0 for text
    // without digits.
    const char *env = std::getenv("VELTRAC_THREAD_ROUNDS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 1000;
}

// A memory device of the SMBIOS 3.8 layout (100 bytes), cut to `length`:
// DDR5 or DDR4 by `k`, the size in the extended field.
Fields memory_device(unsigned k, uint16_t array, uint8_t length) {
    // The fields are written in full, 96 bytes behind the 4-byte header, and cut at the end.
    // Inserting or resizing a field here shifts every later one and changes what each shorter
    // length keeps.
    Fields f;
    // 0x7FFF in the size field sends the reader to the extended size further down.
    f.u16(array).u16(0xFFFE).u16(72).u16(64).u16(0x7FFF).u8(0x09).u8(0);
    f.u8(1).u8(2).u8(k % 2 == 0 ? 0x22 : 0x1A).u16(0x2080).u16(0xFFFF);
    f.u8(3).u8(4).u8(5).u8(6).u8(static_cast<uint8_t>(1 + k % 4));
    // The extended size is in megabytes: 16384, 32768 or 65536. The 0xFFFF after it, like the one
    // two lines up, refers to the extended speeds near the end.
    f.u32(16384u << (k % 3)).u16(0xFFFF).u16(1100).u16(1200).u16(1100);
    f.u8(0x03).u16(0x0008).u8(0).u16(0xCE80).u16(0x0001).u16(0).u16(0);
    // The second value is the same size in bytes: for k % 3 == 1, 16 << 31 is 32 GiB, which
    // matches 32768 MB.
    f.u64(0).u64(uint64_t{16} << (30 + k % 3)).u64(0).u64(~0ull);
    f.u32(4800 + 400 * (k % 3)).u32(4400).u16(0x8A).u16(0x12).u16(0x3286).u16(0x21);
    std::vector<uint8_t> bytes = f.data();
    // length counts the 4 header bytes, which are not in this data: 40 keeps 36 bytes and ends
    // after the voltages. A length below 4 would wrap around to a huge size.
    bytes.resize(length - 4u, 0);
    return Fields().bytes(bytes);
}

// A table as a server's firmware gives it, a few KB: BIOS, system, board,
// chassis, processors and caches, slots, a memory array with its devices
// and mapped addresses, boot information, vendor structures, an inactive
// one, End-of-Table. Table `k` differs from the others in its counts,
// lengths and strings.
std::vector<uint8_t> server_table(unsigned k) {
    // "BW-2400" for table 0 up to "BW-3100" for table 7. It runs through many of the strings
    // below, which makes text from another table easy to spot.
    const std::string model = "BW-" + std::to_string(2400 + 100 * k);
    TableBuilder t;
    t.add(
        0,
        Fields{1, 2}.u16(0xE800).u8(3).u8(0x1F).u64(0x7C099A80).bytes({3, 0x0D, 1, 7, 0xFF, 0xFF}),
        {"Kestrel Firmware Inc.", model + ".1.0" + std::to_string(k), "06/12/2023"}, 0x0000);
    Fields system{1, 2, 3, 4};
    // The 16 UUID bytes: table 3 holds 0x30 to 0x3F, so no two tables share a byte.
    for (uint8_t i = 0; i < 16; ++i) system.u8(static_cast<uint8_t>(0x10 * k + i));
    system.bytes({6, 5, 6});
    t.add(1, system,
          {"Brightwater Systems", model, "Rev 0" + std::to_string(k), "BW24A08C01" + model,
           model + "-SKU", "BW Rack Servers"},
          0x0100);
    t.add(2, Fields{1, 2, 3, 4, 5, 0x09, 6}.u16(0x0300).bytes({0x0A, 0}),
          {"Brightwater Systems", "BW-MB", "A03", "MB8041765" + std::to_string(k), "", "Slot 0"},
          0x0200);
    t.add(3, Fields{1, 0x17, 2, 3, 4, 3, 3, 3, 3}.u32(0).bytes({2, 1, 0, 0}),
          {"Brightwater Systems", "A1", "CH" + model, "Asset-" + std::to_string(k)}, 0x0300);
    const unsigned sockets = 1 + k % 4;
    for (unsigned s = 0; s < sockets; ++s) {
        // Handle of the socket's first cache. Socket 1 names 0x0703, 0x0704 and 0x0705, and the
        // loop over the levels below adds its caches under just these handles.
        const auto cache = static_cast<uint16_t>(0x0700 + 3 * s);
        Fields cpu{1, 3, 0xB3, 2};
        cpu.u64(0xBFEBFBFF000806F8ull + s).u8(3).u8(0x8D).u16(100).u16(3800).u16(2100);
        cpu.u8(0x41).u8(0x06).u16(cache).u16(static_cast<uint16_t>(cache + 1));
        cpu.u16(static_cast<uint16_t>(cache + 2)).bytes({4, 5, 6});
        // Core and thread counts, given here as bytes and again below as 16-bit values. Table 7
        // has 64 cores and 128 threads, which still fit a byte.
        cpu.u8(static_cast<uint8_t>(8 + 8 * k)).u8(static_cast<uint8_t>(8 + 8 * k));
        cpu.u8(static_cast<uint8_t>(16 + 16 * k)).u16(0x00FC).u16(0xB3);
        cpu.u16(static_cast<uint16_t>(8 + 8 * k)).u16(static_cast<uint16_t>(8 + 8 * k));
        cpu.u16(static_cast<uint16_t>(16 + 16 * k));
        t.add(4, cpu,
              {"CPU" + std::to_string(s), "Tessera Microsystems", "Tessera T" + model,
               "SN-" + std::to_string(s), "Asset-CPU", "PN-T" + std::to_string(k)},
              static_cast<uint16_t>(0x0400 + s));
        for (uint8_t level = 0; level < 3; ++level) {
            Fields c{1};
            // The low bits hold the cache level counted from zero, so 0x0180 is the one labelled
            // "L1 Cache".
            c.u16(static_cast<uint16_t>(0x0180 | level)).u16(0x8000 | (64u << level));
            c.u16(0x8000 | (64u << level)).u16(0x0020).u16(0x0020);
            c.bytes({0, 0x05, 0x03, 0x07}).u32(64u << level).u32(64u << level);
            t.add(7, c, {"L" + std::to_string(level + 1) + " Cache"},
                  static_cast<uint16_t>(cache + level));
        }
    }
    for (uint8_t slot = 0; slot < 2 + k % 3; ++slot) {
        t.add(9,
              Fields{1, 0xB6, 0x0D, 0x04, 0x04}
                  .u16(slot)
                  .bytes({0x0C, 0x01})
                  .u16(0)
                  .u8(0x17)
                  .u8(slot),
              {"PCIe Slot " + std::to_string(slot)}, static_cast<uint16_t>(0x0900 + slot));
    }
    // 0x80000000 refers the reader to the extended capacity at the end, given in bytes: 512 GiB.
    // The memory devices name this array by its handle, 0x1000.
    t.add(16, Fields{0x03, 0x03, 0x06}.u32(0x80000000).u16(0xFFFE).u16(8).u64(uint64_t{512} << 30),
          {}, 0x1000);
    const unsigned devices = 4 + 2 * k;
    const uint8_t lengths[] = {100, 92, 84, 40};
    // Lengths rotate with k + d: table 1 begins with 92 bytes, then 84, 40 and 100. Each table has
    // at least four devices, so each meets all four lengths.
    for (unsigned d = 0; d < devices; ++d) {
        const std::string slot = "DIMM " + std::to_string(d);
        t.add(17, memory_device(k + d, 0x1000, lengths[(k + d) % 4]),
              {slot, "P0 CHANNEL " + std::string(1, static_cast<char>('A' + d % 8)),
               "Orchard Memory", "ORC-" + std::to_string(1000 * k + d), "Asset " + slot,
               "OM64G" + std::to_string(4800 + 400 * (d % 3)) + "R"},
              static_cast<uint16_t>(0x1100 + d));
        // Each device maps 0x400000 KB (4 GiB) and the end address is inclusive: device 1 covers
        // 0x400000 to 0x7FFFFF. The two handles name the device just added and the array's range,
        // which is added after the loop.
        t.add(20,
              Fields{}
                  .u32(d * 0x400000)
                  .u32((d + 1) * 0x400000 - 1)
                  .u16(static_cast<uint16_t>(0x1100 + d))
                  .u16(0x1300)
                  .bytes({1, 1, 2}),
              {}, static_cast<uint16_t>(0x1400 + d));
    }
    // One range over all the devices' ranges: with four devices it ends at 0xFFFFFF.
    t.add(19,
          Fields{}.u32(0).u32(devices * 0x400000 - 1).u16(0x1000).u8(static_cast<uint8_t>(devices)),
          {}, 0x1300);
    t.add(32, Fields().zeros(6).u8(0), {}, 0x2000);
    for (uint8_t v = 0; v < 3 + k; ++v) {
        Fields f;
        // The data grows with v: 4, 9, 14 bytes and so on, up to 49 in table 7.
        for (uint8_t i = 0; i < 4 + 5 * v; ++i) f.u8(static_cast<uint8_t>(i * 17 + k));
        // The remainder keeps the type between 128 and 255: for k = 7 and v = 9, 151 % 128 is 23
        // and the type 151.
        t.add(static_cast<uint8_t>(128 + (16 * v + k) % 128), f,
              {"Brightwater OEM " + std::to_string(v), "Halden & Norrvik <" + model + ">"},
              static_cast<uint16_t>(0xC000 + v));
    }
    t.add(126, Fields{1, 2, 3}, {"Inactive"}, 0x7E00);
    // Has to stay last: the first test expects to find it at the final index.
    t.add(127, {}, {}, 0xFEFF);
    return t.bytes();
}

// Indexed like the tables, so threads that run side by side decode under different versions.
const uint32_t kVersions[kThreads] = {VELTRAC_SMBIOS_VERSION(2, 4, 0),
                                      VELTRAC_SMBIOS_VERSION(2, 6, 0),
                                      VELTRAC_SMBIOS_VERSION(2, 8, 0),
                                      VELTRAC_SMBIOS_VERSION(3, 0, 0),
                                      VELTRAC_SMBIOS_VERSION(3, 2, 0),
                                      VELTRAC_SMBIOS_VERSION(3, 4, 0),
                                      0,
                                      VELTRAC_SMBIOS_VERSION(3, 8, 0)};

// Lets unique_ptr close the table at the end of its scope, also when an assertion leaves a test
// early.
struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table = std::unique_ptr<veltrac_table, Closer>;

// A failed open gives an empty Table, which callers test before they use it.
Table open(const std::vector<uint8_t> &bytes, uint32_t version) {
    veltrac_table *t = nullptr;
    return veltrac_open_table(bytes.data(), bytes.size(), version, 0, &t) == VELTRAC_OK ? Table(t)
                                                                                        : Table();
}

// A writer's whole output, or the status it failed with.
template <typename Write>
std::string written(Write write) {
    char *out = nullptr;
    size_t size = 0;
    const veltrac_status st = write(&out, &size);
    // A failure becomes text instead of an assertion, so this can run on any thread. Two equal
    // failures would compare equal, which is why the first test searches the documents for "status
    // ".
    if (st != VELTRAC_OK) return std::string("status ") + veltrac_strerror(st);
    // Built from the reported size, so a NUL inside the output would not shorten the comparison.
    std::string s(out, size);
    std::free(out);
    return s;
}

// Every member of a field and of its items, in order.
void render(const veltrac_field &f, std::string &out) {
    // A null pointer is shown as "-", which keeps it apart from an empty string.
    out += f.key != nullptr ? f.key : "-";
    out += '|';
    out += f.label != nullptr ? f.label : "-";
    out += '|' + std::to_string(f.kind) + '|' + (f.unit != nullptr ? f.unit : "-") + '|' +
           std::to_string(f.value) + '|';
    if (f.text != nullptr) out.append(f.text, f.size);
    out += '{';
    // Items are rendered by recursion between the braces, so an item that moves up to its parent's
    // level changes the result.
    for (size_t i = 0; i < f.count; ++i) render(f.items[i], out);
    out += "}\n";
}

// What one thread learns from a table: both documents, the fields of every
// structure and where every handle is found.
struct Reading {
    std::string json;
    std::string pretty;
    std::string text;
    std::vector<std::string> fields;
    std::vector<std::string> handles;

    // Compares all the members; one added later is compared as well.
    bool operator==(const Reading &) const = default;
};

Reading read(const veltrac_table *t) {
    Reading r;
    r.json = written([&](char **o, size_t *n) { return veltrac_write_json(t, 0, o, n); });
    r.pretty = written(
        [&](char **o, size_t *n) { return veltrac_write_json(t, VELTRAC_WRITE_PRETTY, o, n); });
    r.text = written([&](char **o, size_t *n) { return veltrac_write_text(t, 0, o, n); });
    for (size_t i = 0; i < veltrac_count(t); ++i) {
        // Null and zero to begin with, so after a failed decode the loop renders nothing and free
        // has nothing to release.
        veltrac_field *fields = nullptr;
        size_t count = 0;
        std::string s;
        const veltrac_status st = veltrac_decode(t, i, &fields, &count);
        s = st == VELTRAC_OK ? "" : std::string("status ") + veltrac_strerror(st);
        for (size_t f = 0; f < count; ++f) render(fields[f], s);
        std::free(fields);
        r.fields.push_back(s);

        veltrac_structure structure{};
        // Starts at an index that no structure can have. The handle read at index i is looked up
        // again, and the index found becomes part of the result.
        size_t found = SIZE_MAX;
        if (veltrac_structure_at(t, i, &structure) == VELTRAC_OK &&
            veltrac_find_handle(t, structure.handle, &found) == VELTRAC_OK) {
            r.handles.push_back(std::to_string(structure.handle) + " at " + std::to_string(found));
        } else {
            r.handles.push_back("structure " + std::to_string(i) + " not found");
        }
    }
    return r;
}

// Runs `body(thread)` on kThreads threads released together.
template <typename Body>
void on_threads(Body body) {
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&, n] {
            // Each thread waits here until all eight have arrived. Without it the first could
            // finish its rounds before the last is created, and little would overlap.
            start.arrive_and_wait();
            body(n);
        });
    }
    // Joining before the return keeps body and start alive for the threads, which hold them by
    // reference. It also lets callers read the results without locks.
    for (std::thread &t : threads) t.join();
}

class ThreadsTest : public ::testing::Test {
protected:
    // Runs anew for each test, on one thread: these readings are what the threads must reproduce.
    // Each table is closed again before the next is opened.
    void SetUp() override {
        for (unsigned k = 0; k < kThreads; ++k) {
            tables_.push_back(server_table(k));
            const Table t = open(tables_.back(), kVersions[k]);
            ASSERT_TRUE(t) << "table " << k;
            expected_.push_back(read(t.get()));
        }
    }

    std::vector<std::vector<uint8_t>> tables_;
    std::vector<Reading> expected_;
};

// Guards the tests below: if two tables gave the same document, results swapped between threads
// would go unnoticed.
TEST_F(ThreadsTest, TablesAreRealisticAndDistinct) {
    for (unsigned k = 0; k < kThreads; ++k) {
        SCOPED_TRACE("table " + std::to_string(k));
        EXPECT_GT(tables_[k].size(), 1024u);
        EXPECT_LT(tables_[k].size(), 16384u) << "a few KB, as real tables";
        const Table t = open(tables_[k], kVersions[k]);
        size_t index = 0;
        EXPECT_EQ(veltrac_find_type(t.get(), 17, 0, &index), VELTRAC_OK);
        EXPECT_EQ(veltrac_find_type(t.get(), 127, 0, &index), VELTRAC_OK);
        EXPECT_EQ(index + 1, veltrac_count(t.get())) << "the walk reached End-of-Table";
        EXPECT_EQ(expected_[k].json.find("status "), std::string::npos);
        EXPECT_EQ(expected_[k].text.find("status "), std::string::npos);
        // Compares each pair once, 28 pairs for eight tables.
        for (unsigned other = 0; other < k; ++other)
            EXPECT_NE(expected_[k].json, expected_[other].json);
    }
}

TEST_F(ThreadsTest, EachThreadDecodingItsOwnTableGetsTheSingleThreadedResults) {
    const int rounds = thread_rounds();
    // One element for each thread, so the threads write to separate memory and need neither
    // atomics nor a lock.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<Reading> last(kThreads);
    on_threads([&](int n) {
        for (int round = 0; round < rounds; ++round) {
            // Opened afresh in each round, so opening and closing run beside the other threads'
            // decodes too.
            const Table t = open(tables_[n], kVersions[n]);
            // A failed open gives an empty Reading, which differs from the expected one and counts
            // as a mismatch.
            Reading r = t ? read(t.get()) : Reading{};
            if (!(r == expected_[n])) {
                ++mismatches[n];
                last[n] = std::move(r);
            }
        }
    });
    for (int n = 0; n < kThreads; ++n) {
        SCOPED_TRACE("thread " + std::to_string(n));
        EXPECT_EQ(mismatches[n], 0);
        // The threads only count and keep their last wrong reading. The comparison that prints the
        // difference is made here, after the join.
        if (mismatches[n] != 0) {
            EXPECT_EQ(last[n].json, expected_[n].json);
            EXPECT_EQ(last[n].text, expected_[n].text);
            EXPECT_EQ(last[n].fields, expected_[n].fields);
            EXPECT_EQ(last[n].handles, expected_[n].handles);
        }
    }
}

TEST_F(ThreadsTest, ThreadsSharingOneOpenTableGetTheSingleThreadedResults) {
    // The table with the most structures: four sockets, 18 memory devices and ten vendor
    // structures.
    const unsigned k = kThreads - 1;
    // Opened before the threads start and closed after on_threads has joined them, so no thread
    // can outlive it.
    const Table shared = open(tables_[k], kVersions[k]);
    ASSERT_TRUE(shared);
    const int rounds = thread_rounds();
    std::vector<int> mismatches(kThreads, 0);
    std::vector<Reading> last(kThreads);
    on_threads([&](int n) {
        for (int round = 0; round < rounds; ++round) {
            // Every thread reads through the same pointer, so state that one call left in the
            // table could show up in another thread's reading.
            Reading r = read(shared.get());
            if (!(r == expected_[k])) {
                ++mismatches[n];
                last[n] = std::move(r);
            }
        }
    });
    for (int n = 0; n < kThreads; ++n) {
        SCOPED_TRACE("thread " + std::to_string(n));
        EXPECT_EQ(mismatches[n], 0);
        if (mismatches[n] != 0) {
            EXPECT_EQ(last[n].json, expected_[k].json);
            EXPECT_EQ(last[n].text, expected_[k].text);
            EXPECT_EQ(last[n].fields, expected_[k].fields);
        }
    }
}

} // namespace
} // namespace veltrac::testing
