// What the library does when memory runs out: the allocator of this test
// fails chosen requests, and the system log is captured.

#include <gtest/gtest.h>
#include <syslog.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "decode.hpp"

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
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size) {
    if (size != 0 && count * size == fail_calloc_size) {
        fail_calloc_size = 0;
        errno = ENOMEM;
        return nullptr;
    }
    void *block = __libc_calloc(count, size);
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
    return __libc_realloc(p, size);
}

extern "C" void free(void *p) {
    if (p != nullptr && p == watched) watched = nullptr;
    __libc_free(p);
}

extern "C" void syslog(int priority, const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log_lines.push_back({priority, text});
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
    fail_malloc_size = 65535;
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

} // namespace
} // namespace veltrac::testing
