// SPDX-License-Identifier: MIT
// BIOS Information (type 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how a type 0 structure is decoded into a record, an XML fragment, a JSON object and a
// text block. Most tests assemble raw bytes with Fields, let table_of add the strings, and compare
// the whole output with an expectation built from a few overridden parts, so a stray tab or comma
// fails. Others call FillType0 or ParseBitFields directly and look at the record. A record must be
// filled before FormXMLString_Type0 formats it into the shared szXMLTags buffer. The XML
// expectations and the JSON and text ones follow different rules for absent fields, reserved units
// and unnamed bits, so a change to one set does not carry over to the other.
const std::vector<std::string> kStrings = {"Kestrel & Co <fw>", "BW24.1.07", "06/12/2008"};

// Each of these constants is the full content of one record slot, including the trailing newline.
// The tests use them both to compare single slots and, joined in ascending bit order, to build the
// expected fragment.
constexpr const char *kISA = "<ISA>ISA is supported</ISA>\n";
constexpr const char *kMCA = "<MCA>MCA is supported</MCA>\n";
constexpr const char *kPCI = "<PCI>PCI is supported</PCI>\n";
constexpr const char *kNEC = "<NECPC_98>NECPC_98 is supported</NECPC_98>\n";
constexpr const char *kACPI = "<ACPI>ACPI Supported</ACPI>\n";
constexpr const char *kSmartBattery = "<SmartBattery>Smart Battery supported</SmartBattery>\n";
constexpr const char *kBiosBoot = "<BIOSBoot>BIOS Boot Specification supported</BIOSBoot>\n";
constexpr const char *kNetworkBoot = "<NetworkServiceBoot>Function Key-Initiated Network Service "
                                     "boot supported</NetworkServiceBoot>\n";
constexpr const char *kTargeted = "<TargetedContentDistribution>Enable Targeted Content "
                                  "Distribution</TargetedContentDistribution>\n";

// The defaults describe what base(0) produces with kStrings when four zero release bytes follow,
// so a test overrides only what its own bytes change.
struct Bios {
    // The ampersand and the angle brackets are handled at different stages: the record already
    // holds "AND" in place of "&", while "<" and ">" become entities only in the document.
    std::string vendor = "Kestrel AND Co &lt;fw&gt;";
    std::string version = "BW24.1.07";
    std::string start = "e800h";
    std::string date = "06/12/2008";
    // From the default size byte 0x1F: (31 + 1) blocks of 64 KB make 2048 KB.
    std::string rom = "2048KB";
    std::string characteristics;
    std::string ext1;
    std::string ext2;
    // Order is system major, system minor, controller major, controller minor. Zero fits
    // structures that carry zero bytes there; a structure too short to hold the releases needs 255
    // in these places instead.
    int releases[4] = {0, 0, 0, 0};
};

std::string fragment(const Bios &b) {
    // The separators are uneven on purpose of an exact match: two tabs follow most scalar fields,
    // but none stand between the ROM size, the three characteristics blocks and the first release.
    // The characteristics strings go in verbatim, so they must bring their own newlines.
    return "<BIOSInformation>\t\t<VendorName>" + b.vendor + "</VendorName>\t\t<Version>" +
           b.version + "</Version>\t\t<StartingAddress>" + b.start +
           "</StartingAddress>\t\t<ReleaseDate>" + b.date + "</ReleaseDate>\t\t<ROMSize>" + b.rom +
           "</ROMSize><BIOSCharacteristics>" + b.characteristics +
           "</BIOSCharacteristics><BIOSCharacteristicsExt1>" + b.ext1 +
           "</BIOSCharacteristicsExt1><BIOSCharacteristicsExt2>" + b.ext2 +
           "</BIOSCharacteristicsExt2><SystemBiosMajorRelease>" + std::to_string(b.releases[0]) +
           "</SystemBiosMajorRelease>\t\t<SystemBiosMinorRelease>" + std::to_string(b.releases[1]) +
           "</SystemBiosMinorRelease>\t\t<EmbeddedControllerFwMajRelease>" +
           std::to_string(b.releases[2]) +
           "</EmbeddedControllerFwMajRelease>\t\t<EmbeddedControllerFwMinRelease>" +
           std::to_string(b.releases[3]) +
           "</EmbeddedControllerFwMinRelease>\t\t</BIOSInformation>\n";
}

// The fields up to the characteristics mask (offsets 0x04 to 0x11).
Fields base(uint64_t characteristics, uint16_t segment = 0xE800, uint8_t rom = 0x1F) {
    // String numbers 1, 2 and 3 pick vendor, version and date from kStrings. These are 14 bytes,
    // which with the 4-byte structure header give the 18-byte layout; whatever a test appends next
    // lands at offset 0x12.
    return Fields{1, 2}.u16(segment).u8(3).u8(rom).u64(characteristics);
}

