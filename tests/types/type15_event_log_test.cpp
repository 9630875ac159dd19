// SPDX-License-Identifier: MIT
// System Event Log (type 15).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

using Descriptor = std::pair<std::string, std::string>; // log type, data format

// The printed values of one fragment, in field order.
struct Expected {
    // The defaults describe what log_area() builds, followed by header format 1 and no
    // descriptors. A test sets only the values in which its structure differs, so a change to
    // log_area() has to be repeated here.
    std::string area_length = "16384";
    // Both start offsets are printed as four hex digits. The "h" behind them is added by
    // fragment() and does not belong to the value.
    std::string header_start = "0000";
    std::string data_start = "0010";
    std::string access = "Memory mapped physical 32-bit address";
    // This is the text for status 0x01: bit 0 set makes the log valid, and bit 1 clear makes it
    // not full. Each of the two lines ends with a line break that is part of the expected text.
    std::string status = "<Validity>Log Area Valid</Validity>\n"
                         "<Availability>Log Area not Full</Availability>\n";
    // Token and address print as eight lower-case hex digits, so 0x12AB is padded with four zeros.
    std::string token = "000012ab";
    std::string address = "ffe00000";
    std::string header_format = "Type1 Header";
    // The count and the descriptor length are the stored bytes and are kept apart from the
    // entries, because a structure can announce more descriptors than it holds.
    std::string count = "0";
    std::string descriptor_length = "0";
    // These are the entries that are really printed, in order. Their number can be lower than the
    // count above.
    std::vector<Descriptor> entries;
};

// The values are inserted as they stand. The status carries its own elements and must appear as
// markup, not escaped.
std::string fragment(const Expected &e) {
    std::string text = "<SystemEventLog>\t\t<LogAreaLength>" + e.area_length +
                       " Bytes</LogAreaLength>\t\t<LogHeaderStartOffset>" + e.header_start +
                       "h</LogHeaderStartOffset>\t\t<LogDataStartOffset>" + e.data_start +
                       "h</LogDataStartOffset>\t\t<AccessMethod>" + e.access +
                       "</AccessMethod>\t\t<LogStatus>" + e.status +
                       "</LogStatus>\t\t<LogChangeToken>" + e.token +
                       "h</LogChangeToken>\t\t<AccessMethodAddress>" + e.address +
                       "h</AccessMethodAddress>\t\t<LogHeaderFormat>" + e.header_format +
                       "</LogHeaderFormat>\t\t<NoOfSupportedLogType>" + e.count +
                       "</NoOfSupportedLogType>\t\t<LogTypeLength>" + e.descriptor_length +
                       "</LogTypeLength>\t\t<SupportedEventLog>";
    // The element names carry the position counted from 1, so the first entry is EventLog1 and the
    // hundredth EventLog100.
    for (size_t i = 0; i < e.entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += "<EventLog" + n + ">\t\t\t<LogType>" + e.entries[i].first +
                "</LogType>\t\t\t<VariableDataFormat>" + e.entries[i].second +
                "</VariableDataFormat>\t\t\t</EventLog" + n + ">";
    }
    return text + "</SupportedEventLog>\t\t</SystemEventLog>";
}

// Offsets 0x04 to 0x13: a 16 KB log in memory at 0xFFE00000, valid, not
// full.
Fields log_area(uint8_t access = 3, uint8_t status = 0x01) {
    // Three words fill offsets 0x04 to 0x09, the access method and status follow at 0x0A and 0x0B,
    // and the token and address take four bytes each. With the header the structure is 20 bytes
    // long, the oldest layout tested here.
    return Fields().u16(16384).u16(0x0000).u16(0x0010).u8(access).u8(status).u32(0x12AB).u32(
        0xFFE00000);
}

// With header format 1, `count` descriptors of `length` bytes each, and the
// descriptor bytes.
Fields with_descriptors(uint8_t count, uint8_t length, const std::vector<uint8_t> &bytes) {
    // The list starts at offset 23, so the structure is 23 bytes plus the descriptor bytes long.
    // Count and length are not checked against the bytes given, which lets tests build structures
    // that announce more than they hold.
    return log_area().u8(1).u8(count).u8(length).bytes(bytes);
}

// `n` descriptors cycling through the defined event log types 0x01 to 0x17,
// each with data format 0 (None).
std::vector<uint8_t> defined_types(size_t n) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < n; ++i) {
        // The index runs from 0 and the types from 1, so index 22 gives 0x17 and index 23 starts
        // again at 0x01.
        bytes.push_back(static_cast<uint8_t>(1 + i % 0x17));
        bytes.push_back(0);
    }
    return bytes;
}

// Index 0 is the text of log type 0x01 and index 22 that of 0x17. Entries must not be added or
// moved without changing the 0x17 used as the cycle length in defined_types() and
// defined_entries().
const char *const kLogTypes[] = {
    "Single-bit ECC memory error",
    "Multi-bit memory ECC error",
    "Parity memory error",
    "Bus time-out",
    "I/O Channel Check",
    "Software NMI",
    "POST Memory Resize",
    "POST Error",
    "PCI Parity Error",
    "PCI System Error",
    "CPU Failure",
    "EISA FailSafe Timer time-out",
    "Correctable memory log disabled",
    "Logging disabled for a specific Event Type",
    "Reserved",
    "System Limit Exceeded",
    "Asynchronous HW Timer Expired And Isuued a system", // cut to LogType's 49 characters
    "System configuration information",
    "Hard-disk information",
    "System reconfigured",
    "UnCorrectable CPU-complex error",
    "Log Area Reset/Cleared",
    "System boot",
};

