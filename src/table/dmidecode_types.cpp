// SPDX-License-Identifier: MIT
// The blocks of the dmidecode layout, one presenter a structure type: each
// reads the fields the type's describe function emitted (by key) and writes
// them with dmidecode's labels, value forms, units and order. Where
// dmidecode shows a byte in a form the fields do not carry (a voltage byte
// with its legacy bits, an address in kilobytes), the presenter reads it
// through the structure's bounded view.

#include <array>
#include <iterator>
#include <string_view>

#include "fields/registry.hpp"
#include "table/dmidecode.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// One structure's block being written.
class Block {
public:
    Block(document::Out &out, const model::View &view, const model::Nodes &nodes,
          bool quiet = false)
        : out_(out), view_(view), fields_(nodes), quiet_(quiet) {}

    // Quiet output leaves out references to other structures (handles) and
    // the raw processor ID.
    bool quiet() const { return quiet_; }

    const model::View &view() const { return view_; }
    uint8_t length() const { return view_.length(); }
    // Whether the structure holds the `size` bytes at `offset`.
    bool has(size_t offset, size_t size = 1) const { return offset + size <= view_.length(); }
    // Whether the structure is at least `n` bytes long (the version gates).
    bool len(size_t n) const { return view_.length() >= n; }
    uint8_t u8(size_t offset) const { return view_.u8(offset); }
    uint16_t u16(size_t offset) const { return view_.u16(offset); }
    uint32_t u32(size_t offset) const { return view_.u32(offset); }
    uint64_t u64(size_t offset) const { return view_.u64(offset); }
    const Node *field(std::string_view key) const { return fields_.find(key); }

    // "\tlabel: " (depth tabs).
    void label(std::string_view text, int depth = 1) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(text);
        out_.put(": ", 2);
    }
    void text(std::string_view t) { out_.put(t); }
    void end() { out_.put('\n'); }
    void line(std::string_view l, std::string_view value, int depth = 1) {
        label(l, depth);
        text(value);
        end();
    }
    // A line with nothing after its label's colon: "\tlabel:".
    void heading(std::string_view l, int depth = 1) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(l);
        out_.put(":\n", 2);
    }
    // A bare line at `depth` tabs.
    void item(std::string_view t, int depth = 2) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(t);
        out_.put('\n');
    }
    void decimal(uint64_t v) { out_.put_unsigned(v); }
    void hex(uint64_t v, int digits) {
        char *at = out_.room(16);
        for (int i = 0; i < digits; ++i) at[i] = kHexDigits[(v >> (4 * (digits - 1 - i))) & 0xF];
        out_.commit(static_cast<size_t>(digits));
    }
    void hex0x(uint64_t v, int digits) {
        out_.put("0x", 2);
        hex(v, digits);
    }

    // A string field.
    void str(std::string_view l, std::string_view key) {
        const Node *n = field(key);
        if (n == nullptr) return;
        label(l);
        put_string(out_, *n);
        end();
    }
    // The string at `offset` of the formatted area, as dmidecode shows it.
    void string_at(size_t offset) { string_number(u8(offset)); }
    void string_number(unsigned number) {
        if (number == 0) return text("Not Specified");
        const model::Found f = view_.find_string(number);
        if (!f.found) return text("<BAD INDEX>");
        Node n;
        n.kind = Kind::String;
        n.text = f.text;
        n.size = f.size;
        put_string(out_, n);
    }
    // dmidecode's name for code `code` of `enumeration`.
    void name(std::string_view enumeration, uint32_t code) {
        const char *n = name_of(enumeration, code);
        text(n != nullptr ? std::string_view(n) : std::string_view("<OUT OF SPEC>"));
    }
    // An enumeration field by key.
    void enumeration(std::string_view l, std::string_view key, std::string_view enumeration) {
        const Node *n = field(key);
        if (n == nullptr) return;
        label(l);
        name(enumeration, static_cast<uint32_t>(n->value));
        end();
    }
    // A handle at `offset`, with dmidecode's texts for the two reserved ones
    // where the field has them.
    void handle_at(std::string_view l, size_t offset, std::string_view fffe = {},
                   std::string_view ffff = {}) {
        if (!has(offset, 2) || quiet_) return;
        const uint16_t h = u16(offset);
        label(l);
        if (h == 0xFFFE && !fffe.empty()) {
            text(fffe);
        } else if (h == 0xFFFF && !ffff.empty()) {
            text(ffff);
        } else {
            hex0x(h, 4);
        }
        end();
    }

    // A size in units of 2^(10 * shift) bytes as dmidecode prints it: in
    // the largest unit that holds it, or in the next smaller one when that
    // unit's part is not zero (1536 MB rather than 1 GB).
    void memory_size(uint64_t value, int shift) {
        static constexpr std::string_view kUnits[] = {"bytes", "kB", "MB", "GB",
                                                      "TB",    "PB", "EB", "ZB"};
        uint16_t split[7] = {};
        int i = 0;
        for (; i < 7; ++i) split[i] = static_cast<uint16_t>((value >> (10 * i)) & 0x3FF);
        for (i = 6; i > 0 && split[i] == 0; --i) {
        }
        if (i > 0 && split[i - 1] != 0) {
            decimal(split[i] * uint64_t{1024} + split[i - 1]);
            --i;
        } else {
            decimal(split[i]);
        }
        text(" ");
        const size_t unit = static_cast<size_t>(i + shift);
        text(unit < std::size(kUnits) ? kUnits[unit] : std::string_view("?"));
    }

    // Bit names of `mask` (bits past the table unnamed), one a line at two
    // tabs, under "\tlabel:"; "label: None" when no named bit is set.
    template <size_t N>
    void bit_list(std::string_view l, uint64_t mask, const char *const (&names)[N]) {
        bool any = false;
        for (size_t b = 0; b < N; ++b)
            if (names[b] != nullptr && (mask >> b & 1) != 0) any = true;
        if (!any) return line(l, "None");
        heading(l);
        for (size_t b = 0; b < N; ++b)
            if (names[b] != nullptr && (mask >> b & 1) != 0) item(names[b]);
    }
    // The same on one line, names separated by blanks.
    template <size_t N>
    void bit_line(std::string_view l, uint64_t mask, const char *const (&names)[N]) {
        label(l);
        bool any = false;
        for (size_t b = 0; b < N; ++b) {
            if (names[b] == nullptr || (mask >> b & 1) == 0) continue;
            if (any) text(" ");
            text(names[b]);
            any = true;
        }
        if (!any) text("None");
        end();
    }

    document::Out &out() { return out_; }

private:
    document::Out &out_;
    const model::View &view_;
    Fields fields_;
    bool quiet_;
};

// ---------------------------------------------------------------- type 0

constexpr const char *kBiosCharacteristics[] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr, // bit 3: characteristics not supported, shown alone
    "ISA is supported",
    "MCA is supported",
    "EISA is supported",
    "PCI is supported",
    "PC Card (PCMCIA) is supported",
    "PNP is supported",
    "APM is supported",
    "BIOS is upgradeable",
    "BIOS shadowing is allowed",
    "VLB is supported",
    "ESCD support is available",
    "Boot from CD is supported",
    "Selectable boot is supported",
    "BIOS ROM is socketed",
    "Boot from PC Card (PCMCIA) is supported",
    "EDD is supported",
    "Japanese floppy for NEC 9800 1.2 MB is supported (int 13h)",
    "Japanese floppy for Toshiba 1.2 MB is supported (int 13h)",
    "5.25\"/360 kB floppy services are supported (int 13h)",
    "5.25\"/1.2 MB floppy services are supported (int 13h)",
    "3.5\"/720 kB floppy services are supported (int 13h)",
    "3.5\"/2.88 MB floppy services are supported (int 13h)",
    "Print screen service is supported (int 5h)",
    "8042 keyboard services are supported (int 9h)",
    "Serial services are supported (int 14h)",
    "Printer services are supported (int 17h)",
    "CGA/mono video services are supported (int 10h)",
    "NEC PC-98",
};
constexpr const char *kBiosExtension1[] = {
    "ACPI is supported",
    "USB legacy is supported",
    "AGP is supported",
    "I2O boot is supported",
    "LS-120 boot is supported",
    "ATAPI Zip drive boot is supported",
    "IEEE 1394 boot is supported",
    "Smart battery is supported",
};
constexpr const char *kBiosExtension2[] = {
    "BIOS boot specification is supported",
    "Function key-initiated network boot is supported",
    "Targeted content distribution is supported",
    "UEFI is supported",
    "System is a virtual machine",
    "Manufacturing mode is supported",
    "Manufacturing mode is enabled",
};

template <size_t N>
void bit_items(Block &b, uint64_t mask, const char *const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] != nullptr && (mask >> i & 1) != 0) b.item(names[i]);
}

void bios(Block &b) {
    b.str("Vendor", "vendor");
    b.str("Version", "version");
    b.str("Release Date", "release_date");
    // Segment 0 marks a BIOS without an image below 1 MB (UEFI): no address.
    if (b.has(0x06, 2) && b.u16(0x06) != 0) {
        const uint16_t segment = b.u16(0x06);
        b.label("Address");
        b.hex0x(segment, 4);
        b.text("0");
        b.end();
        const uint32_t runtime = (0x10000u - segment) << 4;
        b.label("Runtime Size");
        if ((runtime & 1023) != 0) {
            b.decimal(runtime);
            b.text(" bytes");
        } else {
            b.decimal(runtime >> 10);
            b.text(" kB");
        }
        b.end();
    }
    if (b.has(0x09)) {
        b.label("ROM Size");
        const uint8_t blocks = b.u8(0x09);
        // Extended BIOS ROM Size (added in SMBIOS 3.1): bits 15:14 the unit.
        if (blocks == 0xFF && b.has(0x18, 2)) {
            const uint16_t extended = b.u16(0x18);
            const unsigned unit = extended >> 14;
            if (unit < 2) {
                b.memory_size(extended & 0x3FFFu, unit == 0 ? 2 : 3);
            } else {
                b.text("Unknown");
            }
        } else {
            b.memory_size((blocks + uint64_t{1}) << 6, 1);
        }
        b.end();
    }
    if (b.has(0x0A, 8)) {
        b.heading("Characteristics");
        const uint64_t c = b.u64(0x0A);
        if ((c & (1u << 3)) != 0) {
            b.item("BIOS characteristics not supported");
        } else {
            bit_items(b, c, kBiosCharacteristics);
        }
        if (b.has(0x12)) bit_items(b, b.u8(0x12), kBiosExtension1);
        if (b.has(0x13)) bit_items(b, b.u8(0x13), kBiosExtension2);
    }
    if (!b.len(0x18)) return;
    if (b.u8(0x14) != 0xFF && b.u8(0x15) != 0xFF) {
        b.label("BIOS Revision");
        b.decimal(b.u8(0x14));
        b.text(".");
        b.decimal(b.u8(0x15));
        b.end();
    }
    if (b.u8(0x16) != 0xFF && b.u8(0x17) != 0xFF) {
        b.label("Firmware Revision");
        b.decimal(b.u8(0x16));
        b.text(".");
        b.decimal(b.u8(0x17));
        b.end();
    }
}

