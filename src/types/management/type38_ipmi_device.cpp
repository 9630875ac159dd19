// SPDX-License-Identifier: MIT
// IPMI Device Information (type 38): the baseboard management controller's
// interface, IPMI revision, addresses and base address.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Interface types, complete to SMBIOS 3.9.
constexpr model::Name kInterfaceTypes[] = {
    "Unknown",
    "KCS: Keyboard Controller Style",
    "SMIC: Server Management Interface Chip",
    "BT: Block Transfer",
    "SSIF: SMBus System Interface",
};

} // namespace

void fill_type38(const Structure &s, Type38Record &r) {
    // Interface type, the code itself (0 is "UnKnown"); SSIF, which the
    // table lacks, takes its SMBIOS name.
    if (s.has(0x04)) {
        const uint8_t code = s.u8(0x04);
        put_text(r.InterfaceType,
                 named_later(code_itself(BMCInterfaceType, code, Missing::OutOfSpec), code,
                             model::enum_table(kInterfaceTypes)));
    }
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

namespace {

constexpr uint8_t kSsif = 0x04;

// Bits 7:6 of the base address modifier.
constexpr model::Name kRegisterSpacings[] = {
    "Interface registers are on successive byte boundaries",
    "Interface registers are on 32-bit boundaries",
    "Interface registers are on 16-byte boundaries",
    nullptr,
};

// Bit 1 of the base address modifier.
constexpr model::Name kPolarities[] = {"Active Low", "Active High"};

// Bit 0 of the base address modifier.
constexpr model::Name kTriggerModes[] = {"Edge", "Level"};

// Bit 0 of the base address.
constexpr model::Name kAddressSpaces[] = {"Memory-mapped", "I/O"};

// The base address: bit 0 of the stored value tells I/O space from memory
// space; the address's own bit 0 is the LS-bit of the modifier byte when the
// structure holds it (0 otherwise). For SSIF the field holds the BMC's
// SMBus target address in bits 7:1 of its first byte instead.
void base_address(model::Decoder &d, uint8_t interface) {
    if (!d.has(0x08, 8)) return;
    if (interface == kSsif) {
        d.put_integer("smbus_target_address", "SMBus Target Address", d.u8(0x08) >> 1);
        return;
    }
    const uint64_t stored = d.u64(0x08);
    const uint64_t ls_bit = d.has(0x10) ? (d.u8(0x10) >> 4) & 1 : 0;
    d.put_integer("base_address", "Base Address", (stored & ~uint64_t{1}) | ls_bit,
                  model::Unit::Hex);
    d.put_enum("base_address_space", "Base Address Space", static_cast<uint32_t>(stored & 1),
               model::enum_table(kAddressSpaces));
}

// Base Address Modifier / Interrupt Info (offset 0x10), its sub-fields;
// polarity and trigger mode mean something only when bit 3 says the
// interrupt information is given.
void modifier(model::Decoder &d) {
    if (!d.has(0x10)) return;
    const uint8_t m = d.u8(0x10);
    const bool specified = (m & 0x08) != 0;
    d.begin_group("base_address_modifier", "Base Address Modifier / Interrupt Info");
    d.put_enum("register_spacing", "Register Spacing", m >> 6,
               model::enum_table(kRegisterSpacings));
    d.put_integer("ls_address_bit", "LS-bit for Addresses", (m >> 4) & 1);
    d.put_boolean("interrupt_info_specified", "Interrupt Info Specified", specified);
    if (specified) {
        d.put_enum("interrupt_polarity", "Interrupt Polarity", (m >> 1) & 1,
                   model::enum_table(kPolarities));
        d.put_enum("interrupt_trigger_mode", "Interrupt Trigger Mode", m & 1,
                   model::enum_table(kTriggerModes));
    } else {
        d.put_null("interrupt_polarity", "Interrupt Polarity", "Not Specified");
        d.put_null("interrupt_trigger_mode", "Interrupt Trigger Mode", "Not Specified");
    }
    d.end();
}

} // namespace

void describe_type38(model::Decoder &d) {
    using model::Unit;
    d.enumeration(0x04, 1, "interface_type", "Interface Type", model::enum_table(kInterfaceTypes));
    if (d.has(0x05)) { // major version in bits 7:4, minor in bits 3:0
        const uint8_t revision = d.u8(0x05);
        char text[8];
        put_format(text, "%u.%u", revision >> 4, revision & 0x0Fu);
        d.begin_group("ipmi_specification_revision", "IPMI Specification Revision", d.keep(text));
        d.put_integer("major", "Major", revision >> 4);
        d.put_integer("minor", "Minor", revision & 0x0F);
        d.end();
    }
    // The address byte as stored: the 7-bit address in bits 7:1.
    d.integer(0x06, 1, "i2c_target_address", "I2C Target Address", model::Unit::Hex);
    if (d.has(0x06)) // the 7-bit address that I2C tools name the BMC by
        d.put_integer("i2c_target_address_7bit", "I2C Target Address (7-bit)", d.u8(0x06) >> 1,
                      model::Unit::Hex);
    d.integer(0x07, 1, "nv_storage_device_address", "NV Storage Device Address", Unit::None,
              {{0xFF, "Not Present"}});
    base_address(d, d.u8(0x04));
    modifier(d);
    d.integer(0x11, 1, "interrupt_number", "Interrupt Number", Unit::None, {{0x00, "Unspecified"}});
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(38)

namespace veltrac {

extern constexpr TypeDescriptor kType38Descriptor{
    .type = 38,
    .name = "IPMI Device Information",
    .describe = describe_type38,
    .legacy = builtin<Type38Record, fill_type38, format_type38>(16),
};

} // namespace veltrac
