// The tool's inputs: a file that holds a raw structure table or a dump that
// starts with an SMBIOS entry point, or the running machine's table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrac::tool {

struct Input {
    // What messages call the input: the path that was read.
    std::string name;
    // The structure table to decode.
    std::vector<uint8_t> table;
    // What was read, for --verbose: "raw structure table", or the entry
    // point's kind, version and where it places the table.
    std::string description;
    // Faults that --force decoded past, one line each.
    std::vector<std::string> overridden;
};

// Reads the file at `path` and finds its table. On a fault returns false
// with `error` set to one line (without the "veltrac: " prefix). With
// `force`, faults after which a table can still be read are recorded in
// `overridden` instead.
bool read_dump(const std::string &path, bool force, Input &in, std::string &error);

// Reads the running machine's table from DMI in `directory` (normally
// /sys/firmware/dmi/tables), with the entry point beside it.
bool read_firmware(const std::string &directory, bool force, Input &in, std::string &error);

// Finds the table in the bytes of a file called `name`; read_dump without
// the reading.
bool find_table(const std::string &name, std::vector<uint8_t> file, bool force, Input &in,
                std::string &error);

} // namespace veltrac::tool
