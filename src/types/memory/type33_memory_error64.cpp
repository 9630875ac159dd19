// SPDX-License-Identifier: MIT
// 64-bit Memory Error Information (type 33): the last memory error, with
// 64-bit addresses. Every number is kept and printed as stored.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/memory/memory_error.hpp"

namespace veltrac {

void fill_type33(const Structure &s, Type33Record &r) {
    fill_error_kind(s, r);                           // 0x04 type, 0x05 granularity, 0x06 operation
    if (s.has(0x07)) r.VendorSyndrome = s.u32(0x07); // double word, zero-extended
    if (s.has(0x0B)) r.MemoryArrayErrorAddress = s.u64(0x0B);
    if (s.has(0x13)) r.DeviceErrorAddress = s.u64(0x13);
    if (s.has(0x1B)) r.ErrorResolution = s.u32(0x1B); // double word, zero-extended
}

void format_type33(const Type33Record &r, Xml &out) {
    out.put("<MemoryErrorInformation_64Bit>\t\t");
    format_error_kind(r, out);
    out.put("<VendorSyndrome>%llx</VendorSyndrome>\t\t"
            "<MemoryArrayErrorAddress>%llx</MemoryArrayErrorAddress>\t\t"
            "<DeviceErrorAddress>%llx</DeviceErrorAddress>\t\t"
            "<ErrorResolution>%llx</ErrorResolution>\t\t</MemoryErrorInformation_64Bit>",
            r.VendorSyndrome, r.MemoryArrayErrorAddress, r.DeviceErrorAddress, r.ErrorResolution);
}

void describe_type33(model::Decoder &d) { memory_error::describe(d, 8); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(33)

namespace veltrac {

extern constexpr TypeDescriptor kType33Descriptor{
    .type = 33,
    .name = "64-Bit Memory Error Information",
    .describe = describe_type33,
    .legacy = builtin<Type33Record, fill_type33, format_type33>(31),
};

} // namespace veltrac