std::vector<Descriptor> defined_entries(size_t n) {
    std::vector<Descriptor> entries;
    // The cycle is the same as in defined_types(), so entry i is the expected text of descriptor
    // i. For 25 descriptors the last two repeat types 0x01 and 0x02.
    for (size_t i = 0; i < n; ++i) entries.emplace_back(kLogTypes[i % 0x17], "None");
    return entries;
}

// The three descriptors take the first and the last defined log type and the end mark 0xFF, which
// lies far outside the table of names. The record's fourth slot must stay empty.
TEST(SystemEventLogTest, FullLayoutPrintsEveryFieldAndEachDescriptor) {
    const std::vector<uint8_t> table =
        table_of(15, with_descriptors(3, 2, {0x01, 0x00, 0x17, 0x00, 0xFF, 0x00}));
    Expected e;
    e.count = "3";
    e.descriptor_length = "2";
    e.entries = {
        {"Single-bit ECC memory error", "None"}, {"System boot", "None"}, {"End-of-log", "None"}};
    EXPECT_EQ(fragments_of(table), fragment(e));

    const auto r = record_of<Type15Record>(table, 15);
    EXPECT_EQ(r.LogAreaLength, 16384u);
    EXPECT_EQ(r.LogDataStartOffset, 0x10u);
    EXPECT_STREQ(r.AccessMethod, "Memory mapped physical 32-bit address");
    EXPECT_EQ(r.LogChangeToken, 0x12ABu);
    EXPECT_EQ(r.AccessMethodAddress, 0xFFE00000u);
    EXPECT_STREQ(r.LogHeaderFormat, "Type1 Header");
    EXPECT_EQ(r.NoOfSupportedLogType, 3u);
    EXPECT_EQ(r.LogTypeLength, 2u);
    EXPECT_STREQ(r.SupportedEventLog[1].LogType, "System boot");
    EXPECT_STREQ(r.SupportedEventLog[2].VariableDataFormat, "None");
    EXPECT_STREQ(r.SupportedEventLog[3].LogType, "");
}

// Each expected value copies the one before it and adds the single field that one more byte brings
// in. A header format past the length prints as empty text and not as "No Header", which would be
// the text of a stored 0.
TEST(SystemEventLogTest, ShorterLayoutsLeaveLaterFieldsAtTheirInitialValues) {
    struct Case {
        Fields fields;
        Expected expected;
    };
    Expected oldest; // length 20: no header format, counts or descriptors
    oldest.header_format = "";
    Expected with_format = oldest; // 21
    with_format.header_format = "Type1 Header";
    Expected with_count = with_format; // 22: the count alone, no descriptors
    with_count.count = "2";
    // The list would start at offset 23, exactly where this structure ends, so two announced
    // descriptors give no entries.
    Expected with_length = with_count; // 23: the list itself lies beyond the length
    with_length.descriptor_length = "2";
    const Case cases[] = {
        {log_area(), oldest},
        {log_area().u8(1), with_format},
        {log_area().u8(1).u8(2), with_count},
        {log_area().u8(1).u8(2).u8(2), with_length},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.fields.size() + 4));
        EXPECT_EQ(fragments_of(table_of(15, c.fields)), fragment(c.expected));
    }
}

// Codes 0 to 4 have names, 5 to 0x7F are reserved, and the upper half from 0x80 belongs to
// vendors. The cases take both ends of each range.
TEST(SystemEventLogTest, AccessMethodTexts) {
    const std::pair<uint8_t, const char *> cases[] = {
        // Methods 0 to 2 are longer than the field and cut to its 49
        // characters.
        {0, "Indexed I/O: 1 8-bit index port, 1 8-bit data por"},
        {1, "Indexed I/O: 2 8-bit index port, 1 8-bit data por"},
        {2, "Indexed I/O: 1 16-bit index port, 1 8-bit data po"},
        {3, "Memory mapped physical 32-bit address"},
        {4, "General Purpose NonVolatile Handle"},
        {5, "Reserved"},
        {0x7F, "Reserved"},
        {0x80, "BIOS Vendor/OEM Specific"},
        {0xC3, "BIOS Vendor/OEM Specific"},
        {0xFF, "BIOS Vendor/OEM Specific"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type15Record>(table_of(15, log_area(code)), 15);
        EXPECT_STREQ(r.AccessMethod, text) << "code " << int(code);
    }
}

// Each of the two low bits picks one of two texts independently, and both lines are present for
// every value. The stored text already contains its XML elements, so the formatter has to write
// this field without escaping.
TEST(SystemEventLogTest, LogStatusIsValidityThenAvailability) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, "<Validity>Log Area InValid</Validity>\n"
               "<Availability>Log Area not Full</Availability>\n"},
        {0x01, "<Validity>Log Area Valid</Validity>\n"
               "<Availability>Log Area not Full</Availability>\n"},
        {0x02, "<Validity>Log Area InValid</Validity>\n"
               "<Availability>Log Area Full</Availability>\n"},
        {0x03, "<Validity>Log Area Valid</Validity>\n"
               "<Availability>Log Area Full</Availability>\n"},
        {0xFC, "<Validity>Log Area InValid</Validity>\n" // bits 2 to 7 are ignored
               "<Availability>Log Area not Full</Availability>\n"},
    };
    for (const auto &[status, text] : cases) {
        const auto r = record_of<Type15Record>(table_of(15, log_area(3, status)), 15);
        EXPECT_STREQ(r.LogStatus, text) << "status " << int(status);
    }
}

