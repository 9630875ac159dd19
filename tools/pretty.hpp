// SPDX-License-Identifier: MIT
// --pretty for XML: the document of decodeSMBIOS2XML re-indented, one element
// a line, two blanks a level. The tool indents it itself: the document is
// elements and text alone (no attributes, comments or declarations), which
// one bounded pass checks and a second writes, so no parser can run out of
// memory half-way, print its own messages or leave a partial tree behind.
#pragma once

#include <string>
#include <string_view>

namespace veltrac::tool {

// The largest document re-indented (the indented copy is held beside it).
constexpr size_t kPrettyLimit = size_t{1} << 31;

// Re-indents `document` into `out`: layout text (blanks with a tab or a line
// end between elements) goes, an element holding text stays on one line, an
// empty element is written <Name/>, text is written with &, < and > escaped
// and character references as the characters they stand for. A document
// that is not such well-formed XML is refused whole: returns false with
// `error` set to one line naming `name` (the input).
bool pretty(std::string_view document, const std::string &name, std::string &out,
            std::string &error);

} // namespace veltrac::tool
