// SPDX-License-Identifier: MIT
// System Power Supply (type 39).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Checks how type 39 structures are decoded into an XML fragment, a Type39Record, JSON and
// indented text. base() makes the fields of the 16-byte structure with string numbers 1 to 7,
// which pick these seven strings in order, and tests chain u16() to add the probe and cooling
// handles. The PowerSupplyTest group compares the XML and the record, where missing handles read
// as 0 and unnamed codes as Reserved. The PowerSupplyFieldsTest group compares JSON and text,
// where missing handles are left out and unnamed codes have a null name.
const std::vector<std::string> kStrings = {
    "PSU1", "PWS-750", "Brightwater Systems", "PS0812A001", "IT-00477", "BW-PS750-R", "A02"};

// Expected XML texts for the characteristics word, in the order fragment() writes them. The
// initializers below are positional, so a change of member order silently changes their meaning.
struct Characteristics {
    std::string type, status, switching, unplugged, present, hot;
};

// Builds the whole expected XML for one structure. It indexes strings 0 to 6 without a check, so
// callers must pass at least seven, and it inserts them unchanged, so a caller expecting escaped
// output has to pass the escaped form. Tag spellings such as InputVotageProbeHandle are part of
// the compared output and must match the decoder letter for letter.
std::string fragment(const std::string &group, const std::vector<std::string> &strings,
                     const std::string &capacity, const Characteristics &c,
                     const std::string &voltage_probe, const std::string &cooling,
                     const std::string &current_probe) {
    return "<SystemPowerSupply>\t\t<PowerUnitGroup>" + group + "</PowerUnitGroup>\t\t<Location>" +
           strings[0] + "</Location>\t\t<DeviceName>" + strings[1] +
           "</DeviceName>\t\t<Manufacturer>" + strings[2] + "</Manufacturer>\t\t<SerialNo>" +
           strings[3] + "</SerialNo>\t\t<AssetTag>" + strings[4] + "</AssetTag>\t\t<ModelPart>" +
           strings[5] + "</ModelPart>\t\t<RevisionLevel>" + strings[6] +
           "</RevisionLevel>\t\t<MaxPowerCapacity>" + capacity +
           "</MaxPowerCapacity>\t\t<PowerSupplyCharacteristics>\t\t<DMTFPowerSupplyType>" + c.type +
           "</DMTFPowerSupplyType>\t\t<Status>" + c.status +
           "</Status>\t\t<InputVoltageSwitching>" + c.switching +
           "</InputVoltageSwitching>\t\t<PowerSupplyUnplugged>" + c.unplugged +
           "</PowerSupplyUnplugged>\t\t<PowerSupplyPresent>" + c.present +
           "</PowerSupplyPresent>\t\t<HotReplacable>" + c.hot +
           "</HotReplacable>\t\t</PowerSupplyCharacteristics>\t\t<InputVotageProbeHandle>" +
           voltage_probe + "</InputVotageProbeHandle>\t\t<CoolingDeviceHandle>" + cooling +
           "</CoolingDeviceHandle>\t\t<InputCurrentProbeHandle>" + current_probe +
           "</InputCurrentProbeHandle>\t\t</SystemPowerSupply>";
}

// The 16-byte layout: group, seven string numbers, capacity, characteristics.
Fields base(uint8_t group, uint16_t capacity, uint16_t characteristics) {
    // Eight single bytes and two 16-bit words make 12 bytes, which with the 4-byte header give
    // length 16. String numbers count from 1, so number 1 is element 0 of the string list.
    return Fields{group, 1, 2, 3, 4, 5, 6, 7}.u16(capacity).u16(characteristics);
}

// Texts for the word 0x11A3: bits 13:10 are 4 for Switching, bits 9:7 are 3 for Ok, bits 6:3 are 4
// for AutoSwitch, bit 2 is clear for plugged, and bits 1 and 0 are set for present and hot
// replaceable.
const Characteristics kSwitchingOk = {"Switching",  "Ok",
                                      "AutoSwitch", "Power Supply is plugged to the wall",
                                      "Present",    "HotReplacable"};

