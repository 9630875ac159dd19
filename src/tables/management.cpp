// Display texts of the event log, power and management structures (types
// 15, 21 to 30 and 34 to 39), in the order of their types.

#include "veltrac.h"

// Type 15: System Event Log

// Type 21: Built-in Pointing Device

// Type 22: Portable Battery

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

// Type 27: Cooling Device

// Type 28: Temperature Probe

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

// Index is code - 1: 0x05 gives index 4, "SM Bus". The type decides how the device's address is to
// be read, as a port, a memory address or a bus address.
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

// The status is bits 7 to 9 of the power supply characteristics word, and the index is that value
// - 1. For 0x11A0 it is 3, giving "Ok". Five of the eight possible values have a text; 0, 6 and 7
// do not.
const char *const PowerSupply_Status[5] = {
    "Other", "UnKnown", "Ok", "NonCritical", "Critical",
};

// Taken from bits 3 to 6 of the same word, again at value - 1: 0x11A0 holds 4 there, giving index
// 3, "AutoSwitch". Four bits can reach 15, well past the last entry at value 6.
const char *const DMTFIPVoltageSwitching[6] = {
    "Other", "UnKnown", "Manual", "AutoSwitch", "WideRange", "NotApplicable",
};
