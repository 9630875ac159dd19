// SPDX-License-Identifier: MIT
// The exported dispatch and XML assembly: from one structure image to its
// record (the dispatch itself is inline in dispatch.hpp), and from one
// record to its fragment.

#include <syslog.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "legacy/dispatch.hpp"
#include "legacy/internal.hpp"

char szXMLTags[2048];

namespace veltrac {

void *allocate_record(const TypeRow &row) {
    void *record = std::calloc(1, row.record_size);
    if (record == nullptr && row.log_allocation_failure) syslog(LOG_ERR, "Err in Allocation ");
    return record;
}

void create_xml(Xml &out, uint32_t type, uint32_t reserved, void *record, OemXmlCallback xml) {
    const TypeRow &row = row_for(type);
    if (row.format != nullptr) {
        if (record) row.format(record, out);
    } else if (xml) {
        szXMLTags[0] = '\0';
        xml(type, record, reserved);
        out.append({szXMLTags, ::strnlen(szXMLTags, sizeof szXMLTags - 1)});
    }
    // Only a decode with an XML callback touches the exported buffer: decodes
    // without one run concurrently and must not write it.
    if (xml) szXMLTags[0] = '\0';
}

// An empty fragment empties the buffer too: what it held before is another
// structure's fragment and must not read as this one's.
void copy_fragment(char *buffer, std::string_view fragment) {
    if (buffer != nullptr) write_text(buffer, kFragmentCapacity, fragment);
}

} // namespace veltrac

extern "C" void DirectToTypeN(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                              void **record, OemDecodeCallback decode) {
    if (image == nullptr || record == nullptr) return;
    try {
        veltrac::dispatch(veltrac::Structure::from_raw(image, end, length), image, type, record,
                          decode);
    } catch (...) {
        // Nothing may cross the C boundary; the slot keeps what it holds.
    }
}

extern "C" int CreateXML(char *fragment, uint32_t type, uint32_t reserved, void *record,
                         OemXmlCallback xml) {
    try {
        veltrac::Xml out;
        veltrac::create_xml(out, type, reserved, record, xml);
        szXMLTags[0] = '\0';
        veltrac::copy_fragment(fragment, out.str());
    } catch (...) {
        szXMLTags[0] = '\0';
        if (fragment != nullptr) fragment[0] = '\0';
    }
    return 0;
}