TEST(PowerSupplyTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table =
        table_of(39, base(0x1A, 0x02EE, 0x11A3).u16(0x0030).u16(0x0031).u16(0xFFFF), kStrings);
    // Capacity 0x02EE is 750. Handles print as hex without prefix or padding, and 0xFFFF is
    // printed like the others here, while the JSON form turns it into null.
    EXPECT_EQ(fragments_of(table),
              fragment("1a", kStrings, "750 Watts", kSwitchingOk, "30", "31", "ffff"));
    const auto r = record_of<Type39Record>(table, 39);
    EXPECT_EQ(r.PowerUnitGroup, 0x1Au);
    EXPECT_STREQ(r.Location, "PSU1");
    EXPECT_STREQ(r.RevisionLevel, "A02");
    EXPECT_STREQ(r.MaxPowerCapacity, "750 Watts");
    EXPECT_STREQ(r.DMTFPowerSupplyType, "Switching");
    EXPECT_STREQ(r.Status, "Ok");
    EXPECT_STREQ(r.InputVoltageSwitching, "AutoSwitch");
    EXPECT_STREQ(r.PowerSupplyUnplugged, "Power Supply is plugged to the wall");
    EXPECT_STREQ(r.PowerSupplyPresent, "Present");
    EXPECT_STREQ(r.HotReplacable, "HotReplacable");
    EXPECT_EQ(r.InputVotageProbeHandle, 0x30u);
    EXPECT_EQ(r.CoolingDeviceHandle, 0x31u);
    EXPECT_EQ(r.InputCurrentProbeHandle, 0xFFFFu);
}

TEST(PowerSupplyTest, ShorterLayoutsLeaveLaterHandlesAtZero) {
    // The three handles hold different values, so a handle read from the wrong offset shows up as
    // the wrong text and not as a lucky match.
    const Fields all = base(1, 0x02EE, 0x11A3).u16(0x2600).u16(0x2700).u16(0x2900);
    struct Case {
        uint8_t length;
        const char *voltage_probe, *cooling, *current_probe;
    };
    const Case cases[] = {
        {16, "0", "0", "0"},
        {18, "2600", "0", "0"},
        {20, "2600", "2700", "0"},
        {22, "2600", "2700", "2900"},
    };
    for (const Case &c : cases) {
        // Lengths count the 4-byte header, which is not part of the fields, so 4 is taken off:
        // length 18 keeps 14 field bytes, the base layout plus the first handle.
        const std::vector<uint8_t> own(all.data().begin(), all.data().begin() + (c.length - 4));
        EXPECT_EQ(fragments_of(table_of(39, Fields().bytes(own), kStrings)),
                  fragment("1", kStrings, "750 Watts", kSwitchingOk, c.voltage_probe, c.cooling,
                           c.current_probe))
            << "length " << int(c.length);
    }
}

TEST(PowerSupplyTest, MaxPowerCapacity) {
    // Only 0x8000 exactly means unknown. Its neighbour 0x8001 must print as 32769, which also
    // shows that the word is read as unsigned and that the top bit alone is not the test.
    const std::pair<uint16_t, const char *> cases[] = {
        {0x8000, "Unknown"},     {0x01F4, "500 Watts"},   {0x0000, "0 Watts"},
        {0x8001, "32769 Watts"}, {0xFFFF, "65535 Watts"},
    };
    for (const auto &[watts, text] : cases) {
        const auto r = record_of<Type39Record>(table_of(39, base(0, watts, 0), kStrings), 39);
        EXPECT_STREQ(r.MaxPowerCapacity, text) << watts;
    }
}

