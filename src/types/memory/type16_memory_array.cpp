// Physical Memory Array (type 16): where a group of memory devices sits,
// what it is used for, its error correction, its largest capacity and the
// number of sockets it has.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Location codes: the common locations, then the PC-98 add-on cards.
constexpr CodeRange kLocations[] = {
    {0x01, 0x0A, 0},
    {0xA0, 0xA3, 10},
};

// Maximum capacity in kilobytes; 0x80000000 means it is not reported.
void put_capacity(char (&field)[25], uint32_t kilobytes) {
    if (kilobytes == 0x80000000u) {
        put_text(field, "Unknown");
    } else {
        put_format(field, "%lu KB", kilobytes);
    }
}

// Handle of the memory error information structure, with the two values
// that say there is none.
void put_error_handle(char (&field)[50], uint16_t handle) {
    if (handle == 0xFFFE) {
        put_text(field, "Error Information structure is not provided");
    } else if (handle == 0xFFFF) {
        put_text(field, "No Error was detected");
    } else {
        put_format(field, "%04lxh", handle);
    }
}

} // namespace

void fill_type16(const Structure &s, Type16Record &r) {
    if (s.has(0x04) && s.u8(0x04) != 0) // code 0 leaves the location empty
        put_text(r.Location,
                 code_ranges(Physic_Mem_Location, kLocations, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05))
        put_text(r.Use, code_minus_one(Physic_Mem_Use, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06))
        put_text(r.ErrorCorrection,
                 code_minus_one(Physic_Mem_ErrorCorrection, s.u8(0x06), Missing::OutOfSpec));
    if (s.has(0x07)) put_capacity(r.MaximumCapacity, s.u32(0x07));
    if (s.has(0x0B)) put_error_handle(r.ErrorInformationHandle, s.u16(0x0B));
    if (s.has(0x0D)) r.NoOfDevices = s.u16(0x0D);
}

void format_type16(const Type16Record &r, Xml &out) {
    out.put("<PhysicalMemoryArray>\t\t<Location>%s</Location>\t\t<Use>%s</Use>"
            "\t\t<ErrorCorrection>%s</ErrorCorrection>\t\t<MaximumCapacity>%s</MaximumCapacity>"
            "\t\t<ErrorInformationHandle>%s</ErrorInformationHandle>"
            "\t\t<NoOfDevices>%lu</NoOfDevices>\t\t</PhysicalMemoryArray>",
            plain(r.Location), plain(r.Use), plain(r.ErrorCorrection), plain(r.MaximumCapacity),
            plain(r.ErrorInformationHandle), r.NoOfDevices);
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type16(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(16)
