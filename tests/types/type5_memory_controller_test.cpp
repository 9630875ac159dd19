// SPDX-License-Identifier: MIT
// Memory Controller (type 5).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/decoders.hpp"
#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The texts of a controller fragment, field by field.
struct Controller {
    // The defaults are the texts expected for two_slots(0x08), so a test overrides the members in
    // which its own table differs and leaves the rest.
    std::string detecting = "64 Bit ECC";
    // The byte 0x28 of fixed_part() has bits 3 and 5 set, and each set bit gives one element in
    // ascending bit order. The tag spelling is part of the compared output, so a corrected
    // spelling here would make the comparison fail.
    std::string correcting = "<SingleBitMethod>Single Bit ErrorCorrecting is supported</"
                             "SingleBitMethod>\n<Scrubbling>Error Scrubbing is supported</"
                             "Scrubbling>\n";
    std::string supported_interleave = "Four Way Interleave";
    std::string current_interleave = "Two Way Interleave";
    // The size is a power of two: code 13 gives 2^13 = 8192. fragment() adds the " MB" behind it.
    std::string max_size = "8192";
    std::string speeds = "<Speed0>Other</Speed0>\n";
    // The word 0x0540 is 0x0400 + 0x0100 + 0x0040, that is bits 10, 8 and 6. The number in each
    // tag is the bit's position.
    std::string types = "<Type6>ECC</Type6>\n<Type8>DIMM</Type8>\n<Type10>SDRAM</Type10>\n";
    std::string voltage = "<Voltage1>3.3V</Voltage1>\n";
    // The count is a text of its own, not derived from the handle list, because some tests expect
    // a count such as 1000 or -1 that differs from the handles printed.
    std::string slots = "2";
    // Handles are held as four lower-case hex digits; fragment() appends the "h" suffix.
    std::vector<std::string> handles = {"0006", "0a07"};
    // This answers the argument 0x08 of two_slots(): bit 3 gives the same element as in the
    // correcting capability list.
    std::string enabled =
        "<SingleBitMethod>Single Bit ErrorCorrecting is supported</SingleBitMethod>\n";
};

std::string fragment(const Controller &c) {
    // The result is compared as one string, so the order of the elements, the tab pairs between
    // them and the absence of tabs around the handles all count. An empty member still prints its
    // opening and closing tag.
    std::string f = "<MemoryControllerInformation><ErrorDetectingMethod>" + c.detecting +
                    "</ErrorDetectingMethod>\t\t<ErrorCorrectingCapability>" + c.correcting +
                    "</ErrorCorrectingCapability>\t\t<SupportedInterLeave>" +
                    c.supported_interleave + "</SupportedInterLeave>\t\t<CurrentInterLeave>" +
                    c.current_interleave + "</CurrentInterLeave>\t\t<MaxMemoryModuleSize>" +
                    c.max_size + " MB</MaxMemoryModuleSize>\t\t<SupportedSpeed>" + c.speeds +
                    "</SupportedSpeed>\t\t<SupportedMemoryType>" + c.types +
                    "</SupportedMemoryType>\t\t<MemoryModuleVoltage>" + c.voltage +
                    "</MemoryModuleVoltage>\t\t<NoOfAssociatedMemorySlots>" + c.slots +
                    "</NoOfAssociatedMemorySlots>";
    // The handle elements follow the slot count directly, with no separator. The loop goes by the
    // list and not by c.slots, so an empty list adds nothing whatever the count says.
    for (const std::string &h : c.handles)
        f += "<MemoryModuleConfigurationHandle>" + h + "h</MemoryModuleConfigurationHandle>";
    // The enabled capabilities come after a list of variable length, as they do in the structure
    // itself. The element is present even when the structure has no such byte.
    return f + "<EnabledErrorCorrectingCapabilities>" + c.enabled +
           "</EnabledErrorCorrectingCapabilities>\t\t</MemoryControllerInformation>";
}

// A handle as the fragment prints it: at least four lower-case hex digits.
std::string hex4(int handle) {
    std::ostringstream text;
    // The width holds for the next insertion alone and is a minimum, so 0x600 becomes "0600" and
    // 0xA000 becomes "a000". The fill character matters because the default would pad with blanks.
    text << std::hex << std::setw(4) << std::setfill('0') << handle;
    return text.str();
}

