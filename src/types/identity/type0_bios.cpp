// SPDX-License-Identifier: MIT
// BIOS Information (type 0): the firmware's vendor, version and date, where
// it sits and how large its ROM is, what it supports, and its release
// numbers.

#include <cstdint>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// A release number (added in SMBIOS 2.4, offsets 0x14 to 0x17); a structure
// too short to hold it gives 255, the standard's "not supported".
int32_t release(const Structure &s, size_t offset) { return s.has(offset) ? s.u8(offset) : 0xFF; }

// The ROM size in KB: the byte at 0x09 counts 64 KB blocks minus one. From
// SMBIOS 3.1, 0xFF sends to Extended BIOS ROM Size at 0x18: bits 13:0 the
// size, bits 15:14 its unit (MB, GB; 2 and 3 are reserved). A structure
// without the whole word, a reserved unit or a size past the record's
// 32-bit field keeps the byte's own reading.
int32_t rom_size_kb(const Structure &s) {
    const uint8_t blocks = s.u8(0x09);
    const int32_t own = (blocks + 1) * 64;
    if (blocks != 0xFF || !s.has(0x19)) return own;
    const uint16_t extended = s.u16(0x18);
    const uint64_t size = extended & 0x3FFFu;
    uint64_t kb = 0;
    switch (extended >> 14) {
    case 0:
        kb = size << 10;
        break;
    case 1:
        kb = size << 20;
        break;
    default:
        return own;
    }
    return kb <= INT32_MAX ? static_cast<int32_t>(kb) : own;
}

// The characteristics slots, each text already ending with its newline.
template <size_t Slots, size_t N>
void put_slots(Xml &out, const char (&slots)[Slots][N]) {
    for (const auto &slot : slots) out.append(field_text(slot));
}

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    // The characteristics mask is 64 bits wide; only its low 32 bits have texts.
    table_rule(0x0A, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsTexts),
               BiosCharacteristics, 0, 31, "", "\n"),
    table_rule(0x12, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsExt1Texts),
               BIOSCharacteristicsExt1, 0, 7, "", "\n"),
    table_rule(0x13, VELTRAC_SLOT_FIELD(Type0Record, CharacteristicsExt2Texts),
               BIOSCharacteristicsExt2, 0, 2, "", "\n"),
};
// clang-format on

} // namespace

void fill_type0(const Structure &s, Type0Record &r) {
    // The releases of the system BIOS and of the embedded controller's
    // firmware, from their own offsets whatever the structure's length.
    r.SystemBiosMajorRelease = release(s, 0x14);
    r.SystemBiosMinorRelease = release(s, 0x15);
    r.EmbeddedControllerFwMajRelease = release(s, 0x16);
    r.EmbeddedControllerFwMinRelease = release(s, 0x17);

    string_field(s, 0x04, r.VendorName, Absent::NotAvailableLookedUp);
    string_field(s, 0x05, r.Version, Absent::NotAvailableLookedUp);
    if (s.has(0x06)) r.StartingAddress = s.u16(0x06); // segment
    string_field(s, 0x08, r.ReleaseDate, Absent::NotAvailableLookedUp);
    if (s.has(0x09)) r.ROMSize = rom_size_kb(s); // with 0x18, Extended BIOS ROM Size
    if (s.has(0x0A)) bit_fields(kBitRules, s.u64(0x0A), 0x0A, &r); // 8 bytes, 0x0A to 0x11
    // Characteristics extension bytes; bytes behind them have no texts.
    if (s.has(0x12)) bit_fields(kBitRules, s.u8(0x12), 0x12, &r);
    if (s.has(0x13)) bit_fields(kBitRules, s.u8(0x13), 0x13, &r);
    // 0x14 to 0x17, the releases, are read above; 0x18 is part of the ROM
    // size.
}

