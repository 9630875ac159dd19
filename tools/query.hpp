// SPDX-License-Identifier: MIT
// -s/--string and --oem-string: single values for scripts, one line per
// structure that holds the value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "veltrac_table.h"

namespace veltrac::tool {

// A keyword of -s/--string: the structure type that holds the value and the
// key of its field. Revisions join two release bytes, `key` and `minor_key`,
// as "major.minor".
struct Query {
    const char *keyword;
    uint8_t type;
    const char *key;
    const char *minor_key;
};

// The query named `keyword`, or nullptr.
const Query *find_query(std::string_view keyword);

// Every keyword, separated by ", ".
std::string query_keywords();

// Appends to `out` one line for each structure of `table` that holds the
// value `q` asks for. A value the table marks as unknown prints the text it
// carries ("Not Specified"); a revision with a release byte that is unknown
// prints nothing. Returns MEMORY or OK.
veltrac_status run_query(const veltrac_table *table, const Query &q, std::string &out,
                         size_t &lines);

// Appends string `number` of every OEM strings structure (type 11) that
// holds it, one a line.
veltrac_status oem_strings(const veltrac_table *table, unsigned number, std::string &out,
                           size_t &lines);

// Appends, for every OEM strings structure, its Count field (how many
// strings it says it holds).
veltrac_status oem_string_counts(const veltrac_table *table, std::string &out, size_t &lines);

} // namespace veltrac::tool
