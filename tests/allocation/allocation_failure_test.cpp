// SPDX-License-Identifier: MIT
// What the library does when memory runs out: the allocator of this test
// fails chosen requests, and the system log is captured. The allocation walks
// at the end fail every allocation of a decode (of the 1.0 interface) and of
// each call of the 1.1 interface in turn and check that it reports and
// releases what it must.

#include <gtest/gtest.h>
#include <syslog.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "corpus.hpp"
#include "decode.hpp"
#include "veltrac_table.h"

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace {

// A request of exactly this many bytes fails once.
size_t fail_malloc_size = 0;
size_t fail_calloc_size = 0;
size_t fail_realloc_size = 0;
// Every realloc fails while this is set.
bool fail_every_realloc = false;
// Once calloc has handed out a block of this many bytes, every malloc fails
// (so every C++ allocation throws); `watched` holds that block until it is
// freed.
size_t fail_mallocs_after_calloc_size = 0;
bool fail_every_malloc = false;
void *watched = nullptr;

struct LogLine {
    int priority;
    std::string text;
};
std::vector<LogLine> log_lines;

// The allocation walk. While `counting`, every request is counted, the
// `fail_at`-th one fails (none when 0), and every block handed out is
// remembered until it is freed, in a fixed table that itself allocates
// nothing.
bool counting = false;
size_t requests = 0;
size_t fail_at = 0;
bool failure_reached = false;

class LiveBlocks {
public:
    void add(void *p) {
        for (size_t i = slot(p);; i = (i + 1) % kSlots) {
            if (slots_[i] == nullptr || slots_[i] == kGone) {
                slots_[i] = p;
                ++count_;
                return;
            }
        }
    }
    void remove(void *p) {
        if (count_ == 0) return;
        for (size_t i = slot(p); slots_[i] != nullptr; i = (i + 1) % kSlots) {
            if (slots_[i] == p) {
                slots_[i] = kGone;
                --count_;
                return;
            }
        }
    }
    size_t count() const { return count_; }
    void clear() {
        std::memset(slots_, 0, sizeof slots_);
        count_ = 0;
    }

private:
    static constexpr size_t kSlots = size_t{1} << 16;
    // Marks a slot whose block was freed; no block has this address.
    static inline char gone_ = 0;
    static inline void *const kGone = &gone_;
    static size_t slot(void *p) { return (reinterpret_cast<uintptr_t>(p) >> 4) % kSlots; }
    void *slots_[kSlots] = {};
    size_t count_ = 0;
};
LiveBlocks live_blocks;

// Counts one request; true when it is the one to fail.
bool walk_fails_this() {
    if (!counting) return false;
    if (++requests != fail_at) return false;
    failure_reached = true;
    errno = ENOMEM;
    return true;
}

void *walk_track(void *block) {
    if (counting && block != nullptr) live_blocks.add(block);
    return block;
}

} // namespace

extern "C" void *malloc(size_t size) {
    if (fail_every_malloc) {
        errno = ENOMEM;
        return nullptr;
    }
    if (size != 0 && size == fail_malloc_size) {
        fail_malloc_size = 0;
        errno = ENOMEM;
        return nullptr;
    }
    if (walk_fails_this()) return nullptr;
    return walk_track(__libc_malloc(size));
}

extern "C" void *calloc(size_t count, size_t size) {
    if (size != 0 && count * size == fail_calloc_size) {
        fail_calloc_size = 0;
        errno = ENOMEM;
        return nullptr;
    }
    if (walk_fails_this()) return nullptr;
    void *block = walk_track(__libc_calloc(count, size));
    if (block != nullptr && size != 0 && count * size == fail_mallocs_after_calloc_size) {
        fail_mallocs_after_calloc_size = 0;
        fail_every_malloc = true;
        watched = block;
    }
    return block;
}

extern "C" void *realloc(void *p, size_t size) {
    if (size != 0 && (fail_every_realloc || size == fail_realloc_size)) {
        fail_realloc_size = 0;
        errno = ENOMEM;
        return nullptr;
    }
    if (walk_fails_this()) return nullptr;
    void *block = __libc_realloc(p, size);
    if (block != nullptr || size == 0) live_blocks.remove(p);
    return walk_track(block);
}

extern "C" void free(void *p) {
    if (p != nullptr && p == watched) watched = nullptr;
    if (p != nullptr) live_blocks.remove(p);
    __libc_free(p);
}

extern "C" void syslog(int priority, const char *format, ...) {
    // The capture's own allocations are not the decode's.
    const bool was_counting = counting;
    counting = false;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log_lines.push_back({priority, text});
    counting = was_counting;
}

