// SPDX-License-Identifier: MIT
// System Power Supply (type 39): one supply of a power unit, its identity
// strings, its capacity, the state packed into its characteristics word,
// and the handles of the probes and cooling device that serve it.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// The codes packed into the characteristics word, complete to SMBIOS 3.9.
constexpr model::Name kSupplyTypes[] = {
    nullptr, "Other", "Unknown", "Linear", "Switching", "Battery", "UPS", "Converter", "Regulator",
};

constexpr model::Name kStatuses[] = {
    nullptr, "Other",        "Unknown",
    "OK",    "Non-critical", "Critical; power supply has failed and has been taken off-line",
};

constexpr model::Name kVoltageSwitchings[] = {
    nullptr, "Other", "Unknown", "Manual", "Auto-switch", "Wide range", "Not applicable",
};

// A characteristics code: code c selects entry c - 1 of the 1.0 table, a
// code past it the name a later SMBIOS version gave it; code 0 and codes no
// version names are reserved.
template <size_t N, size_t M>
void put_code_or_reserved(char (&field)[M], const char *const (&table)[N], uint32_t code,
                          const model::EnumTable &complete) {
    const CodeText text = named_later(code_minus_one(table, code, Missing::Empty), code, complete);
    put_text(field, code != 0 && text.found() ? text.view() : "Reserved");
}

} // namespace

void fill_type39(const Structure &s, Type39Record &r) {
    if (s.has(0x04)) r.PowerUnitGroup = s.u8(0x04);
    string_field(s, 0x05, r.Location, Absent::Keep);
    string_field(s, 0x06, r.DeviceName, Absent::Keep);
    string_field(s, 0x07, r.Manufacturer, Absent::Keep);
    string_field(s, 0x08, r.SerialNo, Absent::Keep);
    string_field(s, 0x09, r.AssetTag, Absent::Keep);
    string_field(s, 0x0A, r.ModelPart, Absent::Keep);
    string_field(s, 0x0B, r.RevisionLevel, Absent::Keep);
    if (s.has(0x0C)) { // maximum power capacity in watts; 0x8000 when unknown
        const uint16_t watts = s.u16(0x0C);
        if (watts == 0x8000)
            put_text(r.MaxPowerCapacity, "Unknown");
        else
            put_format(r.MaxPowerCapacity, "%lu Watts", watts);
    }
    if (s.has(0x0E)) { // characteristics, from bit 0 up; bits 14-15 are reserved
        const uint16_t w = s.u16(0x0E);
        put_text(r.HotReplacable, w & 0x0001 ? "HotReplacable" : "Not HotReplacable");
        put_text(r.PowerSupplyPresent, w & 0x0002 ? "Present" : "Not Present");
        put_text(r.PowerSupplyUnplugged, w & 0x0004 ? "Power Supply is unplugged from the wall"
                                                    : "Power Supply is plugged to the wall");
        put_code_or_reserved(r.InputVoltageSwitching, DMTFIPVoltageSwitching, (w & 0x0078) >> 3,
                             model::enum_table(kVoltageSwitchings));
        put_code_or_reserved(r.Status, PowerSupply_Status, (w & 0x0380) >> 7,
                             model::enum_table(kStatuses));
        put_code_or_reserved(r.DMTFPowerSupplyType, DMTF_PowerSupplyType, (w & 0x3C00) >> 10,
                             model::enum_table(kSupplyTypes));
    }
    // Handles of the input voltage probe, cooling device and input current
    // probe, in structures longer than 16, 18 and 20 bytes; 0xFFFF (none) is
    // shown as stored.
    if (s.has(0x10)) r.InputVotageProbeHandle = s.u16(0x10);
    if (s.has(0x12)) r.CoolingDeviceHandle = s.u16(0x12);
    if (s.has(0x14)) r.InputCurrentProbeHandle = s.u16(0x14);
}

