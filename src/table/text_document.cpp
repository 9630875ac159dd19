// SPDX-License-Identifier: MIT
// The text document, for people: a header line, then one block a
// structure: "Handle 0x1100, type 17 (Memory Device), 92 bytes" and one
// "\tLabel: value" line a field, lists and flags indented beneath their label.
//
// Each line is written into room made once for its indentation, its label
// and any value of a bounded size.

#include <string>

#include "fields/registry.hpp"
#include "table/dmidecode.hpp"
#include "table/document.hpp"

namespace veltrac {

namespace {

using model::Kind;
using model::Node;
using model::TextClass;

// The bytes a line takes besides its indentation, label and text: the
// separators, a list entry's number and a value of a bounded size.
constexpr size_t kLineRoom = 32 + document::kQuantityRoom;
static_assert(kLineRoom >= 8);

// `depth` tabs; the room made for a line always has eight bytes for them.
char *tabs(char *at, int depth) {
    if (depth <= 8) {
        std::memcpy(at, "\t\t\t\t\t\t\t\t", 8);
    } else {
        std::memset(at, '\t', static_cast<size_t>(depth));
    }
    return at + depth;
}

class TextWriter {
public:
    explicit TextWriter(document::Out &out) : out_(out) {}

    // Fields [n, end) at `depth` tabs. The common lines, a label and a value
    // of one piece, are written here; the rest by field().
    void fields(const Node *n, const Node *end, int depth) {
        while (n < end) {
            const Node &m = *n;
            if (m.label != nullptr && simple(m)) {
                char *at =
                    out_.room(static_cast<size_t>(depth) + m.label_size + m.size + kLineRoom);
                at = tabs(at, depth);
                document::copy_short(at, m.label, m.label_size);
                at += m.label_size;
                *at++ = ':';
                *at++ = ' ';
                switch (m.kind) {
                case Kind::Integer:
                    at = document::write_quantity(at, m.value, false, m.unit);
                    break;
                case Kind::Handle:
                    at = document::write_hex(put_at(at, "0x"), m.value, 4);
                    break;
                case Kind::Size:
                    at = document::write_size(at, m.value);
                    break;
                default: // a string, a text or an enumeration's name to copy as it is
                    document::copy_short(at, m.text, m.size);
                    at += m.size;
                    break;
                case Kind::Null:
                    if (m.text != nullptr) {
                        document::copy_short(at, m.text, m.size);
                        at += m.size;
                    } else {
                        at = put_at(at, "Unknown");
                    }
                    break;
                }
                *at++ = '\n';
                out_.commit_to(at);
                ++n;
                continue;
            }
            n = field(n, depth, 0);
        }
    }

private:
    // Whether `n`'s value is one that fields() writes itself.
    static bool simple(const Node &n) {
        switch (n.kind) {
        case Kind::Integer:
        case Kind::Handle:
        case Kind::Size:
        case Kind::Null:
            return true;
        case Kind::String:
        case Kind::Text:
            return n.text_class == TextClass::Plain || n.text_class == TextClass::Printable;
        case Kind::Enum:
            return n.text != nullptr;
        default:
            return false;
        }
    }

    // Node `n` at `depth`; `number` counts the entries of a list (0 outside).
    // Returns the node past its subtree.
    [[gnu::noinline]] const Node *field(const Node *n, int depth, size_t number) {
        const Node &m = *n;
        char *at = out_.room(static_cast<size_t>(depth) + m.label_size + kLineRoom);
        at = tabs(at, depth);
        const bool labelled = m.label != nullptr;
        if (labelled) {
            document::copy_short(at, m.label, m.label_size);
            at += m.label_size;
        }
        if (number != 0 && m.kind == Kind::Group) {
            if (labelled) *at++ = ' ';
            at = document::write_decimal(at, number);
        }
        switch (m.kind) {
        case Kind::Flags:
            if (m.span == 1) {
                at = labelled ? put_at(at, ": None\n") : put_at(at, "None\n");
                out_.commit_to(at);
                return n + 1;
            }
            out_.commit_to(put_at(at, ":\n"));
            for (const Node *b = n + 1; b < n + m.span; ++b) {
                char *line = out_.room(static_cast<size_t>(depth) + 1 + b->size + kLineRoom);
                line = tabs(line, depth + 1);
                line = bit_name(line, *b);
                *line++ = '\n';
                out_.commit_to(line);
            }
            return n + m.span;
        case Kind::List: {
            if (m.span == 1) {
                out_.commit_to(put_at(at, ": None\n"));
                return n + 1;
            }
            out_.commit_to(put_at(at, ":\n"));
            size_t k = 0;
            for (const Node *c = n + 1; c < n + m.span;) c = field(c, depth + 1, ++k);
            return n + m.span;
        }
        case Kind::Group:
            if (m.text != nullptr) { // one line for the whole group
                if (labelled || number != 0) {
                    *at++ = ':';
                    *at++ = ' ';
                }
                out_.commit_to(at);
                string({m.text, m.size}, m.text_class);
                out_.put('\n');
                return n + m.span;
            }
            out_.commit_to(put_at(at, ":\n"));
            fields(n + 1, n + m.span, depth + 1);
            return n + m.span;
        default:
            break;
        }
        if (labelled) {
            *at++ = ':';
            *at++ = ' ';
        }
        scalar(m, at);
        return n + 1;
    }

