// SPDX-License-Identifier: MIT
// Structure dispatch, the callbacks and XML assembly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

// These tests check how a structure's type selects a built-in decoder, the decode callback or
// neither, and how the resulting record becomes XML text. The stub callbacks log their calls in
// two global vectors, which the fixture empties before each test, so a test can count who was
// called and with what. The decode stubs hand back a heap record; the XML stubs read a record and
// write to the shared buffer szXMLTags, which must be empty again before the next structure. Most
// tests run a small built table through Records or fragments_of, while the later ones call
// DirectToTypeN and CreateXML directly.
struct Call {
    uint32_t type;
    uint32_t length;
};
std::vector<Call> decode_calls;
std::vector<Call> xml_calls; // type and reserved value

// Hands a malloc'ed record to the caller through `record`; the direct DirectToTypeN test releases
// such a block with std::free, so it must not come from new.
int store_block(const uint8_t *, int32_t, uint32_t type, uint32_t length, void **record) {
    decode_calls.push_back({type, length});
    // "vendor 255" takes 11 bytes with its NUL, so every one-byte type fits in 16; snprintf would
    // cut a longer number.
    auto *block = static_cast<char *>(std::malloc(16));
    std::snprintf(block, 16, "vendor %u", type);
    *record = block;
    return 0;
}

// Returns 0 just as store_block does but leaves the record pointer alone, so the tests can tell
// that the pointer, not the return value, decides whether there is a record.
int store_nothing(const uint8_t *, int32_t, uint32_t type, uint32_t length, void **) {
    decode_calls.push_back({type, length});
    return 0;
}

// Stores string 2 of the structure as its record, looked up as the built-in
// decoders do it; checks that the whole image is readable.
int store_second_string(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                        void **record) {
    decode_calls.push_back({type, length});
    // Reads near the end of a 64 KB image, so this callback must not be given a shorter one. A
    // nonzero byte there stores no record, which the test sees as a missing entry.
    if (image[65534] != 0) return 0;
    // The result lands in the shared strBuf, so it is duplicated before another lookup can
    // overwrite it.
    FindString(image, 2, end, static_cast<int32_t>(length));
    *record = ::strdup(strBuf);
    return 0;
}

int echo_record(uint32_t type, void *record, uint32_t reserved) {
    xml_calls.push_back({type, reserved});
    // The text already holds an escaped ampersand. If the callback's output were escaped a second
    // time, the tests would see "&amp;amp;".
    std::snprintf(szXMLTags, sizeof szXMLTags, "<V>%s &amp; raw</V>",
                  static_cast<const char *>(record));
    return 0;
}

// Leaves szXMLTags untouched, so stale text from an earlier structure would show up as this one's
// fragment.
int write_nothing(uint32_t type, void *, uint32_t reserved) {
    xml_calls.push_back({type, reserved});
    return 0;
}

int write_once(uint32_t type, void *, uint32_t reserved) {
    xml_calls.push_back({type, reserved});
    // The call is logged first, so a size of 1 means the first call since SetUp cleared the list.
    if (xml_calls.size() == 1) std::strcpy(szXMLTags, "<First/>");
    return 0;
}

int write_full_buffer(uint32_t, void *, uint32_t) {
    // Fills all but the last byte, which takes the NUL: the longest string the buffer can hold.
    std::memset(szXMLTags, 'x', sizeof szXMLTags - 1);
    szXMLTags[sizeof szXMLTags - 1] = '\0';
    return 0;
}

class DispatchTest : public ::testing::Test {
protected:
    // The logs are globals and outlive a test; without this, the call counts would include those
    // of earlier tests.
    void SetUp() override {
        decode_calls.clear();
        xml_calls.clear();
    }
};

// The shortest structure of each built-in type that is decoded.
struct MinimumLength {
    uint8_t type;
    uint8_t length;
};
// Types 22 and 31 are absent on purpose: 22 needs an exact length and 31 is never decoded, and
// each has its own test below.
constexpr MinimumLength kMinimumLengths[] = {
    {0, 18},  {1, 8},   {2, 8},   {3, 9},   {4, 26},  {5, 15},  {6, 12},  {7, 15},
    {8, 9},   {9, 12},  {10, 4},  {11, 5},  {12, 5},  {13, 22}, {14, 5},  {15, 20},
    {16, 15}, {17, 21}, {18, 23}, {19, 15}, {20, 19}, {21, 7},  {23, 13}, {24, 5},
    {25, 9},  {26, 20}, {27, 12}, {28, 20}, {29, 20}, {30, 6},  {32, 11}, {33, 31},
    {34, 11}, {35, 11}, {36, 16}, {37, 7},  {38, 16}, {39, 16},
};

