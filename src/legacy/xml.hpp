// SPDX-License-Identifier: MIT
// The fragment writer: a formatter is its format strings with their
// arguments in field order (see format.hpp for the conversions).
//
// Fragments are written whole, however long, straight into the text they
// belong to (the document itself when decodeSMBIOS2XML runs); where a fixed
// 2048-byte buffer receives them, they are cut there.
#pragma once

#include <string_view>

#include "base/text.hpp"
#include "legacy/format.hpp"

namespace veltrac {

class Xml {
public:
    // Inlined into each formatter, so that its format is a constant there.
    template <typename... Args>
    [[gnu::always_inline]] void
    put(const format_detail::Format<std::type_identity_t<Args>...> &format, const Args &...args) {
        append_format<TextBuffer, Args...>(out_, format, args...);
    }

    void append(std::string_view text) { out_.append(text); }
    void append_escaped(std::string_view text) { veltrac::append_escaped(out_, text); }

    std::string_view str() const { return out_.view(); }
    void clear() { out_.clear(); }

    // The text written so far, for the document to open and hand over.
    TextBuffer &buffer() { return out_; }

private:
    TextBuffer out_;
};

} // namespace veltrac