void format_type0(const Type0Record &r, Xml &out) {
    out.put("<BIOSInformation>\t\t<VendorName>%s</VendorName>\t\t<Version>%s</Version>"
            "\t\t<StartingAddress>%xh</StartingAddress>\t\t<ReleaseDate>%s</ReleaseDate>"
            "\t\t<ROMSize>%dKB</ROMSize>",
            esc(r.VendorName), esc(r.Version), r.StartingAddress, esc(r.ReleaseDate), r.ROMSize);
    out.append("<BIOSCharacteristics>");
    put_slots(out, r.CharacteristicsTexts);
    out.append("</BIOSCharacteristics><BIOSCharacteristicsExt1>");
    put_slots(out, r.CharacteristicsExt1Texts);
    out.append("</BIOSCharacteristicsExt1><BIOSCharacteristicsExt2>");
    put_slots(out, r.CharacteristicsExt2Texts);
    out.append("</BIOSCharacteristicsExt2>");
    out.put("<SystemBiosMajorRelease>%ld</SystemBiosMajorRelease>"
            "\t\t<SystemBiosMinorRelease>%ld</SystemBiosMinorRelease>"
            "\t\t<EmbeddedControllerFwMajRelease>%ld</EmbeddedControllerFwMajRelease>"
            "\t\t<EmbeddedControllerFwMinRelease>%ld</EmbeddedControllerFwMinRelease>"
            "\t\t</BIOSInformation>\n",
            r.SystemBiosMajorRelease, r.SystemBiosMinorRelease, r.EmbeddedControllerFwMajRelease,
            r.EmbeddedControllerFwMinRelease);
}

namespace {

// BIOS characteristics (the qword at 0x0A). Bits 0 and 1 are reserved, bits
// 32 to 47 are reserved for the BIOS vendor and 48 to 63 for the system
// vendor: they show as their bit numbers.
constexpr model::Name kCharacteristics[] = {
    nullptr,
    nullptr,
    "Unknown",
    "BIOS Characteristics are not supported",
    "ISA is supported",
    "MCA is supported",
    "EISA is supported",
    "PCI is supported",
    "PC card (PCMCIA) is supported",
    "Plug and Play is supported",
    "APM is supported",
    "BIOS is upgradeable (Flash)",
    "BIOS shadowing is allowed",
    "VL-VESA is supported",
    "ESCD support is available",
    "Boot from CD is supported",
    "Selectable boot is supported",
    "BIOS ROM is socketed (e.g. PLCC or SOP socket)",
    "Boot from PC card (PCMCIA) is supported",
    "EDD specification is supported",
    "Int 13h - Japanese floppy for NEC 9800 1.2 MB (3.5\", 1K bytes/sector, 360 RPM) is "
    "supported",
    "Int 13h - Japanese floppy for Toshiba 1.2 MB (3.5\", 360 RPM) is supported",
    "Int 13h - 5.25\" / 360 KB floppy services are supported",
    "Int 13h - 5.25\" / 1.2 MB floppy services are supported",
    "Int 13h - 3.5\" / 720 KB floppy services are supported",
    "Int 13h - 3.5\" / 2.88 MB floppy services are supported",
    "Int 5h, print screen Service is supported",
    "Int 9h, 8042 keyboard services are supported",
    "Int 14h, serial services are supported",
    "Int 17h, printer services are supported",
    "Int 10h, CGA/Mono Video Services are supported",
    "NEC PC-98",
};

// Extension byte 1 (added in SMBIOS 2.1).
constexpr model::Name kCharacteristicsExt1[] = {
    "ACPI is supported",
    "USB Legacy is supported",
    "AGP is supported",
    "I2O boot is supported",
    "LS-120 SuperDisk boot is supported",
    "ATAPI ZIP drive boot is supported",
    "1394 boot is supported",
    "Smart battery is supported",
};

// Extension byte 2 (added in SMBIOS 2.3); bit 7 is reserved.
constexpr model::Name kCharacteristicsExt2[] = {
    "BIOS Boot Specification is supported",
    "Function key-initiated network service boot is supported",
    "Enable targeted content distribution",
    "UEFI Specification is supported",
    "SMBIOS table describes a virtual machine",
    "Manufacturing mode is supported",
    "Manufacturing mode is enabled",
    nullptr,
};

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;
constexpr uint64_t kGiB = 1024 * kMiB;

// The segment where the BIOS image starts, as an address, and the size of
// the image from there to the end of the first megabyte. Segment 0 means
// the BIOS has no image in the legacy address space (UEFI).
void starting_address(model::Decoder &d) {
    if (!d.has(0x06, 2)) return;
    const uint16_t segment = d.u16(0x06);
    if (segment == 0) return d.put_null("starting_address", "Starting Address", "Not Applicable");
    d.put_integer("starting_address", "Starting Address", uint64_t{segment} << 4, model::Unit::Hex);
    d.put_size("runtime_size_bytes", "Runtime Size", (0x10000u - segment) * uint64_t{16});
}

// The ROM size byte counts 64 KiB blocks minus one. From SMBIOS 3.1, 0xFF
// sends to Extended BIOS ROM Size at 0x18: bits 13:0 the size, bits 15:14
// its unit (MiB, GiB; 2 and 3 are reserved). A structure without the
// extended field keeps the older meaning of 0xFF, 16 MiB.
void rom_size(model::Decoder &d) {
    if (!d.has(0x09)) return;
    const uint8_t blocks = d.u8(0x09);
    if (blocks != 0xFF || !d.has(0x18, 2))
        return d.put_size("rom_size_bytes", "BIOS ROM Size", (blocks + uint64_t{1}) * 64 * kKiB);
    const uint16_t extended = d.u16(0x18);
    const uint64_t size = extended & 0x3FFFu;
    switch (extended >> 14) {
    case 0:
        return d.put_size("rom_size_bytes", "BIOS ROM Size", size * kMiB);
    case 1:
        return d.put_size("rom_size_bytes", "BIOS ROM Size", size * kGiB);
    default:
        return d.put_null("rom_size_bytes", "BIOS ROM Size", "Unknown");
    }
}

} // namespace

