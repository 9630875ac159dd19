// SPDX-License-Identifier: MIT
// Processor (type 4): one per socket; what sits in it, its clocks, its
// status, its caches by handle and, from the 2.5 layout on, its cores,
// threads and characteristics.

#include "fields/processor_id.hpp"
#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Processor types, complete to SMBIOS 3.9.
constexpr model::Name kProcessorTypes[] = {
    nullptr,          "Other",         "Unknown",         "Central Processor",
    "Math Processor", "DSP Processor", "Video Processor",
};

// Processor families, complete to SMBIOS 3.9: the byte codes, then the word
// codes that only Processor Family 2 holds. 0xFE is no family but the marker
// that sends to Processor Family 2; 0xBE and 0xFF are reserved.
constexpr model::Name kFamilies[] = {
    nullptr,                                                   // 0x00
    "Other",                                                   // 0x01
    "Unknown",                                                 // 0x02
    "8086",                                                    // 0x03
    "80286",                                                   // 0x04
    "Intel386 processor",                                      // 0x05
    "Intel486 processor",                                      // 0x06
    "8087",                                                    // 0x07
    "80287",                                                   // 0x08
    "80387",                                                   // 0x09
    "80487",                                                   // 0x0A
    "Intel Pentium processor",                                 // 0x0B
    "Pentium Pro processor",                                   // 0x0C
    "Pentium II processor",                                    // 0x0D
    "Pentium processor with MMX technology",                   // 0x0E
    "Intel Celeron processor",                                 // 0x0F
    "Pentium II Xeon processor",                               // 0x10
    "Pentium III processor",                                   // 0x11
    "M1 Family",                                               // 0x12
    "M2 Family",                                               // 0x13
    "Intel Celeron M processor",                               // 0x14
    "Intel Pentium 4 HT processor",                            // 0x15
    "Intel Processor",                                         // 0x16
    nullptr,                                                   // 0x17
    "AMD Duron Processor Family",                              // 0x18
    "K5 Family",                                               // 0x19
    "K6 Family",                                               // 0x1A
    "K6-2",                                                    // 0x1B
    "K6-3",                                                    // 0x1C
    "AMD Athlon Processor Family",                             // 0x1D
    "AMD29000 Family",                                         // 0x1E
    "K6-2+",                                                   // 0x1F
    "Power PC Family",                                         // 0x20
    "Power PC 601",                                            // 0x21
    "Power PC 603",                                            // 0x22
    "Power PC 603+",                                           // 0x23
    "Power PC 604",                                            // 0x24
    "Power PC 620",                                            // 0x25
    "Power PC x704",                                           // 0x26
    "Power PC 750",                                            // 0x27
    "Intel Core Duo processor",                                // 0x28
    "Intel Core Duo mobile processor",                         // 0x29
    "Intel Core Solo mobile processor",                        // 0x2A
    "Intel Atom processor",                                    // 0x2B
    "Intel Core M processor",                                  // 0x2C
    "Intel Core m3 processor",                                 // 0x2D
    "Intel Core m5 processor",                                 // 0x2E
    "Intel Core m7 processor",                                 // 0x2F
    "Alpha Family",                                            // 0x30
    "Alpha 21064",                                             // 0x31
    "Alpha 21066",                                             // 0x32
    "Alpha 21164",                                             // 0x33
    "Alpha 21164PC",                                           // 0x34
    "Alpha 21164a",                                            // 0x35
    "Alpha 21264",                                             // 0x36
    "Alpha 21364",                                             // 0x37
    "AMD Turion II Ultra Dual-Core Mobile M Processor Family", // 0x38
    "AMD Turion II Dual-Core Mobile M Processor Family",       // 0x39
    "AMD Athlon II Dual-Core M Processor Family",              // 0x3A
    "AMD Opteron 6100 Series Processor",                       // 0x3B
    "AMD Opteron 4100 Series Processor",                       // 0x3C
    "AMD Opteron 6200 Series Processor",                       // 0x3D
    "AMD Opteron 4200 Series Processor",                       // 0x3E
    "AMD FX Series Processor",                                 // 0x3F
    "MIPS Family",                                             // 0x40
    "MIPS R4000",                                              // 0x41
    "MIPS R4200",                                              // 0x42
    "MIPS R4400",                                              // 0x43
    "MIPS R4600",                                              // 0x44
    "MIPS R10000",                                             // 0x45
    "AMD C-Series Processor",                                  // 0x46
    "AMD E-Series Processor",                                  // 0x47
    "AMD A-Series Processor",                                  // 0x48
    "AMD G-Series Processor",                                  // 0x49
    "AMD Z-Series Processor",                                  // 0x4A
    "AMD R-Series Processor",                                  // 0x4B
    "AMD Opteron 4300 Series Processor",                       // 0x4C
    "AMD Opteron 6300 Series Processor",                       // 0x4D
    "AMD Opteron 3300 Series Processor",                       // 0x4E
    "AMD FirePro Series Processor",                            // 0x4F
    "SPARC Family",                                            // 0x50
    "SuperSPARC",                                              // 0x51
    "microSPARC II",                                           // 0x52
    "microSPARC IIep",                                         // 0x53
    "UltraSPARC",                                              // 0x54
    "UltraSPARC II",                                           // 0x55
    "UltraSPARC Iii",                                          // 0x56
    "UltraSPARC III",                                          // 0x57
    "UltraSPARC IIIi",                                         // 0x58
    nullptr,                                                   // 0x59
    nullptr,                                                   // 0x5A
    nullptr,                                                   // 0x5B
    nullptr,                                                   // 0x5C
    nullptr,                                                   // 0x5D
    nullptr,                                                   // 0x5E
    nullptr,                                                   // 0x5F
    "68040 Family",                                            // 0x60
    "68xxx",                                                   // 0x61
    "68000",                                                   // 0x62
    "68010",                                                   // 0x63
    "68020",                                                   // 0x64
    "68030",                                                   // 0x65
    "AMD Athlon X4 Quad-Core Processor Family",                // 0x66
    "AMD Opteron X1000 Series Processor",                      // 0x67
    "AMD Opteron X2000 Series APU",                            // 0x68
    "AMD Opteron A-Series Processor",                          // 0x69
    "AMD Opteron X3000 Series APU",                            // 0x6A
    "AMD Zen Processor Family",                                // 0x6B
    nullptr,                                                   // 0x6C
    nullptr,                                                   // 0x6D
    nullptr,                                                   // 0x6E
    nullptr,                                                   // 0x6F
    "Hobbit Family",                                           // 0x70
    nullptr,                                                   // 0x71
    nullptr,                                                   // 0x72
    nullptr,                                                   // 0x73
    nullptr,                                                   // 0x74
    nullptr,                                                   // 0x75
    nullptr,                                                   // 0x76
    nullptr,                                                   // 0x77
    "Crusoe TM5000 Family",                                    // 0x78
    "Crusoe TM3000 Family",                                    // 0x79
    "Efficeon TM8000 Family",                                  // 0x7A
    nullptr,                                                   // 0x7B
    nullptr,                                                   // 0x7C
    nullptr,                                                   // 0x7D
    nullptr,                                                   // 0x7E
    nullptr,                                                   // 0x7F
    "Weitek",                                                  // 0x80
    nullptr,                                                   // 0x81
    "Itanium processor",                                       // 0x82
    "AMD Athlon 64 Processor Family",                          // 0x83
    "AMD Opteron Processor Family",                            // 0x84
    "AMD Sempron Processor Family",                            // 0x85
    "AMD Turion 64 Mobile Technology",                         // 0x86
    "Dual-Core AMD Opteron Processor Family",                  // 0x87
    "AMD Athlon 64 X2 Dual-Core Processor Family",             // 0x88
    "AMD Turion 64 X2 Mobile Technology",                      // 0x89
    "Quad-Core AMD Opteron Processor Family",                  // 0x8A
    "Third-Generation AMD Opteron Processor Family",           // 0x8B
    "AMD Phenom FX Quad-Core Processor Family",                // 0x8C
    "AMD Phenom X4 Quad-Core Processor Family",                // 0x8D
    "AMD Phenom X2 Dual-Core Processor Family",                // 0x8E
    "AMD Athlon X2 Dual-Core Processor Family",                // 0x8F
    "PA-RISC Family",                                          // 0x90
    "PA-RISC 8500",                                            // 0x91
    "PA-RISC 8000",                                            // 0x92
    "PA-RISC 7300LC",                                          // 0x93
    "PA-RISC 7200",                                            // 0x94
    "PA-RISC 7100LC",                                          // 0x95
    "PA-RISC 7100",                                            // 0x96
    nullptr,                                                   // 0x97
    nullptr,                                                   // 0x98
    nullptr,                                                   // 0x99
    nullptr,                                                   // 0x9A
    nullptr,                                                   // 0x9B
    nullptr,                                                   // 0x9C
    nullptr,                                                   // 0x9D
    nullptr,                                                   // 0x9E
    nullptr,                                                   // 0x9F
    "V30 Family",                                              // 0xA0
    "Quad-Core Intel Xeon processor 3200 Series",              // 0xA1
    "Dual-Core Intel Xeon processor 3000 Series",              // 0xA2
    "Quad-Core Intel Xeon processor 5300 Series",              // 0xA3
    "Dual-Core Intel Xeon processor 5100 Series",              // 0xA4
    "Dual-Core Intel Xeon processor 5000 Series",              // 0xA5
    "Dual-Core Intel Xeon processor LV",                       // 0xA6
    "Dual-Core Intel Xeon processor ULV",                      // 0xA7
    "Dual-Core Intel Xeon processor 7100 Series",              // 0xA8
    "Quad-Core Intel Xeon processor 5400 Series",              // 0xA9
    "Quad-Core Intel Xeon processor",                          // 0xAA
    "Dual-Core Intel Xeon processor 5200 Series",              // 0xAB
    "Dual-Core Intel Xeon processor 7200 Series",              // 0xAC
    "Quad-Core Intel Xeon processor 7300 Series",              // 0xAD
    "Quad-Core Intel Xeon processor 7400 Series",              // 0xAE
    "Multi-Core Intel Xeon processor 7400 Series",             // 0xAF
    "Pentium III Xeon processor",                              // 0xB0
    "Pentium III Processor with Intel SpeedStep Technology",   // 0xB1
    "Pentium 4 Processor",                                     // 0xB2
    "Intel Xeon processor",                                    // 0xB3
    "AS400 Family",                                            // 0xB4
    "Intel Xeon processor MP",                                 // 0xB5
    "AMD Athlon XP Processor Family",                          // 0xB6
    "AMD Athlon MP Processor Family",                          // 0xB7
    "Intel Itanium 2 processor",                               // 0xB8
    "Intel Pentium M processor",                               // 0xB9
    "Intel Celeron D processor",                               // 0xBA
    "Intel Pentium D processor",                               // 0xBB
    "Intel Pentium Processor Extreme Edition",                 // 0xBC
    "Intel Core Solo Processor",                               // 0xBD
    nullptr,                                                   // 0xBE
    "Intel Core 2 Duo Processor",                              // 0xBF
    "Intel Core 2 Solo processor",                             // 0xC0
    "Intel Core 2 Extreme processor",                          // 0xC1
    "Intel Core 2 Quad processor",                             // 0xC2
    "Intel Core 2 Extreme mobile processor",                   // 0xC3
    "Intel Core 2 Duo mobile processor",                       // 0xC4
    "Intel Core 2 Solo mobile processor",                      // 0xC5
    "Intel Core i7 processor",                                 // 0xC6
    "Dual-Core Intel Celeron processor",                       // 0xC7
    "IBM390 Family",                                           // 0xC8
    "G4",                                                      // 0xC9
    "G5",                                                      // 0xCA
    "ESA/390 G6",                                              // 0xCB
    "z/Architecture base",                                     // 0xCC
    "Intel Core i5 processor",                                 // 0xCD
    "Intel Core i3 processor",                                 // 0xCE
    "Intel Core i9 processor",                                 // 0xCF
    "Intel Xeon D Processor family",                           // 0xD0
    nullptr,                                                   // 0xD1
    "VIA C7-M Processor Family",                               // 0xD2
    "VIA C7-D Processor Family",                               // 0xD3
    "VIA C7 Processor Family",                                 // 0xD4
    "VIA Eden Processor Family",                               // 0xD5
    "Multi-Core Intel Xeon processor",                         // 0xD6
    "Dual-Core Intel Xeon processor 3xxx Series",              // 0xD7
    "Quad-Core Intel Xeon processor 3xxx Series",              // 0xD8
    "VIA Nano Processor Family",                               // 0xD9
    "Dual-Core Intel Xeon processor 5xxx Series",              // 0xDA
    "Quad-Core Intel Xeon processor 5xxx Series",              // 0xDB
    nullptr,                                                   // 0xDC
    "Dual-Core Intel Xeon processor 7xxx Series",              // 0xDD
    "Quad-Core Intel Xeon processor 7xxx Series",              // 0xDE
    "Multi-Core Intel Xeon processor 7xxx Series",             // 0xDF
    "Multi-Core Intel Xeon processor 3400 Series",             // 0xE0
    nullptr,                                                   // 0xE1
    nullptr,                                                   // 0xE2
    nullptr,                                                   // 0xE3
    "AMD Opteron 3000 Series Processor",                       // 0xE4
    "AMD Sempron II Processor",                                // 0xE5
    "Embedded AMD Opteron Quad-Core Processor Family",         // 0xE6
    "AMD Phenom Triple-Core Processor Family",                 // 0xE7
    "AMD Turion Ultra Dual-Core Mobile Processor Family",      // 0xE8
    "AMD Turion Dual-Core Mobile Processor Family",            // 0xE9
    "AMD Athlon Dual-Core Processor Family",                   // 0xEA
    "AMD Sempron SI Processor Family",                         // 0xEB
    "AMD Phenom II Processor Family",                          // 0xEC
    "AMD Athlon II Processor Family",                          // 0xED
    "Six-Core AMD Opteron Processor Family",                   // 0xEE
    "AMD Sempron M Processor Family",                          // 0xEF
    nullptr,                                                   // 0xF0
    nullptr,                                                   // 0xF1
    nullptr,                                                   // 0xF2
    nullptr,                                                   // 0xF3
    nullptr,                                                   // 0xF4
    nullptr,                                                   // 0xF5
    nullptr,                                                   // 0xF6
    nullptr,                                                   // 0xF7
    nullptr,                                                   // 0xF8
    nullptr,                                                   // 0xF9
    "i860",                                                    // 0xFA
    "i960",                                                    // 0xFB
    nullptr,                                                   // 0xFC
    nullptr,                                                   // 0xFD
    nullptr,                                                   // 0xFE
    nullptr,                                                   // 0xFF
};

