// SPDX-License-Identifier: MIT
#include "table_description.hpp"

#include <cctype>
#include <charconv>
#include <optional>

#include "base/bytes.hpp"
#include "entry_point.hpp"

namespace veltrac::tables {

namespace {

// Turns the text of a table description into structures appended to a TableBuilder, and wraps a
// finished table behind an entry point as a dump. Each line is split into tokens, and the first
// token picks the directive. Field and string lines collect in one pending structure, which
// reaches the builder only at its "end", because the length byte comes before the fields and
// depends on their size. Parsing stops at the first fault, and structures already ended stay in
// the builder. The dump step walks the finished bytes again to measure the largest structure.
struct Token {
    std::string text;
    // Set even for an empty "", which leaves no other trace in the text. It keeps a quoted "12"
    // from counting as a number and lets a title be told from an option.
    bool quoted = false;
};

// Splits one line into words and quoted strings; stops at a comment.
bool tokenize(std::string_view line, std::vector<Token> &tokens, std::string &error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The cast matters for bytes above 0x7F, as in UTF-8 text: a negative char passed to
        // isspace is undefined behaviour. A carriage return counts as space, so CRLF line ends do
        // no harm.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{"", true};
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "unterminated string";
                    return false;
                }
                char d = line[i++];
                if (d == '"') break;
                if (d == '\\') {
                    if (i >= line.size()) {
                        error = "unterminated escape";
                        return false;
                    }
                    // The character after a backslash is consumed here, past the closing-quote
                    // test above, so \" adds a quote to the text instead of ending it.
                    d = line[i++];
                    if (d == 't') {
                        d = '\t';
                    } else if (d == 'n') {
                        d = '\n';
                    } else if (d == 'x') {
                        unsigned v = 0;
                        const auto r = std::from_chars(
                            line.data() + i, line.data() + std::min(i + 2, line.size()), v, 16);
                        // Comparing the end pointer demands exactly two digits: \x4 followed by a
                        // quote stops after one digit and is refused, while \x414 gives 'A' and
                        // then a plain '4'.
                        if (r.ec != std::errc() || r.ptr != line.data() + i + 2) {
                            error = "\\x takes two hexadecimal digits";
                            return false;
                        }
                        i += 2;
                        d = static_cast<char>(v);
                    } else if (d != '"' && d != '\\') {
                        error = std::string("unknown escape \\") + d;
                        return false;
                    }
                }
                t.text.push_back(d);
            }
            tokens.push_back(t);
        } else {
            const size_t start = i;
            // A word also ends at '#', so "byte 1#note" yields "byte" and "1". A quote inside a
            // word is an ordinary character.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   line[i] != '#')
                ++i;
            tokens.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return true;
}

// Parses the whole token or nothing: trailing characters, a sign, overflow of 64 bits and values
// above `max` all give nullopt. A leading zero does not mean octal, so "010" is 10.
std::optional<uint64_t> number(const Token &t, uint64_t max) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    std::string_view s = t.text;
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it is then read as decimal, stops at the 'x'
    // and is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

// The structure between its "structure" and "end" lines. Without a handle the builder continues
// from the previous one, so 0x10 is followed by 0x11. A given length is written as it is, even
// when it disagrees with the fields.
struct Pending {
    uint8_t type = 0;
    std::optional<uint16_t> handle;
    std::optional<uint8_t> length;
    Fields fields;
    std::vector<std::string> strings;
};

// "3.7" or "3.7.1", each part from 0 to 255.
std::optional<SmbiosVersion> version_of(const Token &t) {
    if (t.quoted) return std::nullopt;
    uint8_t parts[3] = {0, 0, 0};
    size_t count = 0;
    std::string_view s = t.text;
    while (count < 3) {
        unsigned v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
        // An empty part, as in "3." or ".7", fails here because from_chars finds no digit.
        if (r.ec != std::errc() || r.ptr == s.data() || v > 255) return std::nullopt;
        parts[count++] = static_cast<uint8_t>(v);
        s.remove_prefix(static_cast<size_t>(r.ptr - s.data()));
        if (s.empty()) break;
        if (s[0] != '.') return std::nullopt;
        s.remove_prefix(1);
    }
    if (count < 2 || !s.empty()) return std::nullopt;
    return SmbiosVersion{parts[0], parts[1], parts[2]};
}

} // namespace

