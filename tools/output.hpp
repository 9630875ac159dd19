// Where the tool's output goes: standard output, or a file that only ever
// holds a complete output.
#pragma once

#include <string>
#include <string_view>

namespace veltrac::tool {

// Writes `data` to standard output when `path` is empty, otherwise to the
// file `path`: into a temporary file beside it that is renamed over it once
// everything is written, so a failure leaves no partial file under that
// name. A path that names something other than a regular file (a device, a
// pipe) is written directly. On failure returns false with `error` set to
// one line.
bool write_output(const std::string &path, std::string_view data, std::string &error);

} // namespace veltrac::tool
