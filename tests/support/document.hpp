// SPDX-License-Identifier: MIT
// Helpers that decode test tables through the 1.1 interface: a structure's
// JSON object or text block, and whole documents. Every JSON document they
// return is also saved for the schema check when VELTRAC_JSON_DIR is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table_builder.hpp"
#include "veltrac_table.h"

namespace veltrac::testing {

inline constexpr uint32_t kVersion38 = VELTRAC_SMBIOS_VERSION(3, 8, 0);

// The JSON object of structure `index` of `table` (compact, as the document
// holds it), opened as a raw table of `version`.
std::string json_of(const std::vector<uint8_t> &table, size_t index = 0,
                    uint32_t version = kVersion38);

// The text block of structure `index` (its header line and field lines).
std::string text_of(const std::vector<uint8_t> &table, size_t index = 0,
                    uint32_t version = kVersion38, unsigned flags = 0);

// The whole JSON and text documents of `table`.
std::string json_document(const std::vector<uint8_t> &table, uint32_t version = kVersion38,
                          unsigned flags = 0);
std::string text_document(const std::vector<uint8_t> &table, uint32_t version = kVersion38,
                          unsigned flags = 0);

// Saves a JSON document (or one structure's object) for the schema check.
void keep_for_schema(const std::string &json, bool structure);

} // namespace veltrac::testing
