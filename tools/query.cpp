// SPDX-License-Identifier: MIT
#include "query.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace veltrac::tool {

namespace {

// The library's keywords as queries, made once.
struct Queries {
    Query all[64] = {};
    size_t count = 0;
    Queries() {
        for (const char *const *k = veltrac_keywords(); *k != nullptr && count < 64; ++k)
            all[count++] = Query{*k};
    }
};

const Queries &queries() {
    static const Queries q;
    return q;
}

} // namespace

const Query *find_query(std::string_view keyword) {
    const Queries &q = queries();
    for (size_t i = 0; i < q.count; ++i)
        if (keyword == q.all[i].keyword) return &q.all[i];
    return nullptr;
}

std::string query_keywords(std::string_view separator) {
    std::string all;
    const Queries &q = queries();
    for (size_t i = 0; i < q.count; ++i) {
        if (i != 0) all += separator;
        all += q.all[i].keyword;
    }
    return all;
}

veltrac_status run_query(const veltrac_table *table, const Query &q, std::string &out,
                         size_t &lines) {
    char *values = nullptr;
    size_t size = 0;
    size_t count = 0;
    const veltrac_status status = veltrac_keyword_values(table, q.keyword, &values, &size, &count);
    if (status != VELTRAC_OK) return status;
    try {
        out.append(values, size);
    } catch (const std::bad_alloc &) {
        std::free(values);
        return VELTRAC_ERR_MEMORY;
    }
    std::free(values);
    lines += count;
    return VELTRAC_OK;
}

veltrac_status oem_strings(const veltrac_table *table, unsigned number, std::string &out,
                           size_t &lines) {
    try {
        for (size_t i = 0; veltrac_find_type(table, 11, i, &i) == VELTRAC_OK; ++i) {
            if (number == 0) {
                // The count the structure gives at offset 4.
                veltrac_structure s{};
                if (veltrac_structure_at(table, i, &s) != VELTRAC_OK || s.length < 5) continue;
                out += std::to_string(s.formatted[4]);
                out += '\n';
                ++lines;
                continue;
            }
            const char *s = veltrac_string(table, i, number);
            if (s == nullptr) continue;
            out += s;
            out += '\n';
            ++lines;
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    return VELTRAC_OK;
}

veltrac_status oem_string_counts(const veltrac_table *table, std::string &out, size_t &lines) {
    return oem_strings(table, 0, out, lines);
}

} // namespace veltrac::tool