// Only 0 and 1 have names of their own. The cases then check both ends of the reserved range, 2
// and 0x7F, and of the vendor range, 0x80 and 0xFF.
TEST(SystemEventLogTest, HeaderFormatTexts) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "No Header"},
        {1, "Type1 Header"},
        {2, "Reserved"},
        {0x7F, "Reserved"},
        {0x80, "BIOS Vendor or OEM Specific format"},
        {0xFF, "BIOS Vendor or OEM Specific format"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type15Record>(table_of(15, log_area().u8(code)), 15);
        EXPECT_STREQ(r.LogHeaderFormat, text) << "code " << int(code);
    }
}

// The two bytes of a descriptor have different ranges. Log type 0xFF is the end mark, while data
// format 0xFF is still an OEM value. Log types are named up to 0x17 and data formats up to 6, and
// above these both are unused up to 0x7F.
TEST(SystemEventLogTest, DescriptorCodesOutsideTheTablesGetTheirRangeTexts) {
    struct Case {
        uint8_t type, format;
        const char *log_type;
        const char *data_format;
    };
    const Case cases[] = {
        {0x00, 0, "Reserved", "None"},
        {0x0F, 6, "Reserved", "Multiple-Event system management type"},
        {0x16, 1, "Log Area Reset/Cleared", "Handle"},
        {0x18, 7, "UnUsed", "UnUsed"}, // not the tables' further entries
        {0x7F, 8, "UnUsed", "UnUsed"},
        {0x80, 0x7F, "BIOS vendor/OEM Specified", "UnUsed"},
        {0xFE, 0x80, "BIOS vendor/OEM Specified", "OEM Specified"},
        {0xFF, 0xFF, "End-of-log", "OEM Specified"},
    };
    for (const Case &c : cases) {
        const auto r =
            record_of<Type15Record>(table_of(15, with_descriptors(1, 2, {c.type, c.format})), 15);
        EXPECT_STREQ(r.SupportedEventLog[0].LogType, c.log_type) << "type " << int(c.type);
        EXPECT_STREQ(r.SupportedEventLog[0].VariableDataFormat, c.data_format)
            << "format " << int(c.format);
    }
}

// The two descriptor bytes lie inside the structure and would decode as a valid entry, so only the
// count keeps them out. The descriptor length is still printed as 2.
TEST(SystemEventLogTest, NoDescriptorsPrintAnEmptyList) {
    // A count of 0 walks nothing, whatever bytes follow.
    const std::vector<uint8_t> table = table_of(15, with_descriptors(0, 2, {0x01, 0x00}));
    Expected e;
    e.descriptor_length = "2";
    EXPECT_EQ(fragments_of(table), fragment(e));
    EXPECT_STREQ(record_of<Type15Record>(table, 15).SupportedEventLog[0].LogType, "");
}

// This is the smallest list. Its data format, 4, is not 0, so the two bytes cannot be mixed up
// without the test noticing.
TEST(SystemEventLogTest, OneDescriptor) {
    Expected e;
    e.count = "1";
    e.descriptor_length = "2";
    e.entries = {{"POST Error", "POST Results Bitmap"}};
    EXPECT_EQ(fragments_of(table_of(15, with_descriptors(1, 2, {0x08, 0x04}))), fragment(e));
}

TEST(SystemEventLogTest, TwentyFiveDescriptorsAppearWholeInTheDocument) {
    const std::vector<uint8_t> table = table_of(15, with_descriptors(25, 2, defined_types(25)));
    Expected e;
    e.count = "25";
    e.descriptor_length = "2";
    e.entries = defined_entries(25);
    const std::string whole = fragment(e);
    // The check makes sure that the text is well past the 2047 characters tested below. With a
    // shorter text the comparison with the cut buffer would prove nothing.
    ASSERT_GT(whole.size(), 3500u);
    EXPECT_EQ(fragments_of(table), whole);

    // The exported formatter's fixed buffer receives it cut at 2047.
    const std::vector<uint8_t> image = table;
    Type15Record r;
    // The end offset is the size of the whole image, while the last number before the record is
    // the structure's own length byte, here 23 + 50 = 73.
    FillType15(image.data(), static_cast<int32_t>(image.size()), image[1], &r);
    FormXMLString_Type15(&r);
    // The cut goes by characters and not by elements, so the buffer holds a prefix without its
    // closing tags. Only the document path gives the complete fragment for lists of this size.
    EXPECT_EQ(std::string(szXMLTags), whole.substr(0, 2047));
}

