// SPDX-License-Identifier: MIT
// The JSON document: {"smbios": {...}, "structures": [...]}, one object a
// structure with its header members, then its fields by their keys.
//
// One writer for both forms: the compact one puts nothing between the
// tokens, the pretty one a newline and two spaces a level before each member
// and item and before the bracket that closes a non-empty object or array.
// Each member is written into room made once for its key and its value.

#include <string>

#include "fields/registry.hpp"
#include "table/document.hpp"

namespace veltrac {

namespace {

using model::Kind;
using model::Node;
using model::TextClass;

// The bytes a member takes besides its key, its node's text and the
// newline and indentation of the pretty form: the key's quotes, colon and
// space and the comma before it, and a value of a bounded size (a number of
// up to 20 digits and its sign, "false", null, or a compact enumeration's
// object around its name).
constexpr size_t kMemberRoom = 64;

template <bool Pretty>
class JsonWriter {
public:
    explicit JsonWriter(document::Out &out) : out_(out) {}

    void open(char c) {
        out_.put(c);
        ++depth_;
        first_ = true;
    }
    void close(char c) {
        --depth_;
        if (Pretty && !first_) {
            char *at = out_.room(room_for_newline());
            at = newline(at);
            out_.commit_to(at);
        }
        out_.put(c);
        first_ = false;
    }
    // Starts the next member of an object.
    void key(const char *k, size_t n) {
        char *at = out_.room(n + 5 + room_for_newline());
        at = key_at(at, k, n);
        out_.commit_to(at);
    }
    // Starts the next item of an array.
    void item() {
        char *at = out_.room(1 + room_for_newline());
        at = separator(at);
        out_.commit_to(at);
    }

    // A structure's object with its header members, then its fields.
    void structure(uint16_t handle, uint8_t type, const char *name, size_t name_size,
                   uint8_t length, const model::Nodes &nodes) {
        open('{');
        char *at = out_.room(name_size + 64 + 4 * room_for_newline());
        at = key_at(at, "handle", 6);
        at = document::write_decimal(at, handle);
        at = key_at(at, "type", 4);
        at = document::write_decimal(at, type);
        at = key_at(at, "name", 4);
        // Type names are plain ASCII without quotes: written as they are.
        *at++ = '"';
        document::copy_short(at, name, name_size);
        at += name_size;
        *at++ = '"';
        at = key_at(at, "length", 6);
        at = document::write_decimal(at, length);
        out_.commit_to(at);
        members(nodes.begin(), nodes.end());
        close('}');
    }

    void value_number(uint64_t v) { out_.put_unsigned(v); }

    // A string with its quotes, escaped where it must be.
    void string(std::string_view s, TextClass text_class) {
        if (text_class == TextClass::Plain ||
            (text_class == TextClass::Unknown && document::plain_ascii<true>(s))) {
            char *at = out_.room(s.size() + 2);
            at = plain_string(at, s.data(), s.size());
            out_.commit_to(at);
            return;
        }
        escaped(s);
    }

private:
    // The members for nodes [n, end), each by its key.
    void members(const Node *n, const Node *end) {
        while (n < end) {
            const Node &m = *n;
            // The key and any value but a compound one in one piece.
            char *at = out_.room(m.key_size + m.size + kMemberRoom + room_for_newline());
            if (m.key != nullptr) {
                at = key_at(at, m.key, m.key_size);
            } else {
                at = key_at(at, "value", 5);
            }
            n = value(n, at);
        }
    }

    // The value of node `n`, written from `at`, where room was made for the
    // node's text and kMemberRoom bytes more; returns the node past its
    // subtree. The common values are written here, the rest by compound().
    [[gnu::always_inline]] const Node *value(const Node *n, char *at) {
        const Node &m = *n;
        switch (m.kind) {
        case Kind::Integer:
        case Kind::Handle:
        case Kind::Size:
            out_.commit_to(document::write_decimal(at, m.value));
            return n + 1;
        case Kind::String:
        case Kind::Text:
            if (m.text_class != TextClass::Plain) break;
            out_.commit_to(plain_string(at, m.text, m.size));
            return n + 1;
        case Kind::Enum:
            // {"code":N,"name":"..."} in one piece in the compact form.
            if (Pretty || (m.text != nullptr && m.text_class != TextClass::Plain)) break;
            std::memcpy(at, "{\"code\":", 8);
            at = document::write_decimal(at + 8, m.value);
            std::memcpy(at, ",\"name\":", 8);
            at += 8;
            if (m.text != nullptr) {
                at = plain_string(at, m.text, m.size);
            } else {
                std::memcpy(at, "null", 4);
                at += 4;
            }
            *at++ = '}';
            first_ = false;
            out_.commit_to(at);
            return n + 1;
        case Kind::Null:
            std::memcpy(at, "null", 4);
            out_.commit_to(at + 4);
            return n + 1;
        default:
            break;
        }
        return compound(n, at);
    }