namespace veltrac::testing {
namespace {

class AllocationFailureTest : public ::testing::Test {
protected:
    void SetUp() override { log_lines.clear(); }
    void TearDown() override {
        fail_malloc_size = fail_calloc_size = fail_realloc_size = 0;
        fail_every_realloc = fail_every_malloc = false;
        fail_mallocs_after_calloc_size = 0;
        watched = nullptr;
    }

    // The one line a memory device that cannot be allocated leaves.
    static void expect_allocation_logged() {
        ASSERT_EQ(log_lines.size(), 1u);
        EXPECT_EQ(log_lines[0].priority, LOG_ERR);
        EXPECT_EQ(log_lines[0].text, "Err in Allocation ");
    }
};

const std::vector<uint8_t> kSystem = table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"});

TEST_F(AllocationFailureTest, DocumentThatCannotBeAllocatedReportsMalloc) {
    ::testing::internal::CaptureStderr();
    fail_malloc_size = 16384; // the first block of a small document
    EXPECT_EQ(
        decodeSMBIOS2XML(kSystem.data(), static_cast<uint32_t>(kSystem.size()), nullptr, nullptr),
        nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "malloc: Cannot allocate memory\n");
}

TEST_F(AllocationFailureTest, ArrayThatCannotBeAllocatedReportsMalloc) {
    ::testing::internal::CaptureStderr();
    fail_calloc_size = 50 * sizeof(DecodedStructure);
    EXPECT_EQ(decodeSMBIOS2C(kSystem.data(), static_cast<uint32_t>(kSystem.size()), nullptr),
              nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "malloc: Cannot allocate memory\n");
}

TEST_F(AllocationFailureTest, ArrayThatCannotGrowReportsAndReturnsNull) {
    TableBuilder t;
    for (int i = 0; i < 60; ++i) t.add(1, Fields{1, 0, 0, 0}, {"Norrvik"});
    ::testing::internal::CaptureStderr();
    fail_realloc_size = 100 * sizeof(DecodedStructure);
    EXPECT_EQ(decodeSMBIOS2C(t.bytes().data(), static_cast<uint32_t>(t.bytes().size()), nullptr),
              nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Memory Allocation failure: Cannot allocate memory\n");
}

TEST_F(AllocationFailureTest, ArrayGrowsBeforeTheFiftiethDispatchWhateverItYields) {
    // 49 records fit the first 50 entries with the terminator; the next
    // structure, even one too short to yield a record, grows the array first.
    struct Case {
        const char *what;
        bool short_one;
        bool full_one;
        bool grows;
    };
    const Case cases[] = {
        {"49 records", false, false, false},
        {"49 records and a short structure", true, false, true},
        {"50 records", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TableBuilder t;
        for (int i = 0; i < 49; ++i) t.add(1, Fields{1, 0, 0, 0}, {"Norrvik"});
        if (c.short_one) t.add_with_length(1, 7, Fields{1, 0, 0}, {"Short"});
        if (c.full_one) t.add(1, Fields{1, 0, 0, 0}, {"Norrvik"});
        ::testing::internal::CaptureStderr();
        fail_realloc_size = 100 * sizeof(DecodedStructure);
        DecodedStructure *info =
            decodeSMBIOS2C(t.bytes().data(), static_cast<uint32_t>(t.bytes().size()), nullptr);
        const size_t armed = fail_realloc_size;
        fail_realloc_size = 0;
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.grows) {
            EXPECT_EQ(info, nullptr);
            EXPECT_EQ(err, "Memory Allocation failure: Cannot allocate memory\n");
        } else {
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(armed, 100 * sizeof(DecodedStructure)) << "the array grew";
            EXPECT_EQ(info[48].StructureType, 1u);
            EXPECT_EQ(info[49].Record, nullptr);
            EXPECT_EQ(err, "");
        }
        free_smbios_info(&info);
    }
}

TEST_F(AllocationFailureTest, DocumentThatCannotGrowReportsAndReturnsNull) {
    TableBuilder t;
    for (int i = 0; i < 400; ++i) t.add(1, Fields{1, 0, 0, 0}, {"Norrvik"});
    ::testing::internal::CaptureStderr();
    fail_every_realloc = true;
    char *doc = decodeSMBIOS2XML(t.bytes().data(), static_cast<uint32_t>(t.bytes().size()), nullptr,
                                 nullptr);
    fail_every_realloc = false;
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Memory Allocation failure: Cannot allocate memory\n");
    std::free(doc);
}

TEST_F(AllocationFailureTest, TooShortStructureAllocatesNoRecord) {
    // A structure that fails its length test, then one that passes: the
    // failing record allocation meets the second one only if the first
    // allocated nothing.
    struct Case {
        uint8_t type;
        uint8_t short_length;
        uint8_t length;
        size_t record_size;
    };
    const Case cases[] = {
        {13, 21, 22, sizeof(Type13Record)},
        {4, 25, 26, sizeof(Type4Record)},
        {22, 25, 26, sizeof(Type22Record)},
        {22, 27, 26, sizeof(Type22Record)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", length " +
                     std::to_string(c.short_length));
        TableBuilder t;
        t.add_with_length(c.type, c.short_length, Fields().zeros(c.short_length - 4u))
            .add_with_length(c.type, c.length, Fields().zeros(c.length - 4u));
        fail_calloc_size = c.record_size;
        Records records(t.bytes());
        EXPECT_EQ(records.size(), 0u);
        EXPECT_EQ(fail_calloc_size, 0u) << "no record allocation was attempted";
        fail_calloc_size = 0;
    }
}

TEST_F(AllocationFailureTest, DecoderRunningOutOfMemoryLeavesNoRecordBehind) {
    // A system information structure whose UUID is rendered as text: every
    // allocation after its record's fails. Whatever the result, the record
    // must not be lost.
    const std::vector<uint8_t> table = table_of(
        1, Fields{1, 0, 0, 0}.u64(0x1111111111111111).u64(0x2222222222222222).u8(6), {"Norrvik"});
    const auto length = static_cast<uint32_t>(table.size());

    ::testing::internal::CaptureStderr();
    fail_mallocs_after_calloc_size = sizeof(Type1Record);
    DecodedStructure *info = decodeSMBIOS2C(table.data(), length, nullptr);
    fail_every_malloc = false;
    ::testing::internal::GetCapturedStderr();
    free_smbios_info(&info);
    EXPECT_EQ(watched, nullptr) << "the array path lost the record";

    ::testing::internal::CaptureStderr();
    fail_mallocs_after_calloc_size = sizeof(Type1Record);
    char *doc = decodeSMBIOS2XML(table.data(), length, nullptr, nullptr);
    fail_every_malloc = false;
    ::testing::internal::GetCapturedStderr();
    std::free(doc);
    EXPECT_EQ(watched, nullptr) << "the XML path lost the record";

    fail_mallocs_after_calloc_size = sizeof(Type1Record);
    const std::vector<uint8_t> image = table;
    void *record = nullptr;
    DirectToTypeN(image.data(), static_cast<int32_t>(image.size()), 1, 25, &record, nullptr);
    fail_every_malloc = false;
    std::free(record);
    EXPECT_EQ(watched, nullptr) << "DirectToTypeN lost the record";
}

TEST_F(AllocationFailureTest, RecordThatCannotBeAllocatedIsSkippedSilently) {
    TableBuilder t;
    t.add(1, Fields{1, 0, 0, 0}, {"First"}).add(1, Fields{1, 0, 0, 0}, {"Second"});
    fail_calloc_size = sizeof(Type1Record);
    Records records(t.bytes());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records.as<Type1Record>(0, 1).Manufacturer, "Second");
    EXPECT_TRUE(log_lines.empty());
}

// A memory device of `length` bytes, then a system information structure.
std::vector<uint8_t> device_then_system(uint8_t length) {
    return TableBuilder()
        .add(17, Fields{}.zeros(length - 4u))
        .add(1, Fields{1, 0, 0, 0}, {"Norrvik"})
        .bytes();
}

TEST_F(AllocationFailureTest, MemoryDeviceThatCannotBeAllocatedIsLogged) {
    const std::vector<uint8_t> table = device_then_system(21);

    fail_calloc_size = sizeof(Type17Record);
    {
        Records records(table);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_STREQ(records.as<Type1Record>(0, 1).Manufacturer, "Norrvik");
    }
    expect_allocation_logged();

    // The XML path logs the same way; a failed system information record
    // is not logged.
    log_lines.clear();
    fail_calloc_size = sizeof(Type17Record);
    EXPECT_EQ(xml_of(table), xml_of(kSystem));
    expect_allocation_logged();

    log_lines.clear();
    fail_calloc_size = sizeof(Type1Record);
    {
        Records records(table);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].StructureType, 17u);
    }
    EXPECT_TRUE(log_lines.empty());
}

