// The JSON document: {"smbios": {...}, "structures": [...]}, one object a
// structure with its header members, then its fields by their keys.

#include <string>

#include "core/document.hpp"

namespace veltrac {

namespace {

using model::Kind;
using model::Node;

// Streams JSON straight into the output and builds no tree of its own, so the caller must balance
// each open() with a close(). Two fields carry the state between calls: depth_ sets the indent,
// and first_ tells whether the next member or item needs a comma before it. The pretty and compact
// paths must leave both fields the same, or the separators that follow go wrong.
class JsonWriter {
public:
    JsonWriter(document::Out &out, bool pretty) : out_(out), pretty_(pretty) {}

    void open(char c) {
        out_.put(c);
        ++depth_;
        first_ = true;
    }
    // The depth drops before the newline so that the bracket lines up with the line that opened
    // it. An empty container still has first_ set and stays on one line, as {} or [].
    void close(char c) {
        --depth_;
        if (pretty_ && !first_) newline();
        out_.put(c);
        // The closed container was itself a member or item of the one around it, so whatever
        // follows there needs a comma.
        first_ = false;
    }
    // Starts the next member of an object.
    void key(const char *k) { key(k, std::strlen(k)); }
    // Keys are copied without escaping, so they must hold no quotes, backslashes or control
    // characters.
    void key(const char *k, size_t n) {
        if (pretty_) {
            next();
            out_.put('"');
            out_.put(k, n);
            out_.put("\": ");
            return;
        }
        // The compact form in one piece: [,]"key":
        char *at = out_.room(n + 4);
        // The room covers the longest case: comma, two quotes, colon and the key. Only the bytes
        // written are committed, so a first key "code" uses 7 of its 8.
        char *const start = at;
        if (!first_) *at++ = ',';
        first_ = false;
        *at++ = '"';
        std::memcpy(at, k, n);
        at += n;
        *at++ = '"';
        *at++ = ':';
        out_.commit(static_cast<size_t>(at - start));
    }
    // A structure's header members, which open its object.
    void header(uint16_t handle, uint8_t type, const char *name, uint8_t length) {
        // Both forms leave the object open: the caller adds the fields and then closes it.
        if (pretty_) {
            open('{');
            key("handle");
            value_number(handle);
            key("type");
            value_number(type);
            key("name");
            string(name);
            key("length");
            value_number(length);
            return;
        }
        out_.put("{\"handle\":");
        out_.put_unsigned(handle);
        out_.put(",\"type\":");
        out_.put_unsigned(type);
        out_.put(",\"name\":\"");
        out_.put(name);
        out_.put("\",\"length\":");
        out_.put_unsigned(length);
        // The literal text above went past open() and key(), so their effect on the state is
        // applied here. Without it close('}') would unbalance depth_, and the next key would get
        // no comma.
        ++depth_;
        first_ = false;
    }
    // Starts the next item of an array.
    void item() { next(); }
    void value_number(uint64_t v) { out_.put_unsigned(v); }

    void string(std::string_view s) {
        // Most firmware strings need no escaping: one copy with the quotes.
        if (document::plain_ascii<true>(s)) {
            char *at = out_.room(s.size() + 2);
            at[0] = '"';
            std::memcpy(at + 1, s.data(), s.size());
            at[s.size() + 1] = '"';
            out_.commit(s.size() + 2);
            return;
        }
        // The first callback copies whole runs unchanged; the second writes one code point at a
        // time in its special form.
        out_.put('"');
        document::scan_utf8<true>(
            s, [&](std::string_view run) { out_.put(run); },
            [&](uint32_t c) {
                switch (c) {
                case '"':
                    out_.put("\\\"");
                    break;
                case '\\':
                    out_.put("\\\\");
                    break;
                case '\n':
                    out_.put("\\n");
                    break;
                case '\t':
                    out_.put("\\t");
                    break;
                case '\r':
                    out_.put("\\r");
                    break;
                // U+FFFD goes out as its three UTF-8 bytes, since the default case has only two
                // hex digits to give.
                case 0xFFFD:
                    out_.put("\xEF\xBF\xBD");
                    break;
                default:
                    out_.put("\\u00");
                    out_.put_hex(c, 2);
                    break;
                }
            });
        out_.put('"');
    }

    // The value of node `i`; returns the index past its subtree.
    size_t value(const std::vector<Node> &nodes, size_t i) {
        const Node &n = nodes[i];
        switch (n.kind) {
        case Kind::Integer:
        case Kind::Handle:
        case Kind::Size:
            // The number goes out raw and n.unit is not consulted: 1200 in millivolts is written
            // as 1200.
            out_.put_unsigned(n.value);
            break;
        case Kind::Signed:
            // The node holds the signed value as its unsigned bit pattern, -5 as 2^64 - 5; the
            // cast brings the sign back.
            out_.put_signed(static_cast<int64_t>(n.value));
            break;
        case Kind::Boolean:
            out_.put(n.value != 0 ? "true" : "false");
            break;
        case Kind::String:
        case Kind::Text:
            string({n.text, n.size});
            break;
        case Kind::Enum:
            open('{');
            key("code");
            out_.put_unsigned(n.value);
            key("name");
            // A code with no name in its table still shows its number, as in
            // {"code":200,"name":null}.
            if (n.text != nullptr) {
                string({n.text, n.size});
            } else {
                out_.put("null");
            }
            close('}');
            break;
        case Kind::Flags:
            open('[');
            // Bit nodes have no children, so a step of one is enough here, unlike in a list.
            for (size_t c = i + 1; c < i + n.span; ++c) {
                item();
                bit_name(nodes[c]);
            }
            close(']');
            break;
        case Kind::Bit:
            bit_name(n);
            break;
        case Kind::Uuid:
            out_.put('"');
            out_.put_uuid(n);
            out_.put('"');
            break;
        case Kind::Bytes:
            out_.put('"');
            out_.put_bytes(n.text, n.size, 0);
            out_.put('"');
            break;
        case Kind::List:
            open('[');
            // Steps over whole subtrees. For a list at index 4 with span 5, a plain item at 5 and
            // a group of span 3 at 6, the loop visits 5 and 6 and stops at 9.
            for (size_t c = i + 1; c < i + n.span; c += nodes[c].span) {
                item();
                value(nodes, c);
            }
            close(']');
            break;
        case Kind::Group:
            open('{');
            members(nodes, i + 1, i + n.span);
            close('}');
            break;
        case Kind::Null:
            // The reason held in n.text, such as "Not Specified", is dropped here.
            out_.put("null");
            break;
        }
        return i + n.span;
    }