constexpr model::EnumEntry kWordFamilies[] = {
    {0x0100, "ARMv7"},
    {0x0101, "ARMv8"},
    {0x0102, "ARMv9"},
    {0x0104, "SH-3"},
    {0x0105, "SH-4"},
    {0x0118, "ARM"},
    {0x0119, "StrongARM"},
    {0x012C, "6x86"},
    {0x012D, "MediaGX"},
    {0x012E, "MII"},
    {0x0140, "WinChip"},
    {0x015E, "DSP"},
    {0x01F4, "Video Processor"},
    {0x0200, "RISC-V RV32"},
    {0x0201, "RISC-V RV64"},
    {0x0202, "RISC-V RV128"},
    {0x0258, "LoongArch"},
    {0x0259, "Loongson 1 Processor Family"},
    {0x025A, "Loongson 2 Processor Family"},
    {0x025B, "Loongson 3 Processor Family"},
    {0x025C, "Loongson 2K Processor Family"},
    {0x025D, "Loongson 3A Processor Family"},
    {0x025E, "Loongson 3B Processor Family"},
    {0x025F, "Loongson 3C Processor Family"},
    {0x0260, "Loongson 3D Processor Family"},
    {0x0261, "Loongson 3E Processor Family"},
    {0x0262, "Dual-Core Loongson 2K Processor 2xxx Series"},
    {0x026C, "Quad-Core Loongson 3A Processor 5xxx Series"},
    {0x026D, "Multi-Core Loongson 3A Processor 5xxx Series"},
    {0x026E, "Quad-Core Loongson 3B Processor 5xxx Series"},
    {0x026F, "Multi-Core Loongson 3B Processor 5xxx Series"},
    {0x0270, "Multi-Core Loongson 3C Processor 5xxx Series"},
    {0x0271, "Multi-Core Loongson 3D Processor 5xxx Series"},
    {0x0300, "Intel Core 3"},
    {0x0301, "Intel Core 5"},
    {0x0302, "Intel Core 7"},
    {0x0303, "Intel Core 9"},
    {0x0304, "Intel Core Ultra 3"},
    {0x0305, "Intel Core Ultra 5"},
    {0x0306, "Intel Core Ultra 7"},
    {0x0307, "Intel Core Ultra 9"},
};

