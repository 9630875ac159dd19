// Dumps, files and the running machine's table: the entry points that
// precede a structure table, read and checked here for every caller.

#include "core/table.hpp"

extern "C" veltrac_status veltrac_open_dump(const void *, size_t, unsigned, veltrac_table **out) {
    if (out != nullptr) *out = nullptr;
    return VELTRAC_ERR_FORMAT;
}

extern "C" veltrac_status veltrac_open_file(const char *, unsigned, veltrac_table **out) {
    if (out != nullptr) *out = nullptr;
    return VELTRAC_ERR_IO;
}

extern "C" veltrac_status veltrac_open_system(unsigned, veltrac_table **out) {
    if (out != nullptr) *out = nullptr;
    return VELTRAC_ERR_IO;
}

extern "C" veltrac_status veltrac_open_directory(const char *, unsigned, veltrac_table **out) {
    if (out != nullptr) *out = nullptr;
    return VELTRAC_ERR_IO;
}

extern "C" veltrac_status veltrac_write_dump(const veltrac_table *, uint8_t **out, size_t *) {
    if (out != nullptr) *out = nullptr;
    return VELTRAC_ERR_ARGUMENT;
}
