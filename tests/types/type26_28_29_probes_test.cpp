// SPDX-License-Identifier: MIT
// Voltage, temperature and electrical current probes (types 26, 28, 29):
// one layout, each probe type with its own location table, unit texts,
// accuracy text, element name and spacing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// Runs the three probe types through one set of tests, because their bytes share a layout and only
// the wording differs. A Probe describes that wording; readings() supplies the bytes,
// full_values() turns them into expected texts and fragment() puts those into the tagged form.
// ProbeTest runs once per entry in kProbes, and the ProbeRecordTest cases repeat key results as
// plain literals. The ProbeFieldsTest cases cover JSON and text, which have their own names, units
// and handling of signs, so their expectations are kept apart in ProbeFieldsCase.
struct Probe {
    uint8_t type;
    std::string element;
    std::string (*reading)(const std::string &number); // max, min, resolution, tolerance
    // Separate from the other readings because the voltage probe words it differently: 12000
    // mVolts as a maximum, but a leading space and millivolts for the nominal value.
    std::string (*nominal)(const std::string &number);
    std::string (*accuracy)(uint16_t value);
    // Goes in twice, before the Location element and after the Status element. The two tabs
    // between those elements are there for all probes.
    std::string gap;        // inside <LocationAndStatus>
    std::string oem_suffix; // after the OEM-defined digits
    std::string location_7; // location code 7
    std::string location_15;
};

