// SPDX-License-Identifier: MIT
// Cache (type 7).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The ampersand becomes AND in the record and in the document alike, whereas the angle brackets
// are kept in the record and escaped only in the document.
const std::vector<std::string> kStrings = {"CPU1 <L2> & more"};

// The defaults are what full_bytes() must decode to, so a test changes just the members affected
// by the bytes it patches. The socket text is already in its escaped form.
struct Cache {
    std::string socket = "CPU1 &lt;L2&gt; AND more";
    std::string supported = "<Type1>UnKnown</Type1><Type5>Synchronous</Type5>";
    std::string current = "<Type5>Synchronous</Type5>";
    unsigned speed = 15;
    std::string ecc = "Single-bit ECC";
    std::string type = "Unified";
    std::string associativity = "8-Way Set-Associative";
    std::string level = "L2 Cache";
    std::string socketed = "Cache not Socketed";
    std::string location = "Internal";
    std::string enabled = "Enabled";
    std::string mode = "Write Back";
    std::string max_granularity = "64K Granularity";
    // Sizes are counts of the granularity next to them, not kilobytes: 32 units of 64K make 2048K,
    // while 512 units of 1K are 512K.
    unsigned max_size = 32;
    std::string installed_granularity = "1K Granularity";
    unsigned installed_size = 512;
};

// Expected document text, compared exactly. The spacing is uneven and has to stay so: two tabs
// stand before the closing InstalledCache tag but none before the closing MaxCacheSize tag. Texts
// are inserted as given, so escaping is up to the caller.
std::string fragment(const Cache &c) {
    return "<CacheInformation>\t\t<SocketDesignation>" + c.socket +
           "</SocketDesignation>\t\t<SupportedSRAMType>" + c.supported +
           "</SupportedSRAMType>\t\t<CurrentSRAMType>" + c.current +
           "</CurrentSRAMType>\t\t<CacheSpeed>" + std::to_string(c.speed) +
           " ns</CacheSpeed>\t\t<ErrorCorrectionType>" + c.ecc +
           "</ErrorCorrectionType>\t\t<SystemCacheType>" + c.type +
           "</SystemCacheType>\t\t<Associativity>" + c.associativity +
           "</Associativity>\t\t<CacheConfiguration>\t\t<CacheLevel>" + c.level +
           "</CacheLevel>\t\t<CacheSocketed>" + c.socketed + "</CacheSocketed>\t\t<Location>" +
           c.location + "</Location>\t\t<Enabled>" + c.enabled + "</Enabled>\t\t<OperationMode>" +
           c.mode + "</OperationMode>\t\t</CacheConfiguration>\t\t<MaxCacheSize>\t\t<Granularity>" +
           c.max_granularity + "</Granularity>\t\t<Size>" + std::to_string(c.max_size) +
           "</Size></MaxCacheSize>\t\t<InstalledCache>\t\t<Granularity>" + c.installed_granularity +
           "</Granularity>\t\t<Size>" + std::to_string(c.installed_size) +
           "</Size>\t\t</InstalledCache></CacheInformation>";
}

// The formatted area after the header of the 19-byte layout.
std::vector<uint8_t> full_bytes() {
    // Index 0 is the socket string number and lies at structure offset 4, so index plus 4 gives
    // the offsets the tests use: the configuration word is at 0x05, the associativity at 0x12. The
    // 15 bytes and the 4-byte header make the 19. The configuration word stores the level less
    // one, so 1 in its low three bits is level 2.
    return Fields{1}
        .u16(0x0181) // level 2, internal, enabled, write back
        .u16(0x8020) // maximum: 32 units of 64 KB
        .u16(0x0200) // installed: 512 units of 1 KB
        .u16(0x0022) // supported SRAM: unknown, synchronous
        .u16(0x0020) // current SRAM: synchronous
        .u8(15)      // ns
        .u8(5)       // single-bit ECC
        .u8(5)       // unified
        .u8(7)       // 8-way set-associative
        .data();
}

