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

} // namespace veltrac::fuzz
