// SPDX-License-Identifier: MIT
// Writes the seed corpus of every fuzz target:
//   make_corpus SAMPLE_TABLE [SAMPLE]... OUTPUT_DIRECTORY
// makes OUTPUT_DIRECTORY/xml, /records, /direct, /table and /dump, one file
// per input. The seeds are made from the first sample, a raw table; every
// other sample (a raw table, or a dump with its table at 0x20) is added as
// it is and behind an entry point.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "corpus.hpp"

namespace {

bool write_file(const std::filesystem::path &path, const std::vector<uint8_t> &bytes) {
    // A path that cannot be opened leaves the stream failed: the write then does nothing and the
    // result is false, so no separate check of the open is needed.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

// Replaces what `bytes` held. A file that cannot be opened is reported on stderr with the system's
// reason; an empty file gives an empty vector and true.
bool read_file(const char *path, std::vector<uint8_t> &bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::perror(path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int main(int argc, char **argv) {
    // With the least allowed, argc is 3: argv[1] is the sample, argv[2] the directory, and the
    // loop over further samples, from 2 up to argc - 2, does not run.
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_corpus SAMPLE_TABLE [SAMPLE]... OUTPUT_DIRECTORY\n");
        return 2;
    }
    std::vector<uint8_t> sample;
    if (!read_file(argv[1], sample)) return 1;
    const std::filesystem::path root = argv[argc - 1];
    for (const char *target : {"xml", "records", "direct", "table", "dump"})
        std::filesystem::create_directories(root / target);

    // `ok &= write_file(...)` makes the call even when `ok` is already false, so one failed file
    // does not stop the rest; the failure is reported once, at the end.
    bool ok = true;
    // Shared by the seeds and the further samples, so a structure found in several tables gives
    // one input. Its files are written last, when the set is complete.
    std::set<std::vector<uint8_t>> direct;
    for (const veltrac::fuzz::Seed &seed : veltrac::fuzz::seed_tables(sample)) {
        // Every callback combination of the XML path, both of the array path.
        for (uint8_t selector = 0; selector < 4; ++selector) {
            const std::string name = seed.name + "-" + std::to_string(selector);
            ok &= write_file(root / "xml" / name, veltrac::fuzz::table_input(selector, seed.table));
            if (selector < 2)
                ok &= write_file(root / "records" / name,
                                 veltrac::fuzz::table_input(selector, seed.table));
        }
        for (const std::vector<uint8_t> &s : veltrac::fuzz::structures_of(seed.table))
            direct.insert(veltrac::fuzz::direct_input(s));
        for (const uint8_t selector : veltrac::fuzz::kTableSelectors) {
            const std::string name = seed.name + "-" + std::to_string(selector);
            ok &=
                write_file(root / "table" / name, veltrac::fuzz::table_input(selector, seed.table));
        }
    }
    for (const veltrac::fuzz::Seed &seed : veltrac::fuzz::dump_seeds(sample)) {
        for (const uint8_t selector : veltrac::fuzz::kDumpSelectors) {
            const std::string name = seed.name + "-" + std::to_string(selector);
            ok &=
                write_file(root / "dump" / name, veltrac::fuzz::table_input(selector, seed.table));
        }
    }
    for (int a = 2; a < argc - 1; ++a) {
        std::vector<uint8_t> bytes;
        if (!read_file(argv[a], bytes)) return 1;
        // The files are named from the sample's stem alone, so each sample needs a stem of its
        // own: dir/a.bin gives a-0 and a-table-0.
        const std::string name = std::filesystem::path(argv[a]).stem().string();
        // The size is tested first: it keeps the two byte reads in range and makes sure there are
        // 0x20 bytes to erase. A dump of exactly 0x20 bytes leaves an empty table.
        const bool dump = bytes.size() >= 0x20 && (bytes[0] == '_' && bytes[1] == 'S');
        std::vector<uint8_t> table = bytes;
        if (dump) {
            table.erase(table.begin(), table.begin() + 0x20);
            // The dump target gets `bytes`, the sample with its first 0x20 bytes; the targets
            // below get `table`, without them.
            for (const uint8_t selector : veltrac::fuzz::kDumpSelectors)
                ok &= write_file(root / "dump" / (name + "-" + std::to_string(selector)),
                                 veltrac::fuzz::table_input(selector, bytes));
        }
        for (uint8_t selector = 0; selector < 4; ++selector) {
            const std::string seed = name + "-table-" + std::to_string(selector);
            ok &= write_file(root / "xml" / seed, veltrac::fuzz::table_input(selector, table));
            if (selector < 2)
                ok &= write_file(root / "records" / seed,
                                 veltrac::fuzz::table_input(selector, table));
        }
        for (const uint8_t selector : veltrac::fuzz::kTableSelectors)
            ok &= write_file(root / "table" / (name + "-table-" + std::to_string(selector)),
                             veltrac::fuzz::table_input(selector, table));
        for (const std::vector<uint8_t> &s : veltrac::fuzz::structures_of(table))
            direct.insert(veltrac::fuzz::direct_input(s));
    }
    // The set iterates in the order of the inputs' bytes, so the numbers follow content, not the
    // order of the samples. A new sample can shift the numbers of existing files.
    size_t n = 0;
    for (const std::vector<uint8_t> &input : direct)
        ok &= write_file(root / "direct" / ("structure-" + std::to_string(n++)), input);
    if (!ok) {
        std::fprintf(stderr, "make_corpus: cannot write into %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
