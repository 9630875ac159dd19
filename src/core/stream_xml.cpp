// SPDX-License-Identifier: MIT
// The XML document of an open table, streamed: the 1.0 document of its
// bytes, as decodeSMBIOS2XML returns it without callbacks.

#include <new>

#include "core/internal.hpp"
#include "core/table.hpp"

extern "C" veltrac_status veltrac_stream_xml(const veltrac_table *table, unsigned flags,
                                             veltrac_sink sink, void *context) {
    if (table == nullptr || sink == nullptr || flags != 0) return VELTRAC_ERR_ARGUMENT;
    try {
        // The table is at most VELTRAC_MAX_TABLE bytes: its size fits.
        const bool sent = veltrac::stream_xml(
            table->bytes.data(), static_cast<uint32_t>(table->info.table_size), sink, context);
        return sent ? VELTRAC_OK : VELTRAC_ERR_IO;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}
