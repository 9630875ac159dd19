// SPDX-License-Identifier: MIT
// Management Device (type 34): a hardware monitor chip, its address and the
// kind of bus that address belongs to.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Management device types, complete to SMBIOS 3.9.
constexpr model::Name kDeviceTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "National Semiconductor LM75",
    "National Semiconductor LM78",
    "National Semiconductor LM79",
    "National Semiconductor LM80",
    "National Semiconductor LM81",
    "Analog Devices ADM9240",
    "Dallas Semiconductor DS1780",
    "Maxim 1617",
    "Genesys GL518SM",
    "Winbond W83781D",
    "Holtek HT82H791",
};

// Address types, complete to SMBIOS 3.9.
constexpr model::Name kAddressTypes[] = {
    nullptr, "Other", "Unknown", "I/O Port", "Memory", "SM Bus",
};

} // namespace

void fill_type34(const Structure &s, Type34Record &r) {
    string_field(s, 0x04, r.Description, Absent::Keep);
    // Both codes select entry code - 1; a code past the 1.0 table takes the
    // name a later SMBIOS version gave it, if any.
    if (s.has(0x05)) {
        const uint8_t code = s.u8(0x05);
        put_text(r.Type,
                 named_later(code_minus_one(ManagementDevice_Type, code, Missing::OutOfSpec), code,
                             model::enum_table(kDeviceTypes)));
    }
    if (s.has(0x06)) r.Address = s.u32(0x06); // dword, upper half 0
    if (s.has(0x0A)) {
        const uint8_t code = s.u8(0x0A);
        put_text(r.AddressType,
                 named_later(code_minus_one(ManagementDevice_AddressType, code, Missing::OutOfSpec),
                             code, model::enum_table(kAddressTypes)));
    }
}

void format_type34(const Type34Record &r, Xml &out) {
    out.put("<ManagementDevice>\t\t<Description>%s</Description>\t\t<Type>%s</Type>"
            "\t\t<Address>%llx</Address>\t\t<AddressType>%s</AddressType>"
            "\t\t</ManagementDevice>",
            esc(r.Description), plain(r.Type), r.Address, plain(r.AddressType));
}

void describe_type34(model::Decoder &d) {
    d.string(0x04, "description", "Description");
    d.enumeration(0x05, 1, "device_type", "Type", model::enum_table(kDeviceTypes));
    d.integer(0x06, 4, "address", "Address", model::Unit::Hex);
    d.enumeration(0x0A, 1, "address_type", "Address Type", model::enum_table(kAddressTypes));
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(34)

namespace veltrac {

extern constexpr TypeDescriptor kType34Descriptor{
    .type = 34,
    .name = "Management Device",
    .describe = describe_type34,
    .legacy = builtin<Type34Record, fill_type34, format_type34>(11),
};

} // namespace veltrac
