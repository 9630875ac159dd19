// SPDX-License-Identifier: MIT
#include "base/text.hpp"

#include <limits>
#include <new>

namespace veltrac {

bool TextBuffer::open(size_t capacity) {
    std::free(data_);
    data_ = static_cast<char *>(std::malloc(capacity));
    size_ = 0;
    capacity_ = data_ != nullptr ? capacity : 0;
    if (data_ != nullptr && capacity != 0) data_[0] = '\0';
    return data_ != nullptr;
}

void TextBuffer::grow(size_t more) {
    // A first block for a text that was not opened.
    size_t capacity = capacity_ != 0 ? capacity_ : 256;
    while (more >= capacity - size_) {
        if (capacity > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
        capacity *= 2;
    }
    char *grown = static_cast<char *>(std::realloc(data_, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
}

bool ElementList::add(std::initializer_list<std::string_view> pieces) {
    size_t total = 0;
    for (std::string_view p : pieces) total += p.size();
    if (capacity_ == 0 || total > capacity_ - 1 - used_) return false;
    for (std::string_view p : pieces) {
        if (!p.empty()) std::memcpy(dst_ + used_, p.data(), p.size());
        used_ += p.size();
    }
    dst_[used_] = '\0';
    return true;
}

} // namespace veltrac
