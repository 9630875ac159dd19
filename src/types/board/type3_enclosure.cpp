// SPDX-License-Identifier: MIT
// System Enclosure (type 3): the chassis, its lock, its states at boot, its
// security status, its size and the elements it contains.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

// Chassis types, bits 6:0 of the type byte.
constexpr model::Name kChassisTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Desktop",
    "Low Profile Desktop",
    "Pizza Box",
    "Mini Tower",
    "Tower",
    "Portable",
    "Laptop",
    "Notebook",
    "Hand Held",
    "Docking Station",
    "All in One",
    "Sub Notebook",
    "Space-saving",
    "Lunch Box",
    "Main Server Chassis",
    "Expansion Chassis",
    "SubChassis",
    "Bus Expansion Chassis",
    "Peripheral Chassis",
    "RAID Chassis",
    "Rack Mount Chassis",
    "Sealed-case PC",
    "Multi-system chassis",
    "Compact PCI",
    "Advanced TCA",
    "Blade",
    "Blade Enclosure",
    "Tablet",
    "Convertible",
    "Detachable",
    "IoT Gateway",
    "Embedded PC",
    "Mini PC",
    "Stick PC",
};

// Boot-up, power supply and thermal states.
constexpr model::Name kStates[] = {
    nullptr, "Other", "Unknown", "Safe", "Warning", "Critical", "Non-recoverable",
};

constexpr model::Name kSecurityStatus[] = {
    nullptr,
    "Other",
    "Unknown",
    "None",
    "External interface locked out",
    "External interface enabled",
};

// Bit 7 of a contained element's type: which enumeration bits 6:0 are from.
constexpr model::Name kTypeSelect[] = {
    "SMBIOS Baseboard Type enumeration",
    "SMBIOS structure type enumeration",
};

constexpr model::EnumTable kChassisTypeTable = model::enum_table(kChassisTypes);

// How many of the n contained element records, m bytes apart from 0x15, lie
// inside a formatted area of `length` bytes, each with the three bytes its
// type, minimum and maximum are read from. Records of no bytes hold none.
size_t contained_elements_held(size_t n, size_t m, size_t length) {
    if (m == 0) return 0;
    const size_t extent = m < 3 ? 3 : m;
    size_t held = 0;
    while (held < n && 0x15 + held * m + extent <= length) ++held;
    return held;
}

CodeText state(uint8_t code) {
    return named_later(code_minus_one(ChassisStates, code, Missing::OutOfSpec), code,
                       model::enum_table(kStates));
}

} // namespace

void fill_type3(const Structure &s, Type3Record &r) {
    string_field(s, 0x04, r.Manufacturer, Absent::NotAvailable);
    if (s.has(0x05)) {
        // Bit 7: chassis lock present; bits 0 to 6: chassis type.
        const uint8_t type = s.u8(0x05);
        put_text(r.Type.ChassisLock,
                 (type & 0x80) != 0 ? "Chasis lock present" : "Not present or unknown");
        const uint8_t chassis = type & 0x7F;
        if (chassis != 0)
            put_format(
                r.Type.ChassisType, "%s\n",
                plain(named_later(code_minus_one(SystemChassisType, chassis, Missing::OutOfSpec),
                                  chassis, kChassisTypeTable)));
    }
    string_field(s, 0x06, r.Version, Absent::NotAvailable);
    string_field(s, 0x07, r.SerialNo, Absent::NotAvailable);
    string_field(s, 0x08, r.AssertTagNo, Absent::NotAvailable);
    if (s.has(0x09)) put_text(r.BootUpState, state(s.u8(0x09)));
    if (s.has(0x0A)) put_text(r.PowerSupplyState, state(s.u8(0x0A)));
    if (s.has(0x0B)) put_text(r.ThermalState, state(s.u8(0x0B)));
    if (s.has(0x0C)) {
        const uint8_t code = s.u8(0x0C);
        put_text(r.SecurityStatus,
                 named_later(code_minus_one(ChasisSecurityStatus, code, Missing::OutOfSpec), code,
                             model::enum_table(kSecurityStatus)));
    }
    if (s.has(0x0D)) r.OEMDefined = static_cast<int32_t>(s.u32(0x0D));
    if (s.has(0x11)) r.Height = s.u8(0x11);
    if (s.has(0x12)) r.NoOfPowerCords = s.u8(0x12);
    if (s.has(0x14)) r.ContainedElementRecordLength = s.u8(0x14);
    // Each contained element record starts with its type, minimum and
    // maximum; the records lie m bytes apart as the record length says (a
    // length below 3 makes them overlap). The count says how many records
    // the list holds: those of the structure's count inside the formatted
    // area. The ones the count promises past it stay zero.
    const size_t m = r.ContainedElementRecordLength;
    const size_t held = contained_elements_held(s.has(0x13) ? s.u8(0x13) : 0, m, s.length());
    for (size_t j = 0; j < held; ++j) {
        const size_t at = 0x15 + j * m;
        r.ContainedElements[j] = {s.u8(at), s.u8(at + 1), s.u8(at + 2)};
    }
    r.ContainedElementCount = static_cast<uint8_t>(held);
}

