// SPDX-License-Identifier: MIT
// 32-bit Memory Error Information (type 18): the last memory error, with
// 32-bit addresses.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/memory/memory_error.hpp"

namespace veltrac {

namespace {

// A double word as unsigned decimal and a blank, or "Unknown" for the value
// that marks it as not reported.
void put_reported(char (&field)[25], uint32_t value, uint32_t not_reported) {
    if (value == not_reported) {
        put_text(field, "Unknown");
    } else {
        put_format(field, "%lu ", value);
    }
}

} // namespace

void fill_type18(const Structure &s, Type18Record &r) {
    fill_error_kind(s, r); // 0x04 type, 0x05 granularity, 0x06 operation
    // The vendor syndrome is unknown when 0, the addresses and the
    // resolution when 0x80000000.
    if (s.has(0x07)) put_reported(r.VendorSyndrome, s.u32(0x07), 0);
    if (s.has(0x0B)) put_reported(r.MemoryArrayErrorAddress, s.u32(0x0B), 0x80000000);
    if (s.has(0x0F)) put_reported(r.DeviceErrorAddress, s.u32(0x0F), 0x80000000);
    if (s.has(0x13)) put_reported(r.ErrorResolution, s.u32(0x13), 0x80000000);
}

void format_type18(const Type18Record &r, Xml &out) {
    out.put("<MemoryErrorInformation_32Bit>\t\t");
    format_error_kind(r, out);
    out.put("<VendorSyndrome>%s</VendorSyndrome>\t\t"
            "<MemoryArrayErrorAddress>%s</MemoryArrayErrorAddress>\t\t"
            "<DeviceErrorAddress>%s</DeviceErrorAddress>\t\t"
            "<ErrorResolution>%s</ErrorResolution>\t\t</MemoryErrorInformation_32Bit>",
            plain(r.VendorSyndrome), plain(r.MemoryArrayErrorAddress), plain(r.DeviceErrorAddress),
            plain(r.ErrorResolution));
}

void describe_type18(model::Decoder &d) { memory_error::describe(d, 4); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(18)

namespace veltrac {

extern constexpr TypeDescriptor kType18Descriptor{
    .type = 18,
    .name = "32-Bit Memory Error Information",
    .describe = describe_type18,
    .legacy = builtin<Type18Record, fill_type18, format_type18>(23),
};

} // namespace veltrac
