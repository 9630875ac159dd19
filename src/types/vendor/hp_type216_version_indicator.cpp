// SPDX-License-Identifier: MIT
// HP/HPE Version Indicator (HP type 216, ProLiant Gen8 and later): one
// firmware component and its version, the version's 12 bytes laid out in
// one of several formats that the record names.

#include "types/vendor/vendor.hpp"

#include <string>

namespace veltrac {

namespace {

// Renders a firmware component's type, names and version data as fields. describe_fields reads the
// format byte at 0x08 and passes it to a temporary Version, which reads the raw bytes from 0x09 on
// through the same decoder and builds its text in one string. That text is copied into the
// decoder's scratch memory before it is emitted, because the string is local. The descriptor at
// the end ties this to type 216, with accepts as its check on the server generation.
constexpr model::Name kFirmwareTypes[] = {
    "Reserved",
    "System ROM",
    "Redundant System ROM",
    "System ROM Bootblock",
    "Power Management Controller Firmware",
    "Power Management Controller Firmware Bootloader",
    "SL Chassis Firmware",
    "SL Chassis Firmware Bootloader",
    "Hardware PAL/CPLD",
    "SPS Firmware (ME Firmware)",
    "SL Chassis PAL/CPLD",
    "Compatibility Support Module (CSM)",
    "APML",
    "Smart Storage Battery (Megacell) Firmware",
    "Trusted Module (TPM or TCM) Firmware Version",
    "NVMe Backplane Firmware",
    "Intelligent Provisioning",
    "SPI Descriptor Version",
    "Innovation Engine Firmware (IE Firmware)",
    "UMB Backplane Firmware",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "EL Chassis Abstraction Revision",
    "EL Chassis Firmware Revision",
    "EL Chassis PAL/CPLD",
    "EL Cartride Abstraction Revision",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Embedded Video Controller",
    "PCIe Riser Programmable Logic Device",
    "PCIe cards that contain a CPLD",
    "Intel NVMe VROC",
    "Intel SATA VROC",
    "Intel SPS Firmware",
    "Secondary System Programmable Logic Device",
    "CPU Mezzanine Board CPLD",
    "Intel Artic Sound -M Accelerator Models Firmware",
    "Ampere System Control Processor (SCP - PMPro+SMPro)",
    "Intel CFR information",
    "OCP cards",
    "DC-SCM CPLD",
    "Power Distribution Board CPLD",
    "PCIe Switch Board CPLD",
    "Sideband Board CPLD",
};
// The names above cover 0x0000 to 0x003F by position, so a name appended there must also move the
// start of this range.
constexpr model::EnumEntry kFirmwareTypesPast[] = {{0x0040, "Reserved", 0xFFFF}};

constexpr model::Name kFormats[] = {
    "No Version Data",
    "PAL/CPLD revision",
    "nibble major.minor",
    "Reserved",
    "nibble major.minor + 7-bit patch",
    "generation-dependent",
    "byte high.low",
    "version with date (v)",
    "two words",
    "two bytes + word",
    "four bytes with Build",
    "two words + dword",
    "four words",
    "single byte",
    "four bytes",
    "four words with date",
    "four characters + two digits",
    "dword in hex",
    "byte.byte (space padded)",
};
// The positional names end at 0x12; a new format needs a name there, a case in Version::text and a
// later start here.
constexpr model::EnumEntry kFormatsPast[] = {{0x13, "Reserved", 0xFF}};

// The version text of the 12 bytes at 0x09 in `format`.
class Version {
public:
    explicit Version(const model::Decoder &d) : d_(d) {}

