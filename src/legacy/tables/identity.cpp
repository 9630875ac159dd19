// SPDX-License-Identifier: MIT
// Display texts of the firmware and system identity structures (types 0, 1,
// 11, 12, 13 and 32), in the order of their types.

#include "veltrac.h"

// Type 0: BIOS Information

// Entries 0 and 1 are plain texts, not elements.
const char *const BiosCharacteristics[32] = {
    "Reserved",
    "Reserved",
    "<Characteristics>Unknown</Characteristics>",
    "<Characteristics>BIOS Characteristics not supported</Characteristics>",
    "<ISA>ISA is supported</ISA>",
    "<MCA>MCA is supported</MCA>",
    "<EISA>EISA is supported</EISA>",
    "<PCI>PCI is supported</PCI>",
    "<PCMCIA>PCMCIA is supported</PCMCIA>",
    "<PNP>PNP is supported</PNP>",
    "<APM>APM is supported</APM>",
    "<Upgradation>BIOS is upgradable</Upgradation>",
    "<Shadowing>BIOS Shadowing is allowed</Shadowing>",
    "<VL_VESA>VL_VESA is supported</VL_VESA>",
    "<ESCD>ESCD support is available</ESCD>",
    "<CD-BOOT>Boot from CD is supported</CD-BOOT>",
    "<SelectableBoot>Selectable Boot is supported</SelectableBoot>",
    "<Socket>BIOS ROM is Socketed</Socket>",
    "<PCMCIABoot>Boot from PC card(PCMCIA) is supported</PCMCIABoot>",
    "<EDD>EDD Specification is supported</EDD>",
    "<INT13h_20>INT13h - Japanese Floppy for NEC 9800 1.2mb is supported</INT13h_20>",
    "<INT13h_21>INT13h - Japanese Floppy for Toshiba 1.2mb is supported</INT13h_21>",
    "<INT13h_22>INT13h - 5.25*/360 KB Floppy services are supported</INT13h_22>",
    "<INT13h_23>INT13h - 5.25*/1.2 MB Floppy services are supported</INT13h_23>",
    "<INT13h_24>INT13h - 3.5*/720 KB Fl0ppy services are supported</INT13h_24>",
    "<INT13h_25>INT13h - 3.5*/2.88MB Floppy services are supported</INT13h_25>",
    "<PrintScreenService>INT5h, Print Screen services is supported</PrintScreenService>",
    "<KeyBoardService>INT9h, 8042 Keyboard services are supported</KeyBoardService>",
    "<SerialService>INT14h, Serial servicres are supported</SerialService>",
    "<PrinterService>INT17h, Printer services are supported</PrinterService>",
    "<VideoService>INT10h, CGA/Mono Video services are supported</VideoService>",
    "<NECPC_98>NECPC_98 is supported</NECPC_98>",
};

const char *const BIOSCharacteristicsExt1[8] = {
    "<ACPI>ACPI Supported</ACPI>",
    "<USBLegacy>USB Legacy is Supported</USBLegacy>",
    "<AGP>AGP is Supported</AGP>",
    "<I2OBoot>I2O Boot is supported</I2OBoot>",
    "<LS-120Boot>LS-120 boot is supported</LS-120Boot>",
    "<ATAPI>ATAPI ZIP Drive boot is supported</ATAPI>",
    "<BootBy-1394>1394 boot is supported</BootBy-1394>",
    "<SmartBattery>Smart Battery supported</SmartBattery>",
};

const char *const BIOSCharacteristicsExt2[3] = {
    "<BIOSBoot>BIOS Boot Specification supported</BIOSBoot>",
    "<NetworkServiceBoot>Function Key-Initiated Network Service boot supported"
    "</NetworkServiceBoot>",
    "<TargetedContentDistribution>Enable Targeted Content Distribution"
    "</TargetedContentDistribution>",
};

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
