// SPDX-License-Identifier: MIT
// The 1.0 bit rules: how a capability mask becomes text in a record. Each
// type's file holds its rules, one row per run of bits of one field offset
// (which bits count, which table entry each set bit writes, in which format,
// into which text field of the record); the engine in bitfields.cpp is the
// one place that applies them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "fields/registry.hpp"

namespace veltrac {

// Where a rule writes: `slots` fixed-size slots of `size` bytes each (slot
// mode: every accepted bit fills the next slot), or, with `slots` 0, one
// field of `size` bytes (append mode: every accepted bit appends a unit).
struct Target {
    size_t offset;
    size_t size;
    size_t slots;
};

#define VELTRAC_APPEND_FIELD(Record, field)                                                        \
    ::veltrac::Target { offsetof(Record, field), sizeof(Record::field), 0 }
#define VELTRAC_SLOT_FIELD(Record, field)                                                          \
    ::veltrac::Target {                                                                            \
        offsetof(Record, field), sizeof(Record::field[0]), std::extent_v<decltype(Record::field)>  \
    }

struct BitRule {
    int32_t offset;
    Target target;
    std::string_view before; // the entry format: before, the entry, after
    std::string_view after;
    const char *const *table = nullptr;
    size_t table_size = 0;
    uint8_t first_bit = 0;
    uint8_t last_bit = 31;
    // Bits above this one select this entry too.
    uint8_t last_entry = 0xFF;
    // The rule writes for a set bit, or, when false, for a clear one.
    bool when_set = true;
    // A fixed text written in place of a table entry.
    const char *fixed = nullptr;
};

// A rule whose set bits `first_bit` to `last_bit` each write their entry of
// `table`, between `before` and `after`.
template <size_t N>
constexpr BitRule table_rule(int32_t offset, Target target, const char *const (&table)[N],
                             uint8_t first_bit, uint8_t last_bit, std::string_view before,
                             std::string_view after) {
    BitRule r{offset, target, before, after};
    r.table = table;
    r.table_size = N;
    r.first_bit = first_bit;
    r.last_bit = last_bit;
    return r;
}

// A rule that writes `text` when `bit` is set (or, with when_set false,
// clear).
constexpr BitRule fixed_rule(int32_t offset, Target target, uint8_t bit, bool when_set,
                             const char *text) {
    BitRule r{offset, target, "", ""};
    r.first_bit = bit;
    r.last_bit = bit;
    r.when_set = when_set;
    r.fixed = text;
    return r;
}

// The same rule with every bit above `entry` selecting entry `entry` too.
constexpr BitRule higher_bits_select(BitRule r, uint8_t entry) {
    r.last_entry = entry;
    return r;
}

// The row with its bit rules. The rules of one offset stand next to each
// other and share one target field, so the engine finds one run of rules;
// a type whose rules break that does not compile.
template <size_t N>
constexpr TypeRow with_bit_rules(TypeRow row, const BitRule (&rules)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (rules[i].first_bit > rules[i].last_bit || rules[i].last_bit > 31)
            throw "a bit rule's bits lie outside a 32-bit word";
        for (size_t j = i + 1; j < N; ++j) {
            if (rules[j].offset != rules[i].offset) continue;
            if (rules[j - 1].offset != rules[i].offset)
                throw "the bit rules of one offset are not next to each other";
            if (rules[j].target.offset != rules[i].target.offset)
                throw "the bit rules of one offset write different fields";
        }
    }
    row.bit_rules = {rules, N};
    return row;
}

// Writes the texts of `value`, the mask at `offset` of a structure, into
// `record` by `rules` (its type's). ParseBitFields finds the rules by type;
// a type's decoder hands over its own.
void apply_bit_rules(BitRules rules, uint64_t value, int32_t offset, void *record);

template <size_t N>
void bit_fields(const BitRule (&rules)[N], uint64_t value, int32_t offset, void *record) {
    apply_bit_rules({rules, N}, value, offset, record);
}

} // namespace veltrac