    // Builds on s_ without clearing it, so an instance serves for one call: a second one would
    // append to the first text.
    std::string text(uint8_t format) {
        switch (format) {
        case 0:
            return "No Version Data";
        case 1: // a PAL/CPLD revision, and its build when bit 7 marks one
            // Bit 7 is masked off the revision: b(1) = 0x85 gives 0x05, and with b(0) = 0x83 the
            // text becomes "0x05 B.0x03".
            hex2(b(1) & 0x7F);
            if ((b(0) & 0x80) != 0) {
                s_ += " B.";
                hex2(b(0) & 0x7F);
            }
            return s_;
        case 2:
            return dec(b(0) >> 4).put('.').dec(b(0) & 0xF).s_;
        case 4:
            return nibbles();
        case 5:
            return generation_dependent();
        case 6:
            // The major number is in the second byte: bytes 3 and 2 give 2.3.
            return dec(b(1)).put('.').dec(b(0)).s_;
        case 7:
            // Bytes 2, 5, 3, 9 and the word 2021 give "v2.05 (03/09/2021)".
            put('v').dec(b(0)).put('.').dec2(b(1)).put(" (").dec2(b(2)).put('/').dec2(b(3));
            return put('/').dec(w(4)).put(')').s_;
        case 8:
            return dec(w(4)).put('.').dec(w(0)).s_;
        case 9:
            return dec(b(0)).put('.').dec(b(1)).put('.').dec(w(2)).s_;
        case 10:
            return dec(b(0)).put('.').dec(b(1)).put('.').dec(b(2)).put(" Build ").dec(b(3)).s_;
        case 11: // the dword is a signed number
            dec(w(2)).put('.').dec(w(0)).put(' ');
            // Without the cast 0xFFFFFFFF would print as 4294967295, not as -1.
            s_ += std::to_string(static_cast<int32_t>(dw(4)));
            return s_;
        case 12:
            return dec(w(0)).put('.').dec(w(2)).put('.').dec(w(4)).put('.').dec(w(6)).s_;
        case 13:
            return dec(b(0)).s_;
        case 14:
            return dec(b(0)).put('.').dec(b(1)).put('.').dec(b(2)).put('.').dec(b(3)).s_;
        case 15:
            dec(w(0)).put('.').dec(w(2)).put('.').dec(w(4)).put('.').dec(w(6));
            return put(" (").dec2(b(8)).put('/').dec2(b(9)).put('/').dec(w(10)).put(')').s_;
        case 16:
            // An unprintable byte becomes a dot, so this part keeps its four characters.
            for (size_t i = 0; i < 4; ++i) s_ += printable(b(i));
            return put('.').dec(b(4)).dec(b(5)).s_;
        case 17:
            // Walks from the highest nibble down and keeps leading zeros: 0x1A2B gives 00001A2B.
            for (int shift = 28; shift >= 0; shift -= 4) s_ += kHex[(dw(0) >> shift) & 0xF];
            return s_;
        case 18:
            dec(b(0)).put('.');
            // A space, not a zero, pads the minor number: 2 and 5 give "2. 5".
            if (b(1) < 10) s_ += ' ';
            return dec(b(1)).s_;
        default:
            return "Reserved";
        }
    }

private:
    static constexpr char kHex[] = "0123456789ABCDEF";

    // Format 5 changed its layout with the generation.
    std::string generation_dependent() {
        // The format byte alone does not settle this layout, so the generation is worked out from
        // the whole view.
        const vendor::Generation g = vendor::generation_of(d_.view());
        if (g == vendor::Generation::G9) return nibbles();
        if (g == vendor::Generation::G10 || g == vendor::Generation::G10Plus) {
            // The low nibbles of bytes 1, 3, 5 and 6 carry the four parts: 0x02, 0x01, 0x04 and
            // 0x00 give 2.1.4.0.
            dec(b(1) & 0xF).put('.').dec(b(3) & 0xF).put('.').dec(b(5) & 0xF);
            return put('.').dec(b(6) & 0xF).s_;
        }
        return "Reserved";
    }
    // Serves format 4, and format 5 on Gen9. Bytes 0x25 and 0x83 give 2.5.3, as bit 7 of the
    // second is dropped.
    std::string nibbles() {
        return dec(b(0) >> 4).put('.').dec(b(0) & 0xF).put('.').dec(b(1) & 0x7F).s_;
    }
    static char printable(uint8_t c) { return c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : '.'; }

    // Offsets given to b, w and dw count from the start of the version data, not of the record.
    // Format 15 reaches furthest: w(10) ends at 0x14, within the descriptor's min_length of 0x17.
    uint8_t b(size_t i) const { return d_.u8(0x09 + i); }
    uint16_t w(size_t i) const { return d_.u16(0x09 + i); }
    uint32_t dw(size_t i) const { return d_.u32(0x09 + i); }
    // Widening to uint64_t makes a byte print as a number; appended to the string directly, it
    // would become a character.
    Version &dec(uint64_t v) {
        s_ += std::to_string(v);
        return *this;
    }
    // Pads to at least two digits and cuts nothing: 5 gives 05, 2021 stays 2021.
    Version &dec2(uint64_t v) {
        if (v < 10) s_ += '0';
        return dec(v);
    }
    void hex2(uint8_t v) {
        s_ += "0x";
        s_ += kHex[v >> 4];
        s_ += kHex[v & 0xF];
    }
    Version &put(char c) {
        s_ += c;
        return *this;
    }
    Version &put(const char *text) {
        s_ += text;
        return *this;
    }

    // Only a reference, so the decoder must outlive this object.
    const model::Decoder &d_;
    std::string s_;
};

void describe_fields(model::Decoder &d) {
    d.enumeration(0x04, 2, "firmware_type", "Firmware Type",
                  model::enum_table(kFirmwareTypes, kFirmwareTypesPast));
    d.string(0x06, "firmware_name", "Firmware Name String");
    d.string(0x07, "firmware_version", "Firmware Version String");
    d.enumeration(0x08, 1, "version_data_format", "Version Data Format",
                  model::enum_table(kFormats, kFormatsPast));
    const std::string version = Version(d).text(d.u8(0x08));
    // No terminator is written, so the length has to go along with the pointer.
    char *text = d.scratch(version.size());
    for (size_t i = 0; i < version.size(); ++i) text[i] = version[i];
    d.put_text("version_data", "Version Data", {text, version.size()});
    if (d.u16(0x15) != 0) d.integer(0x15, 2, "unique_id", "Unique ID", model::Unit::Hex);
}

// Relies on the Generation values ascending with age, oldest first.
bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G8;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType216Descriptor{
    .type = 216,
    .vendor = "HP/HPE",
    .name = "Version Indicator",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x17,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