TEST(PowerSupplyTest, CharacteristicsFlags) {
    struct Case {
        uint16_t word;
        Characteristics texts;
    };
    // 0x3FF8 sets bits 13:3, the highest code of the three code fields, and leaves the flags
    // clear. 0x0006 shows that unplugged and present are independent bits. 0xC1A1 sets bits 15:14,
    // yet its type is still code 0 because those bits lie above the field.
    const Case cases[] = {
        {0x0000,
         {"Reserved", "Reserved", "Reserved", "Power Supply is plugged to the wall", "Not Present",
          "Not HotReplacable"}},
        {0x3FF8,
         {"Reserved", "Reserved", "Reserved", "Power Supply is plugged to the wall", "Not Present",
          "Not HotReplacable"}},
        {0x0004,
         {"Reserved", "Reserved", "Reserved", "Power Supply is unplugged from the wall",
          "Not Present", "Not HotReplacable"}},
        {0x0006,
         {"Reserved", "Reserved", "Reserved", "Power Supply is unplugged from the wall", "Present",
          "Not HotReplacable"}},
        {0xC1A1, // bits 14-15 are not decoded
         {"Reserved", "Ok", "AutoSwitch", "Power Supply is plugged to the wall", "Not Present",
          "HotReplacable"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(fragments_of(table_of(39, base(0, 0x8000, c.word), kStrings)),
                  fragment("0", kStrings, "Unknown", c.texts, "0", "0", "0"));
    }
    // The unplugged text has 39 characters against 35 for the plugged one, so it is the one that
    // would be cut first if the record's field were too short.
    const auto r = record_of<Type39Record>(table_of(39, base(0, 0, 0x0004), kStrings), 39);
    EXPECT_EQ(std::string(r.PowerSupplyUnplugged), "Power Supply is unplugged from the wall")
        << "the longer text fits whole";
}

// Each code field of the characteristics word: its bits, and the text of
// every code from 0 to the field's highest, while the other code fields
// read code 0.
TEST(PowerSupplyTest, CharacteristicsCodes) {
    struct CodeField {
        const char *name;
        // Position of the field's lowest bit in the word. The width is not stored but follows from
        // the number of texts: 16 for a 4-bit field, 8 for a 3-bit one.
        int shift;
        // Lambdas without captures convert to this pointer type, which lets one loop read a
        // different record member for each table row.
        const char *(*text)(const Type39Record &);
        std::vector<const char *> texts; // for the codes 0, 1, ...
    };
    const CodeField fields[] = {
        {"type",
         10,
         [](const Type39Record &r) -> const char * { return r.DMTFPowerSupplyType; },
         {"Reserved", "Other", "UnKnown", "Linear", "Switching", "Battery", "UPS", "Converter",
          "Regulator", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
          "Reserved"}},
        {"status",
         7,
         [](const Type39Record &r) -> const char * { return r.Status; },
         {"Reserved", "Other", "UnKnown", "Ok", "NonCritical", "Critical", "Reserved", "Reserved"}},
        {"switching",
         3,
         [](const Type39Record &r) -> const char * { return r.InputVoltageSwitching; },
         {"Reserved", "Other", "UnKnown", "Manual", "AutoSwitch", "WideRange", "NotApplicable",
          "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
          "Reserved", "Reserved"}},
    };
    for (const CodeField &f : fields) {
        // The text list sets the range of codes, so a list that is too short would leave the top
        // codes unchecked, and one that is too long would spill into the bits of the next field.
        for (size_t code = 0; code < f.texts.size(); ++code) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(code));
            // Code 3 of the status field becomes 3 << 7, or 0x0180, with the remaining bits zero.
            // The largest value, 15 << 10, is 0x3C00 and fits the 16-bit word.
            const uint16_t word = static_cast<uint16_t>(code << f.shift);
            const auto r = record_of<Type39Record>(table_of(39, base(0, 0, word), kStrings), 39);
            EXPECT_STREQ(f.text(r), f.texts[code]);
            for (const CodeField &other : fields) {
                // Comparing addresses identifies the field under test, which works because both
                // loops take references into the same array.
                if (&other == &f) continue;
                EXPECT_STREQ(other.text(r), "Reserved") << other.name;
            }
            // The lowest shift is 3, so bits 2:0 stay clear for every code tried and the three
            // flag texts must not change.
            EXPECT_STREQ(r.PowerSupplyUnplugged, "Power Supply is plugged to the wall");
            EXPECT_STREQ(r.PowerSupplyPresent, "Not Present");
            EXPECT_STREQ(r.HotReplacable, "Not HotReplacable");
        }
    }
}

TEST(PowerSupplyTest, AbsentStringsStayEmptyAndOthersAreEscaped) {
    // After the group byte come the string numbers 0, 255, 1, 0, 255, 2 and 9, while the table
    // holds only two strings.
    const Fields f = Fields{0, 0, 255, 1, 0, 255, 2, 9}.u16(0x8000).u16(0x11A3);
    // Numbers 0 and 255 give an empty text, but 9, which points past the two strings, gives Not
    // Available. In the XML the ampersand becomes the word AND, while angle brackets become
    // entities.
    EXPECT_EQ(fragments_of(table_of(39, f, {"A&B", "<rev>"})),
              fragment("0", {"", "", "AANDB", "", "", "&lt;rev&gt;", "Not Available"}, "Unknown",
                       kSwitchingOk, "0", "0", "0"));
}