    // The value of `n` and the line's end, from `at` (kLineRoom bytes are
    // left there).
    void scalar(const Node &n, char *at) {
        switch (n.kind) {
        case Kind::Integer:
            at = document::write_quantity(at, n.value, false, n.unit);
            break;
        case Kind::Signed:
            at = document::write_quantity(at, n.value, static_cast<int64_t>(n.value) < 0, n.unit);
            break;
        case Kind::Boolean:
            at = n.value != 0 ? put_at(at, "Yes") : put_at(at, "No");
            break;
        case Kind::String:
        case Kind::Text:
            out_.commit_to(at);
            string({n.text, n.size}, n.text_class);
            at = out_.room(1);
            break;
        case Kind::Enum:
            if (n.text != nullptr) {
                at = text_at(at, n.text, n.size);
            } else {
                at = put_at(at, "Out of spec (0x");
                at = document::write_hex(at, n.value, 2);
                *at++ = ')';
            }
            break;
        case Kind::Bit:
            at = n.text != nullptr ? text_at(at, n.text, n.size) : bit_name(at, n);
            break;
        case Kind::Handle:
            at = put_at(at, "0x");
            at = document::write_hex(at, n.value, 4);
            break;
        case Kind::Size:
            at = document::write_size(at, n.value);
            break;
        case Kind::Uuid:
            out_.commit_to(at);
            out_.put_uuid(n);
            at = out_.room(1);
            break;
        case Kind::Bytes:
            out_.commit_to(at);
            out_.put_bytes(n.text, n.size, ' ');
            at = out_.room(1);
            break;
        case Kind::Null:
            if (n.text != nullptr) {
                at = text_at(at, n.text, n.size);
            } else {
                at = put_at(at, "Unknown");
            }
            break;
        case Kind::Flags:
        case Kind::List:
        case Kind::Group:
            break;
        }
        *at++ = '\n';
        out_.commit_to(at);
    }

    // A firmware string made safe for a terminal: control characters and
    // bytes that are not UTF-8 become U+FFFD.
    void string(std::string_view s, TextClass text_class) {
        if (text_class == TextClass::Plain || text_class == TextClass::Printable ||
            (text_class == TextClass::Unknown && document::plain_ascii<false>(s))) {
            char *at = out_.room(s.size());
            document::copy_short(at, s.data(), s.size());
            out_.commit(s.size());
            return;
        }
        document::scan_utf8<false>(
            s, [&](std::string_view run) { out_.put(run); },
            [&](uint32_t) { out_.put("\xEF\xBF\xBD", 3); });
    }

    // A constant text of `size` bytes at `at`, making room for it first when
    // it is longer than what is left.
    char *text_at(char *at, const char *text, size_t size) {
        if (size > kLineRoom / 2) {
            out_.commit_to(at);
            at = out_.room(size + 1);
        }
        document::copy_short(at, text, size);
        return at + size;
    }

    // A bit's name, or "bit N"; at most its name's size + 24 bytes.
    char *bit_name(char *at, const Node &b) {
        if (b.text != nullptr) {
            document::copy_short(at, b.text, b.size);
            return at + b.size;
        }
        at = put_at(at, "bit ");
        return document::write_decimal(at, b.value);
    }

    template <size_t N>
    static char *put_at(char *at, const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        return at + N - 1;
    }

