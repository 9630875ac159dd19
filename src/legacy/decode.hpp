// SPDX-License-Identifier: MIT
// What every decoder uses: the structure view, the bounded writer, the
// lookups, the bit-field renderer and the string-field rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "base/structure.hpp"
#include "base/text.hpp"
#include "legacy/bit_rules.hpp"
#include "legacy/export.hpp"
#include "legacy/format.hpp"
#include "legacy/lookup.hpp"
#include "veltrac.h"

namespace veltrac {

inline constexpr std::string_view kNotAvailable = "Not Available";

// String numbers 0 and 255 mean that a field has no string.
constexpr bool no_string(uint8_t number) { return number == 0 || number == 255; }

// What a string field holds when its number says it has no string.
enum class Absent {
    NotAvailable,         // "Not Available", without a lookup
    NotAvailableLookedUp, // "Not Available"; the lookup is made all the same
    Keep,                 // the field keeps its initial value; no lookup
};

// The string field whose number is the byte at `offset`, decoded when the
// offset lies inside the formatted area.
template <size_t N>
[[gnu::always_inline]] inline void string_field(const Structure &s, size_t offset, char (&field)[N],
                                                Absent absent) {
    if (!s.has(offset)) return;
    const uint8_t number = s.u8(offset);
    if (absent == Absent::NotAvailableLookedUp) {
        const std::string_view found = s.string(number);
        put_text(field, no_string(number) ? kNotAvailable : found);
    } else if (!no_string(number)) {
        put_text(field, s.string(number));
    } else if (absent == Absent::NotAvailable) {
        put_text(field, kNotAvailable);
    }
}

// How many entries of a list with room for N a record holds when its count
// says `count`: the count itself, never below 0 and never past the room, so
// no count (from a structure or from a record handed in) reads or writes
// past the list.
template <typename Count, typename T, size_t N>
constexpr size_t held(Count count, const T (&)[N]) {
    if constexpr (std::is_signed_v<Count>) {
        if (count <= 0) return 0;
    }
    return static_cast<std::make_unsigned_t<Count>>(count) < N ? static_cast<size_t>(count) : N;
}

} // namespace veltrac