TEST_F(AllocationFailureTest, MemoryDeviceTooShortIsSkippedWithoutALogLine) {
    // A 20-byte memory device fails the length test before any allocation:
    // no record, no log line, even while allocations of its size would fail.
    fail_calloc_size = sizeof(Type17Record);
    EXPECT_EQ(Records(device_then_system(20)).size(), 1u);
    EXPECT_EQ(xml_of(device_then_system(20)), xml_of(kSystem));
    EXPECT_TRUE(log_lines.empty());
    // The armed failure was never reached: the next 21-byte device takes it.
    EXPECT_EQ(xml_of(device_then_system(21)), xml_of(kSystem));
    expect_allocation_logged();
}

// The allocation walk: for each table and each path, the n-th allocation of
// the decode fails, for n = 1, 2, ... until a decode meets no failure. The
// outcome is either NULL with exactly one report line, or the whole result
// less the one structure whose record could not be made (with the log line
// of a memory device), and every block the decode made is released.

// A vendor record as the test's decode callback makes it.
struct VendorRecord {
    uint32_t type;
    char text[64];
};

int walk_decode(const uint8_t *image, int32_t end, uint32_t type, uint32_t length, void **record) {
    auto *r = static_cast<VendorRecord *>(std::malloc(sizeof(VendorRecord)));
    if (r == nullptr) return 0;
    FindString(image, 1, end, static_cast<int32_t>(length));
    r->type = type;
    std::snprintf(r->text, sizeof r->text, "%.63s", strBuf);
    *record = r;
    return 1;
}

