// SPDX-License-Identifier: MIT
// String-set lookup. SMBIOS text fields hold a string number; the text
// itself lives in the string set behind the formatted area.

#include <cstring>
#include <limits>

#include "legacy/internal.hpp"
#include "veltrac.h"

char strBuf[1024];

namespace veltrac {

namespace {

static_assert(sizeof strBuf == veltrac::kStringCapacity);

// What a lookup that finds no text gives.
constexpr std::string_view kNotAvailableText = "Not Available";

// Copies the string that begins at set[pos] into `buffer`, every "&" made
// "AND", cut at the buffer's capacity; stops at its NUL or at the end of
// the set. Sets `size` to the length of the text in the buffer and returns
// where the next string begins. Runs of eight bytes without a NUL or "&"
// are copied at once.
// Inlined: every string a decoder reads passes through here.
[[gnu::always_inline]] inline size_t copy_string(std::string_view set, size_t pos, size_t &size,
                                                 char *buffer) {
    constexpr size_t kRoom = kStringCapacity - 1;
    const char *at = set.data() + pos;
    const char *const end = set.data() + set.size();
    size_t used = 0;
    for (;;) {
        const auto left = static_cast<size_t>(end - at);
        const size_t room = kRoom - used;
        const size_t copied =
            copy_unflagged(buffer + used, at, left < room ? left : room,
                           [](uint64_t word) { return zero_bytes(word) | bytes_equal(word, '&'); });
        used += copied;
        at += copied;
        if (at == end) break;
        const char c = *at++;
        if (c == '\0') break;
        if (c == '&') {
            for (const char a : {'A', 'N', 'D'})
                if (used < kRoom) buffer[used++] = a;
        } else if (used < kRoom) {
            buffer[used++] = c;
        }
    }
    buffer[used] = '\0';
    size = used;
    return static_cast<size_t>(at - set.data());
}

} // namespace

std::string_view find_string(const Bytes &image, int32_t number, int32_t limit, int32_t start,
                             char *buffer) {
    if (buffer == nullptr) buffer = strBuf;
    size_t size = 0;
    if (start >= 0 && limit > 0) {
        const auto budget = static_cast<size_t>(limit);
        const std::string_view scan = image.view(static_cast<size_t>(start), budget);
        // Skip to string `number`: every NUL before it ends one string.
        int32_t counter = 0;
        size_t pos = 0;
        for (;;) {
            const size_t nul = scan.find('\0', pos);
            if (nul == std::string_view::npos) {
                // The scan ends inside a string. Past the image only NULs
                // follow, so that string ends there: it is the one looked
                // up, or an earlier one cut by the budget, which is kept;
                // anything later is empty.
                if (scan.size() >= budget || counter + 1 == number)
                    copy_string(scan, pos, size, buffer);
                break;
            }
            if (++counter == number) {
                copy_string(scan, pos, size, buffer);
                break;
            }
            pos = nul + 1;
        }
    }
    if (size == 0) {
        TextAppender out(buffer, kStringCapacity);
        out.append("Not Available");
        size = out.size();
    }
    return {buffer, size};
}

bool Structure::indexed(uint32_t number, std::string_view &found) const {
    // String `number` runs from the NUL before it to its own NUL, or to the
    // set's end when the table cuts it.
    const StringIndex &index = *index_;
    const uint32_t before = number - 1; // the NULs before it
    if (before > index.count) {
        if (!index.complete) return false;
        found = {};
        return true;
    }
    const size_t start = before == 0 ? 0 : index.nul[before - 1] + size_t{1};
    size_t end = set_.size();
    if (before < index.count) {
        end = index.nul[before] < end ? index.nul[before] : end;
    } else if (!index.complete) {
        return false;
    }
    if (start >= end) {
        found = {};
        return true;
    }
    // Without an "&" and within the buffer's room the copy would be the
    // table's own bytes.
    if (!index.ampersand && end - start < kStringCapacity) {
        found = set_.substr(start, end - start);
        return true;
    }
    size_t size = 0;
    copy_string(set_, start, size, strings_);
    found = {strings_, size};
    return true;
}

std::string_view Structure::lookup(int32_t number) const {
    const std::string_view set = set_;
    // The scan limit of find_string cuts nothing when the whole set lies
    // within it, which it does in every image the walk builds: then the
    // strings are the NUL-terminated runs of the set, a last run without its
    // NUL included (only NULs follow the image).
    if (end_ <= 0 || number <= 0 || set.size() >= static_cast<size_t>(end_))
        return find_string(image_, number, end_, static_cast<int32_t>(length_), strings_);
    if (std::string_view found; index_ != nullptr && indexed(static_cast<uint32_t>(number), found))
        return found.empty() ? kNotAvailableText : found;
    size_t pos = 0;
    int32_t counter = 1;
    if (next_number_ != 0 && next_number_ <= number) {
        pos = next_start_;
        counter = next_number_;
    }
    for (; counter < number && pos < set.size(); ++counter) {
        const size_t nul = set.find('\0', pos);
        pos = nul == std::string_view::npos ? set.size() : nul + 1;
    }
    char *const buffer = strings_ != nullptr ? strings_ : strBuf;
    size_t size = 0;
    if (counter == number && pos < set.size()) {
        next_start_ = copy_string(set, pos, size, buffer);
        next_number_ = number + 1;
    }
    if (size == 0) return find_string(Bytes(), 0, 0, 0, buffer); // "Not Available"
    return {buffer, size};
}

Structure Structure::from_raw(const uint8_t *image, int32_t end, uint32_t length) {
    const Bytes unbounded(image, std::numeric_limits<size_t>::max());
    const size_t extent = image ? length + string_set_length(unbounded, length) : 0;
    return Structure(Bytes(image, extent), end, length);
}

} // namespace veltrac

extern "C" void FindString(const uint8_t *image, int32_t number, int32_t limit, int32_t start) {
    if (image == nullptr || start < 0) {
        veltrac::find_string(veltrac::Bytes(), number, 0, 0);
        return;
    }
    // Only the string set from `start` to its closing NUL pair is read;
    // everything past it reads as NUL, as in every image the library builds.
    const veltrac::Bytes unbounded(image, std::numeric_limits<size_t>::max());
    const auto from = static_cast<size_t>(start);
    veltrac::find_string(veltrac::Bytes(image, from + veltrac::string_set_length(unbounded, from)),
                         number, limit, start);
}
