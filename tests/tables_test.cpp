// SPDX-License-Identifier: MIT
// Every exported table: its size, no NULL entry, and its first and last
// entries as the structures' definitions give them.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "veltrac.h"

namespace {

// Holds one row of expectations for each string table under test and checks them all in a single
// loop. The TABLE macro fills a row from the array itself, its name and bound, and from the count
// and end texts written by hand, so the two sides come from different places. The test then walks
// the rows without knowing the tables. Entries between the first and the last are checked for null
// only, so a changed text in the middle of a table goes unnoticed here.
struct TableCase {
    // The array's name as text, used to say which row a failure belongs to.
    const char *name;
    const char *const *entries;
    // The bound the compiler sees in the array's declaration, in contrast to `expected_size`,
    // which is typed into the row.
    size_t size;
    size_t expected_size;
    // The first and last texts are compared in full, markup and spelling included, so a changed
    // text in a table needs the same change here.
    const char *first;
    const char *last;
};

// std::size needs the real array type, so this takes an array whose bound is visible and does not
// compile for a plain pointer. The `#name` form turns the argument into text, which keeps the
// printed name equal to the identifier.
#define TABLE(name, count, first, last)                                                            \
    { #name, name, std::size(name), count, first, last }

// The rows are a list kept by hand: a newly exported table is not tested until it gets a row. The
// count is the number of entries and not the last index, so BaseBoardType with 13 has
// "InterconnectBoard" at index 12.
const TableCase kTables[] = {
    // Type 0: BIOS Information
    TABLE(BiosCharacteristics, 32, "Reserved", "<NECPC_98>NECPC_98 is supported</NECPC_98>"),
    TABLE(BIOSCharacteristicsExt1, 8, "<ACPI>ACPI Supported</ACPI>",
          "<SmartBattery>Smart Battery supported</SmartBattery>"),
    TABLE(BIOSCharacteristicsExt2, 3, "<BIOSBoot>BIOS Boot Specification supported</BIOSBoot>",
          "<TargetedContentDistribution>Enable Targeted Content Distribution"
          "</TargetedContentDistribution>"),

    // Type 1: System Information
    TABLE(SystemWakeUpType, 9, "Reserved", "ACPowerRestored"),

    // Type 2: Base Board
    TABLE(FeaturesFlag, 5, "<HostingBoard>Board is a HostingBoard</HostingBoard>",
          "<HotSwappable>Board is HotSwappable</HotSwappable>"),
    TABLE(BaseBoardType, 13, "UnKnown", "InterconnectBoard"),

    // Type 3: System Enclosure
    TABLE(SystemChassisType, 27, "Other", "AdvancedTCA"),
    TABLE(ChassisStates, 6, "Other", "NonRecoverable"),
    TABLE(ChasisSecurityStatus, 5, "Other", "ExternalInterfaceEnabled"),

    // Type 4: Processor
    TABLE(ProcessorTypeInformation, 6, "Other", "VideoProcessor"),
    TABLE(ProcessorFamilyInformation, 240, "Other", "Available for assignment"),
    TABLE(CPUStatus, 8, "UnKnown", "Other"),
    TABLE(ProcessorUpgradeInformation, 21, "Other", "Socket LGA775"),
    TABLE(Voltage, 3, "5V is Supported", "2.9V is supported"),
    TABLE(ProcessorCharacteristics, 4, "Reserved", "Reserved"),

    // Type 5: Memory Controller
    TABLE(ErrorDetectingMethod, 8, "Other", "CRC"),
    TABLE(ErrorCorrectingCapability, 6, "<ErrorCorrectingMethod>Others</ErrorCorrectingMethod>",
          "<Scrubbling>Error Scrubbing is supported</Scrubbling>"),
    TABLE(InterLeaveSupport, 7, "Other", "Sixteen Way Interleave"),
    TABLE(Memory_Speed, 5, "<Speed0>Other</Speed0>", "<Speed4>50ns</Speed4>"),
    TABLE(Memory_Types, 11, "<Type0>Other</Type0>", "<Type10>SDRAM</Type10>"),
    TABLE(Memory_Voltage, 3, "<Voltage0>5V</Voltage0>", "<Voltage2>2.9V</Voltage2>"),

    // Type 6: Memory Module
    TABLE(ErrorStatus, 3, "<Status0>Uncorrectable errors received for the module</Status0>",
          "<Status2>Obtain error status from event log</Status2>"),

    // Type 7: Cache
    TABLE(Cache_Location, 4, "Internal", "UnKnown"),
    TABLE(Cache_Opr_Mode, 4, "Write Through", "Unknown"),
    TABLE(Cache_SRAMType, 7, "<Type0>Other</Type0>", "<Type6>Asynchronous</Type6>"),
    TABLE(Cache_ErrorCorrectionType, 6, "Other", "Multi-Bit ECC"),
    TABLE(Cache_Type, 5, "Other", "Unified"),
    TABLE(Cache_Associativity, 8, "Other", "16-Way Set-Associative"),

    // Type 8: Port Connector
    TABLE(Port_ConnectorTypes, 40, "None", "Other"),
    TABLE(Port_Types, 35, "None", "Other"),

    // Type 9: System Slots
    TABLE(Slot_Types, 25, "Other", "PCI Express"),
    TABLE(Slot_DataBusWidth, 14, "Other", "32x or x32"),
    TABLE(Slot_CurrentUsage, 4, "Other", "In Use"),
    TABLE(Slot_Length, 4, "Other", "LongLength"),
    TABLE(Slot_Characteristic1, 8, "<Characteristics>Unknown</Characteristics>",
          "<ModemRing>PC Card slot supports Modem Ring Resume</ModemRing>"),
    TABLE(Slot_Characteristic2, 3,
          "<PME>PCI slot supports Power Management Enable(PME#) signal</PME>",
          "<SMBus>PCI slot supports SMBus signal</SMBus>"),

    // Type 10: On Board Devices
    TABLE(OnBoardDevice_Type, 7, "Other", "Sound"),

    // Type 13: BIOS Language

    // Type 14: Group Associations
    TABLE(Type, 42, "BIOS Structure", "EndOfTable Structure"),

    // Type 15: System Event Log
    TABLE(Log_AccessMethod, 5, "Indexed I/O: 1 8-bit index port, 1 8-bit data port",
          "General Purpose NonVolatile Handle"),
    TABLE(EventLogType, 25, "Reserved", "EndOfRecord"),
    TABLE(VariableDataFormat, 9, "None", "OEM assigned"),

    // Type 16: Physical Memory Array
    TABLE(Physic_Mem_Location, 14, "Other", "PC-98/LocalBus add-on card"),
    TABLE(Physic_Mem_Use, 7, "Other", "Cache memory"),
    TABLE(Physic_Mem_ErrorCorrection, 7, "Other", "CRC"),

    // Type 17: Memory Device
    TABLE(FormFactor, 15, "Other", "FB-DIMM"),
    TABLE(MemoryDevice_Type, 20, "Other", "DDR2 FB-DIMM"),
    TABLE(TypeDetail, 13, "<TypeDetail>Reserved</TypeDetail>", "<Type9>Non-Volatile</Type9>"),

    // Type 18: 32-bit Memory Error Information
    TABLE(Error_Type, 14, "Other", "UnCorrected error"),
    TABLE(Error_Granularity, 4, "Other", "Memory partition level"),
    TABLE(Error_Operation, 5, "Other", "Partial write"),

    // Type 21: Built-in Pointing Device
    TABLE(PointingDevice_Type, 9, "Other", "Optical Sensor"),
    TABLE(PointingDevice_Interface, 11, "Other", "USB"),

    // Type 22: Portable Battery
    TABLE(PortableBatteryDeviceChemistry, 8, "Other", "Lithium Polymer"),

    // Type 23: System Reset
    TABLE(SystemReset_BootOption, 4, "Reserved", "Do not reboot"),

    // Type 24: Hardware Security
    TABLE(HWSecurityStatus, 4, "Disabled", "Unknown"),

    // Type 26: Voltage Probe
    TABLE(Probe_Location, 11, "Other", "Add-in Card"),
    TABLE(Device_Status, 6, "Other", "Non-Recoverable"),

    // Type 27: Cooling Device
    TABLE(CoolingDevice_Type, 11, "Other", "Passive Cooling"),

    // Type 28: Temperature Probe
    TABLE(TempretureProbe_Location, 15, "Other", "Drive Back Plane"),

    // Type 32: System Boot Information
    TABLE(SystemBootStatus, 9, "No erros detected",
          "A system watchdog timer expired, causing the system to reboot"),

    // Type 34: Management Device
    TABLE(ManagementDevice_Type, 13, "Other", "HolTek HT82H791"),
    TABLE(ManagementDevice_AddressType, 5, "Other", "SM Bus"),

    // Type 37: Memory Channel
    TABLE(MemoryChannel_Type, 4, "Other", "SyncLink"),

    // Type 38: IPMI Device
    TABLE(BMCInterfaceType, 4, "UnKnown", "BT:Block Transfer"),

    // Type 39: System Power Supply
    TABLE(DMTF_PowerSupplyType, 8, "Other", "Regulator"),
    TABLE(PowerSupply_Status, 5, "Other", "Critical"),
    TABLE(DMTFIPVoltageSwitching, 6, "Other", "NotApplicable"),
};

TEST(TablesTest, EveryTableHasItsEntries) {
    // The checks are EXPECT and not ASSERT, so one bad table does not hide the results of the
    // tables behind it.
    for (const TableCase &t : kTables) {
        // Adds the table's name to the failures below, which would otherwise all point at the same
        // lines.
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.size, t.expected_size);
        // An array declared with a bound larger than its list of initializers compiles, and the
        // entries left over are null. The size check alone would pass in that case; this loop
        // finds the gap and names its index.
        for (size_t i = 0; i < t.size; ++i) EXPECT_NE(t.entries[i], nullptr) << "entry " << i;
        // The two ends catch an entry inserted, lost or moved at either side, even when the count
        // still agrees.
        EXPECT_STREQ(t.entries[0], t.first);
        // The index cannot wrap, because an array has at least one element.
        EXPECT_STREQ(t.entries[t.size - 1], t.last);
    }
}

} // namespace
