// SPDX-License-Identifier: MIT
// Group Associations (type 14): a named group and its members, three bytes
// each: the member's structure type and its handle.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

// The 1.0 structure types: 0 to 39 name themselves; the inactive and
// end-of-table types 126 and 127 follow them.
constexpr CodeRange kStructureTypeRanges[] = {
    {0, 39, 0},
    {126, 127, 40},
};

} // namespace

void fill_type14(const Structure &s, Type14Record &r) {
    string_field(s, 0x04, r.GroupName, Absent::Keep);
    // The items that lie whole inside the formatted area, as many as the
    // record has room for. Structure types later versions added take their
    // names from the registry.
    size_t k = 0;
    for (size_t p = 0x05; s.has(p + 2) && k < std::size(r.Items); p += 3, ++k) {
        GroupItem &item = r.Items[k];
        const uint8_t type = s.u8(p);
        put_text(item.ItemType,
                 named_later(code_ranges(Type, kStructureTypeRanges, type, Missing::OutOfSpec),
                             type, StructureTypeNames{}));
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
        const uint8_t type = d.u8(at);
        d.put_enum("item_type", "Item Type", type, type_name(type));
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