// Offsets 0x04 to 0x0D, the fields before the slot count.
Fields fixed_part() { return Fields{0x06, 0x28, 0x05, 0x04, 13}.u16(0x0001).u16(0x0540).u8(0x02); }

// Two slots with the handles 0x0006 and 0x0A07; the enabled capabilities
// byte lands at 0x13.
Fields two_slots(uint8_t enabled) { return fixed_part().u8(2).u16(0x0006).u16(0x0A07).u8(enabled); }

// Checks one table twice: first through the printed fragment, then through the decoded record, so
// a wrong value can be told apart from wrong formatting.
TEST(MemoryControllerTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(5, two_slots(0x08));
    // Four header bytes, ten fixed ones, the count, two handles of two bytes and the enabled byte
    // make 20 = 0x14. ASSERT stops the test here, since the later expectations mean nothing for a
    // table of another shape.
    ASSERT_EQ(table[1], 0x14);
    EXPECT_EQ(fragments_of(table), fragment(Controller{}));

    // The second argument, 5, is the structure type, the same number that table_of() was given.
    const auto r = record_of<Type5Record>(table, 5);
    EXPECT_STREQ(r.ErrorDetectingMethod, "64 Bit ECC");
    EXPECT_STREQ(r.CurrentInterLeave, "Two Way Interleave");
    // The record keeps the size as a number of megabytes; the unit appears in the fragment and not
    // here.
    EXPECT_EQ(r.MaxMemoryModuleSize, 8192u);
    // Bit lists are stored in the record with their tags and line ends already in place, unlike
    // the plain texts of the coded fields above.
    EXPECT_STREQ(r.MemoryModuleVoltage, "<Voltage1>3.3V</Voltage1>\n");
    EXPECT_EQ(r.NoOfAssociatedMemorySlots, 2);
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[0], 0x0006u);
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[1], 0x0A07u);
    // The entry after the last handle is zero, so the handle array has to be cleared before or
    // while it is filled.
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[2], 0u);
    // The enabled byte was found behind two handles, at 0x0F + 2 * 2 = 0x13. A wrong list length
    // would move this read to another byte.
    EXPECT_STREQ(r.EnabledErrorCorrectingCapabilities, Controller{}.enabled.c_str());
}

// The smallest layout with a slot count: 4 header bytes, 10 fixed bytes and the count give a
// length of 15.
TEST(MemoryControllerTest, ShortestLayoutHasNoHandlesAndNoEnabledCapabilities) {
    // Fifteen bytes end with the slot count: the list and the byte after it
    // lie outside the structure and are not read.
    Controller c;
    // The three overrides belong together: with no handles and no byte behind them, the list and
    // the enabled text are empty and the count is 0. The other members still match fixed_part().
    c.handles = {};
    c.enabled = "";
    c.slots = "0";
    EXPECT_EQ(fragments_of(table_of(5, fixed_part().u8(0))), fragment(c));
    // A count the structure has no room for holds no handle: the record's
    // count says 0.
    c.slots = "0";
    // The length byte is forced to 15 although the count byte at 0x0E claims 2. The first handle
    // would need offsets 0x0F and 0x10, both outside, so the fragment equals that of the table
    // with a count of 0.
    EXPECT_EQ(fragments_of(TableBuilder().add_with_length(5, 15, fixed_part().u8(2)).bytes()),
              fragment(c));
}

// The position of the enabled byte is 0x0F plus twice the handle count. With no handles that is
// 0x0F itself, the byte where a first handle would otherwise begin.
TEST(MemoryControllerTest, NoSlotsPutsTheEnabledCapabilitiesAtOffset15) {
    Controller c;
    c.slots = "0";
    c.handles = {};
    // 0x20 is bit 5. Were the byte taken as part of a handle, this text would be empty and a
    // handle element might appear.
    c.enabled = "<Scrubbling>Error Scrubbing is supported</Scrubbling>\n";
    EXPECT_EQ(fragments_of(table_of(5, fixed_part().u8(0).u8(0x20))), fragment(c));
}

