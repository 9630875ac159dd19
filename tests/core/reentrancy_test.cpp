// SPDX-License-Identifier: MIT
// The 1.0 entry points on many threads: decodes without callbacks run at once
// and give what they give alone; decodes with callbacks run one at a time;
// a decode started from a callback fails with EDEADLK.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

// Doubles as the number of tables: thread i decodes tables[i], so eight_tables must make as many
// tables as there are threads.
constexpr int kThreads = 8;
// Rounds for each thread of the callback-free test; the test with callbacks runs a quarter of
// them, 250.
constexpr int kRounds = 1000;

// Eight tables that differ in every string, so a string looked up for one
// decode and seen by another shows.
std::vector<std::vector<uint8_t>> eight_tables() {
    std::vector<std::vector<uint8_t>> tables;
    for (int i = 0; i < kThreads; ++i) {
        const std::string n = std::to_string(i);
        TableBuilder t;
        t.add(0, Fields{1, 2, 0x00, 0xE8, 3, 0x0F}.u64(0x7C099A80).bytes({0x03, 0x03}),
              {"Vendor " + n, "BIOS " + n, "0" + n + "/01/2024"});
        t.add(1, Fields{1, 2, 3, 4}.zeros(16).u8(6).u8(5).u8(6),
              {"Maker " + n, "Product " + n, "Version " + n, "Serial " + n, "SKU " + n,
               "Family " + n});
        // Four memory devices with sizes 1024, 2048, 4096 and 8192. The locator and serial number
        // carry both digits, such as "SN32" for table 3, device 2, so a mix-up inside one table
        // shows as well.
        for (int d = 0; d < 4; ++d) {
            t.add(17,
                  Fields()
                      .u16(0x1000)
                      .u16(0xFFFE)
                      .u16(72)
                      .u16(64)
                      .u16(static_cast<uint16_t>(1024 << d))
                      .u8(0x09)
                      .u8(1)
                      .u8(1)
                      .u8(2)
                      .u8(0x13)
                      .u16(0x0080)
                      .u16(667)
                      .u8(3)
                      .u8(4)
                      .u8(0)
                      .u8(0),
                  {"DIMM " + n + std::to_string(d), "BANK " + n, "Maker " + n,
                   "SN" + n + std::to_string(d)});
        }
        // A structure of the vendor range (128 and up). Its string 1 is the text the callback test
        // finds again as "vendor 3".
        t.add(0x80, Fields{1, 2, 3}, {"vendor " + n});
        t.end_of_table();
        tables.push_back(t.bytes());
    }
    return tables;
}

// A failed decode comes back as an empty string. The caller owns the document and releases it with
// free, which takes null too.
std::string xml_alone(const std::vector<uint8_t> &table) {
    char *doc =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    std::string s = doc != nullptr ? doc : "";
    std::free(doc);
    return s;
}

// The records' system serial numbers and module serial numbers, joined.
std::string serials_of(const std::vector<uint8_t> &table) {
    DecodedStructure *info =
        decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
    std::string s;
    // The array has no count: an entry with a null Record ends it, and a failed decode gives a
    // null array that skips the loop.
    for (DecodedStructure *e = info; e != nullptr && e->Record != nullptr; ++e) {
        if (e->StructureType == 1) s += static_cast<const Type1Record *>(e->Record)->SerialNo;
        if (e->StructureType == 17) s += static_cast<const Type17Record *>(e->Record)->SerialNo;
        // One bar for each entry, whatever its type, so a missing or extra record changes the
        // result even where the serial numbers agree.
        s += '|';
    }
    // Only after the serial numbers are copied into s may the records that hold them go.
    free_smbios_info(&info);
    return s;
}

