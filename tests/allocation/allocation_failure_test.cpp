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
}

namespace {

// A request of exactly this many bytes fails once.
size_t fail_malloc_size = 0;
size_t fail_calloc_size = 0;
size_t fail_realloc_size = 0;

struct LogLine {
    int priority;
    std::string text;
};
std::vector<LogLine> log_lines;

} // namespace

extern "C" void *malloc(size_t size) {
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
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *p, size_t size) {
    if (size != 0 && size == fail_realloc_size) {
        fail_realloc_size = 0;
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, size);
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
    void TearDown() override { fail_malloc_size = fail_calloc_size = fail_realloc_size = 0; }

    // The one line a memory device that cannot be allocated leaves.
    static void expect_allocation_logged() {
        ASSERT_EQ(log_lines.size(), 1u);
        EXPECT_EQ(log_lines[0].priority, LOG_ERR);
        EXPECT_EQ(log_lines[0].text, "Err in Allocation ");
    }
};

const std::vector<uint8_t> kSystem = table_of(1, Fields{1, 0, 0, 0}, {"Contoso"});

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
    for (int i = 0; i < 60; ++i) t.add(1, Fields{1, 0, 0, 0}, {"Contoso"});
    ::testing::internal::CaptureStderr();
    fail_realloc_size = 100 * sizeof(DecodedStructure);
    EXPECT_EQ(decodeSMBIOS2C(t.bytes().data(), static_cast<uint32_t>(t.bytes().size()), nullptr),
              nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Memory Allocation failure: Cannot allocate memory\n");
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
        .add(1, Fields{1, 0, 0, 0}, {"Contoso"})
        .bytes();
}

TEST_F(AllocationFailureTest, MemoryDeviceThatCannotBeAllocatedIsLogged) {
    const std::vector<uint8_t> table = device_then_system(21);

    fail_calloc_size = sizeof(Type17Record);
    {
        Records records(table);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_STREQ(records.as<Type1Record>(0, 1).Manufacturer, "Contoso");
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