TEST(MemoryControllerTest, HandlesAndEnabledByteOnlyFromInsideTheStructure) {
    // The length byte cuts the two-slot layout (20 bytes): a handle is held
    // when both its bytes lie inside, the enabled byte when it does; what
    // lies behind the formatted area is not read. The count is the
    // handles held.
    struct Case {
        uint8_t length;
        std::vector<std::string> handles;
        const char *enabled;
    };
    // Handle k occupies offsets 0x0F + 2k and 0x10 + 2k. Length 16 holds half of the first handle,
    // 17 all of it, 18 half of the second, 19 both, and 20 adds the enabled byte at 0x13. Odd and
    // even lengths are both needed to catch a bound that is off by one.
    const Case cases[] = {
        {16, {}, ""},
        {17, {"0006"}, ""},
        {18, {"0006"}, ""},
        {19, {"0006", "0a07"}, ""},
        {20, {"0006", "0a07"}, "<DoubleBitMethod>Double Bit ErrorCorrecting</DoubleBitMethod>\n"},
    };
    for (const Case &k : cases) {
        // The conversion makes a failure name the length as a number; a uint8_t could be printed
        // as a character.
        SCOPED_TRACE(int(k.length));
        Controller c;
        c.handles = k.handles;
        // The count byte in the table is 2 in each case, yet the expected text is the number of
        // handles that fit, so length 17 expects "1".
        c.slots = std::to_string(k.handles.size());
        c.enabled = k.enabled;
        // The full two-slot bytes are passed every time and the length byte alone moves the end.
        // Bytes that must be ignored are therefore really present behind the structure. The
        // argument 0x10 is bit 4, the double bit element of the last case.
        EXPECT_EQ(
            fragments_of(TableBuilder().add_with_length(5, k.length, two_slots(0x10)).bytes()),
            fragment(c));
    }
}

// The largest structure a one-byte length can describe. Of its 255 bytes, 15 come before the list,
// and the remaining 240 hold 120 handles of two bytes.
TEST(MemoryControllerTest, CountBeyondTheStructureListsOnlyTheHandlesItHolds) {
    // 255 slots, of which a 255-byte structure holds the first 120 handles;
    // the rest, and the enabled byte, lie past it and are not read. The
    // count says 120, and the slots past them stay 0.
    Fields f = fixed_part().u8(255);
    // Each handle has its own value, 0x0600 to 0x0677, so a skipped, repeated or shifted entry
    // shows up in the comparison.
    for (uint16_t j = 0; j < 120; ++j) f.u16(static_cast<uint16_t>(0x0600 + j));
    const std::vector<uint8_t> table = table_of(5, f);
    // The 120 handles must fill the structure to its last byte; with a shorter one the limit would
    // not be tested.
    ASSERT_EQ(table[1], 255);

    Controller c;
    c.slots = "120";
    c.handles.clear();
    // Rebuilds the same run of values as text, from "0600" to "0677".
    for (int j = 0; j < 120; ++j) c.handles.push_back(hex4(0x0600 + j));
    // With 255 slots the enabled byte would lie at 0x0F + 510, far past the end, so its text is
    // empty.
    c.enabled = "";
    EXPECT_EQ(fragments_of(table), fragment(c));

    const auto r = record_of<Type5Record>(table, 5);
    EXPECT_EQ(r.NoOfAssociatedMemorySlots, 120);
    // Index 119 is the last handle held: 0x0600 + 119 = 0x0677. The next two checks look at the
    // first entry after it and at entry 254, the last one a count of 255 could name.
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[119], 0x0677u);
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[120], 0u);
    EXPECT_EQ(r.MemoryModuleConfigurationHandles[254], 0u);
    EXPECT_STREQ(r.EnabledErrorCorrectingCapabilities, "");
}

// A controller whose only field is its slot count, and the fragment of it.
Controller empty_controller(const std::string &slots) {
    Controller c;
    // Blank texts are what code 0 and an empty bit mask print, so this matches both a zeroed
    // record and a table of zero codes.
    c.detecting = c.correcting = c.supported_interleave = c.current_interleave = "";
    c.speeds = c.types = c.voltage = c.enabled = "";
    // A zeroed record prints a size of 0. A decoded table with size code 0 prints 1 instead, which
    // is why the power-of-two test replaces this member.
    c.max_size = "0";
    c.slots = slots;
    c.handles = {};
    return c;
}