std::vector<uint8_t> zero_structure(uint8_t type, uint8_t length) {
    // `length` counts the 4-byte header, so 26 gives 22 zero bytes. Below 4 there are no fields,
    // and the guard keeps the subtraction from going negative, while the length byte still carries
    // the short value.
    return TableBuilder()
        .add_with_length(type, length, Fields().zeros(length > 4 ? length - 4 : 0))
        .bytes();
}

TEST_F(DispatchTest, EachBuiltInTypeNeedsItsMinimumLength) {
    for (const MinimumLength &m : kMinimumLengths) {
        SCOPED_TRACE("type " + std::to_string(m.type));
        // One byte short gives no record even though a callback is supplied: a built-in type that
        // is too short is dropped, not passed on.
        EXPECT_EQ(Records(zero_structure(m.type, m.length - 1), store_block).size(), 0u);
        Records records(zero_structure(m.type, m.length), store_block);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].StructureType, m.type);
        // The limit is only a lower one; the largest length a byte can hold is still decoded.
        EXPECT_EQ(Records(zero_structure(m.type, 255), store_block).size(), 1u);
        EXPECT_TRUE(WellFormed(xml_of(zero_structure(m.type, m.length))));
    }
    EXPECT_TRUE(decode_calls.empty()); // built-in types never reach the callback
}

TEST_F(DispatchTest, PortableBatteryNeedsExactly26Bytes) {
    EXPECT_EQ(Records(zero_structure(22, 25)).size(), 0u);
    EXPECT_EQ(Records(zero_structure(22, 27)).size(), 0u);
    EXPECT_EQ(Records(zero_structure(22, 26)).size(), 1u);
    // No formatter: the XML callback formats it, and without one it adds no
    // text.
    EXPECT_EQ(fragments_of(zero_structure(22, 26)), "");
    EXPECT_EQ(fragments_of(zero_structure(22, 26), nullptr, write_nothing), "");
    // Only the second fragments_of call passed an XML callback, hence a single entry.
    ASSERT_EQ(xml_calls.size(), 1u);
    EXPECT_EQ(xml_calls[0].type, 22u);
}

TEST_F(DispatchTest, BootIntegrityAndEndOfTableNeverReachTheCallback) {
    // Length 4 is a bare header and 200 is ample, so the refusal depends on the type and not on
    // the size.
    for (uint8_t type : {31, 127})
        for (uint8_t length : {4, 5, 200}) {
            EXPECT_EQ(Records(zero_structure(type, length), store_block).size(), 0u);
            EXPECT_EQ(fragments_of(zero_structure(type, length), store_block, echo_record), "");
        }
    EXPECT_TRUE(decode_calls.empty());
    EXPECT_TRUE(xml_calls.empty());
}

TEST_F(DispatchTest, TypesWithoutDecoderGoToTheDecodeCallbackWhateverTheLength) {
    for (uint8_t type : {40, 126, 128, 200, 255}) {
        EXPECT_EQ(Records(zero_structure(type, 4)).size(), 0u) << "no callback, no record";
        // A length of 2 is less than the header itself, yet the callback still receives it
        // unchanged.
        Records records(zero_structure(type, 2), store_block);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].StructureType, type);
        EXPECT_STREQ(static_cast<const char *>(records[0].Record),
                     ("vendor " + std::to_string(type)).c_str());
    }
    // One call for each of the five types; the runs without a callback add nothing.
    ASSERT_EQ(decode_calls.size(), 5u);
    EXPECT_EQ(decode_calls[1].type, 126u);
    EXPECT_EQ(decode_calls[1].length, 2u);
}

TEST_F(DispatchTest, CallbackRecordsReachTheXmlCallbackAsWritten) {
    EXPECT_EQ(fragments_of(zero_structure(200, 4), store_block), "") << "no XML callback, no text";
    EXPECT_EQ(fragments_of(zero_structure(200, 4), store_block, echo_record),
              "<V>vendor 200 &amp; raw</V>");
    ASSERT_EQ(xml_calls.size(), 1u);
    EXPECT_EQ(xml_calls[0].type, 200u);
    EXPECT_EQ(xml_calls[0].length, 0u) << "the reserved value";
}