// The characteristics print from the highest field down to bit 0.
void format_type39(const Type39Record &r, Xml &out) {
    out.put("<SystemPowerSupply>\t\t<PowerUnitGroup>%lx</PowerUnitGroup>"
            "\t\t<Location>%s</Location>\t\t<DeviceName>%s</DeviceName>"
            "\t\t<Manufacturer>%s</Manufacturer>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssetTag>%s</AssetTag>\t\t<ModelPart>%s</ModelPart>"
            "\t\t<RevisionLevel>%s</RevisionLevel>"
            "\t\t<MaxPowerCapacity>%s</MaxPowerCapacity>"
            "\t\t<PowerSupplyCharacteristics>\t\t<DMTFPowerSupplyType>%s</DMTFPowerSupplyType>"
            "\t\t<Status>%s</Status>\t\t<InputVoltageSwitching>%s</InputVoltageSwitching>"
            "\t\t<PowerSupplyUnplugged>%s</PowerSupplyUnplugged>"
            "\t\t<PowerSupplyPresent>%s</PowerSupplyPresent>"
            "\t\t<HotReplacable>%s</HotReplacable>\t\t</PowerSupplyCharacteristics>"
            "\t\t<InputVotageProbeHandle>%lx</InputVotageProbeHandle>"
            "\t\t<CoolingDeviceHandle>%lx</CoolingDeviceHandle>"
            "\t\t<InputCurrentProbeHandle>%lx</InputCurrentProbeHandle>"
            "\t\t</SystemPowerSupply>",
            r.PowerUnitGroup, esc(r.Location), esc(r.DeviceName), esc(r.Manufacturer),
            esc(r.SerialNo), esc(r.AssetTag), esc(r.ModelPart), esc(r.RevisionLevel),
            plain(r.MaxPowerCapacity), plain(r.DMTFPowerSupplyType), plain(r.Status),
            plain(r.InputVoltageSwitching), plain(r.PowerSupplyUnplugged),
            plain(r.PowerSupplyPresent), plain(r.HotReplacable), r.InputVotageProbeHandle,
            r.CoolingDeviceHandle, r.InputCurrentProbeHandle);
}

namespace {

// Power Supply Characteristics (offset 0x0E), its fields from the highest
// bits down; bits 15:14 are reserved.
void characteristics(model::Decoder &d) {
    if (!d.has(0x0E, 2)) return;
    const uint16_t w = d.u16(0x0E);
    d.begin_group("power_supply_characteristics", "Power Supply Characteristics");
    d.put_enum("dmtf_power_supply_type", "DMTF Power Supply Type", (w >> 10) & 0x0F,
               model::enum_table(kSupplyTypes));
    d.put_enum("power_supply_status", "Power Supply Status", (w >> 7) & 0x07,
               model::enum_table(kStatuses));
    d.put_enum("dmtf_input_voltage_range_switching", "DMTF Input Voltage Range Switching",
               (w >> 3) & 0x0F, model::enum_table(kVoltageSwitchings));
    d.put_boolean("unplugged", "Unplugged from the Wall", (w & 0x0004) != 0);
    d.put_boolean("present", "Present", (w & 0x0002) != 0);
    d.put_boolean("hot_replaceable", "Hot Replaceable", (w & 0x0001) != 0);
    d.end();
}

} // namespace

void describe_type39(model::Decoder &d) {
    d.integer(0x04, 1, "power_unit_group", "Power Unit Group");
    d.string(0x05, "location", "Location");
    d.string(0x06, "device_name", "Device Name");
    d.string(0x07, "manufacturer", "Manufacturer");
    d.string(0x08, "serial_number", "Serial Number");
    d.string(0x09, "asset_tag_number", "Asset Tag Number");
    d.string(0x0A, "model_part_number", "Model Part Number");
    d.string(0x0B, "revision_level", "Revision Level");
    if (d.has(0x0C, 2)) { // in watts; 0x8000 when unknown
        const uint16_t watts = d.u16(0x0C);
        if (watts == 0x8000) {
            d.put_null("max_power_capacity_mw", "Max Power Capacity", "Unknown");
        } else {
            d.put_integer("max_power_capacity_mw", "Max Power Capacity", watts * uint64_t{1000},
                          model::Unit::Milliwatts);
        }
    }
    characteristics(d);
    d.handle(0x10, "input_voltage_probe_handle", "Input Voltage Probe Handle");
    d.handle(0x12, "cooling_device_handle", "Cooling Device Handle");
    d.handle(0x14, "input_current_probe_handle", "Input Current Probe Handle");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(39)

namespace veltrac {

extern constexpr TypeDescriptor kType39Descriptor{
    .type = 39,
    .name = "System Power Supply",
    .describe = describe_type39,
    .legacy = builtin<Type39Record, fill_type39, format_type39>(16),
};

} // namespace veltrac
