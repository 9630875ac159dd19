// SPDX-License-Identifier: MIT
// The blocks of the dmidecode layout: which presenter shows each structure
// type under which name line, the undecoded form, vendor, inactive and
// End-of-Table structures, and the -s keywords. The presenters, one a type,
// are in the family files (dmidecode_identity.cpp, _board, _memory,
// _management); each reads the fields the type's describe function emitted
// and, where dmidecode shows a byte in a form the fields do not carry (a
// voltage byte with its legacy bits, an address in kilobytes), the byte
// through the structure's bounded view.

#include <array>
#include <iterator>
#include <string_view>

#include "fields/registry.hpp"
#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

// ---------------------------------------------------------------- the types

using Present = void (*)(Block &);

struct TypeRow {
    uint8_t type;
    const char *name; // dmidecode's name line
    Present present;  // writes the fields (and, without a name, the name lines)
};

// dmidecode's name line of every type it decodes.
constexpr TypeRow kTypes[] = {
    {0, "BIOS Information", present_bios},
    {1, "System Information", present_system},
    {2, "Base Board Information", present_base_board},
    {3, "Chassis Information", present_chassis},
    {4, "Processor Information", present_processor},
    {5, "Memory Controller Information", present_memory_controller},
    {6, "Memory Module Information", present_memory_module},
    {7, "Cache Information", present_cache},
    {8, "Port Connector Information", present_port_connector},
    {9, "System Slot Information", present_system_slot},
    {10, nullptr, present_onboard_devices}, // one name line an entry
    {11, "OEM Strings", present_oem_strings},
    {12, "System Configuration Options", present_configuration_options},
    {13, "BIOS Language Information", present_bios_language},
    {14, "Group Associations", present_group_associations},
    {15, "System Event Log", present_event_log},
    {16, "Physical Memory Array", present_memory_array},
    {17, "Memory Device", present_memory_device},
    {18, "32-bit Memory Error Information", present_memory_error},
    {19, "Memory Array Mapped Address", present_array_mapped_address},
    {20, "Memory Device Mapped Address", present_device_mapped_address},
    {21, "Built-in Pointing Device", present_pointing_device},
    {22, "Portable Battery", present_portable_battery},
    {23, "System Reset", present_system_reset},
    {24, "Hardware Security", present_hardware_security},
    {25, "System Power Controls", present_power_controls},
    {26, "Voltage Probe", present_voltage_probe},
    {27, "Cooling Device", present_cooling_device},
    {28, "Temperature Probe", present_temperature_probe},
    {29, "Electrical Current Probe", present_current_probe},
    {30, "Out-of-band Remote Access", present_remote_access},
    {31, "Boot Integrity Services Entry Point", present_boot_integrity},
    {32, "System Boot Information", present_boot_information},
    {33, "64-bit Memory Error Information", present_memory_error},
    {34, "Management Device", present_management_device},
    {35, "Management Device Component", present_management_component},
    {36, "Management Device Threshold Data", present_threshold_data},
    {37, "Memory Channel", present_memory_channel},
    {38, "IPMI Device Information", present_ipmi_device},
    {39, "System Power Supply", present_power_supply},
    {40, nullptr, present_additional_information}, // one name line an entry
    {41, "Onboard Device", present_onboard_device_extended},
    {42, "Management Controller Host Interface", present_host_interface},
    {43, "TPM Device", present_tpm_device},
    {45, "Firmware Inventory Information", present_firmware_inventory},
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

// ---------------------------------------------------------------- vendor types

// Whether `view`, a vendor structure, was decoded by its vendor's decoder:
// its fields (described into `nodes`) then carry its title.
bool vendor_title(const model::View &view, model::Nodes &nodes) {
    model::describe(view, nodes);
    const Node *title = Fields(nodes).find("title");
    return title != nullptr && title->text != nullptr;
}

// One field of a vendor structure at `depth` tabs, as its label and value;
// lists and groups with their entries a tab deeper. Returns the node past
// its subtree.
const Node *vendor_field(Block &b, const Node *n, int depth) {
    const Node &m = *n;
    const std::string_view label =
        m.label != nullptr ? std::string_view(m.label, m.label_size) : std::string_view();
    const auto start = [&] {
        for (int i = 0; i < depth; ++i) b.text("\t");
        if (!label.empty()) {
            b.text(label);
            b.text(": ");
        }
    };
    switch (m.kind) {
    case Kind::List:
    case Kind::Group:
    case Kind::Flags: {
        for (int i = 0; i < depth; ++i) b.text("\t");
        b.text(label);
        if (m.span == 1) {
            b.text(": None");
            b.end();
            return n + 1;
        }
        b.text(":");
        b.end();
        for (const Node *c = n + 1; c < n + m.span;) c = vendor_field(b, c, depth + 1);
        return n + m.span;
    }
    case Kind::String:
    case Kind::Text:
    case Kind::Null:
        start();
        if (m.kind == Kind::Null && m.text == nullptr) {
            b.text("Unknown");
        } else {
            put_string(b.out(), m);
        }
        break;
    case Kind::Integer:
        start();
        if (m.unit == model::Unit::Hex) {
            unsigned digits = 1;
            while (digits < 16 && (m.value >> (4 * digits)) != 0) ++digits;
            b.hex0x(m.value, static_cast<int>(digits));
        } else {
            b.out().put_quantity(m.value, false, m.unit);
        }
        break;
    case Kind::Signed:
        start();
        b.out().put_quantity(m.value, static_cast<int64_t>(m.value) < 0, m.unit);
        break;
    case Kind::Boolean:
        start();
        b.text(m.value != 0 ? "Yes" : "No");
        break;
    case Kind::Enum:
    case Kind::Bit:
        start();
        if (m.text != nullptr) {
            b.text({m.text, m.size});
        } else {
            b.text("<OUT OF SPEC>");
        }
        break;
    case Kind::Handle:
        start();
        b.hex0x(m.value, 4);
        break;
    case Kind::Size:
        start();
        b.memory_size(m.value, 0);
        break;
    case Kind::Uuid: {
        start();
        char text[document::kUuidText];
        document::uuid_text(m, text);
        b.text({text, sizeof text});
        break;
    }
    case Kind::Bytes:
        start();
        for (uint32_t i = 0; i < m.size; ++i) {
            if (i != 0) b.text(" ");
            b.hex(static_cast<uint8_t>(m.text[i]), 2);
        }
        break;
    }
    b.end();
    return n + 1;
}

// A decoded vendor structure: its title, then its fields (its vendor, title,
// bytes and strings are not repeated).
void vendor_fields(Block &b, const model::Nodes &nodes) {
    const Node *title = Fields(nodes).find("title");
    put_string(b.out(), *title);
    b.end();
    for (const Node *n = nodes.begin(); n < nodes.end();) {
        const std::string_view key =
            n->key != nullptr ? std::string_view(n->key, n->key_size) : std::string_view();
        if (key == "vendor" || key == "title" || key == "bytes" || key == "strings" ||
            key == "quirks") {
            n += n->span;
            continue;
        }
        n = vendor_field(b, n, 1);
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

} // namespace

const char *const *keywords() { return kKeywordNames.data(); }

bool keyword_values(document::Out &out, const veltrac_table &table, std::string_view keyword,
                    size_t &count) {
    const Keyword *k = nullptr;
    for (const Keyword &candidate : kKeywords)
        if (keyword == candidate.keyword) k = &candidate;
    if (k == nullptr) return false;
    count = 0;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const uint8_t *at = table.bytes.data() + table.entries[i].offset;
        if (at[0] != k->type) continue;
        if (keyword_value(out, table.view(i), *k)) ++count;
    }
    return true;
}

bool write_block(document::Out &out, const model::View &view, model::Nodes &nodes, bool quiet,
                 bool raw) {
    const uint8_t type = view.type();
    const TypeRow *row = row_of(type);
    // Quiet output leaves out what it cannot decode and the table's end.
    // A vendor structure is decoded when the table's vendor is known and
    // its decoder took it: its fields then start with its title.
    const bool vendor = type >= 128 && !raw && vendor_title(view, nodes);
    if (quiet && !raw && !vendor && (row == nullptr || type == 126 || type == 127)) return false;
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
        // The length byte as the table holds it, also where a fix-up reads
        // the structure as shorter (a type 34 of length 16 read as 11).
        out.put_unsigned(view.u8(1));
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
    if (vendor) {
        Block b(out, view, nodes, quiet);
        vendor_fields(b, nodes);
        return true;
    }
    if (row == nullptr) {
        out.put(type >= 128 ? "OEM-specific Type\n" : "Unknown Type\n");
        undecoded(out, view, false);
        return true;
    }
    model::describe(view, nodes);
    Block b(out, view, nodes, quiet);
    if (row->name != nullptr) {
        out.put(row->name);
        out.put('\n');
    }
    row->present(b);
    return true;
}

} // namespace veltrac::dmi