constexpr model::EnumTable kFamilyTable = model::enum_table(kFamilies, kWordFamilies);

// Bits 0 to 2 of the status byte.
constexpr model::Name kCpuStatus[] = {
    "Unknown",
    "CPU Enabled",
    "CPU Disabled by User through BIOS Setup",
    "CPU Disabled By BIOS (POST Error)",
    "CPU is Idle, waiting to be enabled",
    nullptr,
    nullptr,
    "Other",
};

// Processor upgrades (sockets), complete to SMBIOS 3.9.
constexpr model::Name kUpgrades[] = {
    nullptr,                  // 0x00
    "Other",                  // 0x01
    "Unknown",                // 0x02
    "Daughter Board",         // 0x03
    "ZIF Socket",             // 0x04
    "Replaceable Piggy Back", // 0x05
    "None",                   // 0x06
    "LIF Socket",             // 0x07
    "Slot 1",                 // 0x08
    "Slot 2",                 // 0x09
    "370-pin socket",         // 0x0A
    "Slot A",                 // 0x0B
    "Slot M",                 // 0x0C
    "Socket 423",             // 0x0D
    "Socket A (Socket 462)",  // 0x0E
    "Socket 478",             // 0x0F
    "Socket 754",             // 0x10
    "Socket 940",             // 0x11
    "Socket 939",             // 0x12
    "Socket mPGA604",         // 0x13
    "Socket LGA771",          // 0x14
    "Socket LGA775",          // 0x15
    "Socket S1",              // 0x16
    "Socket AM2",             // 0x17
    "Socket F (1207)",        // 0x18
    "Socket LGA1366",         // 0x19
    "Socket G34",             // 0x1A
    "Socket AM3",             // 0x1B
    "Socket C32",             // 0x1C
    "Socket LGA1156",         // 0x1D
    "Socket LGA1567",         // 0x1E
    "Socket PGA988A",         // 0x1F
    "Socket BGA1288",         // 0x20
    "Socket rPGA988B",        // 0x21
    "Socket BGA1023",         // 0x22
    "Socket BGA1224",         // 0x23
    "Socket LGA1155",         // 0x24
    "Socket LGA1356",         // 0x25
    "Socket LGA2011",         // 0x26
    "Socket FS1",             // 0x27
    "Socket FS2",             // 0x28
    "Socket FM1",             // 0x29
    "Socket FM2",             // 0x2A
    "Socket LGA2011-3",       // 0x2B
    "Socket LGA1356-3",       // 0x2C
    "Socket LGA1150",         // 0x2D
    "Socket BGA1168",         // 0x2E
    "Socket BGA1234",         // 0x2F
    "Socket BGA1364",         // 0x30
    "Socket AM4",             // 0x31
    "Socket LGA1151",         // 0x32
    "Socket BGA1356",         // 0x33
    "Socket BGA1440",         // 0x34
    "Socket BGA1515",         // 0x35
    "Socket LGA3647-1",       // 0x36
    "Socket SP3",             // 0x37
    "Socket SP3r2",           // 0x38
    "Socket LGA2066",         // 0x39
    "Socket BGA1392",         // 0x3A
    "Socket BGA1510",         // 0x3B
    "Socket BGA1528",         // 0x3C
    "Socket LGA4189",         // 0x3D
    "Socket LGA1200",         // 0x3E
    "Socket LGA4677",         // 0x3F
    "Socket LGA1700",         // 0x40
    "Socket BGA1744",         // 0x41
    "Socket BGA1781",         // 0x42
    "Socket BGA1211",         // 0x43
    "Socket BGA2422",         // 0x44
    "Socket LGA1211",         // 0x45
    "Socket LGA2422",         // 0x46
    "Socket LGA5773",         // 0x47
    "Socket BGA5773",         // 0x48
    "Socket AM5",             // 0x49
    "Socket SP5",             // 0x4A
    "Socket SP6",             // 0x4B
    "Socket BGA883",          // 0x4C
    "Socket BGA1190",         // 0x4D
    "Socket BGA4129",         // 0x4E
    "Socket LGA4710",         // 0x4F
    "Socket LGA7529",         // 0x50
    "Socket BGA1964",         // 0x51
    "Socket BGA1792",         // 0x52
    "Socket BGA2049",         // 0x53
    "Socket BGA2551",         // 0x54
    "Socket LGA1851",         // 0x55
    "Socket BGA2114",         // 0x56
    "Socket BGA2833",         // 0x57
};

