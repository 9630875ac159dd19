// SPDX-License-Identifier: MIT
// The JEDEC JEP-106 manufacturer list that the memory device's manufacturer
// ID words (module, memory subsystem controller, PMIC, RCD) point into. The
// table is generated into jep106.cpp by make_jep106.py.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/model.hpp"

namespace veltrac::jep106 {

extern const model::Name kNames[][126];
extern const size_t kBanks;

// A manufacturer ID word as SMBIOS stores it: the low byte counts the 0x7F
// continuation codes before the code (bits 6:0, bank = count + 1), the high
// byte is the code with its odd-parity bit 7. Both bytes carry parity.
struct Id {
    uint32_t bank; // 1-based
    uint8_t code;  // as stored, parity bit included
};

inline Id split(uint16_t word) { return {(word & 0x7Fu) + 1, static_cast<uint8_t>(word >> 8)}; }

// Whether `code` has the parity bit its low seven bits ask for.
inline bool odd_parity(uint8_t code) { return __builtin_parity(code) == 1; }

// The manufacturer's name, or a null name when the list has none for the
// bank and code (or the code's parity bit is wrong).
inline model::Name name(Id id) {
    const uint32_t low = id.code & 0x7Fu;
    if (id.bank == 0 || id.bank > kBanks || low == 0 || low == 0x7F || !odd_parity(id.code))
        return {};
    return kNames[id.bank - 1][low - 1];
}

} // namespace veltrac::jep106