// Calls the formatter on a record that no table produced, so the limits that the decoder applies
// while filling are not there to help.
TEST(MemoryControllerTest, FormatterPrintsNoMoreHandlesThanTheListHolds) {
    // A record handed in from outside may hold any count.
    Type5Record r{};
    // Fills the 255 entries with 0xA000 to 0xA0FE, all of them four hex digits, so the expected
    // list can be built with hex4().
    for (uint32_t j = 0; j < 255; ++j) r.MemoryModuleConfigurationHandles[j] = 0xA000 + j;
    // The count is printed as it stands, 1000, while the handles stop after 255. Following the
    // count alone would read past the array.
    r.NoOfAssociatedMemorySlots = 1000;
    Controller c = empty_controller("1000");
    for (int j = 0; j < 255; ++j) c.handles.push_back(hex4(0xA000 + j));
    Xml whole;
    format_type5(r, whole);
    // The Xml object receives the complete text. One handle element takes 72 characters, so 255 of
    // them come to 18360 and exceed by far what the shared buffer below takes.
    EXPECT_EQ(whole.str(), fragment(c));
    // szXMLTags receives the fragment cut at 2047 characters.
    FormXMLString_Type5(&r);
    // Compares the cut text with the first 2047 characters of the complete one, so the cut may
    // fall in the middle of an element and no closing tags are added.
    EXPECT_EQ(std::string(szXMLTags), fragment(c).substr(0, 2047));

    // A negative count is printed too but lists no handle, although the array is still full. The
    // second call also shows that szXMLTags is written afresh: nothing of the earlier, longer text
    // remains.
    r.NoOfAssociatedMemorySlots = -1;
    FormXMLString_Type5(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(empty_controller("-1")));
}

TEST(MemoryControllerTest, MaximumModuleSizeIsAPowerOfTwoPrintedUnsigned) {
    // The size is 2^code in 32 bits: 0x0B gives 2^11 = 2048. Code 31 gives 2147483648, which a
    // signed 32-bit print would show as negative. From code 32 on the result is 0, and shifting a
    // 32-bit value that far would be undefined in C++.
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "1"}, {0x0B, "2048"}, {31, "2147483648"}, {32, "0"}, {40, "0"}, {0xFF, "0"},
    };
    for (const auto &[code, text] : cases) {
        // Eleven bytes end with the slot count, so the structure is 15 bytes long and has no
        // enabled byte. Everything but the size code is zero.
        Fields f = Fields{0, 0, 0, 0, code}.u16(0).u16(0).u8(0).u8(0);
        Controller c = empty_controller("0");
        c.max_size = text;
        // Comparing the whole fragment also confirms that the size code leaves the neighbouring
        // fields untouched.
        EXPECT_EQ(fragments_of(table_of(5, f)), fragment(c)) << "code " << int(code);
    }
}

TEST(MemoryControllerTest, CodesWithoutAnEntryAreOutOfSpec) {
    struct Case {
        uint8_t detecting, interleave;
        const char *detecting_text, *interleave_text;
    };
    // Code 0 gives an empty text and no complaint. The pairs 8 and 9 for detection, 7 and 8 for
    // interleave stand on both sides of the last named code. The out-of-spec text carries the code
    // in two lower-case hex digits.
    const Case cases[] = {
        {0, 0, "", ""},
        {1, 1, "Other", "Other"},
        {8, 7, "CRC", "Sixteen Way Interleave"},
        {9, 8, "Out of spec (0x09)", "Out of spec (0x08)"},
        {0xFF, 0xA0, "Out of spec (0xff)", "Out of spec (0xa0)"},
    };
    for (const Case &c : cases) {
        // The interleave code goes in twice, for offsets 0x06 and 0x07, because both fields share
        // one set of names. The seven zeros cover 0x08 to 0x0E and complete the 15-byte layout.
        const auto r = record_of<Type5Record>(
            table_of(5, Fields{c.detecting, 0, c.interleave, c.interleave}.zeros(7)), 5);
        EXPECT_STREQ(r.ErrorDetectingMethod, c.detecting_text);
        EXPECT_STREQ(r.SupportedInterLeave, c.interleave_text);
        EXPECT_STREQ(r.CurrentInterLeave, c.interleave_text);
    }
}

