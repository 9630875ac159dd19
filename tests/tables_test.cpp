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
    TABLE(Log_AccessMethod, 5, "Indexed I/O: 1 8-bit index port, 1 8-bit data port",
          "General Purpose NonVolatile Handle"),
    TABLE(EventLogType, 25, "Reserved", "EndOfRecord"),
    TABLE(VariableDataFormat, 9, "None", "OEM assigned"),

    // Type 16: Physical Memory Array

    // Type 17: Memory Device

    // Type 18: 32-bit Memory Error Information

    // Type 21: Built-in Pointing Device
    TABLE(PointingDevice_Type, 9, "Other", "Optical Sensor"),
    TABLE(PointingDevice_Interface, 11, "Other", "USB"),

    // Type 22: Portable Battery
    TABLE(PortableBatteryDeviceChemistry, 8, "Other", "Lithium Polymer"),

    // Type 23: System Reset

    // Type 24: Hardware Security

    // Type 26: Voltage Probe
    TABLE(Probe_Location, 11, "Other", "Add-in Card"),
    TABLE(Device_Status, 6, "Other", "Non-Recoverable"),

    // Type 27: Cooling Device
    TABLE(CoolingDevice_Type, 11, "Other", "Passive Cooling"),

    // Type 28: Temperature Probe
    TABLE(TempretureProbe_Location, 15, "Other", "Drive Back Plane"),

    // Type 32: System Boot Information

    // Type 34: Management Device

    // Type 37: Memory Channel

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
