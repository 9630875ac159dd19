// veltrac: decodes an SMBIOS structure table, from a file (a raw table or a
// dump that starts with an entry point) or from the running machine, and
// writes the XML document, re-indented, or a list of its structures.

#include <getopt.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input.hpp"
#include "output.hpp"
#include "pretty.hpp"
#include "structures.hpp"
#include "veltrac.h"

namespace {

using namespace veltrac::tool;

constexpr const char *kFirmwareDirectory = "/sys/firmware/dmi/tables";

constexpr const char *kUsage =
    "Usage: veltrac [OPTION]... [FILE]\n"
    "Decode the SMBIOS structure table in FILE and write it as an XML document.\n"
    "FILE holds a raw table (as /sys/firmware/dmi/tables/DMI does) or a dump that\n"
    "starts with an SMBIOS entry point (_SM3_, _SM_ or _DMI_); without FILE the\n"
    "running machine's table is read, which needs root.\n"
    "\n"
    "  -t, --type LIST    keep only the structures of these types: comma-separated\n"
    "                     numbers (0-255) and keywords bios, system, baseboard,\n"
    "                     chassis, processor, memory, cache, connector, slot;\n"
    "                     may be repeated\n"
    "      --list         list the decoded structures (index, type, name) instead\n"
    "                     of writing the document\n"
    "      --pretty       re-indent the document, one element a line (needs\n"
    "                     libxml2)\n"
    "  -o, --output FILE  write to FILE instead of standard output; FILE is\n"
    "                     replaced only once the whole output is written\n"
    "      --force        decode what can be read despite a bad checksum, a table\n"
    "                     that runs past the end of the file or an unknown\n"
    "                     signature, saying on standard error what was overridden\n"
    "  -v, --verbose      say on standard error what was read\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the input cannot be read or decoded or the\n"
    "output cannot be written, 2 for a usage error.\n"
    "\n"
    "Examples:\n"
    "  veltrac examples/server.smbios          the sample table's document\n"
    "  sudo veltrac -t memory --pretty         this machine's memory, re-indented\n"
    "  veltrac --list -t 4,cache dump.bin      processors and caches of a dump\n";

enum Option { kList = 256, kPretty, kForce };

struct Options {
    std::string file;
    std::string output;
    TypeSet types;
    bool filter = false;
    bool list = false;
    bool pretty = false;
    bool force = false;
    bool verbose = false;
};

int usage_error(const std::string &what) {
    std::fprintf(stderr, "veltrac: %s\nTry 'veltrac --help'.\n", what.c_str());
    return 2;
}

int failure(const std::string &what) {
    std::fprintf(stderr, "veltrac: %s\n", what.c_str());
    return 1;
}

// Parses the command line; returns -1 to go on, or the exit status.
int parse(int argc, char **argv, Options &o) {
    static const option kLong[] = {
        {"type", required_argument, nullptr, 't'},
        {"output", required_argument, nullptr, 'o'},
        {"list", no_argument, nullptr, kList},
        {"pretty", no_argument, nullptr, kPretty},
        {"force", no_argument, nullptr, kForce},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":t:o:vhV", kLong, nullptr);
        if (c == -1) break;
        std::string error;
        switch (c) {
        case 't':
            if (!add_types(optarg, o.types, error)) return usage_error(error);
            o.filter = true;
            break;
        case 'o':
            if (*optarg == '\0') return usage_error("-o/--output needs a file name");
            o.output = optarg;
            break;
        case kList:
            o.list = true;
            break;
        case kPretty:
            o.pretty = true;
            break;
        case kForce:
            o.force = true;
            break;
        case 'v':
            o.verbose = true;
            break;
        case 'h':
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case 'V':
            std::printf("veltrac %s\n", VELTRAC_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case ':':
            return usage_error(std::string("option '") + argv[optind - 1] + "' needs an argument");
        default:
            if (optopt != 0)
                return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) +
                                   "'");
            return usage_error(std::string("unknown option '") + argv[optind - 1] + "'");
        }
    }
    if (argc - optind > 1) return usage_error("one FILE only");
    if (argc - optind == 1) {
        o.file = argv[optind];
        if (o.file.empty()) return usage_error("the FILE name is empty");
    }
    if (o.list && o.pretty) return usage_error("--list and --pretty exclude each other");
    return -1;
}

// A record for every structure without a built-in decoder, so that --list
// shows it too.
int keep_structure(const uint8_t *, int32_t, uint32_t, uint32_t, void **record) {
    *record = std::malloc(1);
    return 0;
}

bool list_of(const std::vector<uint8_t> &table, std::string &out) {
    DecodedStructure *info =
        decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), keep_structure);
    if (info == nullptr) return false;
    char line[128];
    for (size_t i = 0; info[i].Record != nullptr; ++i) {
        const uint32_t type = info[i].StructureType;
        std::snprintf(line, sizeof line, "%zu\t%u\t%s\n", i, type, structure_name(type));
        out += line;
    }
    free_smbios_info(&info);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // A closed pipe is an output error like any other, not a silent death.
    signal(SIGPIPE, SIG_IGN);
    Options o;
    const int status = parse(argc, argv, o);
    if (status >= 0) return status;

    Input in;
    std::string error;
    bool read = false;
    if (o.file.empty()) {
        const char *directory = std::getenv("VELTRAC_SYSFS_DMI_DIR");
        read = read_firmware(directory != nullptr && *directory != '\0' ? directory
                                                                        : kFirmwareDirectory,
                             o.force, in, error);
    } else {
        read = read_dump(o.file, o.force, in, error);
    }
    if (!read) return failure(error);
    for (const std::string &note : in.overridden)
        std::fprintf(stderr, "veltrac: %s\n", note.c_str());
    if (o.verbose)
        std::fprintf(stderr, "veltrac: %s: %s, %zu structures\n", in.name.c_str(),
                     in.description.c_str(), count_structures(in.table));

    const std::vector<uint8_t> table = o.filter ? select(in.table, o.types) : std::move(in.table);
    if (table.size() > UINT32_MAX) return failure(in.name + ": the table is larger than 4 GiB");
    const std::string undecodable = in.name + ": the table could not be decoded";
    std::string text;
    if (o.list) {
        if (!list_of(table, text)) return failure(undecodable);
        if (!write_output(o.output, text, error)) return failure(error);
        return 0;
    }
    char *document =
        decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
    if (document == nullptr) return failure(undecodable);
    // The document goes out as the library wrote it, uncopied.
    const bool ok = o.pretty ? pretty(document, text, error) && write_output(o.output, text, error)
                             : write_output(o.output, document, error);
    std::free(document);
    if (!ok) return failure(error);
    return 0;
}