int walk_xml(uint32_t type, void *record, uint32_t) {
    if (type == 22) {
        std::snprintf(szXMLTags, sizeof szXMLTags, "<Battery>%s</Battery>",
                      static_cast<const Type22Record *>(record)->DeviceName);
    } else {
        const auto *r = static_cast<const VendorRecord *>(record);
        std::snprintf(szXMLTags, sizeof szXMLTags, "<Vendor type=\"%u\">%s</Vendor>", r->type,
                      r->text);
    }
    return 0;
}

// A table, cut into its structures, and the callbacks to decode it with.
struct WalkTable {
    const char *name;
    std::vector<std::vector<uint8_t>> structures;
    OemDecodeCallback decode = nullptr;
    OemXmlCallback xml = nullptr;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> table;
        for (const auto &s : structures) table.insert(table.end(), s.begin(), s.end());
        return table;
    }
};

// What one decode gave: its result rendered as text pieces (the document's
// fragments, or one rendered record per array entry), the report line, the
// system log and the blocks left behind.
struct Outcome {
    bool null = false;
    std::vector<std::string> pieces;
    std::vector<uint32_t> types; // array path: the entries' types
    std::string report;
    std::vector<LogLine> log;
    size_t leaked = 0;
    bool failed = false;
};

void open_window(size_t n) {
    log_lines.clear();
    live_blocks.clear();
    requests = 0;
    fail_at = n;
    failure_reached = false;
    counting = true;
}

void close_window(Outcome &o) {
    counting = false;
    o.failed = failure_reached;
    fail_at = 0;
}

Outcome decode_xml(const WalkTable &t, const std::vector<uint8_t> &table, size_t n) {
    Outcome o;
    ::testing::internal::CaptureStderr();
    open_window(n);
    char *doc =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), t.decode, t.xml);
    close_window(o);
    o.null = doc == nullptr;
    if (doc != nullptr) o.pieces.emplace_back(doc);
    std::free(doc);
    o.leaked = live_blocks.count();
    o.report = ::testing::internal::GetCapturedStderr();
    o.log = log_lines;
    return o;
}

Outcome decode_records(const WalkTable &t, const std::vector<uint8_t> &table, size_t n) {
    Outcome o;
    ::testing::internal::CaptureStderr();
    open_window(n);
    DecodedStructure *info =
        decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), t.decode);
    close_window(o);
    o.null = info == nullptr;
    for (const DecodedStructure *e = info; e != nullptr && e->Record != nullptr; ++e) {
        char fragment[sizeof szXMLTags] = {};
        CreateXML(fragment, e->StructureType, 0, e->Record, walk_xml);
        o.pieces.emplace_back(fragment);
        o.types.push_back(e->StructureType);
    }
    free_smbios_info(&info);
    o.leaked = live_blocks.count();
    o.report = ::testing::internal::GetCapturedStderr();
    o.log = log_lines;
    return o;
}

using Decode = Outcome (*)(const WalkTable &, const std::vector<uint8_t> &, size_t);

// The result of a whole table, each piece with the type of the structure it
// came from: the document path gives each structure's fragment (from a table
// of that structure alone), the array path each entry.
struct Expected {
    std::vector<std::string> pieces;
    std::vector<uint32_t> types;
    // A structure yields a record but no text (a battery or a vendor
    // record without an XML callback): skipping it leaves the document
    // whole.
    bool has_silent = false;
};

Expected expected_xml(const WalkTable &t) {
    Expected e;
    for (const auto &s : t.structures) {
        const std::string f = fragments_of(s, t.decode, t.xml);
        if (f.empty()) {
            e.has_silent = e.has_silent || Records(s, t.decode).size() != 0;
            continue;
        }
        e.pieces.push_back(f);
        e.types.push_back(s[0]);
    }
    return e;
}

Expected expected_records(const WalkTable &t) {
    const Outcome whole = decode_records(t, t.bytes(), 0);
    return {whole.pieces, whole.types};
}