TEST(PowerSupplyTest, EveryStringIsEscapedInTheDocumentOnly) {
    // Each string is different, so two fields that were swapped or one that missed its escaping
    // would both be noticed.
    const std::vector<std::string> marked = {"<L>", "<D>", "<M>", "<S>", "<A>", "<P>", "<R>"};
    const std::vector<std::string> escaped = {"&lt;L&gt;", "&lt;D&gt;", "&lt;M&gt;", "&lt;S&gt;",
                                              "&lt;A&gt;", "&lt;P&gt;", "&lt;R&gt;"};
    const std::vector<uint8_t> table = table_of(39, base(0, 0x8000, 0x11A3), marked);
    EXPECT_EQ(fragments_of(table), fragment("0", escaped, "Unknown", kSwitchingOk, "0", "0", "0"));
    // The record keeps the strings as stored; escaping belongs to the XML output, and doing it
    // earlier would put entities into these fields.
    const auto r = record_of<Type39Record>(table, 39);
    EXPECT_STREQ(r.Location, "<L>");
    EXPECT_STREQ(r.DeviceName, "<D>");
    EXPECT_STREQ(r.Manufacturer, "<M>");
    EXPECT_STREQ(r.SerialNo, "<S>");
    EXPECT_STREQ(r.AssetTag, "<A>");
    EXPECT_STREQ(r.ModelPart, "<P>");
    EXPECT_STREQ(r.RevisionLevel, "<R>");
}

TEST(PowerSupplyTest, LongStringsAreCutToTheirFields) {
    // All seven string numbers are 1, so a single 300-character string feeds every string field.
    // The first and the last of them are then checked.
    const auto r = record_of<Type39Record>(
        table_of(39, Fields{0, 1, 1, 1, 1, 1, 1, 1}.u16(0).u16(0), {std::string(300, 'p')}), 39);
    // Building a std::string reads up to the terminator, so the comparison fails unless the cut
    // text has exactly 255 characters and is properly ended.
    EXPECT_EQ(std::string(r.Location), std::string(255, 'p'));
    EXPECT_EQ(std::string(r.RevisionLevel), std::string(255, 'p'));
}

// Expected JSON up to the revision level. It fits only a table made with group 1, kStrings and the
// three handles, since the group, the strings and the length 22 are written into it.
constexpr const char *kFieldsHead =
    R"j({"handle":0,"type":39,"name":"System Power Supply","length":22,)j"
    R"j("power_unit_group":1,"location":"PSU1","device_name":"PWS-750",)j"
    R"j("manufacturer":"Brightwater Systems","serial_number":"PS0812A001",)j"
    R"j("asset_tag_number":"IT-00477","model_part_number":"BW-PS750-R","revision_level":"A02",)j";

TEST(PowerSupplyFieldsTest, WholeStructure) {
    // Switching, OK, auto-switch, unplugged, present, hot-replaceable; no
    // cooling device.
    const std::vector<uint8_t> table =
        table_of(39, base(0x01, 750, 0x11A7).u16(0x1A00).u16(0xFFFF).u16(0x1D00), kStrings);
    // The JSON gives capacity in milliwatts, so 750 becomes 750000. Handles are decimal, with
    // 0x1A00 as 6656 and 0x1D00 as 7424, and 0xFFFF becomes null. The word 0x11A7 is 0x11A3 with
    // bit 2 added, which turns unplugged to true.
    EXPECT_EQ(json_of(table),
              std::string(kFieldsHead) +
                  R"j("max_power_capacity_mw":750000,"power_supply_characteristics":{)j"
                  R"j("dmtf_power_supply_type":{"code":4,"name":"Switching"},)j"
                  R"j("power_supply_status":{"code":3,"name":"OK"},)j"
                  R"j("dmtf_input_voltage_range_switching":{"code":4,"name":"Auto-switch"},)j"
                  R"j("unplugged":true,"present":true,"hot_replaceable":true},)j"
                  R"j("input_voltage_probe_handle":6656,"cooling_device_handle":null,)j"
                  R"j("input_current_probe_handle":7424})j");
    // The same values read differently in the text form: capacity in watts, handles as prefixed
    // hex, and None where the JSON has null.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 39 (System Power Supply), 22 bytes\n"
                              "\tPower Unit Group: 1\n"
                              "\tLocation: PSU1\n"
                              "\tDevice Name: PWS-750\n"
                              "\tManufacturer: Brightwater Systems\n"
                              "\tSerial Number: PS0812A001\n"
                              "\tAsset Tag Number: IT-00477\n"
                              "\tModel Part Number: BW-PS750-R\n"
                              "\tRevision Level: A02\n"
                              "\tMax Power Capacity: 750 W\n"
                              "\tPower Supply Characteristics:\n"
                              "\t\tDMTF Power Supply Type: Switching\n"
                              "\t\tPower Supply Status: OK\n"
                              "\t\tDMTF Input Voltage Range Switching: Auto-switch\n"
                              "\t\tUnplugged from the Wall: Yes\n"
                              "\t\tPresent: Yes\n"
                              "\t\tHot Replaceable: Yes\n"
                              "\tInput Voltage Probe Handle: 0x1a00\n"
                              "\tCooling Device Handle: None\n"
                              "\tInput Current Probe Handle: 0x1d00\n");
}

