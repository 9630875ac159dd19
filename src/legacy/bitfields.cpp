// SPDX-License-Identifier: MIT
// Bit-field rendering: the one place where a capability mask becomes text.
// A rule per (structure type, field offset) says which bits count, which
// table entry each set bit writes, in which format, and into which text
// field of the record.

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "fields/registry.hpp"
#include "base/text.hpp"
#include "veltrac.h"

namespace veltrac {

namespace {

// Where a rule writes: `slots` fixed-size slots of `size` bytes each (slot
// mode: every accepted bit fills the next slot), or, with `slots` 0, one
// field of `size` bytes (append mode: every accepted bit appends a unit).
struct Target {
    size_t offset;
    size_t size;
    size_t slots;
};

#define VELTRAC_APPEND_FIELD(Record, field)                                                        \
    Target { offsetof(Record, field), sizeof(Record::field), 0 }
#define VELTRAC_SLOT_FIELD(Record, field)                                                          \
    Target {                                                                                       \
        offsetof(Record, field), sizeof(Record::field[0]), std::extent_v<decltype(Record::field)>  \
    }

struct BitRule {
    uint32_t type;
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

template <size_t N>
constexpr BitRule table_rule(uint32_t type, int32_t offset, Target target,
                             const char *const (&table)[N], uint8_t first_bit, uint8_t last_bit,
                             std::string_view before, std::string_view after) {
    BitRule r{type, offset, target, before, after};
    r.table = table;
    r.table_size = N;
    r.first_bit = first_bit;
    r.last_bit = last_bit;
    return r;
}

constexpr BitRule fixed_rule(uint32_t type, int32_t offset, Target target, uint8_t bit,
                             bool when_set, const char *text) {
    BitRule r{type, offset, target, "", ""};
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

// clang-format off
constexpr BitRule kRules[] = {
    // Type 0: BIOS Information
    // The characteristics mask is 64 bits wide; only its low 32 bits have texts.
    table_rule(0, 10, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsTexts),
               BiosCharacteristics, 0, 31, "", "\n"),
    table_rule(0, 18, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsExt1Texts),
               BIOSCharacteristicsExt1, 0, 7, "", "\n"),
    table_rule(0, 19, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsExt2Texts),
               BIOSCharacteristicsExt2, 0, 2, "", "\n"),

    // Type 2: Base Board
    table_rule(2, 9, VELTRAC_APPEND_FIELD(Type2Record, FeaturesFlag), FeaturesFlag, 0, 4, "", " \n"),

    // Type 4: Processor
    // Voltage byte: bits 0 to 2 are the supported voltages of the legacy
    // format, announced by bit 7 clear; one LegacyMode line always follows.
    table_rule(4, 17, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               Voltage, 0, 2, "<VoltageCapability>", "</VoltageCapability>\n"),
    fixed_rule(4, 17, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               7, false, "<LegacyMode>Yes</LegacyMode>\n"),
    fixed_rule(4, 17, VELTRAC_APPEND_FIELD(Type4Record, Voltage),
               7, true, "<LegacyMode>No</LegacyMode>\n"),
    // Characteristics word: bits 0 to 2 have their own texts, every higher
    // bit is reserved; one slot per set bit.
    higher_bits_select(table_rule(4, 38, VELTRAC_SLOT_FIELD(Type4Record, ProcessorCharacteristics),
                                  ProcessorCharacteristics, 0, 31, "", ""), 3),

    // Type 5: Memory Controller
    table_rule(5, 5, VELTRAC_APPEND_FIELD(Type5Record, ErrorCorrectingCapability),
               ErrorCorrectingCapability, 0, 5, "", "\n"),
    table_rule(5, 9, VELTRAC_APPEND_FIELD(Type5Record, SupportedSpeed), Memory_Speed, 0, 4, "", "\n"),
    table_rule(5, 11, VELTRAC_APPEND_FIELD(Type5Record, SupportedMemoryType), Memory_Types, 0, 10,
               "", "\n"),
    table_rule(5, 13, VELTRAC_APPEND_FIELD(Type5Record, MemoryModuleVoltage), Memory_Voltage, 0, 2,
               "", "\n"),
    // The enabled capabilities follow the variable-length handle list; the
    // decoder passes them under the fixed offset 15.
    table_rule(5, 15, VELTRAC_APPEND_FIELD(Type5Record, EnabledErrorCorrectingCapabilities),
               ErrorCorrectingCapability, 0, 5, "", "\n"),

