// SPDX-License-Identifier: MIT
// Digests of what the 1.1 interface returns, the companion of veltrac_digest:
//
//   veltrac_digest_table REALISTIC SAMPLE DUMP CASES
//
// Opens the realistic table and the sample raw, the dump as a dump, then
// CASES randomly damaged copies of them (prefixes, cuts from anywhere,
// flipped bytes, runs of NUL, 0xFF, "&", quotes and bytes of 0x80 and up),
// each under another SMBIOS version and with or without
// VELTRAC_OPEN_PARTIAL. For each it prints one line: the open status and the
// table's description, the digests of the JSON document compact and pretty,
// of the text document with every combination of its flags, of every
// structure's own JSON object and text block, of every structure's decoded
// fields (keys, labels, kinds, units, values, texts, items) and of the dump
// written back. A first line digests the type names. The inputs are the
// same on every run, so two builds compare line by line (run one build's
// program against the other's library through LD_LIBRARY_PATH).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "damaged.hpp"
#include "veltrac_table.h"

namespace {

struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const void *data, size_t size) {
        const auto *p = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
    void add_text(const char *s) {
        if (s == nullptr) {
            add("\xff", 1);
        } else {
            add(s, std::strlen(s) + 1);
        }
    }
    template <typename T>
    void add_value(T v) {
        add(&v, sizeof v);
    }
};

std::vector<uint8_t> read(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void add_fields(Digest &d, const veltrac_field *fields, size_t count) {
    d.add_value(count);
    for (size_t i = 0; i < count; ++i) {
        const veltrac_field &f = fields[i];
        d.add_text(f.key);
        d.add_text(f.label);
        d.add_value(static_cast<int>(f.kind));
        d.add_text(f.unit);
        d.add_value(f.value);
        d.add_value(f.size);
        if (f.text != nullptr) {
            d.add(f.text, f.size);
        } else {
            d.add("\xff", 1);
        }
        add_fields(d, f.items, f.count);
    }
}

// The status, size and digest of one document.
void document(veltrac_status st, char *out, size_t size) {
    if (st != VELTRAC_OK) {
        std::printf(" e%d", static_cast<int>(st));
        return;
    }
    Digest d;
    d.add(out, size + 1); // the NUL too
    std::printf(" %zu:%016llx", size, static_cast<unsigned long long>(d.h));
    std::free(out);
}

void digest_table(const veltrac_table *t) {
    veltrac_table_info info{};
    if (veltrac_table_get_info(t, &info) == VELTRAC_OK) {
        std::printf(" v%08x s%d o%zu t%zu d%zu n%zu c%zu f%x", info.smbios_version,
                    static_cast<int>(info.source), info.table_offset, info.table_size,
                    info.declared_size, info.structure_count, info.declared_count, info.faults);
    }
    char *out = nullptr;
    size_t size = 0;
    for (unsigned flags : {0u, VELTRAC_WRITE_PRETTY}) {
        const veltrac_status st = veltrac_write_json(t, flags, &out, &size);
        document(st, out, size);
    }
    for (unsigned flags = 0; flags < 8; ++flags) {
        const veltrac_status st = veltrac_write_text(t, flags, &out, &size);
        document(st, out, size);
    }
    Digest each;
    const size_t n = veltrac_count(t);
    for (size_t i = 0; i < n; ++i) {
        veltrac_structure s{};
        each.add_value(static_cast<int>(veltrac_structure_at(t, i, &s)));
        each.add_value(s.type);
        each.add_value(s.length);
        each.add_value(s.handle);
        each.add_value(s.strings_size);
        each.add_value(s.string_count);
        for (unsigned k = 0; k <= s.string_count + 1; ++k) each.add_text(veltrac_string(t, i, k));
        for (unsigned flags : {0u, VELTRAC_WRITE_PRETTY}) {
            if (veltrac_write_structure_json(t, i, flags, &out, &size) == VELTRAC_OK) {
                each.add(out, size + 1);
                std::free(out);
            }
        }
        for (unsigned flags = 0; flags < 8; ++flags) {
            if (veltrac_write_structure_text(t, i, flags, &out, &size) == VELTRAC_OK) {
                each.add(out, size + 1);
                std::free(out);
            }
        }
        veltrac_field *fields = nullptr;
        size_t count = 0;
        const veltrac_status st = veltrac_decode(t, i, &fields, &count);
        each.add_value(static_cast<int>(st));
        if (st == VELTRAC_OK) {
            add_fields(each, fields, count);
            std::free(fields);
        }
    }
    std::printf(" each %016llx", static_cast<unsigned long long>(each.h));
    uint8_t *dump = nullptr;
    const veltrac_status st = veltrac_write_dump(t, &dump, &size);
    document(st, reinterpret_cast<char *>(dump), st == VELTRAC_OK ? size - 1 : 0);
}

// The bytes the damage writes.
constexpr uint8_t kSpecial[] = {0,    0xFF, '&',  '<',  '"',  0x80, 0xC3, 0xE2, 0xEF,
                                0xBF, 0xF0, 0x01, 0x1F, 0x7F, '\\', 0xFE, 0x7E};

std::vector<uint8_t> damaged(const std::vector<uint8_t> &base, std::mt19937_64 &rng) {
    return veltrac::bench::damaged(base, rng, kSpecial, sizeof kSpecial);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 5) {
        std::fputs("usage: veltrac_digest_table REALISTIC SAMPLE DUMP CASES\n", stderr);
        return 2;
    }
    {
        Digest names;
        for (unsigned type = 0; type < 256; ++type)
            names.add_text(veltrac_type_name(static_cast<uint8_t>(type)));
        std::printf("names %016llx\n", static_cast<unsigned long long>(names.h));
    }
    const std::vector<uint8_t> tables[] = {read(argv[1]), read(argv[2]), read(argv[3])};
    const long cases = std::atol(argv[4]);
    static const uint32_t versions[] = {
        0,
        VELTRAC_SMBIOS_VERSION(2, 3, 0),
        VELTRAC_SMBIOS_VERSION(2, 5, 0),
        VELTRAC_SMBIOS_VERSION(2, 6, 0),
        VELTRAC_SMBIOS_VERSION(3, 0, 0),
        VELTRAC_SMBIOS_VERSION(3, 3, 0),
        VELTRAC_SMBIOS_VERSION(3, 8, 0),
    };
    std::mt19937_64 rng(20270104);
    for (long c = -3; c < cases; ++c) {
        const size_t which = c < 0 ? static_cast<size_t>(-c - 1) : static_cast<size_t>(c % 3);
        const std::vector<uint8_t> t = c < 0 ? tables[which] : damaged(tables[which], rng);
        const uint32_t version = c < 0 ? VELTRAC_SMBIOS_VERSION(3, 3, 0)
                                       : versions[static_cast<size_t>(c) % std::size(versions)];
        const unsigned flags = (c < 0 || c % 2 == 0) ? VELTRAC_OPEN_PARTIAL : 0u;
        veltrac_table *table = nullptr;
        const veltrac_status st =
            which == 2 ? veltrac_open_dump(t.data(), t.size(),
                                           flags | (c % 4 == 1 ? VELTRAC_OPEN_FORCE : 0u), &table)
                       : veltrac_open_table(t.data(), t.size(), version, flags, &table);
        std::printf("%ld %zu %08x %u open %d", c, t.size(), version, flags, static_cast<int>(st));
        if (st == VELTRAC_OK) {
            digest_table(table);
            veltrac_close(table);
        }
        std::printf("\n");
    }
    return 0;
}
