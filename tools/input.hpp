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

// How the inputs are read.
struct Reading {
    bool force = false;
    bool no_quirks = false;
    uint32_t raw_version = 0; // --smbios-version, for raw tables
    // The running machine's table: where sysfs, the EFI system table and
    // physical memory are. Empty sysfs: not read (--no-sysfs).
    std::string sysfs;
    std::string efi_systab;
    std::string memory;
};

// Where the running machine's table is looked for: sysfs (unless
// `no_sysfs`), the EFI system table and `memory` (-d; empty for /dev/mem).
// VELTRAC_SYSFS_DMI_DIR, VELTRAC_EFI_SYSTAB and VELTRAC_DEV_MEM stand in for
// the defaults, for tests.
void machine_paths(bool no_sysfs, const std::string &memory, Reading &r);

// The source of a command-line argument ("-" is standard input), or of the
// running machine's table, named for the first place it is looked for.
Source source_of(const std::string &argument);
Source machine_source(const Reading &r);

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

// Opens `s` as `r` says. On a fault returns false with `error` set to one
// line naming the source (without "veltrac: "); `io_errno` is the errno of a
// failed read, 0 otherwise.
bool open_source(const Source &s, const Reading &r, Opened &opened, std::string &error,
                 int *io_errno = nullptr);

// Whether `s` is the running machine's table.
bool is_machine(const Source &s);

// What was read, for --verbose: the kind of input, its SMBIOS version,
// where the table lies, its size and its structures.
std::string describe(const Source &s, const veltrac_table *table);

} // namespace veltrac::tool