// 0xFF (SMBIOS 3.8): the socket is named by the Socket Type string at 0x32.
// Known from implementations of 3.8; older tables list 0xFF as reserved.
constexpr model::EnumEntry kUpgradeMarkers[] = {
    {0xFF, "Use the Socket Type field"},
};

constexpr model::EnumTable kUpgradeTable = model::enum_table(kUpgrades, kUpgradeMarkers);

// The voltage byte with bit 7 clear: the voltages the socket supports.
constexpr model::Name kVoltageCapabilities[] = {"5V", "3.3V", "2.9V"};

constexpr model::Name kCharacteristics[] = {
    nullptr,
    "Unknown",
    "64-bit Capable",
    "Multi-Core",
    "Hardware Thread",
    "Execute Protection",
    "Enhanced Virtualization",
    "Power/Performance Control",
    "128-bit Capable",
    "Arm64 SoC ID",
};

// A cache handle, or the text saying that the processor has no such cache
// (handle 0xFFFF).
void put_cache_handle(char (&field)[25], uint16_t handle, std::string_view none) {
    if (handle == 0xFFFF) {
        put_text(field, none);
    } else {
        put_format(field, "%04lxh", handle);
    }
}

// Bits 0 to 2 name the processor's status; bit 6 says whether the socket
// holds a processor.
void put_status(char (&field)[256], uint8_t status) {
    ElementList list(field);
    list.add({"<CPUStatus>", code_itself(CPUStatus, status & 0x07u, Missing::OutOfSpec),
              "</CPUStatus>\n"});
    list.add((status & 0x40u) != 0 ? "<CPUSocket>Populated</CPUSocket>\n"
                                   : "<CPUSocket>UnPopulated</CPUSocket>\n");
}

