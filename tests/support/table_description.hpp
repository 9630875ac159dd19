// SPDX-License-Identifier: MIT
// A readable description of an SMBIOS structure table, one field a line:
//
//   structure 1 "System Information"    # type, optional title
//     byte  1                           # manufacturer: string 1
//     bytes 0x00 0x11 0x22              # several bytes on one line
//     word  0x1234                      # little-endian, like dword and qword
//     zeros 3                           # that many zero bytes
//     string "Norrvik"                  # the next string of the set
//   end
//
// "structure" takes the options "handle N" and "length N" (the length byte
// as given instead of the counted one). Numbers are decimal or 0x-prefixed
// hexadecimal. Strings take the escapes \" \\ \t \n and \xHH. A "#" outside
// a string starts a comment.
//
// One line "smbios 3.7" or "smbios 3.7.1" outside the structures names the
// table's SMBIOS version, which a dump's entry point carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table_builder.hpp"

namespace veltrac::tables {

// An SMBIOS version as an entry point gives it; 2.4 unless a description
// names one.
struct SmbiosVersion {
    uint8_t major = 2;
    uint8_t minor = 4;
    uint8_t doc_revision = 0;
};

// Appends the structures of `text` to `out` and, when `version` is given,
// stores there the version the text names. On a fault returns false and
// sets `error` to "line N: what".
bool parse_description(std::string_view text, TableBuilder &out, std::string &error,
                       SmbiosVersion *version = nullptr);

// The table behind an entry point of `version`, in the layout that firmware
// dump files use: the entry point at offset 0, the table at offset 0x20. A
// version of 3.0 or later gets the 64-bit "_SM3_" point (whose table length
// is the table's size), an earlier one "_SM_".
std::vector<uint8_t> entry_point_dump(const TableBuilder &table, const SmbiosVersion &version = {});

} // namespace veltrac::tables
