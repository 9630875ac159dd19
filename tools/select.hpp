// SPDX-License-Identifier: MIT
// -t/--type and -H/--handle: the structures a run prints, copied into a
// table of their own so that every output (text, JSON, XML, the list, a
// dump) shows exactly them.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "veltrac_table.h"

namespace veltrac::tool {

struct Selection {
    std::bitset<256> types;
    std::vector<uint16_t> handles;
    bool by_type = false;
    bool by_handle = false;

    bool any() const { return by_type || by_handle; }
    // A structure is kept when its type is listed (or no -t was given) and
    // its handle is listed (or no -H was given).
    bool keeps(uint8_t type, uint16_t handle) const;
};

// Adds the types of one -t/--type argument: comma-separated numbers from 0
// to 255 (decimal, 0x-prefixed hexadecimal, 0-prefixed octal) and keywords.
// On a fault returns false with `error` naming the offending item.
bool add_types(std::string_view list, Selection &s, std::string &error);

// The keywords of -t/--type, separated by ", ".
std::string type_keywords();

// Adds the handle of one -H/--handle argument: 0x-prefixed hexadecimal or
// decimal, at most 0xFFFF.
bool add_handle(std::string_view text, Selection &s, std::string &error);

// Opens in `out` a table of the structures of `table` that `s` keeps, each
// copied whole and in table order, with the SMBIOS version of `table`.
veltrac_status select_structures(const veltrac_table *table, const Selection &s,
                                 veltrac_table **out);

} // namespace veltrac::tool