    // Type 6: Memory Module
    table_rule(6, 7, VELTRAC_APPEND_FIELD(Type6Record, CurrentMemoryType), Memory_Types, 0, 10, "",
               "\n"),
    table_rule(6, 11, VELTRAC_APPEND_FIELD(Type6Record, ErrorStatus), ErrorStatus, 0, 2, "", "\n"),

    // Type 7: Cache
    // SRAM type words: whole elements, one behind the other.
    table_rule(7, 11, VELTRAC_APPEND_FIELD(Type7Record, SupportedSRAMType),
               Cache_SRAMType, 0, 6, "", ""),
    table_rule(7, 13, VELTRAC_APPEND_FIELD(Type7Record, CurrentSRAMType),
               Cache_SRAMType, 0, 6, "", ""),

    // Type 9: System Slots
    table_rule(9, 11, VELTRAC_APPEND_FIELD(Type9Record, SlotCharacteristics1),
               Slot_Characteristic1, 0, 7, "", "\n"),
    table_rule(9, 12, VELTRAC_APPEND_FIELD(Type9Record, SlotCharacteristics2),
               Slot_Characteristic2, 0, 2, "", "\n"),

    // Type 17: Memory Device
    table_rule(17, 19, VELTRAC_APPEND_FIELD(Type17Record, TypeDetail), TypeDetail, 0, 12, "", "\n"),
};
// clang-format on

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

// All rules of one (type, offset) stand next to each other and share one
// target field, so a lookup finds one run of rules.
constexpr bool rules_grouped() {
    constexpr size_t n = std::size(kRules);
    for (size_t i = 0; i < n; ++i) {
        if (kRules[i].first_bit > kRules[i].last_bit || kRules[i].last_bit > 31) return false;
        for (size_t j = i + 1; j < n; ++j) {
            const bool same =
                kRules[j].type == kRules[i].type && kRules[j].offset == kRules[i].offset;
            if (!same) continue;
            if (kRules[j - 1].type != kRules[i].type || kRules[j - 1].offset != kRules[i].offset)
                return false;
            if (kRules[j].target.offset != kRules[i].target.offset) return false;
        }
    }
    return true;
}
static_assert(rules_grouped());

// The run of rules of each (type, offset), found by indexing: where it
// begins in the table, how many rules it holds (none for a pair without
// rules), and whether it is one table rule that appends an entry for each
// set bit, the usual kind, which takes a short path.
struct Run {
    uint8_t first = 0;
    uint8_t count = 0;
    bool single = false;
};
constexpr size_t kOffsets = [] {
    int32_t last = 0;
    for (const BitRule &r : kRules) last = r.offset > last ? r.offset : last;
    return static_cast<size_t>(last) + 1;
}();
constexpr auto kRuns = [] {
    struct {
        Run of[kBuiltinTypes][kOffsets];
    } runs{};
    for (size_t i = 0; i < std::size(kRules); ++i) {
        const BitRule &r = kRules[i];
        Run &run = runs.of[r.type][static_cast<size_t>(r.offset)];
        if (run.count++ == 0) run.first = static_cast<uint8_t>(i);
        run.single = run.count == 1 && r.when_set && r.fixed == nullptr && r.target.slots == 0;
    }
    return runs;
}();
static_assert(std::size(kRules) < 0xFF);

constexpr bool rules_in_type_order() {
    for (size_t i = 0; i < std::size(kRules); ++i) {
        if (kRules[i].type >= kBuiltinTypes) return false;
        if (i != 0 && kRules[i].type < kRules[i - 1].type) return false;
    }
    return true;
}
static_assert(rules_in_type_order());

} // namespace

} // namespace veltrac

extern "C" void ParseBitFields(uint64_t value, int32_t offset, uint32_t type, void *record) {
    using namespace veltrac;
    if (record == nullptr) return;
    char *const base = static_cast<char *>(record);
    if (type >= kBuiltinTypes || offset < 0 || static_cast<size_t>(offset) >= kOffsets) return;
    const Run run = kRuns.of[type][offset];
    if (run.count == 0) return;
    const BitRule *const first = std::begin(kRules) + run.first;
    const BitRule *const last = first + run.count;

    const auto word = static_cast<uint32_t>(value);
    const Target &target = first->target;
    // The usual run: one table rule that appends an entry for each set bit.
    if (run.single) {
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
