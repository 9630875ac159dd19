// SPDX-License-Identifier: MIT
// Digests of what the 1.0 entry points return, to check that a change to the
// library leaves every document and every record byte as it was:
//
//   veltrac_digest REALISTIC SAMPLE CASES [DUMP CASE]
//
// Decodes the realistic table and the sample whole, then CASES randomly
// damaged cuts of both (prefixes, cuts from anywhere, flipped bytes, runs of
// NUL, "&", "<", bytes of 0x80 and up), each through decodeSMBIOS2XML and
// decodeSMBIOS2C, every fifth one with a decode and an XML callback. Prints
// one line per input: its size, the document's length and digest, the
// number of records and the digest of their bytes. The inputs are the same
// on every run, so the outputs of two builds of the library compare line by
// line (run this program against the other build's library through
// LD_LIBRARY_PATH). With DUMP, the document and the records of input CASE
// are also written to that file, to see where two builds differ.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "damaged.hpp"
#include "veltrac.h"

namespace {

uint64_t fnv(const void *data, size_t size, uint64_t h = 0xcbf29ce484222325ull) {
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

size_t record_size(uint32_t type) {
    switch (type) {
#define R(N)                                                                                       \
    case N:                                                                                        \
        return sizeof(Type##N##Record);
        R(0)
        R(1)
        R(2) R(3) R(4) R(5) R(6) R(7) R(8) R(9) R(10) R(11) R(12) R(13) R(14) R(15) R(16) R(17)
            R(18) R(19) R(20) R(21) R(22) R(23) R(24) R(25) R(26) R(27) R(28) R(29) R(30) R(32)
                R(33) R(34) R(35) R(36) R(37) R(38) R(39)
#undef R
                    default : return 48; // the callback's records
    }
}

std::vector<uint8_t> read(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decode callback: a record of what it saw.
int on_decode(const uint8_t *image, int32_t end, uint32_t type, uint32_t length, void **record) {
    auto *r = static_cast<uint8_t *>(std::calloc(1, 48));
    if (r == nullptr) return 0;
    const uint64_t h = fnv(image, 65535);
    FindString(image, 1, end, static_cast<int32_t>(length));
    const uint64_t s = fnv(strBuf, std::strlen(strBuf));
    std::memcpy(r, &type, 4);
    std::memcpy(r + 4, &length, 4);
    std::memcpy(r + 8, &end, 4);
    std::memcpy(r + 16, &h, 8);
    std::memcpy(r + 24, &s, 8);
    std::memcpy(r + 32, image, 16);
    *record = r;
    return 0;
}

// The XML callback: the record's digest as a fragment.
int on_xml(uint32_t type, void *record, uint32_t) {
    const uint64_t h = record ? fnv(record, record_size(type)) : 0;
    std::snprintf(szXMLTags, sizeof szXMLTags, "<cb t=\"%u\">%016llx</cb>", type,
                  static_cast<unsigned long long>(h));
    return 0;
}

void decode(const std::vector<uint8_t> &t, bool callbacks, FILE *dump) {
    const uint32_t n = static_cast<uint32_t>(t.size());
    char *doc = decodeSMBIOS2XML(t.data(), n, callbacks ? on_decode : nullptr,
                                 callbacks ? on_xml : nullptr);
    if (doc) {
        const size_t len = std::strlen(doc);
        std::printf("x %zu %016llx", len, static_cast<unsigned long long>(fnv(doc, len)));
        if (dump) std::fputs(doc, dump);
        std::free(doc);
    } else {
        std::printf("x null");
    }
    DecodedStructure *info = decodeSMBIOS2C(t.data(), n, callbacks ? on_decode : nullptr);
    if (info) {
        uint64_t h = 0xcbf29ce484222325ull;
        size_t count = 0;
        for (DecodedStructure *e = info; e->Record; ++e, ++count) {
            h = fnv(&e->StructureType, 4, h);
            h = fnv(e->Record, record_size(e->StructureType), h);
            if (dump) {
                std::fprintf(dump, "\n[%u]", e->StructureType);
                const auto *p = static_cast<const uint8_t *>(e->Record);
                for (size_t i = 0; i < record_size(e->StructureType); ++i)
                    std::fprintf(dump, "%02x", p[i]);
            }
        }
        std::printf(" c %zu %016llx\n", count, static_cast<unsigned long long>(h));
        free_smbios_info(&info);
    } else {
        std::printf(" c null\n");
    }
}

// The bytes the damage writes.
constexpr uint8_t kSpecial[] = {0,    0xFF, '&',  '<',  '>',  0x80, 0xC3, 0xE2,
                                0xEF, 0xBF, 0xF0, 0x01, 0x1F, 0x7F, 0x7E, 0xFE};

std::vector<uint8_t> damaged(const std::vector<uint8_t> &base, std::mt19937_64 &rng) {
    return veltrac::bench::damaged(base, rng, kSpecial, sizeof kSpecial);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fputs("usage: veltrac_digest REALISTIC SAMPLE CASES [DUMP CASE]\n", stderr);
        return 2;
    }
    const std::vector<uint8_t> tables[] = {read(argv[1]), read(argv[2])};
    const long cases = std::atol(argv[3]);
    const long dump_case = argc > 5 ? std::atol(argv[5]) : -1;
    std::mt19937_64 rng(20261223);
    for (long c = -4; c < cases; ++c) {
        std::vector<uint8_t> t;
        if (c < 0) {
            t = tables[(-c - 1) % 2]; // both tables whole, each twice
        } else {
            t = damaged(tables[c % 2], rng);
        }
        const bool callbacks = c == -1 || c == -2 || (c >= 0 && c % 5 == 0);
        FILE *dump = c == dump_case ? std::fopen(argv[4], "w") : nullptr;
        std::printf("%ld %zu %d ", c, t.size(), callbacks ? 1 : 0);
        decode(t, callbacks, dump);
        if (dump) std::fclose(dump);
    }
    return 0;
}
