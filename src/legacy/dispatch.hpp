// SPDX-License-Identifier: MIT
// The 1.0 dispatch: from one structure to its record, by the row its type's
// descriptor holds. DirectToTypeN and the walk both run it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/structure.hpp"
#include "fields/registry.hpp"
#include "veltrac.h"

namespace veltrac {

// The structure types below this one have built-in decoders, all but 31.
inline constexpr uint32_t kBuiltinTypes = 40;

// A zero-filled record for a structure of `row`, or null (with the failure
// logged where the row says so) when memory runs out.
void *allocate_record(const TypeRow &row);

// Decodes one structure into *record (see DirectToTypeN). `raw` is the image
// as the decode callback receives it. Inlined into the walk.
[[gnu::always_inline]] inline void dispatch(const Structure &s, const uint8_t *raw, uint32_t type,
                                            void **record, OemDecodeCallback decode) {
    if (record == nullptr) return;
    const TypeRow &row = row_for(type);
    switch (row.kind) {
    case TypeRow::Kind::Never:
        return;
    case TypeRow::Kind::Callback:
        if (decode) decode(raw, s.end(), type, s.length(), record);
        return;
    case TypeRow::Kind::Builtin:
        break;
    }
    if (!row.accepts(s.length())) return;
    std::unique_ptr<void, void (*)(void *)> r(allocate_record(row), std::free);
    if (r == nullptr) return;
    // A decoder that runs out of memory part-way leaves no half-filled
    // record behind: the slot receives the record only once it is complete.
    row.fill(s, r.get());
    *record = r.release();
}

} // namespace veltrac