// The family text: the byte's code, or with 0xFE the Processor Family 2
// word (SMBIOS 2.6) when the structure holds it. Codes the 1.0 table has no
// name for take the one a later SMBIOS version gave them.
CodeText family_text(const Structure &s) {
    uint32_t code = s.u8(0x06);
    if (code == 0xFE && s.has(0x28) && s.has(0x29)) code = s.u16(0x28);
    return named_later(code_minus_one(ProcessorFamilyInformation, code, Missing::OutOfSpec), code,
                       kFamilyTable);
}

// A core or thread count byte; 0xFF sends to its word (SMBIOS 3.0) when the
// structure holds it.
uint32_t count(const Structure &s, size_t offset, size_t word) {
    const uint8_t b = s.u8(offset);
    return b == 0xFF && s.has(word) && s.has(word + 1) ? s.u16(word) : b;
}

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    // Voltage byte: bits 0 to 2 are the supported voltages of the legacy
    // format, announced by bit 7 clear; one LegacyMode line always follows.
    table_rule(0x11, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               Voltage, 0, 2, "<VoltageCapability>", "</VoltageCapability>\n"),
    fixed_rule(0x11, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               7, false, "<LegacyMode>Yes</LegacyMode>\n"),
    fixed_rule(0x11, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               7, true, "<LegacyMode>No</LegacyMode>\n"),
    // Characteristics word: bits 0 to 2 have their own texts, every higher
    // bit is reserved; one slot per set bit.
    higher_bits_select(table_rule(0x26, VELTRAC_SLOT_FIELD(Type4Record, ProcessorCharacteristics),
                                  ProcessorCharacteristics, 0, 31, "", ""), 3),
};
// clang-format on

} // namespace

void fill_type4(const Structure &s, Type4Record &r) {
    string_field(s, 0x04, r.SocketDesignation, Absent::NotAvailable);
    if (s.has(0x05))
        put_text(r.ProcessorType,
                 code_minus_one(ProcessorTypeInformation, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06)) put_text(r.ProcessorFamily, family_text(s));
    string_field(s, 0x07, r.Manufacturer, Absent::NotAvailable);
    if (s.has(0x08)) // 8 bytes, 0x08 to 0x0F
        put_format(r.ProcessorID, "%llx", static_cast<unsigned long long>(s.u64(0x08)));
    string_field(s, 0x10, r.ProcessorVersion, Absent::NotAvailable);
    if (s.has(0x11)) bit_fields(kBitRules, s.u8(0x11), 0x11, &r);
    if (s.has(0x12)) r.ExternalClock = s.u16(0x12); // MHz
    if (s.has(0x14)) r.MaxSpeed = s.u16(0x14);      // MHz
    if (s.has(0x16)) r.CurrentSpeed = s.u16(0x16);  // MHz
    if (s.has(0x18)) put_status(r.Status, s.u8(0x18));
    if (s.has(0x19)) {
        const uint8_t code = s.u8(0x19);
        put_text(r.ProcessorUpgrade,
                 named_later(code_minus_one(ProcessorUpgradeInformation, code, Missing::OutOfSpec),
                             code, kUpgradeTable));
    }
    if (s.has(0x1A)) put_cache_handle(r.L1CacheHandle, s.u16(0x1A), "No L1 Cache");
    if (s.has(0x1C)) put_cache_handle(r.L2CacheHandle, s.u16(0x1C), "No L2 Cache");
    if (s.has(0x1E)) put_cache_handle(r.L3CacheHandle, s.u16(0x1E), "No L3 Cache");
    string_field(s, 0x20, r.SerialNo, Absent::NotAvailable);
    string_field(s, 0x21, r.AssertTag, Absent::NotAvailable);
    string_field(s, 0x22, r.PartNo, Absent::NotAvailable);
    if (s.has(0x23)) put_format(r.CoreCount, "%ld", count(s, 0x23, 0x2A));
    if (s.has(0x24)) put_format(r.CoreEnabled, "%ld", count(s, 0x24, 0x2C));
    if (s.has(0x25)) put_format(r.ThreadCount, "%ld", count(s, 0x25, 0x2E));
    if (s.has(0x26)) bit_fields(kBitRules, s.u16(0x26), 0x26, &r);
}

