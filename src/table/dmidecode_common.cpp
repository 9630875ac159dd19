// SPDX-License-Identifier: MIT
// What every block of the dmidecode layout shares: dmidecode's names for
// codes, fields by key, strings in dmidecode's form.

#include <algorithm>

#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

const char *name_of(std::string_view enumeration, uint32_t code) {
    const NameEntry *begin = kNames;
    const NameEntry *end = kNames + kNameCount;
    const NameEntry *at = std::lower_bound(
        begin, end, std::pair{enumeration, code}, [](const NameEntry &e, const auto &k) {
            const std::string_view name(e.enumeration);
            return name < k.first || (name == k.first && e.code < k.second);
        });
    if (at == end || std::string_view(at->enumeration) != enumeration || at->code != code)
        return nullptr;
    return at->name;
}

const model::Node *Fields::find(std::string_view key) const {
    for (const model::Node *n = nodes_.begin(); n < nodes_.end(); n += n->span)
        if (n->key != nullptr && std::string_view(n->key, n->key_size) == key) return n;
    return nullptr;
}

const model::Node *Fields::child(const model::Node *parent, std::string_view key) {
    if (parent == nullptr) return nullptr;
    for (const model::Node *n = parent + 1; n < parent + parent->span; n += n->span)
        if (n->key != nullptr && std::string_view(n->key, n->key_size) == key) return n;
    return nullptr;
}

void put_string(document::Out &out, const model::Node &n) {
    if (n.kind != model::Kind::String && n.kind != model::Kind::Text) {
        // A string number of 0 is "Not Specified"; a number past the string
        // set is a bad index.
        if (n.text != nullptr && std::string_view(n.text, n.size) == "Not Specified")
            return out.put("Not Specified");
        if (n.text != nullptr && std::string_view(n.text, n.size) == "Bad Index")
            return out.put("<BAD INDEX>");
        if (n.text != nullptr) return out.put(n.text, n.size);
        return;
    }
    // Control characters (which would break the line layout) and bytes past
    // ASCII show as '.'.
    char *at = out.room(n.size);
    for (uint32_t i = 0; i < n.size; ++i) {
        const auto c = static_cast<unsigned char>(n.text[i]);
        at[i] = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
    }
    out.commit(n.size);
}

// From SMBIOS 2.6 the first three fields of a UUID are little-endian; a
// table of unknown version is read as a modern one.
bool little_endian_uuid(const Block &b) {
    return b.view().version() == 0 || b.view().version() >= 0x020600;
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

// dmidecode's short names of the structure types, as contained elements and
// group items name them.
namespace {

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

} // namespace

std::string_view structure_type(uint8_t type) {
    if (type < std::size(kStructureTypes)) return kStructureTypes[type];
    return "<OUT OF SPEC>";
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

void labelled_string(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    b.string_at(offset);
    b.end();
}

} // namespace veltrac::dmi