bool parse_description(std::string_view text, TableBuilder &out, std::string &error,
                       SmbiosVersion *version) {
    std::optional<SmbiosVersion> named;
    std::optional<Pending> current;
    int line_number = 0;
    // Returns false so that a caller can report and leave in one statement. Lines count from 1,
    // blank and comment lines included.
    const auto fault = [&](const std::string &what) {
        error = "line " + std::to_string(line_number) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        ++line_number;
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);

        std::vector<Token> tokens;
        std::string why;
        if (!tokenize(line, tokens, why)) return fault(why);
        // Blank and comment-only lines end here, so tokens[0] below exists.
        if (tokens.empty()) continue;
        const std::string &word = tokens[0].text;

        if (word == "smbios") {
            if (current) return fault("\"smbios\" inside a structure");
            if (named) return fault("a second \"smbios\" line");
            named = tokens.size() == 2 ? version_of(tokens[1]) : std::nullopt;
            if (!named) return fault("\"smbios\" takes a version such as 3.7 or 3.7.1");
            continue;
        }
        if (word == "structure") {
            if (current) return fault("\"structure\" before the previous one's \"end\"");
            Pending p;
            size_t k = 1;
            const auto type = k < tokens.size() ? number(tokens[k], 255) : std::nullopt;
            if (!type) return fault("\"structure\" takes a type from 0 to 255");
            p.type = static_cast<uint8_t>(*type);
            for (++k; k < tokens.size(); ++k) {
                if (tokens[k].quoted) continue; // the title
                const bool is_handle = tokens[k].text == "handle";
                if (!is_handle && tokens[k].text != "length")
                    return fault("unknown option " + tokens[k].text);
                // An option that is the line's last word has no value to read and gives nullopt,
                // which is reported as a missing number.
                const auto v = k + 1 < tokens.size()
                                   ? number(tokens[k + 1], is_handle ? 0xFFFF : 0xFF)
                                   : std::nullopt;
                if (!v) return fault(tokens[k].text + " takes a number");
                if (is_handle) {
                    p.handle = static_cast<uint16_t>(*v);
                } else {
                    p.length = static_cast<uint8_t>(*v);
                }
                // Steps over the option's value, which would otherwise be taken for an unknown
                // option on the next pass.
                ++k;
            }
            current = std::move(p);
            continue;
        }
        if (!current) return fault("\"" + word + "\" outside a structure");
        if (word == "end") {
            if (tokens.size() != 1) return fault("\"end\" takes nothing");
            if (current->length) {
                out.add_with_length(current->type, *current->length, current->fields,
                                    current->strings, current->handle);
            } else {
                // The length byte counts the four-byte header, so 251 field bytes are the most
                // that fit. With 252 the builder's cast to uint8_t would turn 256 into 0. A
                // "length" option skips this check, since the byte is then not derived from the
                // fields.
                if (current->fields.size() + 4 > 255)
                    return fault("the formatted area is longer than 255 bytes");
                out.add(current->type, current->fields, current->strings, current->handle);
            }
            current.reset();
        } else if (word == "string") {
            if (tokens.size() != 2 || !tokens[1].quoted)
                return fault("\"string\" takes one quoted text");
            // NULs delimit the set: an empty string would end it early, and a NUL from \x00 would
            // split one string into two and shift the numbers of those after it.
            if (tokens[1].text.empty() || tokens[1].text.find('\0') != std::string::npos)
                return fault("a string of the set cannot be empty or hold a NUL");
            current->strings.push_back(tokens[1].text);
        } else if (word == "zeros") {
            const auto n = tokens.size() == 2 ? number(tokens[1], 255) : std::nullopt;
            if (!n) return fault("\"zeros\" takes a count");
            current->fields.zeros(*n);
        } else {
            int width = 0;
            if (word == "byte" || word == "bytes") width = 1;
            if (word == "word") width = 2;
            if (word == "dword") width = 4;
            if (word == "qword") width = 8;
            if (width == 0) return fault("unknown directive \"" + word + "\"");
            if (tokens.size() < 2) return fault("\"" + word + "\" takes at least one value");
            // The largest value of the width, 0xFFFF for a word. Eight bytes are handled apart
            // because shifting a 64-bit value by 64 is undefined.
            const uint64_t max = width == 8 ? UINT64_MAX : (uint64_t{1} << (8 * width)) - 1;
            for (size_t k = 1; k < tokens.size(); ++k) {
                const auto v = number(tokens[k], max);
                if (!v) return fault("\"" + tokens[k].text + "\" is not a " + word + " value");
                if (width == 1) current->fields.u8(static_cast<uint8_t>(*v));
                if (width == 2) current->fields.u16(static_cast<uint16_t>(*v));
                if (width == 4) current->fields.u32(static_cast<uint32_t>(*v));
                if (width == 8) current->fields.u64(*v);
            }
        }
    }
    // Reported with the number of the last line, as the text has run out by now.
    if (current) return fault("the last structure has no \"end\"");
    // Written only on success, and only if the text names a version; otherwise the caller's value
    // stays, so its defaults hold.
    if (version != nullptr && named) *version = *named;
    return true;
}

std::vector<uint8_t> entry_point_dump(const TableBuilder &table, const SmbiosVersion &version) {
    const std::vector<uint8_t> &t = table.bytes();
    // The largest structure, header, formatted area and strings.
    const Bytes bytes(t.data(), t.size());
    uint16_t largest = 0;
    // The walk follows each length byte as stored, so a structure with an overridden length is
    // measured as a reader of the table would find it. The condition keeps t[at + 1] within the
    // table.
    for (size_t at = 0; at + 1 < t.size();) {
        // Up to and including the NUL pair that closes its string set.
        const size_t strings = at + t[at + 1];
        const size_t end = strings + string_set_length(bytes, strings) + 1;
        if (end - at > largest) largest = static_cast<uint16_t>(end - at);
        at = end;
    }
    entry_point::Fields f;
    f.kind = version.major >= 3 ? entry_point::Kind::Smbios3 : entry_point::Kind::Smbios2;
    f.major = version.major;
    f.minor = version.minor;
    // In a dump the table's address is its offset in the file.
    f.table_address = entry_point::kDumpTableOffset;
    f.table_length = static_cast<uint32_t>(t.size());
    if (f.kind == entry_point::Kind::Smbios3) {
        f.doc_revision = version.doc_revision;
    } else {
        // This count comes from the builder's add calls, not from the walk above. It and the
        // largest size are filled in for the older kind of entry point only.
        f.structures = static_cast<uint16_t>(table.structures());
        f.max_structure_size = largest;
    }
    return entry_point::dump(f, t);
}

} // namespace veltrac::tables