TEST_F(DispatchTest, DecodeCallbackFindsItsStringsThroughTheImageAndEndOffset) {
    // Behind another structure the end offset exceeds the image's size; the
    // lookup still ends at the structure's own string set.
    TableBuilder t;
    t.add(1, Fields{1, 0, 0, 0}, {"Norrvik"})
        .add(200, Fields{0x01, 0x02}, {"A&B", "second one"})
        .add(201, Fields{}, {"only"})
        .add(202, Fields{0x01}, {"x", "&"});
    Records records(t.bytes(), store_second_string);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_STREQ(static_cast<const char *>(records[1].Record), "second one");
    // Type 201 has one string, so asking for its second must not run on into the strings of type
    // 202.
    EXPECT_STREQ(static_cast<const char *>(records[2].Record), "Not Available");
    EXPECT_STREQ(static_cast<const char *>(records[3].Record), "AND");
    EXPECT_EQ(fragments_of(t.bytes(), store_second_string, echo_record),
              fragments_of(table_of(1, Fields{1, 0, 0, 0}, {"Norrvik"})) +
                  "<V>second one &amp; raw</V><V>Not Available &amp; raw</V>"
                  "<V>AND &amp; raw</V>");
    // Records and fragments_of each decode the table once, with three callback structures per
    // pass. Type 1 goes to its built-in decoder and is not logged.
    ASSERT_EQ(decode_calls.size(), 6u);
    EXPECT_EQ(decode_calls[0].type, 200u);
    // Four header bytes plus two field bytes make 6; type 201 has no fields and so reports 4.
    EXPECT_EQ(decode_calls[0].length, 6u);
    EXPECT_EQ(decode_calls[1].length, 4u);
}

TEST_F(DispatchTest, DecodeCallbackThatStoresNothingYieldsNothing) {
    EXPECT_EQ(fragments_of(zero_structure(200, 4), store_nothing, echo_record), "");
    EXPECT_EQ(Records(zero_structure(200, 4), store_nothing).size(), 0u);
    // Without a record the XML callback is not asked at all.
    EXPECT_TRUE(xml_calls.empty());
}

TEST_F(DispatchTest, FragmentOfOneStructureNeverLeaksIntoTheNext) {
    const std::vector<uint8_t> table = TableBuilder().add(200, {}).add(201, {}).bytes();
    // The second call writes nothing, so a buffer not emptied in between would give "<First/>"
    // twice.
    EXPECT_EQ(fragments_of(table, store_block, write_once), "<First/>");
    EXPECT_EQ(xml_calls.size(), 2u);
    EXPECT_EQ(szXMLTags[0], '\0');
}

TEST_F(DispatchTest, XmlCallbackMayFillTheWholeBuffer) {
    EXPECT_EQ(fragments_of(zero_structure(200, 4), store_block, write_full_buffer),
              std::string(2047, 'x'));
}