// ---------------------------------------------------------------- type 1

void uuid_value(Block &b, size_t offset, bool ones, bool zeros, bool little);

// From SMBIOS 2.6 the first three fields of a UUID are little-endian; a
// table of unknown version is read as a modern one.
bool little_endian_uuid(const Block &b) {
    return b.view().version() == 0 || b.view().version() >= 0x020600;
}

// The UUID: all 0xFF bytes "Not Present", all zero "Not Settable"; from
// SMBIOS 2.6 the first three fields are little-endian.
void uuid(Block &b, size_t offset) {
    if (!b.has(offset, 16)) return;
    bool ones = true;
    bool zeros = true;
    for (size_t i = 0; i < 16; ++i) {
        if (b.u8(offset + i) != 0xFF) ones = false;
        if (b.u8(offset + i) != 0x00) zeros = false;
    }
    b.label("UUID");
    uuid_value(b, offset, ones, zeros, little_endian_uuid(b));
    b.end();
}

void uuid_value(Block &b, size_t offset, bool ones, bool zeros, bool little) {
    if (ones) {
        b.text("Not Present");
    } else if (zeros) {
        b.text("Not Settable");
    } else {
        static constexpr uint8_t kLittle[16] = {3, 2, 1,  0,  5,  4,  7,  6,
                                                8, 9, 10, 11, 12, 13, 14, 15};
        char text[36];
        size_t at = 0;
        for (size_t i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
            const uint8_t v = b.u8(offset + (little ? kLittle[i] : i));
            text[at++] = "0123456789abcdef"[v >> 4];
            text[at++] = "0123456789abcdef"[v & 0xF];
        }
        b.text({text, sizeof text});
    }
}

void system(Block &b) {
    b.str("Manufacturer", "manufacturer");
    b.str("Product Name", "product_name");
    b.str("Version", "version");
    b.str("Serial Number", "serial_number");
    if (!b.len(0x19)) return;
    uuid(b, 0x08);
    b.enumeration("Wake-up Type", "wake_up_type", "system_wakeup_type");
    if (!b.len(0x1B)) return;
    b.str("SKU Number", "sku_number");
    b.str("Family", "family");
}

// ---------------------------------------------------------------- type 2

constexpr const char *kBoardFeatures[] = {
    "Board is a hosting board", "Board requires at least one daughter board",
    "Board is removable",       "Board is replaceable",
    "Board is hot swappable",
};

void base_board(Block &b) {
    b.str("Manufacturer", "manufacturer");
    b.str("Product Name", "product");
    b.str("Version", "version");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    if (!b.len(0x0A)) return;
    b.bit_list("Features", b.u8(0x09) & 0x1F, kBoardFeatures);
    if (!b.len(0x0E)) return;
    b.str("Location In Chassis", "location_in_chassis");
    b.handle_at("Chassis Handle", 0x0B);
    b.enumeration("Type", "board_type", "baseboard_type");
    if (!b.len(0x0F)) return;
    const unsigned n = b.u8(0x0E);
    if (!b.has(0x0F, 2 * size_t{n}) || b.quiet()) return;
    b.label("Contained Object Handles");
    b.decimal(n);
    b.end();
    for (unsigned i = 0; i < n; ++i) {
        b.text("\t\t");
        b.hex0x(b.u16(0x0F + 2 * i), 4);
        b.end();
    }
}

// ---------------------------------------------------------------- type 3

// dmidecode's short names of the structure types, as contained elements and
// group items name them.
constexpr const char *kStructureTypes[] = {
    "BIOS",
    "System",
    "Base Board",
    "Chassis",
    "Processor",
    "Memory Controller",
    "Memory Module",
    "Cache",
    "Port Connector",
    "System Slots",
    "On Board Devices",
    "OEM Strings",
    "System Configuration Options",
    "BIOS Language",
    "Group Associations",
    "System Event Log",
    "Physical Memory Array",
    "Memory Device",
    "32-bit Memory Error",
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
    "Out-of-band Remote Access",
    "Boot Integrity Services",
    "System Boot",
    "64-bit Memory Error",
    "Management Device",
    "Management Device Component",
    "Management Device Threshold Data",
    "Memory Channel",
    "IPMI Device",
    "Power Supply",
    "Additional Information",
    "Onboard Device",
    "Management Controller Host Interface",
    "TPM Device",
};

std::string_view structure_type(uint8_t type) {
    if (type < std::size(kStructureTypes)) return kStructureTypes[type];
    return "<OUT OF SPEC>";
}