// Takes the full bytes, patches one field and then cuts to length, so a patch may touch a field
// that a short length drops again. Both length and offset count from the start of the structure,
// header included. An offset of 0 means no patch; any other must lie from 4 to 0x12, or to 0x11
// for a word, as the index is offset - 4.
std::vector<uint8_t> cache_table(size_t length, size_t offset = 0, uint16_t word = 0,
                                 bool is_word = false) {
    std::vector<uint8_t> bytes = full_bytes();
    if (offset != 0) {
        // Low byte first: with_word(0x05, 0x0329) puts 0x29 at index 1 and 0x03 at index 2. With
        // is_word false the next byte keeps its default, so a one-byte code leaves its neighbour
        // alone.
        bytes[offset - 4] = static_cast<uint8_t>(word);
        if (is_word) bytes[offset - 3] = static_cast<uint8_t>(word >> 8);
    }
    bytes.resize(length - 4);
    return table_of(7, Fields().bytes(bytes), kStrings);
}

std::vector<uint8_t> with_word(size_t offset, uint16_t word) {
    return cache_table(19, offset, word, true);
}
std::vector<uint8_t> with_byte(size_t offset, uint8_t byte) {
    return cache_table(19, offset, byte, false);
}

TEST(CacheTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = cache_table(19);
    EXPECT_EQ(fragments_of(table), fragment(Cache{}));

    const auto r = record_of<Type7Record>(table, 7);
    EXPECT_STREQ(r.SocketDesignation, "CPU1 <L2> AND more") << "records keep the text unescaped";
    EXPECT_STREQ(r.CacheConfiguration.CacheLevel, "L2 Cache");
    EXPECT_STREQ(r.CacheConfiguration.OperationMode, "Write Back");
    EXPECT_STREQ(r.MaxCacheSize.Granularity, "64K Granularity");
    EXPECT_EQ(r.MaxCacheSize.Size, 32u);
    EXPECT_STREQ(r.InstalledCache.Granularity, "1K Granularity");
    EXPECT_EQ(r.InstalledCache.Size, 512u);
    EXPECT_STREQ(r.SupportedSRAMType, "<Type1>UnKnown</Type1><Type5>Synchronous</Type5>");
    EXPECT_EQ(r.CacheSpeed, 15u);
    EXPECT_STREQ(r.Associativity, "8-Way Set-Associative");
}

TEST(CacheTest, ShorterLayoutsLeaveLaterFieldsEmpty) {
    // 15 bytes: the 2.0 layout, up to the current SRAM type; the speed and
    // the three codes came later, one byte each.
    Cache c15;
    c15.speed = 0;
    c15.ecc = c15.type = c15.associativity = "";
    // Each layout is a copy of the shorter one plus its new fields, so the assignments have to
    // stay in this order. At 18 bytes the error correction at 0x10 and the type at 0x11 are
    // inside, while the associativity at 0x12 is not.
    Cache c16 = c15;
    c16.speed = 15;
    Cache c18 = c16;
    c18.ecc = "Single-bit ECC";
    c18.type = "Unified";
    const std::pair<size_t, Cache> cases[] = {{15, c15}, {16, c16}, {18, c18}};
    for (const auto &[length, expected] : cases)
        EXPECT_EQ(fragments_of(cache_table(length)), fragment(expected)) << length << " bytes";
}

