// SPDX-License-Identifier: MIT
// The table walk and the two entry points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

// What the decode callback saw of each structure.
struct Seen {
    uint32_t type;
    uint32_t length;
    // Offset within the table, not an address or a size: it marks the last NUL of the structure,
    // so the next structure starts at end + 1.
    int32_t end;
    std::vector<uint8_t> image; // the first bytes of the image
};
// Shared by record_everything, which appends, and the tests, which read it after the decoding call
// has returned. Entries pile up over several calls within one test.
std::vector<Seen> seen;

// Decode callback that accepts whatever it is handed: it notes the arguments in seen and returns a
// small record holding just the type.
int record_everything(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                      void **record) {
    // Copies 64 bytes whatever the structure's length is, so the image must be readable that far
    // even for a 4-byte structure. The tests rely on this to look at the bytes behind the strings.
    seen.push_back({type, length, end, std::vector<uint8_t>(image, image + 64)});
    // The block leaves through *record and is not freed here, so ownership passes to the array. It
    // must be non-null, because a null Record is what marks the end of the array.
    auto *block = static_cast<uint32_t *>(std::malloc(sizeof(uint32_t)));
    *block = type;
    *record = block;
    return 0;
}

// Fragment callback for the XML path. The text is not returned but left in the shared buffer
// szXMLTags, from where it reaches the document; sizeof bounds the write.
int vendor_fragment(uint32_t type, void *, uint32_t reserved) {
    std::snprintf(szXMLTags, sizeof szXMLTags, "<Vendor type=\"%u\" reserved=\"%u\"/>", type,
                  reserved);
    return 0;
}

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
};

// With no structure at all the array still exists and consists of its closing entry alone, so
// callers can loop over it without a special case.
TEST_F(WalkTest, EmptyTableGivesEmptyDocumentAndEmptyArray) {
    const std::vector<uint8_t> empty;
    EXPECT_EQ(xml_of(empty), "<SMBIOS></SMBIOS>");
    Records records(empty);
    ASSERT_NE(records.get(), nullptr);
    EXPECT_EQ(records[0].StructureType, 0u);
    EXPECT_EQ(records[0].Record, nullptr);
}

// A null pointer is refused because of the length beside it: with 10 bytes announced both entry
// points return null, with 0 they behave as for an empty table. Both results are heap blocks that
// the caller has to release.
TEST_F(WalkTest, NullTableIsRefusedUnlessEmpty) {
    EXPECT_EQ(decodeSMBIOS2XML(nullptr, 10, nullptr, nullptr), nullptr);
    EXPECT_EQ(decodeSMBIOS2C(nullptr, 10, nullptr), nullptr);
    char *doc = decodeSMBIOS2XML(nullptr, 0, nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc, "<SMBIOS></SMBIOS>");
    std::free(doc);
    DecodedStructure *info = decodeSMBIOS2C(nullptr, 0, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info[0].Record, nullptr);
    free_smbios_info(&info);
}

