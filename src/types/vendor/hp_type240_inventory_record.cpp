// SPDX-License-Identifier: MIT
// HP/HPE Proliant Inventory Record (HP type 240): a firmware image of a
// device (a type 203 record), its version and what updating it takes.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

struct Attribute {
    model::Name key;
    model::Name label;
};
constexpr Attribute kAttributes[] = {
    {"updatable", "Updatable"},
    {"reset_required", "Reset Required"},
    {"authentication_required", "Authentication Required"},
    {"in_use", "In Use"},
    {"uefi_image", "UEFI Image"},
};

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.integer(0x06, 4, "package_version", "Package Version", model::Unit::Hex);
    d.string(0x0A, "version_string", "Version String");
    // A size of 0 in the low dword: none given.
    if (d.u32(0x0B) == 0) {
        d.put_null("image_size", "Image Size", "Not Available");
    } else {
        d.put_size("image_size", "Image Size", d.u64(0x0B));
    }
    // Each attribute the record defines (0x13) is either set or not (0x1B).
    const uint64_t defined = d.u64(0x13);
    const uint64_t set = d.u64(0x1B);
    d.begin_group("attributes", "Attributes Defined/Set");
    for (size_t bit = 0; bit < std::size(kAttributes); ++bit) {
        if ((defined >> bit & 1) != 0)
            d.put_boolean(kAttributes[bit].key, kAttributes[bit].label, (set >> bit & 1) != 0);
    }
    d.end();
    d.integer(0x23, 4, "lowest_supported_version", "Lowest Supported Version", model::Unit::Hex,
              {{0, "Not Available"}});
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType240Descriptor{
    .type = 240,
    .vendor = "HP/HPE",
    .name = "Proliant Inventory Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x27,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