    // The values value() leaves: containers, byte strings and texts that
    // need escaping.
    [[gnu::noinline]] const Node *compound(const Node *n, char *at) {
        const Node &m = *n;
        switch (m.kind) {
        case Kind::Integer:
        case Kind::Handle:
        case Kind::Size:
            out_.commit_to(document::write_decimal(at, m.value));
            break;
        case Kind::Signed: {
            const auto v = static_cast<int64_t>(m.value);
            if (v < 0) *at++ = '-';
            out_.commit_to(document::write_decimal(at, v < 0 ? 0 - m.value : m.value));
            break;
        }
        case Kind::Boolean:
            if (m.value != 0) {
                std::memcpy(at, "true", 4);
                at += 4;
            } else {
                std::memcpy(at, "false", 5);
                at += 5;
            }
            out_.commit_to(at);
            break;
        case Kind::String:
        case Kind::Text:
            out_.commit_to(at);
            string({m.text, m.size}, m.text_class);
            break;
        case Kind::Enum:
            *at++ = '{';
            out_.commit_to(at);
            ++depth_;
            first_ = true;
            at = out_.room(5 + room_for_newline() + 20);
            at = key_at(at, "code", 4);
            at = document::write_decimal(at, m.value);
            out_.commit_to(at);
            at = out_.room(6 + room_for_newline() + 4);
            at = key_at(at, "name", 4);
            if (m.text != nullptr) {
                out_.commit_to(at);
                string({m.text, m.size}, m.text_class);
            } else {
                std::memcpy(at, "null", 4);
                out_.commit_to(at + 4);
            }
            close('}');
            break;
        case Kind::Flags:
            *at++ = '[';
            out_.commit_to(at);
            ++depth_;
            first_ = true;
            for (const Node *b = n + 1; b < n + m.span; ++b) {
                item();
                bit_name(*b);
            }
            close(']');
            break;
        case Kind::Bit:
            out_.commit_to(at);
            bit_name(m);
            break;
        case Kind::Uuid:
            out_.commit_to(at);
            out_.put('"');
            out_.put_uuid(m);
            out_.put('"');
            break;
        case Kind::Bytes:
            out_.commit_to(at);
            out_.put('"');
            out_.put_bytes(m.text, m.size, 0);
            out_.put('"');
            break;
        case Kind::List:
            *at++ = '[';
            out_.commit_to(at);
            ++depth_;
            first_ = true;
            for (const Node *c = n + 1; c < n + m.span;) {
                char *item_at = out_.room(1 + c->size + kMemberRoom + room_for_newline());
                item_at = separator(item_at);
                c = value(c, item_at);
            }
            close(']');
            break;
        case Kind::Group:
            *at++ = '{';
            out_.commit_to(at);
            ++depth_;
            first_ = true;
            members(n + 1, n + m.span);
            close('}');
            break;
        case Kind::Null:
            std::memcpy(at, "null", 4);
            out_.commit_to(at + 4);
            break;
        }
        return n + m.span;
    }