TEST(BiosInformationTest, FullLayoutPrintsEveryField) {
    // Bits 4, 5, 7 and 31, and bits above 31 that have no texts.
    const uint64_t mask =
        (1ull << 4) | (1ull << 5) | (1ull << 7) | (1ull << 31) | (1ull << 32) | (1ull << 63);
    // The header, the 14 base bytes, two extension bytes and four releases add up to 24 bytes.
    // 0x81 sets bits 0 and 7 of the first extension byte, 0x07 sets bits 0 to 2 of the second.
    const std::vector<uint8_t> table =
        table_of(0, base(mask).u8(0x81).u8(0x07).bytes({2, 7, 0xFF, 0xFF}), kStrings);
    Bios b;
    b.characteristics = std::string(kISA) + kMCA + kPCI + kNEC;
    b.ext1 = std::string(kACPI) + kSmartBattery;
    b.ext2 = std::string(kBiosBoot) + kNetworkBoot + kTargeted;
    b.releases[0] = 2;
    b.releases[1] = 7;
    // A stored 0xFF prints as the number 255, the same output as for a release the structure does
    // not hold.
    b.releases[2] = 255;
    b.releases[3] = 255;
    EXPECT_EQ(fragments_of(table), fragment(b));

    const auto r = record_of<Type0Record>(table, 0);
    EXPECT_STREQ(r.VendorName, "Kestrel AND Co <fw>") << "records keep the text unescaped";
    EXPECT_STREQ(r.ReleaseDate, "06/12/2008");
    EXPECT_EQ(r.StartingAddress, 0xE800u);
    EXPECT_EQ(r.ROMSize, 2048);
    EXPECT_STREQ(r.CharacteristicsTexts[0], kISA);
    // Slots are packed, not indexed by bit: bit 31 is the fourth accepted bit set, so its text
    // sits in slot 3 and slot 4 stays empty.
    EXPECT_STREQ(r.CharacteristicsTexts[3], kNEC);
    EXPECT_STREQ(r.CharacteristicsTexts[4], "");
    EXPECT_STREQ(r.CharacteristicsExt1Texts[1], kSmartBattery);
    EXPECT_STREQ(r.CharacteristicsExt2Texts[2], kTargeted);
    EXPECT_EQ(r.SystemBiosMajorRelease, 2);
    EXPECT_EQ(r.EmbeddedControllerFwMinRelease, 255);
}

TEST(BiosInformationTest, OldestLayoutHasNoReleases) {
    // 18 bytes: no extension bytes and no releases, which print as 255 (not
    // supported), never as the upper half of the characteristics mask.
    const uint64_t mask = 0x0D0C0B0A'00000080ull;
    Bios b;
    b.characteristics = kPCI;
    // The upper half of the mask occupies the last four bytes of this structure as 0x0A, 0x0B,
    // 0x0C, 0x0D. Reading the releases back from the end would therefore print 10, 11, 12 and 13
    // instead of 255.
    std::fill(std::begin(b.releases), std::end(b.releases), 255);
    EXPECT_EQ(fragments_of(table_of(0, base(mask), kStrings)), fragment(b));
}

