// SPDX-License-Identifier: MIT
// The checks of the 1.1 interface's fuzz targets: a table opened raw or from
// a dump, then every reader and writer on it, each checked against the
// others. The JSON documents are parsed (nlohmann/json, which also rejects
// text that is not UTF-8) and must describe the structures the index gives.

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"
#include "veltrac_table.h"

namespace veltrac::fuzz {

namespace {

using Json = nlohmann::ordered_json;

// A fault found: the first one ends the check.
struct Finding {
    std::string what;
};

[[noreturn]] void fault(const std::string &what) { throw Finding{what}; }

void require(bool ok, const std::string &what) {
    if (!ok) fault(what);
}

std::string status_text(veltrac_status st) {
    const char *text = veltrac_strerror(st);
    require(text != nullptr, "veltrac_strerror returned NULL");
    return text;
}

// A block a writer returns, released at the end of the scope.
struct Block {
    char *text = nullptr;
    size_t size = 0;
    ~Block() { std::free(text); }
    std::string_view view() const { return {text, size}; }
};

// The fields veltrac_decode returns, released with their owner.
struct Fields {
    veltrac_field *fields = nullptr;
    size_t count = 0;

    Fields() = default;
    Fields(Fields &&other) noexcept : fields(other.fields), count(other.count) {
        other.fields = nullptr;
    }
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;
    Fields &operator=(Fields &&) = delete;
    ~Fields() { std::free(fields); }
};

struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};

size_t bound(size_t table_size) {
    return size_t{VELTRAC_DOCUMENT_FACTOR} * table_size + VELTRAC_DOCUMENT_CONSTANT;
}

bool valid_key(std::string_view key) {
    if (key.empty() || key[0] < 'a' || key[0] > 'z') return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool valid_utf8(std::string_view s) {
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        }
        if (len == 0 || i + len > s.size() || p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

// A text for people: UTF-8, and no control character but tab and newline.
void check_people_text(std::string_view text, const std::string &what) {
    require(valid_utf8(text), what + ": not UTF-8");
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        require(c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F),
                what + ": control character " + std::to_string(c));
    }
}

// A writer's output: a NUL-terminated block of `size` bytes with no NUL
// inside.
void check_block(const Block &b, const std::string &what) {
    require(b.text != nullptr, what + ": no block");
    require(b.text[b.size] == '\0', what + ": not NUL-terminated at its size");
    require(std::strlen(b.text) == b.size, what + ": a NUL inside");
}

Json parse(const Block &b, const std::string &what) {
    try {
        return Json::parse(b.view());
    } catch (const Json::exception &e) {
        fault(what + ": not JSON: " + e.what());
    }
}

std::string hex(const uint8_t *bytes, size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[bytes[i] >> 4];
        s += kHex[bytes[i] & 0xF];
    }
    return s;
}

