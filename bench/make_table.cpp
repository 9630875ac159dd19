// SPDX-License-Identifier: MIT
// Writes the tables of the benchmarks to a file, for the instruction counts
// of bench/callgrind.sh, for bench/startup.sh and bench/memory.sh, and for
// the tool:
//
//   veltrac_make_table OUT              the realistic table of about 64 KB
//   veltrac_make_table --typical OUT    a typical two-socket server, 6.8 KB
//   veltrac_make_table --large MIB OUT  the realistic table's structures
//                                       repeated to about MIB MiB
//
// Prints the table's size and structure count.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "realistic_table.hpp"

namespace {

int usage() {
    std::fputs("usage: veltrac_make_table [--typical | --large MIB] OUT\n", stderr);
    return 2;
}

// The structures of `t` before its End-of-Table structure (the last 6 bytes).
std::vector<uint8_t> body(const veltrac::tables::TableBuilder &t) {
    const auto &bytes = t.bytes();
    return {bytes.begin(), bytes.end() - 6};
}

} // namespace

int main(int argc, char **argv) {
    using veltrac::bench::server_table;
    std::vector<uint8_t> bytes;
    size_t structures = 0;
    const char *path = nullptr;
    if (argc == 2) {
        const veltrac::tables::TableBuilder table = veltrac::bench::realistic_table();
        bytes = table.bytes();
        structures = table.structures();
        path = argv[1];
    } else if (argc == 3 && std::strcmp(argv[1], "--typical") == 0) {
        // Two sockets with seventeen memory sockets each: 6.8 KB, the size of
        // a common two-socket server's table.
        const veltrac::tables::TableBuilder table = server_table(2, 17);
        bytes = table.bytes();
        structures = table.structures();
        path = argv[2];
    } else if (argc == 4 && std::strcmp(argv[1], "--large") == 0) {
        const size_t want = std::strtoull(argv[2], nullptr, 10) << 20;
        const veltrac::tables::TableBuilder table = veltrac::bench::realistic_table();
        const std::vector<uint8_t> part = body(table);
        while (bytes.size() + part.size() + 6 <= want) {
            bytes.insert(bytes.end(), part.begin(), part.end());
            structures += table.structures() - 1;
        }
        veltrac::tables::TableBuilder end;
        end.end_of_table();
        bytes.insert(bytes.end(), end.bytes().begin(), end.bytes().end());
        ++structures;
        path = argv[3];
    } else {
        return usage();
    }
    std::FILE *out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(path);
        return 1;
    }
    std::printf("%zu bytes, %zu structures\n", bytes.size(), structures);
    return 0;
}