std::string hundredths(uint16_t v) {
    const std::string cents = std::to_string(v % 100);
    return std::to_string(v / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + " Percent";
}

// The only probe with no gap inside LocationAndStatus and no space before the h of the OEM digits.
const Probe kVoltage = {
    26,
    "VoltageProbe",
    [](const std::string &n) { return n + " mVolts"; },
    [](const std::string &n) { return " " + n + " millivolts"; },
    hundredths,
    "",
    "h",
    "MotherBoard",
    "Out of spec (0x0f)",
};
// Location code 15 has a name in this table only; the other two probes report it as out of spec.
// The leading space in the readings is part of the expected text.
const Probe kTemperature = {
    28,
    "TempratureProbe",
    [](const std::string &n) { return " " + n + " degrees C"; },
    [](const std::string &n) { return " " + n + " degrees C"; },
    hundredths,
    "\t\t",
    " h",
    "MotherBoard",
    "Drive Back Plane",
};
const Probe kCurrent = {
    29,
    "ElectricalCurrentProbe",
    [](const std::string &n) { return n + " mAmps"; },
    [](const std::string &n) { return n + " mAmps"; },
    [](uint16_t v) { return std::to_string(v); },
    "\t\t",
    " h",
    "MotherBoard",
    "Out of spec (0x0f)",
};
const Probe *const kProbes[] = {&kVoltage, &kTemperature, &kCurrent};

// The printed values of one fragment, in field order.
struct Values {
    std::string description, location, status, maximum, minimum, resolution, tolerance, accuracy,
        oem, nominal;
};

// Adds only the element name, the gap and the OEM suffix. Units must already be in the values,
// which lets a test pass Unknown or an empty text in place of a reading.
std::string fragment(const Probe &p, const Values &v) {
    return "<" + p.element + ">\t\t<Description>" + v.description +
           "</Description>\t\t<LocationAndStatus>" + p.gap + "<Location>" + v.location +
           "</Location>\t\t<Status>" + v.status + "</Status>" + p.gap +
           "</LocationAndStatus>\t\t<MaximumValue>" + v.maximum +
           "</MaximumValue>\t\t<MinimumValue>" + v.minimum + "</MinimumValue>\t\t<Resolution>" +
           v.resolution + "</Resolution>\t\t<Tolerance>" + v.tolerance +
           "</Tolerance>\t\t<Accuracy>" + v.accuracy + "</Accuracy>\t\t<OEMDefined>" + v.oem +
           p.oem_suffix + "</OEMDefined>\t\t<NominalValue>" + v.nominal + "</NominalValue>\t\t</" +
           p.element + ">";
}

// Offsets 0x04 to 0x13: description string 1, MotherBoard and Ok, the
// readings 12000, 11000, 100, 250 and accuracy 50.
Fields readings(uint8_t location_and_status = 0x67) {
    // The location is in bits 0-4 and the status in bits 5-7: 0x67 is 011 00111, status 3 and
    // location 7. The 16 bytes give a structure length of 20; a test that wants a nominal value
    // appends one more word for a length of 22.
    return Fields{1, location_and_status}.u16(12000).u16(11000).u16(100).u16(250).u16(50).u32(
        0x12345678);
}

// Mirrors the defaults of readings() plus a nominal value of 3300, so the two must be changed
// together. Tests without that last word clear nominal afterwards.
Values full_values(const Probe &p) {
    return {
        "Board sensor",   p.location_7,     "Ok",           p.reading("12000"), p.reading("11000"),
        p.reading("100"), p.reading("250"), p.accuracy(50), "12345678",         p.nominal("3300")};
}

// The text fields of the one probe record a table yields, whatever its
// probe type.
struct ProbeTexts {
    std::string description, location, status, accuracy;
};

// The three record types have these four members in common, which is all the template needs. The
// texts are copied into strings, so they outlive the local record.
template <typename Record>
ProbeTexts texts_of(const std::vector<uint8_t> &table, uint8_t type) {
    const Record r = record_of<Record>(table, type);
    return {r.Description, r.Location, r.Status, r.Accuracy};
}

ProbeTexts probe_texts(const Probe &p, const std::vector<uint8_t> &table) {
    switch (p.type) {
    case 26:
        return texts_of<Type26Record>(table, 26);
    case 28:
        return texts_of<Type28Record>(table, 28);
    // Type 29 is the default case, so a probe type added to kProbes needs its own case here or it
    // would be read as a current probe.
    default:
        return texts_of<Type29Record>(table, 29);
    }
}

class ProbeTest : public ::testing::TestWithParam<const Probe *> {};

TEST_P(ProbeTest, FullLayoutPrintsEveryFieldInTheProbesUnits) {
    const Probe &p = *GetParam();
    const std::vector<uint8_t> table = table_of(p.type, readings().u16(3300), {"Board sensor"});
    EXPECT_EQ(fragments_of(table), fragment(p, full_values(p)));
}

// At length 20 the structure ends before the nominal word at offset 0x14. The element is still
// printed, but empty and without a unit.
TEST_P(ProbeTest, TwentyByteLayoutHasNoNominalValue) {
    const Probe &p = *GetParam();
    Values v = full_values(p);
    v.nominal = "";
    EXPECT_EQ(fragments_of(table_of(p.type, readings(), {"Board sensor"})), fragment(p, v));
}

TEST_P(ProbeTest, UnknownAndUnsignedReadings) {
    // 0x8000 is "Unknown" in all six word fields; every other word prints
    // unsigned.
    const Probe &p = *GetParam();
    // The words are, in order, maximum, minimum, resolution, tolerance and accuracy, then the OEM
    // value and the nominal word. The neighbours 0x7FFF and 0x8001 must stay numbers, 32767 and
    // 32769, so only the exact value 0x8000 is special.
    const Fields f =
        Fields{0, 0}.u16(0x8000).u16(0x7FFF).u16(0x8001).u16(0xFFFF).u16(0x8000).u32(0).u16(0x8000);
    // Unknown replaces the whole text, unit included. Description, location and status are empty
    // because their codes are 0.
    const Values v = {"",
                      "",
                      "",
                      "Unknown",
                      p.reading("32767"),
                      p.reading("32769"),
                      p.reading("65535"),
                      "Unknown",
                      "0",
                      "Unknown"};
    EXPECT_EQ(fragments_of(table_of(p.type, f)), fragment(p, v));
}

TEST_P(ProbeTest, AccuracyTexts) {
    const Probe &p = *GetParam();
    for (uint16_t accuracy : {0, 5, 10, 50, 99, 150, 9999, 0xFFFF}) {
        // The eight zero bytes fill the four words before accuracy, which places it at offset
        // 0x0E; the OEM value completes the 20 bytes.
        const Fields f = Fields{0, 0}.zeros(8).u16(accuracy).u32(0);
        EXPECT_EQ(probe_texts(p, table_of(p.type, f)).accuracy, p.accuracy(accuracy))
            << "accuracy " << accuracy;
    }
}

// Code 0 gives an empty text in this output, while a code outside the table is named in hex. 0xC1
// is 110 00001: status 6, Non-Recoverable, and location 1, Other. 0x1F is location 31 with status
// 0, and 0xE0 is status 7 with location 0.
TEST_P(ProbeTest, LocationAndStatusCodes) {
    const Probe &p = *GetParam();
    struct Case {
        uint8_t byte;
        std::string location, status;
    };
    const Case cases[] = {
        {0x67, p.location_7, "Ok"},
        {0x00, "", ""},
        {0x20, "", "Other"},
        {0x0F, p.location_15, ""},
        {0xC1, "Other", "Non-Recoverable"},
        {0x03, "Processor", ""},
        {0x1F, "Out of spec (0x1f)", ""},
        {0xE0, "", "Out of spec (0x07)"},
    };
    for (const Case &c : cases) {
        const ProbeTexts t = probe_texts(p, table_of(p.type, readings(c.byte)));
        EXPECT_EQ(t.location, c.location) << "byte " << int(c.byte);
        EXPECT_EQ(t.status, c.status) << "byte " << int(c.byte);
    }
}

TEST_P(ProbeTest, DescriptionWithoutStringStaysEmptyAndTextIsEscaped) {
    const Probe &p = *GetParam();
    const std::vector<std::string> strings = {"Vcore <CPU1> & VTT"};
    // Number 0 refers to no string, and 255 is far past the single string in the structure. Both
    // have to give an empty description.
    for (uint8_t number : {0, 255}) {
        const Fields f = Fields{number, 0x67}.zeros(14);
        EXPECT_EQ(probe_texts(p, table_of(p.type, f, strings)).description, "");
    }
    // The ampersand is already replaced by AND in the record, but the angle brackets are still
    // plain there. They are escaped only in the printed fragment, which is compared next.
    EXPECT_EQ(probe_texts(p, table_of(p.type, readings(), strings)).description,
              "Vcore <CPU1> AND VTT");
    Values v = full_values(p);
    v.description = "Vcore &lt;CPU1&gt; AND VTT";
    v.nominal = "";
    EXPECT_EQ(fragments_of(table_of(p.type, readings(), strings)), fragment(p, v));
}

// The element name becomes the suffix of each test name. GoogleTest requires these suffixes to be
// unique and made of letters, digits and underscores, which limits what an element may contain.
INSTANTIATE_TEST_SUITE_P(AllProbes, ProbeTest, ::testing::ValuesIn(kProbes),
                         [](const auto &param_info) { return param_info.param->element; });

// Puts the three probes in one table, so the records must come out in table order with their own
// types. 0x6F is 011 01111, status 3 and location 15; 0x8A is 100 01010, status 4 and location 10.
TEST(ProbeRecordTest, RecordsCarryTheReadingsAsText) {
    const std::vector<uint8_t> table = TableBuilder()
                                           .add(26, readings().u16(3300), {"Vcore"})
                                           .add(28, readings(0x6F).u16(40), {"Drive bay"})
                                           .add(29, readings(0x8A).u16(1500), {"PSU 1 current"})
                                           .bytes();
    Records records(table);
    // An assertion that stops the test, because the lines below index records 0 to 2.
    ASSERT_EQ(records.size(), 3u);
    const auto &voltage = records.as<Type26Record>(0, 26);
    EXPECT_STREQ(voltage.Description, "Vcore");
    EXPECT_STREQ(voltage.Location, "MotherBoard");
    EXPECT_STREQ(voltage.MaximumValue, "12000 mVolts");
    EXPECT_STREQ(voltage.Accuracy, "0.50 Percent");
    EXPECT_EQ(voltage.OEMDefined, 0x12345678u);
    EXPECT_STREQ(voltage.NominalValue, " 3300 millivolts");
    const auto &temperature = records.as<Type28Record>(1, 28);
    EXPECT_STREQ(temperature.Location, "Drive Back Plane");
    EXPECT_STREQ(temperature.Status, "Ok");
    EXPECT_STREQ(temperature.Tolerance, " 250 degrees C");
    EXPECT_STREQ(temperature.NominalValue, " 40 degrees C");
    const auto &current = records.as<Type29Record>(2, 29);
    EXPECT_STREQ(current.Location, "Power Unit");
    EXPECT_STREQ(current.Status, "Non-Critical");
    EXPECT_STREQ(current.Resolution, "100 mAmps");
    EXPECT_STREQ(current.Accuracy, "50");
    EXPECT_STREQ(current.NominalValue, "1500 mAmps");
}

// The expected texts are written out here, so the accuracy format is also checked without the
// hundredths() helper that ProbeTest relies on. One set of bytes is used for all three types.
TEST(ProbeRecordTest, AccuracyIsInHundredthsOfAPercentForVoltageAndTemperature) {
    struct Case {
        uint16_t accuracy;
        const char *hundredths; // voltage and temperature probes
        const char *bare;       // current probe
    };
    const Case cases[] = {
        {0, "0.00 Percent", "0"},
        {5, "0.05 Percent", "5"},
        {50, "0.50 Percent", "50"},
        {150, "1.50 Percent", "150"},
    };
    for (const Case &c : cases) {
        const Fields f = Fields{0, 0}.zeros(8).u16(c.accuracy).u32(0);
        const std::vector<uint8_t> table = TableBuilder().add(26, f).add(28, f).add(29, f).bytes();
        Records records(table);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_STREQ(records.as<Type26Record>(0, 26).Accuracy, c.hundredths);
        EXPECT_STREQ(records.as<Type28Record>(1, 28).Accuracy, c.hundredths);
        EXPECT_STREQ(records.as<Type29Record>(2, 29).Accuracy, c.bare);
    }
}

TEST(ProbeRecordTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(28, readings(), {"Board sensor"});
    Type28Record r;
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    // Length 20 leaves the nominal word outside, and the image has none either. FillType28 has to
    // clear the 0x5A bytes, or NominalValue would not be empty.
    FillType28(image.data(), static_cast<int32_t>(image.size()), 20, &r);
    EXPECT_STREQ(r.NominalValue, "") << "fields past the length start empty";
    FormXMLString_Type28(&r);
    Values v = full_values(kTemperature);
    v.nominal = "";
    EXPECT_EQ(std::string(szXMLTags), fragment(kTemperature, v));
}

// The 1.1 fields of the three probes: one layout, each probe with its
// location table, its units and the keys that name them.
struct ProbeFieldsCase {
    uint8_t type;
    const char *name;
    // Has no comma at either end; probe_json() adds the one after the length and the closing
    // brace.
    const char *members; // the fields after the header members
    const char *lines;   // the text block after its header line
};

// The length is a parameter because the same probes are tested with 22 bytes and with 20, without
// the nominal value.
std::string probe_json(const ProbeFieldsCase &c, size_t length) {
    return R"j({"handle":0,"type":)j" + std::to_string(c.type) + R"j(,"name":")j" + c.name +
           R"j(","length":)j" + std::to_string(length) + "," + c.members + "}";
}