std::string version_text(uint32_t v) {
    return std::to_string((v >> 16) & 0xFF) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

std::string hex4(unsigned v) {
    static constexpr char kHex[] = "0123456789abcdef";
    return {kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
}

// One open table and what the checks know of it.
class TableCheck {
public:
    TableCheck(const veltrac_table *t, const uint8_t *opened, size_t opened_size)
        : t_(t), opened_(opened), opened_size_(opened_size) {}

    void run() {
        require(veltrac_table_get_info(t_, &info_) == VELTRAC_OK, "veltrac_table_get_info");
        count_ = veltrac_count(t_);
        require(info_.structure_count == count_, "info.structure_count is not veltrac_count");
        index();
        lookups();
        for (size_t i = 0; i < count_; ++i) decode(i);
        json();
        for (const unsigned flags :
             {0u, unsigned{VELTRAC_WRITE_QUIET}, unsigned{VELTRAC_WRITE_BYTES},
              unsigned{VELTRAC_WRITE_QUIET | VELTRAC_WRITE_BYTES}})
            text(flags);
        for (const unsigned flags : {unsigned{VELTRAC_WRITE_DMIDECODE},
                                     unsigned{VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET},
                                     unsigned{VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED}})
            dmidecode(flags);
        keywords();
    }

private:
    // The structures lie one after another, each the header, its formatted
    // area and a string set closed by two NULs, and make up the table's bytes.
    void index() {
        size_t size = 0;
        bytes_ = veltrac_table_bytes(t_, &size);
        require(bytes_ != nullptr, "veltrac_table_bytes returned NULL");
        require(size == info_.table_size, "veltrac_table_bytes: size is not info.table_size");
        if (info_.table_offset <= opened_size_ && size <= opened_size_ - info_.table_offset)
            require(std::memcmp(bytes_, opened_ + info_.table_offset, size) == 0,
                    "the table's bytes are not the bytes opened");
        const uint8_t *at = bytes_;
        for (size_t i = 0; i < count_; ++i) {
            const std::string what = "structure " + std::to_string(i);
            veltrac_structure s{};
            require(veltrac_structure_at(t_, i, &s) == VELTRAC_OK, what + ": veltrac_structure_at");
            require(s.formatted == at, what + ": not right after the one before");
            require(s.length >= 4 && s.formatted[0] == s.type && s.formatted[1] == s.length &&
                        (s.formatted[2] | (s.formatted[3] << 8)) == s.handle,
                    what + ": header");
            require(reinterpret_cast<const uint8_t *>(s.strings) == at + s.length,
                    what + ": the string set is not after the formatted area");
            require(s.strings_size >= 2 && s.strings[s.strings_size - 1] == '\0' &&
                        s.strings[s.strings_size - 2] == '\0',
                    what + ": the string set is not closed by two NULs");
            at += s.length + s.strings_size;
            require(static_cast<size_t>(at - bytes_) <= size, what + ": past the table's end");
            strings(i, s);
            structures_.push_back(s);
        }
        require(static_cast<size_t>(at - bytes_) == size, "the structures are not the table");
        veltrac_structure past{};
        require(veltrac_structure_at(t_, count_, &past) == VELTRAC_ERR_ARGUMENT,
                "veltrac_structure_at past the count");
    }

    void strings(size_t i, const veltrac_structure &s) {
        const std::string what = "structure " + std::to_string(i);
        require(veltrac_string(t_, i, 0) == nullptr, what + ": string 0 is not NULL");
        const char *at = s.strings;
        const char *const end = s.strings + s.strings_size;
        unsigned n = 0;
        while (at < end && *at != '\0') {
            ++n;
            require(veltrac_string(t_, i, n) == at, what + ": string " + std::to_string(n));
            at += std::strlen(at) + 1;
        }
        require(s.string_count == n, what + ": string_count");
        require(veltrac_string(t_, i, n + 1) == nullptr, what + ": a string past the set");
    }

    // Every handle finds its first structure, every type each of its
    // structures in turn; absent ones find nothing.
    void lookups() {
        std::map<uint16_t, size_t> first_of_handle;
        std::array<size_t, 256> next_of_type;
        next_of_type.fill(SIZE_MAX);
        std::vector<size_t> next(count_, SIZE_MAX);
        for (size_t i = count_; i-- > 0;) {
            next[i] = next_of_type[structures_[i].type];
            next_of_type[structures_[i].type] = i;
        }
        for (size_t i = 0; i < count_; ++i) first_of_handle.emplace(structures_[i].handle, i);
        for (const auto &[handle, first] : first_of_handle) {
            size_t found = SIZE_MAX;
            require(veltrac_find_handle(t_, handle, &found) == VELTRAC_OK && found == first,
                    "veltrac_find_handle(" + std::to_string(handle) + ")");
        }
        for (unsigned h = 0; h <= 0xFFFF; ++h) {
            if (first_of_handle.count(static_cast<uint16_t>(h)) != 0) continue;
            size_t found = 0;
            require(veltrac_find_handle(t_, static_cast<uint16_t>(h), &found) ==
                        VELTRAC_ERR_ARGUMENT,
                    "veltrac_find_handle found the absent handle " + std::to_string(h));
            break;
        }
        for (unsigned type = 0; type < 256; ++type) {
            size_t found = SIZE_MAX;
            const veltrac_status st = veltrac_find_type(t_, static_cast<uint8_t>(type), 0, &found);
            if (next_of_type[type] == SIZE_MAX) {
                require(st == VELTRAC_ERR_ARGUMENT,
                        "veltrac_find_type found the absent type " + std::to_string(type));
            } else {
                require(st == VELTRAC_OK && found == next_of_type[type],
                        "veltrac_find_type(" + std::to_string(type) + ", 0)");
            }
        }
        for (size_t i = 0; i < count_; ++i) {
            size_t found = SIZE_MAX;
            const veltrac_status st = veltrac_find_type(t_, structures_[i].type, i + 1, &found);
            require(next[i] == SIZE_MAX ? st == VELTRAC_ERR_ARGUMENT
                                        : st == VELTRAC_OK && found == next[i],
                    "veltrac_find_type after structure " + std::to_string(i));
        }
    }

    // Structure i decodes into fields whose texts lie in the structure or
    // are the library's own, and whose trees are well formed.
    void decode(size_t i) {
        Fields f;
        const veltrac_status st = veltrac_decode(t_, i, &f.fields, &f.count);
        const std::string what = "veltrac_decode(" + std::to_string(i) + ")";
        require(st == VELTRAC_OK, what + ": " + status_text(st));
        require(f.count == 0 || f.fields != nullptr, what + ": no fields");
        check_fields(structures_[i], f.fields, f.count, VELTRAC_KIND_GROUP, 0, what);
        fields_.push_back(std::move(f));
    }

    void check_fields(const veltrac_structure &s, const veltrac_field *fields, size_t count,
                      veltrac_kind parent, int depth, const std::string &where) {
        require(depth < 32, where + ": nested too deep");
        const auto *begin = reinterpret_cast<const char *>(s.formatted);
        const char *end = s.strings + s.strings_size;
        for (size_t k = 0; k < count; ++k) {
            const veltrac_field &f = fields[k];
            const std::string what = where + "/" + (f.key != nullptr ? f.key : std::to_string(k));
            require(f.kind >= VELTRAC_KIND_INTEGER && f.kind <= VELTRAC_KIND_NULL,
                    what + ": kind " + std::to_string(f.kind));
            if (parent == VELTRAC_KIND_GROUP) {
                require(f.key != nullptr && valid_key(f.key), what + ": key");
            } else if (parent == VELTRAC_KIND_LIST) {
                require(f.key == nullptr, what + ": a list entry with a key");
            } else {
                require(f.kind == VELTRAC_KIND_BIT, what + ": a flag that is not a bit");
            }
            const bool inside = f.text >= begin && f.text + f.size <= end;
            switch (f.kind) {
            case VELTRAC_KIND_STRING:
                require(f.text >= s.strings && f.text + f.size < end && f.text[f.size] == '\0' &&
                            std::strlen(f.text) == f.size,
                        what + ": a string not of the string set");
                break;
            case VELTRAC_KIND_TEXT:
                require(f.text != nullptr && f.text[f.size] == '\0', what + ": text");
                break;
            case VELTRAC_KIND_ENUM:
            case VELTRAC_KIND_NULL:
                require(f.text == nullptr || f.text[f.size] == '\0', what + ": name");
                break;
            case VELTRAC_KIND_BIT:
                require(f.value < 64 && (f.text == nullptr || f.text[f.size] == '\0'),
                        what + ": bit");
                break;
            case VELTRAC_KIND_BOOLEAN:
                require(f.value <= 1, what + ": a boolean of " + std::to_string(f.value));
                break;
            case VELTRAC_KIND_HANDLE:
                require(f.value <= 0xFFFF, what + ": handle");
                break;
            case VELTRAC_KIND_UUID:
                // The standard text form: 8-4-4-4-12 lower-case hexadecimal digits.
                require(f.size == 36 && f.text != nullptr && f.text[36] == '\0' &&
                            std::all_of(
                                f.text, f.text + 36,
                                [p = f.text](const char &c) {
                                    const auto i = &c - p;
                                    return (i == 8 || i == 13 || i == 18 || i == 23)
                                               ? c == '-'
                                               : std::isxdigit(static_cast<unsigned char>(c)) &&
                                                     !std::isupper(static_cast<unsigned char>(c));
                                }),
                        what + ": not a UUID's text form");
                break;
            case VELTRAC_KIND_BYTES:
                require(f.size == 0 || (f.text != nullptr && inside),
                        what + ": bytes not of the structure");
                break;
            case VELTRAC_KIND_FLAGS: {
                require(f.count == static_cast<size_t>(__builtin_popcountll(f.value)),
                        what + ": not one item a bit set");
                for (size_t b = 0; b < f.count; ++b)
                    require(((f.value >> f.items[b].value) & 1) != 0 &&
                                (b == 0 || f.items[b].value > f.items[b - 1].value),
                            what + ": bits out of order or not set");
                break;
            }
            default:
                break;
            }
            const bool container = f.kind == VELTRAC_KIND_LIST || f.kind == VELTRAC_KIND_GROUP ||
                                   f.kind == VELTRAC_KIND_FLAGS;
            require(container || f.count == 0, what + ": items of a value");
            require(f.count == 0 || f.items != nullptr, what + ": no items");
            if (f.count != 0) check_fields(s, f.items, f.count, f.kind, depth + 1, what);
        }
    }

    // The field `f` as the JSON document gives it.
    static void match(const veltrac_field &f, const Json &j, const std::string &what) {
        switch (f.kind) {
        case VELTRAC_KIND_INTEGER:
        case VELTRAC_KIND_HANDLE:
        case VELTRAC_KIND_SIZE:
            require(j.is_number_unsigned() && j.get<uint64_t>() == f.value, what);
            return;
        case VELTRAC_KIND_SIGNED:
            require(j.is_number_integer() && j.get<int64_t>() == static_cast<int64_t>(f.value),
                    what);
            return;
        case VELTRAC_KIND_BOOLEAN:
            require(j.is_boolean() && j.get<bool>() == (f.value != 0), what);
            return;
        case VELTRAC_KIND_STRING:
        case VELTRAC_KIND_TEXT:
            require(j.is_string(), what);
            return;
        case VELTRAC_KIND_UUID:
            require(j.is_string() && j.get<std::string>() == std::string(f.text, f.size), what);
            return;
        case VELTRAC_KIND_BYTES:
            require(j.is_string() && j.get<std::string>() ==
                                         hex(reinterpret_cast<const uint8_t *>(f.text), f.size),
                    what);
            return;
        case VELTRAC_KIND_ENUM:
            require(j.is_object() && j.size() == 2 && j.contains("code") && j.contains("name") &&
                        j.at("code").is_number_unsigned() &&
                        j.at("code").get<uint64_t>() == f.value &&
                        (f.text == nullptr ? j.at("name").is_null() : j.at("name").is_string()),
                    what);
            return;
        case VELTRAC_KIND_BIT:
            require(j.is_string() && (f.text != nullptr ||
                                      j.get<std::string>() == "bit " + std::to_string(f.value)),
                    what);
            return;
        case VELTRAC_KIND_NULL:
            require(j.is_null(), what);
            return;
        case VELTRAC_KIND_FLAGS:
        case VELTRAC_KIND_LIST:
            require(j.is_array() && j.size() == f.count, what + ": items");
            for (size_t k = 0; k < f.count; ++k)
                match(f.items[k], j[k], what + "/" + std::to_string(k));
            return;
        case VELTRAC_KIND_GROUP:
            members(f.items, f.count, j, 0, what);
            return;
        }
        fault(what + ": kind " + std::to_string(f.kind));
    }

    // The members of object `j` from the `skip`-th on are `fields`, in order
    // and by their keys (a key written twice leaves one member).
    static void members(const veltrac_field *fields, size_t count, const Json &j, size_t skip,
                        const std::string &what) {
        require(j.is_object() && j.size() == skip + count,
                what + ": " + std::to_string(count) + " fields, " +
                    std::to_string(j.is_object() ? j.size() - skip : 0) + " members");
        size_t k = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++k) {
            if (k < skip) continue;
            const veltrac_field &f = fields[k - skip];
            require(it.key() == f.key, what + ": member " + it.key() + ", field " + f.key);
            match(f, it.value(), what + "/" + it.key());
        }
    }

    void json() {
        Block compact;
        veltrac_status st = veltrac_write_json(t_, 0, &compact.text, &compact.size);
        require(st == VELTRAC_OK, "veltrac_write_json: " + status_text(st));
        check_block(compact, "veltrac_write_json");
        require(compact.size <= bound(info_.table_size), "veltrac_write_json: past the bound");
        require(compact.view().ends_with("}\n"), "veltrac_write_json: not ended by a newline");
        const Json doc = parse(compact, "veltrac_write_json");

        Block pretty;
        st = veltrac_write_json(t_, VELTRAC_WRITE_PRETTY, &pretty.text, &pretty.size);
        require(st == VELTRAC_OK, "veltrac_write_json pretty: " + status_text(st));
        check_block(pretty, "veltrac_write_json pretty");
        require(pretty.size <= bound(info_.table_size),
                "veltrac_write_json pretty: past the bound");
        require(parse(pretty, "veltrac_write_json pretty") == doc,
                "the pretty document is not the compact one");

        require(doc.is_object() && doc.size() == 2 && doc.contains("smbios") &&
                    doc.contains("structures"),
                "the document is not {smbios, structures}");
        const Json &smbios = doc.at("smbios");
        require(smbios.is_object() && smbios.size() == 3, "smbios: not its three members");
        require(info_.smbios_version == 0
                    ? smbios.at("version").is_null()
                    : smbios.at("version") == version_text(info_.smbios_version),
                "smbios/version");
        require(smbios.at("structure_count") == count_, "smbios/structure_count");
        require(smbios.at("table_size_bytes") == info_.table_size, "smbios/table_size_bytes");
        const Json &list = doc.at("structures");
        require(list.is_array() && list.size() == count_,
                "structures: not one object a structure of the index");
        for (size_t i = 0; i < count_; ++i) structure_json(i, list[i]);
    }

    void structure_json(size_t i, const Json &in_document) {
        const std::string what = "structures/" + std::to_string(i);
        const veltrac_structure &s = structures_[i];
        const char *name = veltrac_type_name(s.type);
        require(in_document.is_object() && in_document.size() >= 4, what + ": not an object");
        auto it = in_document.begin();
        const char *const header[] = {"handle", "type", "name", "length"};
        for (const char *key : header) {
            require(it.key() == key, what + ": " + key + " is not where the header is");
            ++it;
        }
        require(in_document.at("handle") == s.handle && in_document.at("type") == s.type &&
                    in_document.at("length") == s.length,
                what + ": handle, type or length is not the structure's");
        require(in_document.at("name") == (name != nullptr ? name : "Unknown"), what + ": name");
        members(fields_[i].fields, fields_[i].count, in_document, 4, what);

        for (const unsigned flags : {0u, unsigned{VELTRAC_WRITE_PRETTY}}) {
            Block b;
            const veltrac_status st = veltrac_write_structure_json(t_, i, flags, &b.text, &b.size);
            const std::string writer = "veltrac_write_structure_json(" + std::to_string(i) + ", " +
                                       std::to_string(flags) + ")";
            require(st == VELTRAC_OK, writer + ": " + status_text(st));
            check_block(b, writer);
            require(parse(b, writer) == in_document, writer + ": not the document's object");
        }
    }

    // The dmidecode layout: written whole, within the bound, and its
    // structures' blocks too.
    void dmidecode(unsigned flags) {
        const std::string writer = "veltrac_write_text(" + std::to_string(flags) + ")";
        Block doc;
        veltrac_status st = veltrac_write_text(t_, flags, &doc.text, &doc.size);
        require(st == VELTRAC_OK, writer + ": " + status_text(st));
        check_block(doc, writer);
        require(doc.size <= bound(info_.table_size), writer + ": past the bound");
        // Firmware strings are shown with '.' for every byte past ASCII.
        check_people_text(doc.view(), writer);
        for (size_t i = 0; i < count_; ++i) {
            Block b;
            st = veltrac_write_structure_text(t_, i, flags, &b.text, &b.size);
            require(st == VELTRAC_OK,
                    writer + " of structure " + std::to_string(i) + ": " + status_text(st));
            check_block(b, writer);
        }
    }

    // Every keyword's values: one line for each structure that holds it.
    void keywords() {
        for (const char *const *k = veltrac_keywords(); *k != nullptr; ++k) {
            const std::string what = std::string("veltrac_keyword_values(") + *k + ")";
            Block b;
            size_t lines = 0;
            const veltrac_status st = veltrac_keyword_values(t_, *k, &b.text, &b.size, &lines);
            require(st == VELTRAC_OK, what + ": " + status_text(st));
            check_block(b, what);
            size_t newlines = 0;
            for (const char c : b.view()) newlines += c == '\n' ? 1 : 0;
            require(newlines == lines, what + ": not one line a value");
            require(b.size <= bound(info_.table_size), what + ": past the bound");
        }
    }

    // The text document is its header and the structures' blocks, one
    // after another with a blank line between them.
    void text(unsigned flags) {
        const std::string writer = "veltrac_write_text(" + std::to_string(flags) + ")";
        Block doc;
        veltrac_status st = veltrac_write_text(t_, flags, &doc.text, &doc.size);
        require(st == VELTRAC_OK, writer + ": " + status_text(st));
        check_block(doc, writer);
        require(doc.size <= bound(info_.table_size), writer + ": past the bound");
        check_people_text(doc.view(), writer);
        std::string blocks;
        for (size_t i = 0; i < count_; ++i) {
            const std::string what = "veltrac_write_structure_text(" + std::to_string(i) + ", " +
                                     std::to_string(flags) + ")";
            Block b;
            st = veltrac_write_structure_text(t_, i, flags, &b.text, &b.size);
            require(st == VELTRAC_OK, what + ": " + status_text(st));
            check_block(b, what);
            const veltrac_structure &s = structures_[i];
            const std::string head =
                "Handle 0x" + hex4(s.handle) + ", type " + std::to_string(s.type) + " (";
            require(b.view().starts_with(head) && b.view().ends_with("\n"),
                    what + ": not a block of the structure");
            if (i != 0) blocks += '\n';
            blocks += b.view();
        }
        const std::string_view all = doc.view();
        require(all.ends_with(blocks), writer + ": not the structures' blocks");
        const std::string_view header = all.substr(0, all.size() - blocks.size());
        if ((flags & VELTRAC_WRITE_QUIET) != 0) {
            require(header.empty(), writer + ": a header line");
        } else {
            require(header.ends_with("\n\n") && header.find('\n') == header.size() - 2,
                    writer + ": not one header line");
        }
    }

    const veltrac_table *t_;
    const uint8_t *opened_;
    size_t opened_size_;
    veltrac_table_info info_{};
    size_t count_ = 0;
    const uint8_t *bytes_ = nullptr;
    std::vector<veltrac_structure> structures_;
    std::vector<Fields> fields_;
};

// Runs the checks, turning a finding into its text.
template <typename Check>
std::string checked(Check check) {
    try {
        check();
        return {};
    } catch (const Finding &f) {
        return f.what;
    } catch (const Json::exception &e) {
        return std::string("a document not of the expected shape: ") + e.what();
    }
}

} // namespace

