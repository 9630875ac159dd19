// Display texts of the board, enclosure and connector structures (types 2,
// 3, 8, 9, 10 and 14), in the order of their types.

#include "veltrac.h"

// Type 2: Base Board

const char *const FeaturesFlag[5] = {
    "<HostingBoard>Board is a HostingBoard</HostingBoard>",
    "<DaughterBoard>Requires atleast one DaughterBoard</DaughterBoard>",
    "<Removable>Board is Removable</Removable>",
    "<Replaceable>Board is Replaceable</Replaceable>",
    "<HotSwappable>Board is HotSwappable</HotSwappable>",
};

// SMBIOS numbers board types from 0x01, so the index is code - 1: 0x0A gives index 9,
// "MotherBoard". "UnKnown" comes before "Other" here, the reverse of the enclosure tables below,
// because the standard orders this field's codes that way. The bound of 13 makes an extra entry a
// compile error, but a dropped one still compiles: the later texts move down by one and the last
// element becomes a null pointer.
const char *const BaseBoardType[13] = {
    "UnKnown",
    "Other",
    "ServerBlade",
    "ConnectivitySwitch",
    "SystemManagementModule",
    "ProcessorModule",
    "IOModule",
    "MemoryModule",
    "DaughterBoard",
    "MotherBoard",
    "Processor/MemoryModule",
    "Processor/IOModule",
    "InterconnectBoard",
};

// Type 3: System Enclosure

const char *const SystemChassisType[27] = {
    "Other",
    "UnKnown",
    "Desktop",
    "LowProfileDeskTop",
    "PizzaBox",
    "MiniTower",
    "Tower",
    "Portable",
    "LapTop",
    "NoteBook",
    "HandHeld",
    "DockingStation",
    "AllInOne",
    "SubNoteBook",
    "Space-Saving",
    "LunchBox",
    "MainServerChassis",
    "ExpansionChassis",
    "SubChassis",
    "BusExpansionChassis",
    "PheripheralChassis",
    "RaidChassis",
    "RockMountChassis",
    "Sealed-casePC",
    "Multi-SystemChassis",
    "CompactPCI",
    "AdvancedTCA",
};

// Index is code - 1, for codes 0x01 to 0x06: 0x03 gives index 2, "Safe". The standard uses these
// same codes for the boot-up, power supply and thermal states of an enclosure, so one table can
// answer for the three fields. Code 0 has no entry, and subtracting 1 from it would index before
// the array.
const char *const ChassisStates[6] = {
    "Other", "UnKnown", "Safe", "Warning", "Critical", "NonRecoverable",
};

// Index is code - 1, so 0x04 gives index 3, "ExternalInterfaceLockedOut". "None" at index 2 is a
// reported status (code 0x03), which differs from a field that holds no valid code at all.
const char *const ChasisSecurityStatus[5] = {
    "Other", "UnKnown", "None", "ExternalInterfaceLockedOut", "ExternalInterfaceEnabled",
};

// Type 8: Port Connector

// Type 9: System Slots

// Type 10: On Board Devices

// Type 14: Group Associations