// The type of the piece whose absence turns `full` into `got`, or -1 when
// no single missing piece does.
int missing_piece_type(const Expected &full, const std::vector<std::string> &got) {
    if (got.size() + 1 != full.pieces.size()) return -1;
    size_t prefix = 0;
    while (prefix < got.size() && got[prefix] == full.pieces[prefix]) ++prefix;
    for (size_t i = prefix + 1; i < full.pieces.size(); ++i)
        if (got[i - 1] != full.pieces[i]) return -1;
    return static_cast<int>(full.types[prefix]);
}

// The document cut into the expected pieces: "<SMBIOS>", then as many
// fragments as match in turn, then the rest; enough to compare it with
// the expected pieces less one.
std::vector<std::string> document_pieces(const std::string &doc, const Expected &full) {
    std::vector<std::string> pieces;
    const std::string open = "<SMBIOS>";
    const std::string close = "</SMBIOS>";
    if (doc.rfind(open, 0) != 0 || doc.size() < open.size() + close.size() ||
        doc.compare(doc.size() - close.size(), close.size(), close) != 0)
        return {doc};
    std::string_view body(doc);
    body = body.substr(open.size(), body.size() - open.size() - close.size());
    // A fragment may be left out anywhere: match the pieces from the front
    // and from the back.
    size_t front = 0;
    while (front < full.pieces.size() && body.starts_with(full.pieces[front])) {
        pieces.emplace_back(full.pieces[front]);
        body.remove_prefix(full.pieces[front].size());
        ++front;
    }
    std::vector<std::string> back;
    for (size_t i = full.pieces.size(); i > front + 1 && body.ends_with(full.pieces[i - 1]); --i) {
        back.emplace_back(full.pieces[i - 1]);
        body.remove_suffix(full.pieces[i - 1].size());
    }
    if (!body.empty()) pieces.emplace_back(body);
    pieces.insert(pieces.end(), back.rbegin(), back.rend());
    return pieces;
}

const char kNoMemory[] = "Cannot allocate memory";

void walk_every_allocation(const WalkTable &t, Decode decode, const Expected &full,
                           const char *path) {
    const std::vector<uint8_t> table = t.bytes();
    bool skipped_memory_device = false;
    for (size_t n = 1;; ++n) {
        SCOPED_TRACE(std::string(t.name) + ", " + path + ", allocation " + std::to_string(n));
        const Outcome o = decode(t, table, n);
        EXPECT_EQ(o.leaked, 0u) << "blocks left behind";
        std::vector<std::string> got = o.pieces;
        if (decode == decode_xml && !o.null) got = document_pieces(o.pieces[0], full);
        if (!o.failed) {
            // No allocation failed: the whole result, and the walk ends.
            EXPECT_FALSE(o.null);
            EXPECT_EQ(got, full.pieces);
            EXPECT_EQ(o.report, "");
            EXPECT_TRUE(o.log.empty());
            EXPECT_GT(n, 1u) << "the decode allocated nothing";
            break;
        }
        if (o.null) {
            const std::string a = std::string("malloc: ") + kNoMemory + "\n";
            const std::string b = std::string("Memory Allocation failure: ") + kNoMemory + "\n";
            EXPECT_TRUE(o.report == a || o.report == b) << o.report;
            EXPECT_TRUE(o.log.empty());
            continue;
        }
        // One structure skipped, the rest decoded.
        EXPECT_EQ(o.report, "");
        if (got == full.pieces) {
            EXPECT_TRUE(full.has_silent) << "a failure left no trace";
            EXPECT_TRUE(o.log.empty());
            continue;
        }
        const int type = missing_piece_type(full, got);
        ASSERT_GE(type, 0) << "not the whole result less one structure";
        if (type == 17) {
            skipped_memory_device = true;
            ASSERT_EQ(o.log.size(), 1u);
            EXPECT_EQ(o.log[0].priority, LOG_ERR);
            EXPECT_EQ(o.log[0].text, "Err in Allocation ");
        } else {
            EXPECT_TRUE(o.log.empty());
        }
    }
    const bool has_memory_device =
        std::find(full.types.begin(), full.types.end(), 17u) != full.types.end();
    EXPECT_EQ(skipped_memory_device, has_memory_device);
}

