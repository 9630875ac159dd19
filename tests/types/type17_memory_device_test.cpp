// SPDX-License-Identifier: MIT
// Memory Device (type 17).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The texts of a device fragment, field by field.
struct Device {
    std::string array_handle = "1000";
    std::string error_handle = "Not Available";
    std::string total_width = "72";
    std::string data_width = "64";
    std::string granularity = "MegaBytes";
    std::string size = "4096";
    std::string form_factor = "DIMM";
    std::string set = "1";
    std::string device_locator = "DIMM_A1";
    std::string bank_locator = "BANK 0";
    std::string type = "DDR2";
    std::string detail = "<Type4>Synchronous</Type4>\n";
    std::string speed = "667 MHz";
    std::string manufacturer = "Orchard Memory";
    std::string serial = "0A1B2C3D";
    std::string asset = "AT-0042";
    std::string part = "OM4G72R667";
};

std::string fragment(const Device &d) {
    return "<MemoryDevice>\t\t<PhysicalMemoryArrayHandle>" + d.array_handle +
           "h</PhysicalMemoryArrayHandle>\t\t<MemoryErrorInformationHandle>" + d.error_handle +
           "</MemoryErrorInformationHandle>\t\t<TotalWidth>" + d.total_width +
           " bits</TotalWidth>\t\t<DataWidth>" + d.data_width +
           " bits</DataWidth>\t\t<MemorySize>\t\t<Granularity>" + d.granularity +
           "</Granularity>\t\t<Size>" + d.size + "</Size>\t\t</MemorySize>\t\t<FormFactor>" +
           d.form_factor + "</FormFactor>\t\t<DeviceSet>" + d.set +
           "</DeviceSet>\t\t<DeviceLocator>" + d.device_locator +
           "</DeviceLocator>\t\t<BankLocator>" + d.bank_locator + "</BankLocator>\t\t<MemoryType>" +
           d.type + "</MemoryType>\t\t<TypeDetail>" + d.detail + "</TypeDetail>\t\t<Speed>" +
           d.speed + "</Speed>\t\t<Manufacturer>" + d.manufacturer +
           "</Manufacturer>\t\t<SerialNo>" + d.serial + "</SerialNo>\t\t<AssetTag>" + d.asset +
           "</AssetTag>\t\t<PartNo>" + d.part + "</PartNo>\t\t</MemoryDevice>";
}

const std::vector<std::string> kStrings = {"DIMM_A1",  "BANK 0",  "Orchard Memory",
                                           "0A1B2C3D", "AT-0042", "OM4G72R667"};

// The device's fields with the varying words and codes given; the rest as
// the default Device prints them.
struct Words {
    uint16_t array = 0x1000;
    uint16_t error = 0xFFFE;
    uint16_t total = 72;
    uint16_t data = 64;
    uint16_t size = 4096;
    uint8_t form = 0x09;
    uint8_t set = 1;
    uint8_t device_locator = 1;
    uint8_t bank_locator = 2;
    uint8_t type = 0x13;
    uint16_t detail = 0x0080;
    uint16_t speed = 667;
    uint8_t strings[4] = {3, 4, 5, 6};
};

// The 21 bytes of the oldest layout.
Fields oldest(const Words &w) {
    return Fields{}
        .u16(w.array)
        .u16(w.error)
        .u16(w.total)
        .u16(w.data)
        .u16(w.size)
        .u8(w.form)
        .u8(w.set)
        .u8(w.device_locator)
        .u8(w.bank_locator)
        .u8(w.type)
        .u16(w.detail);
}

// The 27 bytes with speed and the four identity strings.
Fields full(const Words &w) {
    return oldest(w).u16(w.speed).bytes({w.strings[0], w.strings[1], w.strings[2], w.strings[3]});
}

std::string fragment_of(const Words &w) { return fragments_of(table_of(17, full(w), kStrings)); }

