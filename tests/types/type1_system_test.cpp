// SPDX-License-Identifier: MIT
// System Information (type 1).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Builds System Information structures byte by byte and checks how they decode, comparing whole
// outputs so that a changed space, tab or letter fails. The first suite looks at the XML fragment
// and the Type1Record behind it; the second decodes the same kind of table to JSON and to text,
// which have their own wording and UUID form. In both, a Fields value holds what follows the
// 4-byte header, and table_of joins it to a type number and a string set. String fields hold
// 1-based numbers into that set, so reordering these strings changes the expected values
// throughout.
const std::vector<std::string> kStrings = {"Norrvik", "RX-2040", "Rev B",
                                           "CZ1234",  "SKU-7",   "Rack"};

// The fragment for the fields in order.
std::string fragment(const std::string &manufacturer, const std::string &product,
                     const std::string &version, const std::string &serial, const std::string &uuid,
                     const std::string &wake, const std::string &sku, const std::string &family) {
    // The tabs between elements and the final newline are part of the expected output. An empty
    // argument still yields its element, so a field past the structure's length shows as an empty
    // tag, not as a missing one.
    return "<SystemInformation>\t\t<Manufacturer>" + manufacturer +
           "</Manufacturer>\t\t<ProductName>" + product + "</ProductName>\t\t<Version>" + version +
           "</Version>\t\t<SerialNo>" + serial + "</SerialNo>\t\t<UUID>" + uuid +
           "</UUID>\t\t<WakeUpType>" + wake + "</WakeUpType>\t\t<SKUNo>" + sku +
           "</SKUNo>\t\t<Family>" + family + "</Family>\t\t</SystemInformation>\n";
}

// Each byte has a different value, so a swapped, dropped or repeated byte shows up in the printed
// UUID.
Fields uuid_bytes() {
    Fields f;
    for (int i = 0; i < 16; ++i) f.u8(static_cast<uint8_t>(0x11 * i)); // 00 11 22 ... ff
    return f;
}

Fields full(uint8_t wake) {
    // 4 string numbers, 16 UUID bytes, the wake-up byte and 2 more string numbers make 23 bytes;
    // with the 4-byte header the structure is 27 long, the length DirectCallsFillAndFormatARecord
    // passes by hand.
    return Fields{1, 2, 3, 4}.bytes(uuid_bytes().data()).u8(wake).u8(5).u8(6);
}

// The XML path prints the UUID from its last byte to its first: bytes 00 11 ... ff come out as
// ffee...1100, without dashes.
TEST(SystemInformationTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(1, full(6), kStrings);
    EXPECT_EQ(fragments_of(table),
              fragment("Norrvik", "RX-2040", "Rev B", "CZ1234", "ffeeddccbbaa99887766554433221100",
                       "PowerSwitch", "SKU-7", "Rack"));
    // Checks the record itself as well, since the fragment alone would not show which member a
    // value was stored in.
    const auto r = record_of<Type1Record>(table, 1);
    EXPECT_STREQ(r.Manufacturer, "Norrvik");
    EXPECT_STREQ(r.UUID, "ffeeddccbbaa99887766554433221100");
    EXPECT_STREQ(r.WakeUpType, "PowerSwitch");
    EXPECT_STREQ(r.Family, "Rack");
}

// Four string numbers give length 8, which ends before the UUID at offset 8. Fields beyond the
// length print as empty, unlike a string number of 0 inside it, which prints "Not Available".
TEST(SystemInformationTest, OldestLayoutLeavesLaterFieldsEmpty) {
    EXPECT_EQ(fragments_of(table_of(1, Fields{1, 2, 3, 4}, kStrings)),
              fragment("Norrvik", "RX-2040", "Rev B", "CZ1234", "", "", "", ""));
}

