// SPDX-License-Identifier: MIT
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

const char *const ChassisStates[6] = {
    "Other", "UnKnown", "Safe", "Warning", "Critical", "NonRecoverable",
};

const char *const ChasisSecurityStatus[5] = {
    "Other", "UnKnown", "None", "ExternalInterfaceLockedOut", "ExternalInterfaceEnabled",
};

// Type 8: Port Connector

// Codes 0x00 to 0x21, then the PC-98 connectors 0xA0 to 0xA4, then 0xFF.
const char *const Port_ConnectorTypes[40] = {
    "None",
    "Centronics",
    "Mini Centronics",
    "Proprietary",
    "DB-25 pin male",
    "DB-25 pin female",
    "DB-15 pin male",
    "DB-15 pin female",
    "DB-9 pin male",
    "DB-9 pin female",
    "RJ-11",
    "RJ-45",
    "50 pin MiniSCSI",
    "Mini-DIN",
    "Micro-DIN",
    "PS/2",
    "Infrared",
    "HP-HIL",
    "Access Bus(USB)",
    "SSA SCSI",
    "Circular DIN-8 Male",
    "Circular DIN-8 Female",
    "OnBoard IDE",
    "OnBoard Floppy",
    "9 Pin Dual Inline(Pin 10 cut)",
    "25 Pin Dual Inline(Pin 26 cut)",
    "50 Pin Dual Inline",
    "68 Pin Dual Inline",
    "OnBoard Sound input from CD-ROM",
    "Mini-Centronics Type-14",
    "Mini-Centronics Type-26",
    "Mini-Jack(Headphones)",
    "BNC",
    "1394",
    "PC-98",
    "PC-98Hireso",
    "PC-H98",
    "PC-98Note",
    "PC-98Full",
    "Other",
};

// Codes 0x00 to 0x1F, then the 8251 ports 0xA0 and 0xA1, then 0xFF.
const char *const Port_Types[35] = {
    "None",
    "Parallel Port XT/AT Compatible",
    "Parallel Port PS/2",
    "Parallel Port ECP",
    "Parallel Port EPP",
    "Parallel Port ECP/EPP",
    "Serial Port XT/AT Compatible",
    "Serial Port 16450 Compatible",
    "Serial Port 16550 Compatible",
    "Serial Port 16550A Compatible",
    "SCSI Port",
    "MIDI Port",
    "JoyStick Port",
    "KeyBoard Port",
    "Mouse Port",
    "SSA SCSI",
    "USB",
    "FireWire(IEEE 1394)",
    "PCMCIA Type I",
    "PCMCIA Type II",
    "PCMCIA Type III",
    "CardBus",
    "Access Bus Port",
    "SCSI II",
    "SCSI Wide",
    "PC-98",
    "PC-98-Hierso",
    "PC-H98",
    "Video Port",
    "Audio Port",
    "Modem Port",
    "Network Port",
    "8251 Compatible",
    "8251 FIFO Compatible",
    "Other",
};

// Type 9: System Slots

// Codes 0x01 to 0x13, then the PC-98 slots and PCI Express, 0xA0 to 0xA5.
const char *const Slot_Types[25] = {
    "Other",
    "UnKnown",
    "ISA",
    "MCA",
    "EISA",
    "PCI",
    "PC Card(PCMCIA)",
    "VL-VESA",
    "Propietary",
    "Processor Card Slot",
    "Processor Memory Card Slot",
    "I/O Riser Card Slot",
    "NuBus",
    "PCI-66MHz Capable",
    "AGP",
    "AGP 2X",
    "AGP 4X",
    "PCI-X",
    "AGP 8X",
    "PC-98/C20",
    "PC-98/C24",
    "PC-98/E",
    "PC-98/LocalBus",
    "PC-98/Card",
    "PCI Express",
};

const char *const Slot_DataBusWidth[14] = {
    "Other",    "UnKnown",  "8 Bit",    "16 Bit",   "32 Bit",     "64 Bit",     "128 Bit",
    "1x 0r x1", "2x or x2", "4x or x4", "8x or x8", "12x or x12", "16x or x16", "32x or x32",
};

const char *const Slot_CurrentUsage[4] = {"Other", "UnKnown", "Available", "In Use"};

const char *const Slot_Length[4] = {"Other", "UnKnown", "ShortLength", "LongLength"};

const char *const Slot_Characteristic1[8] = {
    "<Characteristics>Unknown</Characteristics>",
    "<Voltage>Provides 5.0 Volts</Voltage>",
    "<Voltage>Provides 3.3 Volts</Voltage>",
    "<SlotOpening>Slot opening is shared with another slot</SlotOpening>",
    "<PCCard16>PC Card slot supports PC Card-16</PCCard16>",
    "<CardBus>PC Card slot supports CardBus</CardBus>",
    "<ZoomVideo>PC Card slot supports Zoom Video</ZoomVideo>",
    "<ModemRing>PC Card slot supports Modem Ring Resume</ModemRing>",
};

const char *const Slot_Characteristic2[3] = {
    "<PME>PCI slot supports Power Management Enable(PME#) signal</PME>",
    "<HotPluggable>Slot supports hot plug devices</HotPluggable>",
    "<SMBus>PCI slot supports SMBus signal</SMBus>",
};

// Type 10: On Board Devices

const char *const OnBoardDevice_Type[7] = {
    "Other", "UnKnown", "Video", "SCSIController", "Ethernet", "TokenRing", "Sound",
};

// Type 14: Group Associations

// Structure types 0 to 39 at their own index, then types 126 and 127. Type 3
// has a name of its own, so that an enclosure in a group is not taken for
// the system structure (type 1).
const char *const Type[42] = {
    "BIOS Structure",
    "System Structure",
    "BaseBoard Structure",
    "System Enclosure Structure",
    "Processor Structure",
    "Memory Controller Structure",
    "Memory Module Structure",
    "Cache Structure",
    "PortConnector Structure",
    "SystemSlots Structure",
    "OnBoardDevice Structure",
    "OEM String Structure",
    "System Configuration Options Structure",
    "BIOS Language Structure",
    "Group Associations Structure",
    "System Event Log Structure",
    "Physical Memory Array Structure",
    "Memory Device Structure",
    "32Bit Memory Error Structure",
    "Memory Array Mapped Address Structure",
    "Memory Device Mapped Address Structure",
    "Build In Pointing Device Structure",
    "Portable Battery Structure",
    "SystemReset Structure",
    "HW Security Structure",
    "System Power Controls Structure",
    "Voltage Probe Structure",
    "Cooling Device Structure",
    "Temperature Probe Structure",
    "Electrical Current Probe Structure",
    "OutOfBand Remote Access Structure",
    "BIS EntryPoint Structure",
    "System Boot Structure",
    "64Bit Memory Error Structure",
    "Management Device Structure",
    "Management Device Component Structure",
    "Management Device Threshold Data Structure",
    "Memory Channel Structure",
    "IPMI Device Structure",
    "System PowerSupply Structure",
    "Inactive Structure",
    "EndOfTable Structure",
};