    document::Out &out_;
};

using document::TypeNames;

void write_block(document::Out &doc, const veltrac_table &table, size_t index, unsigned flags,
                 model::Nodes &nodes, TypeNames &names) {
    const model::View view = table.view(index);
    const TypeDescriptor *v = model::describe(view, nodes);
    // A decoded vendor structure is titled by its vendor's name for it: its
    // second field (see model::describe).
    const std::string_view name =
        v != nullptr ? std::string_view(nodes[1].text, nodes[1].size) : names(view.type());
    char *at = doc.room(name.size() + 64);
    std::memcpy(at, "Handle 0x", 9);
    at = document::write_hex(at + 9, view.handle(), 4);
    std::memcpy(at, ", type ", 7);
    at = document::write_decimal(at + 7, view.type());
    *at++ = ' ';
    *at++ = '(';
    document::copy_short(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, "), ", 3);
    at = document::write_decimal(at + 3, table.length_byte(index));
    std::memcpy(at, " bytes\n", 7);
    doc.commit_to(at + 7);
    const bool raw = v == nullptr && !nodes.empty() && nodes[0].kind == Kind::Bytes &&
                     nodes[0].key != nullptr &&
                     std::string_view(nodes[0].key, nodes[0].key_size) == "bytes";
    if ((flags & VELTRAC_WRITE_QUIET) != 0 && raw) return;
    // A decoded vendor structure shows its fields; its vendor and title,
    // which lead them, are in its header line, and its bytes and strings,
    // which follow, show only as every structure's bytes do.
    const Node *first = nodes.begin();
    if (v != nullptr) {
        for (size_t skip = model::kVendorLeadingFields; skip != 0 && first < nodes.end(); --skip)
            first += first->span;
    }
    TextWriter w(doc);
    w.fields(first, nodes.end(), 1);
    if ((flags & VELTRAC_WRITE_BYTES) != 0 && !raw) {
        doc.put("\tHeader and Data: ", 18);
        // The formatted area as stored, whatever length a fix-up reads.
        doc.put_bytes(reinterpret_cast<const char *>(view.data()), table.length_byte(index), ' ');
        doc.put('\n');
    }
}

} // namespace

} // namespace veltrac

namespace veltrac {
namespace {

void write_text_document(document::Out &doc, const veltrac_table &table, unsigned flags) {
    doc.reserve(table.info.table_size * 8 + 256);
    if ((flags & VELTRAC_WRITE_DMIDECODE) != 0) return dmi::write_document(doc, table, flags);
    if ((flags & VELTRAC_WRITE_QUIET) == 0) {
        const std::string version = document::version_text(table.info.smbios_version);
        doc.put(version.empty() ? std::string("SMBIOS version unknown") : "SMBIOS " + version);
        doc.put(", ");
        doc.put_unsigned(table.entries.size());
        doc.put(table.entries.size() == 1 ? " structure, " : " structures, ");
        doc.put_unsigned(table.info.table_size);
        doc.put(" bytes");
        // One header line: the table's fix-up, if any, ends it.
        const std::string fixed = document::version_quirk(table);
        if (!fixed.empty()) doc.put("; firmware fix-up: " + fixed);
        doc.put("\n\n");
    }
    model::Nodes nodes;
    nodes.reserve(64);
    TypeNames names;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        if (i != 0) doc.put('\n');
        write_block(doc, table, i, flags, nodes, names);
    }
}

} // namespace
} // namespace veltrac

extern "C" veltrac_status veltrac_write_text(const veltrac_table *table, unsigned flags, char **out,
                                             size_t *size) {
    return veltrac::document::write_out(
        table, true, true, out, size,
        [&](veltrac::document::Out &doc) { veltrac::write_text_document(doc, *table, flags); });
}

extern "C" veltrac_status veltrac_stream_text(const veltrac_table *table, unsigned flags,
                                              veltrac_sink sink, void *context) {
    return veltrac::document::stream_out(
        table, true, true, sink, context,
        [&](veltrac::document::Out &doc) { veltrac::write_text_document(doc, *table, flags); });
}

extern "C" veltrac_status veltrac_write_structure_text(const veltrac_table *table, size_t index,
                                                       unsigned flags, char **out, size_t *size) {
    const bool valid = table != nullptr && index < table->entries.size();
    return veltrac::document::write_out(
        table, valid, false, out, size, [&](veltrac::document::Out &doc) {
            if ((flags & VELTRAC_WRITE_DMIDECODE) != 0)
                return veltrac::dmi::write_structure(doc, *table, index, flags);
            veltrac::model::Nodes nodes;
            veltrac::TypeNames names;
            veltrac::write_block(doc, *table, index, flags, nodes, names);
        });
}