void format_type4(const Type4Record &r, Xml &out) {
    out.put("<ProcessorInformation>\t\t<SocketDesignation>%s</SocketDesignation>"
            "\t\t<ProcessorType>%s</ProcessorType>\t\t<ProcessorFamily>%s</ProcessorFamily>"
            "\t\t<Manufacturer>%s</Manufacturer>\t\t<ProcessorID>%s</ProcessorID>"
            "\t\t<ProcessorVersion>%s</ProcessorVersion>\t\t"
            "<Voltage>%s</Voltage>\t\t<ExternalClock>%d MHz</ExternalClock>"
            "\t\t<MaxSpeed>%d MHz</MaxSpeed>\t\t<CurrentSpeed>%d MHz</CurrentSpeed>"
            "\t\t<Status>%s</Status>\t\t<ProcessorUpgrade>%s</ProcessorUpgrade>"
            "\t\t<L1CacheHandle>%s</L1CacheHandle>\t\t<L2CacheHandle>%s</L2CacheHandle>\t\t"
            "<L3CacheHandle>%s</L3CacheHandle>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssertTag>%s</AssertTag>\t\t<PartNo>%s</PartNo>\t\t<CoreCount>%s</CoreCount>"
            "\t\t<CoreEnabled>%s</CoreEnabled>\t\t<ThreadCount>%s</ThreadCount>",
            esc(r.SocketDesignation), plain(r.ProcessorType), plain(r.ProcessorFamily),
            esc(r.Manufacturer), plain(r.ProcessorID), esc(r.ProcessorVersion), plain(r.Voltage),
            r.ExternalClock, r.MaxSpeed, r.CurrentSpeed, plain(r.Status), plain(r.ProcessorUpgrade),
            plain(r.L1CacheHandle), plain(r.L2CacheHandle), plain(r.L3CacheHandle), esc(r.SerialNo),
            esc(r.AssertTag), esc(r.PartNo), plain(r.CoreCount), plain(r.CoreEnabled),
            plain(r.ThreadCount));
    out.append("<ProcessorCharacteristics>");
    // Every slot prints, the empty ones as a blank line.
    for (const auto &slot : r.ProcessorCharacteristics) out.put("%s \n", plain(slot));
    out.append("</ProcessorCharacteristics></ProcessorInformation>");
}

