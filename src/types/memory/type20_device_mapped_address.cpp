// SPDX-License-Identifier: MIT
// Memory Device Mapped Address (type 20): the address range, in kilobytes,
// of one memory device and its place in the partition and the interleave.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/memory/mapped_address.hpp"

namespace veltrac {

void fill_type20(const Structure &s, Type20Record &r) {
    if (s.has(0x04)) r.StartingAddress = s.u32(0x04);
    if (s.has(0x08)) r.EndingAddress = s.u32(0x08);
    // A starting address of 0xFFFFFFFF sends both addresses to the extended
    // quad words (bytes, added in SMBIOS 2.7) when the structure holds them;
    // the record keeps kilobytes, the last one's for the ending address.
    if (r.StartingAddress == 0xFFFFFFFFu && s.has(0x13 + 15)) {
        r.StartingAddress = s.u64(0x13) >> 10;
        r.EndingAddress = s.u64(0x13 + 8) >> 10;
    }
    if (s.has(0x0C)) r.MemoryDeviceHandle = s.u16(0x0C);
    if (s.has(0x0E)) r.MemoryArrayMappedAddressHandle = s.u16(0x0E);
    if (s.has(0x10)) r.PartitionRowPosition = s.u8(0x10);
    if (s.has(0x11)) r.InterLeavePosition = s.u8(0x11);
    if (s.has(0x12)) r.InterLeaveDataDepth = s.u8(0x12);
}

void format_type20(const Type20Record &r, Xml &out) {
    out.put("<MemoryDeviceMappedAddress>\t\t<StartingAddress>%08llxh</StartingAddress>"
            "\t\t<EndingAddress>%08llxh</EndingAddress>"
            "\t\t<MemoryDeviceHandle>%04lxh</MemoryDeviceHandle>"
            "\t\t<MemoryArrayMappedAddressHandle>%04lxh</MemoryArrayMappedAddressHandle>"
            "\t\t<PartitionRowPosition>%x</PartitionRowPosition>"
            "\t\t<InterLeavePosition>%x</InterLeavePosition>"
            "\t\t<InterLeaveDataDepth>%x</InterLeaveDataDepth>\t\t</MemoryDeviceMappedAddress>",
            r.StartingAddress, r.EndingAddress, r.MemoryDeviceHandle,
            r.MemoryArrayMappedAddressHandle, r.PartitionRowPosition, r.InterLeavePosition,
            r.InterLeaveDataDepth);
}

void describe_type20(model::Decoder &d) {
    address_range(d, 0x13); // 0x04, 0x08 and the extended 0x13, 0x1B
    d.handle(0x0C, "memory_device_handle", "Memory Device Handle");
    d.handle(0x0E, "memory_array_mapped_address_handle", "Memory Array Mapped Address Handle");
    // The row counts from 1 (0 is no row); an interleave position or depth
    // of 0 says the device is not interleaved.
    d.integer(0x10, 1, "partition_row_position", "Partition Row Position", model::Unit::None,
              {{0x00, "Invalid"}, {0xFF, "Unknown"}});
    d.integer(0x11, 1, "interleave_position", "Interleave Position", model::Unit::None,
              {{0xFF, "Unknown"}});
    d.integer(0x12, 1, "interleaved_data_depth", "Interleaved Data Depth", model::Unit::None,
              {{0xFF, "Unknown"}});
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(20)

namespace veltrac {

extern constexpr TypeDescriptor kType20Descriptor{
    .type = 20,
    .name = "Memory Device Mapped Address",
    .describe = describe_type20,
    .legacy = builtin<Type20Record, fill_type20, format_type20>(19),
};

} // namespace veltrac
