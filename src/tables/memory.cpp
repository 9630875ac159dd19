// Display texts of the processor and memory structures (types 4, 5, 6, 7,
// 16, 17, 18, 33, 19, 20 and 37), in the order of their types.

#include "veltrac.h"

// Type 4: Processor

// Type 5: Memory Controller

const char *const ErrorDetectingMethod[8] = {
    "Other", "UnKnown", "None", "8 Bit Parity", "32 Bit ECC", "64 Bit ECC", "128 Bit ECC", "CRC",
};

const char *const ErrorCorrectingCapability[6] = {
    "<ErrorCorrectingMethod>Others</ErrorCorrectingMethod>",
    "<ErrorCorrectingMethod>UnKnown</ErrorCorrectingMethod>",
    "<ErrorCorrectingMethod>None</ErrorCorrectingMethod>",
    "<SingleBitMethod>Single Bit ErrorCorrecting is supported</SingleBitMethod>",
    "<DoubleBitMethod>Double Bit ErrorCorrecting</DoubleBitMethod>",
    "<Scrubbling>Error Scrubbing is supported</Scrubbling>",
};

const char *const InterLeaveSupport[7] = {
    "Other",
    "UnKnown",
    "One Way Interleave",
    "Two Way Interleave",
    "Four Way Interleave",
    "Eight Way Interleave",
    "Sixteen Way Interleave",
};

const char *const Memory_Speed[5] = {
    "<Speed0>Other</Speed0>", "<Speed1>UnKnown</Speed1>", "<Speed2>70ns</Speed2>",
    "<Speed3>60ns</Speed3>",  "<Speed4>50ns</Speed4>",
};

const char *const Memory_Types[11] = {
    "<Type0>Other</Type0>",    "<Type1>UnKnown</Type1>",
    "<Type2>Standard</Type2>", "<Type3>Fast Page Mode</Type3>",
    "<Type4>EDO</Type4>",      "<Type5>Parity</Type5>",
    "<Type6>ECC</Type6>",      "<Type7>SIMM</Type7>",
    "<Type8>DIMM</Type8>",     "<Type9>Burst EDO</Type9>",
    "<Type10>SDRAM</Type10>",
};

const char *const Memory_Voltage[3] = {
    "<Voltage0>5V</Voltage0>",
    "<Voltage1>3.3V</Voltage1>",
    "<Voltage2>2.9V</Voltage2>",
};

// Type 6: Memory Module

const char *const ErrorStatus[3] = {
    "<Status0>Uncorrectable errors received for the module</Status0>",
    "<Status1>Correctable errors received for the module</Status1>",
    "<Status2>Obtain error status from event log</Status2>",
};

// Type 7: Cache

// Type 16: Physical Memory Array

const char *const Physic_Mem_Location[14] = {
    "Other",
    "UnKnown",
    "System board or motherboard",
    "ISA add-on card",
    "EISA add-on card",
    "PCI add-on card",
    "MCA add-on card",
    "PCMCIA add-on card",
    "Proprietary add on card",
    "NuBus",
    "PC-98/C20 add-on card",
    "PC-98/C24 add-on card",
    "PC-98/E add-on card",
    "PC-98/LocalBus add-on card",
};

const char *const Physic_Mem_Use[7] = {
    "Other",        "UnKnown",          "System memory", "Video memory",
    "Flash memory", "Non-Volatile RAM", "Cache memory",
};

const char *const Physic_Mem_ErrorCorrection[7] = {
    "Other", "UnKnown", "None", "Parity", "Single-bit ECC", "Multi-bit ECC", "CRC",
};

// Type 17: Memory Device

const char *const FormFactor[15] = {
    "Other", "UnKnown", "SIMM",         "SIP",  "Chip",   "DIP",   "ZIP",     "Proprietary Card",
    "DIMM",  "TSOP",    "Row Of Chips", "RIMM", "SODIMM", "SRIMM", "FB-DIMM",
};

const char *const MemoryDevice_Type[20] = {
    "Other", "UnKnown", "DRAM",   "EDRAM",  "VRAM",  "SRAM",         "RAM",
    "ROM",   "FLASH",   "EEPROM", "FEPROM", "EPROM", "CDRAM",        "3DRAM",
    "SDRAM", "SGRAM",   "RDRAM",  "DDR",    "DDR2",  "DDR2 FB-DIMM",
};

const char *const TypeDetail[13] = {
    "<TypeDetail>Reserved</TypeDetail>",
    "<TypeDetail>Other</TypeDetail>",
    "<TypeDetail>UnKnown</TypeDetail>",
    "<Type0>FastPaged</Type0>",
    "<Type1>Static column</Type1>",
    "<Type2>Pseudo-Static</Type2>",
    "<Type3>RAMBUS</Type3>",
    "<Type4>Synchronous</Type4>",
    "<Type5>CMOS</Type5>",
    "<Type6>EDO</Type6>",
    "<Type7>Window DRAM</Type7>",
    "<Type8>Cache DRAM</Type8>",
    "<Type9>Non-Volatile</Type9>",
};

// Type 18: 32-bit Memory Error Information

// Type 19: Memory Array Mapped Address

// Type 20: Memory Device Mapped Address

// Type 37: Memory Channel
