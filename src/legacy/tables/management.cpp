// SPDX-License-Identifier: MIT
// Display texts of the event log, power and management structures (types
// 15, 21 to 30 and 34 to 39), in the order of their types.

#include "veltrac.h"

// Type 15: System Event Log

const char *const Log_AccessMethod[5] = {
    "Indexed I/O: 1 8-bit index port, 1 8-bit data port",
    "Indexed I/O: 2 8-bit index port, 1 8-bit data port",
    "Indexed I/O: 1 16-bit index port, 1 8-bit data port",
    "Memory mapped physical 32-bit address",
    "General Purpose NonVolatile Handle",
};

const char *const EventLogType[25] = {
    "Reserved",
    "Single-bit ECC memory error",
    "Multi-bit memory ECC error",
    "Parity memory error",
    "Bus time-out",
    "I/O Channel Check",
    "Software NMI",
    "POST Memory Resize",
    "POST Error",
    "PCI Parity Error",
    "PCI System Error",
    "CPU Failure",
    "EISA FailSafe Timer time-out",
    "Correctable memory log disabled",
    "Logging disabled for a specific Event Type",
    "Reserved",
    "System Limit Exceeded",
    "Asynchronous HW Timer Expired And Isuued a system reset",
    "System configuration information",
    "Hard-disk information",
    "System reconfigured",
    "UnCorrectable CPU-complex error",
    "Log Area Reset/Cleared",
    "System boot",
    "EndOfRecord",
};

const char *const VariableDataFormat[9] = {
    "None",
    "Handle",
    "Multiple-Event",
    "Multiple-Event Handle",
    "POST Results Bitmap",
    "System management type",
    "Multiple-Event system management type",
    "Unused",
    "OEM assigned",
};

// Type 21: Built-in Pointing Device

const char *const PointingDevice_Type[9] = {
    "Other",       "UnKnown",   "Mouse",        "Track Ball",     "Track Point",
    "Glide Point", "Touch Pad", "Touch Screen", "Optical Sensor",
};

const char *const PointingDevice_Interface[11] = {
    "Other",         "UnKnown",
    "Serial",        "PS/2",
    "Infrared",      "HP-HIL",
    "Bus mouse",     "ADB (Apple DeskTop Bus)",
    "Bus mouse DB9", "Bus mouse micro-DIN",
    "USB",
};

// Type 22: Portable Battery

const char *const PortableBatteryDeviceChemistry[8] = {
    "Other",       "Unknown",  "Lead Acid",       "Nickel Cadmium", "Nickel metal hydride",
    "Lithium-ion", "Zinc air", "Lithium Polymer",
};

// Type 23: System Reset

const char *const SystemReset_BootOption[4] = {
    "Reserved",
    "Operating System",
    "System utilities",
    "Do not reboot",
};

// Type 24: Hardware Security

const char *const HWSecurityStatus[4] = {
    "Disabled",
    "Enabled",
    "Not Implemented",
    "Unknown",
};

// Type 26: Voltage Probe

const char *const Probe_Location[11] = {
    "Other",       "UnKnown",         "Processor",
    "Disk",        "Pheripheral Bay", "System Managemnt Module",
    "MotherBoard", "Memory Module",   "Processor Module",
    "Power Unit",  "Add-in Card",
};

const char *const Device_Status[6] = {
    "Other", "UnKnown", "Ok", "Non-Critical", "Critical", "Non-Recoverable",
};

// Type 27: Cooling Device

const char *const CoolingDevice_Type[11] = {
    "Other",
    "UnKnown",
    "Fan",
    "Centrifugal Blower",
    "Chip Fan",
    "Cabinet Fan",
    "Power Supply Fan",
    "Heat Pipe",
    "Intergrated Refrigeration",
    "Active Cooling",
    "Passive Cooling",
};

// Type 28: Temperature Probe

const char *const TempretureProbe_Location[15] = {
    "Other",
    "UnKnown",
    "Processor",
    "Disk",
    "Pheripheral Bay",
    "System Management Module",
    "MotherBoard",
    "Memory Module",
    "Processor Module",
    "Power Unit",
    "Add-In Card",
    "Front Panel Board",
    "Back Panel Board",
    "Power System Board",
    "Drive Back Plane",
};

// Type 34: Management Device

const char *const ManagementDevice_Type[13] = {
    "Other",
    "UnKnown",
    "NationalSemiconductor LM75",
    "NationalSemiconductor LM78",
    "NationalSemiconductor LM79",
    "NationalSemiconductor LM80",
    "NationalSemiconductor LM81",
    "AnalogDevices ADM9240",
    "DallasSemiconductor DS1780",
    "Maxim 1617",
    "Genesys GL518SM",
    "WinBond W83781D",
    "HolTek HT82H791",
};

const char *const ManagementDevice_AddressType[5] = {
    "Other", "UnKnown", "I/O Port", "Memory", "SM Bus",
};

// Type 38: IPMI Device

const char *const BMCInterfaceType[4] = {
    "UnKnown",
    "KCS:KeyBoard Controller Style",
    "SMIC:Server Management Interface Chip",
    "BT:Block Transfer",
};

// Type 39: System Power Supply

const char *const DMTF_PowerSupplyType[8] = {
    "Other", "UnKnown", "Linear", "Switching", "Battery", "UPS", "Converter", "Regulator",
};

const char *const PowerSupply_Status[5] = {
    "Other", "UnKnown", "Ok", "NonCritical", "Critical",
};

const char *const DMTFIPVoltageSwitching[6] = {
    "Other", "UnKnown", "Manual", "AutoSwitch", "WideRange", "NotApplicable",
};
