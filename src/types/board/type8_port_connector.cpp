// Port Connector (type 8): one connector of the system, its internal and
// external designators and connector types, and the kind of port behind it.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Connector types: the low codes, the PC-98 connectors and Other.
constexpr CodeRange kConnectorCodes[] = {
    {0x00, 0x21, 0},
    {0xA0, 0xA4, 34},
    {0xFF, 0xFF, 39},
};

// Port types: the low codes, the 8251 ports and Other.
constexpr CodeRange kPortCodes[] = {
    {0x00, 0x1F, 0},
    {0xA0, 0xA1, 32},
    {0xFF, 0xFF, 34},
};

// Code 0 is a real connector type ("None") and is looked up as any other.
CodeText connector_type(uint8_t code) {
    return code_ranges(Port_ConnectorTypes, kConnectorCodes, code, Missing::OutOfSpec);
}

} // namespace

void fill_type8(const Structure &s, Type8Record &r) {
    string_field(s, 0x04, r.InternalReferenceDesignator, Absent::Keep);
    if (s.has(0x05)) put_text(r.InternalConnectorType, connector_type(s.u8(0x05)));
    string_field(s, 0x06, r.ExternalReferenceDesignator, Absent::NotAvailable);
    if (s.has(0x07)) put_text(r.ExternalConnectorType, connector_type(s.u8(0x07)));
    if (s.has(0x08))
        put_text(r.PortType, code_ranges(Port_Types, kPortCodes, s.u8(0x08), Missing::OutOfSpec));
}

void format_type8(const Type8Record &r, Xml &out) {
    out.put("<PortConnector>\t\t<InternalReferenceDesignator>%s</InternalReferenceDesignator>"
            "\t\t<InternalConnectorType>%s</InternalConnectorType>"
            "\t\t<ExternalReferenceDesignator>%s</ExternalReferenceDesignator>\t\t"
            "<ExternalConnectorType>%s</ExternalConnectorType>\t\t<PortType>%s</PortType>"
            "\t\t</PortConnector>",
            esc(r.InternalReferenceDesignator), plain(r.InternalConnectorType),
            esc(r.ExternalReferenceDesignator), plain(r.ExternalConnectorType), plain(r.PortType));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type8(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(8)
