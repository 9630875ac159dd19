// SPDX-License-Identifier: MIT
// Helpers that decode test tables through the public entry points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "table_builder.hpp"
#include "veltrac.h"
#include "xml_check.hpp"

namespace veltrac::testing {

using tables::Fields;
using tables::table_of;
using tables::TableBuilder;

// The whole document decodeSMBIOS2XML returns for `table`.
std::string xml_of(const std::vector<uint8_t> &table, OemDecodeCallback decode = nullptr,
                   OemXmlCallback xml = nullptr);

// The document without its "<SMBIOS>" ... "</SMBIOS>" frame: the fragments
// of the decoded structures, joined. Fails the test when the frame is
// missing or the document is not well-formed.
std::string fragments_of(const std::vector<uint8_t> &table, OemDecodeCallback decode = nullptr,
                         OemXmlCallback xml = nullptr);

// A system information structure of the oldest layout (8 bytes) whose only
// string is its manufacturer, and the fragment the document shows for it
// (`manufacturer` as it appears there, escaped).
Fields oldest_system_fields();
std::string oldest_system_fragment(const std::string &manufacturer);

// The array decodeSMBIOS2C returns, released at the end of the scope.
class Records {
public:
    explicit Records(const std::vector<uint8_t> &table, OemDecodeCallback decode = nullptr);
    ~Records() { free_smbios_info(&entries_); }
    Records(const Records &) = delete;
    Records &operator=(const Records &) = delete;

    // The entries before the terminating all-zero one.
    size_t size() const;
    const DecodedStructure &operator[](size_t i) const { return entries_[i]; }
    DecodedStructure *get() const { return entries_; }

    // The record of entry i, checked to be of structure type `type`.
    template <typename Record>
    const Record &as(size_t i, uint32_t type) const {
        EXPECT_LT(i, size());
        EXPECT_EQ(entries_[i].StructureType, type);
        return *static_cast<const Record *>(entries_[i].Record);
    }

private:
    DecodedStructure *entries_ = nullptr;
};

// The record of a table's only structure, through the array path; the test
// fails when the table yields anything but exactly one record of `type`.
template <typename Record>
Record record_of(const std::vector<uint8_t> &table, uint8_t type) {
    Records records(table);
    Record r{};
    EXPECT_EQ(records.size(), 1u);
    if (records.size() == 1) r = records.as<Record>(0, type);
    return r;
}

} // namespace veltrac::testing
