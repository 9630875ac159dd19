// SPDX-License-Identifier: MIT
// Out-of-Band Remote Access (type 30): who made the remote access facility
// and whether it accepts and places connections.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

// Reads a manufacturer string and a byte of connection flags, either into a record that
// format_type30 prints as XML or directly into a model::Decoder. The two paths share no state.
void fill_type30(const Structure &s, Type30Record &r) {
    string_field(s, 0x04, r.ManufacturerName, Absent::Keep);
    if (s.has(0x05)) { // connections
        const uint8_t connections = s.u8(0x05);
        // Bit 1 is outbound and bit 0 inbound, so 0x02 gives outbound Enabled and inbound
        // Disabled.
        put_text(r.OutBoundConnectionEnabled, connections & 0x02 ? "Enabled" : "Disabled");
        put_text(r.InBoundConnectionEnabled, connections & 0x01 ? "Enabled" : "Disabled");
    }
}

void format_type30(const Type30Record &r, Xml &out) {
    // The manufacturer name is free text from the structure and goes through esc; the other two
    // are fixed words.
    out.put("<OutOfBandRemoteAccess>\t\t<ManufacturerName>%s</ManufacturerName>"
            "\t\t<Connections>\t\t<OutBoundConnectionEnabled>%s</OutBoundConnectionEnabled>"
            "\t\t<InBoundConnectionEnabled>%s</InBoundConnectionEnabled>"
            "\t\t</Connections>\t\t</OutOfBandRemoteAccess>",
            esc(r.ManufacturerName), plain(r.OutBoundConnectionEnabled),
            plain(r.InBoundConnectionEnabled));
}

namespace {

// Entries stand in bit order, inbound first, the reverse of the XML order.
constexpr model::Name kConnections[] = {
    "Inbound Connection Enabled",
    "Outbound Connection Enabled",
};

} // namespace

void describe_type30(model::Decoder &d) {
    d.string(0x04, "manufacturer_name", "Manufacturer Name");
    d.flags(0x05, 1, "connections", "Connections", model::bit_table(kConnections));
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(30)

namespace veltrac {

extern constexpr TypeDescriptor kType30Descriptor{
    .type = 30,
    .name = "Out-of-Band Remote Access",
    .describe = describe_type30,
    .legacy = builtin<Type30Record, fill_type30, format_type30>(6),
};

} // namespace veltrac
