/*
 * Copies text behind what a buffer already holds, keeping used_ at most capacity_ - 1 so the NUL
 * has room: append cuts to fit, add takes all pieces or none.
 */
#include "core/text.hpp"

namespace veltrac {

void TextAppender::append(std::string_view text) {
    if (capacity_ == 0) return;
    const size_t room = capacity_ - 1 - used_;
    const size_t n = text.size() < room ? text.size() : room;
    if (n != 0) std::memcpy(dst_ + used_, text.data(), n);
    used_ += n;
    dst_[used_] = '\0';
}

bool ElementList::add(std::initializer_list<std::string_view> pieces) {
    size_t total = 0;
    for (std::string_view p : pieces) total += p.size();
    // With capacity 8 and 5 bytes used, 2 more fit; a refused unit writes nothing.
    if (capacity_ == 0 || total > capacity_ - 1 - used_) return false;
    for (std::string_view p : pieces) {
        if (!p.empty()) std::memcpy(dst_ + used_, p.data(), p.size());
        used_ += p.size();
    }
    dst_[used_] = '\0';
    return true;
}

} // namespace veltrac
