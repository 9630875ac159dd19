// SPDX-License-Identifier: MIT
// System Slots (type 9): one expansion slot, its type, bus width, usage and
// length, its ID and its characteristics.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

// Slot types: the codes to 0x28, then CXL and the PC-98 and PCI Express
// block from 0xA0 (0xB7 is reserved).
constexpr model::Name kSlotTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "ISA",
    "MCA",
    "EISA",
    "PCI",
    "PC Card (PCMCIA)",
    "VL-VESA",
    "Proprietary",
    "Processor Card Slot",
    "Proprietary Memory Card Slot",
    "I/O Riser Card Slot",
    "NuBus",
    "PCI - 66MHz Capable",
    "AGP",
    "AGP 2X",
    "AGP 4X",
    "PCI-X",
    "AGP 8X",
    "M.2 Socket 1-DP (Mechanical Key A)",
    "M.2 Socket 1-SD (Mechanical Key E)",
    "M.2 Socket 2 (Mechanical Key B)",
    "M.2 Socket 3 (Mechanical Key M)",
    "MXM Type I",
    "MXM Type II",
    "MXM Type III (standard connector)",
    "MXM Type III (HE connector)",
    "MXM Type IV",
    "MXM 3.0 Type A",
    "MXM 3.0 Type B",
    "PCI Express Gen 2 SFF-8639 (U.2)",
    "PCI Express Gen 3 SFF-8639 (U.2)",
    "PCI Express Mini 52-pin (CEM spec. 2.0) with bottom-side keep-outs",
    "PCI Express Mini 52-pin (CEM spec. 2.0) without bottom-side keep-outs",
    "PCI Express Mini 76-pin (CEM spec. 2.0) Corresponds to Display-Mini card",
    "PCI Express Gen 4 SFF-8639 (U.2)",
    "PCI Express Gen 5 SFF-8639 (U.2)",
    "OCP NIC 3.0 Small Form Factor (SFF)",
    "OCP NIC 3.0 Large Form Factor (LFF)",
    "OCP NIC Prior to 3.0",
};

// Codes here are not contiguous with the table above, which ends at 0x28, so each entry carries
// its own code instead of relying on position. A new code must be paired by hand: a gap such as
// 0xB7 shifts nothing.
constexpr model::EnumEntry kHighSlotTypes[] = {
    {0x30, "CXL Flexbus 1.0 (deprecated)"},
    {0xA0, "PC-98/C20"},
    {0xA1, "PC-98/C24"},
    {0xA2, "PC-98/E"},
    {0xA3, "PC-98/Local Bus"},
    {0xA4, "PC-98/Card"},
    {0xA5, "PCI Express"},
    {0xA6, "PCI Express x1"},
    {0xA7, "PCI Express x2"},
    {0xA8, "PCI Express x4"},
    {0xA9, "PCI Express x8"},
    {0xAA, "PCI Express x16"},
    {0xAB, "PCI Express Gen 2"},
    {0xAC, "PCI Express Gen 2 x1"},
    {0xAD, "PCI Express Gen 2 x2"},
    {0xAE, "PCI Express Gen 2 x4"},
    {0xAF, "PCI Express Gen 2 x8"},
    {0xB0, "PCI Express Gen 2 x16"},
    {0xB1, "PCI Express Gen 3"},
    {0xB2, "PCI Express Gen 3 x1"},
    {0xB3, "PCI Express Gen 3 x2"},
    {0xB4, "PCI Express Gen 3 x4"},
    {0xB5, "PCI Express Gen 3 x8"},
    {0xB6, "PCI Express Gen 3 x16"},
    {0xB8, "PCI Express Gen 4"},
    {0xB9, "PCI Express Gen 4 x1"},
    {0xBA, "PCI Express Gen 4 x2"},
    {0xBB, "PCI Express Gen 4 x4"},
    {0xBC, "PCI Express Gen 4 x8"},
    {0xBD, "PCI Express Gen 4 x16"},
    {0xBE, "PCI Express Gen 5"},
    {0xBF, "PCI Express Gen 5 x1"},
    {0xC0, "PCI Express Gen 5 x2"},
    {0xC1, "PCI Express Gen 5 x4"},
    {0xC2, "PCI Express Gen 5 x8"},
    {0xC3, "PCI Express Gen 5 x16"},
    {0xC4, "PCI Express Gen 6 and Beyond"},
    {0xC5, "Enterprise and Datacenter 1U E1 Form Factor Slot (EDSFF E1.S, E1.L)"},
    {0xC6, "Enterprise and Datacenter 3\" E3 Form Factor Slot (EDSFF E3.S, E3.L)"},
};

// The position is the code, so a new width goes at the end. Code 0 has no name, and 0x0D gives
// "16x or x16". The table serves both the data bus width and the physical width near the end of
// the structure.
constexpr model::Name kSlotWidths[] = {
    nullptr,    "Other",    "Unknown",    "8 bit",      "16 bit",
    "32 bit",   "64 bit",   "128 bit",    "1x or x1",   "2x or x2",
    "4x or x4", "8x or x8", "12x or x12", "16x or x16", "32x or x32",
};

