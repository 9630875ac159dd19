// SPDX-License-Identifier: MIT
// Writes the JSON Schema of the document (schema/veltrac.schema.json) and the
// field reference (docs/fields.md) from the type descriptors themselves.
//
// A describe function decodes bytes; it has no list of its members. This
// program runs each one on synthetic structures through a decoder that
// records, and gathers every member the runs emit: its key, its kinds, its
// unit, whether it was ever null, the enumeration and bit tables it names,
// and the first revision length that holds it (which gives the SMBIOS version
// that added it). Branches that depend on values are reached by changing
// each byte of the structure through all 256 values on all-zero, all-ones
// and random images, with a full string set and with one string, at each
// revision's length and at the longest length a structure can have.
//
// The structures of the tables given after the two files (the samples and
// the vendor dumps the tests share) are base images too.
//
//   veltrac_generate_schema SCHEMA_FILE FIELDS_FILE [TABLE]...

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "fields/model.hpp"
#include "fields/registry.hpp"
#include "fields/vendor.hpp"
#include "table/table.hpp"
#include "veltrac_table.h"

namespace {

using veltrac::model::BitTable;
using veltrac::model::EnumTable;
using veltrac::model::Kind;
using veltrac::model::Node;
using veltrac::model::Unit;

// ---------------------------------------------------------------------------
// What the runs find.

// An enumeration's named codes: one code or a range, each with its name.
struct Code {
    uint32_t code;
    uint32_t last;
    std::string name;
    // The code is also seen without a name: one member that names codes of
    // two tables (chosen by another bit) may name a code in one only.
    bool or_null = false;
    bool operator<(const Code &o) const {
        return code != o.code ? code < o.code : (last != o.last ? last < o.last : name < o.name);
    }
    bool operator==(const Code &o) const = default;
};

std::vector<Code> codes_of(const EnumTable &t) {
    std::vector<Code> codes;
    for (uint32_t c = 0; c < t.dense_count; ++c) {
        if (t.dense[c].text != nullptr) codes.push_back({c, c, t.dense[c].text});
    }
    for (uint32_t i = 0; i < t.sparse_count; ++i) {
        const auto &e = t.sparse[i];
        if (e.name.text != nullptr)
            codes.push_back({e.code, e.last > e.code ? e.last : e.code, e.name.text});
    }
    return codes;
}

struct Bit {
    uint32_t bit;
    std::string name;
    bool operator<(const Bit &o) const { return bit != o.bit ? bit < o.bit : name < o.name; }
    bool operator==(const Bit &o) const = default;
};

std::vector<Bit> bits_of(const BitTable &t) {
    std::vector<Bit> bits;
    for (uint32_t b = 0; b < t.count; ++b) {
        if (t.names[b].text != nullptr) bits.push_back({b, t.names[b].text});
    }
    return bits;
}

struct Member;
std::vector<std::vector<Code>> code_lists(const Member &m);

// The revision of the members the library adds to every structure (the
// fix-ups it read it with), which no SMBIOS version defines.
constexpr size_t kLibraryMember = SIZE_MAX - 1;

struct Member {
    std::string key;   // empty for a list's items
    std::string label; // the first label seen
    uint32_t kinds = 0;
    std::set<Unit> units;
    std::vector<EnumTable> enums;
    // The codes and names of an enumeration whose describe function names
    // its codes itself, as the runs saw them (each byte value is seen).
    std::map<uint32_t, std::set<std::string>> named_codes;
    std::set<uint32_t> unnamed_codes;
    bool named_by_describe = false;
    std::vector<BitTable> bits;
    size_t revision = SIZE_MAX;   // the first revision whose length holds it
    std::vector<Member> members;  // a group's
    std::unique_ptr<Member> item; // a list's

    bool has(Kind k) const { return (kinds & (1u << static_cast<unsigned>(k))) != 0; }
};

bool same(const EnumTable &a, const EnumTable &b) {
    return a.dense == b.dense && a.dense_count == b.dense_count && a.sparse == b.sparse &&
           a.sparse_count == b.sparse_count;
}
bool same(const BitTable &a, const BitTable &b) { return a.names == b.names && a.count == b.count; }

template <typename Table>
void add_table(std::vector<Table> &tables, const Table &t) {
    for (const Table &known : tables) {
        if (same(known, t)) return;
    }
    tables.push_back(t);
}

// The named codes of each enumeration a member names, sorted.
std::vector<std::vector<Code>> code_lists(const Member &m) {
    std::vector<std::vector<Code>> lists;
    for (const EnumTable &e : m.enums) {
        std::vector<Code> codes = codes_of(e);
        std::sort(codes.begin(), codes.end());
        lists.push_back(std::move(codes));
    }
    if (m.named_by_describe) {
        // Runs of codes with one name become a range.
        std::vector<Code> codes;
        for (const auto &[code, names] : m.named_codes) {
            const bool or_null = m.unnamed_codes.count(code) != 0;
            for (const std::string &name : names) {
                Code *run = nullptr;
                for (Code &c : codes) {
                    if (c.last + 1 == code && c.name == name && c.or_null == or_null) run = &c;
                }
                if (run != nullptr && names.size() == 1) {
                    run->last = code;
                } else {
                    codes.push_back({code, code, name, or_null});
                }
            }
        }
        std::sort(codes.begin(), codes.end());
        lists.push_back(std::move(codes));
    }
    return lists;
}

// The tables the nodes of one run name, by node index. The tables are
// copied: a describe function may hand over a temporary view of its arrays.
class TableRecorder final : public veltrac::model::Recorder {
public:
    struct Enumeration {
        size_t node;
        bool has_table; // false: the describe function named the code
        EnumTable table;
    };

    void enumeration(size_t node, const EnumTable *table) override {
        enums_.push_back({node, table != nullptr, table != nullptr ? *table : EnumTable{}});
    }
    void flags(size_t node, const BitTable &table) override { bits_.emplace_back(node, table); }
    void clear() {
        enums_.clear();
        bits_.clear();
    }
    const Enumeration *enum_at(size_t node) const {
        for (const Enumeration &e : enums_) {
            if (e.node == node) return &e;
        }
        return nullptr;
    }
    const BitTable *bits_at(size_t node) const {
        for (const auto &[n, t] : bits_) {
            if (n == node) return &t;
        }
        return nullptr;
    }
    // What the run's shape depends on beyond its nodes: the tables, and the
    // codes and names of the enumerations without one.
    uint64_t hash(uint64_t h, const veltrac::model::Nodes &nodes) const {
        // Each part is mixed in on its own: a code XORed with its name's
        // address collides with other codes of the same table (8 ^ p8 can be
        // 7 ^ p7), and which ones collide changed with the build's layout.
        const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3u; };
        for (const Enumeration &e : enums_) {
            if (e.has_table) {
                mix(reinterpret_cast<uintptr_t>(e.table.dense));
                mix(reinterpret_cast<uintptr_t>(e.table.sparse));
            } else {
                mix(nodes[e.node].value);
                mix(reinterpret_cast<uintptr_t>(nodes[e.node].text));
            }
        }
        for (const auto &[n, t] : bits_)
            h = (h ^ reinterpret_cast<uintptr_t>(t.names)) * 0x100000001b3u;
        return h;
    }

private:
    std::vector<Enumeration> enums_;
    std::vector<std::pair<size_t, BitTable>> bits_;
};

