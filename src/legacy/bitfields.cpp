// SPDX-License-Identifier: MIT
// Bit-field rendering: the one place where a capability mask becomes text.
// The rules stand in each type's file (legacy/bit_rules.hpp): per field
// offset, which bits count, which table entry each set bit writes, in which
// format, and into which text field of the record.

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "base/text.hpp"
#include "legacy/bit_rules.hpp"
#include "legacy/dispatch.hpp"
#include "veltrac.h"

namespace veltrac {

namespace {

std::string_view rule_text(const BitRule &rule, unsigned bit) {
    if (rule.fixed) return rule.fixed;
    const size_t entry = bit > rule.last_entry ? rule.last_entry : bit;
    if (entry >= rule.table_size) return {};
    return rule.table[entry];
}

// The bits of a 32-bit word from `first` to `last`.
constexpr uint32_t bit_range(unsigned first, unsigned last) {
    return static_cast<uint32_t>((~0ull << first) & (~0ull >> (63 - last)));
}

} // namespace

void apply_bit_rules(BitRules rules, uint64_t value, int32_t offset, void *record) {
    if (record == nullptr) return;
    char *const base = static_cast<char *>(record);
    // The run of rules of `offset`: they stand next to each other.
    const BitRule *first = rules.rules;
    const BitRule *const end = rules.rules + rules.count;
    while (first != end && first->offset != offset) ++first;
    if (first == end) return;
    const BitRule *last = first + 1;
    while (last != end && last->offset == offset) ++last;

    const auto word = static_cast<uint32_t>(value);
    const Target &target = first->target;
    // The usual run: one table rule that appends an entry for each set bit.
    if (last == first + 1 && first->when_set && first->fixed == nullptr && target.slots == 0) {
        const BitRule &rule = *first;
        uint32_t bits = word & bit_range(rule.first_bit, rule.last_bit);
        if (bits == 0 || target.size == 0) return;
        char *const field = base + target.offset;
        const size_t room = target.size - 1;
        size_t used = 0;
        for (; bits != 0; bits &= bits - 1) {
            const auto bit = static_cast<size_t>(__builtin_ctz(bits));
            const size_t entry = bit > rule.last_entry ? rule.last_entry : bit;
            if (entry >= rule.table_size) continue;
            const std::string_view text = rule.table[entry];
            const size_t total = rule.before.size() + text.size() + rule.after.size();
            // Empty entries write nothing; a unit that does not fit is left out.
            if (text.empty() || total > room - used) continue;
            char *const at = field + used;
            copy_bytes(at, rule.before.data(), rule.before.size());
            copy_bytes(at + rule.before.size(), text.data(), text.size());
            copy_bytes(at + rule.before.size() + text.size(), rule.after.data(), rule.after.size());
            used += total;
            field[used] = '\0';
        }
        return;
    }

    // The bits some rule writes for; only those are visited, lowest first,
    // and at each the rules in table order.
    uint32_t visited = 0;
    for (const BitRule *rule = first; rule != last; ++rule)
        visited |= (rule->when_set ? word : ~word) & bit_range(rule->first_bit, rule->last_bit);

    ElementList appended(base + target.offset, target.size);
    size_t slot = 0;
    for (; visited != 0; visited &= visited - 1) {
        const auto bit = static_cast<unsigned>(__builtin_ctz(visited));
        const bool set = ((word >> bit) & 1u) != 0;
        for (const BitRule *rule = first; rule != last; ++rule) {
            if (bit < rule->first_bit || bit > rule->last_bit || set != rule->when_set) continue;
            const std::string_view text = rule_text(*rule, bit);
            if (text.empty() && rule->fixed == nullptr) continue;
            if (target.slots == 0) {
                appended.add(rule->before, text, rule->after);
            } else if (slot < target.slots) {
                ElementList one(base + target.offset + slot * target.size, target.size);
                if (one.add(rule->before, text, rule->after)) ++slot;
            }
        }
    }
}

} // namespace veltrac

extern "C" void ParseBitFields(uint64_t value, int32_t offset, uint32_t type, void *record) {
    // The rules of the type's descriptor; the types 1.0 decodes are 0 to 39.
    if (type >= veltrac::kBuiltinTypes) return;
    veltrac::apply_bit_rules(veltrac::row_for(type).bit_rules, value, offset, record);
}