std::vector<uint8_t> sample_table() {
    std::ifstream in(VELTRAC_SOURCE_DIR "/examples/server.smbios", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<WalkTable> walk_tables() {
    std::vector<WalkTable> tables;
    tables.push_back({"sample table", fuzz::structures_of(sample_table())});
    tables.push_back(
        {"memory devices",
         {table_of(17, Fields{}.zeros(17)), table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"}),
          table_of(17,
                   Fields{}
                       .u16(0x1000)
                       .u16(0xFFFE)
                       .u16(64)
                       .u16(64)
                       .u16(0x4000)
                       .u8(9)
                       .u8(0)
                       .u8(1)
                       .u8(2)
                       .u8(0x18)
                       .u16(0x80)
                       .u16(667)
                       .u8(3)
                       .u8(4)
                       .u8(5)
                       .u8(6),
                   {"DIMM A1", "Bank 0", "Orchard Memory", "0001", "Tag", "OM-1"})}});
    // Past 64 KiB of document and 50 entries of array: both grow.
    WalkTable growing{"growing document and array", {}};
    for (int i = 0; i < 120; ++i) {
        growing.structures.push_back(table_of(
            1, Fields{1, 2, 3, 4}, {std::string(160, 'a'), std::string(160, 'b'), "v", "s"}));
    }
    tables.push_back(growing);
    tables.push_back(
        {"vendor structures with callbacks",
         {table_of(200, Fields{1}, {"Tessera Microsystems"}),
          table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"}), table_of(22, Fields{}.zeros(22), {}),
          table_of(130, Fields{}, {}), table_of(17, Fields{}.zeros(17)),
          table_of(255, Fields{1, 2}, {"Halden", "Brightwater Systems"})},
         walk_decode,
         walk_xml});
    return tables;
}

TEST_F(AllocationFailureTest, EveryAllocationOfADocumentMayFail) {
    for (const WalkTable &t : walk_tables()) {
        const Expected full = expected_xml(t);
        ASSERT_EQ(document_pieces(xml_of(t.bytes(), t.decode, t.xml), full), full.pieces)
            << t.name << ": the structures decode alike alone and in the table";
        walk_every_allocation(t, decode_xml, full, "document");
    }
}

TEST_F(AllocationFailureTest, EveryAllocationOfAnArrayMayFail) {
    for (const WalkTable &t : walk_tables()) {
        const Expected full = expected_records(t);
        ASSERT_FALSE(full.pieces.empty()) << t.name;
        walk_every_allocation(t, decode_records, full, "array");
    }
}

// The 1.1 interface: for each table and each call (opening the table,
// decoding a structure, every document and structure writer), the n-th
// allocation of the call fails, for n = 1, 2, ... until the call meets no
// failure. A call that met its failure returns VELTRAC_ERR_MEMORY and no
// result; one that met none gives the whole result; neither leaves a block.

struct Closer11 {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table11 = std::unique_ptr<veltrac_table, Closer11>;

// What one call gave: its status, its result as text, whether the failing
// allocation was reached, and the blocks left once the result is released.
struct Outcome11 {
    veltrac_status status = VELTRAC_OK;
    std::string result;
    bool failed = false;
    size_t leaked = 0;
};

// Every member of a field and of its items.
void render_field(const veltrac_field &f, std::string &out) {
    out += f.key != nullptr ? f.key : "-";
    out += '|' + std::to_string(f.kind) + '|' + std::to_string(f.value) + '|';
    if (f.text != nullptr) out.append(f.text, f.size);
    out += '{';
    for (size_t i = 0; i < f.count; ++i) render_field(f.items[i], out);
    out += "}";
}

// A table and where a call looks: the table opened once outside the walk,
// and the structure the structure calls take.
struct Subject {
    const std::vector<uint8_t> &bytes;
    uint32_t version;
    const veltrac_table *table;
    size_t index;
};

// Runs `call` with the n-th allocation failing (none for n = 0); `call`
// returns the status and hands back the block it got, which is released
// after the window closes.
template <typename Call>
Outcome11 in_window(size_t n, Call call) {
    Outcome11 o;
    char *out = nullptr;
    size_t size = 0;
    open_window(n);
    o.status = call(&out, &size);
    counting = false;
    o.failed = failure_reached;
    fail_at = 0;
    if (out != nullptr) o.result.assign(out, size);
    std::free(out);
    o.leaked = live_blocks.count();
    return o;
}

Outcome11 write_document(const Subject &s, size_t n,
                         veltrac_status (*write)(const veltrac_table *, unsigned, char **,
                                                 size_t *),
                         unsigned flags) {
    return in_window(n, [&](char **out, size_t *size) { return write(s.table, flags, out, size); });
}

Outcome11 write_structure(const Subject &s, size_t n,
                          veltrac_status (*write)(const veltrac_table *, size_t, unsigned, char **,
                                                  size_t *),
                          unsigned flags) {
    return in_window(
        n, [&](char **out, size_t *size) { return write(s.table, s.index, flags, out, size); });
}

// A streamed document, gathered by a sink into room reserved before the
// window opens, so that only the writer's own allocations are counted.
Outcome11 stream_document(const Subject &s, size_t n,
                          veltrac_status (*stream)(const veltrac_table *, unsigned, veltrac_sink,
                                                   void *),
                          unsigned flags) {
    struct Room {
        char *data;
        size_t size;
        size_t capacity;
    };
    Room room{static_cast<char *>(std::malloc(1 << 22)), 0, 1 << 22};
    const veltrac_sink sink = [](void *context, const char *data, size_t size) {
        auto &r = *static_cast<Room *>(context);
        if (size > r.capacity - r.size) return 1;
        std::memcpy(r.data + r.size, data, size);
        r.size += size;
        return 0;
    };
    Outcome11 o;
    open_window(n);
    o.status = stream(s.table, flags, sink, &room);
    counting = false;
    o.failed = failure_reached;
    fail_at = 0;
    // A stream that fails leaves what it sent: judged by its status.
    if (o.status == VELTRAC_OK) o.result.assign(room.data, room.size);
    std::free(room.data);
    o.leaked = live_blocks.count();
    return o;
}

struct Call11 {
    const char *name;
    Outcome11 (*run)(const Subject &, size_t n);
    bool per_structure;
};

const Call11 kCalls11[] = {
    {"veltrac_open_table",
     [](const Subject &s, size_t n) {
         veltrac_table *t = nullptr;
         Outcome11 o = in_window(n, [&](char **, size_t *) {
             return veltrac_open_table(s.bytes.data(), s.bytes.size(), s.version, 0, &t);
         });
         // The opened table, judged by its document, written with every
         // allocation allowed.
         if (t != nullptr) {
             counting = false;
             char *json = nullptr;
             size_t size = 0;
             if (veltrac_write_json(t, 0, &json, &size) == VELTRAC_OK) o.result.assign(json, size);
             std::free(json);
             veltrac_close(t);
         }
         o.leaked = live_blocks.count();
         return o;
     },
     false},
    {"veltrac_write_json",
     [](const Subject &s, size_t n) { return write_document(s, n, veltrac_write_json, 0); }, false},
    {"veltrac_write_json pretty",
     [](const Subject &s, size_t n) {
         return write_document(s, n, veltrac_write_json, VELTRAC_WRITE_PRETTY);
     },
     false},
    {"veltrac_write_text",
     [](const Subject &s, size_t n) { return write_document(s, n, veltrac_write_text, 0); }, false},
    {"veltrac_write_text in dmidecode's layout",
     [](const Subject &s, size_t n) {
         return write_document(s, n, veltrac_write_text, VELTRAC_WRITE_DMIDECODE);
     },
     false},
    {"veltrac_keyword_values",
     [](const Subject &s, size_t n) {
         return in_window(n, [&](char **out, size_t *size) {
             return veltrac_keyword_values(s.table, "processor-family", out, size, nullptr);
         });
     },
     false},
    {"veltrac_write_text with bytes",
     [](const Subject &s, size_t n) {
         return write_document(s, n, veltrac_write_text, VELTRAC_WRITE_BYTES);
     },
     false},
    {"veltrac_stream_json",
     [](const Subject &s, size_t n) { return stream_document(s, n, veltrac_stream_json, 0); },
     false},
    {"veltrac_stream_text with bytes",
     [](const Subject &s, size_t n) {
         return stream_document(s, n, veltrac_stream_text, VELTRAC_WRITE_BYTES);
     },
     false},
    {"veltrac_stream_xml",
     [](const Subject &s, size_t n) { return stream_document(s, n, veltrac_stream_xml, 0); },
     false},
    {"veltrac_decode",
     [](const Subject &s, size_t n) {
         veltrac_field *fields = nullptr;
         size_t count = 0;
         Outcome11 o = in_window(n, [&](char **, size_t *) {
             return veltrac_decode(s.table, s.index, &fields, &count);
         });
         for (size_t i = 0; i < count; ++i) render_field(fields[i], o.result);
         if (o.status != VELTRAC_OK && (fields != nullptr || count != 0))
             o.result = "fields left after a failure";
         std::free(fields);
         o.leaked = live_blocks.count();
         return o;
     },
     true},
    {"veltrac_decode_sized",
     [](const Subject &s, size_t n) {
         // Fields of a newer, larger struct: laid out apart, the rest zeros.
         constexpr size_t kStride = sizeof(veltrac_field) + 2 * alignof(veltrac_field);
         veltrac_field *fields = nullptr;
         size_t count = 0;
         Outcome11 o = in_window(n, [&](char **, size_t *) {
             return veltrac_decode_sized(s.table, s.index, kStride, &fields, &count);
         });
         for (size_t i = 0; i < count; ++i) {
             veltrac_field f;
             std::memcpy(&f, reinterpret_cast<const char *>(fields) + i * kStride, sizeof f);
             f.count = 0; // the items lie at the same stride: their count is shown alone
             render_field(f, o.result);
             o.result += std::to_string(reinterpret_cast<const veltrac_field *>(
                                            reinterpret_cast<const char *>(fields) + i * kStride)
                                            ->count);
         }
         if (o.status != VELTRAC_OK && (fields != nullptr || count != 0))
             o.result = "fields left after a failure";
         veltrac_free(fields);
         o.leaked = live_blocks.count();
         return o;
     },
     true},
    {"veltrac_open_bytes",
     [](const Subject &s, size_t n) {
         veltrac_table *t = nullptr;
         Outcome11 o = in_window(n, [&](char **, size_t *) {
             return veltrac_open_bytes(s.bytes.data(), s.bytes.size(), 0, &t);
         });
         if (t != nullptr) {
             counting = false;
             char *json = nullptr;
             size_t size = 0;
             if (veltrac_write_json(t, 0, &json, &size) == VELTRAC_OK) o.result.assign(json, size);
             veltrac_free(json);
             veltrac_close(t);
         }
         o.leaked = live_blocks.count();
         return o;
     },
     false},
    {"veltrac_write_structure_json",
     [](const Subject &s, size_t n) {
         return write_structure(s, n, veltrac_write_structure_json, 0);
     },
     true},
    {"veltrac_write_structure_text",
     [](const Subject &s, size_t n) {
         return write_structure(s, n, veltrac_write_structure_text, 0);
     },
     true},
};

struct Table11Case {
    const char *name;
    std::vector<uint8_t> bytes;
    uint32_t version;
};

std::vector<Table11Case> tables11() {
    std::vector<Table11Case> cases;
    cases.push_back({"sample table", sample_table(), VELTRAC_SMBIOS_VERSION(2, 4, 0)});
    // A memory device of the SMBIOS 3.8 layout and one of the oldest, vendor
    // structures, an inactive one and End-of-Table.
    Fields device;
    device.u16(0x1000).u16(0xFFFE).u16(72).u16(64).u16(0x7FFF).u8(0x09).u8(0);
    device.bytes({1, 2, 0x22}).u16(0x2080).u16(0xFFFF).bytes({3, 4, 5, 6, 2}).u32(65536);
    device.u16(0xFFFF).u16(1100).u16(1100).u16(1100).u8(3).u16(8).u8(0).u16(0xCE80);
    device.zeros(6).u64(0).u64(64ull << 30).u64(0).u64(~0ull).u32(5600).u32(4800);
    device.u16(0x8A).u16(0x12).u16(0x3286).u16(0x21);
    cases.push_back(
        {"memory devices and vendor structures",
         TableBuilder()
             .add(17, device,
                  {"DIMM 0", "P0 CHANNEL A", "Orchard Memory", "ORC-1", "Tag", "OM64G5600R"})
             .add(17, Fields{}.zeros(17))
             .add(200, Fields{1, 2, 3}, {"Tessera Microsystems", "Halden"})
             .add(126, Fields{1})
             .end_of_table()
             .bytes(),
         VELTRAC_SMBIOS_VERSION(3, 8, 0)});
    // Documents that outgrow the space reserved for them: 4-byte structures,
    // whose documents are many times their size.
    TableBuilder tiny;
    for (int i = 0; i < 1500; ++i) tiny.add(static_cast<uint8_t>(i % 127), Fields{});
    cases.push_back({"growing documents", tiny.bytes(), 0});
    return cases;
}

TEST_F(AllocationFailureTest, EveryAllocationOfTheTableInterfaceMayFail) {
    for (const Table11Case &c : tables11()) {
        veltrac_table *opened = nullptr;
        ASSERT_EQ(veltrac_open_table(c.bytes.data(), c.bytes.size(), c.version, 0, &opened),
                  VELTRAC_OK)
            << c.name;
        const Table11 table(opened);
        const size_t count = veltrac_count(table.get());
        ASSERT_GT(count, 0u) << c.name;
        for (const Call11 &call : kCalls11) {
            for (size_t index = 0; index < (call.per_structure ? count : 1); ++index) {
                const Subject subject{c.bytes, c.version, table.get(), index};
                const Outcome11 whole = call.run(subject, 0);
                ASSERT_EQ(whole.status, VELTRAC_OK) << c.name << ", " << call.name;
                for (size_t n = 1;; ++n) {
                    SCOPED_TRACE(std::string(c.name) + ", " + call.name + ", structure " +
                                 std::to_string(index) + ", allocation " + std::to_string(n));
                    const Outcome11 o = call.run(subject, n);
                    EXPECT_EQ(o.leaked, 0u) << "blocks left behind";
                    if (!o.failed) {
                        EXPECT_EQ(o.status, VELTRAC_OK);
                        EXPECT_EQ(o.result, whole.result);
                        EXPECT_GT(n, 1u) << "the call allocated nothing";
                        break;
                    }
                    EXPECT_EQ(o.status, VELTRAC_ERR_MEMORY);
                    EXPECT_EQ(o.result, "") << "a result after a failure";
                    if (o.status != VELTRAC_ERR_MEMORY) break;
                }
            }
        }
    }
}

} // namespace
} // namespace veltrac::testing
