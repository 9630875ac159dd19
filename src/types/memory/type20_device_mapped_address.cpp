// Memory Device Mapped Address (type 20): the address range, in kilobytes,
// of one memory device and its place in the partition and the interleave.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type20(const Structure &s, Type20Record &r) {
    if (s.has(0x04)) r.StartingAddress = s.u32(0x04);
    if (s.has(0x08)) r.EndingAddress = s.u32(0x08);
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type20(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(20)