std::string probe_text(const ProbeFieldsCase &c, size_t length) {
    return "Handle 0x0000, type " + std::to_string(c.type) + " (" + c.name + "), " +
           std::to_string(length) + " bytes\n" + c.lines;
}

// JSON keeps the raw number and names its unit in the key, while the text converts it. For
// voltage, 12000 mV becomes 12 V and a resolution of 100 tenths of a millivolt becomes 10 mV;
// current works alike in amperes. Temperatures are in tenths of a degree, so 12000 is 1200
// degrees, but their resolution is in thousandths, so 100 is 0.1. OEM value 0x12345678 prints in
// decimal as 305419896.
TEST(ProbeFieldsTest, EveryFieldInEachProbesUnits) {
    // readings(): Motherboard and OK; maximum 12000, minimum 11000,
    // resolution 100, tolerance 250, accuracy 50; nominal 3300.
    const ProbeFieldsCase cases[] = {
        {26, "Voltage Probe",
         R"j("description":"Board sensor","location":{"code":7,"name":"Motherboard"},)j"
         R"j("status":{"code":3,"name":"OK"},"maximum_value_mv":12000,"minimum_value_mv":11000,)j"
         R"j("resolution_tenth_mv":100,"tolerance_mv":250,"accuracy_centipercent":50,)j"
         R"j("oem_defined":305419896,"nominal_value_mv":3300)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Motherboard\n"
         "\tStatus: OK\n"
         "\tMaximum Value: 12 V\n"
         "\tMinimum Value: 11 V\n"
         "\tResolution: 10 mV\n"
         "\tTolerance: 0.25 V\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"
         "\tNominal Value: 3.3 V\n"},
        {28, "Temperature Probe",
         R"j("description":"Board sensor","location":{"code":7,"name":"Motherboard"},)j"
         R"j("status":{"code":3,"name":"OK"},"maximum_value_decicelsius":12000,)j"
         R"j("minimum_value_decicelsius":11000,"resolution_millicelsius":100,)j"
         R"j("tolerance_decicelsius":250,"accuracy_centipercent":50,"oem_defined":305419896,)j"
         R"j("nominal_value_decicelsius":3300)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Motherboard\n"
         "\tStatus: OK\n"
         "\tMaximum Value: 1200 \u00B0C\n"
         "\tMinimum Value: 1100 \u00B0C\n"
         "\tResolution: 0.1 \u00B0C\n"
         "\tTolerance: 25 \u00B0C\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"
         "\tNominal Value: 330 \u00B0C\n"},
        {29, "Electrical Current Probe",
         R"j("description":"Board sensor","location":{"code":7,"name":"Motherboard"},)j"
         R"j("status":{"code":3,"name":"OK"},"maximum_value_ma":12000,"minimum_value_ma":11000,)j"
         R"j("resolution_tenth_ma":100,"tolerance_ma":250,"accuracy_centipercent":50,)j"
         R"j("oem_defined":305419896,"nominal_value_ma":3300)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Motherboard\n"
         "\tStatus: OK\n"
         "\tMaximum Value: 12 A\n"
         "\tMinimum Value: 11 A\n"
         "\tResolution: 10 mA\n"
         "\tTolerance: 0.25 A\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"
         "\tNominal Value: 3.3 A\n"},
    };
    for (const ProbeFieldsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> table = table_of(c.type, readings().u16(3300), {"Board sensor"});
        // 22 is the four-byte header, the 16 bytes of readings() and the nominal word.
        EXPECT_EQ(json_of(table), probe_json(c, 22));
        EXPECT_EQ(text_of(table), probe_text(c, 22));
    }
}