TEST(MemoryDeviceTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(17, full(Words{}), kStrings);
    ASSERT_EQ(table[1], 27);
    EXPECT_EQ(fragments_of(table), fragment(Device{}));

    const auto r = record_of<Type17Record>(table, 17);
    EXPECT_EQ(r.PhysicalMemoryArrayHandle, 0x1000);
    EXPECT_STREQ(r.MemoryErrorInformationHandle, "Not Available");
    EXPECT_EQ(r.TotalWidth, 72);
    EXPECT_EQ(r.DataWidth, 64);
    EXPECT_STREQ(r.MemorySize.Granularity, "MegaBytes");
    EXPECT_STREQ(r.MemorySize.Size, "4096");
    EXPECT_STREQ(r.FormFactor, "DIMM");
    EXPECT_EQ(r.DeviceSet, 1);
    EXPECT_STREQ(r.TypeDetail, "<Type4>Synchronous</Type4>\n");
    EXPECT_STREQ(r.Speed, "667 MHz");
    EXPECT_STREQ(r.PartNo, "OM4G72R667");
}

TEST(MemoryDeviceTest, OldestLayoutHasNoSpeedOrIdentityStrings) {
    Device d;
    d.speed = d.manufacturer = d.serial = d.asset = d.part = "";
    EXPECT_EQ(fragments_of(table_of(17, oldest(Words{}), kStrings)), fragment(d));
}

