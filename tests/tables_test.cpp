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
    // Type 0: BIOS Information

    // Type 1: System Information
    TABLE(SystemWakeUpType, 9, "Reserved", "ACPowerRestored"),

    // Type 2: Base Board

    // Type 3: System Enclosure

    // Type 4: Processor

    // Type 5: Memory Controller

    // Type 6: Memory Module

    // Type 7: Cache

    // Type 8: Port Connector

    // Type 9: System Slots

    // Type 10: On Board Devices

    // Type 13: BIOS Language

    // Type 14: Group Associations

    // Type 15: System Event Log

    // Type 16: Physical Memory Array

    // Type 17: Memory Device

    // Type 18: 32-bit Memory Error Information
    TABLE(Error_Type, 14, "Other", "UnCorrected error"),
    TABLE(Error_Granularity, 4, "Other", "Memory partition level"),
    TABLE(Error_Operation, 5, "Other", "Partial write"),

    // Type 21: Built-in Pointing Device

    // Type 22: Portable Battery

    // Type 23: System Reset

    // Type 24: Hardware Security

    // Type 26: Voltage Probe

    // Type 27: Cooling Device

    // Type 28: Temperature Probe

    // Type 32: System Boot Information
    TABLE(SystemBootStatus, 9, "No erros detected",
          "A system watchdog timer expired, causing the system to reboot"),

    // Type 34: Management Device

    // Type 37: Memory Channel
    TABLE(MemoryChannel_Type, 4, "Other", "SyncLink"),

    // Type 38: IPMI Device

    // Type 39: System Power Supply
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