TEST(CacheTest, ConfigurationWordGivesFiveTexts) {
    struct Case {
        uint16_t word;
        const char *level;
        const char *socketed;
        const char *location;
        const char *enabled;
        const char *mode;
    };
    // Bits 0 to 2 are the level less one, bit 3 the socket, bits 5 and 6 the location, bit 7
    // enabled, bits 8 and 9 the mode. 0x0329 splits into level 1 + 1 = 2, bit 3 set, location 1
    // (External), bit 7 clear and mode 3 (Unknown).
    const Case cases[] = {
        {0x0180, "L1 Cache", "Cache not Socketed", "Internal", "Enabled", "Write Back"},
        {0x0329, "L2 Cache", "Cache Socketed", "External", "Disabled", "Unknown"},
        {0x0062, "L3 Cache", "Cache not Socketed", "UnKnown", "Disabled", "Write Through"},
        // The 26-character mode text is cut to the field's 24 characters.
        {0x0247, "L8 Cache", "Cache not Socketed", "Reserved", "Disabled",
         "Varies with memory addre"},
        // Bit 4 and bits 10 to 15 are not used.
        {0xFC10, "L1 Cache", "Cache not Socketed", "Internal", "Disabled", "Write Through"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type7Record>(with_word(0x05, c.word), 7);
        SCOPED_TRACE(c.word);
        EXPECT_STREQ(r.CacheConfiguration.CacheLevel, c.level);
        EXPECT_STREQ(r.CacheConfiguration.CacheSocketed, c.socketed);
        EXPECT_STREQ(r.CacheConfiguration.Location, c.location);
        EXPECT_STREQ(r.CacheConfiguration.Enabled, c.enabled);
        EXPECT_STREQ(r.CacheConfiguration.OperationMode, c.mode);
    }
}

TEST(CacheTest, SizeWordsGiveGranularityAndUnitCount) {
    struct Case {
        uint16_t word;
        const char *granularity;
        unsigned size;
        const char *installed_granularity; // a zero installed word differs
    };
    // Bit 15 chooses the granularity and the lower 15 bits count units: 0x8020 is 0x20 = 32 units
    // of 64K. The blank granularity of the installed size depends on the whole word being 0;
    // 0x8000 also counts no units but keeps 64K. 0xFFFF is an ordinary count of 32767 here, as the
    // 19-byte layout has no Size 2.
    const Case cases[] = {
        {0x0200, "1K Granularity", 512, "1K Granularity"},
        {0x8020, "64K Granularity", 32, "64K Granularity"},
        {0x7FFF, "1K Granularity", 32767, "1K Granularity"},
        {0xFFFF, "64K Granularity", 32767, "64K Granularity"},
        {0x8000, "64K Granularity", 0, "64K Granularity"},
        {0x0000, "1K Granularity", 0, ""}, // no cache installed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const auto max = record_of<Type7Record>(with_word(0x07, c.word), 7);
        EXPECT_STREQ(max.MaxCacheSize.Granularity, c.granularity);
        EXPECT_EQ(max.MaxCacheSize.Size, c.size);
        const auto installed = record_of<Type7Record>(with_word(0x09, c.word), 7);
        EXPECT_STREQ(installed.InstalledCache.Granularity, c.installed_granularity);
        EXPECT_EQ(installed.InstalledCache.Size, c.size);
    }
    // In the document the empty granularity stays an empty element.
    Cache c;
    c.installed_granularity = "";
    c.installed_size = 0;
    EXPECT_EQ(fragments_of(with_word(0x09, 0)), fragment(c));
}

TEST(CacheTest, SizeWordsOfAllOnesTakeSize2WhenTheStructureHoldsIt) {
    // The 27-byte layout of SMBIOS 3.1: a word of 0xFFFF sends to its Size 2
    // dword, whose bits 0 to 30 count units of the granularity in bit 31.
    struct Case {
        uint8_t length;
        uint32_t max2, installed2;
        const char *max_granularity;
        unsigned max_size;
        const char *installed_granularity;
        unsigned installed_size;
    };
    // Maximum Size 2 fills offsets 0x13 to 0x16 and Installed Size 2 0x17 to 0x1A, so they need
    // lengths of 23 and 27. At 26 the installed value falls back to its word, 0x7FFF units of 64K,
    // though the maximum already uses 0x80001800: bit 31 for 64K and 0x1800 units. A Size 2 with
    // no units keeps its granularity, unlike a zero installed word.
    const Case cases[] = {
        {27, 0x80001800, 0x00300000, "64K Granularity", 0x1800, "1K Granularity", 0x300000},
        {27, 0x7FFFFFFF, 0xFFFFFFFF, "1K Granularity", 0x7FFFFFFF, "64K Granularity", 0x7FFFFFFF},
        {27, 0x00000000, 0x80000000, "1K Granularity", 0, "64K Granularity", 0},
        // Installed Cache Size 2 only partly inside: the word's own value.
        {26, 0x80001800, 0x00300000, "64K Granularity", 0x1800, "64K Granularity", 0x7FFF},
        {23, 0x80001800, 0x00300000, "64K Granularity", 0x1800, "64K Granularity", 0x7FFF},
        {22, 0x80001800, 0x00300000, "64K Granularity", 0x7FFF, "64K Granularity", 0x7FFF},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(int(k.length));
        std::vector<uint8_t> bytes = full_bytes();
        bytes[0x07 - 4] = bytes[0x08 - 4] = bytes[0x09 - 4] = bytes[0x0A - 4] = 0xFF;
        // Both dwords are appended before the cut, so a partial field keeps its real leading bytes
        // and just the length decides whether it counts.
        bytes = Fields().bytes(bytes).u32(k.max2).u32(k.installed2).data();
        bytes.resize(k.length - 4);
        Cache c;
        c.max_granularity = k.max_granularity;
        c.max_size = k.max_size;
        c.installed_granularity = k.installed_granularity;
        c.installed_size = k.installed_size;
        EXPECT_EQ(fragments_of(table_of(7, Fields().bytes(bytes), kStrings)), fragment(c));
    }
    // A word other than 0xFFFF keeps its own size whatever Size 2 holds.
    const std::vector<uint8_t> bytes = Fields().bytes(full_bytes()).u32(0x80001800).u32(0).data();
    EXPECT_EQ(fragments_of(table_of(7, Fields().bytes(bytes), kStrings)), fragment(Cache{}));
}

TEST(CacheTest, SramTypeWordsListTheirElementsWithoutSeparator) {
    // Elements follow in rising bit order; 0x0022 has bits 1 and 5 and gives Type1 and Type5. The
    // type 6 lists end each element with a line break, these do not.
    const std::pair<uint16_t, const char *> cases[] = {
        {0x0022, "<Type1>UnKnown</Type1><Type5>Synchronous</Type5>"},
        {0x0001, "<Type0>Other</Type0>"},
        {0x007F, "<Type0>Other</Type0><Type1>UnKnown</Type1><Type2>Non-Burst</Type2>"
                 "<Type3>Burst</Type3><Type4>Pipeline Burst</Type4><Type5>Synchronous</Type5>"
                 "<Type6>Asynchronous</Type6>"},
        {0xFF80, ""}, // bits 7 to 15 have no texts
        {0x0000, ""},
    };
    for (const auto &[word, text] : cases) {
        SCOPED_TRACE(word);
        EXPECT_STREQ(record_of<Type7Record>(with_word(0x0B, word), 7).SupportedSRAMType, text);
        EXPECT_STREQ(record_of<Type7Record>(with_word(0x0D, word), 7).CurrentSRAMType, text);
    }
}

TEST(CacheTest, CodesSelectTheirEntries) {
    struct Case {
        size_t offset;
        uint8_t code;
        const char *text;
    };
    // Code 0 gives an empty text, not an out-of-spec one; that text, with the code in two
    // lowercase hex digits, is for codes past the known entries. The 1.1 fields treat 0
    // differently and print Out of spec (0x00) for a system type of 0.
    const Case cases[] = {
        {0x10, 0, ""},
        {0x10, 1, "Other"},
        {0x10, 2, "UnKnown"},
        {0x10, 3, "None"},
        {0x10, 4, "Parity"},
        {0x10, 5, "Single-bit ECC"},
        {0x10, 6, "Multi-Bit ECC"},
        {0x10, 7, "Out of spec (0x07)"},
        {0x11, 0, ""},
        {0x11, 1, "Other"},
        {0x11, 2, "UnKnown"},
        {0x11, 3, "Instruction"},
        {0x11, 4, "Data"},
        {0x11, 5, "Unified"},
        {0x11, 6, "Out of spec (0x06)"},
        {0x12, 0, ""},
        {0x12, 1, "Other"},
        {0x12, 2, "UnKnown"},
        {0x12, 3, "Direct Mapped"},
        {0x12, 4, "2-Way Set-Associative"},
        {0x12, 5, "4-Way Set-Associative"},
        {0x12, 6, "Fully Associative"},
        {0x12, 7, "8-Way Set-Associative"},
        {0x12, 8, "16-Way Set-Associative"},
        // The codes later versions added.
        {0x12, 9, "12-way Set-Associative"},
        {0x12, 0x0A, "24-way Set-Associative"},
        {0x12, 0x0D, "64-way Set-Associative"},
        {0x12, 0x0E, "20-way Set-Associative"},
        {0x12, 0x0F, "Out of spec (0x0f)"},
        {0x12, 0xFF, "Out of spec (0xff)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type7Record>(with_byte(c.offset, c.code), 7);
        // The offset picks the member to compare. Anything other than 0x10 or 0x11 falls through
        // to the associativity, so a row with a new offset needs a branch here too.
        const char *field = c.offset == 0x10   ? r.ErrorCorrectionType
                            : c.offset == 0x11 ? r.SystemCacheType
                                               : r.Associativity;
        EXPECT_STREQ(field, c.text) << "offset " << c.offset << " code " << int(c.code);
    }
}

TEST(CacheTest, SpeedAndAbsentSocket) {
    std::vector<uint8_t> bytes = full_bytes();
    // 255 points past the only string, and the 0 set further down means none; both give Not
    // Available.
    bytes[0x04 - 4] = 255;
    bytes[0x0F - 4] = 255;
    Cache c;
    c.socket = "Not Available";
    c.speed = 255;
    EXPECT_EQ(fragments_of(table_of(7, Fields().bytes(bytes), kStrings)), fragment(c));
    bytes[0x04 - 4] = 0;
    EXPECT_STREQ(
        record_of<Type7Record>(table_of(7, Fields().bytes(bytes), kStrings), 7).SocketDesignation,
        "Not Available");
}

TEST(CacheTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = cache_table(19);
    Type7Record r;
    std::memset(&r, 0x7A, sizeof r); // whatever was there before
    // The length argument of 15 decides, not the 19 bytes in the buffer: the speed of 15 ns at
    // offset 0x0F is present, yet the record has to read 0 and an empty associativity.
    FillType7(image.data(), static_cast<int32_t>(image.size()), 15, &r);
    EXPECT_EQ(r.CacheSpeed, 0u);
    EXPECT_STREQ(r.Associativity, "");
    EXPECT_STREQ(r.CurrentSRAMType, "<Type5>Synchronous</Type5>");
    // Filling the same record again at the full length has to replace the blanks left by the first
    // call before the record is formatted.
    FillType7(image.data(), static_cast<int32_t>(image.size()), 19, &r);
    FormXMLString_Type7(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Cache{}));
}

// The 1.1 fields.

// An L3 cache in the 27-byte layout of SMBIOS 3.1 and later, both sizes too
// large for their words.
Fields l3_cache() {
    // The 23 bytes after the header make length 27. Both size words must stay 0xFFFF for the two
    // dwords at the end to count; a test that cuts off a dword or overwrites a word gets the
    // word's own value instead.
    return Fields{1}
        .u16(0x0362) // level 3, location unknown, disabled, mode unknown
        .u16(0xFFFF) // see Maximum Cache Size 2
        .u16(0xFFFF) // see Installed Cache Size 2
        .u16(0x0040) // supported and current SRAM type: asynchronous
        .u16(0x0040)
        .bytes({0, 6, 5, 0x0D}) // speed unknown, multi-bit ECC, unified, 64-way
        .u32(0x80001800)        // 0x1800 x 64 KiB = 384 MiB
        .u32(0x00300000);       // 0x300000 KiB = 3 GiB
}

// The text for l3_cache(), and the base from which other expectations are derived through
// replaced(). If a wording changes here, the search texts in those tests must follow, and each
// must still occur exactly once.
const std::string kL3Text = "Handle 0x0000, type 7 (Cache Information), 27 bytes\n"
                            "\tSocket Designation: L3 - Cache\n"
                            "\tCache Level: 3\n"
                            "\tCache Socketed: No\n"
                            "\tLocation: Unknown\n"
                            "\tEnabled: No\n"
                            "\tOperational Mode: Unknown\n"
                            "\tMaximum Cache Size: 384 MB\n"
                            "\tInstalled Size: 3 GB\n"
                            "\tSupported SRAM Type:\n"
                            "\t\tAsynchronous\n"
                            "\tCurrent SRAM Type:\n"
                            "\t\tAsynchronous\n"
                            "\tCache Speed: Unknown\n"
                            "\tError Correction Type: Multi-bit ECC\n"
                            "\tSystem Cache Type: Unified\n"
                            "\tAssociativity: 64-way Set-Associative\n";

// The default argument is built anew for every call, and a test that passes its own bytes hands
// over a copy.
std::vector<uint8_t> l3_table(std::vector<uint8_t> bytes = l3_cache().data()) {
    return table_of(7, Fields().bytes(bytes), {"L3 - Cache"});
}

// Returns a copy of text with one passage exchanged. The passage must occur exactly once: if it is
// missing the edit would do nothing, and if it is repeated it would be unclear which line changed;
// either way the test fails.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // When nothing was found, at + 1 wraps to 0 and the search covers the whole text again, so
    // this check adds no second failure.
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    // Needed since the failed check above does not return, and replace() throws out_of_range for a
    // position of npos.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CacheFieldsTest, LargeCacheAtTheFullLength) {
    // The level is given as 3 while the word stores 2. The sizes come from the Size 2 dwords:
    // 0x1800 x 65536 = 402653184 and 0x300000 x 1024 = 3221225472. A speed byte of 0 becomes null.
    EXPECT_EQ(
        json_of(l3_table()),
        R"j({"handle":0,"type":7,"name":"Cache Information","length":27,)j"
        R"j("socket_designation":"L3 - Cache","cache_level":3,"cache_socketed":false,)j"
        R"j("cache_location":{"code":3,"name":"Unknown"},"cache_enabled":false,)j"
        R"j("operational_mode":{"code":3,"name":"Unknown"},)j"
        R"j("maximum_cache_size_bytes":402653184,"installed_size_bytes":3221225472,)j"
        R"j("supported_sram_type":["Asynchronous"],"current_sram_type":["Asynchronous"],)j"
        R"j("cache_speed_ns":null,"error_correction_type":{"code":6,"name":"Multi-bit ECC"},)j"
        R"j("system_cache_type":{"code":5,"name":"Unified"},)j"
        R"j("associativity":{"code":13,"name":"64-way Set-Associative"}})j");
    EXPECT_EQ(text_of(l3_table()), kL3Text);
}

