// SPDX-License-Identifier: MIT
#include "fields/model.hpp"

#include <array>
#include <cstring>
#include <new>

#include "fields/strings.hpp"

namespace veltrac::model {

Name EnumTable::sparse_entry(uint32_t code) const {
    // Binary search over the sorted sparse entries, each one code or a range.
    uint32_t lo = 0;
    uint32_t hi = sparse_count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const EnumEntry &e = sparse[mid];
        const uint32_t last = e.last > e.code ? e.last : e.code;
        if (code < e.code) {
            hi = mid;
        } else if (code > last) {
            lo = mid + 1;
        } else {
            return e.name;
        }
    }
    return {};
}

void Nodes::grow(size_t count) {
    size_t capacity = capacity_ != begin_ ? static_cast<size_t>(capacity_ - begin_) : 32;
    while (capacity < count) {
        if (capacity > SIZE_MAX / 2 / sizeof(Node)) throw std::bad_alloc();
        capacity *= 2;
    }
    const size_t used = size();
    // Nodes are trivially copyable: realloc moves them.
    static_assert(std::is_trivially_copyable_v<Node>);
    void *grown = std::realloc(begin_, capacity * sizeof(Node));
    if (grown == nullptr) throw std::bad_alloc();
    begin_ = static_cast<Node *>(grown);
    end_ = begin_ + used;
    capacity_ = begin_ + capacity;
}

char *Nodes::scratch(size_t size) {
    if (scratch_ == nullptr || scratch_->size - scratch_used_ < size) {
        const size_t block = size > 1024 ? size : 1024;
        auto *b = static_cast<Block *>(std::malloc(offsetof(Block, data) + block));
        if (b == nullptr) throw std::bad_alloc();
        b->next = scratch_;
        b->size = block;
        scratch_ = b;
        scratch_used_ = 0;
    }
    char *at = scratch_->data + scratch_used_;
    scratch_used_ += size;
    return at;
}

void Nodes::release_scratch(bool all) {
    // The newest block is kept for the next structure, unless all go.
    Block *b = all ? scratch_ : (scratch_ != nullptr ? scratch_->next : nullptr);
    if (!all && scratch_ != nullptr) scratch_->next = nullptr;
    if (all) scratch_ = nullptr;
    while (b != nullptr) {
        Block *next = b->next;
        std::free(b);
        b = next;
    }
    scratch_used_ = 0;
}

[[gnu::always_inline]] inline Found View::find(unsigned number) const {
    if (number == 0 || strings_size_ == 0 || strings_[0] == '\0') return {};
    unsigned n = 1;
    const char *at = strings_;
    if (number >= next_number_) {
        n = next_number_;
        at = strings_ + next_start_;
    }
    const char *const end = strings_ + strings_size_;
    // Skip the strings before the wanted one.
    for (; n < number && at < end && *at != '\0'; ++n)
        at += ::strnlen(at, static_cast<size_t>(end - at)) + 1;
    if (at >= end || *at == '\0') return {};
    const Found f = measure_string(strings_, at, end);
    next_number_ = number + 1;
    next_start_ = static_cast<size_t>(at + f.size + 1 - strings_);
    return f;
}

Found View::find_string(unsigned number) const { return find(number); }

unsigned View::string_count() const {
    if (strings_size_ == 0 || strings_[0] == '\0') return 0;
    unsigned count = 0;
    const char *at = strings_;
    const char *const end = strings_ + strings_size_;
    while (at < end && *at != '\0') {
        at += ::strnlen(at, static_cast<size_t>(end - at)) + 1;
        ++count;
    }
    return count;
}

uint64_t Decoder::read_bytes(size_t offset, size_t size) const {
    uint64_t v = 0;
    for (size_t i = 0; i < size && i < 8; ++i)
        v |= static_cast<uint64_t>(u8(offset + i)) << (8 * i);
    return v;
}