// The 23 bytes before the list and 116 * 2 descriptor bytes add up to exactly 255, the largest
// value of the length byte. The record has 100 slots, yet its count stays 116.
TEST(SystemEventLogTest, MoreThanAHundredDescriptorsKeepTheFirstHundred) {
    // 116 descriptors fill a 255-byte structure.
    const std::vector<uint8_t> table = table_of(15, with_descriptors(116, 2, defined_types(116)));
    ASSERT_EQ(table[1], 255);
    Expected e;
    e.count = "116";
    e.descriptor_length = "2";
    e.entries = defined_entries(100);
    EXPECT_EQ(fragments_of(table), fragment(e));
    const auto r = record_of<Type15Record>(table, 15);
    EXPECT_EQ(r.NoOfSupportedLogType, 116u);
    // Index 99 is the last slot. 99 % 23 is 7, so it must hold "POST Error", the text of log type
    // 0x08.
    EXPECT_STREQ(r.SupportedEventLog[99].LogType, kLogTypes[99 % 0x17]);
}

// Count times length gives 65025 bytes, but the structure is only 25 bytes long and its end wins.
// The stated length of 255 does not matter for the entry itself, as two bytes are enough to read
// one.
TEST(SystemEventLogTest, HugeCountAndLengthStopAtTheStructuresEnd) {
    // 255 descriptors of 255 bytes: the walk would run far past the image;
    // it takes the one descriptor the structure holds.
    const std::vector<uint8_t> table = table_of(15, with_descriptors(255, 255, {0x17, 0x01}));
    Expected e;
    e.count = "255";
    e.descriptor_length = "255";
    e.entries = {{"System boot", "Handle"}};
    EXPECT_EQ(fragments_of(table), fragment(e));
}

// The walk covers count times length bytes, reads one entry from every two of them, and the
// formatter then prints no more than the count. For count 2 and length 4 that is eight bytes, four
// filled entries and two printed ones.
TEST(SystemEventLogTest, TheWalkStepsTwoBytesWhateverTheDescriptorLength) {
    struct Case {
        uint8_t count, length;
        std::vector<Descriptor> printed; // the entries read, at most `count`
        size_t filled;                   // entries the walk fills
    };
    // The four pairs have log types 1 to 4 and data formats 0 to 3, so every entry has its own
    // texts and a walk with a wrong step would show.
    const std::vector<uint8_t> bytes = {0x01, 0x00, 0x02, 0x01, 0x03, 0x02, 0x04, 0x03};
    const Case cases[] = {
        // Length 0: the bound lies before the list, nothing is read or
        // printed.
        {2, 0, {}, 0},
        // Length 1: three bytes make two entries (rounded up); the third
        // counted entry was never read and is not printed.
        {3,
         1,
         {{"Single-bit ECC memory error", "None"}, {"Multi-bit memory ECC error", "Handle"}},
         2},
        // Length 4: two descriptors of four bytes fill four entries; two
        // are printed.
        {2,
         4,
         {{"Single-bit ECC memory error", "None"}, {"Multi-bit memory ECC error", "Handle"}},
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", length " + std::to_string(c.length));
        const std::vector<uint8_t> table = table_of(15, with_descriptors(c.count, c.length, bytes));
        Expected e;
        e.count = std::to_string(c.count);
        e.descriptor_length = std::to_string(c.length);
        e.entries = c.printed;
        EXPECT_EQ(fragments_of(table), fragment(e));
        const auto r = record_of<Type15Record>(table, 15);
        // Five slots are checked because no case fills more than four, so the first slot behind
        // the filled ones is covered as well. An empty log type marks a slot the walk did not
        // reach.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(r.SupportedEventLog[i].LogType[0] != '\0', i < c.filled) << "entry " << i;
    }
}

// Four descriptors counted, one in the formatted area; the string set
// ("\x80\x81") and the zeros behind the image would make three more.
Fields four_counted_one_present() { return with_descriptors(4, 2, {0x10, 0x00}); }
// Read as a descriptor, these two bytes would give "BIOS vendor/OEM Specified" and "OEM
// Specified". A walk that entered the string set would therefore leave visible text and not an
// empty entry.
const std::vector<std::string> kSecondDescriptor = {"\x80\x81"};

// The announced count of 4 is still printed, with one entry behind it: log type 0x10 is "System
// Limit Exceeded".
Expected four_counted_one_present_printed() {
    Expected e;
    e.count = "4";
    e.descriptor_length = "2";
    e.entries = {{"System Limit Exceeded", "None"}};
    return e;
}

// The entries of a record, and the empty ones after them up to the count.
void expect_entries(const Type15Record &r, const std::vector<Descriptor> &entries) {
    // The record must have at least as many slots as entries are passed. Comparing a slot with a
    // std::string compares the text up to its NUL, not the address.
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(r.SupportedEventLog[i].LogType, entries[i].first) << "entry " << i;
        EXPECT_EQ(r.SupportedEventLog[i].VariableDataFormat, entries[i].second) << "entry " << i;
    }
    // The count is the structure's raw byte and can exceed the array, as 116 does with 100 slots,
    // so it is limited before it serves as an index bound.
    const size_t counted = std::min<size_t>(r.NoOfSupportedLogType, std::size(r.SupportedEventLog));
    for (size_t i = entries.size(); i < counted; ++i) {
        EXPECT_STREQ(r.SupportedEventLog[i].LogType, "") << "entry " << i;
        EXPECT_STREQ(r.SupportedEventLog[i].VariableDataFormat, "") << "entry " << i;
    }
}