// What a run decodes: a standard structure (no vendor descriptor) or a
// vendor's, on a machine of that vendor.
struct Platform {
    const veltrac::TypeDescriptor *vendor = nullptr;
    veltrac::model::Platform platform{};
    bool full = true; // every image varied, or the base images alone
};

class Gatherer {
public:
    explicit Gatherer(std::vector<Member> &top) : top_(top) {}

    // Runs `describe` on one image; true when the run brought out a member
    // no run before it did.
    // A standard structure goes through the describe entry the documents
    // use; a vendor structure through its descriptor, whatever its
    // signature tests would say of synthetic bytes.
    bool run(const uint8_t *image, uint8_t length, const char *strings, size_t strings_size,
             const Platform &platform, size_t revision) {
        nodes_.clear();
        recorder_.clear();
        const veltrac::model::View view(image, length, strings, strings_size, 0x030800,
                                        platform.platform);
        if (platform.vendor == nullptr) {
            veltrac::model::describe(view, nodes_, &recorder_);
        } else {
            nodes_.clear();
            veltrac::model::Decoder decoder(view, nodes_, &recorder_);
            veltrac::model::describe_vendor(decoder, *platform.vendor);
            decoder.finish();
        }
        // Most runs emit the members of an earlier one with other values:
        // only a run of a new shape (for its revision) is gathered.
        uint64_t h = 0xcbf29ce484222325u;
        for (const Node &n : nodes_) {
            h = (h ^ reinterpret_cast<uintptr_t>(n.key)) * 0x100000001b3u;
            h = (h ^ (static_cast<uint64_t>(n.kind) | static_cast<uint64_t>(n.unit) << 8 |
                      static_cast<uint64_t>(n.span) << 16)) *
                0x100000001b3u;
        }
        h = recorder_.hash(h, nodes_);
        if (!shapes_.insert(h ^ (revision + 1) * 0x9E3779B97F4A7C15u).second) return false;
        revision_ = revision;
        const size_t before = new_members_;
        members(top_, nodes_.begin(), nodes_.end(), true);
        return new_members_ != before;
    }

private:
    void members(std::vector<Member> &into, const Node *n, const Node *end, bool top) {
        size_t previous = SIZE_MAX;
        for (; n < end; n += n->span) {
            const std::string key(n->key != nullptr ? n->key : "", n->key_size);
            size_t at = 0;
            while (at < into.size() && into[at].key != key) ++at;
            if (at == into.size()) {
                // A member first seen here goes after the one before it in
                // this run, so that the members keep the structure's order.
                at = previous == SIZE_MAX ? 0 : previous + 1;
                into.insert(into.begin() + static_cast<std::ptrdiff_t>(at), Member{});
                ++new_members_;
                into[at].key = key;
            }
            previous = at;
            if (top) into[at].revision = std::min(into[at].revision, revision_);
            value(into[at], n);
        }
    }

    void value(Member &m, const Node *n) {
        if (m.label.empty() && n->label != nullptr) m.label.assign(n->label, n->label_size);
        m.kinds |= 1u << static_cast<unsigned>(n->kind);
        if (n->unit != Unit::None) m.units.insert(n->unit);
        const auto index = static_cast<size_t>(n - nodes_.begin());
        switch (n->kind) {
        case Kind::Enum:
            if (const auto *e = recorder_.enum_at(index)) {
                if (e->has_table) {
                    add_table(m.enums, e->table);
                } else {
                    m.named_by_describe = true;
                    const auto code = static_cast<uint32_t>(n->value);
                    if (n->text != nullptr) {
                        m.named_codes[code].insert(std::string(n->text, n->size));
                    } else {
                        m.unnamed_codes.insert(code);
                    }
                }
            }
            break;
        case Kind::Flags:
            if (const BitTable *t = recorder_.bits_at(index)) add_table(m.bits, *t);
            break;
        case Kind::Group:
            members(m.members, n + 1, n + n->span, false);
            break;
        case Kind::List:
            for (const Node *c = n + 1; c < n + n->span; c += c->span) {
                if (!m.item) m.item = std::make_unique<Member>();
                value(*m.item, c);
            }
            break;
        default:
            break;
        }
    }

    std::vector<Member> &top_;
    veltrac::model::Nodes nodes_;
    TableRecorder recorder_;
    size_t revision_ = 0;
    size_t new_members_ = 0;
    std::unordered_set<uint64_t> shapes_;
};

// The codes of 0x100 to 0xFFFF that the enumerations of `m` name.
void collect_word_codes(const Member &m, std::set<uint32_t> &codes) {
    for (const auto &list : code_lists(m)) {
        for (const Code &c : list) {
            if (c.code >= 0x100 && c.code <= 0xFFFF) codes.insert(c.code);
            if (c.last != c.code && c.last >= 0x100 && c.last <= 0xFFFF) codes.insert(c.last);
        }
    }
    for (const Member &c : m.members) collect_word_codes(c, codes);
    if (m.item) collect_word_codes(*m.item, codes);
}

// A small deterministic generator, so that the output never changes from
// one run to the next.
struct Random {
    uint64_t state;
    uint8_t next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint8_t>(state >> 56);
    }
};

struct TypeFields {
    unsigned type;
    std::string name;
    const veltrac::model::Revisions *revisions;
    std::vector<Member> members;
    // A vendor structure's descriptor, the names of the vendors whose
    // tables hold it and the titles it may have.
    const veltrac::TypeDescriptor *vendor = nullptr;
    std::vector<std::string> vendors;
    std::vector<std::string> titles;
};

// Every member of one structure type.
// Every member of one structure type, or of one vendor structure on each
// of `platforms`.
// A structure of a table given to the generator, as a base image of its
// own: what no synthetic image reaches (a signature, a layout its vendor
// tells by a magic number) is in real tables.
struct Seed {
    std::vector<uint8_t> image;
    std::string strings;
    veltrac::model::Platform platform;
};

