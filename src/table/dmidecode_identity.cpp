// SPDX-License-Identifier: MIT
// The dmidecode layout's presenters of BIOS (0), system (1), OEM strings and configuration options
// (11, 12), BIOS languages (13), boot information (32), additional information (40) and firmware
// inventory (45).

#include <cstdint>
#include <iterator>
#include <string_view>

#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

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
// Entry i names bit i of the byte at 0x12.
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
// These name the bits of the byte at 0x13 in order. Bit 7 has no entry.
constexpr const char *kBiosExtension2[] = {
    "BIOS boot specification is supported",
    "Function key-initiated network boot is supported",
    "Targeted content distribution is supported",
    "UEFI is supported",
    "System is a virtual machine",
    "Manufacturing mode is supported",
    "Manufacturing mode is enabled",
};

// Up to offset 0x18 each part has its own test and is skipped by itself, so a short structure
// still shows whatever it does hold.
void bios(Block &b) {
    b.str("Vendor", "vendor");
    b.str("Version", "version");
    b.str("Release Date", "release_date");
    // Segment 0 marks a BIOS without an image below 1 MB (UEFI): no address.
    if (b.has(0x06, 2) && b.u16(0x06) != 0) {
        const uint16_t segment = b.u16(0x06);
        b.label("Address");
        b.hex0x(segment, 4);
        // The added digit multiplies the segment by 16, which turns it into a linear address:
        // 0xE000 is shown as 0xE0000.
        b.text("0");
        b.end();
        // The image runs from its segment up to 1 MB. For 0xE000 that is 0x2000 << 4 = 131072
        // bytes, shown as 128 kB. A size that is not a whole number of kB, such as 128 bytes for
        // segment 0xFFF8, is shown in bytes.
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
            // The low 14 bits are the size, and the unit is MB for 0 and GB for 1. 0x0020 is 32 MB
            // and 0x4010 is 16 GB; the other two unit codes show as "Unknown".
            const uint16_t extended = b.u16(0x18);
            const unsigned unit = extended >> 14;
            if (unit < 2) {
                b.memory_size(extended & 0x3FFFu, unit == 0 ? 2 : 3);
            } else {
                b.text("Unknown");
            }
        } else {
            // The byte counts 64 kB blocks less one: 0x7F is 128 blocks, or 8192 kB. A byte of
            // 0xFF also ends up here when the structure has no extended size, and gives 16 MB.
            b.memory_size((blocks + uint64_t{1}) << 6, 1);
        }
        b.end();
    }
    if (b.has(0x0A, 8)) {
        b.heading("Characteristics");
        const uint64_t c = b.u64(0x0A);
        // Bit 3 replaces only the list from this field. The two extension bytes are still listed
        // under the same heading.
        if ((c & (1u << 3)) != 0) {
            b.item("BIOS characteristics not supported");
        } else {
            bit_items(b, c, kBiosCharacteristics);
        }
        if (b.has(0x12)) bit_items(b, b.u8(0x12), kBiosExtension1);
        if (b.has(0x13)) bit_items(b, b.u8(0x13), kBiosExtension2);
    }
    if (!b.len(0x18)) return;
    // 0xFF in either half means there is no revision to show, so the whole line is left out rather
    // than half of it.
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

// The UUID: all 0xFF bytes "Not Present", all zero "Not Settable"; from
// SMBIOS 2.6 the first three fields are little-endian.
void uuid(Block &b, size_t offset) {
    // Requiring all 16 bytes first means the label is never written without a value.
    if (!b.has(offset, 16)) return;
    bool ones = true;
    bool zeros = true;
    for (size_t i = 0; i < 16; ++i) {
        // One pass settles both special cases. A byte such as 0x12 clears both flags, and then
        // uuid_value prints the digits.
        if (b.u8(offset + i) != 0xFF) ones = false;
        if (b.u8(offset + i) != 0x00) zeros = false;
    }
    b.label("UUID");
    uuid_value(b, offset, ones, zeros, little_endian_uuid(b));
    b.end();
}

