// SPDX-License-Identifier: MIT
// Built-in Pointing Device (type 21): the kind of pointing device, how it
// is attached and its number of buttons.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Pointing device types, complete to SMBIOS 3.9.
constexpr model::Name kDeviceTypes[] = {
    nullptr,       "Other",       "Unknown",   "Mouse",        "Track Ball",
    "Track Point", "Glide Point", "Touch Pad", "Touch Screen", "Optical Sensor",
};

// Interfaces, complete to SMBIOS 3.9: the low codes, then the ones from 0xA0
// (I2C and SPI added in SMBIOS 3.5).
constexpr model::Name kInterfaces[] = {
    nullptr,  "Other",     "Unknown",
    "Serial", "PS/2",      "Infrared",
    "HP-HIL", "Bus mouse", "ADB (Apple Desktop Bus)",
};
constexpr model::EnumEntry kHighInterfaces[] = {
    {0xA0, "Bus mouse DB-9"},
    {0xA1, "Bus mouse micro-DIN"},
    {0xA2, "USB"},
    {0xA3, "I2C"},
    {0xA4, "SPI"},
};

} // namespace

void fill_type21(const Structure &s, Type21Record &r) {
    // Codes the 1.0 tables do not hold (the interfaces from 0xA0) are named
    // from the complete tables.
    if (s.has(0x04)) {
        const uint8_t type = s.u8(0x04);
        put_text(r.Type, named_later(code_minus_one(PointingDevice_Type, type, Missing::OutOfSpec),
                                     type, model::enum_table(kDeviceTypes)));
    }
    if (s.has(0x05)) {
        const uint8_t interface = s.u8(0x05);
        put_text(
            r.Interface,
            named_later(code_minus_one(PointingDevice_Interface, interface, Missing::OutOfSpec),
                        interface, model::enum_table(kInterfaces, kHighInterfaces)));
    }
    if (s.has(0x06)) r.NoOfButtons = s.u8(0x06);
}

void format_type21(const Type21Record &r, Xml &out) {
    out.put("<BuildInPointingDevice>\t\t<Type>%s</Type>\t\t<Interface>%s</Interface>"
            "\t\t<NoOfButtons>%d</NoOfButtons>\t\t</BuildInPointingDevice>",
            plain(r.Type), plain(r.Interface), r.NoOfButtons);
}

void describe_type21(model::Decoder &d) {
    d.enumeration(0x04, 1, "device_type", "Type", model::enum_table(kDeviceTypes));
    d.enumeration(0x05, 1, "interface", "Interface",
                  model::enum_table(kInterfaces, kHighInterfaces));
    d.integer(0x06, 1, "number_of_buttons", "Number of Buttons");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(21)

namespace veltrac {

extern constexpr TypeDescriptor kType21Descriptor{
    .type = 21,
    .name = "Built-in Pointing Device",
    .describe = describe_type21,
    .legacy = builtin<Type21Record, fill_type21, format_type21>(7),
};

} // namespace veltrac