void scan(TypeFields &t, const std::vector<Platform> &platforms, const std::vector<Seed> &seeds) {
    // 255 strings, so that every string number finds one.
    std::string strings;
    for (unsigned i = 1; i <= 255; ++i) strings += "String " + std::to_string(i) + '\0';
    strings += '\0';
    const unsigned type = t.type;
    Gatherer g(t.members);
    std::vector<uint8_t> lengths;
    const size_t revision_count = t.revisions->size();
    for (size_t r = 0; r < revision_count; ++r) lengths.push_back(t.revisions->at[r].length);
    // A vendor structure's shortest decoded length, then the longest.
    if (t.vendor != nullptr && t.vendor->min_length > 4 && t.vendor->min_length < 255)
        lengths.push_back(t.vendor->min_length);
    lengths.push_back(255);
    Random random{0x5eed0000u + type};
    std::vector<uint32_t> words = {0x7FFF, 0x8000, 0xFFFE};
    for (size_t r = 0; r < lengths.size(); ++r) {
        // The codes past one byte of the enumerations seen so far.
        std::set<uint32_t> codes(words.begin(), words.end());
        for (const Member &m : t.members) collect_word_codes(m, codes);
        words.assign(codes.begin(), codes.end());
        const uint8_t length = lengths[r];
        // All zeros, all ones, all 0xFE (the value that sends many fields to
        // a second one) and random bytes with every string number found; all
        // ones and random bytes again with one string, so that lists of
        // strings run past the string set; all 'A', for bytes that hold text.
        struct Base {
            std::array<uint8_t, 255> image;
            bool few;
            bool spawned;
        };
        std::vector<Base> bases;
        for (int b = 0; b < 8; ++b) {
            Base base{{}, b >= 5 && b < 7, false};
            for (auto &x : base.image) {
                x = b == 0             ? 0x00
                    : b == 1 || b == 5 ? 0xFF
                    : b == 2           ? 0xFE
                    : b == 7           ? 'A'
                                       : random.next();
            }
            bases.push_back(base);
        }
        // A value that brings out a member no run had seen before becomes a
        // base of its own, so that a member behind two conditions (a
        // processor family word and a characteristics bit) is reached too.
        size_t spawned = 0;
        for (size_t k = 0; k < bases.size() * platforms.size(); ++k) {
            const Platform &platform = platforms[k % platforms.size()];
            const size_t b = k / platforms.size();
            if (!platform.full && bases[b].spawned) continue;
            // A standard structure past its revisions' lengths adds only
            // list entries: zeros, ones and one random image show them.
            const bool longest = t.vendor == nullptr && r == revision_count;
            if (longest && b != 0 && b != 1 && b != 3 && b != 5) continue;
            const char *set = bases[b].few ? "String 1\0" : strings.data();
            const size_t set_size = bases[b].few ? 10 : strings.size();
            std::array<uint8_t, 255> image = bases[b].image;
            image[0] = static_cast<uint8_t>(type);
            image[1] = length;
            image[2] = 0x34;
            image[3] = 0x12;
            g.run(image.data(), length, set, set_size, platform, r);
            if (b == 0 && platform.vendor == nullptr) {
                // A length the walk fixed, as the documents show it: the
                // members this adds are the library's, of no SMBIOS version.
                image[1] = static_cast<uint8_t>(length + 1);
                g.run(image.data(), length, set, set_size, platform, kLibraryMember);
                image[1] = length;
            }
            if (!platform.full) continue;
            auto varied = [&] {
                if (g.run(image.data(), length, set, set_size, platform, r) && !bases[b].spawned &&
                    !longest && spawned < 16) {
                    ++spawned;
                    bases.push_back({image, bases[b].few, true});
                }
            };
            // Past the revisions' lengths only lists go on: the first of
            // their entries stand for the rest.
            const size_t vary = r < revision_count ? length : std::min<size_t>(length, 0x40);
            for (size_t offset = 4; offset < vary; ++offset) {
                const uint8_t kept = image[offset];
                for (unsigned v = 0; v < 256; ++v) {
                    image[offset] = static_cast<uint8_t>(v);
                    varied();
                }
                image[offset] = kept;
            }
            // Words set to the codes above 255 of the type's enumerations
            // (processor family 2, ...) and to the usual special values.
            for (size_t offset = 4; offset + 1 < vary; ++offset) {
                const uint8_t kept0 = image[offset];
                const uint8_t kept1 = image[offset + 1];
                for (uint32_t w : words) {
                    image[offset] = static_cast<uint8_t>(w);
                    image[offset + 1] = static_cast<uint8_t>(w >> 8);
                    varied();
                }
                image[offset] = kept0;
                image[offset + 1] = kept1;
            }
        }
    }
    // The revision of a structure of `length` bytes: the first whose length
    // holds it.
    auto revision_of = [&](size_t length) {
        size_t r = 0;
        while (r < revision_count && t.revisions->at[r].length < length) ++r;
        return r;
    };
    // Every length, on plain images: fields that one length alone has.
    for (size_t length = 4; length <= 255; ++length) {
        for (const Platform &platform : platforms) {
            for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{'A'}}) {
                std::array<uint8_t, 255> image;
                image.fill(fill);
                image[0] = static_cast<uint8_t>(type);
                image[1] = static_cast<uint8_t>(length);
                image[2] = 0x34;
                image[3] = 0x12;
                g.run(image.data(), static_cast<uint8_t>(length), strings.data(), strings.size(),
                      platform, revision_of(length));
            }
        }
    }
    // The seeds, each byte through every value.
    for (const Seed &seed : seeds) {
        std::vector<uint8_t> image = seed.image;
        const auto length = static_cast<uint8_t>(image.size());
        Platform platform = platforms.front();
        platform.platform = seed.platform;
        const size_t r = revision_of(length);
        g.run(image.data(), length, seed.strings.data(), seed.strings.size(), platform, r);
        for (size_t offset = 4; offset < std::min<size_t>(length, 0x40); ++offset) {
            const uint8_t kept = image[offset];
            for (unsigned v = 0; v < 256; ++v) {
                image[offset] = static_cast<uint8_t>(v);
                g.run(image.data(), length, seed.strings.data(), seed.strings.size(), platform, r);
            }
            image[offset] = kept;
        }
    }
}

TypeFields gather(unsigned type, const std::vector<Seed> &seeds) {
    const veltrac::TypeDescriptor &row = veltrac::descriptor_for(type);
    TypeFields t{type, row.name.text, &row.revisions, {}, nullptr, {}, {}};
    scan(t, {Platform{}}, seeds);
    return t;
}

