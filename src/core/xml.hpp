// The fragment writer: a formatter is its format strings with their
// arguments in field order (see format.hpp for the conversions).
//
// Fragments are collected whole, however long; where a fixed 2048-byte
// buffer receives them, they are cut there.
#pragma once

#include <string>
#include <string_view>

#include "core/format.hpp"

namespace veltrac {

class Xml {
public:
    template <typename... Args>
    void put(format_detail::Format<std::type_identity_t<Args>...> format, const Args &...args) {
        append_format<Args...>(out_, format, args...);
    }

    void append(std::string_view text) { out_.append(text); }
    void append_escaped(std::string_view text) { veltrac::append_escaped(out_, text); }

    const std::string &str() const { return out_; }
    void clear() { out_.clear(); }

private:
    std::string out_;
};

} // namespace veltrac
