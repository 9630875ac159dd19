// System Slots (type 9): one expansion slot, its type, bus width, usage and
// length, its ID and its characteristics.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Slot types: the low codes 0x01 to 0x13, then the PC-98 slots and PCI
// Express at 0xA0 to 0xA5. The codes between have no entry, so that none of
// them shows a PC-98 text it does not mean.
constexpr CodeRange kSlotCodes[] = {
    {0x01, 0x13, 0},
    {0xA0, 0xA5, 19},
};

} // namespace

void fill_type9(const Structure &s, Type9Record &r) {
    string_field(s, 0x04, r.SlotDesignation, Absent::Keep);
    if (s.has(0x05) && s.u8(0x05) != 0) // code 0 leaves the slot type empty
        put_text(r.SlotType, code_ranges(Slot_Types, kSlotCodes, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06))
        put_text(r.SlotDataBusWidth,
                 code_minus_one(Slot_DataBusWidth, s.u8(0x06), Missing::OutOfSpec));
    if (s.has(0x07))
        put_text(r.CurrentUsuage,
                 code_minus_one(Slot_CurrentUsage, s.u8(0x07), Missing::OutOfSpec));
    if (s.has(0x08))
        put_text(r.SlotLength, code_minus_one(Slot_Length, s.u8(0x08), Missing::OutOfSpec));
    if (s.has(0x09)) r.SlotID = s.u16(0x09);
    if (s.has(0x0B)) ParseBitFields(s.u8(0x0B), 0x0B, 9, &r); // characteristics 1
    if (s.has(0x0C)) ParseBitFields(s.u8(0x0C), 0x0C, 9, &r); // characteristics 2
}

void format_type9(const Type9Record &r, Xml &out) {
    out.put("<SystemSlotInformation>\t\t<SlotDesignation>%s</SlotDesignation>"
            "\t\t<SlotType>%s</SlotType>\t\t<SlotDataBusWidth>%s</SlotDataBusWidth>"
            "\t\t<CurrentUsuage>%s</CurrentUsuage>\t\t<SlotLength>%s</SlotLength>\t\t"
            "<SlotID>%04lxh</SlotID>\t\t<SlotCharacteristics1>%s</SlotCharacteristics1>"
            "\t\t<SlotCharacteristics2>%s</SlotCharacteristics2>\t\t</SystemSlotInformation>",
            esc(r.SlotDesignation), plain(r.SlotType), plain(r.SlotDataBusWidth),
            plain(r.CurrentUsuage), plain(r.SlotLength), r.SlotID, plain(r.SlotCharacteristics1),
            plain(r.SlotCharacteristics2));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type9(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(9)
