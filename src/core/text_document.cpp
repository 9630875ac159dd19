// The text document, for people: a header line, then one block a
// structure: "Handle 0x1100, type 17 (Memory Device), 92 bytes" and one
// "\tLabel: value" line a field, lists and flags indented beneath their label.

#include <string>

#include "core/document.hpp"

namespace veltrac {

namespace {

using model::Kind;
using model::Node;

// Walks the flat pre-order node array by index: a node's descendants are the span - 1 nodes behind
// it, and nesting becomes recursion with a greater depth. It keeps no state but the output, so one
// writer serves a whole structure.
class TextWriter {
public:
    explicit TextWriter(document::Out &out) : out_(out) {}

    // Fields [begin, end) at `depth` tabs.
    void fields(const model::Nodes &nodes, size_t begin, size_t end, int depth) {
        // Steps over whole subtrees, because field() has already written a node's descendants: a
        // list at 4 with span 3 is followed by its sibling at 7. A step of one would print nested
        // nodes twice.
        for (size_t i = begin; i < end; i += nodes[i].span) field(nodes, i, depth, 0);
    }

    // A firmware string made safe for a terminal: control characters and
    // bytes that are not UTF-8 become U+FFFD.
    void string(std::string_view s) {
        document::scan_utf8<false>(
            s, [&](std::string_view run) { out_.put(run); },
            [&](uint32_t) { out_.put("\xEF\xBF\xBD"); });
    }

    void indent(int depth) {
        for (int d = 0; d < depth; ++d) out_.put('\t');
    }

private:
    // Node `i` at `depth`; `number` counts the entries of a list (0 outside).
    void field(const model::Nodes &nodes, size_t i, int depth, size_t number) {
        const Node &n = nodes[i];
        indent(depth);
        const char *label = n.label;
        if (label != nullptr) out_.put(label, n.label_size);
        // Groups in a list share one label, so their position tells them apart: the third one
        // labelled "Slot" starts "Slot 3:". Other entries show only their value.
        if (number != 0 && n.kind == Kind::Group) {
            if (label != nullptr) out_.put(' ');
            out_.put_unsigned(number);
        }
        switch (n.kind) {
        case Kind::Flags:
            // put_flags adds one child for each set bit, so a span of 1 means that no bit was set.
            if (n.span == 1) {
                out_.put(label != nullptr ? ": None\n" : "None\n");
                return;
            }
            out_.put(":\n");
            // Bit nodes have no descendants, so a step of one is enough here: value 0x5 gives
            // children for bits 0 and 2 and a span of 3.
            for (size_t c = i + 1; c < i + n.span; ++c) {
                indent(depth + 1);
                bit_name(nodes[c]);
                out_.put('\n');
            }
            return;
        case Kind::List: {
            if (n.span == 1) {
                out_.put(": None\n");
                return;
            }
            out_.put(":\n");
            size_t k = 0;
            // Entries may be groups with members of their own, hence the step by span. k is raised
            // before the call because 0 would mean "not in a list".
            for (size_t c = i + 1; c < i + n.span; c += nodes[c].span) {
                field(nodes, c, depth + 1, ++k);
            }
            return;
        }
        case Kind::Group:
            out_.put(":\n");
            fields(nodes, i + 1, i + n.span, depth + 1);
            return;
        default:
            break;
        }
        // List entries other than groups normally carry no label, and then the value follows the
        // indent directly.
        if (label != nullptr) out_.put(": ");
        scalar(n);
        out_.put('\n');
    }

    void scalar(const Node &n) {
        switch (n.kind) {
        case Kind::Integer:
            out_.put_quantity(n.value, false, n.unit);
            break;
        case Kind::Signed:
            // put_signed stores the two's complement bits in an unsigned value, so -5 arrives as
            // 2^64 - 5; the cast back recovers the sign, which is passed separately.
            out_.put_quantity(n.value, static_cast<int64_t>(n.value) < 0, n.unit);
            break;
        case Kind::Boolean:
            out_.put(n.value != 0 ? "Yes" : "No");
            break;
        case Kind::String:
        case Kind::Text:
            // Text goes through the same filter as String because put_text also accepts bytes of
            // the table, not just constants.
            string({n.text, n.size});
            break;
        case Kind::Enum:
            // The text is null when the table has no name for the code; the number is then shown
            // so that the reader still learns what was stored.
            if (n.text != nullptr) {
                out_.put({n.text, n.size});
            } else {
                out_.put("Out of spec (0x");
                out_.put_hex(n.value, 2);
                out_.put(')');
            }
            break;
        case Kind::Bit:
            bit_name(n);
            break;
        case Kind::Handle:
            out_.put("0x");
            out_.put_hex(n.value, 4);
            break;
        case Kind::Size:
            out_.put_size(n.value);
            break;
        case Kind::Uuid:
            out_.put_uuid(n);
            break;
        case Kind::Bytes:
            out_.put_bytes(n.text, n.size, ' ');
            break;
        case Kind::Null:
            // A null node's text gives the reason the value is absent, such as "Not Specified" or
            // a special value's text.
            out_.put(n.text != nullptr ? std::string_view(n.text, n.size) : "Unknown");
            break;
        // field() returns before reaching scalar() for these kinds; they are listed so that the
        // switch names every Kind.
        case Kind::Flags:
        case Kind::List:
        case Kind::Group:
            break;
        }
    }