void Decoder::uuid(size_t offset, Name key, Name label, bool by_version) {
    if (!has(offset, 16)) return;
    const uint8_t *p = bytes_.data() + offset;
    bool zeros = true;
    bool ones = true;
    for (size_t i = 0; i < 16; ++i) {
        zeros = zeros && p[i] == 0x00;
        ones = ones && p[i] == 0xFF;
    }
    // All ones: no UUID; all zeros: one that is not yet set.
    if (ones) return put_null(key, label, "Not Present");
    if (zeros) return put_null(key, label, "Not Settable");
    // From SMBIOS 2.6 the first three fields are little-endian; older
    // tables stored the bytes in network order.
    const bool little_endian = !by_version || version() == 0 || version() >= 0x020600;
    push(Kind::Uuid, key, label, little_endian ? 1 : 0, Unit::None,
         reinterpret_cast<const char *>(p), 16);
}

void Decoder::put_flags(Name key, Name label, uint64_t value, const BitTable &table) {
    const size_t at = out_.size();
    push(Kind::Flags, key, label, value);
    for (uint64_t rest = value; rest != 0; rest &= rest - 1) {
        const auto bit = static_cast<uint32_t>(__builtin_ctzll(rest));
        const Name name = table.entry(bit);
        Node &b = out_.push();
        b = Node{};
        b.kind = Kind::Bit;
        b.value = bit;
        b.text = name.text;
        b.size = name.size;
        b.text_class = name.text_class;
    }
    out_[at].span = static_cast<uint32_t>(out_.size() - at);
}

void Decoder::put_string(Name key, Name label, unsigned number) {
    const Found s = view_.find(number);
    if (!s.found) {
        if (number == 0) return put_null(key, label, "Not Specified");
        return put_null(key, label, "Bad Index");
    }
    // Fields may name one string many times; each naming copies it into the
    // documents. Past a budget of four times the string set (and 4 KiB for
    // short strings named often), a string named again is given as null, so
    // that a long string named by every byte of a structure cannot multiply
    // the table a thousandfold. Every string named once always fits.
    const size_t budget = 4 * view_.strings_size() + 4096;
    if (string_bytes_ + s.size > budget) return put_null(key, label, "Repeated String Not Shown");
    string_bytes_ += s.size;
    push(Kind::String, key, label, number, Unit::None, s.text, s.size, s.text_class);
}

void Decoder::opened(uint32_t at) {
    if (depth_ < std::size(open_)) open_[depth_++] = at;
}

void Decoder::begin_list(Name key, Name label) {
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::List, key, label);
    opened(at);
}

void Decoder::begin_group(Name key, Name label) {
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::Group, key, label);
    opened(at);
}

void Decoder::begin_group(Name key, Name label, std::string_view summary) {
    const auto at = static_cast<uint32_t>(out_.size());
    push(Kind::Group, key, label, 0, Unit::None, summary.data(),
         static_cast<uint32_t>(summary.size()));
    opened(at);
}

void Decoder::end() {
    if (depth_ == 0) return;
    const uint32_t at = open_[--depth_];
    const auto end = static_cast<uint32_t>(out_.size());
    out_[at].span = end - at;
    // Entries of a list have no key (a group's label names them).
    if (out_[at].kind == Kind::List) {
        for (uint32_t c = at + 1; c < end; c += out_[c].span) {
            out_[c].key = nullptr;
            out_[c].key_size = 0;
        }
    }
}

void Decoder::finish() {
    while (depth_ != 0) end();
}

void Decoder::raw() {
    const size_t length = bytes_.size();
    put_bytes("bytes", "Header and Data", bytes_.data(), length);
    begin_list("strings", "Strings");
    const char *at = view_.strings();
    const char *const stop = at + view_.strings_size();
    while (at < stop && *at != '\0') {
        const Found f = measure_string(view_.strings(), at, stop);
        push(Kind::String, nullptr, nullptr, 0, Unit::None, f.text, f.size, f.text_class);
        at += f.size + 1;
    }
    end();
}

} // namespace veltrac::model
