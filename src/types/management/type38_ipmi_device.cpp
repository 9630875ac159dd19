// IPMI Device Information (type 38): the baseboard management controller's
// interface, IPMI revision, addresses and base address.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type38(const Structure &s, Type38Record &r) {
    if (s.has(0x04)) // interface type, the code itself (0 is "UnKnown")
        put_text(r.InterfaceType, code_itself(BMCInterfaceType, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05)) { // IPMI revision: major in the high nibble, minor in the low one
        const uint8_t revision = s.u8(0x05);
        put_format(r.IPMISpecRevision, "%d.%d", revision >> 4, revision & 0x0F);
    }
    if (s.has(0x06)) r.I2CSlaveAddress = s.u8(0x06);
    if (s.has(0x07)) { // NV storage device address; 0xFF when there is none
        const uint8_t nv = s.u8(0x07);
        if (nv == 0xFF)
            put_text(r.NVStorageAddressDevice, "no storage device exists");
        else
            put_format(r.NVStorageAddressDevice, "%lxh", nv);
    }
    if (s.has(0x08)) { // base address; bit 0 set for I/O space, kept in the value
        r.BaseAddress = s.u64(0x08);
        put_text(r.MappedMemory, r.BaseAddress & 1 ? "I/O Mapped" : "Memory Mapped");
    }
    // The base address modifier and interrupt bytes of later revisions
    // (0x10 and 0x11) are not decoded.
}

void format_type38(const Type38Record &r, Xml &out) {
    out.put("<IPMIDeviceInformation>\t\t<InterfaceType>%s</InterfaceType>"
            "\t\t<IPMISpecRevision>%s</IPMISpecRevision>"
            "\t\t<I2CSlaveAddress>%lx</I2CSlaveAddress>"
            "\t\t<NVStorageAddressDevice>%s</NVStorageAddressDevice>"
            "\t\t<BaseAddress><Address>%llx</Address>\t\t<MappedMemory>%s</MappedMemory>"
            "\t\t</BaseAddress></IPMIDeviceInformation>",
            plain(r.InterfaceType), plain(r.IPMISpecRevision), r.I2CSlaveAddress,
            plain(r.NVStorageAddressDevice), r.BaseAddress, plain(r.MappedMemory));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type38(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(38)
