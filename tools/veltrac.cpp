// veltrac: decodes a file that holds a raw SMBIOS structure table (such as
// /sys/firmware/dmi/tables/DMI) and writes the XML document to standard
// output.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "veltrac.h"

namespace {

constexpr const char *kUsage =
    "Usage: veltrac [--help] [--version] FILE\n"
    "Decode the raw SMBIOS structure table in FILE and write it to standard\n"
    "output as an XML document.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

int fail(const std::string &path, const char *what) {
    std::fprintf(stderr, "veltrac: %s: %s\n", path.c_str(), what);
    return 1;
}

// Reads the whole file; on failure returns false with errno set.
bool read_file(const std::string &path, std::vector<uint8_t> &bytes) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    const int saved = errno;
    std::fclose(f);
    errno = saved;
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    std::string path;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options_done && arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!options_done && arg == "--version") {
            std::printf("veltrac %s\n", VELTRAC_VERSION);
            return 0;
        }
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "veltrac: unknown option '%s'\nTry 'veltrac --help'.\n",
                         arg.c_str());
            return 2;
        }
        if (!path.empty()) {
            std::fprintf(stderr, "veltrac: one FILE only\nTry 'veltrac --help'.\n");
            return 2;
        }
        path = arg;
    }
    if (path.empty()) {
        std::fprintf(stderr, "veltrac: no FILE given\nTry 'veltrac --help'.\n");
        return 2;
    }

    std::vector<uint8_t> table;
    if (!read_file(path, table)) return fail(path, std::strerror(errno));
    if (table.empty()) return fail(path, "the file is empty");
    if (table.size() > UINT32_MAX) return fail(path, "the table is larger than 4 GiB");

    char *document =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    if (document == nullptr) return fail(path, "the table could not be decoded");
    const bool written = std::fputs(document, stdout) >= 0 && std::fputc('\n', stdout) != EOF &&
                         std::fflush(stdout) == 0;
    std::free(document);
    if (!written) {
        std::fprintf(stderr, "veltrac: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
