// SPDX-License-Identifier: MIT
// What the two mapped-address structures (types 19 and 20) share: their
// address range, in KiB double words or, from SMBIOS 2.7, in byte qwords.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/model.hpp"

namespace veltrac {

// Starting and Ending Address in KiB; a starting address of 0xFFFFFFFF
// sends both to the extended qwords (bytes, added in SMBIOS 2.7) at
// `extended` when the structure holds them. Both are given in bytes: the
// ending address is the last byte of the range, the last byte of the last
// KiB for the double words.
//
// The range's size follows: from the first byte to the last, both included.
// A range that ends before it starts is invalid, and one of every 2^64 bytes
// does not fit the size.
inline void address_range(model::Decoder &d, size_t extended) {
    if (!d.has(0x04, 4)) return;
    const uint32_t start = d.u32(0x04);
    uint64_t first = uint64_t{start} << 10;
    uint64_t last = 0;
    if (start == 0xFFFFFFFFu && d.has(extended, 16)) {
        first = d.u64(extended);
        last = d.u64(extended + 8);
    } else {
        d.put_integer("starting_address", "Starting Address", first, model::Unit::Hex);
        if (!d.has(0x08, 4)) return;
        last = (uint64_t{d.u32(0x08)} << 10) | 0x3FF;
        d.put_integer("ending_address", "Ending Address", last, model::Unit::Hex);
        if (last < first + 0x3FF) return d.put_null("range_size_bytes", "Range Size", "Invalid");
        return d.put_size("range_size_bytes", "Range Size", last - first + 1);
    }
    d.put_integer("starting_address", "Starting Address", first, model::Unit::Hex);
    d.put_integer("ending_address", "Ending Address", last, model::Unit::Hex);
    if (last < first) return d.put_null("range_size_bytes", "Range Size", "Invalid");
    if (last - first == ~uint64_t{0})
        return d.put_null("range_size_bytes", "Range Size", "Out of Range");
    d.put_size("range_size_bytes", "Range Size", last - first + 1);
}

} // namespace veltrac