    // The members for nodes [begin, end), each by its key.
    void members(const std::vector<Node> &nodes, size_t begin, size_t end) {
        // Stepping by span keys only the direct members; value() writes what lies inside them.
        for (size_t i = begin; i < end; i += nodes[i].span) {
            if (nodes[i].key != nullptr) {
                key(nodes[i].key, nodes[i].key_size);
            } else {
                key("value", 5);
            }
            value(nodes, i);
        }
    }

private:
    // The comma comes before the line break, so in pretty form it ends the previous line. Clearing
    // first_ gives later siblings their comma.
    void next() {
        if (!first_) out_.put(',');
        first_ = false;
        if (pretty_) newline();
    }
    void newline() {
        out_.put('\n');
        for (int d = 0; d < depth_; ++d) out_.put("  ");
    }
    // A bit without a name is shown by its number, so bit 5 becomes "bit 5".
    void bit_name(const Node &b) {
        if (b.text != nullptr) {
            string({b.text, b.size});
        } else {
            out_.put("\"bit ");
            out_.put_unsigned(b.value);
            out_.put('"');
        }
    }

    document::Out &out_;
    bool pretty_;
    int depth_ = 0;
    bool first_ = true;
};

// The caller can pass the same vector again, since describe() clears it first. Its nodes may point
// into the table's bytes, so the table must stay alive while they are written.
void write_structure(JsonWriter &w, const veltrac_table &table, size_t index,
                     std::vector<Node> &nodes) {
    const model::View view = table.view(index);
    model::describe(view, nodes);
    // Type names are plain ASCII without quotes: written as they are.
    w.header(view.handle(), view.type(), document::type_name(view.type()), view.length());
    w.members(nodes, 0, nodes.size());
    w.close('}');
}

// The cast makes the product a size_t, so it is compared with the written size in the same type.
bool fits(size_t written, size_t table_size) {
    return written <=
           static_cast<size_t>(VELTRAC_DOCUMENT_FACTOR) * table_size + VELTRAC_DOCUMENT_CONSTANT;
}

} // namespace

} // namespace veltrac

extern "C" veltrac_status veltrac_write_json(const veltrac_table *table, unsigned flags, char **out,
                                             size_t *size) {
    // The outputs are reset before the checks, so the error returns below leave a null pointer and
    // a zero size.
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    if (table == nullptr || out == nullptr) return VELTRAC_ERR_ARGUMENT;
    try {
        veltrac::document::Out doc;
        // A starting capacity, not a limit: a table of 4000 bytes reserves 24256. The limit is
        // tested by fits() at the end.
        doc.reserve(table->info.table_size * 6 + 256);
        veltrac::JsonWriter w(doc, (flags & VELTRAC_WRITE_PRETTY) != 0);
        w.open('{');
        w.key("smbios");
        w.open('{');
        w.key("version");
        const std::string version = veltrac::document::version_text(table->info.smbios_version);
        if (version.empty()) {
            doc.put("null");
        } else {
            w.string(version);
        }
        w.key("structure_count");
        w.value_number(table->entries.size());
        w.key("table_size_bytes");
        w.value_number(table->info.table_size);
        w.close('}');
        w.key("structures");
        w.open('[');
        // One vector serves all structures, so its storage is reused from one to the next.
        std::vector<veltrac::model::Node> nodes;
        nodes.reserve(64);
        for (size_t i = 0; i < table->entries.size(); ++i) {
            // The comma between structures comes from here, as the compact header() writes only
            // its own brace.
            w.item();
            veltrac::write_structure(w, *table, i, nodes);
        }
        w.close(']');
        w.close('}');
        doc.put('\n');
        // The size is known only once the document is complete. Testing it before release() means
        // that a document over the limit is never handed to the caller.
        if (!veltrac::fits(doc.size(), table->info.table_size)) return VELTRAC_ERR_LIMIT;
        return veltrac::document::release(doc, out, size);
    } catch (...) {
        // No exception may cross the C interface; whatever was thrown is reported as a memory
        // error.
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" veltrac_status veltrac_write_structure_json(const veltrac_table *table, size_t index,
                                                       unsigned flags, char **out, size_t *size) {
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    // The null test must come before the index test, which reads the table. Valid indexes run from
    // 0 to the entry count less one.
    if (table == nullptr || out == nullptr || index >= table->entries.size())
        return VELTRAC_ERR_ARGUMENT;
    try {
        veltrac::document::Out doc;
        // A fresh writer starts at depth 0 with no array around the structure, so no item() call
        // comes first.
        veltrac::JsonWriter w(doc, (flags & VELTRAC_WRITE_PRETTY) != 0);
        std::vector<veltrac::model::Node> nodes;
        veltrac::write_structure(w, *table, index, nodes);
        return veltrac::document::release(doc, out, size);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}