TEST(SystemInformationTest, Length25HasUuidAndWakeUpButNoSkuOrFamily) {
    const Fields f = Fields{1, 2, 3, 4}.bytes(uuid_bytes().data()).u8(8);
    // 4 + 16 + 1 + 4 = 25: the structure ends right after the wake-up byte at offset 0x18. The
    // assertion guards the layout, so that a change to the builder line cannot quietly turn this
    // into a test of another length.
    ASSERT_EQ(f.size() + 4, 25u);
    EXPECT_EQ(fragments_of(table_of(1, f, kStrings)),
              fragment("Norrvik", "RX-2040", "Rev B", "CZ1234", "ffeeddccbbaa99887766554433221100",
                       "ACPowerRestored", "", ""));
}

TEST(SystemInformationTest, AbsentStringsPrintNotAvailable) {
    // Numbers 0 and 255 mean no string; 9 names none of the set.
    const Fields f = Fields{0, 255, 9, 4}.zeros(16).u8(1).u8(0).u8(255);
    // Number 4 is valid and keeps its string, which shows that a bad number affects just its own
    // field. The all-zero UUID prints as a sentence, not as digits.
    EXPECT_EQ(fragments_of(table_of(1, f, kStrings)),
              fragment("Not Available", "Not Available", "Not Available", "CZ1234",
                       "UUID is not present in the system", "Other", "Not Available",
                       "Not Available"));
}

// Covers the two reserved patterns, which print as sentences, and the zero padding of ordinary
// values.
TEST(SystemInformationTest, UuidRendering) {
    struct Case {
        std::vector<uint8_t> bytes; // offsets 0x08 to 0x17
        std::string text;
    };
    // Bytes are printed last to first, so offset 15 supplies the two leading digits of the text.
    // Clearing it gives "00" followed by thirty 1 digits; without padding the text would lose
    // them.
    std::vector<uint8_t> short_half(16, 0x11);
    short_half[15] = 0x00; // the high half begins with two zero digits
    // Each half keeps its leading zeros: 32 digits whatever the bytes, so
    // no two UUIDs print alike.
    const Case cases[] = {
        {std::vector<uint8_t>(16, 0xFF), "UUID is currently not present"},
        {std::vector<uint8_t>(16, 0x00), "UUID is not present in the system"},
        {short_half, "0011111111111111"
                     "1111111111111111"},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "0000000000000000"
         "0000000000000001"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0},
         "0000000000000010"
         "0000000000000000"},
        {{0x35, 0xA8, 0xFA, 0x99, 0x50, 0xD0, 0x00, 0x00, 0x12, 0x34, 0x00, 0x05, 0xD0, 0x50, 0x99,
          0xFA},
         "fa9950d005003412"
         "0000d05099faa835"},
    };
    for (const Case &c : cases) {
        // The string numbers are all 0, so no string set is needed; the structure is 25 bytes
        // long, just enough to hold the UUID and the wake-up byte.
        const auto r =
            record_of<Type1Record>(table_of(1, Fields{0, 0, 0, 0}.bytes(c.bytes).u8(0)), 1);
        EXPECT_EQ(std::string(r.UUID), c.text);
    }
}

TEST(SystemInformationTest, UuidCutByTheLengthIsReadWholeFromTheStringSet) {
    // Length 9: only the UUID's first byte lies in the formatted area; the
    // next bytes are the string "AB" (0x41 0x42), its NUL and the zeros behind.
    const std::vector<uint8_t> table = table_of(1, Fields{1, 0, 0, 0, 0x01}, {"AB"});
    // The 16 bytes read are 01 41 42 00 and zeros; printed in reverse they end in 00424101. The
    // wake-up type stays empty because its offset 0x18 lies past length 9.
    EXPECT_EQ(fragments_of(table), fragment("AB", "Not Available", "Not Available", "Not Available",
                                            "0000000000000000"
                                            "0000000000424101",
                                            "", "", ""));
}

