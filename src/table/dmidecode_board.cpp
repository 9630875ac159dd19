// SPDX-License-Identifier: MIT
// The dmidecode layout's presenters of base boards (2), chassis (3), port connectors (8), system
// slots (9), on-board devices (10, 41) and group associations (14).

#include <cstdint>
#include <iterator>
#include <string_view>

#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

// ---------------------------------------------------------------- type 2

constexpr const char *kBoardFeatures[] = {
    "Board is a hosting board", "Board requires at least one daughter board",
    "Board is removable",       "Board is replaceable",
    "Board is hot swappable",
};

// The output grows with the structure. Each length test returns at the first group of fields that
// the structure is too short to hold, so the groups must stay in order of offset.
void base_board(Block &b) {
    b.str("Manufacturer", "manufacturer");
    b.str("Product Name", "product");
    b.str("Version", "version");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    if (!b.len(0x0A)) return;
    // The mask keeps the five bits that kBoardFeatures has names for. A byte of 0x29 becomes 0x09,
    // bits 0 and 3: a hosting board that is replaceable.
    b.bit_list("Features", b.u8(0x09) & 0x1F, kBoardFeatures);
    if (!b.len(0x0E)) return;
    b.str("Location In Chassis", "location_in_chassis");
    b.handle_at("Chassis Handle", 0x0B);
    b.enumeration("Type", "board_type", "baseboard_type");
    if (!b.len(0x0F)) return;
    const unsigned n = b.u8(0x0E);
    // The count comes from the table itself, so the whole handle array is checked before any of it
    // is shown: n = 3 needs the six bytes 0x0F to 0x14. If they are not all there, even the count
    // line is left out.
    if (!b.has(0x0F, 2 * size_t{n}) || b.quiet()) return;
    b.label("Contained Object Handles");
    b.decimal(n);
    b.end();
    for (unsigned i = 0; i < n; ++i) {
        b.text("\t\t");
        // Handles are two bytes each, so entry 2 is read at 0x13.
        b.hex0x(b.u16(0x0F + 2 * i), 4);
        b.end();
    }
}

// ---------------------------------------------------------------- type 3

void chassis(Block &b) {
    b.str("Manufacturer", "manufacturer");
    // This test skips the two lines instead of returning, so a structure without the type byte
    // still goes on to the strings below.
    if (b.has(0x05)) {
        b.label("Type");
        // One byte carries two fields: the low seven bits are the type and bit 7 is the lock. 0x83
        // is type 3 with "Present" for the lock.
        b.name("chassis_type", b.u8(0x05) & 0x7Fu);
        b.end();
        b.line("Lock", (b.u8(0x05) & 0x80) != 0 ? "Present" : "Not Present");
    }
    b.str("Version", "version");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag_number");
    if (!b.len(0x0D)) return;
    b.enumeration("Boot-up State", "boot_up_state", "chassis_state");
    b.enumeration("Power Supply State", "power_supply_state", "chassis_state");
    b.enumeration("Thermal State", "thermal_state", "chassis_state");
    b.enumeration("Security Status", "security_status", "chassis_security_status");
    if (!b.len(0x11)) return;
    b.label("OEM Information");
    // The four bytes 0x0D to 0x10 are shown as one number, which is why the test above asks for a
    // length of 0x11.
    b.hex0x(b.u32(0x0D), 8);
    b.end();
    if (!b.len(0x13)) return;
    b.label("Height");
    if (b.u8(0x11) == 0) {
        b.text("Unspecified");
    } else {
        b.decimal(b.u8(0x11));
        b.text(" U");
    }
    b.end();
    b.label("Number Of Power Cords");
    if (b.u8(0x12) == 0) {
        b.text("Unspecified");
    } else {
        b.decimal(b.u8(0x12));
    }
    b.end();
    if (!b.len(0x15)) return;
    const unsigned n = b.u8(0x13);
    const unsigned m = b.u8(0x14);
    // There are n records of m bytes each. Returning here also gives up the SKU number, because
    // its offset depends on the same product.
    if (!b.has(0x15, size_t{n} * m)) return;
    b.label("Contained Elements");
    b.decimal(n);
    b.end();
    // A record needs three bytes for its type, minimum and maximum. With a smaller m only the
    // count line appears, but the SKU number is still looked up after the records.
    if (m >= 3) {
        for (unsigned i = 0; i < n; ++i) {
            // The step is the record length m, not 3, so longer records are walked correctly and
            // their extra bytes are ignored.
            const size_t at = 0x15 + size_t{i} * m;
            const uint8_t type = b.u8(at);
            b.text("\t\t");
            // Bit 7 selects which list the low seven bits belong to. 0x84 is structure type 4,
            // "Processor", while 0x04 is looked up as code 4 of the base board types.
            if ((type & 0x80) != 0) {
                b.text(structure_type(type & 0x7F));
            } else {
                b.name("baseboard_type", type & 0x7F);
            }
            // The minimum and maximum count, one number when they agree.
            b.text(" (");
            b.decimal(b.u8(at + 1));
            if (b.u8(at + 2) != b.u8(at + 1)) {
                b.text("-");
                b.decimal(b.u8(at + 2));
            }
            b.text(")");
            b.end();
        }
    }
    // The SKU string number follows the last record, so its place moves: two records of three
    // bytes put it at 0x1B, and no records put it at 0x15.
    const size_t sku = 0x15 + size_t{n} * m;
    if (!b.has(sku)) return;
    b.label("SKU Number");
    b.string_at(sku);
    b.end();
}

