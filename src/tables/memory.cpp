// Display texts of the processor and memory structures (types 4, 5, 6, 7,
// 16, 17, 18, 33, 19, 20 and 37), in the order of their types.

#include "veltrac.h"

// Type 4: Processor

// Type 5: Memory Controller

// Type 6: Memory Module

// Type 7: Cache

// Type 16: Physical Memory Array

// Type 17: Memory Device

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

// Index is code - 1: 0x03 gives index 2, "Device level", and 0x04 gives index 3, "Memory partition
// level". The granularity tells to what extent an error could be narrowed down. The standard gives
// it the same codes in the 32-bit and the 64-bit error structures (types 18 and 33), which differ
// in the width of their addresses, so the table fits both.
const char *const Error_Granularity[4] = {
    "Other",
    "UnKnown",
    "Device level",
    "Memory partition level",
};

// Index is code - 1: 0x03 gives index 2, "Read", and 0x05 gives index 4, "Partial write". It names
// the memory access during which the error arose, and like the granularity it has the same codes
// in types 18 and 33. The two tables agree in their first two entries only, so a mix-up between
// them would show just from code 0x03 on.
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
