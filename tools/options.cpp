// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <getopt.h>

#include <charconv>
#include <cstdio>

namespace veltrac::tool {

namespace {

constexpr const char *kUsage =
    "Usage: veltrac [OPTION]... [FILE]...\n"
    "Decode the SMBIOS structure table in FILE and print it as text for people,\n"
    "as JSON, or as the XML document of the library's 1.0 interface.\n"
    "FILE holds a raw table (as /sys/firmware/dmi/tables/DMI does) or a dump that\n"
    "starts with an SMBIOS entry point (_SM3_, _SM_ or _DMI_) or with the header\n"
    "of the Windows raw SMBIOS data; - reads standard input. Without FILE the\n"
    "running machine's table is read, which needs root. Several FILEs need\n"
    "--json-lines.\n"
    "\n"
    "What to print (one of):\n"
    "      (default)      the text document, one block a structure\n"
    "      --json         the JSON document\n"
    "      --xml          the XML document, as decodeSMBIOS2XML writes it\n"
    "      --json-lines   for each FILE one line holding its JSON document with\n"
    "                     its name first: {\"file\": ..., \"smbios\": ...,\n"
    "                     \"structures\": [...]}\n"
    "      --list         one line a structure: index, type, name\n"
    "  -s, --string KEYWORD  one value, one line a structure that holds it;\n"
    "                     KEYWORD is one of the keywords below\n"
    "      --oem-string N  string N (1-255) of the OEM strings (type 11); count:\n"
    "                     the number of OEM strings\n"
    "      --dump-bin FILE  write the table to FILE as a dump (entry point at 0,\n"
    "                     table at 0x20) instead of printing it\n"
    "\n"
    "How to print it:\n"
    "      --pretty       indent the JSON or XML document\n"
    "  -q, --quiet        text: no header lines, no blocks of vendor bytes\n"
    "      --bytes        text: each structure's bytes in hex as well\n"
    "  -F, --format dmidecode  the text in dmidecode's layout, line for line\n"
    "  -u, --dump         dmidecode's layout, undecoded: each structure's header\n"
    "                     and data bytes and its strings\n"
    "  -o, --output FILE  write to FILE instead of standard output; FILE is\n"
    "                     replaced only once the whole output is written, and\n"
    "                     never when it is one of the inputs\n"
    "\n"
    "Which structures (for the text, --json, --xml, --json-lines, --list and\n"
    "--dump-bin):\n"
    "  -t, --type LIST    only these types: comma-separated numbers (0-255) and\n"
    "                     keywords bios, system, baseboard, chassis, processor,\n"
    "                     memory, cache, connector, slot; may be repeated\n"
    "  -H, --handle HANDLE  only the structure with this handle (0x0400 or\n"
    "                     1024); may be repeated\n"
    "\n"
    "How to read:\n"
    "      --from-dump FILE  read FILE, as naming it does\n"
    "      --force        decode past a wrong checksum, an unknown entry point\n"
    "                     signature (read as a raw table) or a table that runs\n"
    "                     past the end of the dump, naming each on standard error\n"
    "      --strict       fail when the table ends inside a structure (else its\n"
    "                     whole structures are decoded and the cut is named on\n"
    "                     standard error)\n"
    "  -v, --verbose      say on standard error what was read\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Keywords of -s/--string:\n"
    "  bios-vendor, bios-version, bios-release-date, bios-revision,\n"
    "  firmware-revision, system-manufacturer, system-product-name,\n"
    "  system-version, system-serial-number, system-uuid, system-sku-number,\n"
    "  system-family, baseboard-manufacturer, baseboard-product-name,\n"
    "  baseboard-version, baseboard-serial-number, baseboard-asset-tag,\n"
    "  chassis-manufacturer, chassis-type, chassis-version,\n"
    "  chassis-serial-number, chassis-asset-tag, processor-family,\n"
    "  processor-manufacturer, processor-version, processor-frequency\n"
    "\n"
    "Inputs larger than 256 MiB (the library's VELTRAC_MAX_TABLE and a dump's\n"
    "entry point) are refused.\n"
    "\n"
    "Exit status: 0 on success, 1 when an input cannot be read or decoded (with\n"
    "--strict also when its table ends inside a structure) or the output cannot\n"
    "be written, 2 for a usage error.\n"
    "\n"
    "Examples:\n"
    "  veltrac examples/server.smbios          the sample table as text\n"
    "  sudo veltrac -t memory                  this machine's memory\n"
    "  sudo veltrac -s system-serial-number    one value, for scripts\n"
    "  veltrac --json --pretty -H 0x0400 dump.bin  one structure as JSON\n"
    "  veltrac --xml -o machine.xml dump.bin   the XML document, into a file\n"
    "  veltrac --json-lines hosts/*.bin > fleet.jsonl  one line a dump\n"
    "  sudo veltrac --dump-bin machine.bin     this machine's table as a dump\n"
    "  ssh host cat /sys/firmware/dmi/tables/DMI | veltrac -  from a pipe\n";

enum LongOnly {
    kJson = 256,
    kXml,
    kJsonLines,
    kList,
    kOemString,
    kDumpBin,
    kPretty,
    kFromDump,
    kBytes,
    kForce,
    kStrict,
};

int usage_error(const std::string &what) {
    std::fprintf(stderr, "veltrac: %s\nTry 'veltrac --help'.\n", what.c_str());
    return 2;
}

const char *spelling(Mode m) {
    switch (m) {
    case Mode::Text:
        return "the text output";
    case Mode::Json:
        return "--json";
    case Mode::Xml:
        return "--xml";
    case Mode::JsonLines:
        return "--json-lines";
    case Mode::List:
        return "--list";
    case Mode::String:
        return "-s/--string";
    case Mode::OemString:
        return "--oem-string";
    case Mode::DumpBin:
        return "--dump-bin";
    }
    return "";
}

} // namespace

int parse_options(int argc, char **argv, Options &o) {
    static const option kLong[] = {
        {"json", no_argument, nullptr, kJson},
        {"xml", no_argument, nullptr, kXml},
        {"json-lines", no_argument, nullptr, kJsonLines},
        {"list", no_argument, nullptr, kList},
        {"string", required_argument, nullptr, 's'},
        {"oem-string", required_argument, nullptr, kOemString},
        {"dump-bin", required_argument, nullptr, kDumpBin},
        {"pretty", no_argument, nullptr, kPretty},
        {"quiet", no_argument, nullptr, 'q'},
        {"bytes", no_argument, nullptr, kBytes},
        {"format", required_argument, nullptr, 'F'},
        {"dump", no_argument, nullptr, 'u'},
        {"output", required_argument, nullptr, 'o'},
        {"type", required_argument, nullptr, 't'},
        {"handle", required_argument, nullptr, 'H'},
        {"from-dump", required_argument, nullptr, kFromDump},
        {"force", no_argument, nullptr, kForce},
        {"strict", no_argument, nullptr, kStrict},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    bool mode_given = false;
    // Sets the one mode of the run; a second, different one is an error.
    const auto set_mode = [&](Mode m) {
        if (mode_given && o.mode != m)
            return usage_error(std::string(spelling(o.mode)) + " and " + spelling(m) +
                               " exclude each other");
        o.mode = m;
        mode_given = true;
        return -1;
    };
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":t:H:s:o:F:quvhV", kLong, nullptr);
        if (c == -1) break;
        std::string error;
        int status = -1;
        switch (c) {
        case kJson:
            status = set_mode(Mode::Json);
            break;
        case kXml:
            status = set_mode(Mode::Xml);
            break;
        case kJsonLines:
            status = set_mode(Mode::JsonLines);
            break;
        case kList:
            status = set_mode(Mode::List);
            break;
        case 's':
            if (o.query != nullptr) return usage_error("only one -s/--string");
            o.query = find_query(optarg);
            if (o.query == nullptr)
                return usage_error(std::string("unknown keyword '") + optarg +
                                   "' for -s/--string; the keywords are " + query_keywords());
            status = set_mode(Mode::String);
            break;
        case kOemString: {
            if (o.oem_string != 0 || o.oem_count) return usage_error("only one --oem-string");
            const std::string_view n(optarg);
            // "count": the number of OEM strings, as dmidecode gives it.
            if (n == "count") {
                o.oem_string = 0;
                o.oem_count = true;
                status = set_mode(Mode::OemString);
                break;
            }
            unsigned v = 0;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), v, 10);
            if (n.empty() || r.ec != std::errc() || r.ptr != n.data() + n.size() || v < 1 ||
                v > 255)
                return usage_error(
                    std::string("--oem-string takes a number from 1 to 255 or count, not '") +
                    optarg + "'");
            o.oem_string = v;
            status = set_mode(Mode::OemString);
            break;
        }
        case kDumpBin:
            if (!o.dump_bin.empty()) return usage_error("only one --dump-bin");
            if (*optarg == '\0') return usage_error("--dump-bin needs a file name");
            o.dump_bin = optarg;
            status = set_mode(Mode::DumpBin);
            break;
        case kPretty:
            o.pretty = true;
            break;
        case 'q':
            o.quiet = true;
            break;
        case kBytes:
            o.bytes = true;
            break;
        // dmidecode's layout, and its -u/--dump: nothing decoded.
        case 'F':
            if (std::string_view(optarg) == "dmidecode") {
                o.dmidecode = true;
            } else if (std::string_view(optarg) != "text") {
                return usage_error(std::string("unknown format '") + optarg +
                                   "' for -F/--format; the formats are text, dmidecode");
            }
            break;
        case 'u':
            o.dmidecode = true;
            o.undecoded = true;
            break;
        case 'o':
            if (!o.output.empty()) return usage_error("only one -o/--output");
            if (*optarg == '\0') return usage_error("-o/--output needs a file name");
            o.output = optarg;
            break;
        case 't':
            if (!add_types(optarg, o.selection, error)) return usage_error(error);
            break;
        case 'H':
            if (!add_handle(optarg, o.selection, error)) return usage_error(error);
            break;
        case kFromDump:
            if (*optarg == '\0') return usage_error("the FILE name is empty");
            o.inputs.emplace_back(optarg);
            break;
        case kForce:
            o.force = true;
            break;
        case kStrict:
            o.strict = true;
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
            // -s alone lists the keywords, as dmidecode does.
            if (optopt == 's') {
                std::fprintf(stderr,
                             "veltrac: option '%s' needs an argument\nString keyword "
                             "expected\nValid string keywords are:\n  %s\n",
                             argv[optind - 1], query_keywords("\n  ").c_str());
                return 2;
            }
            return usage_error(std::string("option '") + argv[optind - 1] + "' needs an argument");
        default:
            if (optopt != 0)
                return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) +
                                   "'");
            return usage_error(std::string("unknown option '") + argv[optind - 1] + "'");
        }
        if (status >= 0) return status;
    }
    for (int i = optind; i < argc; ++i) {
        if (*argv[i] == '\0') return usage_error("the FILE name is empty");
        o.inputs.emplace_back(argv[i]);
    }
    size_t from_stdin = 0;
    for (const std::string &in : o.inputs) from_stdin += in == "-" ? 1 : 0;
    if (from_stdin > 1) return usage_error("standard input (-) can be read once only");
    if (o.inputs.size() > 1 && o.mode != Mode::JsonLines)
        return usage_error("several FILEs need --json-lines");
    if (o.pretty && o.mode != Mode::Json && o.mode != Mode::Xml)
        return usage_error("--pretty applies to --json and --xml only");
    if (o.quiet && o.mode != Mode::Text)
        return usage_error("-q/--quiet applies to the text output only");
    if (o.bytes && o.mode != Mode::Text)
        return usage_error("--bytes applies to the text output only");
    if (o.dmidecode && o.mode != Mode::Text)
        return usage_error("-F/--format and -u/--dump apply to the text output only");
    if (o.selection.any() && (o.mode == Mode::String || o.mode == Mode::OemString))
        return usage_error(std::string("-t/--type and -H/--handle do not apply to ") +
                           spelling(o.mode));
    if (o.mode == Mode::DumpBin && !o.output.empty())
        return usage_error("--dump-bin names its own FILE; -o/--output does not apply");
    return -1;
}

} // namespace veltrac::tool
