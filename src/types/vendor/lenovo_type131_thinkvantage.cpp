// SPDX-License-Identifier: MIT
// ThinkVantage Technologies (IBM/Lenovo type 131): the ThinkVantage feature
// bits, of which the diagnostics bit is known.

#include "types/vendor/vendor.hpp"

#include <string_view>

namespace veltrac {

namespace {

constexpr model::Name kAvailability[] = {"No", "Available"};

void describe_fields(model::Decoder &d) {
    d.integer(0x04, 1, "version", "Version");
    // 128 feature bits from 0x05; bit 127 is diagnostics.
    vendor::bit_as(d, d.u8(0x14), 7, "diagnostics", "Diagnostics",
                   model::enum_table(kAvailability));
}

// Other type 131 structures (other lengths, other first strings) are other
// records of the same number.
bool accepts(const model::View &view) {
    if (view.length() != 0x16) return false;
    const model::Found f = view.find_string(1);
    return f.found && std::string_view(f.text, f.size) == "TVT-Enablement";
}

} // namespace

extern constexpr TypeDescriptor kVendorLenovoType131Descriptor{
    .type = 131,
    .vendor = "IBM/Lenovo",
    .name = "ThinkVantage Technologies",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x16,
    .prefixed = false,
    .accepts = accepts,
};

} // namespace veltrac