// The vendors whose descriptors are `descriptor`'s.
std::vector<veltrac::vendor::Vendor> vendors_of(const veltrac::TypeDescriptor &descriptor) {
    using veltrac::vendor::Vendor;
    std::vector<Vendor> found;
    for (unsigned v = 1; v <= static_cast<unsigned>(Vendor::Lenovo); ++v) {
        const auto vendor = static_cast<Vendor>(v);
        const char *name = veltrac::vendor::descriptor_vendor(veltrac::vendor::family_of(vendor));
        if (name != nullptr && std::strcmp(name, descriptor.vendor) == 0) found.push_back(vendor);
    }
    return found;
}

// Every member of one vendor structure: on a machine of its first vendor,
// of every HP/HPE generation and with either processor ID style, since its
// fields may depend on them.
TypeFields gather_vendor(const veltrac::TypeDescriptor &d, const std::vector<Seed> &seeds) {
    static const veltrac::model::Revisions kNone{};
    TypeFields t{d.type, "OEM-specific", &kNone, {}, &d, {}, {}};
    const std::vector<veltrac::vendor::Vendor> vendors = vendors_of(d);
    for (veltrac::vendor::Vendor v : vendors) {
        const std::string name = veltrac::vendor::name_of(v);
        t.vendors.push_back(name);
        const std::string title(d.name.text, d.name.size);
        t.titles.push_back(d.prefixed ? name + " " + title : title);
    }
    std::vector<Platform> platforms;
    const bool generations =
        veltrac::vendor::family_of(vendors.at(0)) == veltrac::vendor::Family::HpHpe;
    const unsigned last = generations ? static_cast<unsigned>(veltrac::vendor::Generation::G11) : 0;
    for (unsigned g = generations ? 1 : 0; g <= last; ++g) {
        for (unsigned style = 1; style <= 2; ++style) {
            // Every image on the oldest generation with Intel's processor ID
            // and the newest with AMD's (once, without generations); the
            // base images alone on the others.
            const bool full =
                generations ? (g == 1 && style == 1) || (g == last && style == 2) : style == 1;
            Platform p{&d, {}, full};
            p.platform.vendor = static_cast<uint8_t>(vendors.at(0));
            p.platform.generation = static_cast<uint8_t>(g);
            p.platform.cpuid_style = static_cast<uint8_t>(style);
            platforms.push_back(p);
        }
    }
    scan(t, platforms, seeds);
    return t;
}

// ---------------------------------------------------------------------------
// A JSON value with ordered members, written in a stable layout.

struct Json {
    enum class T { Null, Bool, Int, Str, Arr, Obj } t = T::Null;
    bool b = false;
    long long i = 0;
    unsigned long long u = 0;
    bool is_unsigned = false;
    std::string s;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    Json() = default;
    Json(const char *v) : t(T::Str), s(v) {}
    Json(std::string v) : t(T::Str), s(std::move(v)) {}
    Json(bool v) : t(T::Bool), b(v) {}
    Json(int v) : t(T::Int), i(v) {}
    Json(long long v) : t(T::Int), i(v) {}
    Json(unsigned v) : t(T::Int), i(v) {}
    static Json unsigned_int(unsigned long long v) {
        Json j;
        j.t = T::Int;
        j.u = v;
        j.is_unsigned = true;
        return j;
    }
    static Json array() {
        Json j;
        j.t = T::Arr;
        return j;
    }
    static Json object() {
        Json j;
        j.t = T::Obj;
        return j;
    }
    Json &set(std::string key, Json v) {
        for (auto &m : members) {
            if (m.first == key) {
                m.second = std::move(v);
                return *this;
            }
        }
        members.emplace_back(std::move(key), std::move(v));
        return *this;
    }
    Json &at(const std::string &key) {
        for (auto &m : members) {
            if (m.first == key) return m.second;
        }
        throw std::logic_error("no member " + key);
    }
    Json &push(Json v) {
        items.push_back(std::move(v));
        return *this;
    }
};