TEST(CacheFieldsTest, OlderLayoutsStopAtTheirLength) {
    // 19 bytes (SMBIOS 2.1): a size word of 0xFFFF has no Size 2 to send to
    // and counts 0x7FFF units of 64 KiB.
    std::vector<uint8_t> bytes = l3_cache().data();
    // Dropping both dwords leaves 0xFFFF to be read as a count: 32767 x 65536 = 2147418112 bytes.
    bytes.resize(19 - 4);
    EXPECT_EQ(
        json_of(l3_table(bytes)),
        R"j({"handle":0,"type":7,"name":"Cache Information","length":19,)j"
        R"j("socket_designation":"L3 - Cache","cache_level":3,"cache_socketed":false,)j"
        R"j("cache_location":{"code":3,"name":"Unknown"},"cache_enabled":false,)j"
        R"j("operational_mode":{"code":3,"name":"Unknown"},)j"
        R"j("maximum_cache_size_bytes":2147418112,"installed_size_bytes":2147418112,)j"
        R"j("supported_sram_type":["Asynchronous"],"current_sram_type":["Asynchronous"],)j"
        R"j("cache_speed_ns":null,"error_correction_type":{"code":6,"name":"Multi-bit ECC"},)j"
        R"j("system_cache_type":{"code":5,"name":"Unified"},)j"
        R"j("associativity":{"code":13,"name":"64-way Set-Associative"}})j");
    // 15 bytes (SMBIOS 2.0): no speed, error correction, system type or
    // associativity.
    bytes.resize(15 - 4);
    // The same size in text is 2097088 KB, which stays in KB because it is not a whole number of
    // MB (2047.9375). Lines for fields past the end are left out, where the document fragment
    // prints 0 and empty elements.
    EXPECT_EQ(text_of(l3_table(bytes)), "Handle 0x0000, type 7 (Cache Information), 15 bytes\n"
                                        "\tSocket Designation: L3 - Cache\n"
                                        "\tCache Level: 3\n"
                                        "\tCache Socketed: No\n"
                                        "\tLocation: Unknown\n"
                                        "\tEnabled: No\n"
                                        "\tOperational Mode: Unknown\n"
                                        "\tMaximum Cache Size: 2097088 KB\n"
                                        "\tInstalled Size: 2097088 KB\n"
                                        "\tSupported SRAM Type:\n"
                                        "\t\tAsynchronous\n"
                                        "\tCurrent SRAM Type:\n"
                                        "\t\tAsynchronous\n");
    // 23 bytes: Maximum Cache Size 2 without Installed Cache Size 2.
    bytes = l3_cache().data();
    // The bytes were rebuilt first, as resize() would bring back the data cut off above only as
    // zeros. Offsets 0x13 to 0x16 survive this cut, so the maximum remains 384 MB and only the
    // installed size falls back to its word.
    bytes.resize(23 - 4);
    EXPECT_EQ(text_of(l3_table(bytes)),
              replaced(replaced(kL3Text, "27 bytes", "23 bytes"), "Installed Size: 3 GB",
                       "Installed Size: 2097088 KB"));
}

