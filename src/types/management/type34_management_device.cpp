// Management Device (type 34): a hardware monitor chip, its address and the
// kind of bus that address belongs to.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type34(const Structure &s, Type34Record &r) {
    string_field(s, 0x04, r.Description, Absent::Keep);
    if (s.has(0x05))
        put_text(r.Type, code_minus_one(ManagementDevice_Type, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06)) r.Address = s.u32(0x06); // dword, upper half 0
    if (s.has(0x0A))
        put_text(r.AddressType,
                 code_minus_one(ManagementDevice_AddressType, s.u8(0x0A), Missing::OutOfSpec));
}

void format_type34(const Type34Record &r, Xml &out) {
    out.put("<ManagementDevice>\t\t<Description>%s</Description>\t\t<Type>%s</Type>"
            "\t\t<Address>%llx</Address>\t\t<AddressType>%s</AddressType>"
            "\t\t</ManagementDevice>",
            esc(r.Description), plain(r.Type), r.Address, plain(r.AddressType));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type34(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(34)