void quote(std::string &out, const std::string &s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void compact(std::string &out, const Json &j) {
    switch (j.t) {
    case Json::T::Null:
        out += "null";
        break;
    case Json::T::Bool:
        out += j.b ? "true" : "false";
        break;
    case Json::T::Int:
        out += j.is_unsigned ? std::to_string(j.u) : std::to_string(j.i);
        break;
    case Json::T::Str:
        quote(out, j.s);
        break;
    case Json::T::Arr:
        out += '[';
        for (size_t k = 0; k < j.items.size(); ++k) {
            if (k != 0) out += ", ";
            compact(out, j.items[k]);
        }
        out += ']';
        break;
    case Json::T::Obj:
        out += '{';
        for (size_t k = 0; k < j.members.size(); ++k) {
            if (k != 0) out += ", ";
            quote(out, j.members[k].first);
            out += ": ";
            compact(out, j.members[k].second);
        }
        out += '}';
        break;
    }
}

// Pretty, but a value that fits on its line stays on one line.
void pretty(std::string &out, const Json &j, size_t indent, size_t used) {
    std::string one;
    compact(one, j);
    if (indent + used + one.size() <= 100 || (j.t != Json::T::Arr && j.t != Json::T::Obj)) {
        out += one;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (j.t == Json::T::Arr) {
        out += "[\n";
        for (size_t k = 0; k < j.items.size(); ++k) {
            out += pad;
            pretty(out, j.items[k], indent + 2, 0);
            out += k + 1 < j.items.size() ? ",\n" : "\n";
        }
    } else {
        out += "{\n";
        for (size_t k = 0; k < j.members.size(); ++k) {
            out += pad;
            std::string key;
            quote(key, j.members[k].first);
            out += key + ": ";
            pretty(out, j.members[k].second, indent + 2, key.size() + 2);
            out += k + 1 < j.members.size() ? ",\n" : "\n";
        }
    }
    out += std::string(indent, ' ');
    out += j.t == Json::T::Arr ? ']' : '}';
}

// ---------------------------------------------------------------------------
// The schema.

std::string version_text(uint32_t v) {
    std::string s = std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF);
    if ((v & 0xFF) != 0) s += "." + std::to_string(v & 0xFF);
    return s;
}

const char *unit_symbol(const Member &m) {
    if (m.has(Kind::Size)) return "bytes";
    for (Unit u : m.units) {
        if (const char *s = veltrac::model::unit_info(u).symbol) return s;
    }
    return nullptr;
}

bool nullable(const Member &m) { return m.has(Kind::Null); }

// The JSON types of a member, for the reference.
std::string json_types(const Member &m) {
    std::vector<std::string> t;
    auto add = [&](const char *s) {
        if (std::find(t.begin(), t.end(), s) == t.end()) t.push_back(s);
    };
    for (unsigned k = 0; k <= static_cast<unsigned>(Kind::Null); ++k) {
        if (!m.has(static_cast<Kind>(k))) continue;
        switch (static_cast<Kind>(k)) {
        case Kind::Integer:
        case Kind::Signed:
        case Kind::Handle:
        case Kind::Size:
            add("integer");
            break;
        case Kind::Boolean:
            add("boolean");
            break;
        case Kind::String:
        case Kind::Text:
            add("string");
            break;
        case Kind::Uuid:
            add("string (UUID)");
            break;
        case Kind::Bytes:
            add("string (hex bytes)");
            break;
        case Kind::Enum:
            add("enumeration");
            break;
        case Kind::Flags:
            add("flags");
            break;
        case Kind::List:
            add("array");
            break;
        case Kind::Group:
            add("object");
            break;
        case Kind::Bit:
        case Kind::Null:
            break;
        }
    }
    std::string s;
    for (const auto &x : t) s += (s.empty() ? "" : ", ") + x;
    return s.empty() ? "null" : s;
}

Json def_ref(const std::string &name) { return Json::object().set("$ref", "#/$defs/" + name); }

class SchemaWriter {
public:
    Json defs = Json::object();

    // The definition of one structure type.
    Json structure(const TypeFields &t) {
        Json props = Json::object();
        props.set("handle", Json::object().set("$ref", "#/$defs/handle"));
        props.set("type", Json::object().set("const", t.type));
        props.set("name", Json::object().set("const", t.name));
        props.set("length", Json::object().set("$ref", "#/$defs/length"));
        for (const Member &m : t.members) props.set(m.key, member(t, m, m.key, true));
        Json def = Json::object();
        def.set("title", t.name);
        def.set("type", "object");
        def.set("additionalProperties", false);
        def.set("properties", std::move(props));
        return def;
    }

private:
    Json member(const TypeFields &t, const Member &m, const std::string &path, bool top) {
        std::vector<Json> alternatives;
        for (unsigned k = 0; k < static_cast<unsigned>(Kind::Null); ++k) {
            const auto kind = static_cast<Kind>(k);
            if (!m.has(kind)) continue;
            Json a = value(t, m, kind, path);
            if (a.t == Json::T::Null) continue;
            std::string text;
            compact(text, a);
            bool seen = false;
            for (const Json &b : alternatives) {
                std::string other;
                compact(other, b);
                seen = seen || other == text;
            }
            if (!seen) alternatives.push_back(std::move(a));
        }
        Json s = Json::object();
        if (!m.label.empty()) s.set("title", m.label);
        if (alternatives.empty()) {
            s.set("type", "null");
        } else if (alternatives.size() == 1 && !nullable(m)) {
            for (auto &kv : alternatives[0].members) s.set(kv.first, kv.second);
        } else {
            Json any = Json::array();
            for (auto &a : alternatives) any.push(std::move(a));
            if (nullable(m)) any.push(Json::object().set("type", "null"));
            s.set("anyOf", std::move(any));
        }
        if (const char *unit = unit_symbol(m)) s.set("x-unit", unit);
        if (top && t.revisions != nullptr && m.revision < t.revisions->size())
            s.set("x-since", version_text(t.revisions->at[m.revision].version));
        return s;
    }

    Json value(const TypeFields &t, const Member &m, Kind kind, const std::string &path) {
        switch (kind) {
        case Kind::Integer:
        case Kind::Size:
            return Json::object().set("$ref", "#/$defs/unsigned");
        case Kind::Signed:
            return Json::object().set("$ref", "#/$defs/signed");
        case Kind::Handle:
            return Json::object().set("$ref", "#/$defs/handle");
        case Kind::Boolean:
            return Json::object().set("type", "boolean");
        case Kind::String:
        case Kind::Text:
            return Json::object().set("type", "string");
        case Kind::Uuid:
            return Json::object().set("$ref", "#/$defs/uuid");
        case Kind::Bytes:
            return Json::object().set("$ref", "#/$defs/hex");
        case Kind::Enum:
            return tables(code_lists(m), "enumeration", t, path,
                          [this](const std::vector<Code> &codes, const std::string &name) {
                              return enumeration(codes, name);
                          });
        case Kind::Flags:
            return tables(
                m.bits, "flags", t, path,
                [this](const BitTable &b, const std::string &name) { return flags(b, name); });
        case Kind::List: {
            Json a = Json::object().set("type", "array");
            if (m.item) a.set("items", member(t, *m.item, path, false));
            return a;
        }
        case Kind::Group: {
            Json props = Json::object();
            for (const Member &c : m.members)
                props.set(c.key, member(t, c, path + "." + c.key, false));
            return Json::object()
                .set("type", "object")
                .set("additionalProperties", false)
                .set("properties", std::move(props));
        }
        case Kind::Bit:
        case Kind::Null:
            break;
        }
        return Json();
    }

    static std::string def_name(const TypeFields &t, const std::string &path) {
        std::string name = "type" + std::to_string(t.type) + "_";
        for (char c : path) name += c == '.' ? '_' : c;
        return name;
    }

    // A member that names one of several tables (chosen by a bit of the
    // structure) is any of their definitions.
    template <typename Table, typename Define>
    Json tables(const std::vector<Table> &all, const char *kind_name, const TypeFields &t,
                const std::string &path, Define define) {
        // Never without a table: every enumeration and flags node is told to
        // the recorder. Should one be, the member is still any such value.
        if (all.empty()) return def_ref(kind_name);
        std::vector<std::string> names;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string name =
                def_name(t, path) + (i == 0 ? "" : "_" + std::to_string(i + 1));
            names.push_back(define(all[i], name));
        }
        if (names.size() == 1) return def_ref(names.front());
        Json any = Json::array();
        for (const std::string &n : names) any.push(def_ref(n));
        return Json::object().set("anyOf", std::move(any));
    }

    // One definition per distinct enumeration, named after its first user.
    std::string enumeration(std::vector<Code> codes, const std::string &name) {
        for (const auto &[known, known_name] : enum_defs_) {
            if (known == codes) return known_name;
        }

        Json any = Json::array();
        Json named = Json::array();
        for (const Code &c : codes) {
            Json code = c.last == c.code
                            ? Json::object().set("const", c.code)
                            : Json::object().set("minimum", c.code).set("maximum", c.last);
            Json name_value =
                c.or_null ? Json::object().set("enum", Json::array().push(c.name).push(Json()))
                          : Json::object().set("const", c.name);
            any.push(Json::object().set(
                "properties",
                Json::object().set("code", std::move(code)).set("name", std::move(name_value))));
            if (c.last == c.code) {
                named.push(Json(c.code));
            } else {
                named.push(Json::object().set("minimum", c.code).set("maximum", c.last));
            }
        }
        // A code that no version names has a null name.
        Json unnamed_code = Json::object();
        Json ranges = Json::array();
        Json singles = Json::array();
        for (const Json &n : named.items) (n.t == Json::T::Int ? singles : ranges).push(n);
        Json excluded = Json::array();
        if (!singles.items.empty()) excluded.push(Json::object().set("enum", std::move(singles)));
        for (Json &r : ranges.items) excluded.push(std::move(r));
        if (!excluded.items.empty())
            unnamed_code.set("not", Json::object().set("anyOf", std::move(excluded)));
        any.push(
            Json::object().set("properties", Json::object()
                                                 .set("code", std::move(unnamed_code))
                                                 .set("name", Json::object().set("type", "null"))));
        Json def = Json::object();
        def.set("type", "object");
        def.set("required", Json::array().push("code").push("name"));
        def.set("additionalProperties", false);
        def.set("properties",
                Json::object()
                    .set("code", Json::object().set("$ref", "#/$defs/unsigned"))
                    .set("name",
                         Json::object().set("type", Json::array().push("string").push("null"))));
        def.set("anyOf", std::move(any));
        defs.set(name, std::move(def));
        enum_defs_.emplace_back(std::move(codes), name);
        return name;
    }

    std::string flags(const BitTable &table, const std::string &name) {
        std::vector<Bit> bits = bits_of(table);
        std::sort(bits.begin(), bits.end());
        bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
        for (const auto &[known, known_name] : bit_defs_) {
            if (known == bits) return known_name;
        }

        Json names = Json::array();
        std::set<std::string> seen;
        for (const Bit &b : bits) {
            if (seen.insert(b.name).second) names.push(Json(b.name));
        }
        Json def = Json::object();
        def.set("type", "array");
        def.set("uniqueItems", true);
        // The names of the bits set; a bit without a name as "bit N".
        def.set("items",
                Json::object().set("anyOf",
                                   Json::array()
                                       .push(Json::object().set("enum", std::move(names)))
                                       .push(Json::object().set("$ref", "#/$defs/unnamed_bit"))));
        defs.set(name, std::move(def));
        bit_defs_.emplace_back(std::move(bits), name);
        return name;
    }

    std::vector<std::pair<std::vector<Code>, std::string>> enum_defs_;
    std::vector<std::pair<std::vector<Bit>, std::string>> bit_defs_;
};

