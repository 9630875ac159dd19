// SPDX-License-Identifier: MIT
// Code-to-text lookups. Each helper's name states how a code selects its
// table entry; none can index past its table, whose bound comes from the
// array's own type.
//
// A code that selects no entry gives, as `Missing` says, the empty text or
// "Out of spec (0xNN)" with the code in two lower-case hexadecimal digits.
// Fields whose rules name another text for such a code ("Reserved", say)
// test found() and put it themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fields/model.hpp"
#include "legacy/format.hpp"

namespace veltrac {

enum class Missing { Empty, OutOfSpec };

// The text a lookup produced: a table entry, the empty text or the
// "Out of spec" text, which it writes into a buffer of its own when it is
// asked for (a mended lookup often asks only whether an entry was found).
class CodeText {
public:
    static CodeText entry(const char *text) { return CodeText(text, true); }
    static CodeText none(uint32_t code, Missing missing) {
        CodeText t("", false);
        t.code_ = code;
        t.out_of_spec_ = missing == Missing::OutOfSpec;
        return t;
    }

    bool found() const { return found_; }
    [[gnu::always_inline]] std::string_view view() const {
        return out_of_spec_ ? out_of_spec() : text_;
    }
    [[gnu::always_inline]] operator std::string_view() const { return view(); }

private:
    [[gnu::noinline]] std::string_view out_of_spec() const {
        format_detail::FieldText out{owned_, sizeof owned_};
        append_format(out, "Out of spec (0x%02x)", code_);
        return {owned_, ::strnlen(owned_, sizeof owned_)};
    }

    CodeText(const char *text, bool found) : text_(text ? text : ""), found_(found) {}
    std::string_view text_;
    uint32_t code_ = 0;
    bool found_;
    bool out_of_spec_ = false;
    mutable char owned_[32]; // room for "Out of spec (0x" and a 32-bit code's digits
};

// Entry `code` of the table: tables indexed by the code itself (or a bit
// number, or masked bits of a code).
template <size_t N>
CodeText code_itself(const char *const (&table)[N], uint32_t code, Missing missing) {
    if (code < N) return CodeText::entry(table[code]);
    return CodeText::none(code, missing);
}

// Entry `code - 1`: the usual SMBIOS enumeration, where code 0 selects
// nothing and leaves the field empty.
template <size_t N>
CodeText code_minus_one(const char *const (&table)[N], uint32_t code, Missing missing) {
    if (code == 0) return CodeText::entry("");
    if (code - 1 < N) return CodeText::entry(table[code - 1]);
    return CodeText::none(code, missing);
}

// One range of a compressed code mapping: codes first..last select the
// entries from first_entry on.
struct CodeRange {
    uint32_t first;
    uint32_t last;
    size_t first_entry;
};

// Tables whose entries answer several ranges of codes (the high PC-98 and
// vendor codes after the low ones). Codes in the gaps between ranges select
// nothing.
template <size_t N, size_t R>
CodeText code_ranges(const char *const (&table)[N], const CodeRange (&ranges)[R], uint32_t code,
                     Missing missing) {
    for (const CodeRange &r : ranges) {
        if (code < r.first || code > r.last) continue;
        const size_t index = r.first_entry + (code - r.first);
        if (index < N) return CodeText::entry(table[index]);
    }
    return CodeText::none(code, missing);
}

// A 1.0 lookup mended for codes that later SMBIOS versions named: where the
// 1.0 table has no entry for `code`, or holds a filler for it ("Available for
// assignment", "Reserved"), the type's complete table names it. Every other
// entry of the 1.0 table keeps its own wording.
template <typename Complete>
[[gnu::always_inline]] inline CodeText named_later(const CodeText &found, uint32_t code,
                                                   const Complete &complete) {
    if (found.found()) {
        const std::string_view text = found.view();
        if (text != "Available for assignment" && text != "Reserved") return found;
    }
    const char *name = complete.name(code);
    return name != nullptr ? CodeText::entry(name) : found;
}

} // namespace veltrac