// The structure is 25 bytes long, enough for one of the four announced descriptors. The string set
// starts right at its end, so a walk led by the count alone would read it next.
TEST(SystemEventLogTest, ACountPastTheStructureReadsOnlyTheStructure) {
    const std::vector<uint8_t> table = table_of(15, four_counted_one_present(), kSecondDescriptor);
    EXPECT_EQ(fragments_of(table), fragment(four_counted_one_present_printed()));
    const auto r = record_of<Type15Record>(table, 15);
    EXPECT_EQ(r.NoOfSupportedLogType, 4u); // the structure's own count
    expect_entries(r, four_counted_one_present_printed().entries);
}

TEST(SystemEventLogTest, AWalkNeverLeavesItsStructure) {
    // Neither what the longer structure before it left behind nor the bytes
    // of the structure after it.
    const Fields mouse{0x03, 0x04, 0x02};
    Expected before;
    before.count = "116";
    before.descriptor_length = "2";
    before.entries = defined_entries(100);
    const Expected e = four_counted_one_present_printed();
    // The order matters. The first structure fills all 100 entries, so anything left over from it
    // would show in entries two to four of the second one, and the third puts readable bytes right
    // behind.
    const std::vector<uint8_t> table = TableBuilder()
                                           .add(15, with_descriptors(116, 2, defined_types(116)))
                                           .add(15, four_counted_one_present(), kSecondDescriptor)
                                           .add(21, mouse)
                                           .bytes();
    EXPECT_EQ(fragments_of(table),
              fragment(before) + fragment(e) +
                  "<BuildInPointingDevice>\t\t<Type>Mouse</Type>\t\t<Interface>PS/2</Interface>"
                  "\t\t<NoOfButtons>2</NoOfButtons>\t\t</BuildInPointingDevice>");
    Records records(table);
    ASSERT_EQ(records.size(), 3u);
    // Index 1 is the second structure. Its entries up to the count of 4 have to be empty after the
    // first.
    expect_entries(records.as<Type15Record>(1, 15), e.entries);

    // The exported decoder handed a raw table: the structure behind stays
    // out of the walk as well.
    const std::vector<uint8_t> raw = TableBuilder()
                                         .add(15, four_counted_one_present(), kSecondDescriptor)
                                         .add(21, mouse)
                                         .bytes();
    // The set starts at the structure's length, 25. Its two characters and their NUL take offsets
    // 25 to 27, so the closing NUL is at 28. This end offset still lets the set in, so the length
    // has to stop the walk.
    const int32_t end = raw[1] + 3; // the NUL that closes the string set
    Type15Record direct;
    FillType15(raw.data(), end, raw[1], &direct);
    expect_entries(direct, e.entries);
}

// Offsets 0x04 to 0x13 with the access method and address given: a 16 KB
// log, valid and not full.
Fields log_area_at(uint8_t method, uint32_t address) {
    // The layout is that of log_area(), but the address varies together with the method, since the
    // method decides how its four bytes are read.
    return Fields().u16(16384).u16(0x0000).u16(0x0010).u8(method).u8(0x01).u32(0x12AB).u32(address);
}

// The members of a structure built by log_area() or log_area_at() up to the
// access method, after the header members (`length` given).
std::string area_members(size_t length) {
    // The header length is not stored in the structure. It is the data offset less the header
    // offset, 0x10 - 0 = 16. The returned text ends with a comma, so another member must follow.
    return R"j({"handle":0,"type":15,"name":"System Event Log","length":)j" +
           std::to_string(length) +
           R"j(,"log_area_length_bytes":16384,"log_header_start_offset":0,)j"
           R"j("log_data_start_offset":16,"log_header_length_bytes":16,)j";
}

// The members from the access method to the header format of a structure
// built by with_descriptors(), then its counts.
std::string memory_mapped_members(size_t length, unsigned count, unsigned size) {
    // JSON prints the numbers in decimal: token 0x12AB is 4779 and address 0xFFE00000 is
    // 4292870144. The text ends with a comma because the descriptor list has to follow.
    return area_members(length) +
           R"j("access_method":{"code":3,"name":"Memory-mapped physical 32-bit address"},)j"
           R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
           R"j("access_method_address":{"physical_address":4292870144},)j"
           R"j("log_header_format":{"code":1,"name":"Type 1 log header"},)j"
           R"j("number_of_supported_log_type_descriptors":)j" +
           std::to_string(count) + R"j(,"length_of_each_log_type_descriptor":)j" +
           std::to_string(size) + ",";
}

