// SPDX-License-Identifier: MIT
// The XML document of an open table, streamed: the 1.0 document of the
// table's bytes, as decodeSMBIOS2XML returns it without callbacks. The 1.0
// engine reads the table through the public interface only.

#include <new>

#include "legacy/internal.hpp"

extern "C" veltrac_status veltrac_stream_xml(const veltrac_table *table, unsigned flags,
                                             veltrac_sink sink, void *context) {
    if (table == nullptr || sink == nullptr || flags != 0) return VELTRAC_ERR_ARGUMENT;
    try {
        size_t size = 0;
        const uint8_t *bytes = veltrac_table_bytes(table, &size);
        // The table is at most VELTRAC_MAX_TABLE bytes: its size fits.
        const bool sent = veltrac::stream_xml(bytes, static_cast<uint32_t>(size), sink, context);
        return sent ? VELTRAC_OK : VELTRAC_ERR_IO;
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}