void chassis(Block &b) {
    b.str("Manufacturer", "manufacturer");
    if (b.has(0x05)) {
        b.label("Type");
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
    if (!b.has(0x15, size_t{n} * m)) return;
    b.label("Contained Elements");
    b.decimal(n);
    b.end();
    if (m >= 3) {
        for (unsigned i = 0; i < n; ++i) {
            const size_t at = 0x15 + size_t{i} * m;
            const uint8_t type = b.u8(at);
            b.text("\t\t");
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
    const size_t sku = 0x15 + size_t{n} * m;
    if (!b.has(sku)) return;
    b.label("SKU Number");
    b.string_at(sku);
    b.end();
}

// ---------------------------------------------------------------- type 4

// Bits 2 to 9; the list shows when one of bits 2 to 7 is set.
constexpr const char *kProcessorCharacteristics[] = {
    nullptr,
    nullptr,
    "64-bit capable",
    "Multi-Core",
    "Hardware Thread",
    "Execute Protection",
    "Enhanced Virtualization",
    "Power/Performance Control",
    "128-bit Capable",
    "Arm64 SoC ID",
};

void processor_voltage(Block &b) {
    const uint8_t v = b.u8(0x11);
    b.label("Voltage");
    if ((v & 0x80) != 0) {
        const unsigned tenths = v & 0x7F;
        b.decimal(tenths / 10);
        b.text(".");
        b.decimal(tenths % 10);
        b.text(" V");
    } else if ((v & 0x07) == 0) {
        b.text("Unknown");
    } else {
        static constexpr std::string_view kLegacy[] = {"5.0 V", "3.3 V", "2.9 V"};
        bool first = true;
        for (unsigned i = 0; i < 3; ++i) {
            if ((v >> i & 1) == 0) continue;
            if (!first) b.text(" ");
            b.text(kLegacy[i]);
            first = false;
        }
    }
    b.end();
}

void mhz(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    const uint16_t v = b.u16(offset);
    if (v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" MHz");
    }
    b.end();
}

void processor_count(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint32_t v = b.u8(offset);
    // Core Count 2 and its kin (added in SMBIOS 3.0) hold counts past 254.
    if (v == 0xFF && b.has(offset2, 2)) v = b.u16(offset2);
    if (v == 0) return; // not given
    b.label(label);
    b.decimal(v);
    b.end();
}

// Whether the processor manufacturer string names `vendor`: it holds it, or
// starts with it in any case.
bool made_by(Block &b, std::string_view vendor) {
    const model::Found f = b.view().find_string(b.u8(0x07));
    if (!f.found) return false;
    const std::string_view s(f.text, f.size);
    if (s.find(vendor) != std::string_view::npos) return true;
    if (s.size() < vendor.size()) return false;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (size_t i = 0; i < vendor.size(); ++i)
        if (lower(s[i]) != lower(vendor[i])) return false;
    return true;
}

// Processor Family 2 (added in SMBIOS 2.6) when the byte says so. Early
// documents gave 0xBE to two families, and SMBIOS 2.0 used 0x30 for the
// Pentium Pro: the manufacturer tells them apart.
void processor_family(Block &b) {
    uint32_t family = b.u8(0x06);
    if (family == 0xFE && b.has(0x28, 2)) family = b.u16(0x28);
    if (family == 0xBE) {
        if (made_by(b, "Intel")) return b.text("Core 2");
        if (made_by(b, "AMD")) return b.text("K7");
    }
    if (family == 0x30 && (b.view().version() >> 8) == 0x0200 && made_by(b, "Intel"))
        return b.text("Pentium Pro");
    b.name("processor_family", family);
}

void processor(Block &b) {
    b.str("Socket Designation", "socket_designation");
    b.enumeration("Type", "processor_type", "processor_type");
    if (b.has(0x06)) {
        b.label("Family");
        processor_family(b);
        b.end();
    }
    b.str("Manufacturer", "processor_manufacturer");
    if (b.has(0x10, 8) && !b.quiet()) {
        b.label("ID");
        for (size_t i = 0; i < 8; ++i) {
            if (i != 0) b.text(" ");
            b.hex(b.u8(0x08 + i), 2);
        }
        b.end();
    }
    b.str("Version", "processor_version");
    if (!b.len(0x1A)) return;
    processor_voltage(b);
    mhz(b, "External Clock", 0x12);
    mhz(b, "Max Speed", 0x14);
    mhz(b, "Current Speed", 0x16);
    const uint8_t status = b.u8(0x18);
    b.label("Status");
    if ((status & 0x40) == 0) {
        b.text("Unpopulated");
    } else {
        b.text("Populated, ");
        b.name("processor_cpu_status", status & 0x07u);
    }
    b.end();
    b.enumeration("Upgrade", "processor_upgrade", "processor_upgrade");
    if (!b.len(0x20)) return;
    // Before SMBIOS 2.3, 0xFFFF said the processor has no such cache.
    const bool provided = b.view().version() >= 0x020300;
    b.handle_at("L1 Cache Handle", 0x1A, {}, provided ? "Not Provided" : "No L1 Cache");
    b.handle_at("L2 Cache Handle", 0x1C, {}, provided ? "Not Provided" : "No L2 Cache");
    b.handle_at("L3 Cache Handle", 0x1E, {}, provided ? "Not Provided" : "No L3 Cache");
    if (!b.len(0x23)) return;
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    b.str("Part Number", "part_number");
    if (!b.len(0x28)) return;
    processor_count(b, "Core Count", 0x23, 0x2A);
    processor_count(b, "Core Enabled", 0x24, 0x2C);
    processor_count(b, "Thread Count", 0x25, 0x2E);
    const uint16_t characteristics = b.u16(0x26);
    if ((characteristics & 0x00FC) == 0) return b.line("Characteristics", "None");
    b.heading("Characteristics");
    bit_items(b, characteristics, kProcessorCharacteristics);
}

// ---------------------------------------------------------------- type 7

constexpr const char *kSramTypes[] = {
    "Other", "Unknown", "Non-burst", "Burst", "Pipeline Burst", "Synchronous", "Asynchronous",
};

// A cache size word, or with Cache Size 2 (added in SMBIOS 3.1) the dword:
// bit 15 (31) selects 64 KB granularity.
void cache_size(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint64_t kb;
    if (b.has(offset2, 4)) {
        const uint32_t v = b.u32(offset2);
        kb = (v & 0x80000000u) != 0 ? uint64_t{v & 0x7FFFFFFFu} << 6 : v;
    } else {
        const uint16_t v = b.u16(offset);
        kb = (v & 0x8000u) != 0 ? uint64_t{v & 0x7FFFu} << 6 : v;
    }
    b.label(label);
    if (kb == 0) {
        b.text("0 kB");
    } else {
        b.memory_size(kb, 1);
    }
    b.end();
}

void cache(Block &b) {
    b.str("Socket Designation", "socket_designation");
    if (!b.len(0x0F)) return;
    const uint16_t c = b.u16(0x05);
    b.label("Configuration");
    b.text((c & 0x80) != 0 ? "Enabled" : "Disabled");
    b.text((c & 0x08) != 0 ? ", Socketed" : ", Not Socketed");
    b.text(", Level ");
    b.decimal((c & 0x07u) + 1);
    b.end();
    b.label("Operational Mode");
    b.name("cache_operational_mode", (c >> 8) & 0x03u);
    b.end();
    b.label("Location");
    b.name("cache_location", (c >> 5) & 0x03u);
    b.end();
    cache_size(b, "Installed Size", 0x09, 0x17);
    cache_size(b, "Maximum Size", 0x07, 0x13);
    b.bit_list("Supported SRAM Types", b.u16(0x0B), kSramTypes);
    b.bit_line("Installed SRAM Type", b.u16(0x0D), kSramTypes);
    if (!b.len(0x13)) return;
    b.label("Speed");
    if (b.u8(0x0F) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
        b.text(" ns");
    }
    b.end();
    b.enumeration("Error Correction Type", "error_correction_type", "cache_error_correction_type");
    b.enumeration("System Type", "system_cache_type", "cache_system_type");
    b.enumeration("Associativity", "associativity", "cache_associativity");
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
    const uint8_t c2 = b.len(0x0D) ? b.u8(0x0C) : 0;
    if ((c1 & 0x01) != 0) {
        b.line("Characteristics", "Unknown");
    } else if ((c1 & 0xFE) == 0 && c2 == 0) {
        b.line("Characteristics", "None");
    } else {
        b.heading("Characteristics");
        bit_items(b, c1, kSlotCharacteristics1);
        bit_items(b, c2, kSlotCharacteristics2);
    }
    // Bus Address and the peers' addresses come with the derived bus
    // address fields.
    if (!b.len(0x13)) return;
    b.label("Data Bus Width");
    b.decimal(b.u8(0x11));
    b.end();
    const unsigned n = b.u8(0x12);
    b.label("Peer Devices");
    b.decimal(n);
    b.end();
    const size_t after = 0x13 + 5 * size_t{n};
    if (!b.len(after + 4)) return;
    const uint8_t info = b.u8(after);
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
    const unsigned count = (b.length() - 4u) / 2;
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = 4 + 2 * size_t{i};
        if (count != 1) {
            out.put("On Board Device ");
            out.put_unsigned(i + 1);
            out.put(" Information\n");
        } else {
            out.put("On Board Device Information\n");
        }
        const uint8_t type = b.u8(at);
        b.label("Type");
        b.name("onboard_device_type", type & 0x7Fu);
        b.end();
        b.line("Status", (type & 0x80) != 0 ? "Enabled" : "Disabled");
        b.label("Description");
        b.string_at(at + 1);
        b.end();
    }
}

// ---------------------------------------------------------------- types 11, 12

// The count byte may promise more strings than the set holds: the list
// ends with the first number past the set, shown once as a bad index, so
// that a 5-byte structure cannot claim 255 lines.
void string_list(Block &b, std::string_view label) {
    if (!b.len(0x05)) return;
    const unsigned n = b.u8(0x04);
    for (unsigned i = 1; i <= n && (i == 1 || b.view().find_string(i - 1).found); ++i) {
        b.text("\t");
        b.text(label);
        b.text(" ");
        b.decimal(i);
        b.text(": ");
        b.string_number(i);
        b.end();
    }
}

// ---------------------------------------------------------------- type 13

void bios_language(Block &b) {
    if (!b.len(0x16)) return;
    // Flags (added in SMBIOS 2.1): bit 0 the abbreviated format.
    if (b.view().version() == 0 || b.view().version() >= 0x020100)
        b.line("Language Description Format", (b.u8(0x05) & 0x01) != 0 ? "Abbreviated" : "Long");
    const unsigned n = b.u8(0x04);
    b.label("Installable Languages");
    b.decimal(n);
    b.end();
    for (unsigned i = 1; i <= n && (i == 1 || b.view().find_string(i - 1).found); ++i) {
        b.text("\t\t");
        b.string_number(i);
        b.end();
    }
    b.label("Currently Installed Language");
    b.string_at(0x15);
    b.end();
}

// ---------------------------------------------------------------- type 16

void memory_array(Block &b) {
    if (!b.len(0x0F)) return;
    b.enumeration("Location", "location", "memory_array_location");
    b.enumeration("Use", "use", "memory_array_use");
    b.enumeration("Error Correction Type", "memory_error_correction",
                  "memory_array_error_correction");
    b.label("Maximum Capacity");
    const uint32_t kb = b.u32(0x07);
    // 0x80000000 sends to Extended Maximum Capacity (added in SMBIOS 2.7),
    // in bytes.
    if (kb == 0x80000000u && b.len(0x17)) {
        const uint64_t bytes = b.u64(0x0F);
        if (bytes == 0) {
            b.text("Unknown");
        } else {
            b.memory_size(bytes, 0);
        }
    } else if (kb == 0x80000000u) {
        b.text("Unknown");
    } else {
        b.memory_size(kb, 1);
    }
    b.end();
    b.handle_at("Error Information Handle", 0x0B, "Not Provided", "No Error");
    b.label("Number Of Devices");
    b.decimal(b.u16(0x0D));
    b.end();
}

// ---------------------------------------------------------------- type 17

constexpr const char *kTypeDetail[] = {
    nullptr,
    "Other",
    "Unknown",
    "Fast-paged",
    "Static Column",
    "Pseudo-static",
    "RAMBus",
    "Synchronous",
    "CMOS",
    "EDO",
    "Window DRAM",
    "Cache DRAM",
    "Non-Volatile",
    "Registered (Buffered)",
    "Unbuffered (Unregistered)",
    "LRDIMM",
};
constexpr const char *kOperatingModes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Volatile memory",
    "Byte-accessible persistent memory",
    "Block-accessible persistent memory",
};

void width(Block &b, std::string_view label, size_t offset) {
    const uint16_t v = b.u16(offset);
    b.label(label);
    if (v == 0xFFFF || v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" bits");
    }
    b.end();
}

// A speed word, with its extended dword (added in SMBIOS 3.3) behind 0xFFFF.
void speed(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint32_t v = b.u16(offset);
    if (v == 0xFFFF && b.has(offset2, 4)) v = b.u32(offset2) & 0x7FFFFFFFu;
    b.label(label);
    if (v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" MT/s");
    }
    b.end();
}

void voltage(Block &b, std::string_view label, size_t offset) {
    const uint16_t mv = b.u16(offset);
    b.label(label);
    if (mv == 0) {
        b.text("Unknown");
    } else {
        // Volts with up to three decimals, at least one.
        b.decimal(mv / 1000);
        b.text(".");
        unsigned frac = mv % 1000;
        char digits[3] = {static_cast<char>('0' + frac / 100),
                          static_cast<char>('0' + frac / 10 % 10),
                          static_cast<char>('0' + frac % 10)};
        size_t n = 3;
        while (n > 1 && digits[n - 1] == '0') --n;
        b.text({digits, n});
        b.text(" V");
    }
    b.end();
}

void product_id(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    if (b.u16(offset) == 0) {
        b.text("Unknown");
    } else {
        b.hex0x(b.u16(offset), 4);
    }
    b.end();
}

// A manufacturer ID (JEP106: bank and code), 0 when unknown. The bank form
// comes with the derived field; until then only "Unknown" shows.
void manufacturer_id(Block &b, std::string_view label, size_t offset) {
    if (b.u16(offset) != 0) return;
    b.line(label, "Unknown");
}

void qword_size(Block &b, std::string_view label, size_t offset) {
    const uint64_t v = b.u64(offset);
    b.label(label);
    if (v == ~uint64_t{0}) {
        b.text("Unknown");
    } else if (v == 0) {
        b.text("None");
    } else {
        b.memory_size(v, 0);
    }
    b.end();
}