// Four descriptors of two bytes bring the length to 23 + 8 = 31. The names here are a separate set
// from those of the XML form: 0xFF is "End of log", not "End-of-log".
TEST(SystemEventLogFieldsTest, EveryFieldAndEachDescriptorAtTheFullLength) {
    const std::vector<uint8_t> table =
        table_of(15, with_descriptors(4, 2, {0x01, 0x00, 0x08, 0x04, 0x17, 0x06, 0xFF, 0x00}));
    EXPECT_EQ(json_of(table),
              memory_mapped_members(31, 4, 2) +
                  R"j("supported_event_log_type_descriptors":[)j"
                  R"j({"log_type":{"code":1,"name":"Single-bit ECC memory error"},)j"
                  R"j("variable_data_format_type":{"code":0,"name":"None"}},)j"
                  R"j({"log_type":{"code":8,"name":"POST Error"},)j"
                  R"j("variable_data_format_type":{"code":4,"name":"POST Results Bitmap"}},)j"
                  R"j({"log_type":{"code":23,"name":"System boot"},"variable_data_format_type":)j"
                  R"j({"code":6,"name":"Multiple-Event System Management Type"}},)j"
                  R"j({"log_type":{"code":255,"name":"End of log"},)j"
                  R"j("variable_data_format_type":{"code":0,"name":"None"}}]})j");
    // The text form scales the area length, 16384 bytes to 16 KB, and writes the token and the
    // address in hex, while JSON keeps plain numbers. Descriptors are numbered from 1.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 15 (System Event Log), 31 bytes\n"
                              "\tLog Area Length: 16 KB\n"
                              "\tLog Header Start Offset: 0\n"
                              "\tLog Data Start Offset: 16\n"
                              "\tHeader Length: 16 bytes\n"
                              "\tAccess Method: Memory-mapped physical 32-bit address\n"
                              "\tLog Status:\n"
                              "\t\tLog area valid\n"
                              "\tLog Change Token: 0x12ab\n"
                              "\tAccess Method Address:\n"
                              "\t\tPhysical Address: 0xffe00000\n"
                              "\tLog Header Format: Type 1 log header\n"
                              "\tNumber of Supported Log Type Descriptors: 4\n"
                              "\tLength of Each Log Type Descriptor: 2\n"
                              "\tSupported Event Log Type Descriptors:\n"
                              "\t\tDescriptor 1:\n"
                              "\t\t\tLog Type: Single-bit ECC memory error\n"
                              "\t\t\tVariable Data Format Type: None\n"
                              "\t\tDescriptor 2:\n"
                              "\t\t\tLog Type: POST Error\n"
                              "\t\t\tVariable Data Format Type: POST Results Bitmap\n"
                              "\t\tDescriptor 3:\n"
                              "\t\t\tLog Type: System boot\n"
                              "\t\t\tVariable Data Format Type: Multiple-Event System Management "
                              "Type\n"
                              "\t\tDescriptor 4:\n"
                              "\t\t\tLog Type: End of log\n"
                              "\t\t\tVariable Data Format Type: None\n");
}

// The code is kept even when it has no name, and the name is then null, where the XML form says
// "Reserved" or "UnUsed". The pairs cover both edges of the nameless data formats, 7 and 0x7F, and
// of the OEM ones, 0x80 and 0xFF.
TEST(SystemEventLogFieldsTest, ReservedAndVendorDescriptorCodes) {
    const std::vector<uint8_t> table =
        table_of(15, with_descriptors(4, 2, {0x00, 0x07, 0x0F, 0x7F, 0x18, 0x80, 0xFE, 0xFF}));
    EXPECT_EQ(json_of(table),
              memory_mapped_members(31, 4, 2) +
                  R"j("supported_event_log_type_descriptors":[)j"
                  R"j({"log_type":{"code":0,"name":null},)j"
                  R"j("variable_data_format_type":{"code":7,"name":null}},)j"
                  R"j({"log_type":{"code":15,"name":null},)j"
                  R"j("variable_data_format_type":{"code":127,"name":null}},)j"
                  R"j({"log_type":{"code":24,"name":null},"variable_data_format_type":)j"
                  R"j({"code":128,"name":"Available for system- and OEM-specific assignments"}},)j"
                  R"j({"log_type":{"code":254,)j"
                  R"j("name":"Available for system- and OEM-specific assignments"},)j"
                  R"j("variable_data_format_type":{"code":255,)j"
                  R"j("name":"Available for system- and OEM-specific assignments"}}]})j");
}