    void bit_name(const Node &b) {
        // Set bits without a name are still reported by number, as in "bit 5", rather than
        // dropped.
        if (b.text != nullptr) {
            out_.put({b.text, b.size});
        } else {
            out_.put("bit ");
            out_.put_unsigned(b.value);
        }
    }

    document::Out &out_;
};

// Appends one structure to doc. The caller owns nodes and may pass the same one for many
// structures to reuse its storage; its texts can point into the table, which must stay open
// meanwhile.
void write_block(document::Out &doc, const veltrac_table &table, size_t index, unsigned flags,
                 model::Nodes &nodes) {
    const model::View view = table.view(index);
    model::describe(view, nodes);
    doc.put("Handle 0x");
    doc.put_hex(view.handle(), 4);
    doc.put(", type ");
    doc.put_unsigned(view.type());
    doc.put(" (");
    doc.put(document::type_name(view.type()));
    doc.put("), ");
    doc.put_unsigned(view.length());
    doc.put(" bytes\n");
    TextWriter w(doc);
    // Decoder::raw() puts the byte dump first under the key "bytes", and that first node is how an
    // undecoded structure is recognised. The key is tested for null before a string_view is built
    // from it.
    const bool raw = !nodes.empty() && nodes[0].kind == Kind::Bytes && nodes[0].key != nullptr &&
                     std::string_view(nodes[0].key, nodes[0].key_size) == "bytes";
    // The heading is already written, so a quiet document still shows that the structure exists.
    if ((flags & VELTRAC_WRITE_QUIET) != 0 && raw) return;
    w.fields(nodes, 0, nodes.size(), 1);
    // A raw structure has printed these bytes as its first field. The dump covers the formatted
    // area only, not the strings behind it.
    if ((flags & VELTRAC_WRITE_BYTES) != 0 && !raw) {
        doc.put("\tHeader and Data: ");
        doc.put_bytes(reinterpret_cast<const char *>(view.data()), view.length(), ' ');
        doc.put('\n');
    }
}

} // namespace

} // namespace veltrac

extern "C" veltrac_status veltrac_write_text(const veltrac_table *table, unsigned flags, char **out,
                                             size_t *size) {
    // Cleared before the arguments are checked, so a refused call leaves null and 0 behind. size
    // is optional, out is not.
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    if (table == nullptr || out == nullptr) return VELTRAC_ERR_ARGUMENT;
    // Exceptions must not escape into C callers, so the allocations, including the reserve, stay
    // inside the try.
    try {
        veltrac::document::Out doc;
        // An estimate to limit regrowth: a table of 1000 bytes reserves 4256.
        doc.reserve(table->info.table_size * 4 + 256);
        if ((flags & VELTRAC_WRITE_QUIET) == 0) {
            const std::string version = veltrac::document::version_text(table->info.smbios_version);
            doc.put(version.empty() ? std::string("SMBIOS version unknown") : "SMBIOS " + version);
            doc.put(", ");
            doc.put_unsigned(table->entries.size());
            doc.put(table->entries.size() == 1 ? " structure, " : " structures, ");
            doc.put_unsigned(table->info.table_size);
            doc.put(" bytes\n\n");
        }
        // Declared outside the loop so that the node array grown for one structure serves the
        // next.
        veltrac::model::Nodes nodes;
        nodes.reserve(64);
        for (size_t i = 0; i < table->entries.size(); ++i) {
            // Written before each block but the first, so blank lines separate blocks and none
            // trails the last.
            if (i != 0) doc.put('\n');
            veltrac::write_block(doc, *table, i, flags, nodes);
        }
        return veltrac::document::release(doc, out, size);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" veltrac_status veltrac_write_structure_text(const veltrac_table *table, size_t index,
                                                       unsigned flags, char **out, size_t *size) {
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    // The index is tested last because it reads the table, which must first be known not to be
    // null.
    if (table == nullptr || out == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    try {
        veltrac::document::Out doc;
        veltrac::model::Nodes nodes;
        // Only the block is written, without the document's opening line, whatever the flags.
        veltrac::write_block(doc, *table, index, flags, nodes);
        return veltrac::document::release(doc, out, size);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}