void memory_device(Block &b) {
    if (!b.len(0x15)) return;
    b.handle_at("Array Handle", 0x04);
    b.handle_at("Error Information Handle", 0x06, "Not Provided", "No Error");
    width(b, "Total Width", 0x08);
    width(b, "Data Width", 0x0A);
    const uint16_t size = b.u16(0x0C);
    b.label("Size");
    if (size == 0) {
        b.text("No Module Installed");
    } else if (size == 0xFFFF) {
        b.text("Unknown");
    } else if (size == 0x7FFF && b.len(0x20)) {
        // Extended Size (added in SMBIOS 2.7), in MB, shown exactly.
        const uint32_t mb = b.u32(0x1C) & 0x7FFFFFFFu;
        if ((mb & 0x3FF) != 0) {
            b.decimal(mb);
            b.text(" MB");
        } else if ((mb & 0xFFFFF) != 0) {
            b.decimal(mb >> 10);
            b.text(" GB");
        } else {
            b.decimal(mb >> 20);
            b.text(" TB");
        }
    } else if ((size & 0x8000) != 0) {
        b.memory_size(size & 0x7FFFu, 1);
    } else {
        b.memory_size(size, 2);
    }
    b.end();
    b.enumeration("Form Factor", "form_factor", "memory_form_factor");
    b.label("Set");
    if (b.u8(0x0F) == 0) {
        b.text("None");
    } else if (b.u8(0x0F) == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
    }
    b.end();
    b.str("Locator", "device_locator");
    b.str("Bank Locator", "bank_locator");
    b.enumeration("Type", "memory_type", "memory_device_type");
    b.bit_line("Type Detail", b.u16(0x13), kTypeDetail);
    // An empty socket has no more to say.
    if (size == 0) return;
    if (!b.len(0x17)) return;
    speed(b, "Speed", 0x15, 0x54);
    if (!b.len(0x1B)) return;
    b.str("Manufacturer", "manufacturer");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    b.str("Part Number", "part_number");
    if (!b.len(0x1C)) return;
    b.label("Rank");
    if ((b.u8(0x1B) & 0x0F) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x1B) & 0x0F);
    }
    b.end();
    if (!b.len(0x22)) return;
    speed(b, "Configured Memory Speed", 0x20, 0x58);
    if (!b.len(0x28)) return;
    voltage(b, "Minimum Voltage", 0x22);
    voltage(b, "Maximum Voltage", 0x24);
    voltage(b, "Configured Voltage", 0x26);
    if (!b.len(0x34)) return;
    b.enumeration("Memory Technology", "memory_technology", "memory_technology");
    b.bit_line("Memory Operating Mode Capability", b.u16(0x29), kOperatingModes);
    b.str("Firmware Version", "firmware_version");
    manufacturer_id(b, "Module Manufacturer ID", 0x2C);
    product_id(b, "Module Product ID", 0x2E);
    manufacturer_id(b, "Memory Subsystem Controller Manufacturer ID", 0x30);
    product_id(b, "Memory Subsystem Controller Product ID", 0x32);
    qword_size(b, "Non-Volatile Size", 0x34);
    qword_size(b, "Volatile Size", 0x3C);
    qword_size(b, "Cache Size", 0x44);
    qword_size(b, "Logical Size", 0x4C);
}

// ---------------------------------------------------------------- types 19, 20

// The addresses of a mapped range: kilobyte dwords, or from SMBIOS 2.7 the
// extended byte qwords when the dword start is 0xFFFFFFFF.
void mapped_range(Block &b) {
    if (b.u32(0x04) == 0xFFFFFFFFu && b.len(0x1F)) {
        const uint64_t start = b.u64(0x0F + (b.view().type() == 20 ? 4 : 0));
        const uint64_t end = b.u64(0x17 + (b.view().type() == 20 ? 4 : 0));
        b.label("Starting Address");
        b.hex0x(start, 16);
        b.end();
        b.label("Ending Address");
        b.hex0x(end, 16);
        b.end();
    } else {
        const uint64_t start = uint64_t{b.u32(0x04)} << 10;
        const uint64_t end = (uint64_t{b.u32(0x08)} << 10) | 0x3FF;
        b.label("Starting Address");
        b.hex0x(start, 11);
        b.end();
        b.label("Ending Address");
        b.hex0x(end, 11);
        b.end();
    }
    // Range Size comes with the derived fields of the mapped ranges.
}

void array_mapped_address(Block &b) {
    if (!b.len(0x0F)) return;
    mapped_range(b);
    b.handle_at("Physical Array Handle", 0x0C);
    b.label("Partition Width");
    b.decimal(b.u8(0x0E));
    b.end();
}

// 0 leaves the position out (the range is not interleaved), except for the
// row position, which cannot be 0; 0xFF is unknown.
void position(Block &b, std::string_view label, size_t offset, bool row = false) {
    const uint8_t v = b.u8(offset);
    if (v == 0 && !row) return;
    b.label(label);
    if (v == 0) {
        b.text("<OUT OF SPEC>");
    } else if (v == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(v);
    }
    b.end();
}

void device_mapped_address(Block &b) {
    if (!b.len(0x13)) return;
    mapped_range(b);
    b.handle_at("Physical Device Handle", 0x0C);
    b.handle_at("Memory Array Mapped Address Handle", 0x0E);
    position(b, "Partition Row Position", 0x10, true);
    position(b, "Interleave Position", 0x11);
    position(b, "Interleaved Data Depth", 0x12);
}

// ---------------------------------------------------------------- type 32

void boot_information(Block &b) {
    if (!b.len(0x0B)) return;
    b.label("Status");
    b.name("system_boot_status", b.u8(0x0A));
    b.end();
}

// ---------------------------------------------------------------- type 38

void ipmi_device(Block &b) {
    if (!b.len(0x10)) return;
    const uint8_t interface = b.u8(0x04);
    b.enumeration("Interface Type", "interface_type", "ipmi_interface_type");
    b.label("Specification Version");
    b.decimal(b.u8(0x05) >> 4);
    b.text(".");
    b.decimal(b.u8(0x05) & 0x0F);
    b.end();
    b.label("I2C Slave Address");
    b.hex0x(b.u8(0x06) >> 1, 2);
    b.end();
    if (b.u8(0x07) == 0xFF) {
        b.line("NV Storage Device", "Not Present");
    } else {
        b.label("NV Storage Device Address");
        b.decimal(b.u8(0x07));
        b.end();
    }
    // SSIF: the base address is an SMBus address.
    const bool ssif = interface == 4;
    b.label("Base Address");
    if (ssif) {
        b.hex0x(b.u8(0x08) >> 1, 2);
        b.text(" (SMBus)");
    } else {
        // Bit 0 says I/O space; the modifier's bit 4 is the address's
        // least significant bit (0 before the modifier byte).
        const uint64_t base = b.u64(0x08);
        const uint64_t lsb = b.len(0x11) ? (b.u8(0x10) >> 4) & 1 : 0;
        b.hex0x((base & ~uint64_t{1}) | lsb, 16);
        b.text((base & 1) != 0 ? " (I/O)" : " (Memory-mapped)");
    }
    b.end();
    if (ssif || !b.len(0x12)) return;
    const uint8_t modifier = b.u8(0x10);
    b.label("Register Spacing");
    b.name("ipmi_register_spacing", modifier >> 6);
    b.end();
    if ((modifier & 0x08) != 0) {
        b.line("Interrupt Polarity", (modifier & 0x02) != 0 ? "Active High" : "Active Low");
        b.line("Interrupt Trigger Mode", (modifier & 0x01) != 0 ? "Level" : "Edge");
    }
    if (b.u8(0x11) != 0) {
        b.label("Interrupt Number");
        b.decimal(b.u8(0x11));
        b.end();
    }
}

// ---------------------------------------------------------------- type 39

void power_supply(Block &b) {
    if (!b.len(0x10)) return;
    if (b.u8(0x04) != 0) {
        b.label("Power Unit Group");
        b.decimal(b.u8(0x04));
        b.end();
    }
    b.str("Location", "location");
    b.str("Name", "device_name");
    b.str("Manufacturer", "manufacturer");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag_number");
    b.str("Model Part Number", "model_part_number");
    b.str("Revision", "revision_level");
    b.label("Max Power Capacity");
    if (b.u16(0x0C) == 0x8000) {
        b.text("Unknown");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" W");
    }
    b.end();
    const uint16_t c = b.u16(0x0E);
    b.label("Status");
    if ((c & 0x0002) != 0) {
        b.text("Present, ");
        b.name("power_supply_status", (c >> 7) & 0x07u);
    } else {
        b.text("Not Present");
    }
    b.end();
    b.label("Type");
    b.name("power_supply_type", (c >> 10) & 0x0Fu);
    b.end();
    b.label("Input Voltage Range Switching");
    b.name("power_supply_input_voltage_range_switching", (c >> 3) & 0x0Fu);
    b.end();
    b.line("Plugged", (c & 0x0004) != 0 ? "No" : "Yes");
    b.line("Hot Replaceable", (c & 0x0001) != 0 ? "Yes" : "No");
    if (!b.len(0x16)) return;
    if (b.u16(0x10) != 0xFFFF) b.handle_at("Input Voltage Probe Handle", 0x10);
    if (b.u16(0x12) != 0xFFFF) b.handle_at("Cooling Device Handle", 0x12);
    if (b.u16(0x14) != 0xFFFF) b.handle_at("Input Current Probe Handle", 0x14);
}

// ---------------------------------------------------------------- type 40

// The entries, each with its own length: a handle and an offset that say
// which field it adds to, a string and a value of the remaining bytes.
void additional_information(Block &b, document::Out &out) {
    if (!b.len(0x05)) return;
    const unsigned n = b.u8(0x04);
    size_t at = 0x05;
    for (unsigned i = 1; i <= n; ++i) {
        const uint8_t length = b.u8(at);
        if (length < 5 || !b.has(at, length)) break;
        out.put("Additional Information ");
        out.put_unsigned(i);
        out.put('\n');
        b.handle_at("Referenced Handle", at + 1);
        b.label("Referenced Offset");
        b.hex0x(b.u8(at + 3), 2);
        b.end();
        b.label("String");
        b.string_at(at + 4);
        b.end();
        b.label("Value");
        switch (length - 5) {
        case 1:
            b.hex0x(b.u8(at + 5), 2);
            break;
        case 2:
            b.hex0x(b.u16(at + 5), 4);
            break;
        case 4:
            b.hex0x(b.u32(at + 5), 8);
            break;
        default:
            b.text("Unexpected size");
            break;
        }
        b.end();
        at += length;
    }
}

// ---------------------------------------------------------------- type 41

void onboard_device_extended(Block &b) {
    if (!b.len(0x0B)) return;
    b.str("Reference Designation", "reference_designation");
    b.label("Type");
    b.name("onboard_device_type", b.u8(0x05) & 0x7Fu);
    b.end();
    b.line("Status", (b.u8(0x05) & 0x80) != 0 ? "Enabled" : "Disabled");
    b.label("Type Instance");
    b.decimal(b.u8(0x06));
    b.end();
    // Bus Address comes with the derived bus address field.
}

// ---------------------------------------------------------------- types 5, 6

constexpr const char *kErrorCorrecting[] = {
    "Other",
    "Unknown",
    "None",
    "Single-bit Error Correcting",
    "Double-bit Error Correcting",
    "Error Scrubbing",
};
constexpr const char *kControllerSpeeds[] = {"Other", "Unknown", "70 ns", "60 ns", "50 ns"};
constexpr const char *kModuleTypes[] = {
    "Other", "Unknown", "Standard", "FPM",       "EDO",   "Parity",
    "ECC",   "SIMM",    "DIMM",     "Burst EDO", "SDRAM",
};

// A voltage byte of the legacy form: bit 7 a value in tenths of a volt, else
// bits 0 to 2 the voltages supported.
void legacy_voltage(Block &b, std::string_view label, uint8_t v) {
    b.label(label);
    if ((v & 0x80) != 0) {
        const unsigned tenths = v & 0x7F;
        b.decimal(tenths / 10);
        b.text(".");
        b.decimal(tenths % 10);
        b.text(" V");
    } else if ((v & 0x07) == 0) {
        b.text("Unknown");
    } else {
        static constexpr std::string_view kLegacy[] = {"5.0 V", "3.3 V", "2.9 V"};
        bool first = true;
        for (unsigned i = 0; i < 3; ++i) {
            if ((v >> i & 1) == 0) continue;
            if (!first) b.text(" ");
            b.text(kLegacy[i]);
            first = false;
        }
    }
    b.end();
}

