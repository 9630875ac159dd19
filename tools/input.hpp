// SPDX-License-Identifier: MIT
// The tool's inputs, opened by the library: a file (a raw table or a dump),
// standard input, or the running machine's table. Each open says on one line
// what went wrong, or which faults it decoded past.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "veltrac_table.h"

namespace veltrac::tool {

// Where an input comes from.
struct Source {
    std::string argument; // as named on the command line; empty: the machine
    std::string name;     // what messages call it
};

// The source of a command-line argument ("-" is standard input), or of the
// running machine's table: VELTRAC_SYSFS_DMI_DIR when set, for tests, else
// /sys/firmware/dmi/tables.
Source source_of(const std::string &argument);
Source machine_source();

// The files a source reads, as stat() sees them, for the check that the
// output never replaces an input. Files that cannot be reached are left out.
void files_of(const Source &s, std::vector<struct stat> &files);

struct Opened {
    veltrac_table *table = nullptr; // owned; veltrac_close releases it
    // Faults decoded past, one line each, for standard error.
    std::vector<std::string> notes;
    // Where the table ends inside a structure or at a damaged one, empty
    // when it does not; --strict makes that an error. `kept` says what is
    // decoded of such a table.
    std::string cut;
    std::string kept;
};

// Opens `s`, with VELTRAC_OPEN_FORCE when `force`. On a fault returns false
// with `error` set to one line naming the source (without "veltrac: ").
bool open_source(const Source &s, bool force, Opened &opened, std::string &error);

// What was read, for --verbose: the kind of input, its SMBIOS version,
// where the table lies, its size and its structures.
std::string describe(const Source &s, const veltrac_table *table);

} // namespace veltrac::tool
