// Voltage, temperature and electrical current probes (types 26, 28, 29):
// one layout, each probe type with its own location table, unit texts,
// accuracy text, element name and spacing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

struct Probe {
    uint8_t type;
    std::string element;
    std::string (*reading)(const std::string &number); // max, min, resolution, tolerance
    std::string (*nominal)(const std::string &number);
    std::string (*accuracy)(uint16_t value);
    std::string gap;        // inside <LocationAndStatus>
    std::string oem_suffix; // after the OEM-defined digits
    std::string location_7; // location code 7
    std::string location_15;
};

std::string hundredths(uint16_t v) {
    const std::string cents = std::to_string(v % 100);
    return std::to_string(v / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + " Percent";
}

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
    return Fields{1, location_and_status}.u16(12000).u16(11000).u16(100).u16(250).u16(50).u32(
        0x12345678);
}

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
    const Fields f =
        Fields{0, 0}.u16(0x8000).u16(0x7FFF).u16(0x8001).u16(0xFFFF).u16(0x8000).u32(0).u16(0x8000);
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
        const Fields f = Fields{0, 0}.zeros(8).u16(accuracy).u32(0);
        EXPECT_EQ(probe_texts(p, table_of(p.type, f)).accuracy, p.accuracy(accuracy))
            << "accuracy " << accuracy;
    }
}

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
    for (uint8_t number : {0, 255}) {
        const Fields f = Fields{number, 0x67}.zeros(14);
        EXPECT_EQ(probe_texts(p, table_of(p.type, f, strings)).description, "");
    }
    EXPECT_EQ(probe_texts(p, table_of(p.type, readings(), strings)).description,
              "Vcore <CPU1> AND VTT");
    Values v = full_values(p);
    v.description = "Vcore &lt;CPU1&gt; AND VTT";
    v.nominal = "";
    EXPECT_EQ(fragments_of(table_of(p.type, readings(), strings)), fragment(p, v));
}

INSTANTIATE_TEST_SUITE_P(AllProbes, ProbeTest, ::testing::ValuesIn(kProbes),
                         [](const auto &param_info) { return param_info.param->element; });

TEST(ProbeRecordTest, RecordsCarryTheReadingsAsText) {
    const std::vector<uint8_t> table = TableBuilder()
                                           .add(26, readings().u16(3300), {"Vcore"})
                                           .add(28, readings(0x6F).u16(40), {"Drive bay"})
                                           .add(29, readings(0x8A).u16(1500), {"PSU 1 current"})
                                           .bytes();
    Records records(table);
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
    FillType28(image.data(), static_cast<int32_t>(image.size()), 20, &r);
    EXPECT_STREQ(r.NominalValue, "") << "fields past the length start empty";
    FormXMLString_Type28(&r);
    Values v = full_values(kTemperature);
    v.nominal = "";
    EXPECT_EQ(std::string(szXMLTags), fragment(kTemperature, v));
}

} // namespace
} // namespace veltrac::testing