Json integer_range(Json minimum, Json maximum) {
    return Json::object()
        .set("type", "integer")
        .set("minimum", std::move(minimum))
        .set("maximum", std::move(maximum));
}

// The definitions every structure shares, and the table's summary.
void fixed_defs(Json &defs) {
    defs.set("unsigned", integer_range(0, Json::unsigned_int(UINT64_MAX)));
    defs.set("signed", integer_range(Json(static_cast<long long>(INT64_MIN)),
                                     Json(static_cast<long long>(INT64_MAX))));
    defs.set("handle", integer_range(0, 65535));
    defs.set("length", integer_range(4, 255));
    defs.set("uuid",
             Json::object()
                 .set("description", "The UUID's standard text form, lower-case")
                 .set("type", "string")
                 .set("pattern", "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    defs.set("hex", Json::object()
                        .set("description", "Bytes in lower-case hexadecimal")
                        .set("type", "string")
                        .set("pattern", "^([0-9a-f]{2})*$"));
    defs.set("enumeration",
             Json::object()
                 .set("description", "A code and its name, null for a code no version names")
                 .set("type", "object")
                 .set("required", Json::array().push("code").push("name"))
                 .set("additionalProperties", false)
                 .set("properties",
                      Json::object()
                          .set("code", def_ref("unsigned"))
                          .set("name", Json::object().set(
                                           "type", Json::array().push("string").push("null")))));
    defs.set("flags", Json::object()
                          .set("description", "The names of the bits set")
                          .set("type", "array")
                          .set("uniqueItems", true)
                          .set("items", Json::object().set("type", "string")));
    defs.set("unnamed_bit", Json::object()
                                .set("description", "A bit set that no SMBIOS version names")
                                .set("type", "string")
                                .set("pattern", "^bit ([0-9]|[1-5][0-9]|6[0-3])$"));
    Json version =
        Json::object()
            .set("description", "major.minor.docrev, null when the table was opened "
                                "without a version")
            .set("anyOf", Json::array()
                              .push(Json::object()
                                        .set("type", "string")
                                        .set("pattern", "^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})"
                                                        "\\.(0|[1-9][0-9]{0,2})$"))
                              .push(Json::object().set("type", "null")));
    defs.set(
        "smbios",
        Json::object()
            .set("description", "The table's summary")
            .set("type", "object")
            .set("required",
                 Json::array().push("version").push("structure_count").push("table_size_bytes"))
            .set("additionalProperties", false)
            .set("properties",
                 Json::object()
                     .set("version", std::move(version))
                     .set("structure_count", integer_range(0, Json::unsigned_int(UINT64_MAX)))
                     .set("table_size_bytes", integer_range(0, 268435456).set("x-unit", "bytes"))));
    defs.set("raw_type",
             Json::object()
                 .set("description",
                      "Types kept as their bytes and strings: the types no SMBIOS "
                      "version defines (47 to 125), Inactive (126) and the OEM types "
                      "(128 to 255)")
                 .set("anyOf", Json::array()
                                   .push(Json::object().set("minimum", 47).set("maximum", 126))
                                   .push(Json::object().set("minimum", 128))));
    defs.set(
        "raw",
        Json::object()
            .set("title", "A structure kept as its bytes and strings")
            .set("type", "object")
            .set("required", Json::array().push("bytes").push("strings"))
            .set("additionalProperties", false)
            .set("properties",
                 Json::object()
                     .set("handle", def_ref("handle"))
                     .set("type", def_ref("raw_type"))
                     .set("name", Json::object().set("type", "string").set("minLength", 1))
                     .set("length", def_ref("length"))
                     .set("bytes",
                          Json::object()
                              .set("description",
                                   "The formatted area, header included, in lower-case hex")
                              .set("type", "string")
                              .set("pattern", "^([0-9a-f]{2}){4,255}$"))
                     .set("strings", Json::object()
                                         .set("type", "array")
                                         .set("items", Json::object().set("type", "string")))));
}

// The definition of the structures whose type lies in first..last.
struct Choice {
    unsigned first;
    unsigned last;
    Json then;
};

// The types no descriptor decodes, kept as bytes: those below 128 between
// the described ones (47 to 126), and the OEM types.
void add_raw_ranges(std::vector<Choice> &choices, Json oem) {
    std::sort(choices.begin(), choices.end(),
              [](const Choice &a, const Choice &b) { return a.first < b.first; });
    std::vector<Choice> all;
    unsigned next = 0;
    for (Choice &c : choices) {
        if (c.first > next) all.push_back({next, c.first - 1, def_ref("raw")});
        next = c.last + 1;
        all.push_back(std::move(c));
    }
    if (next < 128) all.push_back({next, 127, def_ref("raw")});
    all.push_back({128, 255, std::move(oem)});
    choices = std::move(all);
}

Json by_halves(const std::vector<Choice> &c, size_t from, size_t to) {
    if (to - from == 1) return c[from].then;
    const size_t mid = from + (to - from) / 2;
    return Json::object()
        .set("if", Json::object().set(
                       "properties",
                       Json::object().set("type", Json::object().set("maximum", c[mid - 1].last))))
        .set("then", by_halves(c, from, mid))
        .set("else", by_halves(c, mid, to));
}

struct Generated {
    std::string schema;
    std::string fields;
};

std::string cell(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The reference's rows of one member and its descendants.
void reference_rows(std::string &out, std::string &tables, const TypeFields &t, const Member &m,
                    const std::string &path, bool top) {
    const char *unit = unit_symbol(m);
    std::string since;
    if (top && t.revisions != nullptr && m.revision < t.revisions->size())
        since = version_text(t.revisions->at[m.revision].version);
    out += "| `" + path + "` | " + json_types(m) + " | " + (unit != nullptr ? unit : "") + " | " +
           (nullable(m) ? "yes" : "") + " | " + since + " | " + cell(m.label) + " |\n";
    const std::vector<std::vector<Code>> lists = code_lists(m);
    for (size_t l = 0; l < lists.size(); ++l) {
        const std::vector<Code> &codes = lists[l];
        tables += "\n`" + path + "` codes";
        if (lists.size() > 1)
            tables += " (one of " + std::to_string(lists.size()) + " tables, which the structure " +
                      "selects; table " + std::to_string(l + 1) + ")";
        tables += ":";
        for (size_t i = 0; i < codes.size(); ++i) {
            char code[32];
            if (codes[i].last != codes[i].code) {
                std::snprintf(code, sizeof code, "0x%X-0x%X", codes[i].code, codes[i].last);
            } else {
                std::snprintf(code, sizeof code, "0x%02X", codes[i].code);
            }
            tables += std::string(i == 0 ? " " : "; ") + code + " " + codes[i].name +
                      (codes[i].or_null ? " (or null)" : "");
        }
        tables += ".\n";
    }
    if (!m.bits.empty()) {
        std::vector<Bit> bits;
        for (const BitTable &b : m.bits) {
            for (Bit &x : bits_of(b)) bits.push_back(std::move(x));
        }
        std::sort(bits.begin(), bits.end());
        bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
        tables += "\n`" + path + "` bits:";
        for (size_t i = 0; i < bits.size(); ++i)
            tables +=
                std::string(i == 0 ? " " : "; ") + std::to_string(bits[i].bit) + " " + bits[i].name;
        tables += ".\n";
    }
    for (const Member &c : m.members) reference_rows(out, tables, t, c, path + "." + c.key, false);
    if (m.item) {
        const Member &item = *m.item;
        if (!item.members.empty() || item.item || !item.enums.empty() || item.named_by_describe ||
            !item.bits.empty()) {
            reference_rows(out, tables, t, item, path + "[]", false);
        }
    }
}

// The structures of the tables in `files`, by the descriptor that decodes
// them (a vendor's, or their type's).
std::map<const veltrac::TypeDescriptor *, std::vector<Seed>>
read_seeds(const std::vector<std::string> &files) {
    std::map<const veltrac::TypeDescriptor *, std::vector<Seed>> seeds;
    for (const std::string &file : files) {
        veltrac_table *table = nullptr;
        const veltrac_status status = veltrac_open_file(file.c_str(), 0, &table);
        if (status != VELTRAC_OK) {
            std::fprintf(stderr, "veltrac_generate_schema: %s: %s\n", file.c_str(),
                         veltrac_strerror(status));
            throw std::runtime_error("a seed table that does not open");
        }
        veltrac::model::Nodes nodes;
        for (size_t i = 0; i < table->entries.size(); ++i) {
            const veltrac::model::View view = table->view(i);
            const veltrac::TypeDescriptor *d = veltrac::model::describe(view, nodes);
            if (d == nullptr) d = &veltrac::descriptor_for(view.type());
            seeds[d].push_back({std::vector<uint8_t>(view.data(), view.data() + view.length()),
                                std::string(view.strings(), view.strings_size()), view.platform()});
        }
        veltrac_close(table);
    }
    return seeds;
}

Generated generate(const std::vector<std::string> &seed_files) {
    const auto seeds = read_seeds(seed_files);
    auto seeds_of = [&](const veltrac::TypeDescriptor &d) {
        static const std::vector<Seed> kNoSeeds;
        const auto it = seeds.find(&d);
        return it != seeds.end() ? it->second : kNoSeeds;
    };
    std::vector<unsigned> numbers;
    for (unsigned type = 0; type < 128; ++type) {
        if (veltrac::descriptor_for(type).describe != nullptr) numbers.push_back(type);
    }
    const auto vendor_descriptors = veltrac::vendor_descriptors();
    // The types and the vendor structures on a few threads: the library has
    // no global state.
    std::vector<TypeFields> all(numbers.size() + vendor_descriptors.size());
    std::vector<std::thread> workers;
    const size_t threads = 4;
    for (size_t w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (size_t i = w; i < all.size(); i += threads) {
                if (i < numbers.size()) {
                    all[i] = gather(numbers[i], seeds_of(veltrac::descriptor_for(numbers[i])));
                } else {
                    const veltrac::TypeDescriptor &d = *vendor_descriptors[i - numbers.size()];
                    all[i] = gather_vendor(d, seeds_of(d));
                }
            }
        });
    }
    for (auto &worker : workers) worker.join();
    std::vector<TypeFields> types;
    std::vector<TypeFields> vendors;
    for (size_t i = 0; i < all.size(); ++i)
        (i < numbers.size() ? types : vendors).push_back(std::move(all[i]));
    // A member seen only past the last revision's length lies in a
    // variable area (the data a host interface's length byte sizes): it
    // came with the last revision, the first that holds such an area.
    for (TypeFields &t : types) {
        const size_t count = t.revisions != nullptr ? t.revisions->size() : 0;
        for (Member &m : t.members) {
            if (count != 0 && m.revision != kLibraryMember && m.revision >= count)
                m.revision = count - 1;
        }
    }

    SchemaWriter w;
    fixed_defs(w.defs);
    // The members a structure may have are chosen by its type: the types
    // with members one by one, then the ranges kept as bytes, searched by
    // halves so that a structure meets a few conditions, not one a type.
    std::vector<Choice> choices;
    for (const TypeFields &t : types) {
        const std::string name = "type" + std::to_string(t.type);
        w.defs.set(name, w.structure(t));
        choices.push_back({t.type, t.type, def_ref(name)});
    }
    // An OEM type that its vendor's descriptor decoded (it names its vendor)
    // has that descriptor's members; any other keeps its bytes.
    Json decoded = Json::array();
    for (const TypeFields &t : vendors) {
        std::string name = "vendor_";
        for (const char *c = t.vendor->vendor; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c))
                        ? static_cast<char>(std::tolower(*c))
                        : '_';
        name += "_type" + std::to_string(t.type);
        Json def = w.structure(t);
        Json &props = def.at("properties");
        Json names = Json::array();
        for (const std::string &v : t.vendors) names.push(Json(v));
        Json titles = Json::array();
        for (const std::string &v : t.titles) titles.push(Json(v));
        props.set("vendor", Json::object().set("title", "Vendor").set("enum", names));
        props.set("title", Json::object().set("title", "Title").set("enum", std::move(titles)));
        def.set("title", t.vendor->vendor + std::string(" ") + t.titles.at(0));
        w.defs.set(name, std::move(def));
        decoded.push(def_ref(name).set(
            "properties", Json::object()
                              .set("type", Json::object().set("const", t.type))
                              .set("vendor", Json::object().set("enum", std::move(names)))));
    }
    Json oem =
        Json::object()
            .set("if", Json::object().set("required", Json::array().push("vendor")))
            .set("then", Json::object().set("anyOf", std::move(decoded)))
            .set("else",
                 def_ref("raw").set(
                     "properties",
                     Json::object().set("name", Json::object().set("const", "OEM-specific"))));
    add_raw_ranges(choices, std::move(oem));
    w.defs.set(
        "structure",
        Json::object()
            .set("description", "One structure: its header, then the members of its type")
            .set("type", "object")
            .set("required", Json::array().push("handle").push("type").push("name").push("length"))
            .set("properties", Json::object().set("type", integer_range(0, 255)))
            .set("if", Json::object().set("required", Json::array().push("type")))
            .set("then", by_halves(choices, 0, choices.size())));

    Json root = Json::object();
    root.set("$schema", "https://json-schema.org/draft/2020-12/schema");
    root.set("title", "libveltrac JSON document");
    root.set("description",
             "The document veltrac_write_json writes: the table's summary, then one object a "
             "structure in table order. \"$defs/structure\" is the object "
             "veltrac_write_structure_json writes for one structure; \"$defs/typeN\" the members "
             "of type N. x-unit names a member's unit, x-since the SMBIOS version that added it. "
             "Generated by schema/generate.cpp from the type descriptors: do not edit.");
    root.set("type", "object");
    root.set("required", Json::array().push("smbios").push("structures"));
    root.set("additionalProperties", false);
    root.set("properties",
             Json::object()
                 .set("smbios", def_ref("smbios"))
                 .set("structures",
                      Json::object().set("type", "array").set("items", def_ref("structure"))));
    root.set("$defs", std::move(w.defs));

    Generated g;
    pretty(g.schema, root, 0, 0);
    g.schema += '\n';

    std::string &f = g.fields;
    f += "# The members of the JSON document\n\n"
         "<!-- Generated by schema/generate.cpp from the type descriptors: do not edit. "
         "Regenerate with: cmake --build build --target schema -->\n\n"
         "**Stability.** In 1.x a member's name, JSON type and meaning never change; new "
         "members, new structure types and new enumeration codes may appear. A consumer keeps "
         "working when it ignores what it does not know. `schema/veltrac.schema.json` says the "
         "same for programs; it refuses what it does not declare, so a document is validated "
         "with the schema of the release that wrote it.\n\n"
         "Every structure has `handle`, `type`, `name` and `length`. A member that the structure "
         "is too short to hold is absent; *nullable* members are `null` where SMBIOS defines the "
         "value as unknown or not provided. *Since* is the SMBIOS version that added the member. "
         "An enumeration is `{\"code\": N, \"name\": ...}`, its name `null` for a code that no "
         "version names; flags are the names of the bits set (an unnamed bit as `\"bit N\"`). "
         "Types 47 to 126 and the OEM types 128 to 255 keep `bytes` (the formatted area in hex) "
         "and `strings`.\n";
    f += "\n## The document\n\n"
         "| Key | JSON type | Unit | Nullable | Since | Meaning |\n"
         "|---|---|---|---|---|---|\n"
         "| `smbios` | object |  |  |  | The table's summary |\n"
         "| `smbios.version` | string |  | yes |  | The SMBIOS version, major.minor.docrev; null "
         "when the table was opened without one |\n"
         "| `smbios.structure_count` | integer |  |  |  | Structures in the table |\n"
         "| `smbios.table_size_bytes` | integer | bytes |  |  | Size of the structure table |\n"
         "| `structures` | array |  |  |  | The structures in table order |\n"
         "\n`veltrac --json-lines` puts `file` (the dump's name) before `smbios`.\n";
    for (const TypeFields &t : types) {
        f += "\n## Type " + std::to_string(t.type) + ": " + t.name + "\n\n";
        if (t.members.empty()) {
            f += "No members beyond the header.\n";
            continue;
        }
        f += "| Key | JSON type | Unit | Nullable | Since | Meaning |\n"
             "|---|---|---|---|---|---|\n";
        std::string tables;
        for (const Member &m : t.members) reference_rows(f, tables, t, m, m.key, true);
        f += tables;
    }
    for (const TypeFields &t : vendors) {
        f += "\n## " + std::string(t.vendor->vendor) + " type " + std::to_string(t.type) + ": " +
             t.titles.at(0) + "\n\n";
        f += "A vendor structure, decoded on machines whose System Information names its vendor (";
        for (size_t i = 0; i < t.vendors.size(); ++i)
            f += (i == 0 ? "`" : ", `") + t.vendors[i] + "`";
        f += "). Beside the header, `vendor`, `title`, `bytes` and `strings`:\n\n"
             "| Key | JSON type | Unit | Nullable | Since | Meaning |\n"
             "|---|---|---|---|---|---|\n";
        std::string tables;
        for (const Member &m : t.members) {
            if (m.key == "vendor" || m.key == "title" || m.key == "bytes" || m.key == "strings")
                continue;
            reference_rows(f, tables, t, m, m.key, true);
        }
        f += tables;
    }
    return g;
}

bool write_file(const char *path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "veltrac_generate_schema: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCHEMA_FILE FIELDS_FILE [TABLE]...\n", argv[0]);
        return 2;
    }
    try {
        const Generated g = generate(std::vector<std::string>(argv + 3, argv + argc));
        return write_file(argv[1], g.schema) && write_file(argv[2], g.fields) ? 0 : 1;
    } catch (const std::exception &) {
        return 1;
    }
}
