// Group Associations (type 14): a named group and its members, three bytes
// each: the member's structure type and its handle.

#include <iterator>

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Structure types 0 to 39 name themselves; the inactive and end-of-table
// types 126 and 127 follow them.
constexpr CodeRange kStructureTypes[] = {
    {0, 39, 0},
    {126, 127, 40},
};

} // namespace

void fill_type14(const Structure &s, Type14Record &r) {
    string_field(s, 0x04, r.GroupName, Absent::Keep);
    // An item whose type byte lies inside the formatted area is read whole,
    // its handle also where it runs past it. Items beyond the record's room
    // are left out.
    size_t k = 0;
    for (size_t p = 0x05; s.has(p) && k < std::size(r.Items); p += 3, ++k) {
        GroupItem &item = r.Items[k];
        put_text(item.ItemType, code_ranges(Type, kStructureTypes, s.u8(p), Missing::OutOfSpec));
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type14(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(14)
