// SPDX-License-Identifier: MIT
// Display texts of the processor and memory structures (types 4, 5, 6, 7,
// 16, 17, 18, 33, 19, 20 and 37), in the order of their types.

#include "veltrac.h"

// Type 4: Processor

const char *const ProcessorTypeInformation[6] = {
    "Other", "UnKnown", "CentralProcessor", "MathProcessor", "DSPProcessor", "VideoProcessor",
};

// Index code - 1. The codes without a family hold "Available for
// assignment"; "IBM390 Family", "G4" and "G5" answer both 0xC8 to 0xCA and
// 0xD9 to 0xDB.
// clang-format off
const char *const ProcessorFamilyInformation[240] = {
    "Other",                                                   // 0x01
    "UnKnown",                                                 // 0x02
    "8086",                                                    // 0x03
    "80286",                                                   // 0x04
    "Intel386 Processor",                                      // 0x05
    "Intel486 Processor",                                      // 0x06
    "8087",                                                    // 0x07
    "80287",                                                   // 0x08
    "80387",                                                   // 0x09
    "80487",                                                   // 0x0A
    "Pentium Processor Family",                                // 0x0B
    "Pentium Pro Processor",                                   // 0x0C
    "PentiumII Processor",                                     // 0x0D
    "Pentium Processor With MMX Technology",                   // 0x0E
    "Celeron Processor",                                       // 0x0F
    "PentiumII Xeon Processor",                                // 0x10
    "PentiumIII Processor",                                    // 0x11
    "M1Family",                                                // 0x12
    "M2Family",                                                // 0x13
    "Available for assignment",                                // 0x14
    "Available for assignment",                                // 0x15
    "Available for assignment",                                // 0x16
    "Available for assignment",                                // 0x17
    "AMD Duron Processor Family",                              // 0x18
    "K5Family",                                                // 0x19
    "K6Family",                                                // 0x1A
    "K6-2",                                                    // 0x1B
    "K6-3",                                                    // 0x1C
    "AMD Athlon Processor Family",                             // 0x1D
    "AMD2900 Family",                                          // 0x1E
    "K6_2+",                                                   // 0x1F
    "Power PC Family",                                         // 0x20
    "Power PC 601",                                            // 0x21
    "Power PC 603",                                            // 0x22
    "Power PC 603+",                                           // 0x23
    "Power PC 604",                                            // 0x24
    "Power PC 620",                                            // 0x25
    "Power PC x704",                                           // 0x26
    "Power PC 750",                                            // 0x27
    "Available for assignment",                                // 0x28
    "Available for assignment",                                // 0x29
    "Available for assignment",                                // 0x2A
    "Available for assignment",                                // 0x2B
    "Available for assignment",                                // 0x2C
    "Available for assignment",                                // 0x2D
    "Available for assignment",                                // 0x2E
    "Available for assignment",                                // 0x2F
    "Alpha Family3",                                           // 0x30
    "Alpha 21064",                                             // 0x31
    "Alpha 21066",                                             // 0x32
    "Alpha 21164",                                             // 0x33
    "Alpha 21164PC",                                           // 0x34
    "Alpha 21164a",                                            // 0x35
    "Alpha 21264",                                             // 0x36
    "Alpha 21364",                                             // 0x37
    "Available for assignment",                                // 0x38
    "Available for assignment",                                // 0x39
    "Available for assignment",                                // 0x3A
    "Available for assignment",                                // 0x3B
    "Available for assignment",                                // 0x3C
    "Available for assignment",                                // 0x3D
    "Available for assignment",                                // 0x3E
    "Available for assignment",                                // 0x3F
    "MIPS Family",                                             // 0x40
    "MIPSR 4000",                                              // 0x41
    "MIPSR 4200",                                              // 0x42
    "MIPSR 4400",                                              // 0x43
    "MIPSR 4600",                                              // 0x44
    "MIPSR 10000",                                             // 0x45
    "Available for assignment",                                // 0x46
    "Available for assignment",                                // 0x47
    "Available for assignment",                                // 0x48
    "Available for assignment",                                // 0x49
    "Available for assignment",                                // 0x4A
    "Available for assignment",                                // 0x4B
    "Available for assignment",                                // 0x4C
    "Available for assignment",                                // 0x4D
    "Available for assignment",                                // 0x4E
    "Available for assignment",                                // 0x4F
    "SPARC Family",                                            // 0x50
    "SuperSPARC",                                              // 0x51
    "MicroSPARC II",                                           // 0x52
    "MicroSPARC IIep",                                         // 0x53
    "UltraSPARC",                                              // 0x54
    "UltraSPARC II",                                           // 0x55
    "UltraSPARC IIi",                                          // 0x56
    "UltraSPARC III",                                          // 0x57
    "UltraSPARC IIIi",                                         // 0x58
    "Available for assignment",                                // 0x59
    "Available for assignment",                                // 0x5A
    "Available for assignment",                                // 0x5B
    "Available for assignment",                                // 0x5C
    "Available for assignment",                                // 0x5D
    "Available for assignment",                                // 0x5E
    "Available for assignment",                                // 0x5F
    "68040 Family",                                            // 0x60
    "68xxx",                                                   // 0x61
    "68000",                                                   // 0x62
    "68010",                                                   // 0x63
    "68020",                                                   // 0x64
    "68030",                                                   // 0x65
    "Available for assignment",                                // 0x66
    "Available for assignment",                                // 0x67
    "Available for assignment",                                // 0x68
    "Available for assignment",                                // 0x69
    "Available for assignment",                                // 0x6A
    "Available for assignment",                                // 0x6B
    "Available for assignment",                                // 0x6C
    "Available for assignment",                                // 0x6D
    "Available for assignment",                                // 0x6E
    "Available for assignment",                                // 0x6F
    "Hobbit Family",                                           // 0x70
    "Available for assignment",                                // 0x71
    "Available for assignment",                                // 0x72
    "Available for assignment",                                // 0x73
    "Available for assignment",                                // 0x74
    "Available for assignment",                                // 0x75
    "Available for assignment",                                // 0x76
    "Available for assignment",                                // 0x77
    "Crusoe TM5000 Family",                                    // 0x78
    "Crusoe TM3000 Family",                                    // 0x79
    "Efficeon TM8000 Family",                                  // 0x7A
    "Available for assignment",                                // 0x7B
    "Available for assignment",                                // 0x7C
    "Available for assignment",                                // 0x7D
    "Available for assignment",                                // 0x7E
    "Available for assignment",                                // 0x7F
    "Weitek",                                                  // 0x80
    "Available for assignment",                                // 0x81
    "Itanium Processor",                                       // 0x82
    "AMD Athlon 64 Processor Family",                          // 0x83
    "AMD Opteron Processor Family",                            // 0x84
    "AMD Sempron Processor Family",                            // 0x85
    "AMD Turion Processor Family",                             // 0x86
    "Dual Core AMD Opteron Processor Family",                  // 0x87
    "AMD Athlon 64 X2 Dual Core Processor",                    // 0x88
    "Available for assignment",                                // 0x89
    "Available for assignment",                                // 0x8A
    "Available for assignment",                                // 0x8B
    "Available for assignment",                                // 0x8C
    "Available for assignment",                                // 0x8D
    "Available for assignment",                                // 0x8E
    "Available for assignment",                                // 0x8F
    "PA-RISC Family",                                          // 0x90
    "PA-RISC 8500",                                            // 0x91
    "PA-RISC 8000",                                            // 0x92
    "PA-RISC 7300LC",                                          // 0x93
    "PA-RISC 7200",                                            // 0x94
    "PA-RISC 7100LC",                                          // 0x95
    "PA-RISC 7100",                                            // 0x96
    "Available for assignment",                                // 0x97
    "Available for assignment",                                // 0x98
    "Available for assignment",                                // 0x99
    "Available for assignment",                                // 0x9A
    "Available for assignment",                                // 0x9B
    "Available for assignment",                                // 0x9C
    "Available for assignment",                                // 0x9D
    "Available for assignment",                                // 0x9E
    "Available for assignment",                                // 0x9F
    "V30 Family",                                              // 0xA0
    "Available for assignment",                                // 0xA1
    "Available for assignment",                                // 0xA2
    "Available for assignment",                                // 0xA3
    "Available for assignment",                                // 0xA4
    "Available for assignment",                                // 0xA5
    "Available for assignment",                                // 0xA6
    "Available for assignment",                                // 0xA7
    "Available for assignment",                                // 0xA8
    "Available for assignment",                                // 0xA9
    "Available for assignment",                                // 0xAA
    "Available for assignment",                                // 0xAB
    "Available for assignment",                                // 0xAC
    "Available for assignment",                                // 0xAD
    "Available for assignment",                                // 0xAE
    "Available for assignment",                                // 0xAF
    "Pentium III Xeon Processor",                              // 0xB0
    "Pentium III Processor with Intel SpeedStep Technology",   // 0xB1
    "Pentium 4 Processor",                                     // 0xB2
    "Intel Xeon",                                              // 0xB3
    "AS400 Family",                                            // 0xB4
    "Intel Xeon Processor MP",                                 // 0xB5
    "AMD Athlon XP Processor Family",                          // 0xB6
    "AMD Athlon MP Processor Family",                          // 0xB7
    "Intel Itanium 2 Processor",                               // 0xB8
    "Intel Pentium M Processor",                               // 0xB9
    "Intel Celeron D Processor",                               // 0xBA
    "Intel Pentium D Processor",                               // 0xBB
    "Intel Pentium Processor Extreme Edition",                 // 0xBC
    "Available for assignment",                                // 0xBD
    "Available for assignment",                                // 0xBE
    "Available for assignment",                                // 0xBF
    "Available for assignment",                                // 0xC0
    "Available for assignment",                                // 0xC1
    "Available for assignment",                                // 0xC2
    "Available for assignment",                                // 0xC3
    "Available for assignment",                                // 0xC4
    "Available for assignment",                                // 0xC5
    "Available for assignment",                                // 0xC6
    "Available for assignment",                                // 0xC7
    "IBM390 Family",                                           // 0xC8
    "G4",                                                      // 0xC9
    "G5",                                                      // 0xCA
    "Available for assignment",                                // 0xCB
    "Available for assignment",                                // 0xCC
    "Available for assignment",                                // 0xCD
    "Available for assignment",                                // 0xCE
    "Available for assignment",                                // 0xCF
    "Available for assignment",                                // 0xD0
    "Available for assignment",                                // 0xD1
    "Available for assignment",                                // 0xD2
    "Available for assignment",                                // 0xD3
    "Available for assignment",                                // 0xD4
    "Available for assignment",                                // 0xD5
    "Available for assignment",                                // 0xD6
    "Available for assignment",                                // 0xD7
    "Available for assignment",                                // 0xD8
    "IBM390 Family",                                           // 0xD9
    "G4",                                                      // 0xDA
    "G5",                                                      // 0xDB
    "Available for assignment",                                // 0xDC
    "Available for assignment",                                // 0xDD
    "Available for assignment",                                // 0xDE
    "Available for assignment",                                // 0xDF
    "Available for assignment",                                // 0xE0
    "Available for assignment",                                // 0xE1
    "Available for assignment",                                // 0xE2
    "Available for assignment",                                // 0xE3
    "Available for assignment",                                // 0xE4
    "Available for assignment",                                // 0xE5
    "Available for assignment",                                // 0xE6
    "Available for assignment",                                // 0xE7
    "Available for assignment",                                // 0xE8
    "Available for assignment",                                // 0xE9
    "Available for assignment",                                // 0xEA
    "i860",                                                    // 0xEB
    "i960",                                                    // 0xEC
    "Available for assignment",                                // 0xED
    "Available for assignment",                                // 0xEE
    "Available for assignment",                                // 0xEF
    "Available for assignment",                                // 0xF0
};
// clang-format on

