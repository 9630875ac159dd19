// SPDX-License-Identifier: MIT
// One row per structure type: the length test, the record and the code that
// decodes and formats it. DirectToTypeN and CreateXML both read it; adding a
// type is adding its row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fields/model.hpp"
#include "base/structure.hpp"
#include "legacy/xml.hpp"
#include "veltrac.h"

namespace veltrac {

struct TypeRow {
    enum class Kind : uint8_t {
        Builtin,  // a built-in decoder fills a record of record_size bytes
        Callback, // the caller's decode callback, whatever the length
        Never,    // nothing runs, not even the decode callback
    };

    Kind kind = Kind::Callback;
    uint8_t min_length = 0;
    bool exact_length = false;           // the length must equal min_length
    bool log_allocation_failure = false; // report a failed record allocation
    size_t record_size = 0;
    void (*fill)(const Structure &, void *) = nullptr;
    // Null for the types without a built-in formatter: their records go to
    // the XML callback.
    void (*format)(const void *, Xml &) = nullptr;
    // The type's display name and its fields for the 1.1 interface; null
    // for the types no SMBIOS version defines.
    const char *name = nullptr;
    model::Describe describe = nullptr;

    bool accepts(uint32_t length) const {
        return exact_length ? length == min_length : length >= min_length;
    }
};

// The structure types below this one have built-in decoders, all but 31.
inline constexpr uint32_t kBuiltinTypes = 40;

// A zero-filled record for a structure of `row`, or null (with the failure
// logged where the row says so) when memory runs out.
void *allocate_record(const TypeRow &row);

// The rows of types 0 to 127, and the row of the vendor types 128 to 255.
extern const std::array<TypeRow, 128> kTypeRows;
extern const TypeRow kVendorRow;

// The row of `type` (0 to 255; types 128 and up are vendor types).
inline const TypeRow &row_for(uint32_t type) {
    return type < kTypeRows.size() ? kTypeRows[type] : kVendorRow;
}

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
