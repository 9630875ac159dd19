// SPDX-License-Identifier: MIT
// mktable: turns a readable table description into a raw SMBIOS structure
// table, or with --dump into a dump file (entry point at 0, table at 0x20)
// whose entry point carries the version the description names.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "table_description.hpp"

int main(int argc, char **argv) {
    bool dump = false;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--dump") {
        dump = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "Usage: mktable [--dump] DESCRIPTION OUTPUT\n");
        return 2;
    }
    const std::string in_path = argv[first];
    const std::string out_path = argv[first + 1];
    std::ifstream in(in_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mktable: %s: cannot open\n", in_path.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    veltrac::tables::TableBuilder table;
    veltrac::tables::SmbiosVersion version;
    std::string error;
    if (!veltrac::tables::parse_description(text.str(), table, error, &version)) {
        std::fprintf(stderr, "mktable: %s: %s\n", in_path.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes =
        dump ? veltrac::tables::entry_point_dump(table, version) : table.bytes();
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "mktable: %s: cannot write\n", out_path.c_str());
        return 1;
    }
    return 0;
}
