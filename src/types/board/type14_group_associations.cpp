// SPDX-License-Identifier: MIT
// Group Associations (type 14): a named group and its members, three bytes
// each: the member's structure type and its handle.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

// The structure types by the names of their structures.
constexpr model::Name kStructureTypeNames[] = {
    "BIOS Information",
    "System Information",
    "Baseboard Information",
    "System Enclosure or Chassis",
    "Processor Information",
    "Memory Controller Information",
    "Memory Module Information",
    "Cache Information",
    "Port Connector Information",
    "System Slots",
    "On Board Devices Information",
    "OEM Strings",
    "System Configuration Options",
    "BIOS Language Information",
    "Group Associations",
    "System Event Log",
    "Physical Memory Array",
    "Memory Device",
    "32-Bit Memory Error Information",
    "Memory Array Mapped Address",
    "Memory Device Mapped Address",
    "Built-in Pointing Device",
    "Portable Battery",
    "System Reset",
    "Hardware Security",
    "System Power Controls",
    "Voltage Probe",
    "Cooling Device",
    "Temperature Probe",
    "Electrical Current Probe",
    "Out-of-Band Remote Access",
    "Boot Integrity Services Entry Point",
    "System Boot Information",
    "64-Bit Memory Error Information",
    "Management Device",
    "Management Device Component",
    "Management Device Threshold Data",
    "Memory Channel",
    "IPMI Device Information",
    "System Power Supply",
    "Additional Information",
    "Onboard Devices Extended Information",
    "Management Controller Host Interface",
    "TPM Device",
    "Processor Additional Information",
    "Firmware Inventory Information",
    "String Property",
};

// Types 126 and 127 close the defined ones; 128 to 255 are for OEMs.
constexpr model::EnumEntry kStructureTypeEntries[] = {
    {126, "Inactive"},
    {127, "End of Table"},
    {128, "OEM-specific", 255},
};

// The 1.0 structure types: 0 to 39 name themselves; the inactive and
// end-of-table types 126 and 127 follow them.
constexpr CodeRange kStructureTypeRanges[] = {
    {0, 39, 0},
    {126, 127, 40},
};

} // namespace

constexpr model::EnumTable board::kStructureTypes =
    model::enum_table(kStructureTypeNames, kStructureTypeEntries);

void fill_type14(const Structure &s, Type14Record &r) {
    string_field(s, 0x04, r.GroupName, Absent::Keep);
    // The items that lie whole inside the formatted area, as many as the
    // record has room for. Structure types later versions added take their
    // names from the complete table.
    size_t k = 0;
    for (size_t p = 0x05; s.has(p + 2) && k < std::size(r.Items); p += 3, ++k) {
        GroupItem &item = r.Items[k];
        const uint8_t type = s.u8(p);
        put_text(item.ItemType,
                 named_later(code_ranges(Type, kStructureTypeRanges, type, Missing::OutOfSpec),
                             type, board::kStructureTypes));
        item.Handle = s.u16(p + 1);
    }
    r.ItemCount = static_cast<int32_t>(k);
}

void format_type14(const Type14Record &r, Xml &out) {
    out.put("<GroupAssociation>\t\t<GroupName>%s</GroupName>\t\t<ItemDetail>", esc(r.GroupName));
    const size_t items = held(r.ItemCount, r.Items);
    for (size_t k = 0; k < items; ++k)
        out.put("<Type>%s</Type>\t\t\t<Handle>%lx</Handle>", plain(r.Items[k].ItemType),
                r.Items[k].Handle);
    out.put("</ItemDetail>\t</GroupAssociation>");
}

void describe_type14(model::Decoder &d) {
    d.string(0x04, "group_name", "Group Name");
    // Three bytes an item, as many as the formatted area holds whole: the
    // member's structure type and its handle.
    d.begin_list("items", "Items");
    for (size_t at = 0x05; d.has(at, 3); at += 3) {
        d.begin_group(nullptr, "Item");
        d.enumeration(at, 1, "item_type", "Item Type", board::kStructureTypes);
        d.handle(at + 1, "item_handle", "Item Handle");
        d.end();
    }
    d.end();
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(14)

namespace veltrac {

extern constexpr TypeDescriptor kType14Descriptor{
    .type = 14,
    .name = "Group Associations",
    .describe = describe_type14,
    .legacy = builtin<Type14Record, fill_type14, format_type14>(5),
};

} // namespace veltrac
