// SPDX-License-Identifier: MIT
// Port Connector (type 8): one connector of the system, its internal and
// external designators and connector types, and the kind of port behind it.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// The 1.0 connector types: the low codes, the PC-98 connectors and Other.
constexpr CodeRange kConnectorCodes[] = {
    {0x00, 0x21, 0},
    {0xA0, 0xA4, 34},
    {0xFF, 0xFF, 39},
};

// The 1.0 port types: the low codes, the 8251 ports and Other.
constexpr CodeRange kPortCodes[] = {
    {0x00, 0x1F, 0},
    {0xA0, 0xA1, 32},
    {0xFF, 0xFF, 34},
};

// Connector types: 0x00 to 0x23, then the PC-98 connectors and Other.
constexpr model::Name kConnectorTypes[] = {
    "None",
    "Centronics",
    "Mini Centronics",
    "Proprietary",
    "DB-25 pin male",
    "DB-25 pin female",
    "DB-15 pin male",
    "DB-15 pin female",
    "DB-9 pin male",
    "DB-9 pin female",
    "RJ-11",
    "RJ-45",
    "50-pin MiniSCSI",
    "Mini-DIN",
    "Micro-DIN",
    "PS/2",
    "Infrared",
    "HP-HIL",
    "Access Bus (USB)",
    "SSA SCSI",
    "Circular DIN-8 male",
    "Circular DIN-8 female",
    "On Board IDE",
    "On Board Floppy",
    "9-pin Dual Inline (pin 10 cut)",
    "25-pin Dual Inline (pin 26 cut)",
    "50-pin Dual Inline",
    "68-pin Dual Inline",
    "On Board Sound Input from CD-ROM",
    "Mini-Centronics Type-14",
    "Mini-Centronics Type-26",
    "Mini-jack (headphones)",
    "BNC",
    "1394",
    "SAS/SATA Plug Receptacle",
    "USB Type-C Receptacle",
};

constexpr model::EnumEntry kHighConnectorTypes[] = {
    {0xA0, "PC-98"},     {0xA1, "PC-98Hireso"},
    {0xA2, "PC-H98"},    {0xA3, "PC-98Note"},
    {0xA4, "PC-98Full"}, {0xFF, "Other - Use Reference Designator Strings to supply information."},
};

// Port types: 0x00 to 0x23, then the 8251 ports and Other.
constexpr model::Name kPortTypes[] = {
    "None",
    "Parallel Port XT/AT Compatible",
    "Parallel Port PS/2",
    "Parallel Port ECP",
    "Parallel Port EPP",
    "Parallel Port ECP/EPP",
    "Serial Port XT/AT Compatible",
    "Serial Port 16450 Compatible",
    "Serial Port 16550 Compatible",
    "Serial Port 16550A Compatible",
    "SCSI Port",
    "MIDI Port",
    "Joy Stick Port",
    "Keyboard Port",
    "Mouse Port",
    "SSA SCSI",
    "USB",
    "FireWire (IEEE P1394)",
    "PCMCIA Type I",
    "PCMCIA Type II",
    "PCMCIA Type III",
    "Card bus",
    "Access Bus Port",
    "SCSI II",
    "SCSI Wide",
    "PC-98",
    "PC-98-Hireso",
    "PC-H98",
    "Video Port",
    "Audio Port",
    "Modem Port",
    "Network Port",
    "SATA",
    "SAS",
    "MFDP (Multi-Function Display Port)",
    "Thunderbolt",
};

constexpr model::EnumEntry kHighPortTypes[] = {
    {0xA0, "8251 Compatible"},
    {0xA1, "8251 FIFO Compatible"},
    {0xFF, "Other"},
};

constexpr model::EnumTable kConnectorTypeTable =
    model::enum_table(kConnectorTypes, kHighConnectorTypes);
constexpr model::EnumTable kPortTypeTable = model::enum_table(kPortTypes, kHighPortTypes);

// Code 0 is a real connector type ("None") and is looked up as any other;
// the codes later SMBIOS versions added take their names.
CodeText connector_type(uint8_t code) {
    return named_later(code_ranges(Port_ConnectorTypes, kConnectorCodes, code, Missing::OutOfSpec),
                       code, kConnectorTypeTable);
}

CodeText port_type(uint8_t code) {
    return named_later(code_ranges(Port_Types, kPortCodes, code, Missing::OutOfSpec), code,
                       kPortTypeTable);
}

} // namespace

void fill_type8(const Structure &s, Type8Record &r) {
    string_field(s, 0x04, r.InternalReferenceDesignator, Absent::Keep);
    if (s.has(0x05)) put_text(r.InternalConnectorType, connector_type(s.u8(0x05)));
    string_field(s, 0x06, r.ExternalReferenceDesignator, Absent::NotAvailable);
    if (s.has(0x07)) put_text(r.ExternalConnectorType, connector_type(s.u8(0x07)));
    if (s.has(0x08)) put_text(r.PortType, port_type(s.u8(0x08)));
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

void describe_type8(model::Decoder &d) {
    d.string(0x04, "internal_reference_designator", "Internal Reference Designator");
    d.enumeration(0x05, 1, "internal_connector_type", "Internal Connector Type",
                  kConnectorTypeTable);
    d.string(0x06, "external_reference_designator", "External Reference Designator");
    d.enumeration(0x07, 1, "external_connector_type", "External Connector Type",
                  kConnectorTypeTable);
    d.enumeration(0x08, 1, "port_type", "Port Type", kPortTypeTable);
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(8)

namespace veltrac {

extern constexpr TypeDescriptor kType8Descriptor{
    .type = 8,
    .name = "Port Connector Information",
    .describe = describe_type8,
    .legacy = builtin<Type8Record, fill_type8, format_type8>(9),
};

} // namespace veltrac
