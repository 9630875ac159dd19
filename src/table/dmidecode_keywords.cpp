// SPDX-License-Identifier: MIT
// dmidecode's -s keywords through the 1.2 interface.

#include <cstring>

#include "table/dmidecode.hpp"

extern "C" const char *const *veltrac_keywords(void) { return veltrac::dmi::keywords(); }

extern "C" veltrac_status veltrac_keyword_values(const veltrac_table *table, const char *keyword,
                                                 char **out, size_t *size, size_t *count) {
    // Cleared first, so the caller reads 0 after a failure.
    if (count != nullptr) *count = 0;
    bool known = false;
    if (keyword != nullptr) {
        // The keyword list ends with a null pointer. A null or unlisted keyword leaves known
        // false, which is passed to write_out instead of returning here.
        for (const char *const *k = veltrac::dmi::keywords(); *k != nullptr; ++k)
            if (std::strcmp(*k, keyword) == 0) known = true;
    }
    size_t lines = 0;
    const veltrac_status status = veltrac::document::write_out(
        table, known, true, out, size, [&](veltrac::document::Out &doc) {
            veltrac::dmi::keyword_values(doc, *table, keyword, lines);
        });
    // The callback fills in lines, so it is copied only after success.
    if (status == VELTRAC_OK && count != nullptr) *count = lines;
    return status;
}