// Indexed by code, with no name for 0: code 4 gives "In use".
constexpr model::Name kUsages[] = {
    nullptr, "Other", "Unknown", "Available", "In use", "Unavailable",
};

// Indexed by code, with no name for 0: code 5 gives the 2.5" drive form factor.
constexpr model::Name kLengths[] = {
    nullptr,
    "Other",
    "Unknown",
    "Short Length",
    "Long Length",
    "2.5\" drive form factor",
    "3.5\" drive form factor",
};

// Indexed by bit number rather than by code, so entry 0 is a real text. A byte of 0x06 has bits 1
// and 2 set: 5.0 volts and 3.3 volts.
constexpr model::Name kCharacteristics1[] = {
    "Characteristics unknown",
    "Provides 5.0 volts",
    "Provides 3.3 volts",
    "Slot's opening is shared with another slot (for example, PCI/EISA shared slot)",
    "PC Card slot supports PC Card-16",
    "PC Card slot supports CardBus",
    "PC Card slot supports Zoom Video",
    "PC Card slot supports Modem Ring Resume",
};

// Also in bit order: 0x0A sets bits 1 and 3, hot-plug and bifurcation.
constexpr model::Name kCharacteristics2[] = {
    "PCI slot supports Power Management Event (PME#) signal",
    "Slot supports hot-plug devices",
    "PCI slot supports SMBus signal",
    "PCIe slot supports bifurcation",
    "Slot supports async/surprise removal",
    "Flexbus slot, CXL 1.0 capable",
    "Flexbus slot, CXL 2.0 capable",
    "Flexbus slot, CXL 3.0 capable",
};

// Slot Information of a PCI Express slot: its generation.
constexpr model::Name kSlotInformation[] = {
    nullptr,
    "PCI Express Gen 1",
    "PCI Express Gen 2",
    "PCI Express Gen 3",
    "PCI Express Gen 4",
    "PCI Express Gen 5",
    "PCI Express Gen 6",
};

// Code 0 has a name of its own here, so describe_type9 needs no special case for a height of 0.
constexpr model::Name kHeights[] = {
    "Not applicable", "Other", "Unknown", "Full height", "Low-profile",
};

// Joins the positional names with the coded ones. The record's text and the described field both
// draw on this table, so a name added for a later code reaches both.
constexpr model::EnumTable kSlotTypeTable = model::enum_table(kSlotTypes, kHighSlotTypes);
constexpr model::EnumTable kSlotWidthTable = model::enum_table(kSlotWidths);

// The 1.0 slot types: the low codes 0x01 to 0x13, then the PC-98 slots and
// PCI Express at 0xA0 to 0xA5. The codes between have no entry, so that none
// of them shows a PC-98 text it does not mean; those later versions named
// take their names from the complete table.
constexpr CodeRange kSlotCodes[] = {
    {0x01, 0x13, 0},
    {0xA0, 0xA5, 19},
};

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    table_rule(0x0B, VELTRAC_APPEND_FIELD(Type9Record, SlotCharacteristics1),
               Slot_Characteristic1, 0, 7, "", "\n"),
    table_rule(0x0C, VELTRAC_APPEND_FIELD(Type9Record, SlotCharacteristics2),
               Slot_Characteristic2, 0, 2, "", "\n"),
};
// clang-format on

} // namespace

void fill_type9(const Structure &s, Type9Record &r) {
    string_field(s, 0x04, r.SlotDesignation, Absent::Keep);
    if (s.has(0x05) && s.u8(0x05) != 0) { // code 0 leaves the slot type empty
        const uint8_t code = s.u8(0x05);
        put_text(r.SlotType,
                 named_later(code_ranges(Slot_Types, kSlotCodes, code, Missing::OutOfSpec), code,
                             kSlotTypeTable));
    }
    if (s.has(0x06)) {
        const uint8_t code = s.u8(0x06);
        put_text(r.SlotDataBusWidth,
                 named_later(code_minus_one(Slot_DataBusWidth, code, Missing::OutOfSpec), code,
                             kSlotWidthTable));
    }
    if (s.has(0x07)) {
        const uint8_t code = s.u8(0x07);
        put_text(r.CurrentUsuage,
                 named_later(code_minus_one(Slot_CurrentUsage, code, Missing::OutOfSpec), code,
                             model::enum_table(kUsages)));
    }
    if (s.has(0x08)) {
        const uint8_t code = s.u8(0x08);
        put_text(r.SlotLength, named_later(code_minus_one(Slot_Length, code, Missing::OutOfSpec),
                                           code, model::enum_table(kLengths)));
    }
    if (s.has(0x09)) r.SlotID = s.u16(0x09);
    if (s.has(0x0B)) bit_fields(kBitRules, s.u8(0x0B), 0x0B, &r); // characteristics 1
    if (s.has(0x0C)) bit_fields(kBitRules, s.u8(0x0C), 0x0C, &r); // characteristics 2
}

// The arguments must stay in the order of the placeholders. The designation is escaped because it
// comes from the structure's own strings, while the other texts come from lookups. The slot ID is
// padded to four hex digits: 9 prints as 0009h.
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