// 0xFE70 is 65136 unsigned, shown as 65.136 V, but 65136 - 65536 = -400 tenths as a temperature,
// shown as -40 degrees. Likewise 0x8001 is 32769 or -32767. The tagged fragment differs here,
// since it prints temperatures unsigned as well. Reserved codes stay visible in JSON with a null
// name.
TEST(ProbeFieldsTest, UnknownReadingsAndSignedTemperatures) {
    // Location 31 and status 7 are reserved; 0x8000 is unknown; 0xFE70 and
    // 0x8001 are below zero only in a temperature probe.
    const Fields f =
        Fields{0, 0xFF}.u16(0x8000).u16(0xFE70).u16(0x8000).u16(0x8000).u16(0x8000).u32(0).u16(
            0x8001);
    const ProbeFieldsCase cases[] = {
        {26, "Voltage Probe",
         R"j("description":null,"location":{"code":31,"name":null},)j"
         R"j("status":{"code":7,"name":null},"maximum_value_mv":null,"minimum_value_mv":65136,)j"
         R"j("resolution_tenth_mv":null,"tolerance_mv":null,"accuracy_centipercent":null,)j"
         R"j("oem_defined":0,"nominal_value_mv":32769)j",
         "\tDescription: Not Specified\n"
         "\tLocation: Out of spec (0x1f)\n"
         "\tStatus: Out of spec (0x07)\n"
         "\tMaximum Value: Unknown\n"
         "\tMinimum Value: 65.136 V\n"
         "\tResolution: Unknown\n"
         "\tTolerance: Unknown\n"
         "\tAccuracy: Unknown\n"
         "\tOEM-defined: 0\n"
         "\tNominal Value: 32.769 V\n"},
        {28, "Temperature Probe",
         R"j("description":null,"location":{"code":31,"name":null},)j"
         R"j("status":{"code":7,"name":null},"maximum_value_decicelsius":null,)j"
         R"j("minimum_value_decicelsius":-400,"resolution_millicelsius":null,)j"
         R"j("tolerance_decicelsius":null,"accuracy_centipercent":null,"oem_defined":0,)j"
         R"j("nominal_value_decicelsius":-32767)j",
         "\tDescription: Not Specified\n"
         "\tLocation: Out of spec (0x1f)\n"
         "\tStatus: Out of spec (0x07)\n"
         "\tMaximum Value: Unknown\n"
         "\tMinimum Value: -40 \u00B0C\n"
         "\tResolution: Unknown\n"
         "\tTolerance: Unknown\n"
         "\tAccuracy: Unknown\n"
         "\tOEM-defined: 0\n"
         "\tNominal Value: -3276.7 \u00B0C\n"},
        {29, "Electrical Current Probe",
         R"j("description":null,"location":{"code":31,"name":null},)j"
         R"j("status":{"code":7,"name":null},"maximum_value_ma":null,"minimum_value_ma":65136,)j"
         R"j("resolution_tenth_ma":null,"tolerance_ma":null,"accuracy_centipercent":null,)j"
         R"j("oem_defined":0,"nominal_value_ma":32769)j",
         "\tDescription: Not Specified\n"
         "\tLocation: Out of spec (0x1f)\n"
         "\tStatus: Out of spec (0x07)\n"
         "\tMaximum Value: Unknown\n"
         "\tMinimum Value: 65.136 A\n"
         "\tResolution: Unknown\n"
         "\tTolerance: Unknown\n"
         "\tAccuracy: Unknown\n"
         "\tOEM-defined: 0\n"
         "\tNominal Value: 32.769 A\n"},
    };
    for (const ProbeFieldsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> table = table_of(c.type, f);
        EXPECT_EQ(json_of(table), probe_json(c, 22));
        EXPECT_EQ(text_of(table), probe_text(c, 22));
    }
}