// The expected results are taken on this thread before any other starts, so each comparison is
// against a decode that ran alone.
TEST(ReentrancyTest, DecodesWithoutCallbacksRunAtOnceAndGiveWhatTheyGiveAlone) {
    const auto tables = eight_tables();
    std::vector<std::string> docs;
    std::vector<std::string> serials;
    for (const auto &t : tables) {
        docs.push_back(xml_alone(t));
        serials.push_back(serials_of(t));
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value because the loop goes on changing it while the threads start.
        threads.emplace_back([&, i] {
            for (int r = 0; r < kRounds; ++r) {
                if (xml_alone(tables[i]) != docs[i]) ++mismatches;
                if (serials_of(tables[i]) != serials[i]) ++mismatches;
            }
        });
    }
    for (auto &t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Callbacks running now, and the highest count seen. Both callbacks share the pair, so an overlap
// between a decode callback and an XML callback counts too.
std::atomic<int> inside{0};
std::atomic<int> most_inside{0};

// A vendor record written by the decode callback and formatted by the XML
// callback, which also looks a string up through strBuf; both note how many
// decodes are inside a callback at once.
int vendor_record(const uint8_t *image, int32_t end, uint32_t, uint32_t length, void **record) {
    const int now = ++inside;
    // Raises most_inside to now without losing a higher value. A failed exchange reloads seen:
    // with now 2 and seen 1, another thread that stores 3 first makes seen 3, and the loop ends.
    for (int seen = most_inside.load();
         now > seen && !most_inside.compare_exchange_weak(seen, now);)
        ;
    // The result lands in the shared strBuf, which the next lookup overwrites, so the record gets
    // a copy of its own.
    FindString(image, 1, end, static_cast<int32_t>(length));
    *record = ::strdup(strBuf);
    // Yields while still counted as inside, which gives another decode the chance to enter and be
    // noticed.
    std::this_thread::yield();
    --inside;
    return 0;
}

int vendor_xml(uint32_t, void *record, uint32_t) {
    const int now = ++inside;
    for (int seen = most_inside.load();
         now > seen && !most_inside.compare_exchange_weak(seen, now);)
        ;
    // The fragment goes into a shared buffer, the reason why two of these callbacks must not run
    // together.
    std::snprintf(szXMLTags, sizeof szXMLTags, "<Vendor>%s</Vendor>",
                  static_cast<const char *>(record));
    std::this_thread::yield();
    --inside;
    return 0;
}

TEST(ReentrancyTest, DecodesWithCallbacksRunOneAtATime) {
    const auto tables = eight_tables();
    std::vector<std::string> docs;
    for (const auto &t : tables) {
        char *doc =
            decodeSMBIOS2XML(t.data(), static_cast<uint32_t>(t.size()), vendor_record, vendor_xml);
        ASSERT_NE(doc, nullptr);
        docs.emplace_back(doc);
        std::free(doc);
    }
    // Checks that the callbacks' text really reaches the document; otherwise the comparisons below
    // could agree without it.
    EXPECT_NE(docs[3].find("<Vendor>vendor 3</Vendor>"), std::string::npos) << docs[3];
    // The decodes above have already raised the mark, so it starts again from zero for the
    // threaded part.
    most_inside = 0;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int r = 0; r < kRounds / 4; ++r) {
                char *doc =
                    decodeSMBIOS2XML(tables[i].data(), static_cast<uint32_t>(tables[i].size()),
                                     vendor_record, vendor_xml);
                if (doc == nullptr || docs[i] != doc) ++mismatches;
                std::free(doc);
                // Callback-free decodes keep running beside them.
                if (xml_alone(tables[i]).empty()) ++mismatches;
            }
        });
    }
    for (auto &t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
    // Exactly 1 proves two things: the callbacks ran, since 0 would fail, and no two overlapped,
    // since that would give 2.
    EXPECT_EQ(most_inside.load(), 1) << "two decodes were inside callbacks at once";
}

// Set by the callback and read once the outer decode has returned.
int nested_errno = 0;
bool nested_null = false;

int decode_from_callback(const uint8_t *, int32_t, uint32_t, uint32_t, void **) {
    const std::vector<uint8_t> table = table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"});
    // Cleared so that an EDEADLK left from earlier cannot pass for the result of this call.
    errno = 0;
    char *doc =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    nested_null = doc == nullptr;
    // Saved at once, before free or the second decode can change errno.
    nested_errno = errno;
    std::free(doc);
    DecodedStructure *info =
        decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
    // Stays true only if both entry points returned null and errno is EDEADLK after the second.
    nested_null = nested_null && info == nullptr && errno == EDEADLK;
    free_smbios_info(&info);
    return 0;
}

TEST(ReentrancyTest, ADecodeStartedFromACallbackFailsWithEdeadlk) {
    const std::vector<uint8_t> table = table_of(0x80, Fields{1, 2}, {"x"});
    char *doc = decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()),
                                 decode_from_callback, nullptr);
    ASSERT_NE(doc, nullptr) << "the outer decode completes";
    // The callback returns 0 without setting a record and there is no XML callback, so the
    // document holds no fragment.
    EXPECT_STREQ(doc, "<SMBIOS></SMBIOS>");
    std::free(doc);
    EXPECT_TRUE(nested_null);
    EXPECT_EQ(nested_errno, EDEADLK);
    // Once the outer decode is over, this thread decodes again.
    EXPECT_EQ(xml_alone(table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"})),
              "<SMBIOS>" + oldest_system_fragment("Norrvik") + "</SMBIOS>");
}

} // namespace
} // namespace veltrac::testing
