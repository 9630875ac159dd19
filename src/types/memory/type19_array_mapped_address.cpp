// SPDX-License-Identifier: MIT
// Memory Array Mapped Address (type 19): the address range, in kilobytes,
// that one physical memory array occupies.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/memory/mapped_address.hpp"

namespace veltrac {

void fill_type19(const Structure &s, Type19Record &r) {
    if (s.has(0x04)) r.StartingAddress = s.u32(0x04);
    if (s.has(0x08)) r.EndingAddress = s.u32(0x08);
    // A starting address of 0xFFFFFFFF sends both addresses to the extended
    // quad words (bytes, added in SMBIOS 2.7) when the structure holds them;
    // the record keeps kilobytes, the last one's for the ending address.
    if (r.StartingAddress == 0xFFFFFFFFu && s.has(0x0F + 15)) {
        r.StartingAddress = s.u64(0x0F) >> 10;
        r.EndingAddress = s.u64(0x0F + 8) >> 10;
    }
    if (s.has(0x0C)) r.MemoryArrayHandle = s.u16(0x0C);
    if (s.has(0x0E)) r.PartitionWidth = s.u8(0x0E);
}

void format_type19(const Type19Record &r, Xml &out) {
    out.put("<MemoryArrayMappedAddress>\t\t<StartingAddress>%08llxh (KB)</StartingAddress>"
            "\t\t<EndingAddress>%08llxh (KB)</EndingAddress>"
            "\t\t<MemoryArrayHandle>%04lxh</MemoryArrayHandle>"
            "\t\t<PartitionWidth>%lx</PartitionWidth>\t\t</MemoryArrayMappedAddress>",
            r.StartingAddress, r.EndingAddress, r.MemoryArrayHandle, r.PartitionWidth);
}

void describe_type19(model::Decoder &d) {
    address_range(d, 0x0F); // 0x04, 0x08 and the extended 0x0F, 0x17
    d.handle(0x0C, "memory_array_handle", "Memory Array Handle");
    d.integer(0x0E, 1, "partition_width", "Partition Width");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(19)

namespace veltrac {

extern constexpr TypeDescriptor kType19Descriptor{
    .type = 19,
    .name = "Memory Array Mapped Address",
    .describe = describe_type19,
    .legacy = builtin<Type19Record, fill_type19, format_type19>(15),
};

} // namespace veltrac