void memory_controller(Block &b) {
    if (!b.len(0x0F)) return;
    b.label("Error Detecting Method");
    b.name("memory_controller_error_detecting_method", b.u8(0x04));
    b.end();
    b.bit_list("Error Correcting Capabilities", b.u8(0x05), kErrorCorrecting);
    b.label("Supported Interleave");
    b.name("memory_controller_interleave", b.u8(0x06));
    b.end();
    b.label("Current Interleave");
    b.name("memory_controller_interleave", b.u8(0x07));
    b.end();
    const unsigned shift = b.u8(0x08);
    const unsigned slots = b.u8(0x0E);
    // 2^n MB; no machine has a module of 2^56 MB or more.
    b.label("Maximum Memory Module Size");
    if (shift < 56) {
        b.decimal(uint64_t{1} << shift);
        b.text(" MB");
    } else {
        b.text("Unknown");
    }
    b.end();
    b.label("Maximum Total Memory Size");
    if (shift < 56) {
        b.decimal(slots * (uint64_t{1} << shift));
        b.text(" MB");
    } else {
        b.text("Unknown");
    }
    b.end();
    b.bit_list("Supported Speeds", b.u16(0x09), kControllerSpeeds);
    b.bit_list("Supported Memory Types", b.u16(0x0B), kModuleTypes);
    legacy_voltage(b, "Memory Module Voltage", b.u8(0x0D));
    if (!b.len(0x0F + 2 * size_t{slots})) return;
    b.label("Associated Memory Slots");
    b.decimal(slots);
    b.end();
    for (unsigned i = 0; i < slots && !b.quiet(); ++i) {
        b.text("\t\t");
        b.hex0x(b.u16(0x0F + 2 * size_t{i}), 4);
        b.end();
    }
    if (!b.len(0x10 + 2 * size_t{slots})) return;
    b.bit_list("Enabled Error Correcting Capabilities", b.u8(0x0F + 2 * size_t{slots}),
               kErrorCorrecting);
}

// A module size byte: bits 6:0 a power of two in MB or a marker, bit 7 a
// double-bank connection.
void module_size(Block &b, std::string_view label, uint8_t v) {
    b.label(label);
    switch (v & 0x7F) {
    case 0x7D:
        b.text("Not Determinable");
        break;
    case 0x7E:
        b.text("Disabled");
        break;
    case 0x7F:
        b.text("Not Installed");
        return b.end();
    default:
        // 2^n MB; no module holds 2^56 MB or more.
        if ((v & 0x7F) < 56) {
            b.decimal(uint64_t{1} << (v & 0x7F));
            b.text(" MB");
        } else {
            b.text("Unknown");
        }
        break;
    }
    b.text((v & 0x80) != 0 ? " (Double-bank Connection)" : " (Single-bank Connection)");
    b.end();
}

void memory_module(Block &b) {
    if (!b.len(0x0C)) return;
    b.label("Socket Designation");
    b.string_at(0x04);
    b.end();
    const uint8_t bank = b.u8(0x05);
    b.label("Bank Connections");
    if (bank == 0xFF) {
        b.text("None");
    } else if ((bank & 0xF0) == 0xF0) {
        b.decimal(bank & 0x0F);
    } else if ((bank & 0x0F) == 0x0F) {
        b.decimal(bank >> 4);
    } else {
        b.decimal(bank >> 4);
        b.text(" ");
        b.decimal(bank & 0x0F);
    }
    b.end();
    b.label("Current Speed");
    if (b.u8(0x06) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x06));
        b.text(" ns");
    }
    b.end();
    b.bit_line("Type", b.u16(0x07) & 0x07FF, kModuleTypes);
    module_size(b, "Installed Size", b.u8(0x09));
    module_size(b, "Enabled Size", b.u8(0x0A));
    const uint8_t error = b.u8(0x0B);
    static constexpr std::string_view kErrors[] = {
        "OK", "Uncorrectable Errors", "Correctable Errors", "Correctable and Uncorrectable Errors"};
    b.line("Error Status", (error & 0x04) != 0 ? "See Event Log" : kErrors[error & 0x03]);
}

// ---------------------------------------------------------------- type 14

void group_associations(Block &b) {
    if (!b.len(0x05)) return;
    b.label("Name");
    b.string_at(0x04);
    b.end();
    const unsigned n = (b.length() - 5u) / 3;
    b.label("Items");
    b.decimal(n);
    b.end();
    for (unsigned i = 0; i < n; ++i) {
        const size_t at = 5 + 3 * size_t{i};
        b.text("\t\t");
        b.hex0x(b.u16(at + 1), 4);
        b.text(" (");
        const uint8_t type = b.u8(at);
        b.text(type >= 128 ? "OEM-specific" : structure_type(type));
        b.text(")");
        b.end();
    }
}

// ---------------------------------------------------------------- type 15

// An event log type or data format, with the vendor range dmidecode names.
void log_code(Block &b, std::string_view enumeration, uint8_t code, uint8_t vendor_from,
              uint8_t vendor_to) {
    if (code >= vendor_from && code <= vendor_to) return b.text("OEM-specific");
    b.name(enumeration, code);
}

void event_log(Block &b, document::Out &out) {
    if (!b.len(0x14)) return;
    b.label("Area Length");
    b.decimal(b.u16(0x04));
    b.text(" bytes");
    b.end();
    b.label("Header Start Offset");
    b.hex0x(b.u16(0x06), 4);
    b.end();
    // Header Length comes with the derived field.
    b.label("Data Start Offset");
    b.hex0x(b.u16(0x08), 4);
    b.end();
    const uint8_t method = b.u8(0x0A);
    b.label("Access Method");
    log_code(b, "event_log_access_method", method, 0x80, 0xFF);
    b.end();
    b.label("Access Address");
    switch (method) {
    case 0:
    case 1:
    case 2:
        b.text("Index ");
        b.hex0x(b.u16(0x10), 4);
        b.text(", Data ");
        b.hex0x(b.u16(0x12), 4);
        break;
    case 3:
        b.hex0x(b.u32(0x10), 8);
        break;
    case 4:
        b.hex0x(b.u16(0x10), 4);
        break;
    default:
        b.text("Unknown");
        break;
    }
    b.end();
    const uint8_t status = b.u8(0x0B);
    b.label("Status");
    b.text((status & 0x01) != 0 ? "Valid" : "Invalid");
    b.text((status & 0x02) != 0 ? ", Full" : ", Not Full");
    b.end();
    b.label("Change Token");
    b.hex0x(b.u32(0x0C), 8);
    b.end();
    if (!b.len(0x17)) return;
    b.label("Header Format");
    b.name("event_log_header_format", b.u8(0x14));
    b.end();
    const unsigned n = b.u8(0x15);
    const unsigned size = b.u8(0x16);
    b.label("Supported Log Type Descriptors");
    b.decimal(n);
    b.end();
    if (size < 2 || !b.len(0x17 + size_t{n} * size)) return;
    for (unsigned i = 0; i < n; ++i) {
        const size_t at = 0x17 + size_t{i} * size;
        out.put("\tDescriptor ");
        out.put_unsigned(i + 1);
        out.put(": ");
        log_code(b, "event_log_type", b.u8(at), 0x80, 0xFE);
        b.end();
        out.put("\tData Format ");
        out.put_unsigned(i + 1);
        out.put(": ");
        log_code(b, "event_log_data_format", b.u8(at + 1), 0x80, 0xFF);
        b.end();
    }
}

// ---------------------------------------------------------------- types 18, 33

void hex_or_unknown(Block &b, std::string_view label, uint64_t v, uint64_t unknown, int digits) {
    b.label(label);
    if (v == unknown) {
        b.text("Unknown");
    } else {
        b.hex0x(v, digits);
    }
    b.end();
}

void memory_error(Block &b) {
    const bool wide = b.view().type() == 33;
    if (!b.len(wide ? 0x1F : 0x17)) return;
    b.label("Type");
    b.name("memory_error_type", b.u8(0x04));
    b.end();
    b.label("Granularity");
    b.name("memory_error_granularity", b.u8(0x05));
    b.end();
    b.label("Operation");
    b.name("memory_error_operation", b.u8(0x06));
    b.end();
    hex_or_unknown(b, "Vendor Syndrome", b.u32(0x07), 0, 8);
    if (wide) {
        hex_or_unknown(b, "Memory Array Address", b.u64(0x0B), 0x8000000000000000u, 16);
        hex_or_unknown(b, "Device Address", b.u64(0x13), 0x8000000000000000u, 16);
        hex_or_unknown(b, "Resolution", b.u32(0x1B), 0x80000000u, 8);
    } else {
        hex_or_unknown(b, "Memory Array Address", b.u32(0x0B), 0x80000000u, 8);
        hex_or_unknown(b, "Device Address", b.u32(0x0F), 0x80000000u, 8);
        hex_or_unknown(b, "Resolution", b.u32(0x13), 0x80000000u, 8);
    }
}

// ---------------------------------------------------------------- types 21 to 25

void pointing_device(Block &b) {
    if (!b.len(0x07)) return;
    b.label("Type");
    b.name("pointing_device_type", b.u8(0x04));
    b.end();
    b.label("Interface");
    b.name("pointing_device_interface", b.u8(0x05));
    b.end();
    b.label("Buttons");
    b.decimal(b.u8(0x06));
    b.end();
}

void labelled_string(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    b.string_at(offset);
    b.end();
}