// ---------------------------------------------------------------- type 8

void port_connector(Block &b) {
    b.str("Internal Reference Designator", "internal_reference_designator");
    b.enumeration("Internal Connector Type", "internal_connector_type", "port_connector_type");
    b.str("External Reference Designator", "external_reference_designator");
    b.enumeration("External Connector Type", "external_connector_type", "port_connector_type");
    b.enumeration("Port Type", "port_type", "port_type");
}

// ---------------------------------------------------------------- type 9

constexpr const char *kSlotCharacteristics1[] = {
    nullptr, // bit 0: characteristics unknown, shown alone
    "5.0 V is provided",
    "3.3 V is provided",
    "Opening is shared",
    "PC Card-16 is supported",
    "Cardbus is supported",
    "Zoom Video is supported",
    "Modem ring resume is supported",
};
// The position in the table is the bit number in the byte at 0x0C, so entries must not be
// reordered.
constexpr const char *kSlotCharacteristics2[] = {
    "PME signal is supported",
    "Hot-plug devices are supported",
    "SMBus signal is supported",
    "PCIe slot bifurcation is supported",
    "Async/surprise removal is supported",
    "Flexbus slot, CXL 1.0 capable",
    "Flexbus slot, CXL 2.0 capable",
    "Flexbus slot, CXL 3.0 capable",
};

// The PCI Express slot types (not the U.2 and OCP forms).
bool pci_express(uint8_t type) { return type >= 0xA5 && type <= 0xC4; }

// The slot types whose Slot ID is a plain number: MCA, EISA, PCI, AGP,
// PCI-X and the PCI Express family.
bool numbered_slot(uint8_t type) {
    // 0x07, the PC Card, is left out on purpose: system_slot reads its ID as two separate bytes.
    return (type >= 0x04 && type <= 0x06) || (type >= 0x0E && type <= 0x13) || pci_express(type);
}

void system_slot(Block &b) {
    if (!b.len(0x0C)) return;
    b.str("Designation", "slot_designation");
    const uint8_t type = b.u8(0x05);
    b.label("Type");
    // A width of Other or Unknown is not shown.
    if (b.u8(0x06) > 0x02) {
        b.name("slot_width", b.u8(0x06));
        b.text(" ");
    }
    b.name("slot_type", type);
    b.end();
    b.enumeration("Current Usage", "current_usage", "slot_current_usage");
    b.enumeration("Length", "slot_length", "slot_length");
    // The bytes at 0x09 and 0x0A are one 16-bit number for numbered slots and two 8-bit numbers
    // for a PC Card. Other slot types get no ID line.
    if (numbered_slot(type)) {
        b.label("ID");
        b.decimal(b.u16(0x09));
        b.end();
    } else if (type == 0x07) { // PC Card: adapter and socket
        b.label("ID");
        b.text("Adapter ");
        b.decimal(b.u8(0x09));
        b.text(", Socket ");
        b.decimal(b.u8(0x0A));
        b.end();
    }
    const uint8_t c1 = b.u8(0x0B);
    // A structure of just 0x0C bytes has no second characteristics byte. It counts as 0 here, so
    // that "None" can still be decided below.
    const uint8_t c2 = b.len(0x0D) ? b.u8(0x0C) : 0;
    // Bit 0 overrides everything else: bits set in either byte are not listed beside "Unknown".
    if ((c1 & 0x01) != 0) {
        b.line("Characteristics", "Unknown");
    } else if ((c1 & 0xFE) == 0 && c2 == 0) {
        b.line("Characteristics", "None");
    } else {
        b.heading("Characteristics");
        bit_items(b, c1, kSlotCharacteristics1);
        bit_items(b, c2, kSlotCharacteristics2);
    }
    if (!b.len(0x11)) return;
    b.derived_line("Bus Address", b.field("bus_address"));
    if (!b.len(0x13)) return;
    b.label("Data Bus Width");
    b.decimal(b.u8(0x11));
    b.end();
    const unsigned n = b.u8(0x12);
    b.label("Peer Devices");
    b.decimal(n);
    b.end();
    // Each peer as its bus address and data bus width.
    if (const Node *peers = b.field("peer_groups");
        peers != nullptr && b.len(0x13 + 5 * size_t{n})) {
        unsigned i = 0;
        // Nodes lie flat in memory with children right after their parent, and span counts a node
        // together with its descendants. So peers + 1 is the first group, and adding g->span steps
        // over its children to the next one. A span must be at least 1 for the walk to advance.
        for (const Node *g = peers + 1; g < peers + peers->span; g += g->span) {
            const Node *address = Fields::child(g, "bus_address");
            const Node *width = Fields::child(g, "data_bus_width");
            // Counted before the skip, so a peer keeps its position as its number even when an
            // earlier one could not be shown.
            ++i;
            if (address == nullptr || address->text == nullptr || width == nullptr) continue;
            b.text("\tPeer Device ");
            b.decimal(i);
            b.text(": ");
            b.text({address->text, address->size});
            b.text(" (Width ");
            b.decimal(width->value);
            b.text(")");
            b.end();
        }
    }
    // The remaining fields start after the five-byte peer groups: with two peers, at 0x1D. A peer
    // count too large for the structure fails the next test and ends the output.
    const size_t after = 0x13 + 5 * size_t{n};
    if (!b.len(after + 4)) return;
    const uint8_t info = b.u8(after);
    // The value is shown for PCI Express types only. A code with a known name stands alone on its
    // line, and one without falls back to a labelled number.
    if (info != 0 && pci_express(type)) {
        const char *name = name_of("slot_information", info);
        if (name != nullptr) {
            b.text("\t");
            b.text(name);
            b.end();
        } else {
            b.label("Slot Information");
            b.decimal(info);
            b.end();
        }
    }
    b.label("Slot Physical Width");
    b.name("slot_width", b.u8(after + 1));
    b.end();
    const uint16_t pitch = b.u16(after + 2);
    if (pitch != 0) {
        b.label("Pitch");
        // The pitch is in hundredths of a millimetre. Taking the fraction as a digit pair keeps
        // its leading zero, so 2005 gives "20.05 mm".
        b.decimal(pitch / 100);
        b.text(".");
        b.text({document::kDigitPairs + 2 * (pitch % 100), 2});
        b.text(" mm");
        b.end();
    }
    if (!b.len(after + 5)) return;
    b.label("Height");
    b.name("slot_height", b.u8(after + 4));
    b.end();
}