void format_type3(const Type3Record &r, Xml &out) {
    out.put("<SystemEnclosure>\t\t<Manufacturer>%s</Manufacturer>"
            "\t\t<Type><ChassisLock>%s</ChassisLock>\t\t<ChassisType>%s</ChassisType></Type>"
            "\t\t<Version>%s</Version>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssertTagNo>%s</AssertTagNo>\t\t"
            "<BootUpState>%s</BootUpState>\t\t<PowerSupplyState>%s</PowerSupplyState>"
            "\t\t<ThermalState>%s</ThermalState>\t\t<SecurityStatus>%s</SecurityStatus>"
            "\t\t<OEM_Defined>%ld</OEM_Defined>\t\t<Height>%d</Height>\t\t"
            "<NoOfPowerCords>%d</NoOfPowerCords>"
            "\t\t<ContainedElementCount>%d</ContainedElementCount>"
            "\t\t<ContainedElementRecordLength>%d</ContainedElementRecordLength>",
            esc(r.Manufacturer), plain(r.Type.ChassisLock), plain(r.Type.ChassisType),
            esc(r.Version), esc(r.SerialNo), esc(r.AssertTagNo), plain(r.BootUpState),
            plain(r.PowerSupplyState), plain(r.ThermalState), plain(r.SecurityStatus), r.OEMDefined,
            r.Height, r.NoOfPowerCords, r.ContainedElementCount, r.ContainedElementRecordLength);
    // Exactly the elements the count says the list holds, all-zero ones
    // included.
    out.put("<ContainedElements>");
    for (size_t i = 0; i < held(r.ContainedElementCount, r.ContainedElements); ++i) {
        const ContainedElement &e = r.ContainedElements[i];
        out.put("<ContainedElementType%d> %Xh </ContainedElementType%d>", i, e.ElementType, i);
        out.put("<ContainedElementMinimum%d> %Xh </ContainedElementMinimum%d>", i, e.Minimum, i);
        out.put("<ContainedElementMaximum%d> %Xh </ContainedElementMaximum%d>", i, e.Maximum, i);
    }
    out.put("</ContainedElements>");
    out.put("</SystemEnclosure>\n");
}

namespace {

// The height in rack units (1 U = 1.75 in), 0 when unspecified. From SMBIOS
// 3.9, 0xFF says that Rack Height gives it in the units of the Rack Type;
// a structure too short for Rack Height keeps 0xFF as 255 U.
void height(model::Decoder &d) {
    if (!d.has(0x11)) return;
    const uint8_t h = d.u8(0x11);
    const size_t rack_height = 0x15 + size_t{d.u8(0x13)} * d.u8(0x14) + 2;
    if (h == 0xFF && d.has(0x14) && d.has(rack_height))
        return d.put_null("height_u", "Height", "See Rack Height");
    d.integer(0x11, 1, "height_u", "Height", model::Unit::RackUnits, {{0, "Unspecified"}});
}

} // namespace

