// Every exported table: its size, no NULL entry, and its first and last
// entries as the structures' definitions give them.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "veltrac.h"

namespace {

struct TableCase {
    const char *name;
    const char *const *entries;
    size_t size;
    size_t expected_size;
    const char *first;
    const char *last;
};

#define TABLE(name, count, first, last)                                                            \
    { #name, name, std::size(name), count, first, last }

const TableCase kTables[] = {
    // Type 1: System Information
    TABLE(SystemWakeUpType, 9, "Reserved", "ACPowerRestored"),
};

TEST(TablesTest, EveryTableHasItsEntries) {
    for (const TableCase &t : kTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.size, t.expected_size);
        for (size_t i = 0; i < t.size; ++i) EXPECT_NE(t.entries[i], nullptr) << "entry " << i;
        EXPECT_STREQ(t.entries[0], t.first);
        EXPECT_STREQ(t.entries[t.size - 1], t.last);
    }
}

} // namespace