    // The bytes a separator's newline and indentation may take.
    size_t room_for_newline() const { return Pretty ? 1 + 2 * static_cast<size_t>(depth_) : 0; }
    char *newline(char *at) const {
        *at++ = '\n';
        for (int d = 0; d < depth_; ++d) {
            *at++ = ' ';
            *at++ = ' ';
        }
        return at;
    }
    // What goes before a member or an item: a comma after the first, and in
    // the pretty form its line.
    char *separator(char *at) {
        if (!first_) *at++ = ',';
        first_ = false;
        if (Pretty) at = newline(at);
        return at;
    }
    // [,]"key": (a space after the colon in the pretty form).
    char *key_at(char *at, const char *k, size_t n) {
        at = separator(at);
        *at++ = '"';
        document::copy_short(at, k, n);
        at += n;
        *at++ = '"';
        *at++ = ':';
        if (Pretty) *at++ = ' ';
        return at;
    }
    static char *plain_string(char *at, const char *s, size_t n) {
        *at++ = '"';
        document::copy_short(at, s, n);
        at += n;
        *at++ = '"';
        return at;
    }
    void escaped(std::string_view s) {
        out_.put('"');
        document::scan_utf8<true>(
            s, [&](std::string_view run) { out_.put(run); },
            [&](uint32_t c) {
                switch (c) {
                case '"':
                    out_.put("\\\"", 2);
                    break;
                case '\\':
                    out_.put("\\\\", 2);
                    break;
                case '\n':
                    out_.put("\\n", 2);
                    break;
                case '\t':
                    out_.put("\\t", 2);
                    break;
                case '\r':
                    out_.put("\\r", 2);
                    break;
                case 0xFFFD:
                    out_.put("\xEF\xBF\xBD", 3);
                    break;
                default:
                    out_.put("\\u00", 4);
                    out_.put_hex(c, 2);
                    break;
                }
            });
        out_.put('"');
    }
    void bit_name(const Node &b) {
        if (b.text != nullptr) {
            string({b.text, b.size}, b.text_class);
        } else {
            char *at = out_.room(6 + 20 + 1);
            std::memcpy(at, "\"bit ", 5);
            at = document::write_decimal(at + 5, b.value);
            *at++ = '"';
            out_.commit_to(at);
        }
    }

    document::Out &out_;
    int depth_ = 0;
    bool first_ = true;
};

using document::TypeNames;

template <bool Pretty>
void write_structure(JsonWriter<Pretty> &w, const veltrac_table &table, size_t index,
                     model::Nodes &nodes, TypeNames &names) {
    const model::View view = table.view(index);
    model::describe(view, nodes);
    const std::string_view name = names(view.type());
    // The length byte as stored, also where a fix-up reads another length.
    w.structure(view.handle(), view.type(), name.data(), name.size(), table.length_byte(index),
                nodes);
}

template <bool Pretty>
void write_document(document::Out &doc, const veltrac_table &table) {
    JsonWriter<Pretty> w(doc);
    w.open('{');
    w.key("smbios", 6);
    w.open('{');
    w.key("version", 7);
    const std::string version = document::version_text(table.info.smbios_version);
    if (version.empty()) {
        doc.put("null", 4);
    } else {
        w.string(version, TextClass::Unknown);
    }
    w.key("structure_count", 15);
    w.value_number(table.entries.size());
    w.key("table_size_bytes", 16);
    w.value_number(table.info.table_size);
    w.close('}');
    w.key("structures", 10);
    w.open('[');
    model::Nodes nodes;
    nodes.reserve(64);
    TypeNames names;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        w.item();
        write_structure(w, table, i, nodes, names);
    }
    w.close(']');
    w.close('}');
    doc.put('\n');
}

} // namespace

} // namespace veltrac

namespace veltrac {
namespace {

void write_json_document(document::Out &doc, const veltrac_table &table, unsigned flags) {
    if ((flags & VELTRAC_WRITE_PRETTY) != 0) {
        doc.reserve(table.info.table_size * 12 + 256);
        write_document<true>(doc, table);
    } else {
        doc.reserve(table.info.table_size * 8 + 256);
        write_document<false>(doc, table);
    }
}

} // namespace
} // namespace veltrac

extern "C" veltrac_status veltrac_write_json(const veltrac_table *table, unsigned flags, char **out,
                                             size_t *size) {
    return veltrac::document::write_out(
        table, true, true, out, size,
        [&](veltrac::document::Out &doc) { veltrac::write_json_document(doc, *table, flags); });
}

extern "C" veltrac_status veltrac_stream_json(const veltrac_table *table, unsigned flags,
                                              veltrac_sink sink, void *context) {
    return veltrac::document::stream_out(
        table, true, true, sink, context,
        [&](veltrac::document::Out &doc) { veltrac::write_json_document(doc, *table, flags); });
}

extern "C" veltrac_status veltrac_write_structure_json(const veltrac_table *table, size_t index,
                                                       unsigned flags, char **out, size_t *size) {
    const bool valid = table != nullptr && index < table->entries.size();
    return veltrac::document::write_out(
        table, valid, false, out, size, [&](veltrac::document::Out &doc) {
            veltrac::model::Nodes nodes;
            veltrac::TypeNames names;
            if ((flags & VELTRAC_WRITE_PRETTY) != 0) {
                veltrac::JsonWriter<true> w(doc);
                veltrac::write_structure(w, *table, index, nodes, names);
            } else {
                veltrac::JsonWriter<false> w(doc);
                veltrac::write_structure(w, *table, index, nodes, names);
            }
        });
}
