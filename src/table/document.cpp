// SPDX-License-Identifier: MIT
#include "table/document.hpp"

#include <new>

#include "fields/registry.hpp"

namespace veltrac::document {

// Holds the text buffer's slower paths and turns UUIDs, raw bytes, versions and structure types
// into display text. Bytes gather in one heap block; when room runs short, grow enlarges it or,
// with a sink set, first sends off what is committed and reuses the space. A streamed document
// therefore needs a last flush, while a kept one leaves through release, which gives the block
// away.
void Out::flush() {
    if (sink_ == nullptr || size_ == 0) return;
    // sent_ grows only after this test passes, so the subtraction cannot wrap.
    if (size_ > limit_ - sent_) throw BoundPassed();
    if (sink_(context_, data_, size_) != 0) throw SinkStopped();
    sent_ += size_;
    size_ = 0;
}

void Out::grow(size_t more) {
    if (sink_ != nullptr) {
        flush();
        if (capacity_ == 0) {
            // The first streamed buffer asks for at least 65535 bytes, which with the NUL ends the
            // doubling at exactly 65536.
            more = more > kChunk - 1 ? more : kChunk - 1;
        } else if (more <= capacity_) {
            return;
        }
    }
    // Room for `more` bytes and the closing NUL, doubling as it grows.
    size_t capacity = capacity_ < 256 ? 256 : capacity_;
    // With 250 bytes held and 10 more wanted, 256 leaves 6, below the 11 needed, so the block
    // becomes 512.
    while (capacity - size_ < more + 1) {
        if (capacity > SIZE_MAX / 2) throw std::bad_alloc();
        capacity *= 2;
    }
    char *grown = static_cast<char *>(std::realloc(data_, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity - 1; // the NUL's byte is kept aside
}

char *Out::release(size_t &size) {
    // An empty document still yields a block holding just the NUL, not a null pointer.
    if (data_ == nullptr) grow(0);
    data_[size_] = '\0';
    char *text = data_;
    size = size_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return text;
}

void uuid_text(const model::Node &n, char (&text)[kUuidText]) {
    const auto *b = reinterpret_cast<const uint8_t *>(n.text);
    // Little-endian first three fields (value 1) are shown byte-swapped.
    static constexpr uint8_t kSwapped[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr char kHex[] = "0123456789abcdef";
    char *at = text;
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *at++ = '-';
        // With value 1, bytes 00 11 22 33 open the text as "33221100".
        const uint8_t c = b[n.value != 0 ? kSwapped[i] : i];
        *at++ = kHex[c >> 4];
        *at++ = kHex[c & 0xF];
    }
}

void Out::put_uuid(const model::Node &n) {
    char text[kUuidText];
    uuid_text(n, text);
    put(text, kUuidText);
}

void Out::put_bytes(const char *data, size_t size, char separator) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Three per byte is an upper bound: two bytes with a separator use 5 of 6, and only those are
    // committed.
    char *const start = room(size * 3);
    char *at = start;
    for (size_t i = 0; i < size; ++i) {
        if (separator != 0 && i != 0) *at++ = separator;
        const auto c = static_cast<uint8_t>(data[i]);
        *at++ = kHex[c >> 4];
        *at++ = kHex[c & 0xF];
    }
    size_ += static_cast<size_t>(at - start);
}

std::string version_text(uint32_t version) {
    if (version == 0) return {};
    std::string s;
    s += std::to_string((version >> 16) & 0xFF);
    s += '.';
    s += std::to_string((version >> 8) & 0xFF);
    s += '.';
    s += std::to_string(version & 0xFF);
    return s;
}

const char *type_name(uint8_t type) {
    const char *name = veltrac::type_name(type).text;
    return name != nullptr ? name : "Unknown";
}

std::string version_quirk(const veltrac_table &table) {
    if (table.declared_version == 0) return {};
    const auto major_minor = [](uint32_t v) {
        return std::to_string((v >> 16) & 0xFF) + '.' + std::to_string((v >> 8) & 0xFF);
    };
    // 0x023300 against 0x020600 gives "version 2.51 read as 2.6".
    return "version " + major_minor(table.declared_version) + " read as " +
           major_minor(table.info.smbios_version);
}

veltrac_status release(Out &text, char **out, size_t *size) {
    size_t n = 0;
    *out = text.release(n);
    if (size != nullptr) *size = n;
    return VELTRAC_OK;
}

} // namespace veltrac::document