// Methods 0 to 2 split the address into two words: 0x0CAC0CA8 gives index port 0x0CA8, or 3240,
// from the low word and data port 0x0CAC, or 3244, from the high one. Method 3 takes all 32 bits
// as a physical address. Methods without a known layout show the whole number as "value".
TEST(SystemEventLogFieldsTest, TheAccessMethodSaysWhatItsAddressHolds) {
    struct Case {
        uint8_t method;
        uint32_t address;
        const char *members; // access method and address
    };
    const Case cases[] = {
        {0x00, 0x0CAC0CA8,
         R"j("access_method":{"code":0,"name":"Indexed I/O: 1 8-bit index port, 1 8-bit data port"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"index_port":3240,"data_port":3244})j"},
        {0x01, 0x0CAC0CA8,
         R"j("access_method":{"code":1,)j"
         R"j("name":"Indexed I/O: 2 8-bit index ports, 1 8-bit data port"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"index_port":3240,"data_port":3244})j"},
        {0x02, 0x00720070,
         R"j("access_method":{"code":2,)j"
         R"j("name":"Indexed I/O: 1 16-bit index port, 1 8-bit data port"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"index_port":112,"data_port":114})j"},
        {0x03, 0xFFE00000,
         R"j("access_method":{"code":3,"name":"Memory-mapped physical 32-bit address"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"physical_address":4292870144})j"},
        // The GPNV handle is the low word.
        {0x04, 0xABCD0042,
         R"j("access_method":{"code":4,)j"
         R"j("name":"Available through General-Purpose NonVolatile Data functions"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"gpnv_handle":66})j"},
        {0x05, 0x12345678,
         R"j("access_method":{"code":5,"name":null},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"value":305419896})j"},
        {0x7F, 0x12345678,
         R"j("access_method":{"code":127,"name":null},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"value":305419896})j"},
        {0x80, 0x12345678,
         R"j("access_method":{"code":128,"name":"Available for BIOS Vendor/OEM use"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"value":305419896})j"},
        {0xFF, 0x12345678,
         R"j("access_method":{"code":255,"name":"Available for BIOS Vendor/OEM use"},)j"
         R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
         R"j("access_method_address":{"value":305419896})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.method));
        // The structure ends with the address, so its length is 20 and the closing brace follows
        // directly.
        EXPECT_EQ(json_of(table_of(15, log_area_at(c.method, c.address))),
                  area_members(20) + c.members + "}");
    }
    EXPECT_EQ(text_of(table_of(15, log_area_at(0x01, 0x0CAC0CA8))),
              "Handle 0x0000, type 15 (System Event Log), 20 bytes\n"
              "\tLog Area Length: 16 KB\n"
              "\tLog Header Start Offset: 0\n"
              "\tLog Data Start Offset: 16\n"
              "\tHeader Length: 16 bytes\n"
              "\tAccess Method: Indexed I/O: 2 8-bit index ports, 1 8-bit data port\n"
              "\tLog Status:\n"
              "\t\tLog area valid\n"
              "\tLog Change Token: 0x12ab\n"
              "\tAccess Method Address:\n"
              "\t\tIndex Port: 0xca8\n"
              "\t\tData Port: 0xcac\n");
}

// A clear bit adds nothing to the list, so status 0 gives an empty array and not the "InValid" and
// "not Full" of the XML form. Set bits without a name appear by number: 0x84 is bits 2 and 7.
TEST(SystemEventLogFieldsTest, LogStatusBitsAndHeaderFormats) {
    struct Case {
        uint8_t status, format;
        const char *members; // log status to header format
    };
    const Case cases[] = {
        {0x00, 0x00,
         R"j("log_status":[],"log_change_token":4779,)j"
         R"j("access_method_address":{"physical_address":4292870144},)j"
         R"j("log_header_format":{"code":0,"name":"No header"})j"},
        {0x03, 0x02,
         R"j("log_status":["Log area valid","Log area full"],"log_change_token":4779,)j"
         R"j("access_method_address":{"physical_address":4292870144},)j"
         R"j("log_header_format":{"code":2,"name":null})j"},
        {0x84, 0x80,
         R"j("log_status":["bit 2","bit 7"],"log_change_token":4779,)j"
         R"j("access_method_address":{"physical_address":4292870144},)j"
         R"j("log_header_format":{"code":128,"name":"Available for BIOS Vendor/OEM use"})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        EXPECT_EQ(
            json_of(table_of(15, log_area(3, c.status).u8(c.format))),
            area_members(21) +
                R"j("access_method":{"code":3,"name":"Memory-mapped physical 32-bit address"},)j" +
                c.members + "}");
    }
}

TEST(SystemEventLogFieldsTest, OlderLayoutsStopAtTheirLength) {
    // This text ends without a comma. The members that only longer layouts have bring their own
    // leading comma, so a 20-byte structure can be closed right after it.
    const std::string head =
        R"j("access_method":{"code":3,"name":"Memory-mapped physical 32-bit address"},)j"
        R"j("log_status":["Log area valid"],"log_change_token":4779,)j"
        R"j("access_method_address":{"physical_address":4292870144})j";
    const std::string format = R"j(,"log_header_format":{"code":1,"name":"Type 1 log header"})j";
    struct Case {
        Fields fields;
        std::string members; // after the access method address
    };
    // The lengths are 20, 22 and 23. A member whose byte lies past the length is absent, as the
    // descriptor length is at 22. At 23 the list is present but empty, since both numbers that
    // describe it are there.
    const Case cases[] = {
        {log_area(), ""}, // SMBIOS 2.0: 20 bytes
        {log_area().u8(1).u8(2), format + R"j(,"number_of_supported_log_type_descriptors":2)j"},
        // The counts, but no room for the list they announce.
        {log_area().u8(1).u8(2).u8(2), format +
                                           R"j(,"number_of_supported_log_type_descriptors":2,)j"
                                           R"j("length_of_each_log_type_descriptor":2,)j"
                                           R"j("supported_event_log_type_descriptors":[])j"},
    };
    for (const Case &c : cases) {
        const size_t length = c.fields.size() + 4;
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_EQ(json_of(table_of(15, c.fields)), area_members(length) + head + c.members + "}");
    }
    EXPECT_EQ(text_of(table_of(15, log_area().u8(1).u8(2).u8(2))),
              "Handle 0x0000, type 15 (System Event Log), 23 bytes\n"
              "\tLog Area Length: 16 KB\n"
              "\tLog Header Start Offset: 0\n"
              "\tLog Data Start Offset: 16\n"
              "\tHeader Length: 16 bytes\n"
              "\tAccess Method: Memory-mapped physical 32-bit address\n"
              "\tLog Status:\n"
              "\t\tLog area valid\n"
              "\tLog Change Token: 0x12ab\n"
              "\tAccess Method Address:\n"
              "\t\tPhysical Address: 0xffe00000\n"
              "\tLog Header Format: Type 1 log header\n"
              "\tNumber of Supported Log Type Descriptors: 2\n"
              "\tLength of Each Log Type Descriptor: 2\n"
              "\tSupported Event Log Type Descriptors: None\n");
}

// This walk steps by the stated descriptor size, unlike the one that fills the XML record and
// always steps two bytes. With size 3 it reads the first two bytes of each descriptor and skips
// 0xAA and 0xBB.
TEST(SystemEventLogFieldsTest, TheListHoldsTheDescriptorsInsideTheStructure) {
    const std::string boot_handle = R"j({"log_type":{"code":23,"name":"System boot"},)j"
                                    R"j("variable_data_format_type":{"code":1,"name":"Handle"}})j";
    const std::string ecc_none = R"j({"log_type":{"code":1,"name":"Single-bit ECC memory error"},)j"
                                 R"j("variable_data_format_type":{"code":0,"name":"None"}})j";
    struct Case {
        const char *what;
        uint8_t count, size;
        std::vector<uint8_t> bytes;
        std::string list;
    };
    // A descriptor counts only if it lies wholly inside the structure and is at least two bytes
    // long. Five bytes at size 3 hold one whole descriptor. At size 255 the two bytes present hold
    // none, although the XML form prints an entry for the same structure.
    const Case cases[] = {
        {"a count past the structure", 4, 2, {0x01, 0x00}, ecc_none},
        {"three-byte descriptors",
         2,
         3,
         {0x01, 0x00, 0xAA, 0x17, 0x01, 0xBB},
         ecc_none + "," + boot_handle},
        {"a descriptor cut by the length", 2, 3, {0x01, 0x00, 0xAA, 0x17, 0x01}, ecc_none},
        {"bytes past the count", 1, 2, {0x01, 0x00, 0x17, 0x01}, ecc_none},
        {"no descriptors", 0, 2, {0x01, 0x00}, ""},
        {"descriptors too short for their fields", 3, 1, {0x01, 0x00, 0x17}, ""},
        {"descriptors of no length", 2, 0, {0x01, 0x00, 0x17, 0x01}, ""},
        {"a huge descriptor length", 255, 255, {0x17, 0x01}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The string set behind the structure would make a descriptor of
        // its own if the walk went on.
        const std::vector<uint8_t> table =
            table_of(15, with_descriptors(c.count, c.size, c.bytes), {"\x17\x01"});
        // The count and size members show the stored bytes even when the list holds fewer entries,
        // so a reader can see that the two disagree.
        EXPECT_EQ(json_of(table), memory_mapped_members(23 + c.bytes.size(), c.count, c.size) +
                                      R"j("supported_event_log_type_descriptors":[)j" + c.list +
                                      "]}");
    }
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

// The length is the data offset less the header offset. With header 0x20 and data 0x10 a 16-bit
// subtraction would wrap to 65520, so JSON gives null and the text "Invalid". Equal offsets are
// valid and give 0.
TEST(SystemEventLogFieldsTest, HeaderLengthIsWhatLiesBetweenTheTwoOffsets) {
    struct Case {
        uint16_t header, data;
        std::string json; // from the data offset's value to the access method
        std::string text; // the line after the data offset
    };
    const Case cases[] = {
        {0x0000, 0x0010, R"j(16,"log_header_length_bytes":16,)j", "\tHeader Length: 16 bytes\n"},
        {0x0010, 0x0010, R"j(16,"log_header_length_bytes":0,)j", "\tHeader Length: 0 bytes\n"},
        {0x0000, 0x0001, R"j(1,"log_header_length_bytes":1,)j", "\tHeader Length: 1 byte\n"},
        // Data before the header: no length, where a subtraction would wrap.
        {0x0020, 0x0010, R"j(16,"log_header_length_bytes":null,)j", "\tHeader Length: Invalid\n"},
        {0x0000, 0xFFFF, R"j(65535,"log_header_length_bytes":65535,)j",
         "\tHeader Length: 65535 bytes\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.header) + " " + std::to_string(c.data));
        // The fields are written out here because log_area() fixes both offsets. The address plays
        // no part in the result and is 0.
        const auto table = table_of(
            15, Fields().u16(16384).u16(c.header).u16(c.data).u8(3).u8(0x01).u32(0x12AB).u32(0));
        const std::string json = json_of(table);
        // The searched key with its quotes and colon is 24 characters long, so the comparison
        // starts at the value itself. It runs up to the access method and so includes the comma
        // behind the header length.
        const size_t from = json.find("\"log_data_start_offset\":") + 24;
        EXPECT_EQ(json.substr(from, json.find("\"access_method\"") - from), c.json);
        const std::string text = text_of(table);
        // The position moves to the line break that ends the data offset line and one further.
        // What follows up to the access method must be exactly the header length line, including
        // the singular "1 byte".
        const size_t line = text.find('\n', text.find("\tLog Data Start Offset: ")) + 1;
        EXPECT_EQ(text.substr(line, text.find("\tAccess Method:") - line), c.text);
    }
}

} // namespace
} // namespace veltrac::testing
