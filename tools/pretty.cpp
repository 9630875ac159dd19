// SPDX-License-Identifier: MIT
#include "pretty.hpp"

#include <cstdint>
#include <vector>

namespace veltrac::tool {

namespace {

// Deeper levels are indented as this one, so that a deep document does not
// grow by the square of its depth.
constexpr size_t kIndentLevels = 30;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_start(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool is_name_char(unsigned char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool is_xml_char(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void put_utf8(std::string &out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The reference that starts `text` ("&...;"): the character it stands for,
// and its length. False for anything else.
bool reference(std::string_view text, uint32_t &c, size_t &length) {
    const size_t end = text.find(';');
    if (end == std::string_view::npos || end < 2) return false;
    const std::string_view body = text.substr(1, end - 1);
    length = end + 1;
    static constexpr struct {
        std::string_view name;
        char c;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &n : kNamed) {
        if (body == n.name) {
            c = static_cast<unsigned char>(n.c);
            return true;
        }
    }
    if (body[0] != '#') return false;
    const bool hex = body.size() > 1 && body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t value = 0;
    for (const char d : digits) {
        uint32_t v;
        if (d >= '0' && d <= '9') {
            v = static_cast<uint32_t>(d - '0');
        } else if (hex && d >= 'a' && d <= 'f') {
            v = static_cast<uint32_t>(d - 'a' + 10);
        } else if (hex && d >= 'A' && d <= 'F') {
            v = static_cast<uint32_t>(d - 'A' + 10);
        } else {
            return false;
        }
        value = value * (hex ? 16 : 10) + v;
    }
    c = value;
    return is_xml_char(value);
}

// Walks the document once: elements (an empty-element tag is a start and an
// end), and the text runs between tags that are kept. A run of blanks is
// layout and goes when it holds a tab or a line end; a run of spaces alone
// goes too, unless it is all its element holds or follows text in it (a
// firmware string of blanks is content). `V` receives start(name, index),
// end(name, index) and text(run); the walk fails with a reason on anything
// but elements and text.
struct Walk {
    std::string_view doc;
    std::string reason;
    size_t at = 0;

    struct Open {
        std::string_view name;
        size_t index;
        bool has_children = false;
        bool first_is_text = false;
    };

    bool fail(const std::string &why, size_t where) {
        reason = why + " at byte " + std::to_string(where);
        return false;
    }

    bool check_text(std::string_view run, size_t where) {
        for (size_t i = 0; i < run.size(); ++i) {
            if (run[i] != '&') continue;
            uint32_t c = 0;
            size_t length = 0;
            if (!reference(run.substr(i), c, length)) return fail("a bad reference", where + i);
            i += length - 1;
        }
        return true;
    }

    template <typename V>
    bool run(V &visitor) {
        std::vector<Open> open;
        size_t elements = 0;
        bool root_done = false;
        at = 0;
        while (at < doc.size()) {
            if (doc[at] != '<') {
                const size_t end = doc.find('<', at);
                const std::string_view text =
                    doc.substr(at, end == std::string_view::npos ? doc.size() - at : end - at);
                const size_t where = at;
                at += text.size();
                bool blank = true;
                bool breaks = false;
                for (const char c : text) {
                    if (!is_blank(c)) blank = false;
                    if (c == '\t' || c == '\n' || c == '\r') breaks = true;
                }
                if (open.empty()) {
                    if (!blank) return fail("text outside the root element", where);
                    continue;
                }
                if (!check_text(text, where)) return false;
                Open &parent = open.back();
                bool keep = !blank;
                if (blank && !breaks) {
                    const bool alone = !parent.has_children && at + 1 < doc.size() &&
                                       doc[at] == '<' && doc[at + 1] == '/';
                    keep = alone || parent.first_is_text;
                }
                if (!keep) continue;
                if (!parent.has_children) parent.first_is_text = true;
                parent.has_children = true;
                visitor.text(text);
                continue;
            }
            const size_t where = at;
            const bool closing = at + 1 < doc.size() && doc[at + 1] == '/';
            size_t i = at + (closing ? 2 : 1);
            const size_t name_start = i;
            if (i >= doc.size() || !is_name_start(static_cast<unsigned char>(doc[i])))
                return fail("markup other than an element", where);
            while (i < doc.size() && is_name_char(static_cast<unsigned char>(doc[i]))) ++i;
            const std::string_view name = doc.substr(name_start, i - name_start);
            const bool empty = !closing && i < doc.size() && doc[i] == '/';
            if (empty) ++i;
            if (i >= doc.size() || doc[i] != '>')
                return fail("a tag with attributes or cut", where);
            at = i + 1;
            if (closing) {
                if (open.empty() || open.back().name != name)
                    return fail("an end tag that closes no open element", where);
                const Open done = open.back();
                open.pop_back();
                visitor.end(done.name, done.index);
                if (open.empty()) root_done = true;
                continue;
            }
            if (root_done) return fail("a second root element", where);
            if (!open.empty()) open.back().has_children = true;
            const size_t index = elements++;
            visitor.start(name, index);
            if (empty) {
                visitor.end(name, index);
                if (open.empty()) root_done = true;
                continue;
            }
            open.push_back({name, index});
        }
        if (!open.empty()) return fail("the document ends inside an element", doc.size());
        if (!root_done) return fail("no root element", doc.size());
        return true;
    }
};

// The first pass: what each element holds, two bits an element.
constexpr uint8_t kHasChildren = 1;
constexpr uint8_t kHasText = 2;

struct Survey {
    std::vector<uint8_t> flags;
    std::vector<size_t> open;

    void start(std::string_view, size_t index) {
        if (!open.empty()) flags[open.back()] |= kHasChildren;
        flags.push_back(0);
        open.push_back(index);
    }
    void end(std::string_view, size_t) { open.pop_back(); }
    void text(std::string_view) { flags[open.back()] |= kHasChildren | kHasText; }
};

// The second pass: an element whose children are elements alone puts each
// on its own line, indented one level deeper; one that holds text is
// written on one line with all it holds.
struct Writer {
    const std::vector<uint8_t> &flags;
    std::string &out;
    size_t depth = 0;       // elements open
    size_t inline_from = 0; // the depth at which the one-line element opened; 0: none
    bool format = true;

    void indent(size_t level) {
        out.append(2 * (level < kIndentLevels ? level : kIndentLevels), ' ');
    }
    void after_node() {
        if (format && depth > 0) out += '\n';
    }

    void start(std::string_view name, size_t index) {
        if (format && depth > 0) indent(depth);
        out += '<';
        out.append(name);
        const uint8_t f = flags[index];
        ++depth;
        if ((f & kHasChildren) == 0) {
            out += "/>";
            return;
        }
        if (format && (f & kHasText) != 0) {
            format = false;
            inline_from = depth;
        }
        out += '>';
        if (format) out += '\n';
    }

    void end(std::string_view name, size_t index) {
        if ((flags[index] & kHasChildren) != 0) {
            if (format) indent(depth - 1);
            out += "</";
            out.append(name);
            out += '>';
        }
        if (!format && inline_from == depth) {
            format = true;
            inline_from = 0;
        }
        --depth;
        after_node();
    }

    void text(std::string_view run) {
        for (size_t i = 0; i < run.size(); ++i) {
            const char c = run[i];
            if (c == '\r') {
                // Line ends are read as a line feed, CR LF as one.
                if (i + 1 < run.size() && run[i + 1] == '\n') ++i;
                out += '\n';
            } else if (c == '>') {
                out += "&gt;";
            } else if (c == '&') {
                uint32_t r = 0;
                size_t length = 0;
                reference(run.substr(i), r, length); // checked by the first pass
                i += length - 1;
                if (r == '&') {
                    out += "&amp;";
                } else if (r == '<') {
                    out += "&lt;";
                } else if (r == '>') {
                    out += "&gt;";
                } else if (r == '\r') {
                    out += "&#13;";
                } else {
                    put_utf8(out, r);
                }
            } else {
                out += c;
            }
        }
    }
};

} // namespace

bool pretty(std::string_view document, const std::string &name, std::string &out,
            std::string &error) {
    if (document.size() > kPrettyLimit) {
        error = name + ": the document is too large to re-indent";
        return false;
    }
    Walk walk{document, {}};
    Survey survey;
    if (!walk.run(survey)) {
        error = name + ": the document could not be re-indented: " + walk.reason;
        return false;
    }
    out.clear();
    out.reserve(document.size() + document.size() / 2);
    Writer writer{survey.flags, out};
    walk.run(writer);
    out += '\n';
    return true;
}

} // namespace veltrac::tool
