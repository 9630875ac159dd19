// Display texts of the firmware and system identity structures (types 0, 1,
// 11, 12, 13 and 32), in the order of their types.

#include "veltrac.h"

// Type 0: BIOS Information

// Type 1: System Information

const char *const SystemWakeUpType[9] = {
    "Reserved",  "Other",       "UnKnown", "APMTimer",        "ModemRing",
    "LANRemote", "PowerSwitch", "PCIPME#", "ACPowerRestored",
};

// Type 13: BIOS Language

// Type 32: System Boot Information
