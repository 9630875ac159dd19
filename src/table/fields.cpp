// SPDX-License-Identifier: MIT
// The typed fields of one structure, as veltrac_decode hands them out.

#include <cstdlib>
#include <cstring>
#include <new>

#include "fields/registry.hpp"
#include "table/document.hpp"
#include "table/table.hpp"

namespace veltrac {

namespace {

// The block veltrac_decode returns: the fields, then the items they point to,
// all in one allocation. Nodes in pre-order become fields whose items are
// contiguous: each container's children are laid out together.
class FieldBlock {
public:
    explicit FieldBlock(const model::Nodes &nodes) : nodes_(nodes) {}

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
        const size_t bytes = (total == 0 ? 1 : total) * sizeof(veltrac_field) + text_bytes;
        auto *fields = static_cast<veltrac_field *>(std::calloc(1, bytes));
        if (fields == nullptr) return nullptr;
        fields_ = fields;
        texts_ = reinterpret_cast<char *>(fields + (total == 0 ? 1 : total));
        next_ = count;
        lay_out(0, nodes_.size(), 0);
        return fields;
    }

private:
    // Writes the children of nodes [begin, end) into the fields from `slot`
    // on, then their descendants behind them.
    void lay_out(size_t begin, size_t end, size_t slot) {
        size_t s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) fill(fields_[s], nodes_[i]);
        s = slot;
        for (size_t i = begin; i < end; i += nodes_[i].span, ++s) {
            if (nodes_[i].span <= 1) continue;
            size_t children = 0;
            for (size_t c = i + 1; c < i + nodes_[i].span; c += nodes_[c].span) ++children;
            const size_t first = next_;
            next_ += children;
            fields_[s].items = fields_ + first;
            fields_[s].count = children;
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
    veltrac_field *fields_ = nullptr;
    char *texts_ = nullptr;
    size_t next_ = 0;
};

} // namespace

} // namespace veltrac

using veltrac::model::Node;

extern "C" veltrac_status veltrac_decode(const veltrac_table *table, size_t index,
                                         veltrac_field **fields, size_t *count) {
    if (fields != nullptr) *fields = nullptr;
    if (count != nullptr) *count = 0;
    if (table == nullptr || fields == nullptr || count == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    try {
        veltrac::model::Nodes nodes;
        veltrac::model::describe(table->view(index), nodes);
        veltrac::FieldBlock block(nodes);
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