void portable_battery(Block &b) {
    if (!b.len(0x10)) return;
    // From SMBIOS 2.2 the Smart Battery Data Specification fields stand in
    // for a string or code left unset.
    const bool sbds = b.len(0x1A);
    labelled_string(b, "Location", 0x04);
    labelled_string(b, "Manufacturer", 0x05);
    if (!sbds || b.u8(0x06) != 0) labelled_string(b, "Manufacture Date", 0x06);
    if (!sbds || b.u8(0x07) != 0) labelled_string(b, "Serial Number", 0x07);
    labelled_string(b, "Name", 0x08);
    if (!sbds || b.u8(0x09) != 0x02) {
        b.label("Chemistry");
        b.name("battery_device_chemistry", b.u8(0x09));
        b.end();
    }
    const uint32_t capacity = b.u16(0x0A) * uint32_t{b.len(0x16) ? b.u8(0x15) : 1u};
    b.label("Design Capacity");
    if (capacity == 0) {
        b.text("Unknown");
    } else {
        b.decimal(capacity);
        b.text(" mWh");
    }
    b.end();
    b.label("Design Voltage");
    if (b.u16(0x0C) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" mV");
    }
    b.end();
    labelled_string(b, "SBDS Version", 0x0E);
    b.label("Maximum Error");
    if (b.u8(0x0F) == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
        b.text("%");
    }
    b.end();
    if (!sbds) return;
    if (b.u8(0x07) == 0) {
        b.label("SBDS Serial Number");
        b.hex(b.u16(0x10), 4);
        b.end();
    }
    if (b.u8(0x06) == 0) {
        // Bits 15:9 the year from 1980, 8:5 the month, 4:0 the day.
        const uint16_t date = b.u16(0x12);
        b.label("SBDS Manufacture Date");
        b.decimal(1980 + (date >> 9));
        b.text("-");
        b.text({document::kDigitPairs + 2 * ((date >> 5) & 0x0F), 2});
        b.text("-");
        b.text({document::kDigitPairs + 2 * (date & 0x1F), 2});
        b.end();
    }
    if (b.u8(0x09) == 0x02) labelled_string(b, "SBDS Chemistry", 0x14);
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x16), 8);
    b.end();
}

void system_reset(Block &b) {
    if (!b.len(0x0D)) return;
    const uint8_t c = b.u8(0x04);
    b.line("Status", (c & 0x01) != 0 ? "Enabled" : "Disabled");
    b.line("Watchdog Timer", (c & 0x20) != 0 ? "Present" : "Not Present");
    if ((c & 0x20) == 0) return;
    b.label("Boot Option");
    b.name("system_reset_boot_option", (c >> 1) & 0x03u);
    b.end();
    b.label("Boot Option On Limit");
    b.name("system_reset_boot_option", (c >> 3) & 0x03u);
    b.end();
    const auto count = [&](std::string_view label, size_t offset, bool minutes) {
        b.label(label);
        if (b.u16(offset) == 0xFFFF) {
            b.text("Unknown");
        } else {
            b.decimal(b.u16(offset));
            if (minutes) b.text(" min");
        }
        b.end();
    };
    count("Reset Count", 0x05, false);
    count("Reset Limit", 0x07, false);
    count("Timer Interval", 0x09, true);
    count("Timeout", 0x0B, true);
}

void hardware_security(Block &b) {
    if (!b.len(0x05)) return;
    const uint8_t s = b.u8(0x04);
    static constexpr std::string_view kLabels[] = {
        "Power-On Password Status", "Keyboard Password Status", "Administrator Password Status",
        "Front Panel Reset Status"};
    for (unsigned i = 0; i < 4; ++i) {
        b.label(kLabels[i]);
        b.name("hardware_security_status", (s >> (6 - 2 * i)) & 0x03u);
        b.end();
    }
}

void power_controls(Block &b) {
    if (!b.len(0x09)) return;
    // Month, day, hour, minute and second in BCD; a byte that is not a valid
    // value shows as '*'.
    static constexpr uint8_t kLow[] = {1, 1, 0, 0, 0};
    static constexpr uint8_t kHigh[] = {12, 31, 23, 59, 59};
    static constexpr std::string_view kAfter[] = {"-", " ", ":", ":", ""};
    b.label("Next Scheduled Power-on");
    for (unsigned i = 0; i < 5; ++i) {
        const uint8_t v = b.u8(0x04 + i);
        const unsigned value = (v >> 4) * 10u + (v & 0x0F);
        if ((v >> 4) > 9 || (v & 0x0F) > 9 || value < kLow[i] || value > kHigh[i]) {
            b.text("*");
        } else {
            b.hex(v, 2);
        }
        b.text(kAfter[i]);
    }
    b.end();
}

// ---------------------------------------------------------------- probes, 26 to 29

struct ProbeForm {
    const char *location; // the enumeration of the location bits
    unsigned value_decimals;
    const char *value_unit;
    unsigned resolution_decimals;
    const char *resolution_unit;
};

constexpr ProbeForm kVoltageProbe = {"voltage_probe_location", 3, " V", 1, " mV"};
constexpr ProbeForm kTemperatureProbe = {"temperature_probe_location", 1, " deg C", 3, " deg C"};
constexpr ProbeForm kCurrentProbe = {"voltage_probe_location", 3, " A", 1, " mA"};

// `v` divided by 10^decimals with that many decimals.
void fixed(Block &b, int64_t v, unsigned decimals) {
    if (v < 0) {
        b.text("-");
        v = -v;
    }
    uint64_t scale = 1;
    for (unsigned i = 0; i < decimals; ++i) scale *= 10;
    b.decimal(static_cast<uint64_t>(v) / scale);
    if (decimals == 0) return;
    b.text(".");
    char digits[8];
    uint64_t frac = static_cast<uint64_t>(v) % scale;
    for (unsigned i = decimals; i-- > 0;) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    b.text({digits, decimals});
}

void probe_value(Block &b, std::string_view label, size_t offset, const ProbeForm &f,
                 bool resolution) {
    const uint16_t v = b.u16(offset);
    b.label(label);
    if (v == 0x8000) {
        b.text("Unknown");
    } else if (resolution) {
        fixed(b, v, f.resolution_decimals);
        b.text(f.resolution_unit);
    } else {
        fixed(b, static_cast<int16_t>(v), f.value_decimals);
        b.text(f.value_unit);
    }
    b.end();
}

void accuracy(Block &b, size_t offset) {
    b.label("Accuracy");
    if (b.u16(offset) == 0x8000) {
        b.text("Unknown");
    } else {
        fixed(b, b.u16(offset), 2);
        b.text("%");
    }
    b.end();
}

void probe(Block &b, const ProbeForm &f) {
    if (!b.len(0x14)) return;
    labelled_string(b, "Description", 0x04);
    b.label("Location");
    b.name(f.location, b.u8(0x05) & 0x1Fu);
    b.end();
    b.label("Status");
    b.name("probe_status", b.u8(0x05) >> 5);
    b.end();
    probe_value(b, "Maximum Value", 0x06, f, false);
    probe_value(b, "Minimum Value", 0x08, f, false);
    probe_value(b, "Resolution", 0x0A, f, true);
    probe_value(b, "Tolerance", 0x0C, f, false);
    accuracy(b, 0x0E);
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x10), 8);
    b.end();
    if (b.len(0x16)) probe_value(b, "Nominal Value", 0x14, f, false);
}

void cooling_device(Block &b) {
    if (!b.len(0x0C)) return;
    if (b.u16(0x04) != 0xFFFF) b.handle_at("Temperature Probe Handle", 0x04);
    b.label("Type");
    b.name("cooling_device_type", b.u8(0x06) & 0x1Fu);
    b.end();
    b.label("Status");
    b.name("probe_status", b.u8(0x06) >> 5);
    b.end();
    if (b.u8(0x07) != 0) {
        b.label("Cooling Unit Group");
        b.decimal(b.u8(0x07));
        b.end();
    }
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x08), 8);
    b.end();
    if (!b.len(0x0E)) return;
    b.label("Nominal Speed");
    if (b.u16(0x0C) == 0x8000) {
        b.text("Unknown Or Non-rotating");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" rpm");
    }
    b.end();
    if (b.len(0x0F)) labelled_string(b, "Description", 0x0E);
}

// ---------------------------------------------------------------- types 30, 31

void remote_access(Block &b) {
    if (!b.len(0x06)) return;
    labelled_string(b, "Manufacturer Name", 0x04);
    b.line("Inbound Connection", (b.u8(0x05) & 0x01) != 0 ? "Enabled" : "Disabled");
    b.line("Outbound Connection", (b.u8(0x05) & 0x02) != 0 ? "Enabled" : "Disabled");
}

void boot_integrity(Block &b) {
    if (!b.len(0x1C)) return;
    uint8_t sum = 0;
    for (size_t i = 0; i < b.length(); ++i) sum = static_cast<uint8_t>(sum + b.u8(i));
    b.line("Checksum", sum == 0 ? "OK" : "Invalid");
    b.label("16-bit Entry Point Address");
    b.hex(b.u16(0x0A), 4);
    b.text(":");
    b.hex(b.u16(0x08), 4);
    b.end();
    b.label("32-bit Entry Point Address");
    b.hex0x(b.u32(0x0C), 8);
    b.end();
}

// ---------------------------------------------------------------- types 34 to 37

void management_device(Block &b) {
    if (!b.len(0x0B)) return;
    labelled_string(b, "Description", 0x04);
    b.label("Type");
    b.name("management_device_type", b.u8(0x05));
    b.end();
    b.label("Address");
    b.hex0x(b.u32(0x06), 8);
    b.end();
    b.label("Address Type");
    b.name("management_device_address_type", b.u8(0x0A));
    b.end();
}

void management_component(Block &b) {
    if (!b.len(0x0B)) return;
    labelled_string(b, "Description", 0x04);
    b.handle_at("Management Device Handle", 0x05);
    b.handle_at("Component Handle", 0x07);
    if (b.u16(0x09) != 0xFFFF) b.handle_at("Threshold Handle", 0x09);
}

void threshold_data(Block &b) {
    if (!b.len(0x10)) return;
    static constexpr std::string_view kLabels[] = {
        "Lower Non-critical Threshold",    "Upper Non-critical Threshold",
        "Lower Critical Threshold",        "Upper Critical Threshold",
        "Lower Non-recoverable Threshold", "Upper Non-recoverable Threshold"};
    for (unsigned i = 0; i < 6; ++i) {
        const uint16_t v = b.u16(0x04 + 2 * size_t{i});
        if (v == 0x8000) continue;
        b.label(kLabels[i]);
        fixed(b, static_cast<int16_t>(v), 0);
        b.end();
    }
}

void memory_channel(Block &b, document::Out &out) {
    if (!b.len(0x07)) return;
    b.label("Type");
    b.name("memory_channel_type", b.u8(0x04));
    b.end();
    b.label("Maximal Load");
    b.decimal(b.u8(0x05));
    b.end();
    const unsigned n = b.u8(0x06);
    b.label("Devices");
    b.decimal(n);
    b.end();
    if (!b.len(0x07 + 3 * size_t{n})) return;
    for (unsigned i = 1; i <= n; ++i) {
        const size_t at = 0x07 + 3 * size_t{i - 1};
        out.put("\tDevice ");
        out.put_unsigned(i);
        out.put(" Load: ");
        b.decimal(b.u8(at));
        b.end();
        out.put("\tDevice ");
        out.put_unsigned(i);
        out.put(" Handle: ");
        b.hex0x(b.u16(at + 1), 4);
        b.end();
    }
}

