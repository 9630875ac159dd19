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
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table_builder.hpp"

namespace veltrac::tables {

// Appends the structures of `text` to `out`. On a fault returns false and
// sets `error` to "line N: what".
bool parse_description(std::string_view text, TableBuilder &out, std::string &error);

// The table behind an SMBIOS 2.4 entry point, in the layout that firmware
// dump files use: the entry point at offset 0, the table at offset 0x20.
std::vector<uint8_t> entry_point_dump(const TableBuilder &table);

} // namespace veltrac::tables
