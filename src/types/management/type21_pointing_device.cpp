// Built-in Pointing Device (type 21): the kind of pointing device, how it
// is attached and its number of buttons.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type21(const Structure &s, Type21Record &r) {
    if (s.has(0x04))
        put_text(r.Type, code_minus_one(PointingDevice_Type, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05))
        put_text(r.Interface,
                 code_minus_one(PointingDevice_Interface, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06)) r.NoOfButtons = s.u8(0x06);
}

void format_type21(const Type21Record &r, Xml &out) {
    out.put("<BuildInPointingDevice>\t\t<Type>%s</Type>\t\t<Interface>%s</Interface>"
            "\t\t<NoOfButtons>%d</NoOfButtons>\t\t</BuildInPointingDevice>",
            plain(r.Type), plain(r.Interface), r.NoOfButtons);
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type21(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(21)
