// System Boot Information (type 32): the status of the last boot.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type32(const Structure &s, Type32Record &r) {
    // 0x04 to 0x09 reserved
    if (s.has(0x0A)) {
        // The boot status: its first byte names it; the whole field, status
        // byte included, is also shown byte by byte.
        put_text(r.BootStatus, code_itself(SystemBootStatus, s.u8(0x0A), Missing::Empty));
        TextAppender data(r.AdditionalData);
        for (size_t j = 0x0A; s.has(j); ++j) {
            char hex[4];
            put_format(hex, "%02lx ", s.u8(j));
            data.append(field_text(hex));
        }
    }
}

void format_type32(const Type32Record &r, Xml &out) {
    out.put("<SystemBootInformation>\t\t<BootStatus>%s</BootStatus>"
            "\t\t<AdditionalData>%s</AdditionalData>\t\t</SystemBootInformation>",
            plain(r.BootStatus), plain(r.AdditionalData));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type32(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(32)