// ---------------------------------------------------------------- type 42

// An IPv4 or IPv6 address of 16 bytes at `offset` in its standard text form
// (IPv6 with the longest run of zero groups as "::").
void ip_address(Block &b, size_t offset, bool v6) {
    if (!v6) {
        for (size_t i = 0; i < 4; ++i) {
            if (i != 0) b.text(".");
            b.decimal(b.u8(offset + i));
        }
        return;
    }
    uint16_t groups[8];
    for (size_t i = 0; i < 8; ++i)
        groups[i] = static_cast<uint16_t>(b.u8(offset + 2 * i) << 8 | b.u8(offset + 2 * i + 1));
    int best = -1;
    int best_size = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0) ++j;
        if (j - i > best_size) {
            best = i;
            best_size = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    static constexpr char kLower[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            b.text(i == 0 ? "::" : ":");
            i += best_size - 1;
            continue;
        }
        char digits[4];
        size_t n = 0;
        bool started = false;
        for (int k = 3; k >= 0; --k) {
            const unsigned d = (groups[i] >> (4 * k)) & 0xF;
            if (d != 0 || started || k == 0) {
                digits[n++] = kLower[d];
                started = true;
            }
        }
        b.text({digits, n});
        if (i != 7) b.text(":");
    }
}

void hex_lower(Block &b, uint16_t v) {
    static constexpr char kLower[] = "0123456789abcdef";
    const char digits[4] = {kLower[v >> 12], kLower[(v >> 8) & 0xF], kLower[(v >> 4) & 0xF],
                            kLower[v & 0xF]};
    b.text("0x");
    b.text({digits, 4});
}

// The Redfish over IP protocol data (DSP0270) at `at`, `size` bytes.
void redfish_over_ip(Block &b, size_t at, size_t size) {
    if (size < 91) return;
    b.label("Service UUID", 2);
    {
        bool ones = true;
        bool zeros = true;
        for (size_t i = 0; i < 16; ++i) {
            if (b.u8(at + i) != 0xFF) ones = false;
            if (b.u8(at + i) != 0x00) zeros = false;
        }
        // The service UUID is in the byte order of SMBIOS 2.6 and later.
        uuid_value(b, at, ones, zeros, true);
    }
    b.end();
    static constexpr std::string_view kAssignment[] = {"Unknown", "Static", "DHCP", "AutoConf",
                                                       "HostSelected"};
    static constexpr std::string_view kFormat[] = {"Unknown", "IPv4", "IPv6"};
    const auto named = [&](std::string_view label, uint8_t v, const auto &names) {
        b.label(label, 2);
        b.text(v < std::size(names) ? names[v] : std::string_view("<OUT OF SPEC>"));
        b.end();
    };
    const auto addresses = [&](size_t from, uint8_t assignment, uint8_t format,
                               std::string_view address, std::string_view mask) {
        // Addresses are given for the static assignments only.
        if ((assignment != 1 && assignment != 3) || (format != 1 && format != 2)) return;
        const std::string_view kind = format == 1 ? "IPv4 " : "IPv6 ";
        b.text("\t\t");
        b.text(kind);
        b.text(address);
        b.text(": ");
        ip_address(b, from, format == 2);
        b.end();
        b.text("\t\t");
        b.text(kind);
        b.text(mask);
        b.text(": ");
        ip_address(b, from + 16, format == 2);
        b.end();
    };
    const uint8_t host_assignment = b.u8(at + 16);
    const uint8_t host_format = b.u8(at + 17);
    named("Host IP Assignment Type", host_assignment, kAssignment);
    named("Host IP Address Format", host_format, kFormat);
    addresses(at + 18, host_assignment, host_format, "Address", "Mask");
    const uint8_t service_discovery = b.u8(at + 50);
    const uint8_t service_format = b.u8(at + 51);
    named("Redfish Service IP Discovery Type", service_discovery, kAssignment);
    named("Redfish Service IP Address Format", service_format, kFormat);
    addresses(at + 52, service_discovery, service_format, "Redfish Service Address",
              "Redfish Service Mask");
    b.label("Redfish Service Port", 2);
    b.decimal(b.u16(at + 84));
    b.end();
    b.label("Redfish Service Vlan", 2);
    b.decimal(b.u32(at + 86));
    b.end();
    const size_t name = b.u8(at + 90);
    b.label("Redfish Service Hostname", 2);
    for (size_t i = 0; i < name && 91 + i < size; ++i) {
        const uint8_t c = b.u8(at + 91 + i);
        if (c == 0) break;
        const char ch = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
        b.text({&ch, 1});
    }
    b.end();
}

void host_interface(Block &b) {
    const uint32_t version = b.view().version();
    const bool layout32 = version == 0 || version >= 0x030200;
    if (!b.len(layout32 ? 0x0B : 0x05)) return;
    const uint8_t type = b.u8(0x04);
    b.label("Host Interface Type");
    b.name("mc_host_interface_type", type);
    b.end();
    if (!layout32) {
        if (type == 0xF0 && b.len(0x09)) {
            b.label("Vendor ID");
            b.text("0x");
            for (size_t i = 0; i < 4; ++i) b.hex(b.u8(0x05 + i), 2);
            b.end();
        }
        return;
    }
    const size_t n = b.u8(0x05);
    if (!b.len(0x06 + n + 1)) return;
    if (type == 0x40 && n >= 1) {
        const uint8_t device = b.u8(0x06);
        b.label("Device Type");
        if (device >= 0x80) {
            b.text("OEM");
        } else {
            b.name("redfish_host_interface_device_type", device);
        }
        b.end();
        if (device == 0x02 && n >= 5) {
            b.label("idVendor");
            hex_lower(b, b.u16(0x07));
            b.end();
            b.label("idProduct");
            hex_lower(b, b.u16(0x09));
            b.end();
        }
        if (device == 0x03 && n >= 9) {
            static constexpr std::string_view kIds[] = {"VendorID", "DeviceID", "SubVendorID",
                                                        "SubDeviceID"};
            for (size_t i = 0; i < 4; ++i) {
                b.label(kIds[i]);
                hex_lower(b, b.u16(0x07 + 2 * i));
                b.end();
            }
        }
    }
    const unsigned records = b.u8(0x06 + n);
    size_t at = 0x07 + n;
    for (unsigned i = 0; i < records; ++i) {
        if (!b.has(at, 2)) break;
        const uint8_t protocol = b.u8(at);
        const size_t size = b.u8(at + 1);
        if (!b.has(at + 2, size)) break;
        b.label("Protocol ID");
        b.hex(protocol, 2);
        b.text(" (");
        b.name("mc_host_interface_protocol_type", protocol);
        b.text(")");
        b.end();
        if (protocol == 0x04) redfish_over_ip(b, at + 2, size);
        at += 2 + size;
    }
}

// ---------------------------------------------------------------- types 43, 45

constexpr const char *kTpmCharacteristics[] = {
    nullptr,
    nullptr,
    nullptr, // bit 2: characteristics not supported, shown alone
    "Family configurable via firmware update",
    "Family configurable via platform software support",
    "Family configurable via OEM proprietary mechanism",
};

void tpm_device(Block &b) {
    if (!b.len(0x1B)) return;
    b.label("Vendor ID");
    for (size_t i = 0; i < 4 && b.u8(0x04 + i) != 0; ++i) {
        const uint8_t c = b.u8(0x04 + i);
        const char ch = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
        b.text({&ch, 1});
    }
    b.end();
    const uint8_t major = b.u8(0x08);
    b.label("Specification Version");
    b.decimal(major);
    b.text(".");
    b.decimal(b.u8(0x09));
    b.end();
    if (major == 1) {
        b.label("Firmware Revision");
        b.decimal(b.u8(0x0C));
        b.text(".");
        b.decimal(b.u8(0x0D));
        b.end();
    } else if (major == 2) {
        b.label("Firmware Revision");
        b.decimal(b.u32(0x0A) >> 16);
        b.text(".");
        b.decimal(b.u32(0x0A) & 0xFFFF);
        b.end();
    }
    labelled_string(b, "Description", 0x12);
    const uint64_t c = b.u64(0x13);
    b.heading("Characteristics");
    if ((c & 0x04) != 0) {
        b.item("TPM Device characteristics not supported");
    } else {
        bit_items(b, c, kTpmCharacteristics);
    }
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x1B), 8);
    b.end();
}

void firmware_inventory(Block &b) {
    if (!b.len(0x18)) return;
    labelled_string(b, "Firmware Component Name", 0x04);
    labelled_string(b, "Firmware Version", 0x05);
    labelled_string(b, "Firmware ID", 0x07);
    labelled_string(b, "Release Date", 0x09);
    labelled_string(b, "Manufacturer", 0x0A);
    labelled_string(b, "Lowest Supported Firmware Version", 0x0B);
    qword_size(b, "Image Size", 0x0C);
    const uint16_t c = b.u16(0x14);
    b.heading("Characteristics");
    b.item((c & 0x01) != 0 ? "Updatable: Yes" : "Updatable: No");
    b.item((c & 0x02) != 0 ? "Write-Protect: Yes" : "Write-Protect: No");
    b.label("State");
    b.name("firmware_state", b.u8(0x16));
    b.end();
    const unsigned n = b.u8(0x17);
    if (!b.len(0x18 + 2 * size_t{n}) || b.quiet()) return;
    b.label("Associated Components");
    b.decimal(n);
    b.end();
    for (unsigned i = 0; i < n; ++i) {
        b.text("\t\t");
        b.hex0x(b.u16(0x18 + 2 * size_t{i}), 4);
        b.end();
    }
}

// ---------------------------------------------------------------- the types

using Present = void (*)(Block &);

struct TypeRow {
    uint8_t type;
    const char *name; // dmidecode's name line
    Present present;  // null: only the name line so far
};

