// BIOS Information (type 0): the firmware's vendor, version and date, where
// it sits and how large its ROM is, what it supports, and its release
// numbers.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// The byte `back` places before the end of the formatted area; bytes before
// the structure's start read as zero.
uint8_t byte_before_end(const Structure &s, uint32_t back) {
    return s.length() >= back ? s.u8(s.length() - back) : 0;
}

// The characteristics slots, each text already ending with its newline.
template <size_t Slots, size_t N>
void put_slots(Xml &out, const char (&slots)[Slots][N]) {
    for (const auto &slot : slots) out.append(field_text(slot));
}

} // namespace

void fill_type0(const Structure &s, Type0Record &r) {
    // The release numbers are taken from the last four bytes of the
    // formatted area, whatever its length: in the 24-byte layout these are
    // 0x14 to 0x17, where the system BIOS and embedded controller releases
    // are kept.
    r.SystemBiosMajorRelease = byte_before_end(s, 4);
    r.SystemBiosMinorRelease = byte_before_end(s, 3);
    r.EmbeddedControllerFwMajRelease = byte_before_end(s, 2);
    r.EmbeddedControllerFwMinRelease = byte_before_end(s, 1);

    string_field(s, 0x04, r.VendorName, Absent::NotAvailableLookedUp);
    string_field(s, 0x05, r.Version, Absent::NotAvailableLookedUp);
    if (s.has(0x06)) r.StartingAddress = s.u16(0x06); // segment
    string_field(s, 0x08, r.ReleaseDate, Absent::NotAvailableLookedUp);
    if (s.has(0x09)) r.ROMSize = (s.u8(0x09) + 1) * 64;        // in 64 KB blocks, minus one
    if (s.has(0x0A)) ParseBitFields(s.u64(0x0A), 0x0A, 0, &r); // 8 bytes, 0x0A to 0x11
    // Characteristics extension bytes; bytes behind them have no texts.
    if (s.has(0x12)) ParseBitFields(s.u8(0x12), 0x12, 0, &r);
    if (s.has(0x13)) ParseBitFields(s.u8(0x13), 0x13, 0, &r);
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type0(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(0)
