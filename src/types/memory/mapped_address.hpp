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
inline void address_range(model::Decoder &d, size_t extended) {
    if (!d.has(0x04, 4)) return;
    const uint32_t start = d.u32(0x04);
    if (start == 0xFFFFFFFFu && d.has(extended, 16)) {
        d.put_integer("starting_address", "Starting Address", d.u64(extended), model::Unit::Hex);
        d.put_integer("ending_address", "Ending Address", d.u64(extended + 8), model::Unit::Hex);
        return;
    }
    d.put_integer("starting_address", "Starting Address", uint64_t{start} << 10, model::Unit::Hex);
    if (d.has(0x08, 4))
        d.put_integer("ending_address", "Ending Address", (uint64_t{d.u32(0x08)} << 10) | 0x3FF,
                      model::Unit::Hex);
}

} // namespace veltrac
