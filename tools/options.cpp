// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <getopt.h>

#include <charconv>
#include <cstdio>

namespace veltrac::tool {

namespace {

// Turns the command line into an Options value in two passes: a getopt_long loop that handles one
// option at a time, then checks across options once every word has been seen. The loop fills in
// the Options fields and settles the single output mode; the checks after it refuse combinations
// that make no sense together. An error prints its message to standard error and gives back exit
// status 2, which passes straight up to the caller, while -1 means that parsing goes on. getopt's
// own globals (optind, optarg, optopt) are shared state here, so the code expects one call to
// parse_options per process.
constexpr const char *kUsage =
    "Usage: veltrac [OPTION]... [FILE]...\n"
    "Decode the SMBIOS structure table in FILE and print it as text for people,\n"
    "as JSON, or as the XML document of the library's 1.0 interface.\n"
    "FILE holds a raw table (as /sys/firmware/dmi/tables/DMI does) or a dump that\n"
    "starts with an SMBIOS entry point (_SM3_, _SM_ or _DMI_) or with the header\n"
    "of the Windows raw SMBIOS data; - reads standard input. Without FILE the\n"
    "running machine's table is read: from /sys/firmware/dmi/tables, else through\n"
    "the EFI system table or the BIOS area (0xF0000-0xFFFFF) of /dev/mem, which\n"
    "needs root. Several FILEs need --json-lines.\n"
    "\n"
    "What to print (one of):\n"
    "      (default)      the text document, one block a structure\n"
    "  -F, --format FORMAT  the text in this layout: text (the default) or\n"
    "                     dmidecode (line for line as dmidecode prints it)\n"
    "      --json         the JSON document\n"
    "      --xml          the XML document, as decodeSMBIOS2XML writes it\n"
    "      --json-lines   for each FILE one line holding its JSON document with\n"
    "                     its name first: {\"file\": ..., \"smbios\": ...,\n"
    "                     \"structures\": [...]}\n"
    "      --list         one line a structure: index, type, name\n"
    "  -s, --string KEYWORD  one value, one line a structure that holds it;\n"
    "                     KEYWORD is one of the keywords below (-s alone lists\n"
    "                     them)\n"
    "      --oem-string N|count  string N (1-255) of the OEM strings (type 11),\n"
    "                     or with count its Count field (how many it holds)\n"
    "      --dump-bin FILE  write the table to FILE as a dump (entry point at 0,\n"
    "                     table at 0x20) instead of printing it\n"
    "\n"
    "How to print it:\n"
    "      --pretty       indent the JSON or XML document\n"
    "  -q, --quiet        text: no header lines, no blocks of vendor bytes\n"
    "  -u, --dump         dmidecode's layout, undecoded: each structure's header\n"
    "                     and data bytes and its strings\n"
    "      --bytes        text: each structure's bytes in hex as well\n"
    "  -o, --output FILE  write to FILE instead of standard output; FILE is\n"
    "                     replaced only once the whole output is written, and\n"
    "                     never when it is one of the inputs\n"
    "\n"
    "Which structures (for the text, --json, --xml, --json-lines, --list and\n"
    "--dump-bin):\n"
    "  -t, --type LIST    only these types: comma-separated numbers (0-255, in\n"
    "                     decimal, 0x11 in hexadecimal, 021 in octal) and\n"
    "                     keywords bios, system, baseboard, chassis, processor,\n"
    "                     memory, cache, connector, slot; may be repeated (-t\n"
    "                     alone lists the keywords)\n"
    "  -H, --handle HANDLE  only the structure with this handle (0x0400 or\n"
    "                     1024); may be repeated\n"
    "\n"
    "How to read:\n"
    "  -d, --dev-mem FILE  read the machine's memory from FILE instead of\n"
    "                     /dev/mem\n"
    "      --no-sysfs     do not read the table from /sys/firmware/dmi/tables\n"
    "      --from-dump FILE  read FILE, as naming it does\n"
    "      --smbios-version X.Y  the SMBIOS version of a raw table, which holds\n"
    "                     none (the order of the UUID's bytes and the fields of\n"
    "                     each version follow it); a dump's entry point gives its\n"
    "                     own\n"
    "      --no-quirks    decode the table as it is, without mending the faults\n"
    "                     of known firmware\n"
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
    "Long options are taken whole, never abbreviated.\n"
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
    "Where the machine's table cannot be read (without root), -s answers from\n"
    "/sys/class/dmi/id for the keywords it holds, and says so on standard error.\n"
    "\n"
    "Inputs larger than 256 MiB (the library's VELTRAC_MAX_TABLE and a dump's\n"
    "entry point) are refused.\n"
    "\n"
    "Exit status: 0 on success, 1 when an input cannot be read or decoded (with\n"
    "--strict also when its table ends inside a structure) or the output cannot\n"
    "be written, 2 for a usage error. When the reader of the output goes away (a\n"
    "closed pipe) the tool ends silently by SIGPIPE, as other tools do.\n"
    "\n"
    "Examples:\n"
    "  veltrac examples/server.smbios          the sample table as text\n"
    "  sudo veltrac -t memory                  this machine's memory\n"
    "  sudo veltrac -s system-serial-number    one value, for scripts\n"
    "  veltrac -F dmidecode --from-dump dump.bin  as dmidecode prints it\n"
    "  veltrac --json --pretty -H 0x0400 dump.bin  one structure as JSON\n"
    "  veltrac --xml -o machine.xml dump.bin   the XML document, into a file\n"
    "  veltrac --json-lines hosts/*.bin > fleet.jsonl  one line a dump\n"
    "  sudo veltrac --dump-bin machine.bin     this machine's table as a dump\n"
    "  ssh host cat /sys/firmware/dmi/tables/DMI | veltrac --smbios-version 2.4 -\n"
    "                                          from a pipe, with its version\n";

// Return values for the long options that have no letter. They start at 256, above any character
// value, so in the one switch they cannot collide with letters such as 'F' or with getopt's ':'
// and '?'. Long options that do have a letter return that letter and need no entry here.
enum LongOnly {
    kJson = 256,
    kXml,
    kJsonLines,
    kList,
    kOemString,
    kDumpBin,
    kPretty,
    kBytes,
    kFromDump,
    kNoSysfs,
    kSmbiosVersion,
    kNoQuirks,
    kForce,
    kStrict,
};

// The lists that -s and -t alone print, as dmidecode prints them.
int keyword_list(const char *option, const char *expected, const char *what,
                 const std::string &keywords) {
    // `keywords` is one string joined by ", ", and each piece becomes an indented line. With "a,
    // b" the first separator is at 1, so "a" is taken and `at` moves to 3; no further separator is
    // found, so `end` becomes the size, 4, and "b" is taken.
    std::string lines;
    for (size_t at = 0; at < keywords.size();) {
        size_t end = keywords.find(", ", at);
        if (end == std::string::npos) end = keywords.size();
        lines += "  " + keywords.substr(at, end - at) + "\n";
        // Skips the two characters of the separator. After the last keyword this puts `at` two
        // past the size, which ends the loop; an empty list never enters it.
        at = end + 2;
    }
    std::fprintf(stderr, "veltrac: option '%s' needs an argument\n%s\nValid %s keywords are:\n%s",
                 option, expected, what, lines.c_str());
    // The list still counts as a usage error, so it goes to standard error and a script that
    // forgot the argument sees status 2.
    return 2;
}

// "X.Y" or "X.Y.Z", each part 0-255.
bool parse_version(std::string_view text, uint32_t &version) {
    // Parts that are not given stay 0, so "2.4" becomes 2, 4, 0.
    unsigned parts[3] = {0, 0, 0};
    size_t count = 0;
    while (count < 3) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), parts[count], 10);
        // from_chars takes no sign, no leading space and no "0x", and reports a number too large
        // for unsigned through `ec`. The limit of 255 is therefore checked on a value that was
        // really parsed. An empty part, as in "2." or ".4", fails here too.
        if (r.ec != std::errc() || r.ptr == text.data() || parts[count] > 255) return false;
        ++count;
        text.remove_prefix(static_cast<size_t>(r.ptr - text.data()));
        if (text.empty()) break;
        if (text[0] != '.') return false;
        text.remove_prefix(1);
    }
    if (count < 2 || !text.empty()) return false;
    version = VELTRAC_SMBIOS_VERSION(parts[0], parts[1], parts[2]);
    // Options uses 0 for "no version given", so a version that packs to 0 cannot be accepted as a
    // given one.
    return version != 0;
}

