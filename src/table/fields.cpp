// SPDX-License-Identifier: MIT
// The typed fields of one structure, as veltrac_decode hands them out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fields/registry.hpp"
#include "table/document.hpp"
#include "table/table.hpp"

namespace veltrac {

namespace {

// The block veltrac_decode returns: the fields, then the items they point to,
// all in one allocation, `stride` bytes a field. Nodes in pre-order become
// fields whose items are contiguous: each container's children are laid out
// together.
class FieldBlock {
public:
    FieldBlock(const model::Nodes &nodes, size_t stride) : nodes_(nodes), stride_(stride) {}

    // The number of fields at the top level.
    size_t top_count() const {
        size_t n = 0;
        for (size_t i = 0; i < nodes_.size(); i += nodes_[i].span) ++n;
        return n;
    }

    veltrac_field *build(size_t &count) {
        count = top_count();
        const size_t total = nodes_.size();
        // UUIDs get their text form, and texts taken from the formatted area
        // (a TPM's vendor ID) a copy, each NUL-terminated, behind the fields.
        size_t text_bytes = 0;
        for (const model::Node &n : nodes_) {
            if (n.kind == model::Kind::Uuid) text_bytes += document::kUuidText + 1;
            if (n.kind == model::Kind::Text || (n.kind == model::Kind::Group && n.text != nullptr))
                text_bytes += n.size + 1;
        }
        const size_t slots = total == 0 ? 1 : total;
        if (slots > (SIZE_MAX - text_bytes) / stride_) return nullptr;
        auto *block = static_cast<unsigned char *>(std::calloc(1, slots * stride_ + text_bytes));
        if (block == nullptr) return nullptr;
        base_ = block;
        texts_ = reinterpret_cast<char *>(block + slots * stride_);
        next_ = count;
        lay_out(0, nodes_.size(), 0);
        return reinterpret_cast<veltrac_field *>(block);
    }

private:
    const veltrac_field *at(size_t slot) const {
        return reinterpret_cast<const veltrac_field *>(base_ + slot * stride_);
    }

    // Writes the children of nodes [begin, end) into the fields from `slot`
    // on, then their descendants behind them.
    void lay_out(size_t begin, size_t end, size_t slot) {
        size_t s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) {
            veltrac_field f{};
            fill(f, nodes_[i]);
            write_sized(f, base_ + s * stride_, stride_);
        }
        s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) {
            if (nodes_[i].span <= 1) continue;
            size_t children = 0;
            for (size_t c = i + 1; c < i + nodes_[i].span; c += nodes_[c].span) ++children;
            const size_t first = next_;
            next_ += children;
            // items and count are 1.1 members: inside every stride accepted.
            const veltrac_field *items = at(first);
            unsigned char *field = base_ + s * stride_;
            std::memcpy(field + offsetof(veltrac_field, items), &items, sizeof items);
            std::memcpy(field + offsetof(veltrac_field, count), &children, sizeof children);
            lay_out(i + 1, i + nodes_[i].span, first);
        }
    }

    void fill(veltrac_field &f, const model::Node &n) {
        f.key = n.key;
        f.label = n.label;
        f.kind = static_cast<veltrac_kind>(n.kind);
        f.unit = model::unit_info(n.unit).symbol;
        f.value = n.value;
        f.text = n.text;
        f.size = n.size;
        if (n.kind == model::Kind::Uuid) {
            char text[document::kUuidText];
            document::uuid_text(n, text);
            std::memcpy(texts_, text, sizeof text);
            texts_[sizeof text] = '\0';
            f.text = texts_;
            f.size = sizeof text;
            texts_ += sizeof text + 1;
        } else if (n.kind == model::Kind::Text ||
                   (n.kind == model::Kind::Group && n.text != nullptr)) {
            if (n.size != 0) std::memcpy(texts_, n.text, n.size);
            texts_[n.size] = '\0';
            f.text = texts_;
            texts_ += n.size + 1;
        }
    }

    const model::Nodes &nodes_;
    const size_t stride_;
    unsigned char *base_ = nullptr;
    char *texts_ = nullptr;
    size_t next_ = 0;
};

veltrac_status decode(const veltrac_table *table, size_t index, size_t stride,
                      veltrac_field **fields, size_t *count) {
    if (fields != nullptr) *fields = nullptr;
    if (count != nullptr) *count = 0;
    if (table == nullptr || fields == nullptr || count == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    try {
        model::Nodes nodes;
        model::describe(table->view(index), nodes);
        FieldBlock block(nodes, stride);
        *fields = block.build(*count);
        if (*fields == nullptr) {
            *count = 0;
            return VELTRAC_ERR_MEMORY;
        }
        return VELTRAC_OK;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

} // namespace

} // namespace veltrac

using veltrac::model::Node;

extern "C" veltrac_status veltrac_decode(const veltrac_table *table, size_t index,
                                         veltrac_field **fields, size_t *count) {
    return veltrac::decode(table, index, sizeof(veltrac::Field11), fields, count);
}

extern "C" veltrac_status veltrac_decode_sized(const veltrac_table *table, size_t index,
                                               size_t field_size, veltrac_field **fields,
                                               size_t *count) {
    if (field_size < sizeof(veltrac::Field11) || field_size % alignof(veltrac_field) != 0) {
        if (fields != nullptr) *fields = nullptr;
        if (count != nullptr) *count = 0;
        return VELTRAC_ERR_ARGUMENT;
    }
    return veltrac::decode(table, index, field_size, fields, count);
}
