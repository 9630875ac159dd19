// SPDX-License-Identifier: MIT
// The tool's command line: what to read, what to print, and from which
// structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "query.hpp"
#include "select.hpp"

namespace veltrac::tool {

// What the tool prints; one a run.
enum class Mode {
    Text,      // the text document (the default)
    Json,      // --json
    Xml,       // --xml: the document of decodeSMBIOS2XML
    JsonLines, // --json-lines: one JSON object a line for each input
    List,      // --list: one line a structure
    String,    // -s/--string KEYWORD: one value a line
    OemString, // --oem-string N
    DumpBin,   // --dump-bin FILE: the table as a dump
};

struct Options {
    // The inputs as named on the command line; "-" is standard input. Empty:
    // the running machine's table.
    std::vector<std::string> inputs;
    Mode mode = Mode::Text;
    std::string output;   // -o: empty for standard output
    std::string dump_bin; // --dump-bin
    Selection selection;
    const Query *query = nullptr; // -s
    unsigned oem_string = 0;      // --oem-string N; 0 with oem_count
    bool oem_count = false;       // --oem-string count
    // How the running machine's table is found: -d/--dev-mem (empty for
    // /dev/mem) and --no-sysfs.
    std::string memory;
    bool no_sysfs = false;
    // --smbios-version: the version of a raw table (0 when not given).
    uint32_t smbios_version = 0;
    bool pretty = false;
    bool quiet = false;
    bool bytes = false;
    bool undecoded = false; // -u/--dump
    bool dmidecode = false; // -F/--format dmidecode
    bool no_quirks = false;
    bool force = false;
    bool strict = false;
    bool verbose = false;
};

// Parses the command line into `o`. Returns -1 to go on, or the exit status
// to end with: 0 after --help or --version, 2 after a usage error (named on
// standard error), 1 when the help could not be written.
int parse_options(int argc, char **argv, Options &o);

} // namespace veltrac::tool