// Text fields have fixed room, so a list may have to leave elements out. The cases check that an
// element is taken whole or not at all, and that bits without a name add nothing.
TEST(MemoryControllerTest, BitListsTakeOnlyTheElementsThatFit) {
    using Field = std::function<std::string(const Type5Record &)>;
    struct Case {
        Fields fields;
        Field field;
        std::string text;
    };
    // The lambda returns the member itself; std::function turns it into a std::string while the
    // record is still alive in the loop below.
    const Field correcting = [](const Type5Record &r) { return r.ErrorCorrectingCapability; };
    const Field speeds = [](const Type5Record &r) { return r.SupportedSpeed; };
    const Field types = [](const Type5Record &r) { return r.SupportedMemoryType; };
    const Field voltage = [](const Type5Record &r) { return r.MemoryModuleVoltage; };
    const Field enabled = [](const Type5Record &r) { return r.EnabledErrorCorrectingCapabilities; };
    // The slot count is 0, so the enabled byte stands directly after it at 0x0F. Arguments left at
    // 0 keep the other lists empty.
    const auto with = [](uint8_t correcting_bits, uint16_t speed_bits, uint16_t type_bits,
                         uint8_t voltage_bits, uint8_t enabled_bits) {
        return Fields{0, correcting_bits, 0, 0, 0}
            .u16(speed_bits)
            .u16(type_bits)
            .u8(voltage_bits)
            .u8(0)
            .u8(enabled_bits);
    };
    // 0x000C is bits 2 and 3. In the capability cases the first four elements take 54 + 55 + 52 +
    // 75 = 236 characters; the fifth would make 298, and the sixth in its place 290, and neither
    // is taken. For voltage, 0x07 would need 24 + 26 characters for its first two elements, so bit
    // 0 alone is listed.
    const Case cases[] = {
        {with(0, 0x000C, 0, 0, 0), speeds, "<Speed2>70ns</Speed2>\n<Speed3>60ns</Speed3>\n"},
        {with(0, 0xFFE0, 0, 0, 0), speeds, ""}, // bits past the table
        // All six capabilities need 352 characters: the first four fit.
        {with(0x3F, 0, 0, 0, 0), correcting,
         "<ErrorCorrectingMethod>Others</ErrorCorrectingMethod>\n"
         "<ErrorCorrectingMethod>UnKnown</ErrorCorrectingMethod>\n"
         "<ErrorCorrectingMethod>None</ErrorCorrectingMethod>\n"
         "<SingleBitMethod>Single Bit ErrorCorrecting is supported</SingleBitMethod>\n"},
        {with(0, 0, 0, 0, 0xFF), enabled,
         "<ErrorCorrectingMethod>Others</ErrorCorrectingMethod>\n"
         "<ErrorCorrectingMethod>UnKnown</ErrorCorrectingMethod>\n"
         "<ErrorCorrectingMethod>None</ErrorCorrectingMethod>\n"
         "<SingleBitMethod>Single Bit ErrorCorrecting is supported</SingleBitMethod>\n"},
        {with(0, 0, 0xFFFF, 0, 0), types,
         "<Type0>Other</Type0>\n<Type1>UnKnown</Type1>\n<Type2>Standard</Type2>\n"
         "<Type3>Fast Page Mode</Type3>\n<Type4>EDO</Type4>\n<Type5>Parity</Type5>\n"
         "<Type6>ECC</Type6>\n<Type7>SIMM</Type7>\n<Type8>DIMM</Type8>\n"
         "<Type9>Burst EDO</Type9>\n<Type10>SDRAM</Type10>\n"},
        // The voltage field holds 27 characters: one element at most.
        {with(0, 0, 0, 0x07, 0), voltage, "<Voltage0>5V</Voltage0>\n"},
        {with(0, 0, 0, 0x06, 0), voltage, "<Voltage1>3.3V</Voltage1>\n"},
        {with(0, 0, 0, 0x04, 0), voltage, "<Voltage2>2.9V</Voltage2>\n"},
        {with(0, 0, 0, 0xF8, 0), voltage, ""},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type5Record>(table_of(5, c.fields), 5);
        // The member picked by the case is compared exactly, including the line end after each
        // element.
        EXPECT_EQ(c.field(r), c.text);
    }
}