// dmidecode's name line of every type it decodes.
constexpr TypeRow kTypes[] = {
    {0, "BIOS Information", bios},
    {1, "System Information", system},
    {2, "Base Board Information", base_board},
    {3, "Chassis Information", chassis},
    {4, "Processor Information", processor},
    {5, "Memory Controller Information", memory_controller},
    {6, "Memory Module Information", memory_module},
    {7, "Cache Information", cache},
    {8, "Port Connector Information", port_connector},
    {9, "System Slot Information", system_slot},
    {10, nullptr, nullptr}, // one name line an entry
    {11, "OEM Strings", [](Block &b) { string_list(b, "String"); }},
    {12, "System Configuration Options", [](Block &b) { string_list(b, "Option"); }},
    {13, "BIOS Language Information", bios_language},
    {14, "Group Associations", group_associations},
    {15, "System Event Log", nullptr},
    {16, "Physical Memory Array", memory_array},
    {17, "Memory Device", memory_device},
    {18, "32-bit Memory Error Information", memory_error},
    {19, "Memory Array Mapped Address", array_mapped_address},
    {20, "Memory Device Mapped Address", device_mapped_address},
    {21, "Built-in Pointing Device", pointing_device},
    {22, "Portable Battery", portable_battery},
    {23, "System Reset", system_reset},
    {24, "Hardware Security", hardware_security},
    {25, "System Power Controls", power_controls},
    {26, "Voltage Probe", [](Block &b) { probe(b, kVoltageProbe); }},
    {27, "Cooling Device", cooling_device},
    {28, "Temperature Probe", [](Block &b) { probe(b, kTemperatureProbe); }},
    {29, "Electrical Current Probe", [](Block &b) { probe(b, kCurrentProbe); }},
    {30, "Out-of-band Remote Access", remote_access},
    {31, "Boot Integrity Services Entry Point", boot_integrity},
    {32, "System Boot Information", boot_information},
    {33, "64-bit Memory Error Information", memory_error},
    {34, "Management Device", management_device},
    {35, "Management Device Component", management_component},
    {36, "Management Device Threshold Data", threshold_data},
    {37, "Memory Channel", nullptr},
    {38, "IPMI Device Information", ipmi_device},
    {39, "System Power Supply", power_supply},
    {40, nullptr, nullptr}, // one name line an entry
    {41, "Onboard Device", onboard_device_extended},
    {42, "Management Controller Host Interface", host_interface},
    {43, "TPM Device", tpm_device},
    {45, "Firmware Inventory Information", firmware_inventory},
};

const TypeRow *row_of(uint8_t type) {
    for (const TypeRow &r : kTypes)
        if (r.type == type) return &r;
    return nullptr;
}

// "\t\t" and up to 16 bytes a line, as hex pairs.
void hex_lines(document::Out &out, const uint8_t *data, size_t size) {
    for (size_t at = 0; at < size; at += 16) {
        out.put("\t\t", 2);
        for (size_t i = at; i < size && i < at + 16; ++i) {
            if (i != at) out.put(' ');
            out.put(kHexDigits[data[i] >> 4]);
            out.put(kHexDigits[data[i] & 0xF]);
        }
        out.put('\n');
    }
}

// The bytes and strings of a structure: "Header and Data:" and, when it has
// strings, "Strings:", each string as its bytes (with `hex`) and its text.
void undecoded(document::Out &out, const model::View &view, bool hex) {
    out.put("\tHeader and Data:\n");
    hex_lines(out, view.data(), view.length());
    const char *at = view.strings();
    const char *const stop = at + view.strings_size();
    if (at >= stop || *at == '\0') return;
    out.put("\tStrings:\n");
    while (at < stop && *at != '\0') {
        const char *end = at;
        while (end < stop && *end != '\0') ++end;
        const size_t size = static_cast<size_t>(end - at);
        if (hex) hex_lines(out, reinterpret_cast<const uint8_t *>(at), size + (end < stop));
        model::Node n;
        n.kind = Kind::String;
        n.text = at;
        n.size = static_cast<uint32_t>(size);
        out.put("\t\t", 2);
        put_string(out, n);
        out.put('\n');
        at = end + 1;
    }
}

// ---------------------------------------------------------------- keywords

// How a keyword's value is read.
enum class Form : uint8_t { String, Revision, Uuid, ChassisType, ProcessorFamily, Frequency };

struct Keyword {
    const char *keyword;
    uint8_t type;
    uint8_t offset;
    Form form;
};

// dmidecode's -s keywords, in its order. A structure shorter than the value
// holds is passed over.
constexpr Keyword kKeywords[] = {
    {"bios-vendor", 0, 0x04, Form::String},
    {"bios-version", 0, 0x05, Form::String},
    {"bios-release-date", 0, 0x08, Form::String},
    {"bios-revision", 0, 0x14, Form::Revision},
    {"firmware-revision", 0, 0x16, Form::Revision},
    {"system-manufacturer", 1, 0x04, Form::String},
    {"system-product-name", 1, 0x05, Form::String},
    {"system-version", 1, 0x06, Form::String},
    {"system-serial-number", 1, 0x07, Form::String},
    {"system-uuid", 1, 0x08, Form::Uuid},
    {"system-sku-number", 1, 0x19, Form::String},
    {"system-family", 1, 0x1A, Form::String},
    {"baseboard-manufacturer", 2, 0x04, Form::String},
    {"baseboard-product-name", 2, 0x05, Form::String},
    {"baseboard-version", 2, 0x06, Form::String},
    {"baseboard-serial-number", 2, 0x07, Form::String},
    {"baseboard-asset-tag", 2, 0x08, Form::String},
    {"chassis-manufacturer", 3, 0x04, Form::String},
    {"chassis-type", 3, 0x05, Form::ChassisType},
    {"chassis-version", 3, 0x06, Form::String},
    {"chassis-serial-number", 3, 0x07, Form::String},
    {"chassis-asset-tag", 3, 0x08, Form::String},
    {"processor-family", 4, 0x06, Form::ProcessorFamily},
    {"processor-manufacturer", 4, 0x07, Form::String},
    {"processor-version", 4, 0x10, Form::String},
    {"processor-frequency", 4, 0x16, Form::Frequency},
};

// The keywords' names, ended by a null pointer.
constexpr auto kKeywordNames = [] {
    std::array<const char *, std::size(kKeywords) + 1> names{};
    for (size_t i = 0; i < std::size(kKeywords); ++i) names[i] = kKeywords[i].keyword;
    return names;
}();

// The value of `k` in `view` and its newline; false when the structure does
// not hold it (too short, or a revision the firmware does not give).
bool keyword_value(document::Out &out, const model::View &view, const Keyword &k) {
    const model::Nodes none;
    Block b(out, view, none);
    switch (k.form) {
    case Form::String:
        if (!b.has(k.offset)) return false;
        b.string_at(k.offset);
        break;
    case Form::Revision:
        if (!b.has(k.offset, 2) || b.u8(k.offset) == 0xFF || b.u8(k.offset + 1) == 0xFF)
            return false;
        b.decimal(b.u8(k.offset));
        b.text(".");
        b.decimal(b.u8(k.offset + 1));
        break;
    case Form::Uuid: {
        if (!b.has(k.offset, 16)) return false;
        bool ones = true;
        bool zeros = true;
        for (size_t i = 0; i < 16; ++i) {
            if (b.u8(k.offset + i) != 0xFF) ones = false;
            if (b.u8(k.offset + i) != 0x00) zeros = false;
        }
        uuid_value(b, k.offset, ones, zeros, little_endian_uuid(b));
        break;
    }
    case Form::ChassisType:
        if (!b.has(k.offset)) return false;
        b.name("chassis_type", b.u8(k.offset) & 0x7Fu);
        break;
    case Form::ProcessorFamily:
        if (!b.has(k.offset)) return false;
        processor_family(b);
        break;
    case Form::Frequency:
        if (!b.has(k.offset, 2)) return false;
        if (b.u16(k.offset) == 0) {
            b.text("Unknown");
        } else {
            b.decimal(b.u16(k.offset));
            b.text(" MHz");
        }
        break;
    }
    b.end();
    return true;
}

// Some firmware gives management devices (type 34) a length of 16 where
// the structure has 11 bytes: the five bytes past 0x0B are then the start
// of the description string. Such a structure is read as 11 bytes long with
// those bytes in front of its strings, as dmidecode reads it; its Handle
// line keeps the length the table gives.
model::View length_fixed(const model::View &v) {
    if (v.type() != 34 || v.length() != 0x10) return v;
    for (size_t i = 0x0B; i < 0x10; ++i)
        if (v.u8(i) < 0x20 || v.u8(i) > 0x7E) return v;
    return {v.data(), 0x0B, reinterpret_cast<const char *>(v.data()) + 0x0B, v.strings_size() + 5,
            v.version()};
}

} // namespace

const char *const *keywords() { return kKeywordNames.data(); }

bool keyword_values(document::Out &out, const veltrac_table &table, std::string_view keyword,
                    size_t &count) {
    const Keyword *k = nullptr;
    for (const Keyword &candidate : kKeywords)
        if (keyword == candidate.keyword) k = &candidate;
    if (k == nullptr) return false;
    count = 0;
    const uint32_t version = effective_version(table.info);
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const uint8_t *at = table.bytes.data() + table.entries[i].offset;
        if (at[0] != k->type) continue;
        if (keyword_value(out, with_version(table.view(i), version), *k)) ++count;
    }
    return true;
}

bool write_block(document::Out &out, const model::View &given, model::Nodes &nodes, bool quiet,
                 bool raw) {
    const model::View view = length_fixed(given);
    const uint8_t type = view.type();
    const TypeRow *row = row_of(type);
    // Quiet output leaves out what it cannot decode and the table's end.
    if (quiet && !raw && (row == nullptr || type == 126 || type == 127)) return false;
    // Additional information is about other structures: quiet output shows
    // none of it, and of a structure too short for an entry only the block's
    // end, as dmidecode does.
    if (quiet && !raw && type == 40) return view.length() < 0x0B;
    if (!quiet) {
        out.put("Handle 0x");
        char *at = out.room(4);
        for (int i = 0; i < 4; ++i) at[i] = kHexDigits[(view.handle() >> (12 - 4 * i)) & 0xF];
        out.commit(4);
        out.put(", DMI type ");
        out.put_unsigned(type);
        out.put(", ");
        out.put_unsigned(given.length());
        out.put(" bytes\n");
    }
    if (raw) {
        undecoded(out, view, true);
        return true;
    }
    if (type == 126) {
        out.put("Inactive\n");
        return true;
    }
    if (type == 127) {
        out.put("End Of Table\n");
        return true;
    }
    if (row == nullptr) {
        out.put(type >= 128 ? "OEM-specific Type\n" : "Unknown Type\n");
        undecoded(out, view, false);
        return true;
    }
    model::describe(view, nodes);
    Block b(out, view, nodes, quiet);
    // One name line an entry.
    if (type == 10) {
        onboard_devices(b, out);
        return true;
    }
    if (type == 40) {
        additional_information(b, out);
        return true;
    }
    if (type == 15 || type == 37) {
        out.put(row->name);
        out.put('\n');
        if (type == 15) event_log(b, out);
        if (type == 37) memory_channel(b, out);
        return true;
    }
    out.put(row->name);
    out.put('\n');
    if (row->present != nullptr) row->present(b);
    return true;
}

} // namespace veltrac::dmi