void describe_type3(model::Decoder &d) {
    d.string(0x04, "manufacturer", "Manufacturer");
    if (d.has(0x05)) { // bits 6:0 the chassis type, bit 7 the chassis lock
        const uint8_t type = d.u8(0x05);
        d.put_enum("chassis_type", "Type", type & 0x7F, kChassisTypeTable);
        d.put_boolean("chassis_lock_present", "Chassis Lock Present", (type & 0x80) != 0);
    }
    d.string(0x06, "version", "Version");
    d.string(0x07, "serial_number", "Serial Number");
    d.string(0x08, "asset_tag_number", "Asset Tag Number");
    d.enumeration(0x09, 1, "boot_up_state", "Boot-up State", model::enum_table(kStates));
    d.enumeration(0x0A, 1, "power_supply_state", "Power Supply State", model::enum_table(kStates));
    d.enumeration(0x0B, 1, "thermal_state", "Thermal State", model::enum_table(kStates));
    d.enumeration(0x0C, 1, "security_status", "Security Status",
                  model::enum_table(kSecurityStatus));
    d.integer(0x0D, 4, "oem_defined", "OEM-defined", model::Unit::Hex); // added in SMBIOS 2.3
    height(d);
    d.integer(0x12, 1, "number_of_power_cords", "Number of Power Cords", model::Unit::None,
              {{0, "Unspecified"}});
    d.integer(0x13, 1, "contained_element_count", "Contained Element Count");
    d.integer(0x14, 1, "contained_element_record_length", "Contained Element Record Length");
    if (!d.has(0x14)) return;
    const size_t n = d.u8(0x13);
    const size_t m = d.u8(0x14);
    d.begin_list("contained_elements", "Contained Elements");
    // A record shorter than the three bytes of an element holds none of its
    // own: records of fewer than three bytes give no elements.
    const size_t held = m < 3 ? 0 : contained_elements_held(n, m, d.length());
    for (size_t j = 0; j < held; ++j) {
        const size_t at = 0x15 + j * m;
        const uint8_t type = d.u8(at);
        d.begin_group(nullptr, "Contained Element");
        d.put_enum("type_select", "Type Select", type >> 7, model::enum_table(kTypeSelect));
        d.put_enum("contained_element_type", "Contained Element Type", type & 0x7F,
                   (type & 0x80) != 0 ? type_name(type & 0x7F)
                                      : board::kBaseBoardTypes.entry(type & 0x7F));
        d.integer(at + 1, 1, "contained_element_minimum", "Contained Element Minimum");
        d.integer(at + 2, 1, "contained_element_maximum", "Contained Element Maximum");
        d.end();
    }
    d.end();
    // Behind the n records of m bytes (absent when the records already run
    // past the structure): the SKU number (added in SMBIOS 2.7), then the
    // rack the enclosure is built for and its height in that rack's units.
    const size_t after = 0x15 + n * m;
    d.string(after, "sku_number", "SKU Number");
    // Rack types: 0 unspecified, 1 OpenU (the Open Compute rack unit); the
    // codes are known from implementations of SMBIOS 3.9, their names with
    // less certainty, so the type stays a number. A rack height of 0 is
    // unspecified.
    d.integer(after + 1, 1, "rack_type", "Rack Type");
    d.integer(after + 2, 1, "rack_height", "Rack Height");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(3)

namespace veltrac {

extern constexpr TypeDescriptor kType3Descriptor{
    .type = 3,
    .name = "System Enclosure or Chassis",
    .describe = describe_type3,
    .legacy = builtin<Type3Record, fill_type3, format_type3>(9),
};

} // namespace veltrac