std::string check_table(const uint8_t *data, size_t size) {
    if (size == 0) return {};
    return checked([&] {
        const unsigned flags = data[0] & (VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL);
        const uint32_t version = kTableVersions[(data[0] >> 2) & 7];
        const uint8_t *table = data + 1;
        const size_t n = size - 1;
        veltrac_table *opened = reinterpret_cast<veltrac_table *>(&opened);
        veltrac_status st = veltrac_open_table(table, n, version, flags, &opened);
        if (st != VELTRAC_OK) {
            require(opened == nullptr, "veltrac_open_table failed and left a table");
            require((flags & VELTRAC_OPEN_PARTIAL) == 0 &&
                        (st == VELTRAC_ERR_FORMAT || st == VELTRAC_ERR_TRUNCATED),
                    "veltrac_open_table: " + status_text(st));
            // The whole structures before the fault open with PARTIAL.
            const veltrac_status partial =
                veltrac_open_table(table, n, version, flags | VELTRAC_OPEN_PARTIAL, &opened);
            require(partial == VELTRAC_OK,
                    "veltrac_open_table with PARTIAL: " + status_text(partial));
        }
        std::unique_ptr<veltrac_table, Closer> t(opened);
        veltrac_table_info info{};
        require(veltrac_table_get_info(t.get(), &info) == VELTRAC_OK, "veltrac_table_get_info");
        const unsigned cut = VELTRAC_FAULT_DAMAGED | VELTRAC_FAULT_CUT;
        if (st == VELTRAC_OK && (flags & VELTRAC_OPEN_PARTIAL) == 0)
            require((info.faults & cut) == 0, "a fault let pass without PARTIAL");
        if (st == VELTRAC_ERR_FORMAT)
            require((info.faults & VELTRAC_FAULT_DAMAGED) != 0, "FORMAT without the DAMAGED fault");
        if (st == VELTRAC_ERR_TRUNCATED)
            require((info.faults & VELTRAC_FAULT_CUT) != 0, "TRUNCATED without the CUT fault");
        require(info.source == VELTRAC_SOURCE_RAW && info.table_offset == 0 &&
                    info.smbios_version == version,
                "a raw table's info");
        TableCheck(t.get(), table, n).run();
    });
}

std::string check_dump(const uint8_t *data, size_t size) {
    if (size == 0) return {};
    return checked([&] {
        const unsigned flags = data[0] & (VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL);
        const uint8_t *dump = data + 1;
        const size_t n = size - 1;
        veltrac_table *opened = reinterpret_cast<veltrac_table *>(&opened);
        const veltrac_status st = veltrac_open_dump(dump, n, flags, &opened);
        const std::string text = status_text(st);
        if (st != VELTRAC_OK) {
            require(opened == nullptr, "veltrac_open_dump failed and left a table");
            require(st == VELTRAC_ERR_FORMAT || st == VELTRAC_ERR_CHECKSUM ||
                        st == VELTRAC_ERR_TRUNCATED || st == VELTRAC_ERR_LIMIT,
                    "veltrac_open_dump: " + text);
            return;
        }
        std::unique_ptr<veltrac_table, Closer> t(opened);
        TableCheck(t.get(), dump, n).run();
    });
}

} // namespace veltrac::fuzz
