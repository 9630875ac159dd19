// SPDX-License-Identifier: MIT
// -s without the table: the values Linux exports, one a file, in
// /sys/class/dmi/id, readable by every user for most keywords. The tool
// answers from there where the table itself cannot be read (without root).
#pragma once

#include <string>

namespace veltrac::tool {

// The value for `keyword` from the directory VELTRAC_SYSFS_DMI_ID_DIR names
// (for tests), else /sys/class/dmi/id, as one line ending in a newline.
// False when the directory holds no file for the keyword or it cannot be
// read; `directory` is the directory looked in.
bool dmi_id_value(const std::string &keyword, std::string &line, std::string &directory);

} // namespace veltrac::tool