TEST(MemoryDeviceTest, EachLaterFieldNeedsItsFirstByteInsideTheStructure) {
    // The 27 bytes under shorter length bytes: a field is decoded once its
    // first byte lies inside, the speed word's second byte may lie past the
    // end. The bytes behind the length open the string set, so the string
    // numbers still name the same strings.
    struct Case {
        uint8_t length;
        const char *speed, *manufacturer, *serial, *asset, *part;
    };
    const Case cases[] = {
        {21, "", "", "", "", ""},
        {22, "667 MHz", "", "", "", ""},
        {23, "667 MHz", "", "", "", ""},
        {24, "667 MHz", "Orchard Memory", "", "", ""},
        {25, "667 MHz", "Orchard Memory", "0A1B2C3D", "", ""},
        {26, "667 MHz", "Orchard Memory", "0A1B2C3D", "AT-0042", ""},
        {27, "667 MHz", "Orchard Memory", "0A1B2C3D", "AT-0042", "OM4G72R667"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        const auto r = record_of<Type17Record>(
            TableBuilder().add_with_length(17, c.length, full(Words{}), kStrings).bytes(), 17);
        EXPECT_STREQ(r.TypeDetail, "<Type4>Synchronous</Type4>\n");
        EXPECT_STREQ(r.Speed, c.speed);
        EXPECT_STREQ(r.Manufacturer, c.manufacturer);
        EXPECT_STREQ(r.SerialNo, c.serial);
        EXPECT_STREQ(r.AssetTag, c.asset);
        EXPECT_STREQ(r.PartNo, c.part);
    }
}

TEST(MemoryDeviceTest, HandlesAndWidths) {
    struct Case {
        uint16_t array, error, total, data;
        const char *array_text, *error_text, *total_text, *data_text;
    };
    const Case cases[] = {
        {0x1000, 0xFFFE, 72, 64, "1000", "Not Available", "72", "64"},
        {0x0021, 0xFFFF, 0xFFFF, 0xFFFF, "21", "Error Not Found", "0", "0"},
        {0x0000, 0x002A, 0, 0xFFFE, "0", "2a", "0", "65534"},
        {0xFFFF, 0x1800, 0x8000, 8, "ffff", "1800", "32768", "8"},
    };
    for (const Case &c : cases) {
        Words w;
        w.array = c.array;
        w.error = c.error;
        w.total = c.total;
        w.data = c.data;
        Device d;
        d.array_handle = c.array_text;
        d.error_handle = c.error_text;
        d.total_width = c.total_text;
        d.data_width = c.data_text;
        EXPECT_EQ(fragment_of(w), fragment(d));
    }
}

TEST(MemoryDeviceTest, SizeGranularityAndSpecialValues) {
    struct Case {
        uint16_t word;
        const char *granularity;
        const char *size;
    };
    const Case cases[] = {
        {0x0400, "MegaBytes", "1024"},
        {0x8200, "KiloBytes", "512"},
        {0x8000, "MegaBytes", "Memory device not installed"}, // zero kilobytes
        {0x0000, "MegaBytes", "Memory device not installed"},
        {0xFFFF, "KiloBytes", "UnKnown"},
        {0x7FFF, "MegaBytes", "32767"},
        {0xFFFE, "KiloBytes", "32766"},
        {0x8001, "KiloBytes", "1"},
    };
    for (const Case &c : cases) {
        Words w;
        w.size = c.word;
        Device d;
        d.granularity = c.granularity;
        d.size = c.size;
        EXPECT_EQ(fragment_of(w), fragment(d)) << "size word " << c.word;
    }
}

TEST(MemoryDeviceTest, FormFactorAndMemoryTypeCodes) {
    struct Case {
        uint8_t form, type;
        const char *form_text, *type_text;
    };
    const Case cases[] = {
        {0, 0, "", ""},
        {1, 1, "Other", "Other"},
        {15, 20, "FB-DIMM", "DDR2 FB-DIMM"},
        // Codes later versions named print their names, cut to the field's
        // 24 characters; reserved codes and codes past the tables stay out
        // of spec.
        {16, 21, "Die", "Out of spec (0x15)"},
        {17, 0x17, "CAMM", "Out of spec (0x17)"},
        {18, 0x18, "CUDIMM", "DDR3"},
        {19, 0x18, "CSODIMM", "DDR3"},
        {20, 0x18, "Out of spec (0x14)", "DDR3"},
        {0xFF, 0x1A, "Out of spec (0xff)", "DDR4"},
        {1, 0x1E, "Other", "LPDDR4"},
        {1, 0x1F, "Other", "Logical non-volatile dev"},
        {1, 0x21, "Other", "HBM2 (High Bandwidth Mem"},
        {1, 0x22, "Other", "DDR5"},
        {1, 0x23, "Other", "LPDDR5"},
        {1, 0x24, "Other", "HBM3 (High Bandwidth Mem"},
        {1, 0x25, "Other", "MRDIMM"},
        {1, 0x26, "Other", "Out of spec (0x26)"},
        {1, 0xFF, "Other", "Out of spec (0xff)"},
    };
    for (const Case &c : cases) {
        Words w;
        w.form = c.form;
        w.type = c.type;
        const auto r = record_of<Type17Record>(table_of(17, full(w), kStrings), 17);
        EXPECT_STREQ(r.FormFactor, c.form_text);
        EXPECT_STREQ(r.MemoryType, c.type_text);
    }
}

TEST(MemoryDeviceTest, ExtendedSizeAndSpeedForTheirMarkers) {
    // A DDR4 module of 32 GB at the SMBIOS 3.3 length (0x5C bytes): a size
    // of 0x7FFF takes Extended Size (megabytes), a speed of 0xFFFF Extended
    // Speed, once the structure holds the whole double word.
    struct Case {
        uint16_t size, speed;
        uint32_t extended_size, extended_speed;
        uint8_t length;
        const char *size_text, *speed_text;
    };
    const Case cases[] = {
        {0x7FFF, 0xFFFF, 32768, 70000, 0x5C, "32768", "70000 MHz"},
        {0x7FFF, 0xFFFF, 0x80000000u | 1024, 0x80000000u | 3200, 0x5C, "1024", "3200 MHz"},
        {0x7FFF, 0xFFFF, 32768, 70000, 0x57, "32768", "65535 MHz"},
        {0x7FFF, 0xFFFF, 32768, 70000, 0x1F, "32767", "65535 MHz"},
        {0x7FFF, 0xFFFF, 32768, 70000, 0x20, "32768", "65535 MHz"},
        {0x4000, 3200, 32768, 70000, 0x5C, "16384", "3200 MHz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        Words w;
        w.size = c.size;
        w.speed = c.speed;
        w.type = 0x1A;
        std::vector<uint8_t> bytes = Fields(full(w))
                                         .u8(0x01)              // 0x1B rank
                                         .u32(c.extended_size)  // 0x1C
                                         .u16(0)                // 0x20 configured speed
                                         .zeros(0x54 - 0x22)    // to Extended Speed
                                         .u32(c.extended_speed) // 0x54
                                         .u32(0)                // 0x58
                                         .data();
        bytes.resize(c.length - 4u);
        Fields f;
        f.bytes(bytes);
        Device d;
        d.size = c.size_text;
        d.speed = c.speed_text;
        d.type = "DDR4";
        EXPECT_EQ(fragments_of(table_of(17, f, kStrings)), fragment(d));
    }
}

TEST(MemoryDeviceTest, TypeDetailTakesOnlyTheElementsThatFit) {
    const std::pair<uint16_t, const char *> cases[] = {
        {0x0000, ""},
        {0x0080, "<Type4>Synchronous</Type4>\n"},
        {0x4080, "<Type4>Synchronous</Type4>\n"}, // bit 14 is past the table
        {0xE000, ""},
        {0x0800, "<Type8>Cache DRAM</Type8>\n"},
        {0x0001, "<TypeDetail>Reserved</TypeDetail>\n"},
        // The field holds 49 characters: two short elements fit.
        {0x0180, "<Type4>Synchronous</Type4>\n<Type5>CMOS</Type5>\n"},
        {0x0380, "<Type4>Synchronous</Type4>\n<Type5>CMOS</Type5>\n"},
        // An element that does not fit is left out; a later one that fits
        // is still taken.
        {0x0290, "<Type1>Static column</Type1>\n<Type6>EDO</Type6>\n"},
        {0x1FFF, "<TypeDetail>Reserved</TypeDetail>\n"},
    };
    for (const auto &[bits, text] : cases) {
        Words w;
        w.detail = bits;
        Device d;
        d.detail = text;
        EXPECT_EQ(fragment_of(w), fragment(d)) << "type detail " << bits;
    }
}

TEST(MemoryDeviceTest, SpeedAndDeviceSet) {
    struct Case {
        uint16_t speed;
        uint8_t set;
        const char *speed_text, *set_text;
    };
    const Case cases[] = {
        {0, 0, "UnKnown", "0"},
        {133, 0xFF, "133 MHz", "ff"},
        {0xFFFF, 0x2A, "65535 MHz", "2a"},
    };
    for (const Case &c : cases) {
        Words w;
        w.speed = c.speed;
        w.set = c.set;
        Device d;
        d.speed = c.speed_text;
        d.set = c.set_text;
        EXPECT_EQ(fragment_of(w), fragment(d));
    }
}

TEST(MemoryDeviceTest, StringsWithoutANumberStayEmpty) {
    // 0 and 255 leave the field empty; a number past the set is looked up
    // and gives "Not Available".
    Words w;
    w.device_locator = 0;
    w.bank_locator = 255;
    w.strings[0] = 0;
    w.strings[1] = 255;
    w.strings[2] = 9;
    w.strings[3] = 1;
    Device d;
    d.device_locator = d.bank_locator = d.manufacturer = d.serial = "";
    d.asset = "Not Available";
    d.part = "DIMM&lt;A1&gt; \"";
    EXPECT_EQ(fragments_of(table_of(17, full(w), {"DIMM<A1> \""})), fragment(d));
}

TEST(MemoryDeviceTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(17, full(Words{}), kStrings);
    Type17Record r;
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    FillType17(image.data(), static_cast<int32_t>(image.size()), 21, &r);
    EXPECT_STREQ(r.Speed, "") << "fields past the length start empty";
    FillType17(image.data(), static_cast<int32_t>(image.size()), 27, &r);
    FormXMLString_Type17(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Device{}));
}

// The 1.1 fields of a DDR5 module at the SMBIOS 3.8 length (0x64 bytes):
// 0x7FFF sends the size to Extended Size, 0xFFFF the speeds to their
// extended dwords.
Fields ddr5_module() {
    return Fields()
        .u16(0x1000)      // 0x04 array handle
        .u16(0xFFFE)      // 0x06 no error information
        .u16(80)          // 0x08 total width
        .u16(64)          // 0x0A data width
        .u16(0x7FFF)      // 0x0C see Extended Size
        .u8(0x09)         // 0x0E DIMM
        .u8(0)            // 0x0F no set
        .u8(1)            // 0x10 locator
        .u8(2)            // 0x11 bank locator
        .u8(0x22)         // 0x12 DDR5
        .u16(0x2080)      // 0x13 synchronous, registered
        .u16(0xFFFF)      // 0x15 see Extended Speed
        .u8(3)            // 0x17 manufacturer
        .u8(4)            // 0x18 serial number
        .u8(0)            // 0x19 no asset tag
        .u8(5)            // 0x1A part number
        .u8(0x02)         // 0x1B two ranks
        .u32(65536)       // 0x1C 64 GiB in MiB
        .u16(0xFFFF)      // 0x20 see Extended Configured Memory Speed
        .u16(1100)        // 0x22 minimum voltage
        .u16(1100)        // 0x24 maximum voltage
        .u16(1100)        // 0x26 configured voltage
        .u8(0x03)         // 0x28 DRAM
        .u16(0x0008)      // 0x29 volatile memory
        .u8(0)            // 0x2B no firmware version
        .u16(0xCE80)      // 0x2C module manufacturer
        .u16(0)           // 0x2E module product unknown
        .u16(0)           // 0x30
        .u16(0)           // 0x32
        .u64(0)           // 0x34 no non-volatile part
        .u64(64ull << 30) // 0x3C volatile size
        .u64(0)           // 0x44 no cache
        .u64(~0ull)       // 0x4C logical size unknown
        .u32(5600)        // 0x54 extended speed
        .u32(4800)        // 0x58 extended configured speed
        .u16(0x8A)        // 0x5C PMIC0 manufacturer
        .u16(0x0012)      // 0x5E PMIC0 revision
        .u16(0x3286)      // 0x60 RCD manufacturer
        .u16(0x0021);     // 0x62 RCD revision
}

const std::vector<std::string> kDdr5Strings = {"DIMM 0", "P0 CHANNEL A", "Orchard Memory",
                                               "ORC-5600-0042", "OM64G5600R"};

TEST(MemoryDeviceFieldsTest, Ddr5ModuleAtTheFullLength) {
    EXPECT_EQ(
        json_of(table_of(17, ddr5_module(), kDdr5Strings)),
        R"j({"handle":0,"type":17,"name":"Memory Device","length":100,)j"
        R"j("physical_memory_array_handle":4096,"memory_error_information_handle":null,)j"
        R"j("total_width_bits":80,"data_width_bits":64,"size_bytes":68719476736,)j"
        R"j("form_factor":{"code":9,"name":"DIMM"},"device_set":null,"device_locator":"DIMM 0",)j"
        R"j("bank_locator":"P0 CHANNEL A","memory_type":{"code":34,"name":"DDR5"},)j"
        R"j("type_detail":["Synchronous","Registered (Buffered)"],"speed_mts":5600,)j"
        R"j("manufacturer":"Orchard Memory","serial_number":"ORC-5600-0042","asset_tag":null,)j"
        R"j("part_number":"OM64G5600R","rank":2,"configured_memory_speed_mts":4800,)j"
        R"j("minimum_voltage_mv":1100,"maximum_voltage_mv":1100,"configured_voltage_mv":1100,)j"
        R"j("memory_technology":{"code":3,"name":"DRAM"},)j"
        R"j("memory_operating_mode_capability":["Volatile memory"],"firmware_version":null,)j"
        R"j("module_manufacturer_id":52864,)j"
        R"j("module_manufacturer_jedec":{"bank":1,"id":206,"manufacturer":"Samsung"},)j"
        R"j("module_product_id":null,)j"
        R"j("memory_subsystem_controller_manufacturer_id":null,)j"
        R"j("memory_subsystem_controller_product_id":null,"non_volatile_size_bytes":0,)j"
        R"j("volatile_size_bytes":68719476736,"cache_size_bytes":0,"logical_size_bytes":null,)j"
        R"j("pmic0_manufacturer_id":138,"pmic0_manufacturer_jedec":{"bank":11,"id":0,)j"
        R"j("manufacturer":null},"pmic0_revision_number":18,"pmic0_device":null,)j"
        R"j("rcd_manufacturer_id":12934,)j"
        R"j("rcd_manufacturer_jedec":{"bank":7,"id":50,"manufacturer":"Montage Technology Group"},)j"
        R"j("rcd_revision_number":33,"rcd_device":null})j");
}

TEST(MemoryDeviceFieldsTest, TextBlockInPeoplesUnits) {
    EXPECT_EQ(text_of(table_of(17, ddr5_module(), kDdr5Strings)),
              "Handle 0x0000, type 17 (Memory Device), 100 bytes\n"
              "\tArray Handle: 0x1000\n"
              "\tError Information Handle: Not Provided\n"
              "\tTotal Width: 80 bits\n"
              "\tData Width: 64 bits\n"
              "\tSize: 64 GB\n"
              "\tForm Factor: DIMM\n"
              "\tSet: None\n"
              "\tLocator: DIMM 0\n"
              "\tBank Locator: P0 CHANNEL A\n"
              "\tType: DDR5\n"
              "\tType Detail:\n"
              "\t\tSynchronous\n"
              "\t\tRegistered (Buffered)\n"
              "\tSpeed: 5600 MT/s\n"
              "\tManufacturer: Orchard Memory\n"
              "\tSerial Number: ORC-5600-0042\n"
              "\tAsset Tag: Not Specified\n"
              "\tPart Number: OM64G5600R\n"
              "\tRank: 2\n"
              "\tConfigured Memory Speed: 4800 MT/s\n"
              "\tMinimum Voltage: 1.1 V\n"
              "\tMaximum Voltage: 1.1 V\n"
              "\tConfigured Voltage: 1.1 V\n"
              "\tMemory Technology: DRAM\n"
              "\tMemory Operating Mode Capability:\n"
              "\t\tVolatile memory\n"
              "\tFirmware Version: Not Specified\n"
              "\tModule Manufacturer ID: 0xce80\n"
              "\tModule Manufacturer: Bank 1, Hex 0xCE (Samsung)\n"
              "\tModule Product ID: Unknown\n"
              "\tMemory Subsystem Controller Manufacturer ID: Unknown\n"
              "\tMemory Subsystem Controller Product ID: Unknown\n"
              "\tNon-Volatile Size: 0 bytes\n"
              "\tVolatile Size: 64 GB\n"
              "\tCache Size: 0 bytes\n"
              "\tLogical Size: Unknown\n"
              "\tPMIC0 Manufacturer ID: 0x8a\n"
              "\tPMIC0 Manufacturer: Bank 11, Hex 0x00\n"
              "\tPMIC0 Revision Number: 0x12\n"
              "\tPMIC0 Device: Not Installed\n"
              "\tRCD Manufacturer ID: 0x3286\n"
              "\tRCD Manufacturer: Bank 7, Hex 0x32 (Montage Technology Group)\n"
              "\tRCD Revision Number: 0x21\n"
              "\tRCD Device: Not Installed\n");
}

TEST(MemoryDeviceFieldsTest, OlderLayoutsStopAtTheirLength) {
    // A 2.3 structure (27 bytes) has no rank; a size without 0x7FFF is read
    // from the word, in KiB when bit 15 is set; speed 0 is unknown.
    std::vector<uint8_t> bytes = ddr5_module().data();
    bytes.resize(27 - 4);
    bytes[0x0C - 4] = 0x00; // 512 KiB
    bytes[0x0D - 4] = 0x82;
    bytes[0x15 - 4] = 0;
    bytes[0x16 - 4] = 0;
    Fields f;
    f.bytes(bytes);
    EXPECT_EQ(
        json_of(table_of(17, f, kDdr5Strings)),
        R"j({"handle":0,"type":17,"name":"Memory Device","length":27,)j"
        R"j("physical_memory_array_handle":4096,"memory_error_information_handle":null,)j"
        R"j("total_width_bits":80,"data_width_bits":64,"size_bytes":524288,)j"
        R"j("form_factor":{"code":9,"name":"DIMM"},"device_set":null,"device_locator":"DIMM 0",)j"
        R"j("bank_locator":"P0 CHANNEL A","memory_type":{"code":34,"name":"DDR5"},)j"
        R"j("type_detail":["Synchronous","Registered (Buffered)"],"speed_mts":null,)j"
        R"j("manufacturer":"Orchard Memory","serial_number":"ORC-5600-0042","asset_tag":null,)j"
        R"j("part_number":"OM64G5600R"})j");
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

// The JEDEC form of each manufacturer ID word: the bank from the low byte's
// count of continuation codes, the code as stored, and the name where the
// JEP-106 list has one for that bank and code.
TEST(MemoryDeviceFieldsTest, ManufacturerIdsInJedecForm) {
    struct Case {
        uint16_t word;
        std::string json; // the member after module_manufacturer_id
        std::string text; // the line after Module Manufacturer ID
    };
    const Case cases[] = {
        {0x9B85, R"j({"bank":6,"id":155,"manufacturer":"Crucial Technology"})j",
         "Bank 6, Hex 0x9B (Crucial Technology)"},
        {0x9801, R"j({"bank":2,"id":152,"manufacturer":"Kingston"})j",
         "Bank 2, Hex 0x98 (Kingston)"},
        {0x0100, R"j({"bank":1,"id":1,"manufacturer":"AMD"})j", "Bank 1, Hex 0x01 (AMD)"},
        // The last code of the last bank the list holds whole.
        {0xFE0B, R"j({"bank":12,"id":254,"manufacturer":"Shenzhen Bigway Tech Co Ltd"})j",
         "Bank 12, Hex 0xFE (Shenzhen Bigway Tech Co Ltd)"},
        // A code whose parity bit is wrong, a bank past the list: no name.
        {0x1B85, R"j({"bank":6,"id":27,"manufacturer":null})j", "Bank 6, Hex 0x1B"},
        {0x017F, R"j({"bank":128,"id":1,"manufacturer":null})j", "Bank 128, Hex 0x01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> bytes = ddr5_module().data();
        bytes[0x2C - 4] = static_cast<uint8_t>(c.word);
        bytes[0x2D - 4] = static_cast<uint8_t>(c.word >> 8);
        const auto table = table_of(17, Fields().bytes(bytes), kDdr5Strings);
        const std::string json = json_of(table);
        const std::string key = R"j("module_manufacturer_jedec":)j";
        const size_t at = json.find(key) + key.size();
        EXPECT_EQ(json.substr(at, json.find(",\"module_product_id\"") - at), c.json);
        const std::string text = text_of(table);
        const std::string label = "\tModule Manufacturer: ";
        const size_t line = text.find(label) + label.size();
        EXPECT_EQ(text.substr(line, text.find('\n', line) - line), c.text);
    }
    // An ID of 0 is unknown and has no JEDEC form.
    std::vector<uint8_t> bytes = ddr5_module().data();
    bytes[0x2C - 4] = 0;
    bytes[0x2D - 4] = 0;
    const auto table = table_of(17, Fields().bytes(bytes), kDdr5Strings);
    EXPECT_EQ(json_of(table).find("module_manufacturer_jedec"), std::string::npos);
    EXPECT_EQ(text_of(table).find("Module Manufacturer:"), std::string::npos);
}

} // namespace
} // namespace veltrac::testing

namespace veltrac::testing {
namespace {

// A DDR5 module's PMIC and RCD revision words in the SPD's layout: bit 15
// installed, bits 11:8 the device type, the low byte the revision.
TEST(MemoryDeviceFieldsTest, PmicAndRcdRevisionsOfDdr5) {
    struct Case {
        uint8_t memory_type;
        uint16_t word;
        std::string json; // the member after rcd_revision_number, or nothing
    };
    const Case cases[] = {
        {0x22, 0x8112,
         R"j(,"rcd_device":{"device_type":1,"revision_major":1,"revision_minor":2})j"},
        {0x23, 0x8F00,
         R"j(,"rcd_device":{"device_type":15,"revision_major":0,"revision_minor":0})j"},
        {0x22, 0x0012, R"j(,"rcd_device":null)j"},
        {0x22, 0xFF00, R"j(,"rcd_device":null)j"},
        // DDR4 and others give the word no such layout.
        {0x1A, 0x8112, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<uint8_t> bytes = ddr5_module().data();
        bytes[0x12 - 4] = c.memory_type;
        bytes[0x62 - 4] = static_cast<uint8_t>(c.word);
        bytes[0x63 - 4] = static_cast<uint8_t>(c.word >> 8);
        const std::string json = json_of(table_of(17, Fields().bytes(bytes), kDdr5Strings));
        const std::string key = "\"rcd_revision_number\":" + std::to_string(c.word);
        const size_t at = json.find(key) + key.size();
        EXPECT_EQ(json.substr(at), c.json + "}");
    }
    std::vector<uint8_t> bytes = ddr5_module().data();
    bytes[0x62 - 4] = 0x12;
    bytes[0x63 - 4] = 0x81;
    const std::string text = text_of(table_of(17, Fields().bytes(bytes), kDdr5Strings));
    EXPECT_EQ(text.substr(text.find("\tRCD Device: ")), "\tRCD Device: Type 1, Revision 1.2\n");
}

} // namespace
} // namespace veltrac::testing