namespace {

// The family byte; 0xFE sends to the Processor Family 2 word (added in SMBIOS
// 2.6), whose codes 0x00 to 0xFD mean what the byte's do. A structure too
// short for the word keeps the marker's code, which names no family.
uint32_t family_code(const model::Decoder &d) {
    const uint8_t code = d.u8(0x06);
    return code == 0xFE && d.has(0x28, 2) ? d.u16(0x28) : code;
}

void family(model::Decoder &d) {
    if (d.has(0x06))
        d.put_enum("processor_family", "Processor Family", family_code(d), kFamilyTable);
}

// The voltage byte: with bit 7 set, bits 0 to 6 are the present voltage in
// tenths of a volt; with it clear, bits 0 to 2 name the supported voltages.
// SMBIOS 3.8 deprecates the field (it keeps its place and meaning).
void voltage(model::Decoder &d) {
    if (!d.has(0x11)) return;
    const uint8_t b = d.u8(0x11);
    if ((b & 0x80) != 0) {
        d.put_integer("voltage_mv", "Voltage", (b & 0x7Fu) * 100u, model::Unit::Millivolts);
    } else {
        d.put_flags("voltage_capability", "Voltage", b, model::bit_table(kVoltageCapabilities));
    }
}

// Firmware that gives the family as Other or Unknown still names the x86
// processor in its version string; these names say whose CPUID it is.
struct VersionStyle {
    std::string_view prefix;
    bool exact;
    IdStyle style;
};

constexpr VersionStyle kVersionStyles[] = {
    {"Pentium III MMX", false, IdStyle::Intel},
    {"Intel(R) Core(TM)2", false, IdStyle::Intel},
    {"Intel(R) Pentium(R)", false, IdStyle::Intel},
    {"Genuine Intel(R) CPU U1400", true, IdStyle::Intel},
    {"AMD Athlon(TM)", false, IdStyle::Amd},
    {"AMD Opteron(tm)", false, IdStyle::Amd},
    {"Dual-Core AMD Opteron(tm)", false, IdStyle::Amd},
};

IdStyle id_style(const model::Decoder &d, uint32_t family) {
    if (const IdStyle style = family_id_style(family); style != IdStyle::None) return style;
    if ((family == 0x01 || family == 0x02) && d.has(0x10)) {
        const model::Found version = d.view().find_string(d.u8(0x10));
        const std::string_view v(version.text, version.found ? version.size : 0);
        for (const VersionStyle &e : kVersionStyles) {
            if (e.exact ? v == e.prefix : v.starts_with(e.prefix)) return e.style;
        }
    }
    return IdStyle::None;
}

// EDX of CPUID leaf 1, as the Processor ID's second dword holds it on x86.
// Bits 10, 20 and 30 are reserved.
constexpr model::Name kX86Features[] = {
    "FPU (Floating-point unit on-chip)",
    "VME (Virtual mode extension)",
    "DE (Debugging extension)",
    "PSE (Page size extension)",
    "TSC (Time stamp counter)",
    "MSR (Model specific registers)",
    "PAE (Physical address extension)",
    "MCE (Machine check exception)",
    "CX8 (CMPXCHG8 instruction supported)",
    "APIC (On-chip APIC hardware supported)",
    nullptr,
    "SEP (Fast system call)",
    "MTRR (Memory type range registers)",
    "PGE (Page global enable)",
    "MCA (Machine check architecture)",
    "CMOV (Conditional move instruction supported)",
    "PAT (Page attribute table)",
    "PSE-36 (36-bit page size extension)",
    "PSN (Processor serial number present and enabled)",
    "CLFSH (CLFLUSH instruction supported)",
    nullptr,
    "DS (Debug store)",
    "ACPI (ACPI supported)",
    "MMX (MMX technology supported)",
    "FXSR (FXSAVE and FXSTOR instructions supported)",
    "SSE (Streaming SIMD extensions)",
    "SSE2 (Streaming SIMD extensions 2)",
    "SS (Self-snoop)",
    "HTT (Multi-threading)",
    "TM (Thermal monitor supported)",
    nullptr,
    "PBE (Pending break enabled)",
};
constexpr uint32_t kX86FeatureMask = 0xBFEFFBFFu; // the named bits

// The x86 signature from EAX of CPUID leaf 1. Intel's layout adds the
// extended family (bits 27:20) and model (bits 19:16) to the base ones; AMD
// uses them only when the base family is 0xF.
void x86_signature(model::Decoder &d, uint32_t eax, bool intel) {
    const uint32_t base_family = (eax >> 8) & 0xF;
    const uint32_t stepping = eax & 0xF;
    uint32_t family = base_family;
    uint32_t model_number = (eax >> 4) & 0xF;
    if (intel || base_family == 0xF) {
        family += (eax >> 20) & 0xFF;
        model_number |= ((eax >> 16) & 0xF) << 4;
    }
    char text[96];
    if (intel) {
        const uint32_t type = (eax >> 12) & 0x3;
        put_format(text, "Type %u, Family %u, Model %u, Stepping %u", type, family, model_number,
                   stepping);
        d.begin_group("processor_signature", "Signature", d.keep(text));
        d.put_integer("type", "Type", type);
    } else {
        put_format(text, "Family %u, Model %u, Stepping %u", family, model_number, stepping);
        d.begin_group("processor_signature", "Signature", d.keep(text));
    }
    d.put_integer("family", "Family", family);
    d.put_integer("model", "Model", model_number);
    d.put_integer("stepping", "Stepping", stepping);
    d.end();
}

// The signature and, on x86, the feature flags that the Processor ID holds.
void signature(model::Decoder &d, uint32_t family) {
    const uint32_t low = d.u32(0x08);
    IdStyle style = id_style(d, family);
    char text[96];
    if (style == IdStyle::I386) { // the DX register at reset
        const uint32_t dx = low & 0xFFFF;
        put_format(text, "Type %u, Family %u, Major Stepping %u, Minor Stepping %u", dx >> 12,
                   (dx >> 8) & 0xF, (dx >> 4) & 0xF, dx & 0xF);
        d.begin_group("processor_signature", "Signature", d.keep(text));
        d.put_integer("type", "Type", dx >> 12);
        d.put_integer("family", "Family", (dx >> 8) & 0xF);
        d.put_integer("major_stepping", "Major Stepping", (dx >> 4) & 0xF);
        d.put_integer("minor_stepping", "Minor Stepping", dx & 0xF);
        return d.end();
    }
    if (style == IdStyle::I486) {
        // Late 486s (family 4, model 4 or 7 and up, stepping 3 and up) have
        // CPUID, and the bytes hold its signature and flags.
        const uint32_t dx = low & 0xFFFF;
        const uint32_t m = (dx >> 4) & 0xF;
        if (((dx >> 8) & 0xF) == 4 && (m == 4 || m >= 7) && (dx & 0xF) >= 3) {
            style = IdStyle::Intel;
        } else {
            put_format(text, "Type %u, Family %u, Model %u, Stepping %u", (dx >> 12) & 0x3,
                       (dx >> 8) & 0xF, m, dx & 0xF);
            d.begin_group("processor_signature", "Signature", d.keep(text));
            d.put_integer("type", "Type", (dx >> 12) & 0x3);
            d.put_integer("family", "Family", (dx >> 8) & 0xF);
            d.put_integer("model", "Model", m);
            d.put_integer("stepping", "Stepping", dx & 0xF);
            return d.end();
        }
    }
    if (style == IdStyle::Intel || style == IdStyle::Amd) {
        x86_signature(d, low, style == IdStyle::Intel);
        d.put_flags("processor_flags", "Flags", d.u32(0x0C) & kX86FeatureMask,
                    model::bit_table(kX86Features));
        return;
    }
    if (style == IdStyle::Arm) {
        // With Arm64 SoC ID (characteristics bit 9, SMBIOS 3.4) the bytes
        // hold the SMCCC SoC ID: the JEP-106 identity and the SoC revision.
        if (d.has(0x26, 2) && (d.u16(0x26) & 0x0200) != 0) {
            const uint32_t revision = d.u32(0x0C);
            put_format(text,
                       "JEP-106 Bank 0x%02x Manufacturer 0x%02x, SoC ID 0x%04x, SoC Revision "
                       "0x%08x",
                       (low >> 24) & 0x7F, (low >> 16) & 0x7F, low & 0xFFFF, revision);
            d.begin_group("processor_signature", "Signature", d.keep(text));
            d.put_integer("jep106_bank", "JEP-106 Bank", (low >> 24) & 0x7F, model::Unit::Hex);
            d.put_integer("jep106_manufacturer", "JEP-106 Manufacturer", (low >> 16) & 0x7F,
                          model::Unit::Hex);
            d.put_integer("soc_id", "SoC ID", low & 0xFFFF, model::Unit::Hex);
            d.put_integer("soc_revision", "SoC Revision", revision, model::Unit::Hex);
            return d.end();
        }
        if (low == 0) return; // no MIDR given
        put_format(text,
                   "Implementor 0x%02x, Variant 0x%x, Architecture %u, Part 0x%03x, Revision %u",
                   low >> 24, (low >> 20) & 0xF, (low >> 16) & 0xF, (low >> 4) & 0xFFF, low & 0xF);
        d.begin_group("processor_signature", "Signature", d.keep(text)); // the MIDR
        d.put_integer("implementor", "Implementor", low >> 24, model::Unit::Hex);
        d.put_integer("variant", "Variant", (low >> 20) & 0xF, model::Unit::Hex);
        d.put_integer("architecture", "Architecture", (low >> 16) & 0xF);
        d.put_integer("part", "Part", (low >> 4) & 0xFFF, model::Unit::Hex);
        d.put_integer("revision", "Revision", low & 0xF);
        return d.end();
    }
    if (style == IdStyle::LoongArch) {
        put_format(text, "Processor Identity 0x%08x", low);
        d.begin_group("processor_signature", "Signature", d.keep(text));
        d.put_integer("processor_identity", "Processor Identity", low, model::Unit::Hex);
        d.end();
    }
}

// A count byte of cores or threads: 0 is unknown, and 0xFF (from SMBIOS 3.0)
// sends to the word at `word`, where 0 is unknown and 0xFFFF reserved.
void count(model::Decoder &d, size_t offset, size_t word, model::Name key, model::Name label) {
    if (!d.has(offset)) return;
    const uint8_t b = d.u8(offset);
    if (b == 0xFF && d.has(word, 2)) {
        return d.integer(word, 2, key, label, model::Unit::None,
                         {{0, "Unknown"}, {0xFFFF, "Reserved"}});
    }
    d.integer(offset, 1, key, label, model::Unit::None, {{0, "Unknown"}});
}

} // namespace