// ---------------------------------------------------------------- type 10

void onboard_devices(Block &b, document::Out &out) {
    // After the four-byte header each device takes two bytes, so a length of 10 gives three
    // devices, and an odd last byte is dropped by the division. The subtraction is unsigned and
    // needs a length of at least 4.
    const unsigned count = (b.length() - 4u) / 2;
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = 4 + 2 * size_t{i};
        // Each device gets a title of its own, numbered from 1 only when there are several.
        if (count != 1) {
            out.put("On Board Device ");
            out.put_unsigned(i + 1);
            out.put(" Information\n");
        } else {
            out.put("On Board Device Information\n");
        }
        const uint8_t type = b.u8(at);
        b.label("Type");
        // Bit 7 is the enabled flag and is masked off before the lookup: 0x85 is type 5, enabled.
        b.name("onboard_device_type", type & 0x7Fu);
        b.end();
        b.line("Status", (type & 0x80) != 0 ? "Enabled" : "Disabled");
        b.label("Description");
        b.string_at(at + 1);
        b.end();
    }
}

// ---------------------------------------------------------------- type 14

void group_associations(Block &b) {
    if (!b.len(0x05)) return;
    b.label("Name");
    b.string_at(0x04);
    b.end();
    // Four header bytes and the name's string number come before the three-byte items, so a length
    // of 11 gives two items. The length test above keeps this subtraction from wrapping.
    const unsigned n = (b.length() - 5u) / 3;
    b.label("Items");
    b.decimal(n);
    b.end();
    for (unsigned i = 0; i < n; ++i) {
        const size_t at = 5 + 3 * size_t{i};
        b.text("\t\t");
        // An item stores its type first and its handle after it, but the line shows the handle
        // first.
        b.hex0x(b.u16(at + 1), 4);
        b.text(" (");
        const uint8_t type = b.u8(at);
        // Types from 128 up are the vendors' own. Lower ones that structure_type has no entry for
        // come back as "<OUT OF SPEC>".
        b.text(type >= 128 ? "OEM-specific" : structure_type(type));
        b.text(")");
        b.end();
    }
}

// ---------------------------------------------------------------- type 41

void onboard_device_extended(Block &b) {
    // This one length covers the bytes read below, so no further tests are needed.
    if (!b.len(0x0B)) return;
    b.str("Reference Designation", "reference_designation");
    b.label("Type");
    b.name("onboard_device_type", b.u8(0x05) & 0x7Fu);
    b.end();
    b.line("Status", (b.u8(0x05) & 0x80) != 0 ? "Enabled" : "Disabled");
    b.label("Type Instance");
    b.decimal(b.u8(0x06));
    b.end();
    b.derived_line("Bus Address", b.field("bus_address"));
}

} // namespace

void present_base_board(Block &b) { base_board(b); }
void present_chassis(Block &b) { chassis(b); }
void present_port_connector(Block &b) { port_connector(b); }
void present_system_slot(Block &b) { system_slot(b); }
// The device titles are written straight to the block's own output, in turn with the labelled
// lines.
void present_onboard_devices(Block &b) { onboard_devices(b, b.out()); }
void present_group_associations(Block &b) { group_associations(b); }
void present_onboard_device_extended(Block &b) { onboard_device_extended(b); }

} // namespace veltrac::dmi