TEST_F(DispatchTest, DirectToTypeNDecodesARawImage) {
    const std::vector<uint8_t> image = table_of(1, Fields{1, 2, 0, 0}, {"Norrvik", "RX"});
    void *record = nullptr;
    // Length 8 is the type 1 minimum: the header and four field bytes. The second field byte is 2,
    // so the product name is the second string.
    DirectToTypeN(image.data(), static_cast<int32_t>(image.size()), 1, 8, &record, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(static_cast<Type1Record *>(record)->ProductName, "RX");
    std::free(record);

    // The freed pointer has to be reset, or the null check below would see the old value.
    record = nullptr;
    DirectToTypeN(image.data(), static_cast<int32_t>(image.size()), 1, 7, &record, nullptr);
    EXPECT_EQ(record, nullptr) << "too short";
    // An end offset of 0 does not matter here, as store_block looks at neither the image nor the
    // offset.
    DirectToTypeN(image.data(), 0, 200, 8, &record, store_block);
    ASSERT_NE(record, nullptr);
    std::free(record);
    DirectToTypeN(nullptr, 0, 1, 8, &record, nullptr); // refused, no crash
    DirectToTypeN(image.data(), 0, 1, 8, nullptr, nullptr);
}

TEST_F(DispatchTest, CreateXmlCopiesTheFragmentAndEmptiesTheBuffer) {
    Type1Record r{};
    std::strcpy(r.Manufacturer, "M");
    char fragment[2048] = {};
    EXPECT_EQ(CreateXML(fragment, 1, 0, &r, nullptr), 0);
    // 51 characters reach exactly to the end of the first element: 19 + 2 tabs + 14 + 1 + 15.
    EXPECT_EQ(std::string(fragment).substr(0, 51),
              "<SystemInformation>\t\t<Manufacturer>M</Manufacturer>");
    EXPECT_EQ(szXMLTags[0], '\0');

    char block[] = "block";
    char other[2048] = {};
    EXPECT_EQ(CreateXML(other, 200, 7, block, echo_record), 0);
    EXPECT_STREQ(other, "<V>block &amp; raw</V>");
    ASSERT_EQ(xml_calls.size(), 1u);
    EXPECT_EQ(xml_calls[0].length, 7u) << "the reserved value is passed on";
}

// With nothing to write, the caller's buffer is emptied: the fragment it
// held before (another structure's) must not read as this one's.
TEST_F(DispatchTest, CreateXmlEmptiesTheBufferWhenThereIsNothingToWrite) {
    char block[] = "block";
    struct Case {
        const char *name;
        uint32_t type;
        void *record;
        OemXmlCallback xml;
    };
    // In the last case echo_record would write its <V> element if called, so the empty result
    // shows that a null record keeps the callback out.
    const Case cases[] = {
        {"no formatter, no callback", 200, block, nullptr},
        {"a formatter without its record", 1, nullptr, nullptr},
        {"a callback that writes nothing", 200, block, write_nothing},
        {"a formatter without its record, and a callback", 1, nullptr, echo_record},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char fragment[2048];
        std::snprintf(fragment, sizeof fragment, "<Old>fragment</Old>");
        EXPECT_EQ(CreateXML(fragment, c.type, 0, c.record, c.xml), 0);
        EXPECT_STREQ(fragment, "");
        EXPECT_EQ(szXMLTags[0], '\0');
    }
    // The same buffer then takes the next fragment whole.
    char fragment[2048] = "<Old>fragment</Old>";
    // The first call empties the old text, and the second must then start at the front of the
    // buffer.
    CreateXML(fragment, 200, 0, nullptr, nullptr);
    CreateXML(fragment, 200, 0, block, echo_record);
    EXPECT_STREQ(fragment, "<V>block &amp; raw</V>");
}

TEST_F(DispatchTest, OverlongFragmentIsCutInFixedBuffersButWholeInTheDocument) {
    // Every "<" of a string becomes "&lt;": 255 of them in each of six fields
    // make a fragment of about 6,400 characters.
    Type1Record r{};
    // The record starts zeroed, so the byte after the 255 characters ends each string, provided a
    // field holds at least 256.
    for (char *field : {r.Manufacturer, r.ProductName, r.Version, r.SerialNo, r.SKUNo, r.Family})
        std::memset(field, '<', 255);
    char fragment[2048];
    std::memset(fragment, 0, sizeof fragment);
    CreateXML(fragment, 1, 0, &r, nullptr);
    EXPECT_EQ(std::strlen(fragment), 2047u);
    // Formatting straight into szXMLTags must cut at the same character as the copy made by
    // CreateXML.
    FormXMLString_Type1(&r);
    EXPECT_EQ(std::strlen(szXMLTags), 2047u);
    EXPECT_EQ(std::string(szXMLTags), std::string(fragment));

    std::string escaped;
    for (int i = 0; i < 255; ++i) escaped += "&lt;";
    // All six string indexes name the same 600-character string, of which the record keeps 255 per
    // field. The 17 zero bytes cover the UUID and the wake-up type, giving "not present" and
    // "Reserved".
    const std::vector<uint8_t> table =
        table_of(1, Fields{1, 1, 1, 1}.zeros(17).bytes({1, 1}), {std::string(600, '<')});
    EXPECT_EQ(fragments_of(table),
              "<SystemInformation>\t\t<Manufacturer>" + escaped +
                  "</Manufacturer>\t\t<ProductName>" + escaped + "</ProductName>\t\t<Version>" +
                  escaped + "</Version>\t\t<SerialNo>" + escaped +
                  "</SerialNo>\t\t<UUID>UUID is not present in the system</UUID>\t\t<WakeUpType>"
                  "Reserved</WakeUpType>\t\t<SKUNo>" +
                  escaped + "</SKUNo>\t\t<Family>" + escaped +
                  "</Family>\t\t</SystemInformation>\n");
}

} // namespace
} // namespace veltrac::testing
