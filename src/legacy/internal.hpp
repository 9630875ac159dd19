// SPDX-License-Identifier: MIT
// The decoding core's internal interface: what the walker, the dispatcher,
// the formatters and the exported wrappers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.hpp"
#include "base/structure.hpp"
#include "base/text.hpp"
#include "legacy/xml.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace veltrac {

// The capacity of szXMLTags and of every fragment buffer a caller hands to
// CreateXML.
inline constexpr size_t kFragmentCapacity = 2048;

// The least number of readable bytes in every image handed to a callback.
inline constexpr size_t kImageMinimum = 65535;

// Looks up string `number` of `image`, as FindString does, into `buffer`
// (kStringCapacity bytes; strBuf when null); returns the text left there.
std::string_view find_string(const Bytes &image, int32_t number, int32_t limit, int32_t start,
                             char *buffer = nullptr);

// Formats one record; appends its whole fragment to `out`. For types without
// a built-in formatter the XML callback writes szXMLTags, which is copied
// out, and empty afterwards; without an XML callback szXMLTags is not touched.
void create_xml(Xml &out, uint32_t type, uint32_t reserved, void *record, OemXmlCallback xml);

// Sends the document decodeSMBIOS2XML returns without callbacks to `sink`,
// byte for byte, in pieces; false when the sink stopped it. Throws
// std::bad_alloc when memory runs out.
bool stream_xml(const uint8_t *table, uint32_t length, veltrac_sink sink, void *context);

// Copies a non-empty `fragment` into a 2048-byte buffer, cut at 2047
// characters.
void copy_fragment(char *buffer, std::string_view fragment);

} // namespace veltrac