TEST(MemoryControllerTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(5, two_slots(0x08));
    Type5Record r;
    // The fill pattern stands in for stale memory. A field that FillType5 left unset would carry
    // 0x5A bytes into the printed text and break the comparison.
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    // The image size and the structure length are separate arguments: the first covers the whole
    // table, the second, 0x14, the formatted area of two_slots().
    FillType5(image.data(), static_cast<int32_t>(image.size()), 0x14, &r);
    // The fill has to come first, since the formatter works from the record alone and leaves its
    // result in szXMLTags.
    FormXMLString_Type5(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Controller{}));
}

// The 1.1 fields.

// A controller with two slots; `slots` and `handles` vary the list.
Fields controller(uint8_t slots = 2, std::vector<uint16_t> handles = {0x0600, 0x0601},
                  bool enabled = true) {
    // Size code 12 means 2^12 MiB, which is 4294967296 bytes. 0x0018 is bits 3 and 4 of the
    // speeds, 60ns and 50ns; 0x06 is bits 1 and 2 of the voltage, 3.3V and 2.9V. kFixedJson spells
    // out these same values, so the two have to change together.
    Fields f = Fields{0x06, 0x28, 0x05, 0x04, 12}.u16(0x0018).u16(0x0540).u8(0x06).u8(slots);
    // The count byte and the handles are written independently, which allows a count that promises
    // more than the list delivers.
    for (uint16_t h : handles) f.u16(h);
    // Without this byte the structure has the shorter layout that ends with the handle list.
    if (enabled) f.u8(0x08);
    return f;
}

// Every field but the handle list and what follows it.
const std::string kFixedJson =
    R"j("error_detecting_method":{"code":6,"name":"64-bit ECC"},)j"
    R"j("error_correcting_capability":["Single-Bit Error Correcting","Error Scrubbing"],)j"
    R"j("supported_interleave":{"code":5,"name":"Four-Way Interleave"},)j"
    R"j("current_interleave":{"code":4,"name":"Two-Way Interleave"},)j"
    R"j("maximum_memory_module_size_bytes":4294967296,"supported_speeds":["60ns","50ns"],)j"
    R"j("supported_memory_types":["ECC","DIMM","SDRAM"],"memory_module_voltage":["3.3V","2.9V"],)j";

std::string controller_json(int length, const std::string &rest) {
    // kFixedJson ends with a comma, so the rest has to begin with a key, have no comma at its end
    // and leave the closing brace to this function.
    return R"j({"handle":0,"type":5,"name":"Memory Controller Information","length":)j" +
           std::to_string(length) + "," + kFixedJson + rest + "}";
}

TEST(MemoryControllerFieldsTest, TwoSlotsWithEnabledCapabilities) {
    // Two slots of 4294967296 bytes make 8589934592. The handles 0x0600 and 0x0601 appear in JSON
    // as the decimal numbers 1536 and 1537.
    EXPECT_EQ(
        json_of(table_of(5, controller())),
        controller_json(
            20,
            R"j("number_of_associated_memory_slots":2,"maximum_total_memory_size_bytes":8589934592,)j"
            R"j("memory_module_configuration_handles":[1536,1537],)j"
            R"j("enabled_error_correcting_capabilities":)j"
            R"j(["Single-Bit Error Correcting"])j"));
    // The text form of the same table scales the sizes to GB, prints handles in hex and indents
    // list entries by one more tab.
    EXPECT_EQ(text_of(table_of(5, controller())),
              "Handle 0x0000, type 5 (Memory Controller Information), 20 bytes\n"
              "\tError Detecting Method: 64-bit ECC\n"
              "\tError Correcting Capability:\n"
              "\t\tSingle-Bit Error Correcting\n"
              "\t\tError Scrubbing\n"
              "\tSupported Interleave: Four-Way Interleave\n"
              "\tCurrent Interleave: Two-Way Interleave\n"
              "\tMaximum Memory Module Size: 4 GB\n"
              "\tSupported Speeds:\n"
              "\t\t60ns\n"
              "\t\t50ns\n"
              "\tSupported Memory Types:\n"
              "\t\tECC\n"
              "\t\tDIMM\n"
              "\t\tSDRAM\n"
              "\tMemory Module Voltage:\n"
              "\t\t3.3V\n"
              "\t\t2.9V\n"
              "\tNumber of Associated Memory Slots: 2\n"
              "\tMaximum Total Memory Size: 8 GB\n"
              "\tMemory Module Configuration Handles:\n"
              "\t\t0x0600\n"
              "\t\t0x0601\n"
              "\tEnabled Error Correcting Capabilities:\n"
              "\t\tSingle-Bit Error Correcting\n");
}