// The stop rule is applied after a structure, not before the first one. Bytes 0 and 1 are
// therefore taken as a structure, which never reaches the callback, and the vendor structure at
// offset 2 is the only one seen.
TEST_F(WalkTest, FirstStructureIsProcessedEvenBehindTwoZeroBytes) {
    // A type-0 structure of length 0 (yields nothing), then a vendor one.
    TableBuilder t;
    t.raw({0, 0}).add(200, Fields{0xAB});
    Records records(t.bytes(), record_everything);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, 200u);
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(WalkTest, AfterALeadingZeroStructureTheDoubleZeroRuleApplies) {
    // The leading type-0 structure of length 0 ends at offset 1; the walk
    // goes on at offset 2 only if the two bytes there are not both zero.
    struct Case {
        std::vector<uint8_t> prefix;
        bool reached;
    };
    // With two zeros, offset 2 holds the vendor header (201, 5) and the walk goes on. With four or
    // six, the bytes at offsets 2 and 3 are both zero and it stops there.
    const Case cases[] = {
        {{0, 0}, true},
        {{0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case &c : cases) {
        // SetUp runs once per test, not once per case, so entries of the case before would
        // otherwise be counted again.
        seen.clear();
        std::vector<uint8_t> table = c.prefix;
        const std::vector<uint8_t> vendor = table_of(201, Fields{0xAB});
        table.insert(table.end(), vendor.begin(), vendor.end());
        Records records(table, record_everything);
        EXPECT_EQ(seen.size(), c.reached ? 1u : 0u) << c.prefix.size() << " leading zeros";
    }
}

// Type 200 takes 4 header bytes and two NULs, so the extra zeros lie at offsets 6 and 7, exactly
// where the next header is expected. Type 201 at offset 8 is never reached.
TEST_F(WalkTest, WalkStopsAtTwoZeroBytesBetweenStructures) {
    TableBuilder t;
    t.add(200, {}).raw({0, 0}).add(201, {});
    Records records(t.bytes(), record_everything);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, 200u);
}

// The same table gives two fragments but one record: the XML path walks on behind the end-of-table
// structure, while the array path stops at it.
TEST_F(WalkTest, EndOfTableStopsOnlyTheArrayPath) {
    TableBuilder t;
    t.add(1, oldest_system_fields(), {"Before"})
        .end_of_table()
        .add(1, oldest_system_fields(), {"After"});
    EXPECT_EQ(fragments_of(t.bytes()),
              oldest_system_fragment("Before") + oldest_system_fragment("After"));
    Records records(t.bytes());
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(WalkTest, StructureWithoutStringsEndsTwoBytesAfterItsFormattedArea) {
    TableBuilder t;
    t.add(200, Fields{1, 2, 3}).add(201, Fields{4}, {"x"});
    Records records(t.bytes(), record_everything);
    ASSERT_EQ(seen.size(), 2u);
    // The first image is its 7 formatted bytes and one NUL: the end offset
    // is the NUL not copied.
    EXPECT_EQ(seen[0].end, 8);
    EXPECT_EQ(seen[0].length, 7u);
    EXPECT_EQ(seen[1].type, 201u);
    // The second starts at offset 9: 5 formatted bytes, "x", NUL, NUL.
    EXPECT_EQ(seen[1].end, 9 + 5 + 2);
}

// The first structure's string is much longer than the second's, so an image buffer reused without
// clearing would show its remains from index 7 on.
TEST_F(WalkTest, ImageHoldsFormattedAreaAndStringsThenOnlyZeros) {
    TableBuilder t;
    t.add(200, Fields{0x11}, {"a long string that leaves bytes behind"})
        .add(201, Fields{0x22}, {"ab"});
    Records records(t.bytes(), record_everything);
    ASSERT_EQ(seen.size(), 2u);
    const std::vector<uint8_t> &image = seen[1].image;
    EXPECT_EQ(image[0], 201);
    EXPECT_EQ(image[1], 5);
    EXPECT_EQ(image[4], 0x22);
    EXPECT_EQ(image[5], 'a');
    EXPECT_EQ(image[6], 'b');
    for (size_t i = 7; i < image.size(); ++i) EXPECT_EQ(image[i], 0) << "at " << i;
}

TEST_F(WalkTest, StructureRunningPastTheTableIsCompletedWithZeros) {
    // A type-1 structure announcing 27 bytes, cut after the manufacturer
    // string number: the missing bytes read as zero.
    TableBuilder t;
    // String number 1 refers to a string that is not there and reads as "Not Available", just like
    // number 0. The zeroed UUID and wake-up code also get their own texts.
    t.raw({1, 27, 0, 0, 1});
    EXPECT_EQ(
        fragments_of(t.bytes()),
        "<SystemInformation>\t\t<Manufacturer>Not Available</Manufacturer>\t\t<ProductName>Not "
        "Available</ProductName>\t\t<Version>Not Available</Version>\t\t<SerialNo>Not "
        "Available</SerialNo>\t\t<UUID>UUID is not present in the system</UUID>\t\t<WakeUpType>"
        "Reserved</WakeUpType>\t\t<SKUNo>Not Available</SKUNo>\t\t<Family>Not "
        "Available</Family>\t\t</SystemInformation>\n");
}

// Length 7 is one byte less than the 8 of the oldest type 1 layout (4 header bytes, 4 string
// numbers). The structure yields neither fragment nor record, but its strings must still be
// stepped over to find the third one.
TEST_F(WalkTest, TooShortStructureIsSkippedAndTheWalkGoesOn) {
    TableBuilder t;
    t.add(1, oldest_system_fields(), {"First"})
        .add_with_length(1, 7, Fields{1, 0, 0}, {"Short"})
        .add(1, oldest_system_fields(), {"Third"});
    EXPECT_EQ(fragments_of(t.bytes()),
              oldest_system_fragment("First") + oldest_system_fragment("Third"));
    EXPECT_EQ(Records(t.bytes()).size(), 2u);
}

TEST_F(WalkTest, ArrayAlwaysEndsWithAnAllZeroEntry) {
    // The counts sit on both sides of 50 and 100, so a closing entry missing at just one of these
    // sizes would show. Reading records[count] needs that entry to exist.
    for (size_t count : {1u, 48u, 49u, 50u, 51u, 99u, 100u, 101u, 250u}) {
        TableBuilder t;
        for (size_t i = 0; i < count; ++i) t.add(200, Fields{static_cast<uint8_t>(i)});
        Records records(t.bytes(), record_everything);
        ASSERT_EQ(records.size(), count);
        EXPECT_EQ(records[count].StructureType, 0u) << count << " records";
        EXPECT_EQ(records[count].Record, nullptr) << count << " records";
        EXPECT_EQ(records[count - 1].StructureType, 200u);
    }
}

TEST_F(WalkTest, ReleaseHandlesNullAndSetsTheVariableToNull) {
    free_smbios_info(nullptr);
    DecodedStructure *info = nullptr;
    // The function takes the address of the variable, so there are two null cases: no variable at
    // all, and a variable that is already null.
    free_smbios_info(&info);
    EXPECT_EQ(info, nullptr);

    const std::vector<uint8_t> table = TableBuilder().add(200, {}).add(201, {}).bytes();
    info = decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), record_everything);
    ASSERT_NE(info, nullptr);
    free_smbios_info(&info);
    EXPECT_EQ(info, nullptr);
    free_smbios_info(&info); // a second release does nothing
}