// 0x0F has 15 in the location bits and 0 in the status bits. Status 0 is reported here as out of
// spec, whereas the tagged fragment leaves it empty. The nominal value is missing from both
// outputs instead of being null or Unknown, which would mean a word holding 0x8000.
TEST(ProbeFieldsTest, TwentyBytesHaveNoNominalValueAndEachProbeItsLocations) {
    // Location 0x0F is the drive back plane of a temperature probe and
    // reserved for the others; status 0 is reserved.
    const ProbeFieldsCase cases[] = {
        {26, "Voltage Probe",
         R"j("description":"Board sensor","location":{"code":15,"name":null},)j"
         R"j("status":{"code":0,"name":null},"maximum_value_mv":12000,"minimum_value_mv":11000,)j"
         R"j("resolution_tenth_mv":100,"tolerance_mv":250,"accuracy_centipercent":50,)j"
         R"j("oem_defined":305419896)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Out of spec (0x0f)\n"
         "\tStatus: Out of spec (0x00)\n"
         "\tMaximum Value: 12 V\n"
         "\tMinimum Value: 11 V\n"
         "\tResolution: 10 mV\n"
         "\tTolerance: 0.25 V\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"},
        {28, "Temperature Probe",
         R"j("description":"Board sensor","location":{"code":15,"name":"Drive Back Plane"},)j"
         R"j("status":{"code":0,"name":null},"maximum_value_decicelsius":12000,)j"
         R"j("minimum_value_decicelsius":11000,"resolution_millicelsius":100,)j"
         R"j("tolerance_decicelsius":250,"accuracy_centipercent":50,"oem_defined":305419896)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Drive Back Plane\n"
         "\tStatus: Out of spec (0x00)\n"
         "\tMaximum Value: 1200 \u00B0C\n"
         "\tMinimum Value: 1100 \u00B0C\n"
         "\tResolution: 0.1 \u00B0C\n"
         "\tTolerance: 25 \u00B0C\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"},
        {29, "Electrical Current Probe",
         R"j("description":"Board sensor","location":{"code":15,"name":null},)j"
         R"j("status":{"code":0,"name":null},"maximum_value_ma":12000,"minimum_value_ma":11000,)j"
         R"j("resolution_tenth_ma":100,"tolerance_ma":250,"accuracy_centipercent":50,)j"
         R"j("oem_defined":305419896)j",
         "\tDescription: Board sensor\n"
         "\tLocation: Out of spec (0x0f)\n"
         "\tStatus: Out of spec (0x00)\n"
         "\tMaximum Value: 12 A\n"
         "\tMinimum Value: 11 A\n"
         "\tResolution: 10 mA\n"
         "\tTolerance: 0.25 A\n"
         "\tAccuracy: 0.5 %\n"
         "\tOEM-defined: 305419896\n"},
    };
    for (const ProbeFieldsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> table = table_of(c.type, readings(0x0F), {"Board sensor"});
        EXPECT_EQ(json_of(table), probe_json(c, 20));
        EXPECT_EQ(text_of(table), probe_text(c, 20));
    }
}

} // namespace
} // namespace veltrac::testing