TEST(CacheFieldsTest, ConfigurationSizesAndCodes) {
    struct Case {
        size_t offset;
        std::vector<uint8_t> value; // bytes written from offset on
        // The search text goes through replaced(), so it must occur exactly once in kL3Text.
        std::string from, to;       // the text lines that change
    };
    // Words are written low byte first. {0x5F, 0x02} is 0x025F: level 7 + 1 = 8, bit 3 socketed,
    // location 2 and mode 2. {0xFE, 0xFF} is 0xFFFE, one below the value that refers to Size 2, so
    // it counts 32766 x 64 = 2097024 KB. All ones in the dword at 0x13 mean 0x7FFFFFFF x 64 =
    // 137438953408 KB. Unlike the record, the fields name a reserved SRAM bit, as bit 15 shows.
    const Case cases[] = {
        // Configuration: level 1 to 8 in bits 0 to 2; bit 4 and bits 10 to
        // 15 are reserved.
        {0x05,
         {0x80, 0xFD},
         "Cache Level: 3\n\tCache Socketed: No\n\tLocation: Unknown\n\tEnabled: No\n"
         "\tOperational Mode: Unknown",
         "Cache Level: 1\n\tCache Socketed: No\n\tLocation: Internal\n\tEnabled: Yes\n"
         "\tOperational Mode: Write Back"},
        {0x05,
         {0x5F, 0x02},
         "Cache Level: 3\n\tCache Socketed: No\n\tLocation: Unknown\n\tEnabled: No\n"
         "\tOperational Mode: Unknown",
         "Cache Level: 8\n\tCache Socketed: Yes\n\tLocation: Out of spec (0x02)\n\tEnabled: No\n"
         "\tOperational Mode: Varies with Memory Address"},
        {0x05,
         {0x20, 0x00},
         "Level: 3\n\tCache Socketed: No\n\tLocation: Unknown\n\tEnabled: No\n"
         "\tOperational Mode: Unknown",
         "Level: 1\n\tCache Socketed: No\n\tLocation: External\n\tEnabled: No\n"
         "\tOperational Mode: Write Through"},
        // Sizes: 1 KiB or 64 KiB units in the word; a word other than
        // 0xFFFF wins over its Size 2; Size 2 has its own granularity bit.
        {0x07, {0x00, 0x02}, "Maximum Cache Size: 384 MB", "Maximum Cache Size: 512 KB"},
        {0x07, {0x20, 0x80}, "Maximum Cache Size: 384 MB", "Maximum Cache Size: 2 MB"},
        {0x07, {0xFE, 0xFF}, "Maximum Cache Size: 384 MB", "Maximum Cache Size: 2097024 KB"},
        {0x09, {0x00, 0x00}, "Installed Size: 3 GB", "Installed Size: 0 bytes"},
        {0x13,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "Maximum Cache Size: 384 MB",
         "Maximum Cache Size: 137438953408 KB"},
        {0x17, {0x00, 0x00, 0x00, 0x00}, "Installed Size: 3 GB", "Installed Size: 0 bytes"},
        {0x17, {0x01, 0x00, 0x00, 0x80}, "Installed Size: 3 GB", "Installed Size: 64 KB"},
        // SRAM types: bits 7 to 15 reserved.
        {0x0B,
         {0x7F, 0x80},
         "Supported SRAM Type:\n\t\tAsynchronous\n",
         "Supported SRAM Type:\n\t\tOther\n\t\tUnknown\n\t\tNon-Burst\n\t\tBurst\n"
         "\t\tPipeline Burst\n\t\tSynchronous\n\t\tAsynchronous\n\t\tbit 15\n"},
        {0x0D, {0x00, 0x00}, "Current SRAM Type:\n\t\tAsynchronous\n", "Current SRAM Type: None\n"},
        {0x0F, {15}, "Cache Speed: Unknown", "Cache Speed: 15 ns"},
        {0x10, {0x07}, "Multi-bit ECC", "Out of spec (0x07)"},
        {0x10, {0x01}, "Multi-bit ECC", "Other"},
        {0x11, {0x03}, "Unified", "Instruction"},
        {0x11, {0x00}, "Unified", "Out of spec (0x00)"},
        {0x12, {0x09}, "64-way Set-Associative", "12-way Set-Associative"},
        {0x12, {0x0E}, "64-way Set-Associative", "20-way Set-Associative"},
        {0x12, {0x0A}, "64-way Set-Associative", "24-way Set-Associative"},
        {0x12, {0x0F}, "64-way Set-Associative", "Out of spec (0x0f)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        std::vector<uint8_t> bytes = l3_cache().data();
        // Writes over a fresh copy of the bytes, so cases do not build on each other. The value
        // must end within the 23 bytes, as nothing is appended.
        for (size_t i = 0; i < c.value.size(); ++i) bytes[c.offset - 4 + i] = c.value[i];
        EXPECT_EQ(text_of(l3_table(bytes)), replaced(kL3Text, c.from, c.to));
    }
}

} // namespace
} // namespace veltrac::testing