void describe_type0(model::Decoder &d) {
    d.string(0x04, "vendor", "Vendor");
    d.string(0x05, "version", "BIOS Version");
    starting_address(d);
    d.string(0x08, "release_date", "BIOS Release Date");
    rom_size(d); // with 0x18, Extended BIOS ROM Size (3.1)
    d.flags(0x0A, 8, "bios_characteristics", "BIOS Characteristics",
            model::bit_table(kCharacteristics));
    d.flags(0x12, 1, "bios_characteristics_extension_byte_1",
            "BIOS Characteristics Extension Byte 1", model::bit_table(kCharacteristicsExt1));
    d.flags(0x13, 1, "bios_characteristics_extension_byte_2",
            "BIOS Characteristics Extension Byte 2", model::bit_table(kCharacteristicsExt2));
    // Added in SMBIOS 2.4; 0xFF says the release is not given (for the
    // controller: no field-upgradeable embedded controller firmware).
    d.integer(0x14, 1, "system_bios_major_release", "System BIOS Major Release", model::Unit::None,
              {{0xFF, "Not Supported"}});
    d.integer(0x15, 1, "system_bios_minor_release", "System BIOS Minor Release", model::Unit::None,
              {{0xFF, "Not Supported"}});
    d.integer(0x16, 1, "embedded_controller_firmware_major_release",
              "Embedded Controller Firmware Major Release", model::Unit::None,
              {{0xFF, "Not Supported"}});
    d.integer(0x17, 1, "embedded_controller_firmware_minor_release",
              "Embedded Controller Firmware Minor Release", model::Unit::None,
              {{0xFF, "Not Supported"}});
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(0)

namespace veltrac {

extern constexpr TypeDescriptor kType0Descriptor{
    .type = 0,
    .name = "BIOS Information",
    .describe = describe_type0,
    .legacy = with_bit_rules(builtin<Type0Record, fill_type0, format_type0>(18), kBitRules),
};

} // namespace veltrac
