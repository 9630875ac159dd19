// SPDX-License-Identifier: MIT
// -s/--string and --oem-string: single values for scripts, one line per
// structure that holds the value, in dmidecode's forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "veltrac_table.h"

namespace veltrac::tool {

// A keyword of -s/--string, one of veltrac_keywords().
struct Query {
    const char *keyword;
};

// The query named `keyword`, or nullptr.
const Query *find_query(std::string_view keyword);

// Every keyword, separated by `separator`.
std::string query_keywords(std::string_view separator = ", ");

// Appends to `out` one line for each structure of `table` that holds the
// value `q` asks for, as veltrac_keyword_values writes it. Returns MEMORY or
// OK.
veltrac_status run_query(const veltrac_table *table, const Query &q, std::string &out,
                         size_t &lines);

// Appends string `number` of every OEM strings structure (type 11) that
// holds it, one a line; `number` 0 appends the count of strings that each
// structure gives.
veltrac_status oem_strings(const veltrac_table *table, unsigned number, std::string &out,
                           size_t &lines);

// Appends, for every OEM strings structure, its Count field (how many
// strings it gives), one a line.
veltrac_status oem_string_counts(const veltrac_table *table, std::string &out, size_t &lines);

} // namespace veltrac::tool