TEST_F(WalkTest, FragmentsAreJoinedWithoutSeparators) {
    TableBuilder t;
    t.add(1, oldest_system_fields(), {"A"}).add(200, {}).add(1, oldest_system_fields(), {"B"});
    EXPECT_EQ(xml_of(t.bytes(), record_everything, vendor_fragment),
              "<SMBIOS>" + oldest_system_fragment("A") + "<Vendor type=\"200\" reserved=\"0\"/>" +
                  oldest_system_fragment("B") + "</SMBIOS>");
}

TEST_F(WalkTest, EndOffsetCountsFromTheStartOfTheTable) {
    TableBuilder t;
    t.add(200, Fields{1}, {"abc"}).add(201, Fields{2}, {"de", "f"});
    Records records(t.bytes(), record_everything);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].end, 5 + 4);          // formatted area, "abc", NUL
    EXPECT_EQ(seen[1].end, 10 + 5 + 3 + 2); // starts at 10: area, "de" NUL, "f" NUL
}

TEST_F(WalkTest, TablesAndDocumentsPast64KiBAreDecodedWhole) {
    TableBuilder t;
    const size_t count = 1000; // about 100 KiB of table, 280 KiB of document
    for (size_t i = 0; i < count; ++i)
        t.add(1, oldest_system_fields(),
              {"Manufacturer number " + std::to_string(i) + std::string(60, '.')});
    // Guards the premise: a table that fitted in 16 bits would let the test pass without trying
    // anything.
    ASSERT_GT(t.bytes().size(), 65535u);
    const std::string doc = fragments_of(t.bytes());
    EXPECT_GT(doc.size(), 65535u);
    std::string expected;
    for (size_t i = 0; i < count; ++i)
        expected += oldest_system_fragment("Manufacturer number " + std::to_string(i) +
                                           std::string(60, '.'));
    EXPECT_EQ(doc, expected);
    EXPECT_EQ(Records(t.bytes()).size(), count);
}

} // namespace
} // namespace veltrac::testing