void describe_type4(model::Decoder &d) {
    using model::Unit;
    d.string(0x04, "socket_designation", "Socket Designation");
    d.enumeration(0x05, 1, "processor_type", "Processor Type", model::enum_table(kProcessorTypes));
    family(d);
    d.string(0x07, "processor_manufacturer", "Processor Manufacturer");
    // Eight bytes whose meaning depends on the architecture (x86: the CPUID
    // signature and feature flags; Arm: MIDR or the SoC ID), kept in table
    // order.
    d.bytes(0x08, 8, "processor_id", "Processor ID");
    if (d.has(0x08, 8)) signature(d, family_code(d));
    d.string(0x10, "processor_version", "Processor Version");
    voltage(d);
    d.integer(0x12, 2, "external_clock_mhz", "External Clock", Unit::MHz, {{0, "Unknown"}});
    d.integer(0x14, 2, "max_speed_mhz", "Max Speed", Unit::MHz, {{0, "Unknown"}});
    d.integer(0x16, 2, "current_speed_mhz", "Current Speed", Unit::MHz, {{0, "Unknown"}});
    if (d.has(0x18)) { // bit 6 socket populated, bits 0 to 2 the CPU status
        const uint8_t status = d.u8(0x18);
        d.put_boolean("socket_populated", "Socket Populated", (status & 0x40) != 0);
        d.put_enum("cpu_status", "CPU Status", status & 0x07u, model::enum_table(kCpuStatus));
    }
    d.enumeration(0x19, 1, "processor_upgrade", "Processor Upgrade", kUpgradeTable);
    d.handle(0x1A, "l1_cache_handle", "L1 Cache Handle"); // added in SMBIOS 2.1
    d.handle(0x1C, "l2_cache_handle", "L2 Cache Handle");
    d.handle(0x1E, "l3_cache_handle", "L3 Cache Handle");
    d.string(0x20, "serial_number", "Serial Number"); // added in SMBIOS 2.3
    d.string(0x21, "asset_tag", "Asset Tag");
    d.string(0x22, "part_number", "Part Number");
    count(d, 0x23, 0x2A, "core_count", "Core Count"); // added in SMBIOS 2.5
    count(d, 0x24, 0x2C, "core_enabled", "Core Enabled");
    count(d, 0x25, 0x2E, "thread_count", "Thread Count");
    d.flags(0x26, 2, "processor_characteristics", "Processor Characteristics",
            model::bit_table(kCharacteristics));
    // 0x28 Processor Family 2 (2.6) is part of the family above, and 0x2A to
    // 0x2F, the count words (3.0), of the counts.
    d.integer(0x30, 2, "thread_enabled", "Thread Enabled", Unit::None,
              {{0, "Unknown"}, {0xFFFF, "Reserved"}}); // added in SMBIOS 3.6
    d.string(0x32, "socket_type", "Socket Type");      // added in SMBIOS 3.8
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(4)

namespace veltrac {

extern constexpr TypeDescriptor kType4Descriptor{
    .type = 4,
    .name = "Processor Information",
    .describe = describe_type4,
    .revisions = {{{0x020000, 0x1A},
                   {0x020100, 0x20},
                   {0x020300, 0x23},
                   {0x020500, 0x28},
                   {0x020600, 0x2A},
                   {0x030000, 0x30},
                   {0x030600, 0x32},
                   {0x030800, 0x33}}},
    .legacy = with_bit_rules(builtin<Type4Record, fill_type4, format_type4>(26), kBitRules),
};

} // namespace veltrac
