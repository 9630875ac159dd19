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

const char *const SystemBootStatus[9] = {
    "No erros detected",
    "No bootable media",
    "Normal Operating system failed to load",
    "Firmware detected hardware failure",
    "OS detected hardware failure",
    "User requested boot",
    "System security violation",
    "Previously requested image",
    "A system watchdog timer expired, causing the system to reboot",
};
