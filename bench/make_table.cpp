// SPDX-License-Identifier: MIT
// Writes the realistic table of the benchmarks to a file, for the
// instruction counts of bench/callgrind.sh and for the tool:
//
//   veltrac_make_table OUT
//
// Prints the table's size and structure count.

#include <cstdio>

#include "realistic_table.hpp"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: veltrac_make_table OUT\n", stderr);
        return 2;
    }
    const veltrac::tables::TableBuilder table = veltrac::bench::realistic_table();
    std::FILE *out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const auto &bytes = table.bytes();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%zu bytes, %zu structures\n", bytes.size(), table.structures());
    return 0;
}
