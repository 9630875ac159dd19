// Memory Array Mapped Address (type 19): the address range, in kilobytes,
// that one physical memory array occupies.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type19(const Structure &s, Type19Record &r) {
    if (s.has(0x04)) r.StartingAddress = s.u32(0x04);
    if (s.has(0x08)) r.EndingAddress = s.u32(0x08);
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type19(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(19)