void system(Block &b) {
    b.str("Manufacturer", "manufacturer");
    b.str("Product Name", "product_name");
    b.str("Version", "version");
    b.str("Serial Number", "serial_number");
    // 0x19 bytes cover the UUID at 0x08 to 0x17 and the wake-up type at 0x18.
    if (!b.len(0x19)) return;
    uuid(b, 0x08);
    b.enumeration("Wake-up Type", "wake_up_type", "system_wakeup_type");
    if (!b.len(0x1B)) return;
    b.str("SKU Number", "sku_number");
    b.str("Family", "family");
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
    // The last byte needed is the current language at 0x15. For the format line below, version 0
    // means unknown and is treated like a recent version.
    if (!b.len(0x16)) return;
    // Flags (added in SMBIOS 2.1): bit 0 the abbreviated format.
    if (b.view().version() == 0 || b.view().version() >= 0x020100)
        b.line("Language Description Format", (b.u8(0x05) & 0x01) != 0 ? "Abbreviated" : "Long");
    const unsigned n = b.u8(0x04);
    b.label("Installable Languages");
    b.decimal(n);
    b.end();
    // The same bound as in string_list: the list stops after the first number that has no string,
    // whatever the count byte says.
    for (unsigned i = 1; i <= n && (i == 1 || b.view().find_string(i - 1).found); ++i) {
        b.text("\t\t");
        b.string_number(i);
        b.end();
    }
    b.label("Currently Installed Language");
    // The byte at 0x15 is a string number in the same set, so 2 picks the second language listed
    // above.
    b.string_at(0x15);
    b.end();
}

// ---------------------------------------------------------------- type 32

void boot_information(Block &b) {
    // The status code is at 0x0A, and only that byte is shown.
    if (!b.len(0x0B)) return;
    b.label("Status");
    b.name("system_boot_status", b.u8(0x0A));
    b.end();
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
        // Five bytes are the least an entry can have: its length, a two-byte handle, the offset
        // and the string number. The walk stops at a bad length because the next entry can't be
        // located without it, and the subtraction in the switch below relies on this minimum.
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
        // What is left after the five fixed bytes is the value. An entry of length 7 has a
        // two-byte value, shown with four digits; a length of 5 leaves none and gives "Unexpected
        // size".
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
        // Entries vary in size, so each one's own length leads to the next.
        at += length;
    }
}

// ---------------------------------------------------------------- type 45

void firmware_inventory(Block &b) {
    // This length reaches past the component count at 0x17, so the fixed fields below need no
    // tests of their own.
    if (!b.len(0x18)) return;
    labelled_string(b, "Firmware Component Name", 0x04);
    labelled_string(b, "Firmware Version", 0x05);
    labelled_string(b, "Firmware ID", 0x07);
    labelled_string(b, "Release Date", 0x09);
    labelled_string(b, "Manufacturer", 0x0A);
    labelled_string(b, "Lowest Supported Firmware Version", 0x0B);
    // All bits set shows as "Unknown" and 0 as "None"; other values are a size in bytes.
    qword_size(b, "Image Size", 0x0C);
    const uint16_t c = b.u16(0x14);
    b.heading("Characteristics");
    // Both flags get a line whether set or clear: 0x01 gives "Updatable: Yes" and "Write-Protect:
    // No".
    b.item((c & 0x01) != 0 ? "Updatable: Yes" : "Updatable: No");
    b.item((c & 0x02) != 0 ? "Write-Protect: Yes" : "Write-Protect: No");
    b.label("State");
    b.name("firmware_state", b.u8(0x16));
    b.end();
    const unsigned n = b.u8(0x17);
    // Two handles need a length of 0x1C. If the array does not fit, the count is left out along
    // with the handles.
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

} // namespace

void present_bios(Block &b) { bios(b); }
void present_system(Block &b) { system(b); }
// Types 11 and 12 share one layout, a count byte and the string set, and differ only in the word
// before each number.
void present_oem_strings(Block &b) { string_list(b, "String"); }
void present_configuration_options(Block &b) { string_list(b, "Option"); }
void present_bios_language(Block &b) { bios_language(b); }
void present_boot_information(Block &b) { boot_information(b); }
void present_additional_information(Block &b) { additional_information(b, b.out()); }
void present_firmware_inventory(Block &b) { firmware_inventory(b); }

} // namespace veltrac::dmi