TEST(MemoryControllerFieldsTest, ListHoldsOnlyTheHandlesInsideTheStructure) {
    struct Case {
        Fields fields;
        int length;
        const char *rest;
    };
    // The length is 15 plus the bytes behind the count, so one and a half handles give 18. A
    // handle 0xFFFF becomes null but keeps its place. Here the reported count and the total stay
    // as the count byte says, 4 * 4294967296 = 17179869184, while the fragment tests expect the
    // number of handles held.
    const Case cases[] = {
        // SMBIOS 2.0: no enabled capabilities after the list.
        {controller(2, {0x0600, 0xFFFF}, false), 19,
         R"j("number_of_associated_memory_slots":2,"maximum_total_memory_size_bytes":8589934592,)j"
         R"j("memory_module_configuration_handles":[1536,null])j"},
        {controller(0, {}, true), 16,
         R"j("number_of_associated_memory_slots":0,"maximum_total_memory_size_bytes":0,"memory_module_configuration_handles":[],)j"
         R"j("enabled_error_correcting_capabilities":["Single-Bit Error Correcting"])j"},
        {controller(0, {}, false), 15,
         R"j("number_of_associated_memory_slots":0,"maximum_total_memory_size_bytes":0,"memory_module_configuration_handles":[])j"},
        // The count promises more than the structure holds: one whole
        // handle, half of the next; nothing after them.
        {controller(4, {0x0600}, false).u8(0x06), 18,
         R"j("number_of_associated_memory_slots":4,"maximum_total_memory_size_bytes":17179869184,)j"
         R"j("memory_module_configuration_handles":[1536])j"},
        {controller(255, {}, false), 15,
         R"j("number_of_associated_memory_slots":255,"maximum_total_memory_size_bytes":1095216660480,"memory_module_configuration_handles":[])j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rest);
        // Each case passes its length explicitly, which also checks the length byte that
        // table_of() derived from the fields.
        EXPECT_EQ(json_of(table_of(5, c.fields)), controller_json(c.length, c.rest));
    }
}

TEST(MemoryControllerFieldsTest, CodesSizesAndBits) {
    struct Case {
        Fields fields;
        const char *json; // the fields before the slot count
    };
    // Takes the five single-byte fields as one list, then the three bit masks. A slot count of 0
    // ends the structure at 15 bytes.
    const auto fixed = [](std::initializer_list<uint8_t> first, uint16_t speeds, uint16_t types,
                          uint8_t voltage) {
        return Fields(first).u16(speeds).u16(types).u8(voltage).u8(0);
    };
    // Sizes are 2^code MiB in bytes: code 0 gives 1048576, code 43 gives 2^63, and code 44 would
    // need 2^64 and becomes null. 0xC4 is bits 2, 6 and 7; the last two have no name and appear as
    // "bit 6" and "bit 7". A code without a name keeps its number with a null name.
    const Case cases[] = {
        {fixed({0x01, 0x01, 0x01, 0x07, 0}, 0x0001, 0x0001, 0x01),
         R"j("error_detecting_method":{"code":1,"name":"Other"},)j"
         R"j("error_correcting_capability":["Other"],)j"
         R"j("supported_interleave":{"code":1,"name":"Other"},)j"
         R"j("current_interleave":{"code":7,"name":"Sixteen-Way Interleave"},)j"
         R"j("maximum_memory_module_size_bytes":1048576,"supported_speeds":["Other"],)j"
         R"j("supported_memory_types":["Other"],"memory_module_voltage":["5V"],)j"},
        // Codes no version names, reserved bits, the largest size that fits
        // 64 bits and the first that does not.
        {fixed({0x09, 0xC4, 0x00, 0x08, 43}, 0x8006, 0x0FFE, 0x08),
         R"j("error_detecting_method":{"code":9,"name":null},)j"
         R"j("error_correcting_capability":["None","bit 6","bit 7"],)j"
         R"j("supported_interleave":{"code":0,"name":null},)j"
         R"j("current_interleave":{"code":8,"name":null},)j"
         R"j("maximum_memory_module_size_bytes":9223372036854775808,)j"
         R"j("supported_speeds":["Unknown","70ns","bit 15"],)j"
         R"j("supported_memory_types":["Unknown","Standard","Fast Page Mode","EDO","Parity",)j"
         R"j("ECC","SIMM","DIMM","Burst EDO","SDRAM","bit 11"],"memory_module_voltage":["bit 3"],)j"},
        {fixed({0x08, 0x00, 0x02, 0x02, 44}, 0, 0, 0),
         R"j("error_detecting_method":{"code":8,"name":"CRC"},"error_correcting_capability":[],)j"
         R"j("supported_interleave":{"code":2,"name":"Unknown"},)j"
         R"j("current_interleave":{"code":2,"name":"Unknown"},)j"
         R"j("maximum_memory_module_size_bytes":null,"supported_speeds":[],)j"
         R"j("supported_memory_types":[],"memory_module_voltage":[],)j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // With no slots the total is 0 even in the case whose module size is null, because nothing
        // is multiplied.
        EXPECT_EQ(
            json_of(table_of(5, c.fields)),
            R"j({"handle":0,"type":5,"name":"Memory Controller Information","length":15,)j" +
                std::string(c.json) +
                R"j("number_of_associated_memory_slots":0,"maximum_total_memory_size_bytes":0,)j"
                R"j("memory_module_configuration_handles":[]})j");
    }
    // Bit 2 of the error correcting byte is the standard's "None".
    std::vector<uint8_t> bytes = fixed({0x03, 0x04, 0x03, 0x06, 44}, 0, 0, 0).data();
    // The text form words the special cases differently from JSON: a size past 64 bits reads "Out
    // of Range", and an empty bit or handle list reads "None" on the line of its label.
    EXPECT_EQ(text_of(table_of(5, Fields().bytes(bytes))),
              "Handle 0x0000, type 5 (Memory Controller Information), 15 bytes\n"
              "\tError Detecting Method: None\n"
              "\tError Correcting Capability:\n"
              "\t\tNone\n"
              "\tSupported Interleave: One-Way Interleave\n"
              "\tCurrent Interleave: Eight-Way Interleave\n"
              "\tMaximum Memory Module Size: Out of Range\n"
              "\tSupported Speeds: None\n"
              "\tSupported Memory Types: None\n"
              "\tMemory Module Voltage: None\n"
              "\tNumber of Associated Memory Slots: 0\n"
              "\tMaximum Total Memory Size: 0 bytes\n"
              "\tMemory Module Configuration Handles: None\n");
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

TEST(MemoryControllerFieldsTest, MaximumTotalIsEverySlotWithTheLargestModule) {
    struct Case {
        uint8_t module, slots;
        const char *json; // after the slot count
    };
    // The total is 2^module MiB times the slots. Code 15 is 32 GiB, and 15 slots make 480 GiB =
    // 515396075520 bytes. Code 43 fits 64 bits by itself, but twice that does not. With 0 slots
    // the total is 0 although one module of code 44 would not fit.
    const Case cases[] = {
        {10, 4, R"j("maximum_total_memory_size_bytes":4294967296)j"},
        {15, 15, R"j("maximum_total_memory_size_bytes":515396075520)j"},
        // 2^42 MiB twice is the last that fits 64 bits; 2^43 MiB twice is not.
        {42, 2, R"j("maximum_total_memory_size_bytes":9223372036854775808)j"},
        {43, 2, R"j("maximum_total_memory_size_bytes":null)j"},
        {44, 1, R"j("maximum_total_memory_size_bytes":null)j"},
        {44, 0, R"j("maximum_total_memory_size_bytes":0)j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // No handles follow the count, so the totals can come from the count byte alone and not
        // from the handles held.
        const std::string json = json_of(
            table_of(5, Fields{0x03, 0x04, 0x03, 0x03, c.module}.u16(0).u16(0).u8(0).u8(c.slots)));
        // The comma at the end closes the number, so a count of 1 cannot match the beginning of
        // 15.
        const std::string from =
            ",\"number_of_associated_memory_slots\":" + std::to_string(c.slots) + ",";
        const size_t at = json.find(from) + from.size();
        // Cuts out what stands between the slot count and the handle list, so the comparison
        // covers the total alone, with its key.
        EXPECT_EQ(json.substr(at, json.find(",\"memory_module_configuration_handles\"") - at),
                  c.json);
    }
}

} // namespace
} // namespace veltrac::testing