TEST(BiosInformationTest, ReleasesComeFromTheirOwnOffsetsWhateverTheLength) {
    struct Case {
        const char *name;
        // The name of a case is 18 plus the number of bytes here: a five-byte tail gives 23 bytes,
        // with the last one at offset 0x16, so three releases are present and the fourth falls
        // back to 255.
        Fields tail; // the bytes after the characteristics mask
        std::string ext1;
        std::string ext2;
        int releases[4];
    };
    const Case cases[] = {
        // Releases the structure is too short to hold are 255, not the bytes
        // that end it.
        {"19 bytes", Fields{0x01}, kACPI, "", {255, 255, 255, 255}},
        {"20 bytes", Fields{0x01, 0x02}, kACPI, kNetworkBoot, {255, 255, 255, 255}},
        {"21 bytes", Fields{0x01, 0x02, 4}, kACPI, kNetworkBoot, {4, 255, 255, 255}},
        {"23 bytes", Fields{0x01, 0x02, 4, 7, 1}, kACPI, kNetworkBoot, {4, 7, 1, 255}},
        // Longer structures (SMBIOS 3.1 and later): still 0x14 to 0x17, not
        // the Extended BIOS ROM Size that ends the structure.
        {"26 bytes", Fields{0x00, 0x00, 1, 2, 3, 4, 5, 6}, "", "", {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bios b;
        b.characteristics = kPCI;
        b.ext1 = c.ext1;
        b.ext2 = c.ext2;
        std::copy(std::begin(c.releases), std::end(c.releases), b.releases);
        // The ROM size byte stays at 0x1F, so in the 26-byte case the final bytes 5 and 6 must
        // change neither the size nor the releases.
        const Fields f = base(0x0D0C0B0A'00000080ull).bytes(c.tail.data());
        EXPECT_EQ(fragments_of(table_of(0, f, kStrings)), fragment(b));
    }
}

TEST(BiosInformationTest, StartingSegmentAndRomSize) {
    struct Case {
        uint16_t segment;
        uint8_t rom;
        const char *start;
        const char *size;
    };
    // The segment prints in lower-case hex without padding, so 0x00F0 becomes "f0h". The size is
    // (byte + 1) * 64 KB, and the addition must not wrap in eight bits: 0xFF gives 256 * 64 =
    // 16384 KB, not 0. At 18 bytes there is no extended size to turn to.
    const Case cases[] = {
        {0xE000, 0x0F, "e000h", "1024KB"},
        {0x00F0, 0x00, "f0h", "64KB"},
        {0x0000, 0xFF, "0h", "16384KB"},
        {0xFFFF, 0x01, "ffffh", "128KB"},
    };
    for (const Case &c : cases) {
        Bios b;
        b.start = c.start;
        b.rom = c.size;
        std::fill(std::begin(b.releases), std::end(b.releases), 255); // 18 bytes: none
        EXPECT_EQ(fragments_of(table_of(0, base(0, c.segment, c.rom), kStrings)), fragment(b))
            << c.start;
    }
}

TEST(BiosInformationTest, AbsentStringsPrintNotAvailable) {
    // 255 and 0 mean no string; 9 names none of the set.
    const Fields f = Fields{255, 0}.u16(0xE800).u8(9).u8(0x1F).u64(0);
    Bios b;
    // All three ways of naming no string end in the same text, including a number beyond the three
    // strings supplied.
    b.vendor = b.version = b.date = "Not Available";
    std::fill(std::begin(b.releases), std::end(b.releases), 255);
    EXPECT_EQ(fragments_of(table_of(0, f, kStrings)), fragment(b));
}

TEST(BiosInformationTest, RomSizeFFTakesTheExtendedSizeInKilobytes) {
    // From SMBIOS 3.1 (26 bytes), ROM size 0xFF sends to the word at 0x18:
    // bits 13:0 the size, bits 15:14 the unit (MB, GB; 2 and 3 reserved).
    struct Case {
        uint8_t rom;
        uint16_t extended;
        uint8_t length;
        const char *size;
    };
    // With unit 0 the size is multiplied by 1024, so 0x0020 gives 32 * 1024 = 32768 KB. With unit
    // 1 it is multiplied by 1048576, so 0x4002 gives 2 * 1048576 = 2097152 KB. 0x4800 would give
    // 2147483648, one more than a signed 32-bit integer can hold, and falls back to the 16384 KB
    // of the byte. An extended value of zero is taken as it stands and does not fall back.
    const Case cases[] = {
        {0xFF, 0x0020, 26, "32768KB"},
        {0xFF, 0x0010, 26, "16384KB"},
        {0xFF, 0x4002, 26, "2097152KB"},
        {0xFF, 0x47FF, 26, "2146435072KB"}, // 2047 GB, the largest the record holds
        {0xFF, 0x4800, 26, "16384KB"},      // 2048 GB: past the record's field
        {0xFF, 0x8010, 26, "16384KB"},      // reserved units keep the byte's reading
        {0xFF, 0xC010, 26, "16384KB"},
        {0xFF, 0x0000, 26, "0KB"},
        {0x0F, 0x4002, 26, "1024KB"},  // the word counts only for 0xFF
        {0xFF, 0x0020, 25, "16384KB"}, // a structure holding half the word
        {0xFF, 0x0020, 24, "16384KB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.extended) + " at length " + std::to_string(c.length));
        Fields f = base(0, 0xE800, c.rom).u8(0).u8(0).bytes({2, 7, 0xFF, 0xFF}).u16(c.extended);
        // Cutting the 22 field bytes to length minus the 4-byte header makes the structure end
        // early. At 25 bytes only the low half of the extended word remains, which must not be
        // used; the releases, ending at 0x17, are complete at all three lengths.
        const std::vector<uint8_t> bytes(f.data().begin(), f.data().begin() + (c.length - 4));
        Bios b;
        b.rom = c.size;
        b.releases[0] = 2;
        b.releases[1] = 7;
        // These match the 0xFF bytes stored at 0x16 and 0x17, not missing fields, since even the
        // shortest case here has 24 bytes.
        b.releases[2] = b.releases[3] = 255;
        EXPECT_EQ(fragments_of(table_of(0, Fields().bytes(bytes), kStrings)), fragment(b));
    }
}

TEST(BiosInformationTest, EachCharacteristicsBitPrintsItsText) {
    // Every text exactly as readers of the document expect it, odd
    // spellings included ("Fl0ppy", "servicres", "Upgradation").
    struct Case {
        size_t offset; // the mask (0x0A) or an extension byte (0x12, 0x13)
        unsigned bit;
        const char *text;
    };
    // The texts are written out here rather than taken from the decoder's own tables, so an edit
    // to a table shows up as a failure. They leave out the newline that the record adds to each.
    const Case cases[] = {
        {0x0A, 0, "Reserved"},
        {0x0A, 1, "Reserved"},
        {0x0A, 2, "<Characteristics>Unknown</Characteristics>"},
        {0x0A, 3, "<Characteristics>BIOS Characteristics not supported</Characteristics>"},
        {0x0A, 4, "<ISA>ISA is supported</ISA>"},
        {0x0A, 5, "<MCA>MCA is supported</MCA>"},
        {0x0A, 6, "<EISA>EISA is supported</EISA>"},
        {0x0A, 7, "<PCI>PCI is supported</PCI>"},
        {0x0A, 8, "<PCMCIA>PCMCIA is supported</PCMCIA>"},
        {0x0A, 9, "<PNP>PNP is supported</PNP>"},
        {0x0A, 10, "<APM>APM is supported</APM>"},
        {0x0A, 11, "<Upgradation>BIOS is upgradable</Upgradation>"},
        {0x0A, 12, "<Shadowing>BIOS Shadowing is allowed</Shadowing>"},
        {0x0A, 13, "<VL_VESA>VL_VESA is supported</VL_VESA>"},
        {0x0A, 14, "<ESCD>ESCD support is available</ESCD>"},
        {0x0A, 15, "<CD-BOOT>Boot from CD is supported</CD-BOOT>"},
        {0x0A, 16, "<SelectableBoot>Selectable Boot is supported</SelectableBoot>"},
        {0x0A, 17, "<Socket>BIOS ROM is Socketed</Socket>"},
        {0x0A, 18, "<PCMCIABoot>Boot from PC card(PCMCIA) is supported</PCMCIABoot>"},
        {0x0A, 19, "<EDD>EDD Specification is supported</EDD>"},
        {0x0A, 20,
         "<INT13h_20>INT13h - Japanese Floppy for NEC 9800 1.2mb is supported</INT13h_20>"},
        {0x0A, 21,
         "<INT13h_21>INT13h - Japanese Floppy for Toshiba 1.2mb is supported</INT13h_21>"},
        {0x0A, 22, "<INT13h_22>INT13h - 5.25*/360 KB Floppy services are supported</INT13h_22>"},
        {0x0A, 23, "<INT13h_23>INT13h - 5.25*/1.2 MB Floppy services are supported</INT13h_23>"},
        {0x0A, 24, "<INT13h_24>INT13h - 3.5*/720 KB Fl0ppy services are supported</INT13h_24>"},
        {0x0A, 25, "<INT13h_25>INT13h - 3.5*/2.88MB Floppy services are supported</INT13h_25>"},
        {0x0A, 26,
         "<PrintScreenService>INT5h, Print Screen services is supported</PrintScreenService>"},
        {0x0A, 27,
         "<KeyBoardService>INT9h, 8042 Keyboard services are supported</KeyBoardService>"},
        {0x0A, 28, "<SerialService>INT14h, Serial servicres are supported</SerialService>"},
        {0x0A, 29, "<PrinterService>INT17h, Printer services are supported</PrinterService>"},
        {0x0A, 30, "<VideoService>INT10h, CGA/Mono Video services are supported</VideoService>"},
        {0x0A, 31, "<NECPC_98>NECPC_98 is supported</NECPC_98>"},
        {0x12, 0, "<ACPI>ACPI Supported</ACPI>"},
        {0x12, 1, "<USBLegacy>USB Legacy is Supported</USBLegacy>"},
        {0x12, 2, "<AGP>AGP is Supported</AGP>"},
        {0x12, 3, "<I2OBoot>I2O Boot is supported</I2OBoot>"},
        {0x12, 4, "<LS-120Boot>LS-120 boot is supported</LS-120Boot>"},
        {0x12, 5, "<ATAPI>ATAPI ZIP Drive boot is supported</ATAPI>"},
        {0x12, 6, "<BootBy-1394>1394 boot is supported</BootBy-1394>"},
        {0x12, 7, "<SmartBattery>Smart Battery supported</SmartBattery>"},
        {0x13, 0, "<BIOSBoot>BIOS Boot Specification supported</BIOSBoot>"},
        {0x13, 1,
         "<NetworkServiceBoot>Function Key-Initiated Network Service boot "
         "supported</NetworkServiceBoot>"},
        {0x13, 2,
         "<TargetedContentDistribution>Enable Targeted Content "
         "Distribution</TargetedContentDistribution>"},
    };
    for (const Case &c : cases) {
        const uint64_t bit = 1ull << c.bit;
        // Only one bit is set in the whole structure, in the place the offset selects, and the
        // other two places get zero. The four zero releases complete the 24-byte layout.
        const Fields f = base(c.offset == 0x0A ? bit : 0)
                             .u8(c.offset == 0x12 ? static_cast<uint8_t>(bit) : 0)
                             .u8(c.offset == 0x13 ? static_cast<uint8_t>(bit) : 0)
                             .zeros(4);
        const auto r = record_of<Type0Record>(table_of(0, f, kStrings), 0);
        // As a lone bit takes the first free slot of its group, slot 0 is the place to look
        // whatever the bit number.
        const char *slot = c.offset == 0x0A   ? r.CharacteristicsTexts[0]
                           : c.offset == 0x12 ? r.CharacteristicsExt1Texts[0]
                                              : r.CharacteristicsExt2Texts[0];
        EXPECT_EQ(std::string(slot), std::string(c.text) + "\n")
            << "offset " << c.offset << " bit " << c.bit;
    }
}

TEST(BiosInformationTest, EveryBitSetGivesTheWholeLongFragment) {
    // The string set is empty, so the numbers 1, 2 and 3 written by base name nothing and vendor,
    // version and date print as not available.
    const std::vector<uint8_t> table = table_of(0, base(~0ull).u8(0xFF).u8(0xFF).zeros(4), {});
    std::string characteristics;
    // The decoder's tables hold the texts without newlines, so one is added per entry. With every
    // mask bit set, table order is also slot order.
    for (const char *entry : BiosCharacteristics) characteristics += std::string(entry) + "\n";
    std::string ext1;
    for (const char *entry : BIOSCharacteristicsExt1) ext1 += std::string(entry) + "\n";
    Bios b;
    b.vendor = b.version = b.date = "Not Available";
    b.characteristics = characteristics;
    b.ext1 = ext1;
    b.ext2 = std::string(kBiosBoot) + kNetworkBoot + kTargeted; // bits 3 to 7 have no texts
    const std::string expected = fragment(b);
    // This guards the last check of the test: the truncation to 2047 characters proves something
    // only if the full fragment is longer than that.
    ASSERT_GT(expected.size(), 2047u);
    EXPECT_EQ(fragments_of(table), expected) << "nothing is cut from the document";

    // The exported formatter fills the 2048-byte buffer as far as it goes.
    Type0Record r;
    std::vector<uint8_t> image = table;
    // 24 is the structure length: header 4, base fields 14, extension bytes 2, releases 4. The
    // record must be filled before the formatter runs, because the formatter reads nothing but the
    // record.
    FillType0(image.data(), static_cast<int32_t>(image.size()), 24, &r);
    FormXMLString_Type0(&r);
    // One of the 2048 bytes goes to the terminator, which leaves 2047 characters. The text is cut
    // there even if that is in the middle of an element.
    EXPECT_EQ(std::string(szXMLTags), expected.substr(0, 2047));
}

TEST(BiosInformationTest, DirectFillStartsFromAnEmptyRecord) {
    std::vector<uint8_t> image = table_of(0, base(1ull << 7).u8(0x01).u8(0), kStrings);
    Type0Record r;
    // Non-zero filler makes leftovers visible. Without the reset inside FillType0, the slots after
    // the last set bit would keep this filler and the checks for empty text below would fail.
    std::memset(&r, 0x7A, sizeof r); // whatever was there before
    FillType0(image.data(), static_cast<int32_t>(image.size()), 20, &r);
    EXPECT_STREQ(r.CharacteristicsTexts[0], kPCI);
    EXPECT_STREQ(r.CharacteristicsTexts[1], "");
    EXPECT_STREQ(r.CharacteristicsExt2Texts[0], "");
    EXPECT_EQ(r.SystemBiosMajorRelease, 255) << "20 bytes hold no release";
    EXPECT_EQ(r.EmbeddedControllerFwMajRelease, 255);

    // Lengths below the header read no field at all.
    Type0Record tiny;
    // The image still describes a 20-byte structure, so this shows that the length argument limits
    // what is read. Releases then take their 255 default, while the size is 0 and the strings are
    // empty.
    FillType0(image.data(), static_cast<int32_t>(image.size()), 2, &tiny);
    EXPECT_EQ(tiny.SystemBiosMajorRelease, 255);
    EXPECT_EQ(tiny.SystemBiosMinorRelease, 255);
    EXPECT_EQ(tiny.EmbeddedControllerFwMajRelease, 255);
    EXPECT_EQ(tiny.EmbeddedControllerFwMinRelease, 255);
    EXPECT_EQ(tiny.ROMSize, 0);
    EXPECT_STREQ(tiny.VendorName, "");
}

// ParseBitFields on its own, with a BIOS record as the target.
class BiosBitFieldsTest : public ::testing::Test {
protected:
    // ParseBitFields leaves slots without an accepted bit untouched, so the record has to start
    // zeroed for the tests to tell an unused slot from a written one.
    void SetUp() override { std::memset(&r, 0, sizeof r); }
    Type0Record r;
};

TEST_F(BiosBitFieldsTest, EachSetBitFillsTheNextSlot) {
    // The second argument is the field's offset in decimal: 10 is the mask at 0x0A, while 18 and
    // 19 are the extension bytes at 0x12 and 0x13. It decides which texts and which group of slots
    // are used.
    ParseBitFields((1u << 3) | (1u << 7), 10, 0, &r);
    EXPECT_STREQ(r.CharacteristicsTexts[0],
                 "<Characteristics>BIOS Characteristics not supported</Characteristics>\n");
    EXPECT_STREQ(r.CharacteristicsTexts[1], kPCI);
    for (size_t i = 2; i < 32; ++i) EXPECT_STREQ(r.CharacteristicsTexts[i], "") << "slot " << i;
}

TEST_F(BiosBitFieldsTest, BitsZeroAndOneAreThePlainReservedTexts) {
    ParseBitFields(0x3, 10, 0, &r);
    // These two entries carry no element tags, yet they take up slots like the others, so two
    // reserved bits push later texts back by two.
    EXPECT_STREQ(r.CharacteristicsTexts[0], "Reserved\n");
    EXPECT_STREQ(r.CharacteristicsTexts[1], "Reserved\n");
    EXPECT_STREQ(r.CharacteristicsTexts[2], "");
}

TEST_F(BiosBitFieldsTest, AllThirtyTwoBitsFillAllSlots) {
    ParseBitFields(0xFFFFFFFFull, 10, 0, &r);
    // With no gaps in the mask, slot number and bit number coincide, and the 32 accepted bits
    // exactly fill the 32 slots.
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(std::string(r.CharacteristicsTexts[i]),
                  std::string(BiosCharacteristics[i]) + "\n");
}

TEST_F(BiosBitFieldsTest, MasksWithoutAcceptedBitsWriteNothing) {
    struct Case {
        uint64_t value;
        int32_t offset;
    };
    // The offset must match a field's start exactly: 11 lies inside the mask but selects nothing.
    // 0xF8 sets just bits 3 to 7, none of which has a text at offset 19.
    const Case cases[] = {
        {0xFFFFFFFF00000000ull, 10}, // bits 32 to 63 are never examined
        {0xF8, 19},                  // extension byte 2 has texts for bits 0 to 2 only
        {0xFF, 20},                  // no rule behind extension byte 2
        {0xFF, 11},
    };
    for (const Case &c : cases) {
        ParseBitFields(c.value, c.offset, 0, &r);
        const Type0Record empty{};
        // Comparing the whole record also catches writes outside the text slots. The same record
        // is used through the loop without a reset, so a stray write in one case makes the
        // following ones fail too.
        EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0) << "offset " << c.offset;
    }
}

TEST_F(BiosBitFieldsTest, ExtensionBytesFillTheirOwnSlots) {
    ParseBitFields(0x81, 18, 0, &r);
    // 0x06 leaves bit 0 clear, so the text of bit 1 moves up into slot 0. The second call must not
    // disturb what the first one wrote, as the two groups are separate.
    ParseBitFields(0x06, 19, 0, &r);
    EXPECT_STREQ(r.CharacteristicsExt1Texts[0], kACPI);
    EXPECT_STREQ(r.CharacteristicsExt1Texts[1], kSmartBattery);
    EXPECT_STREQ(r.CharacteristicsExt1Texts[2], "");
    EXPECT_STREQ(r.CharacteristicsExt2Texts[0], kNetworkBoot);
    EXPECT_STREQ(r.CharacteristicsExt2Texts[1], kTargeted);
    EXPECT_STREQ(r.CharacteristicsTexts[0], "");
}

// The 1.1 fields of a structure at the SMBIOS 3.8 length (26 bytes): the ROM
// size byte 0xFF sends to Extended BIOS ROM Size at 0x18.
Fields bios38(uint8_t rom = 0xFF, uint16_t extended_rom = 0x0020, uint16_t segment = 0xE800) {
    // The values are picked to tell sources apart: the extended word 0x0020 means 32 MB while the
    // byte 0xFF alone means 16 MB, and the four releases all differ, so swapped fields show. 0x58
    // sets bits 3, 4 and 6. The 22 bytes here plus the header make 26.
    return Fields{1, 2}
        .u16(segment)
        .u8(3)
        .u8(rom)
        .u64((1ull << 4) | (1ull << 7) | (1ull << 11) | (1ull << 31) | (1ull << 48))
        .u8(0x81) // 0x12 ACPI, smart battery
        .u8(0x58) // 0x13 UEFI, virtual machine, manufacturing mode enabled
        .bytes({5, 17, 2, 3})
        .u16(extended_rom);
}

// The order matters, since bios38 refers to vendor, version and date as strings 1, 2 and 3.
const std::vector<std::string> kFirmwareStrings = {"Kestrel Firmware Inc.", "BW38.5.17",
                                                   "03/15/2024"};

// The JSON object of a structure of `length` bytes with the members given
// for the starting address, the ROM size and what follows the
// characteristics.
std::string bios_json(uint8_t length, const std::string &start, const std::string &rom,
                      const std::string &tail) {
    // The pieces passed in must supply their own commas: start and rom end with one, and tail
    // begins with one or is empty. The raw strings need the j delimiter because the text "(Flash)"
    // followed by a quote would end a plain raw string.
    return R"j({"handle":0,"type":0,"name":"BIOS Information","length":)j" +
           std::to_string(length) +
           R"j(,"vendor":"Kestrel Firmware Inc.","version":"BW38.5.17",)j" + start +
           R"j("release_date":"03/15/2024",)j" + rom +
           R"j("bios_characteristics":["ISA is supported","PCI is supported",)j"
           R"j("BIOS is upgradeable (Flash)","NEC PC-98","bit 48"])j" +
           tail + "}";
}

// The segment 0xE800 times 16 is 950272 (0xE8000). The runtime size is the distance from there to
// 1 MiB: 1048576 - 950272 = 98304.
constexpr const char *kE800 = R"j("starting_address":950272,"runtime_size_bytes":98304,)j";
// This follows the bytes 0x81, 0x58 and 5, 17, 2, 3 of bios38. The extended ROM size has no member
// of its own, so the same tail serves both the 26-byte and the 24-byte layout.
constexpr const char *kExtensionsAndReleases =
    R"j(,"bios_characteristics_extension_byte_1":["ACPI is supported","Smart battery is supported"],)j"
    R"j("bios_characteristics_extension_byte_2":["UEFI Specification is supported",)j"
    R"j("SMBIOS table describes a virtual machine","Manufacturing mode is enabled"],)j"
    R"j("system_bios_major_release":5,"system_bios_minor_release":17,)j"
    R"j("embedded_controller_firmware_major_release":2,)j"
    R"j("embedded_controller_firmware_minor_release":3)j";

TEST(BiosInformationFieldsTest, FullLayoutTakesTheExtendedRomSize) {
    // 32 * 1048576 = 33554432 shows that the extended word was used; the size byte alone would
    // give 16777216.
    EXPECT_EQ(json_of(table_of(0, bios38(), kFirmwareStrings)),
              bios_json(26, kE800, R"j("rom_size_bytes":33554432,)j", kExtensionsAndReleases));
}

// The text block of the 26-byte structure with its ROM size shown as `rom`.
std::string bios_text(const std::string &rom) {
    // Only the ROM size varies, so this suits structures from bios38 with the default segment and
    // kFirmwareStrings. The address is printed as a full physical address, 0xe8000, not as the
    // segment stored in the structure.
    return "Handle 0x0000, type 0 (BIOS Information), 26 bytes\n"
           "\tVendor: Kestrel Firmware Inc.\n"
           "\tBIOS Version: BW38.5.17\n"
           "\tStarting Address: 0xe8000\n"
           "\tRuntime Size: 96 KB\n"
           "\tBIOS Release Date: 03/15/2024\n"
           "\tBIOS ROM Size: " +
           rom +
           "\n"
           "\tBIOS Characteristics:\n"
           "\t\tISA is supported\n"
           "\t\tPCI is supported\n"
           "\t\tBIOS is upgradeable (Flash)\n"
           "\t\tNEC PC-98\n"
           "\t\tbit 48\n"
           "\tBIOS Characteristics Extension Byte 1:\n"
           "\t\tACPI is supported\n"
           "\t\tSmart battery is supported\n"
           "\tBIOS Characteristics Extension Byte 2:\n"
           "\t\tUEFI Specification is supported\n"
           "\t\tSMBIOS table describes a virtual machine\n"
           "\t\tManufacturing mode is enabled\n"
           "\tSystem BIOS Major Release: 5\n"
           "\tSystem BIOS Minor Release: 17\n"
           "\tEmbedded Controller Firmware Major Release: 2\n"
           "\tEmbedded Controller Firmware Minor Release: 3\n";
}

TEST(BiosInformationFieldsTest, TextBlock) {
    EXPECT_EQ(text_of(table_of(0, bios38(), kFirmwareStrings)), bios_text("32 MB"));
}

TEST(BiosInformationFieldsTest, OlderLayoutsStopAtTheirLength) {
    // Before SMBIOS 3.1 (24 bytes) a ROM size byte of 0xFF is 256 blocks of
    // 64 KiB; the 2.0 layout (18 bytes) ends with the characteristics.
    const std::vector<uint8_t> bytes = bios38().data();
    struct Case {
        uint8_t length;
        std::string tail;
    };
    // Members beyond the end of the structure are left out altogether: at 20 bytes the releases
    // disappear, and at 18 the extension lists do too. This differs from the XML fragment, which
    // prints 255 for missing releases and keeps the empty extension elements.
    const Case cases[] = {
        {24, kExtensionsAndReleases},
        {20, R"j(,"bios_characteristics_extension_byte_1":["ACPI is supported",)j"
             R"j("Smart battery is supported"],"bios_characteristics_extension_byte_2":)j"
             R"j(["UEFI Specification is supported","SMBIOS table describes a virtual machine",)j"
             R"j("Manufacturing mode is enabled"])j"},
        {18, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        Fields f;
        // The kept bytes are the same in all cases, so the structure length alone accounts for the
        // changed output. The expected ROM size is 256 * 65536 = 16777216.
        f.bytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + (c.length - 4)));
        EXPECT_EQ(json_of(table_of(0, f, kFirmwareStrings)),
                  bios_json(c.length, kE800, R"j("rom_size_bytes":16777216,)j", c.tail));
    }
}

TEST(BiosInformationFieldsTest, RomSizeAndItsExtendedUnits) {
    struct Case {
        uint8_t rom;
        uint16_t extended;
        const char *json; // the rom_size_bytes member
        const char *text; // its line
    };
    // The text uses the largest unit that divides the size evenly: 0xFE gives 255 * 64 = 16320 KB,
    // which is no whole number of MB, and 16383 MB is no whole number of GB. The byte count needs
    // 64 bits, as 16383 GB is 17591112302592. Reserved units give null here, while the XML
    // fragment falls back to the size byte.
    const Case cases[] = {
        {0x00, 0x4002, R"j("rom_size_bytes":65536,)j", "64 KB"}, // the extended word unused
        {0x0F, 0x0000, R"j("rom_size_bytes":1048576,)j", "1 MB"},
        {0xFE, 0x0000, R"j("rom_size_bytes":16711680,)j", "16320 KB"},
        {0xFF, 0x0010, R"j("rom_size_bytes":16777216,)j", "16 MB"},
        {0xFF, 0x3FFF, R"j("rom_size_bytes":17178820608,)j", "16383 MB"},
        {0xFF, 0x4002, R"j("rom_size_bytes":2147483648,)j", "2 GB"},
        {0xFF, 0x7FFF, R"j("rom_size_bytes":17591112302592,)j", "16383 GB"},
        {0xFF, 0x8010, R"j("rom_size_bytes":null,)j", "Unknown"}, // reserved units
        {0xFF, 0xC001, R"j("rom_size_bytes":null,)j", "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rom) + "/" + std::to_string(c.extended));
        const std::vector<uint8_t> table = table_of(0, bios38(c.rom, c.extended), kFirmwareStrings);
        // The tail stays the same for every case, which shows that the size fields influence no
        // other member.
        EXPECT_EQ(json_of(table), bios_json(26, kE800, c.json, kExtensionsAndReleases));
        EXPECT_EQ(text_of(table), bios_text(c.text));
    }
}

TEST(BiosInformationFieldsTest, SpecialValuesAreNull) {
    // Segment 0 (no image in the legacy address space, UEFI) has no address
    // and no runtime size; 0xFF releases are not supported; string 0 names
    // no string.
    Fields f = Fields{1, 0}.u16(0).u8(0).u8(0x0F).u64(1ull << 3).u8(0).u8(0).bytes(
        {0xFF, 0xFF, 0xFF, 0xFF});
    const std::vector<uint8_t> table = table_of(0, f, kFirmwareStrings);
    // The address is null, but the runtime size is missing entirely, with no member and no text
    // line. Extension bytes that are present but zero give an empty list, or "None" in the text,
    // unlike those past the end of the structure, which are omitted. The size byte 0x0F gives 16 *
    // 65536 = 1048576.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":0,"name":"BIOS Information","length":24,)j"
              R"j("vendor":"Kestrel Firmware Inc.","version":null,"starting_address":null,)j"
              R"j("release_date":null,"rom_size_bytes":1048576,)j"
              R"j("bios_characteristics":["BIOS Characteristics are not supported"],)j"
              R"j("bios_characteristics_extension_byte_1":[],)j"
              R"j("bios_characteristics_extension_byte_2":[],)j"
              R"j("system_bios_major_release":null,"system_bios_minor_release":null,)j"
              R"j("embedded_controller_firmware_major_release":null,)j"
              R"j("embedded_controller_firmware_minor_release":null})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 0 (BIOS Information), 24 bytes\n"
                              "\tVendor: Kestrel Firmware Inc.\n"
                              "\tBIOS Version: Not Specified\n"
                              "\tStarting Address: Not Applicable\n"
                              "\tBIOS Release Date: Not Specified\n"
                              "\tBIOS ROM Size: 1 MB\n"
                              "\tBIOS Characteristics:\n"
                              "\t\tBIOS Characteristics are not supported\n"
                              "\tBIOS Characteristics Extension Byte 1: None\n"
                              "\tBIOS Characteristics Extension Byte 2: None\n"
                              "\tSystem BIOS Major Release: Not Supported\n"
                              "\tSystem BIOS Minor Release: Not Supported\n"
                              "\tEmbedded Controller Firmware Major Release: Not Supported\n"
                              "\tEmbedded Controller Firmware Minor Release: Not Supported\n");
}

TEST(BiosInformationFieldsTest, EveryCharacteristicsBitIsNamedOrNumbered) {
    // Reserved bits 0 and 1, the vendors' bits 32 to 63 and bit 7 of
    // extension byte 2 show as their numbers.
    const Fields f = Fields{0, 0}.u16(0xF000).u8(0).u8(0).u64(~0ull).u8(0xFF).u8(0xFF);
    // Bits appear in ascending order, and the reserved ones keep their place as numbers. The
    // backslashes before the inch marks are part of the raw strings, since the JSON output has to
    // escape those quotes.
    std::string bits =
        R"j("bit 0","bit 1","Unknown","BIOS Characteristics are not supported",)j"
        R"j("ISA is supported","MCA is supported","EISA is supported",)j"
        R"j("PCI is supported","PC card (PCMCIA) is supported",)j"
        R"j("Plug and Play is supported","APM is supported",)j"
        R"j("BIOS is upgradeable (Flash)","BIOS shadowing is allowed",)j"
        R"j("VL-VESA is supported","ESCD support is available",)j"
        R"j("Boot from CD is supported","Selectable boot is supported",)j"
        R"j("BIOS ROM is socketed (e.g. PLCC or SOP socket)",)j"
        R"j("Boot from PC card (PCMCIA) is supported",)j"
        R"j("EDD specification is supported",)j"
        R"j("Int 13h - Japanese floppy for NEC 9800 1.2 MB (3.5\", 1K bytes/sector, 360 RPM) is supported",)j"
        R"j("Int 13h - Japanese floppy for Toshiba 1.2 MB (3.5\", 360 RPM) is supported",)j"
        R"j("Int 13h - 5.25\" / 360 KB floppy services are supported",)j"
        R"j("Int 13h - 5.25\" / 1.2 MB floppy services are supported",)j"
        R"j("Int 13h - 3.5\" / 720 KB floppy services are supported",)j"
        R"j("Int 13h - 3.5\" / 2.88 MB floppy services are supported",)j"
        R"j("Int 5h, print screen Service is supported",)j"
        R"j("Int 9h, 8042 keyboard services are supported",)j"
        R"j("Int 14h, serial services are supported",)j"
        R"j("Int 17h, printer services are supported",)j"
        R"j("Int 10h, CGA/Mono Video Services are supported","NEC PC-98")j";
    // Each entry brings its leading comma, so the list continues straight after bit 31. These bits
    // are listed here, whereas the XML fragment leaves them out.
    for (int bit = 32; bit < 64; ++bit) bits += ",\"bit " + std::to_string(bit) + "\"";
    // No strings are supplied and the string numbers are 0, so the three text members are null.
    // Segment 0xF000 gives address 983040, which is 65536 bytes below 1 MiB. At 20 bytes the
    // structure holds no releases, so the object ends with the second extension list.
    EXPECT_EQ(json_of(table_of(0, f)),
              R"j({"handle":0,"type":0,"name":"BIOS Information","length":20,)j"
              R"j("vendor":null,"version":null,"starting_address":983040,)j"
              R"j("runtime_size_bytes":65536,"release_date":null,"rom_size_bytes":65536,)j"
              R"j("bios_characteristics":[)j" +
                  bits +
                  R"j(],"bios_characteristics_extension_byte_1":["ACPI is supported",)j"
                  R"j("USB Legacy is supported","AGP is supported","I2O boot is supported",)j"
                  R"j("LS-120 SuperDisk boot is supported","ATAPI ZIP drive boot is supported",)j"
                  R"j("1394 boot is supported","Smart battery is supported"],)j"
                  R"j("bios_characteristics_extension_byte_2":[)j"
                  R"j("BIOS Boot Specification is supported",)j"
                  R"j("Function key-initiated network service boot is supported",)j"
                  R"j("Enable targeted content distribution","UEFI Specification is supported",)j"
                  R"j("SMBIOS table describes a virtual machine",)j"
                  R"j("Manufacturing mode is supported","Manufacturing mode is enabled",)j"
                  R"j("bit 7"]})j");
}

} // namespace
} // namespace veltrac::testing