void board::bus_address(model::Decoder &d, size_t at) {
    if (d.has(at, 4) && d.u16(at) == 0xFFFF && d.u8(at + 2) == 0xFF && d.u8(at + 3) == 0xFF) {
        d.put_null("segment_group_number", "Segment Group Number", "Not Applicable");
        d.put_null("bus_number", "Bus Number", "Not Applicable");
        d.put_null("device_number", "Device Number", "Not Applicable");
        d.put_null("function_number", "Function Number", "Not Applicable");
        d.put_null("bus_address", "Bus Address", "Not Applicable");
        return;
    }
    d.integer(at, 2, "segment_group_number", "Segment Group Number");
    d.integer(at + 2, 1, "bus_number", "Bus Number");
    if (!d.has(at + 3)) return;
    const uint8_t devfn = d.u8(at + 3);
    d.put_integer("device_number", "Device Number", devfn >> 3);
    d.put_integer("function_number", "Function Number", devfn & 0x07);
    // The address as the kernel names the device: segment:bus:device.function.
    char text[24];
    put_format(text, "%04x:%02x:%02x.%x", d.u16(at), d.u8(at + 2), devfn >> 3, devfn & 0x07);
    d.put_text("bus_address", "Bus Address", d.keep(text));
}

void describe_type9(model::Decoder &d) {
    d.string(0x04, "slot_designation", "Slot Designation");
    d.enumeration(0x05, 1, "slot_type", "Slot Type", kSlotTypeTable);
    d.enumeration(0x06, 1, "slot_data_bus_width", "Slot Data Bus Width", kSlotWidthTable);
    d.enumeration(0x07, 1, "current_usage", "Current Usage", model::enum_table(kUsages));
    d.enumeration(0x08, 1, "slot_length", "Slot Length", model::enum_table(kLengths));
    // What the ID means depends on the slot type (the logical slot number
    // of MCA and EISA, the ACPI _SUN of PCI and its successors, the adapter
    // and socket of PCMCIA); later versions list more slot families under
    // the _SUN meaning without changing the field.
    d.integer(0x09, 2, "slot_id", "Slot ID");
    if (d.has(0x09, 2) && d.u8(0x05) == 0x07) { // PC Card: the adapter, then the socket
        char text[32];
        put_format(text, "Adapter %u, Socket %u", d.u8(0x09), d.u8(0x0A));
        d.begin_group("pc_card_slot", "PC Card Slot", d.keep(text));
        d.put_integer("adapter", "Adapter", d.u8(0x09));
        d.put_integer("socket", "Socket", d.u8(0x0A));
        d.end();
    }
    d.flags(0x0B, 1, "slot_characteristics_1", "Slot Characteristics 1",
            model::bit_table(kCharacteristics1));
    d.flags(0x0C, 1, "slot_characteristics_2", "Slot Characteristics 2",
            model::bit_table(kCharacteristics2));           // added in SMBIOS 2.1
    board::bus_address(d, 0x0D);                            // added in SMBIOS 2.6
    d.integer(0x11, 1, "data_bus_width", "Data Bus Width"); // added in SMBIOS 3.2
    d.integer(0x12, 1, "peer_grouping_count", "Peer Grouping Count");
    if (!d.has(0x12)) return;
    // The n peer groups of five bytes from 0x13, as far as the structure
    // holds them whole; the fields after them follow the n groups.
    const size_t n = d.u8(0x12);
    d.begin_list("peer_groups", "Peer Groups");
    for (size_t j = 0; j < n && d.has(0x13 + 5 * j, 5); ++j) {
        d.begin_group(nullptr, "Peer Group");
        board::bus_address(d, 0x13 + 5 * j);
        d.integer(0x13 + 5 * j + 4, 1, "data_bus_width", "Data Bus Width");
        d.end();
    }
    d.end();
    const size_t after = 0x13 + 5 * n;
    if (d.has(after)) { // added in SMBIOS 3.4
        const uint8_t info = d.u8(after);
        if (info == 0) {
            d.put_null("slot_information", "Slot Information", "Not Applicable");
        } else {
            d.put_enum("slot_information", "Slot Information", info,
                       model::enum_table(kSlotInformation));
        }
    }
    d.enumeration(after + 1, 1, "slot_physical_width", "Slot Physical Width", kSlotWidthTable);
    if (d.has(after + 2, 2)) { // in hundredths of a millimetre; 0 when not given
        const uint16_t pitch = d.u16(after + 2);
        if (pitch == 0) {
            d.put_null("slot_pitch_um", "Slot Pitch", "Unknown");
        } else {
            d.put_integer("slot_pitch_um", "Slot Pitch", pitch * 10u, model::Unit::Micrometres);
        }
    }
    d.enumeration(after + 4, 1, "slot_height", "Slot Height",
                  model::enum_table(kHeights)); // added in SMBIOS 3.5
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(9)

namespace veltrac {

extern constexpr TypeDescriptor kType9Descriptor{
    .type = 9,
    .name = "System Slots",
    .describe = describe_type9,
    .legacy = with_bit_rules(builtin<Type9Record, fill_type9, format_type9>(12), kBitRules),
};

} // namespace veltrac