TEST(PowerSupplyFieldsTest, OlderStructureHasNoHandles) {
    // The 16-byte layout; an unknown capacity, no string for the serial
    // number.
    const std::vector<uint8_t> table =
        table_of(39, Fields{0x02, 1, 2, 3, 0, 5, 6, 7}.u16(0x8000).u16(0x0EAA), kStrings);
    // Confirms that the structure ends before the handles; otherwise their absence from the JSON
    // below would not be a result of the length.
    ASSERT_EQ(table[1], 16);
    // String number 0 and capacity 0x8000 are present but carry no value, so they become null,
    // while the handles are past the end and have no key. The word 0x0EAA splits into type 3,
    // status 5 and switching 5, with only bit 1 of the flags set.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":39,"name":"System Power Supply","length":16,)j"
              R"j("power_unit_group":2,"location":"PSU1","device_name":"PWS-750",)j"
              R"j("manufacturer":"Brightwater Systems","serial_number":null,)j"
              R"j("asset_tag_number":"IT-00477","model_part_number":"BW-PS750-R",)j"
              R"j("revision_level":"A02","max_power_capacity_mw":null,)j"
              R"j("power_supply_characteristics":{)j"
              R"j("dmtf_power_supply_type":{"code":3,"name":"Linear"},)j"
              R"j("power_supply_status":{"code":5,)j"
              R"j("name":"Critical; power supply has failed and has been taken off-line"},)j"
              R"j("dmtf_input_voltage_range_switching":{"code":5,"name":"Wide range"},)j"
              R"j("unplugged":false,"present":true,"hot_replaceable":false}})j");
}

TEST(PowerSupplyFieldsTest, CharacteristicsCodes) {
    struct Case {
        uint16_t word;
        const char *json; // the characteristics group
    };
    // The words join the three codes and the flags. For example, 0x22B5 is 8 << 10 plus 5 << 7
    // plus 6 << 3 plus 5, and that last 5 sets bits 2 and 0: unplugged and hot replaceable, but
    // not present.
    const Case cases[] = {
        {0x0000, R"j({"dmtf_power_supply_type":{"code":0,"name":null},)j"
                 R"j("power_supply_status":{"code":0,"name":null},)j"
                 R"j("dmtf_input_voltage_range_switching":{"code":0,"name":null},)j"
                 R"j("unplugged":false,"present":false,"hot_replaceable":false})j"},
        // The highest code of each field, which no version names; bits 15:14
        // are reserved.
        {0xFFF8, R"j({"dmtf_power_supply_type":{"code":15,"name":null},)j"
                 R"j("power_supply_status":{"code":7,"name":null},)j"
                 R"j("dmtf_input_voltage_range_switching":{"code":15,"name":null},)j"
                 R"j("unplugged":false,"present":false,"hot_replaceable":false})j"},
        // The last named code of each field.
        {0x22B5, R"j({"dmtf_power_supply_type":{"code":8,"name":"Regulator"},)j"
                 R"j("power_supply_status":{"code":5,)j"
                 R"j("name":"Critical; power supply has failed and has been taken off-line"},)j"
                 R"j("dmtf_input_voltage_range_switching":{"code":6,"name":"Not applicable"},)j"
                 R"j("unplugged":true,"present":false,"hot_replaceable":true})j"},
        {0x0489, R"j({"dmtf_power_supply_type":{"code":1,"name":"Other"},)j"
                 R"j("power_supply_status":{"code":1,"name":"Other"},)j"
                 R"j("dmtf_input_voltage_range_switching":{"code":1,"name":"Other"},)j"
                 R"j("unplugged":false,"present":false,"hot_replaceable":true})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Zero is an ordinary value here: capacity 0 gives 0 milliwatts and handle 0 stays 0, not
        // null. Handles 0, 1 and 2 differ so that their order in the output is checked as well.
        EXPECT_EQ(json_of(table_of(39, base(0x01, 0, c.word).u16(0).u16(1).u16(2), kStrings)),
                  std::string(kFieldsHead) +
                      R"j("max_power_capacity_mw":0,"power_supply_characteristics":)j" + c.json +
                      R"j(,"input_voltage_probe_handle":0,"cooling_device_handle":1,)j"
                      R"j("input_current_probe_handle":2})j");
    }
}

} // namespace
} // namespace veltrac::testing