TEST(SystemInformationTest, WakeUpTypeIsLookedUpByItsByte) {
    // The names are compared letter for letter, including "UnKnown" and the unspaced
    // "ACPowerRestored"; the JSON and text forms use other spellings. Codes 9 and 0xFF lie past
    // the last name and give an empty string.
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "Reserved"},        {1, "Other"},     {2, "UnKnown"},     {3, "APMTimer"},
        {4, "ModemRing"},       {5, "LANRemote"}, {6, "PowerSwitch"}, {7, "PCIPME#"},
        {8, "ACPowerRestored"}, {9, ""},          {0xFF, ""},
    };
    for (const auto &[code, text] : cases) {
        const auto r =
            record_of<Type1Record>(table_of(1, Fields{0, 0, 0, 0}.zeros(16).u8(code)), 1);
        EXPECT_STREQ(r.WakeUpType, text) << "code " << int(code);
    }
}

TEST(SystemInformationTest, LongStringsAreCutToTheirFields) {
    const auto r =
        record_of<Type1Record>(table_of(1, Fields{1, 0, 0, 0}, {std::string(300, 'm')}), 1);
    // Of 300 characters 255 remain. Building a std::string from the member also relies on the cut
    // text being NUL-terminated.
    EXPECT_EQ(std::string(r.Manufacturer), std::string(255, 'm'));
}

TEST(SystemInformationTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(1, full(3), kStrings);
    Type1Record r;
    // 0x7A is the letter z, so a member that is neither filled nor terminated would show up as a
    // run of z in the comparisons below.
    std::memset(&r, 0x7A, sizeof r); // whatever was there before
    FillType1(image.data(), static_cast<int32_t>(image.size()), 27, &r);
    EXPECT_STREQ(r.SerialNo, "CZ1234");
    EXPECT_STREQ(r.WakeUpType, "APMTimer");
    Type1Record short_record;
    // The image still holds a 27-byte structure with a UUID, but the length argument of 8 decides
    // what is read. This record is separate, so r keeps its full contents for the formatting call.
    FillType1(image.data(), static_cast<int32_t>(image.size()), 8, &short_record);
    EXPECT_STREQ(short_record.UUID, "") << "fields past the length start empty";
    // The formatter returns its text through the global buffer szXMLTags, so the buffer has to be
    // read before anything else formats into it.
    FormXMLString_Type1(&r);
    EXPECT_EQ(std::string(szXMLTags),
              fragment("Norrvik", "RX-2040", "Rev B", "CZ1234", "ffeeddccbbaa99887766554433221100",
                       "APMTimer", "SKU-7", "Rack"));
}

// A UUID whose text form ends in d05099faa835: its halves have leading
// zero digits.
const std::vector<uint8_t> kUuid = {0x35, 0xA8, 0xFA, 0x99, 0x50, 0xD0, 0x00, 0x00,
                                    0x12, 0x34, 0x00, 0x05, 0xD0, 0x50, 0x99, 0xFA};

// The defaults suit the tests that do not care about the UUID or wake-up code. The layout is that
// of full(), 27 bytes, and system_json() expects exactly this layout with kStrings.
Fields system38(uint8_t wake = 7, const std::vector<uint8_t> &uuid = kUuid) {
    return Fields{1, 2, 3, 4}.bytes(uuid).u8(wake).u8(5).u8(6);
}

// The JSON object of a 27-byte structure with `uuid` and `wake` as their
// JSON values.
std::string system_json(const std::string &uuid, const std::string &wake) {
    // Both arguments are pasted in unquoted, so a caller passes a UUID with its quotes, or a bare
    // null, and the wake-up type as a complete object.
    return R"j({"handle":0,"type":1,"name":"System Information","length":27,)j"
           R"j("manufacturer":"Norrvik","product_name":"RX-2040","version":"Rev B",)j"
           R"j("serial_number":"CZ1234","uuid":)j" +
           uuid + R"j(,"wake_up_type":)j" + wake + R"j(,"sku_number":"SKU-7","family":"Rack"})j";
}