// Indexed by bits 0 to 2 of the status byte.
const char *const CPUStatus[8] = {
    "UnKnown",
    "Enabled",
    "Disabled by user via BIOS Setup",
    "Disabled by BIOS(POST Error)",
    "Is idle, waiting to be enabled",
    "Reserved",
    "Reserved",
    "Other",
};

const char *const ProcessorUpgradeInformation[21] = {
    "Other",
    "UnKnown",
    "DaughterBoard",
    "ZIF Socket",
    "Replaceable Piggy Back",
    "None",
    "LIF Socket",
    "Slot1",
    "Slot2",
    "370-pin Socket",
    "Slot A",
    "Slot M",
    "Socket 423",
    "Socket A(Socket 462)",
    "Socket 478",
    "Socket 754",
    "Socket 940",
    "Socket 939",
    "Socket mPGA604",
    "Socket LGA771",
    "Socket LGA775",
};

const char *const Voltage[3] = {
    "5V is Supported",
    "3.3V is supported",
    "2.9V is supported",
};

const char *const ProcessorCharacteristics[4] = {
    "Reserved",
    "Unknown",
    "64-Bit Capable",
    "Reserved",
};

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

const char *const Cache_Location[4] = {"Internal", "External", "Reserved", "UnKnown"};

const char *const Cache_Opr_Mode[4] = {
    "Write Through",
    "Write Back",
    "Varies with memory address",
    "Unknown",
};

