// SPDX-License-Identifier: MIT
// The one walk of a structure table. Both interfaces run it; the 1.1 table
// adds its own refusals (a cut structure, a length byte below 4) in the
// structures it visits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.hpp"

namespace veltrac {

// Walks the structures of `table` from its start: each is its length byte's
// count of formatted bytes, header included, then its string set, whose
// bytes up to the first NUL of its closing pair `measure(start)` counts
// (string_set_length's count; the 1.0 engine indexes the set as it measures
// it). `visit(at, type, length, strings)` sees each and says whether the
// walk goes on; the next structure starts behind the closing NUL pair. The
// first structure is always visited (an empty table reads as zeros); the
// walk ends at the table's end or where two NULs stand instead of a header.
// Returns where it stopped: that end, or the structure whose visit said so.
template <typename Measure, typename Visit>
[[gnu::always_inline]] inline size_t walk_structures(const Bytes &table, Measure &&measure,
                                                     Visit &&visit) {
    size_t at = 0;
    for (;;) {
        const uint8_t type = table.u8(at);
        const uint8_t length = table.u8(at + 1);
        const size_t strings = measure(at + length);
        if (!visit(at, type, length, strings)) return at;
        at += length + strings + 1;
        if (at >= table.size()) return at;
        if (table.u8(at) == 0 && table.u8(at + 1) == 0) return at;
    }
}

} // namespace veltrac
