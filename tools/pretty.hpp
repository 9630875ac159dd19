// SPDX-License-Identifier: MIT
// --pretty: the document re-indented, one element a line, by libxml2. The
// library is loaded only when asked for, so the tool starts without it.
#pragma once

#include <string>
#include <string_view>

namespace veltrac::tool {

// Re-indents `document` into `out`. On failure returns false with `error`
// set to one line.
bool pretty(std::string_view document, std::string &out, std::string &error);

} // namespace veltrac::tool