const char *const Cache_SRAMType[7] = {
    "<Type0>Other</Type0>",        "<Type1>UnKnown</Type1>",        "<Type2>Non-Burst</Type2>",
    "<Type3>Burst</Type3>",        "<Type4>Pipeline Burst</Type4>", "<Type5>Synchronous</Type5>",
    "<Type6>Asynchronous</Type6>",
};

const char *const Cache_ErrorCorrectionType[6] = {
    "Other", "UnKnown", "None", "Parity", "Single-bit ECC", "Multi-Bit ECC",
};

const char *const Cache_Type[5] = {"Other", "UnKnown", "Instruction", "Data", "Unified"};

const char *const Cache_Associativity[8] = {
    "Other",
    "UnKnown",
    "Direct Mapped",
    "2-Way Set-Associative",
    "4-Way Set-Associative",
    "Fully Associative",
    "8-Way Set-Associative",
    "16-Way Set-Associative",
};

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

const char *const Error_Type[14] = {
    "Other",
    "UnKnown",
    "Ok",
    "Bad read",
    "Parity error",
    "Single-bit error",
    "Double-bit error",
    "Multi-bit error",
    "Nibble error",
    "Checksum error",
    "CRC error",
    "Corrected single-bit error",
    "Corrected error",
    "UnCorrected error",
};

const char *const Error_Granularity[4] = {
    "Other",
    "UnKnown",
    "Device level",
    "Memory partition level",
};

const char *const Error_Operation[5] = {
    "Other", "UnKnown", "Read", "Write", "Partial write",
};

// Type 19: Memory Array Mapped Address

// Type 20: Memory Device Mapped Address

// Type 37: Memory Channel

const char *const MemoryChannel_Type[4] = {
    "Other",
    "UnKnown",
    "RAMBus",
    "SyncLink",
};
