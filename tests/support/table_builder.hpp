// SPDX-License-Identifier: MIT
// Builds SMBIOS structure tables: a structure is its type, its formatted
// bytes after the four-byte header, and its strings. The tests and the
// sample-table generator share it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// GCC 12 at -O3 follows the small constant vectors of a test into
// libstdc++'s growth paths and reports copies out of bounds that cannot
// happen (-Warray-bounds, -Wstringop-overflow). The builder's appends are kept
// out of interprocedural analysis, so each is judged on its own; they are
// test code, where inlining gains nothing.
#if defined(__GNUC__) && !defined(__clang__)
#define VELTRAC_BUILDER_APPEND [[gnu::noipa]]
#else
#define VELTRAC_BUILDER_APPEND
#endif

namespace veltrac::tables {

// The formatted area after the header, written field by field,
// little-endian.
class Fields {
public:
    Fields() = default;
    VELTRAC_BUILDER_APPEND Fields(std::initializer_list<uint8_t> bytes) : data_(bytes) {}

    VELTRAC_BUILDER_APPEND Fields &u8(uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Fields &u16(uint16_t v) { return put(v, 2); }
    Fields &u32(uint32_t v) { return put(v, 4); }
    Fields &u64(uint64_t v) { return put(v, 8); }
    VELTRAC_BUILDER_APPEND Fields &bytes(std::initializer_list<uint8_t> bs) {
        data_.insert(data_.end(), bs);
        return *this;
    }
    VELTRAC_BUILDER_APPEND Fields &bytes(const std::vector<uint8_t> &bs) {
        data_.insert(data_.end(), bs.begin(), bs.end());
        return *this;
    }
    VELTRAC_BUILDER_APPEND Fields &zeros(size_t n) {
        data_.insert(data_.end(), n, 0);
        return *this;
    }

    const std::vector<uint8_t> &data() const { return data_; }
    size_t size() const { return data_.size(); }

private:
    VELTRAC_BUILDER_APPEND Fields &put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> data_;
};

class TableBuilder {
public:
    // Appends a structure whose length byte is 4 plus the formatted bytes,
    // then its string set (two NULs when it has no strings). Handles count up
    // from 0 unless one is given.
    TableBuilder &add(uint8_t type, const Fields &fields,
                      const std::vector<std::string> &strings = {},
                      std::optional<uint16_t> handle = std::nullopt) {
        return add_with_length(type, static_cast<uint8_t>(4 + fields.size()), fields, strings,
                               handle);
    }

    // The same with the length byte as given, whatever the bytes that follow:
    // for structures that are too short, too long or damaged.
    VELTRAC_BUILDER_APPEND TableBuilder &
    add_with_length(uint8_t type, uint8_t length, const Fields &fields,
                    const std::vector<std::string> &strings = {},
                    std::optional<uint16_t> handle = std::nullopt) {
        const uint16_t h = handle.value_or(next_handle_);
        next_handle_ = static_cast<uint16_t>(h + 1);
        bytes_.push_back(type);
        bytes_.push_back(length);
        bytes_.push_back(static_cast<uint8_t>(h));
        bytes_.push_back(static_cast<uint8_t>(h >> 8));
        bytes_.insert(bytes_.end(), fields.data().begin(), fields.data().end());
        for (const std::string &s : strings) {
            bytes_.insert(bytes_.end(), s.begin(), s.end());
            bytes_.push_back(0);
        }
        if (strings.empty()) bytes_.push_back(0);
        bytes_.push_back(0);
        ++count_;
        return *this;
    }

    // The End-of-Table structure (type 127).
    TableBuilder &end_of_table() { return add(127, {}); }

    // Literal bytes, for tables no structure layout describes.
    VELTRAC_BUILDER_APPEND TableBuilder &raw(std::initializer_list<uint8_t> bs) {
        bytes_.insert(bytes_.end(), bs);
        return *this;
    }

    const std::vector<uint8_t> &bytes() const { return bytes_; }
    size_t structures() const { return count_; }

private:
    std::vector<uint8_t> bytes_;
    uint16_t next_handle_ = 0;
    size_t count_ = 0;
};

// One structure on its own, as a table.
inline std::vector<uint8_t> table_of(uint8_t type, const Fields &fields,
                                     const std::vector<std::string> &strings = {}) {
    return TableBuilder().add(type, fields, strings).bytes();
}

} // namespace veltrac::tables