// With no version given, the first groups are byte-swapped: 35 A8 FA 99 becomes 99faa835 and 50 D0
// becomes d050, while the last 8 bytes keep their order.
TEST(SystemInformationFieldsTest, FullLayout) {
    const std::vector<uint8_t> table = table_of(1, system38(), kStrings);
    EXPECT_EQ(json_of(table), system_json(R"j("99faa835-d050-0000-1234-0005d05099fa")j",
                                          R"j({"code":7,"name":"PCI PME#"})j"));
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 1 (System Information), 27 bytes\n"
                              "\tManufacturer: Norrvik\n"
                              "\tProduct Name: RX-2040\n"
                              "\tVersion: Rev B\n"
                              "\tSerial Number: CZ1234\n"
                              "\tUUID: 99faa835-d050-0000-1234-0005d05099fa\n"
                              "\tWake-up Type: PCI PME#\n"
                              "\tSKU Number: SKU-7\n"
                              "\tFamily: Rack\n");
}

// A field inside the length with string number 0 is present as null, while a field past the length
// has no key at all. The first table shows both: serial_number is null and uuid is left out.
TEST(SystemInformationFieldsTest, OlderLayoutsStopAtTheirLength) {
    EXPECT_EQ(json_of(table_of(1, Fields{1, 2, 3, 0}, kStrings)),
              R"j({"handle":0,"type":1,"name":"System Information","length":8,)j"
              R"j("manufacturer":"Norrvik","product_name":"RX-2040","version":"Rev B",)j"
              R"j("serial_number":null})j");
    // SMBIOS 2.1 to 2.3: UUID and wake-up type, no SKU number or family.
    EXPECT_EQ(json_of(table_of(1, Fields{1, 2, 3, 4}.bytes(kUuid).u8(6), kStrings)),
              R"j({"handle":0,"type":1,"name":"System Information","length":25,)j"
              R"j("manufacturer":"Norrvik","product_name":"RX-2040","version":"Rev B",)j"
              R"j("serial_number":"CZ1234","uuid":"99faa835-d050-0000-1234-0005d05099fa",)j"
              R"j("wake_up_type":{"code":6,"name":"Power Switch"}})j");
    // A UUID the structure does not hold whole is absent.
    const Fields full_fields = system38();
    // 19 bytes are the 4 string numbers and 15 of the 16 UUID bytes, giving length 23 where 24 is
    // needed. Both iterators must come from one vector, hence the named full_fields and not two
    // calls of system38().
    const std::vector<uint8_t> cut(full_fields.data().begin(), full_fields.data().begin() + 19);
    EXPECT_EQ(json_of(table_of(1, Fields().bytes(cut), kStrings)),
              R"j({"handle":0,"type":1,"name":"System Information","length":23,)j"
              R"j("manufacturer":"Norrvik","product_name":"RX-2040","version":"Rev B",)j"
              R"j("serial_number":"CZ1234"})j");
}

TEST(SystemInformationFieldsTest, UuidByteOrderFollowsTheTablesVersion) {
    // From SMBIOS 2.6 the first three fields are little-endian; older tables
    // keep the bytes in order. A table of unknown version is read as a
    // modern one.
    struct Case {
        uint32_t version;
        const char *uuid;
    };
    // 2.5 and 2.6 sit on either side of the switch. Only the first two groups can show it, because
    // the third is 0000 in either order.
    const Case cases[] = {
        {VELTRAC_SMBIOS_VERSION(2, 5, 0), "35a8fa99-50d0-0000-1234-0005d05099fa"},
        {VELTRAC_SMBIOS_VERSION(2, 6, 0), "99faa835-d050-0000-1234-0005d05099fa"},
        {kVersion38, "99faa835-d050-0000-1234-0005d05099fa"},
        {0, "99faa835-d050-0000-1234-0005d05099fa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // The version is passed apart from the table, so the same bytes are decoded each time and
        // only the byte order may differ.
        EXPECT_EQ(json_of(table_of(1, system38(), kStrings), 0, c.version),
                  system_json(std::string("\"").append(c.uuid).append("\""),
                              R"j({"code":7,"name":"PCI PME#"})j"));
    }
}

TEST(SystemInformationFieldsTest, UuidAndWakeUpSpecialValues) {
    struct Case {
        std::vector<uint8_t> uuid;
        uint8_t wake;
        std::string uuid_json, wake_json;
        std::string uuid_text, wake_text;
    };
    // JSON gives null for both reserved UUID patterns, and only the text tells them apart. A
    // wake-up code without a name keeps its number in both forms: 9 gives code 9 with a null name,
    // and "Out of spec (0x09)" in text.
    const Case cases[] = {
        {std::vector<uint8_t>(16, 0xFF), 1, "null", R"j({"code":1,"name":"Other"})j", "Not Present",
         "Other"},
        {std::vector<uint8_t>(16, 0x00), 2, "null", R"j({"code":2,"name":"Unknown"})j",
         "Not Settable", "Unknown"},
        // Code 0 is reserved and 9 and up are named by no version.
        {kUuid, 0, R"j("99faa835-d050-0000-1234-0005d05099fa")j", R"j({"code":0,"name":null})j",
         "99faa835-d050-0000-1234-0005d05099fa", "Out of spec (0x00)"},
        {kUuid, 8, R"j("99faa835-d050-0000-1234-0005d05099fa")j",
         R"j({"code":8,"name":"AC Power Restored"})j", "99faa835-d050-0000-1234-0005d05099fa",
         "AC Power Restored"},
        {kUuid, 9, R"j("99faa835-d050-0000-1234-0005d05099fa")j", R"j({"code":9,"name":null})j",
         "99faa835-d050-0000-1234-0005d05099fa", "Out of spec (0x09)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uuid_text + " " + c.wake_text);
        const std::vector<uint8_t> table = table_of(1, system38(c.wake, c.uuid), kStrings);
        EXPECT_EQ(json_of(table), system_json(c.uuid_json, c.wake_json));
        EXPECT_EQ(text_of(table), "Handle 0x0000, type 1 (System Information), 27 bytes\n"
                                  "\tManufacturer: Norrvik\n"
                                  "\tProduct Name: RX-2040\n"
                                  "\tVersion: Rev B\n"
                                  "\tSerial Number: CZ1234\n"
                                  "\tUUID: " +
                                      c.uuid_text +
                                      "\n"
                                      "\tWake-up Type: " +
                                      c.wake_text +
                                      "\n"
                                      "\tSKU Number: SKU-7\n"
                                      "\tFamily: Rack\n");
    }
}

// JSON reports both kinds of missing string as null. Numbers 1 and 2 are used in the later fields
// to show that a bad number before them does not shift the lookup.
TEST(SystemInformationFieldsTest, MissingStringsAreNull) {
    // 0 names no string; 9 is past the set.
    EXPECT_EQ(json_of(table_of(1, Fields{0, 9, 1, 2}, {"Norrvik", "RX-2040"})),
              R"j({"handle":0,"type":1,"name":"System Information","length":8,)j"
              R"j("manufacturer":null,"product_name":null,"version":"Norrvik",)j"
              R"j("serial_number":"RX-2040"})j");
    // The text form separates the two cases: 0 is "Not Specified", and a number past the set is
    // "Bad Index".
    EXPECT_EQ(text_of(table_of(1, Fields{0, 9, 1, 2}, {"Norrvik", "RX-2040"})),
              "Handle 0x0000, type 1 (System Information), 8 bytes\n"
              "\tManufacturer: Not Specified\n"
              "\tProduct Name: Bad Index\n"
              "\tVersion: Norrvik\n"
              "\tSerial Number: RX-2040\n");
}

} // namespace
} // namespace veltrac::testing