// Returns the exit status so that callers can print and leave in one statement, `return
// usage_error(...)`.
int usage_error(const std::string &what) {
    std::fprintf(stderr, "veltrac: %s\nTry 'veltrac --help'.\n", what.c_str());
    return 2;
}

// How messages name a mode to the user. A new Mode needs a case here, or the messages about
// conflicting options would show an empty name.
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

// `o` should come in with its default values: several cases tell whether an option was already
// given by comparing its field with the default. After an error or --help, `o` holds just what was
// parsed up to that point and should not be used.
int parse_options(int argc, char **argv, Options &o) {
    // getopt_long returns the last column, because the flag column is null, and stores the row
    // number in `index`, which the spelling check below uses. The row of zeros ends the table and
    // must stay last. A new option needs a row here, a case in the switch and a line in kUsage,
    // and one with a letter also needs that letter in the short option string.
    static const option kLong[] = {
        {"json", no_argument, nullptr, kJson},
        {"xml", no_argument, nullptr, kXml},
        {"json-lines", no_argument, nullptr, kJsonLines},
        {"list", no_argument, nullptr, kList},
        {"format", required_argument, nullptr, 'F'},
        {"string", required_argument, nullptr, 's'},
        {"oem-string", required_argument, nullptr, kOemString},
        {"dump-bin", required_argument, nullptr, kDumpBin},
        {"pretty", no_argument, nullptr, kPretty},
        {"quiet", no_argument, nullptr, 'q'},
        {"dump", no_argument, nullptr, 'u'},
        {"bytes", no_argument, nullptr, kBytes},
        {"output", required_argument, nullptr, 'o'},
        {"type", required_argument, nullptr, 't'},
        {"handle", required_argument, nullptr, 'H'},
        {"dev-mem", required_argument, nullptr, 'd'},
        {"no-sysfs", no_argument, nullptr, kNoSysfs},
        {"from-dump", required_argument, nullptr, kFromDump},
        {"smbios-version", required_argument, nullptr, kSmbiosVersion},
        {"no-quirks", no_argument, nullptr, kNoQuirks},
        {"force", no_argument, nullptr, kForce},
        {"strict", no_argument, nullptr, kStrict},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    // Needed besides o.mode because the default is already Mode::Text: without it, the first
    // --json would look like a clash with a mode nobody asked for.
    bool mode_given = false;
    // Sets the one mode of the run; a second, different one is an error.
    const auto set_mode = [&](Mode m) {
        // Repeating the same mode, as in "--json --json", is accepted.
        if (mode_given && o.mode != m)
            return usage_error(std::string(spelling(o.mode)) + " and " + spelling(m) +
                               " exclude each other");
        o.mode = m;
        mode_given = true;
        // The same convention as parse_options: -1 goes on, anything else is the exit status.
        return -1;
    };
    // Keeps getopt from printing messages of its own; the ':' and default cases below word them
    // instead.
    opterr = 0;
    for (;;) {
        // Reset for each option, because getopt_long writes it only when it matched a long one; a
        // value left from an earlier option would send a short option through the spelling check.
        int index = -1;
        // The leading ':' makes a missing argument come back as ':' rather than '?', so the two
        // errors can be told apart. A letter followed by ':' takes an argument.
        const int c = getopt_long(argc, argv, ":t:H:s:o:d:F:quvhV", kLong, &index);
        if (c == -1) break;
        // getopt_long takes any unique prefix of a long option for the
        // option ("--dump" for "--dump-bin" if "--dump" did not exist): a
        // long option must be spelt whole. The word it came from is the
        // last one read, or the one before when its argument followed it.
        if (index >= 0) {
            // Compares pointers, not text. For "--format text", optarg is the very word
            // argv[optind - 1], so the option is one word further back, at optind - 2. For
            // "--format=text", optarg points into the middle of the option's own word, the
            // pointers differ, and the option is at optind - 1.
            const bool separate = kLong[index].has_arg == required_argument && optind >= 2 &&
                                  optarg == argv[optind - 1];
            const std::string_view word(argv[optind - (separate ? 2 : 1)]);
            // Cuts off the "--" and any "=value": in "--format=text" the '=' is at 8, so six
            // characters, "format", remain. Without '=', find gives npos, and npos - 2 is still
            // far longer than the word, so substr takes all the rest.
            const std::string_view name = word.substr(2, word.find('=') - 2);
            // Compares the characters, so "--pret", which getopt_long resolves to --pretty, is
            // refused here before the switch can act on it.
            if (name != kLong[index].name)
                return usage_error("unknown option '" +
                                   std::string(word.substr(0, word.find('='))) +
                                   "' (long options are never abbreviated)");
        }
        std::string error;
        // Only set_mode changes this; the other cases either break with -1 or return directly.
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
        case 'F': {
            const std::string_view format(optarg);
            if (format != "dmidecode" && format != "text")
                return usage_error(std::string("unknown format '") + optarg +
                                   "' for -F/--format; the formats are text, dmidecode");
            // Sets no mode, so a clash such as "-F dmidecode --json" is found by the checks after
            // the loop. When -F is repeated, the last one decides this field.
            o.dmidecode = format == "dmidecode";
            break;
        }
        case 's':
            // A non-null query doubles as the mark that -s was already given.
            if (o.query != nullptr) return usage_error("only one -s/--string");
            o.query = find_query(optarg);
            if (o.query == nullptr)
                return usage_error(std::string("unknown keyword '") + optarg +
                                   "' for -s/--string; the keywords are " + query_keywords());
            status = set_mode(Mode::String);
            break;
        case kOemString: {
            // 0 can mean "not given" because the valid string numbers start at 1; the count form
            // has its own flag for the same reason.
            if (o.oem_string != 0 || o.oem_count) return usage_error("only one --oem-string");
            const std::string_view n(optarg);
            unsigned v = 0;
            // Runs before the test for "count", where it reads no digits and its result is
            // ignored. For a number, the end pointer must reach the end of the text, so "12x" is
            // refused although 12 was read.
            const auto r = std::from_chars(n.data(), n.data() + n.size(), v, 10);
            if (n == "count") {
                o.oem_count = true;
            } else if (n.empty() || r.ec != std::errc() || r.ptr != n.data() + n.size() || v < 1 ||
                       v > 255) {
                return usage_error(
                    std::string("--oem-string takes a number from 1 to 255 or count, not '") +
                    optarg + "'");
            } else {
                o.oem_string = v;
            }
            status = set_mode(Mode::OemString);
            break;
        }
        case kDumpBin:
            if (!o.dump_bin.empty()) return usage_error("only one --dump-bin");
            // An empty dump_bin means the option was not given, so an empty name has to be refused
            // rather than stored.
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
        case 'u':
            // dmidecode's -u: its layout, nothing decoded.
            o.dmidecode = true;
            // Goes with dmidecode = true above, which is also what makes the later check on the
            // output mode cover -u.
            o.undecoded = true;
            break;
        case kBytes:
            o.bytes = true;
            break;
        case 'o':
            if (!o.output.empty()) return usage_error("only one -o/--output");
            // Empty stands for standard output in Options, so `-o ""`, for instance from an unset
            // shell variable, would otherwise silently print there.
            if (*optarg == '\0') return usage_error("-o/--output needs a file name");
            o.output = optarg;
            break;
        case 't':
            // Each -t adds to the one selection; on a bad list add_types supplies the message.
            if (!add_types(optarg, o.selection, error)) return usage_error(error);
            break;
        case 'H':
            if (!add_handle(optarg, o.selection, error)) return usage_error(error);
            break;
        case 'd':
            if (!o.memory.empty()) return usage_error("only one -d/--dev-mem");
            // An empty path would read as "use /dev/mem", which is not what an explicit but empty
            // -d asked for.
            if (*optarg == '\0') return usage_error("-d/--dev-mem needs a file name");
            o.memory = optarg;
            break;
        case kNoSysfs:
            o.no_sysfs = true;
            break;
        case kFromDump:
            if (*optarg == '\0') return usage_error("the FILE name is empty");
            // Joins the same list as the plain FILE arguments. Those are appended after the loop,
            // so files named with --from-dump come first whatever their place on the command line.
            o.inputs.emplace_back(optarg);
            break;
        case kSmbiosVersion:
            // A repeated option overwrites the earlier version; the last one counts.
            if (!parse_version(optarg, o.smbios_version))
                return usage_error(std::string("--smbios-version takes a version such as 2.4 "
                                               "or 3.2.0, not '") +
                                   optarg + "'");
            break;
        case kNoQuirks:
            o.no_quirks = true;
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
            // Ends at once: options after --help are not looked at and the checks below do not
            // run, though an error before it has already ended the run. The flush makes a failed
            // write, such as to a full disk, show up as status 1 instead of being lost at exit.
            return std::fflush(stdout) == 0 ? 0 : 1;
        case 'V':
            std::printf("veltrac %s\n", VELTRAC_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case ':':
            // Both ways of learning which option lacks its argument are tested, optopt and the
            // table row, so that -s and --string alike get the keyword list.
            if (optopt == 's' || (index >= 0 && kLong[index].val == 's'))
                return keyword_list(argv[optind - 1], "String keyword expected", "string",
                                    query_keywords());
            if (optopt == 't' || (index >= 0 && kLong[index].val == 't'))
                return keyword_list(argv[optind - 1], "Type number or keyword expected", "type",
                                    type_keywords());
            // The remaining options that need an argument have no keyword list to show.
            return usage_error(std::string("option '") + argv[optind - 1] + "' needs an argument");
        default: {
            const std::string_view word(argv[optind - 1]);
            if (word.substr(0, 2) == "--") {
                // "--dump=x": an exact option given an argument it does not take.
                const std::string_view name = word.substr(2, word.find('=') - 2);
                // Reached by "--json=x", for example. The null test skips the closing row of the
                // table, whose name cannot be compared. A name that matches no row exactly falls
                // through to the unknown option message.
                for (const option &l : kLong)
                    if (l.name != nullptr && name == l.name && word.find('=') != word.npos)
                        return usage_error("option '--" + std::string(name) +
                                           "' takes no argument");
                return usage_error("unknown option '" + std::string(word) + "'");
            }
            return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        }
        }
        // A mode conflict has already been printed by set_mode; this leaves with its status, 2.
        if (status >= 0) return status;
    }
    // getopt_long has stopped at optind, and what is left are the FILE arguments.
    for (int i = optind; i < argc; ++i) {
        if (*argv[i] == '\0') return usage_error("the FILE name is empty");
        o.inputs.emplace_back(argv[i]);
    }
    // Counts "-" from --from-dump as well as from plain arguments, since both are in o.inputs by
    // now. A second read of standard input would find it already used up.
    size_t from_stdin = 0;
    for (const std::string &in : o.inputs) from_stdin += in == "-" ? 1 : 0;
    if (from_stdin > 1) return usage_error("standard input (-) can be read once only");
    // No input at all passes, in any mode, because it stands for the running machine's table.
    if (o.inputs.size() > 1 && o.mode != Mode::JsonLines)
        return usage_error("several FILEs need --json-lines");
    // This and the checks below wait until the loop is over because options may come in any order:
    // "--pretty --json" must work as well as "--json --pretty".
    if (o.pretty && o.mode != Mode::Json && o.mode != Mode::Xml)
        return usage_error("--pretty applies to --json and --xml only");
    if (o.quiet && o.mode != Mode::Text)
        return usage_error("-q/--quiet applies to the text output only");
    if (o.bytes && o.mode != Mode::Text)
        return usage_error("--bytes applies to the text output only");
    // Tests one flag for two options, since -u sets dmidecode too.
    if (o.dmidecode && o.mode != Mode::Text)
        return usage_error("-F/--format and -u/--dump apply to the text output only");
    // These two modes do not use a selection, so one that was given is refused rather than
    // silently ignored.
    if (o.selection.any() && (o.mode == Mode::String || o.mode == Mode::OemString))
        return usage_error(std::string("-t/--type and -H/--handle do not apply to ") +
                           spelling(o.mode));
    if (o.mode == Mode::DumpBin && !o.output.empty())
        return usage_error("--dump-bin names its own FILE; -o/--output does not apply");
    // Both options say how to find the machine's table, which is not looked for once a FILE is
    // named. When both were given, the message names --no-sysfs.
    if (!o.inputs.empty() && (!o.memory.empty() || o.no_sysfs))
        return usage_error(std::string(o.no_sysfs ? "--no-sysfs" : "-d/--dev-mem") +
                           " applies to the running machine's table only, not to a FILE");
    // The options fit together and the caller may go on to open the inputs.
    return -1;
}

} // namespace veltrac::tool
