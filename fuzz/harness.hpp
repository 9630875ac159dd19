// SPDX-License-Identifier: MIT
// What every fuzz target checks, shared with the regression tests that
// replay the targets' findings. Each check decodes one input through the
// public interface and returns what went wrong, or the empty text when the
// input decoded as it must: no NULL result, a well-formed document framed by
// <SMBIOS> and </SMBIOS>, bounded buffers, records that match their type.
// Reads and writes out of bounds and leaks are for the sanitizers to catch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac::fuzz {

// Why `document` is not one well-formed XML document ("not well-formed: ..."
// with the parser's reason and place), empty when it is; nothing when no
// parser could be made, so there is nothing to judge.
std::optional<std::string> xml_fault(std::string_view document);

// Empty when `document` is one well-formed XML document that starts with
// "<SMBIOS>" and ends with "</SMBIOS>".
std::string check_document(const char *document);

// Input: one selector byte, then the table. Bits 0 and 1 of the selector
// choose the callbacks of decodeSMBIOS2XML: none, decode only, XML only,
// both.
std::string check_xml(const uint8_t *data, size_t size);

// Input: one selector byte, then the table. Bit 0 of the selector gives
// decodeSMBIOS2C the decode callback. Every record is formatted again and
// the array released with free_smbios_info.
std::string check_records(const uint8_t *data, size_t size);

// Input: the type, a string number, an end-offset slack (255: an end
// offset of -1) and a string-set start, then the bytes of one structure (its length byte at offset
// 1). The structure is made an image as the walker makes it and handed to DirectToTypeN and
// CreateXML, to FillType<N> and FormXMLString_Type<N>, and to FindString.
std::string check_direct(const uint8_t *data, size_t size);

// The length of a check_direct input's header, before the structure bytes.
inline constexpr size_t kDirectHeader = 4;

// The 1.1 interface. Input: one selector byte, then a raw table. Bits 0 and 1
// of the selector are the open flags (VELTRAC_OPEN_FORCE, _PARTIAL), bits 2
// to 4 pick the SMBIOS version the table is opened with (kTableVersions). A
// table that fails to open without VELTRAC_OPEN_PARTIAL is opened again with
// it. Every writer runs on the open table, every JSON document is parsed and
// must hold the structures of veltrac_structure_at, every structure's
// object and block must be the document's, every structure decodes, every
// handle, type and string is found, and every document stays within its
// bound.
std::string check_table(const uint8_t *data, size_t size);

// Input: one selector byte (bits 0 and 1 the open flags), then a dump for
// veltrac_open_dump; an opened dump gets the checks of check_table.
std::string check_dump(const uint8_t *data, size_t size);

// The versions bits 2 to 4 of check_table's selector pick.
inline constexpr uint32_t kTableVersions[8] = {0,        0x020000, 0x020400, 0x020600,
                                               0x020800, 0x030000, 0x030300, 0x030800};

} // namespace veltrac::fuzz
