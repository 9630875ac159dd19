// SPDX-License-Identifier: MIT
// The registry of type descriptors: each descriptor sits under its own
// number, and the 1.0 rows keep the built-in types the interface promises.

#include <gtest/gtest.h>

#include <cstring>

#include "fields/registry.hpp"
#include "legacy/dispatch.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace {

using veltrac::descriptor_for;
using veltrac::TypeRow;

// Walks the lookup tables by type number and checks that they agree with each other and with the
// public names. Descriptors supply names, while rows say whether a type is built in, goes to a
// callback or is never delivered. The loops go over whole number ranges, so a misplaced entry is
// reported with its type.
TEST(Registry, EachDescriptorSitsUnderItsOwnNumber) {
    for (uint32_t type = 0; type < 128; ++type) {
        const veltrac::TypeDescriptor &d = descriptor_for(type);
        if (d.name.text == nullptr) continue; // not listed: the default descriptor
        EXPECT_EQ(d.type, type) << d.name.text;
        EXPECT_EQ(d.vendor, nullptr) << type;
        // The size is stored beside the text, so a name edited without its size is caught here.
        EXPECT_EQ(d.name.size, std::strlen(d.name.text)) << type;
    }
}

TEST(Registry, BuiltInTypesAreZeroToThirtyNineButThirtyOne) {
    for (uint32_t type = 0; type < 256; ++type) {
        const TypeRow &row = veltrac::row_for(type);
        const bool builtin = type < veltrac::kBuiltinTypes && type != 31;
        // An ASSERT, so the function and size checks below run only on rows whose kind is as
        // expected.
        ASSERT_EQ(row.kind == TypeRow::Kind::Builtin, builtin) << type;
        if (!builtin) continue;
        EXPECT_NE(row.fill, nullptr) << type;
        EXPECT_NE(row.record_size, 0u) << type;
        // Portable batteries alone go to the XML callback.
        EXPECT_EQ(row.format == nullptr, type == 22) << type;
    }
    EXPECT_EQ(veltrac::row_for(31).kind, TypeRow::Kind::Never);
    EXPECT_EQ(veltrac::row_for(127).kind, TypeRow::Kind::Never);
    EXPECT_EQ(veltrac::row_for(126).kind, TypeRow::Kind::Callback);
    EXPECT_EQ(veltrac::row_for(200).kind, TypeRow::Kind::Callback);
}

TEST(Registry, NamesComeFromTheDescriptors) {
    // The rows sit at the edges: 46 has a name and 47 has none, 125 has none and 126 has one, and
    // 128 and 255 share the OEM name.
    const struct {
        uint8_t type;
        const char *name;
    } cases[] = {
        {0, "BIOS Information"}, {17, "Memory Device"}, {46, "String Property"},
        {47, nullptr},           {125, nullptr},        {126, "Inactive"},
        {127, "End of Table"},   {128, "OEM-specific"}, {255, "OEM-specific"},
    };
    for (const auto &c : cases) {
        const char *name = veltrac_type_name(c.type);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << int(c.type);
        } else {
            ASSERT_NE(name, nullptr) << int(c.type);
            EXPECT_STREQ(name, c.name);
        }
    }
}

TEST(Registry, NoVendorStructureIsRegisteredYet) {
    // Both a null vendor and a named one must give no descriptor.
    EXPECT_EQ(veltrac::vendor_descriptor(nullptr, 0xC0), nullptr);
    EXPECT_EQ(veltrac::vendor_descriptor("Any Vendor", 0xC0), nullptr);
}

} // namespace
