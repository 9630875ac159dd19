// The one bounded writer for text in fixed-size fields and buffers.
//
// Plain text (a looked-up string, a table text, a number rendered as text) is
// cut at the field's capacity and always keeps its terminating NUL. A field
// assembled from whole XML elements takes only the units that fit whole, so
// a cut element never appears and the field stays well-formed.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace veltrac {

// The text of a fixed field, up to its first NUL or its end.
template <size_t N>
std::string_view field_text(const char (&field)[N]) {
    return {field, ::strnlen(field, N)};
}

// Plain text appended piece by piece into the `capacity` bytes at `dst`; what
// does not fit is cut at capacity - 1. The text is terminated after every
// append, and starts empty.
class TextAppender {
public:
    TextAppender(char *dst, size_t capacity) : dst_(dst), capacity_(capacity) { clear(); }
    template <size_t N>
    explicit TextAppender(char (&field)[N]) : TextAppender(field, N) {}

    void clear() {
        used_ = 0;
        if (capacity_ != 0) dst_[0] = '\0';
    }
    void append(std::string_view text);
    bool empty() const { return used_ == 0; }

private:
    char *dst_;
    size_t capacity_;
    size_t used_ = 0;
};

// Writes `text` into the `capacity` bytes at `dst`, cut at capacity - 1.
inline void write_text(char *dst, size_t capacity, std::string_view text) {
    TextAppender(dst, capacity).append(text);
}

template <size_t N>
void put_text(char (&field)[N], std::string_view text) {
    write_text(field, N, text);
}

// A text field filled with whole units appended one behind the other; each
// unit is one element with the separator its format adds. A unit that does
// not fit is left out and later units that fit are still taken.
class ElementList {
public:
    ElementList(char *dst, size_t capacity) : dst_(dst), capacity_(capacity) {}
    template <size_t N>
    explicit ElementList(char (&field)[N]) : ElementList(field, N) {}

    // Appends the concatenation of `pieces` as one unit; returns whether it
    // fit.
    bool add(std::initializer_list<std::string_view> pieces);
    bool add(std::string_view unit) { return add({unit}); }

    size_t size() const { return used_; }

private:
    char *dst_;
    size_t capacity_;
    size_t used_ = 0;
};

} // namespace veltrac
