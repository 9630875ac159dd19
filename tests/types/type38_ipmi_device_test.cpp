// SPDX-License-Identifier: MIT
// IPMI Device Information (type 38).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The arguments are the finished texts, so a caller writes the numbers as the XML shows them:
// 0xCA3 is passed as "ca3" and the slave address 0x20 as "20".
std::string fragment(const std::string &interface, const std::string &revision,
                     const std::string &slave, const std::string &nv, const std::string &address,
                     const std::string &mapped) {
    return "<IPMIDeviceInformation>\t\t<InterfaceType>" + interface +
           "</InterfaceType>\t\t<IPMISpecRevision>" + revision +
           "</IPMISpecRevision>\t\t<I2CSlaveAddress>" + slave +
           "</I2CSlaveAddress>\t\t<NVStorageAddressDevice>" + nv +
           "</NVStorageAddressDevice>\t\t<BaseAddress><Address>" + address +
           "</Address>\t\t<MappedMemory>" + mapped +
           "</MappedMemory>\t\t</BaseAddress></IPMIDeviceInformation>";
}

// Four single bytes and an 8-byte address make 12 bytes of fields, 16 with the header. Tests of
// the longer form append the modifier and the interrupt number to the result, in that order.
Fields layout(uint8_t interface, uint8_t revision, uint8_t slave, uint8_t nv, uint64_t base) {
    return Fields{interface, revision, slave, nv}.u64(base);
}

TEST(IpmiDeviceTest, PrintsAKcsController) {
    // Base address bytes 0xA3 0x0C 0 0 0 0 0 0: port 0xCA2, bit 0 marks I/O space.
    const std::vector<uint8_t> table = table_of(38, layout(1, 0x20, 0x20, 0xFF, 0xCA3));
    // A storage address of 0xFF is expected as a sentence instead of a number. The address keeps
    // its lowest bit in the XML, so port 0xCA2 prints as ca3, and the same bit also gives "I/O
    // Mapped".
    EXPECT_EQ(fragments_of(table), fragment("KCS:KeyBoard Controller Style", "2.0", "20",
                                            "no storage device exists", "ca3", "I/O Mapped"));
    const auto r = record_of<Type38Record>(table, 38);
    EXPECT_STREQ(r.InterfaceType, "KCS:KeyBoard Controller Style");
    EXPECT_STREQ(r.IPMISpecRevision, "2.0");
    EXPECT_EQ(r.I2CSlaveAddress, 0x20u);
    EXPECT_STREQ(r.NVStorageAddressDevice, "no storage device exists");
    EXPECT_EQ(r.BaseAddress, 0xCA3u) << "bit 0 is kept";
    EXPECT_STREQ(r.MappedMemory, "I/O Mapped");
}

TEST(IpmiDeviceTest, InterfaceTypeIsIndexedByTheCodeItself) {
    // The names start at code 0, so no offset is taken from the code before the lookup. From 5 on,
    // the code itself is printed with two hexadecimal digits.
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "UnKnown"},
        {1, "KCS:KeyBoard Controller Style"},
        {2, "SMIC:Server Management Interface Chip"},
        {3, "BT:Block Transfer"},
        {4, "SSIF: SMBus System Interface"}, // named by a later revision
        {5, "Out of spec (0x05)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type38Record>(table_of(38, layout(code, 0, 0, 0, 0)), 38);
        EXPECT_STREQ(r.InterfaceType, text) << "code " << int(code);
    }
}

TEST(IpmiDeviceTest, SsifControllerPrintsItsName) {
    // The XML treats this interface's address like any other: 0x20 prints as 20 and, with bit 0
    // clear, counts as memory mapped. The JSON differs and gives an SMBus address, as a later test
    // shows.
    EXPECT_EQ(fragments_of(table_of(38, layout(4, 0x20, 0x20, 0xFF, 0x20))),
              fragment("SSIF: SMBus System Interface", "2.0", "20", "no storage device exists",
                       "20", "Memory Mapped"));
}

TEST(IpmiDeviceTest, RevisionAndStorageAddress) {
    struct Case {
        uint8_t revision, nv;
        const char *revision_text, *nv_text;
    };
    // Each half of the revision byte is printed as a decimal number, so 0x0A becomes "0.10" and
    // 0xFF becomes "15.15". The storage address is hexadecimal with an "h" behind it and no
    // leading zero: 0 gives "0h". Only 0xFF has a text of its own.
    const Case cases[] = {
        {0x20, 0x00, "2.0", "0h"},
        {0x15, 0x2C, "1.5", "2ch"},
        {0x0A, 0xFE, "0.10", "feh"},
        {0xFF, 0xFF, "15.15", "no storage device exists"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type38Record>(table_of(38, layout(1, c.revision, 0, c.nv, 0)), 38);
        EXPECT_STREQ(r.IPMISpecRevision, c.revision_text);
        EXPECT_STREQ(r.NVStorageAddressDevice, c.nv_text);
    }
}

TEST(IpmiDeviceTest, BaseAddressSpace) {
    // Bytes 0x00 0x00 0xFE 0xFF 0 0 0 0: memory-mapped at 0xFFFE0000.
    EXPECT_EQ(fragments_of(table_of(38, layout(3, 0x15, 0x42, 0x10, 0xFFFE0000))),
              fragment("BT:Block Transfer", "1.5", "42", "10h", "fffe0000", "Memory Mapped"));
    // All 64 bits must survive into the text, hence sixteen digits of f. Bit 0 is set, so the
    // space is I/O although the rest of the address is no port number.
    EXPECT_EQ(fragments_of(table_of(38, layout(2, 0x10, 0xFF, 0, 0xFFFFFFFFFFFFFFFF))),
              fragment("SMIC:Server Management Interface Chip", "1.0", "ff", "0h",
                       "ffffffffffffffff", "I/O Mapped"));
}

TEST(IpmiDeviceTest, LaterRevisionBytesAreNotDecoded) {
    // Base address modifier and interrupt number at 0x10 and 0x11.
    const Fields longer = layout(1, 0x20, 0x20, 0xFF, 0xCA3).u8(0xFF).u8(0x0B);
    // The structure is 18 bytes long here, yet the expected fragment equals that of the 16-byte
    // KCS controller above.
    EXPECT_EQ(fragments_of(table_of(38, longer)),
              fragment("KCS:KeyBoard Controller Style", "2.0", "20", "no storage device exists",
                       "ca3", "I/O Mapped"));
}

// A KCS controller at the SMBIOS 3.8 length (18 bytes): I/O space at 0xCA2
// plus the modifier's LS-bit, 16-byte register spacing, an active-high
// level-triggered interrupt 11.
Fields kcs_controller(uint8_t modifier = 0x9B, uint8_t interrupt = 0x0B) {
    // The default 0x9B is binary 1001 1011: bits 7:6 are 2 for the spacing, bit 4 is the address's
    // LS-bit, bit 3 says that interrupt information is given, and bits 1 and 0 are polarity and
    // trigger mode.
    return layout(0x01, 0x20, 0x20, 0x2C, 0xCA3).u8(modifier).u8(interrupt);
}

// The length of 18 is part of this text, so it fits only structures that have both the modifier
// and the interrupt number. Tests with other lengths spell out their own head.
constexpr const char *kHead =
    R"j({"handle":0,"type":38,"name":"IPMI Device Information","length":18,)j";

TEST(IpmiDeviceFieldsTest, WholeStructure) {
    const std::vector<uint8_t> table = table_of(38, kcs_controller());
    // Bit 0 of the stored address only names the space; the modifier's bit 4 takes its place in
    // the address. 0xCA3 becomes 0xCA2 and, with the LS-bit 1, 0xCA3 again, which is 3235. The
    // 7-bit target address is the stored byte shifted right by one: 0x20 gives 16.
    EXPECT_EQ(
        json_of(table),
        std::string(kHead) +
            R"j("interface_type":{"code":1,"name":"KCS: Keyboard Controller Style"},)j"
            R"j("ipmi_specification_revision":{"major":2,"minor":0},)j"
            R"j("i2c_target_address":32,"i2c_target_address_7bit":16,"nv_storage_device_address":44,)j"
            R"j("base_address":3235,"base_address_space":{"code":1,"name":"I/O"},)j"
            R"j("base_address_modifier":{"register_spacing":{"code":2,)j"
            R"j("name":"Interface registers are on 16-byte boundaries"},)j"
            R"j("ls_address_bit":1,"interrupt_info_specified":true,)j"
            R"j("interrupt_polarity":{"code":1,"name":"Active High"},)j"
            R"j("interrupt_trigger_mode":{"code":1,"name":"Level"}},)j"
            R"j("interrupt_number":11})j");
    // The text form mixes bases: the target and base addresses are hexadecimal, while the storage
    // device address 0x2C is printed as decimal 44.
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 38 (IPMI Device Information), 18 bytes\n"
                              "\tInterface Type: KCS: Keyboard Controller Style\n"
                              "\tIPMI Specification Revision: 2.0\n"
                              "\tI2C Target Address: 0x20\n"
                              "\tI2C Target Address (7-bit): 0x10\n"
                              "\tNV Storage Device Address: 44\n"
                              "\tBase Address: 0xca3\n"
                              "\tBase Address Space: I/O\n"
                              "\tBase Address Modifier / Interrupt Info:\n"
                              "\t\tRegister Spacing: Interface registers are on 16-byte "
                              "boundaries\n"
                              "\t\tLS-bit for Addresses: 1\n"
                              "\t\tInterrupt Info Specified: Yes\n"
                              "\t\tInterrupt Polarity: Active High\n"
                              "\t\tInterrupt Trigger Mode: Level\n"
                              "\tInterrupt Number: 11\n");
}

TEST(IpmiDeviceFieldsTest, OlderStructureHasNoModifierOrInterrupt) {
    // Without the modifier byte the address's bit 0 is 0; the stored bit 0
    // still tells the space.
    const std::vector<uint8_t> table = table_of(38, layout(0x03, 0x15, 0x22, 0xFF, 0xCA3));
    // Byte 1 of a structure is its length. The test means something only if the structure really
    // ends before the modifier at 0x10, so it stops here otherwise.
    ASSERT_EQ(table[1], 16);
    // The stored 0xCA3 is reported as 0xCA2, decimal 3234, and still as I/O space. The keys of the
    // modifier and the interrupt number are absent, not null, whereas the storage address 0xFF is
    // present as null.
    EXPECT_EQ(
        json_of(table),
        R"j({"handle":0,"type":38,"name":"IPMI Device Information","length":16,)j"
        R"j("interface_type":{"code":3,"name":"BT: Block Transfer"},)j"
        R"j("ipmi_specification_revision":{"major":1,"minor":5},)j"
        R"j("i2c_target_address":34,"i2c_target_address_7bit":17,"nv_storage_device_address":null,)j"
        R"j("base_address":3234,"base_address_space":{"code":1,"name":"I/O"}})j");
}

TEST(IpmiDeviceFieldsTest, ModifierByte) {
    struct Case {
        uint8_t modifier;
        uint64_t base;
        const char *fields; // from the base address to the modifier's end
    };
    // The first case gives 0xFED40000 + 1 = 4275306497. In the second, 0x67 is 0110 0111: spacing
    // 1 and LS-bit 0, and since bit 3 is clear, the set bits 1 and 0 must not produce a polarity
    // or trigger mode. In the third, 0xC8 is 1100 1000: bit 3 is set, so zeros in bits 1 and 0 now
    // mean active low and edge.
    const Case cases[] = {
        // Memory-mapped; LS-bit 1 makes the address odd.
        {0x10, 0xFED40000,
         R"j("base_address":4275306497,"base_address_space":{"code":0,"name":"Memory-mapped"},)j"
         R"j("base_address_modifier":{"register_spacing":{"code":0,)j"
         R"j("name":"Interface registers are on successive byte boundaries"},)j"
         R"j("ls_address_bit":1,"interrupt_info_specified":false,)j"
         R"j("interrupt_polarity":null,"interrupt_trigger_mode":null})j"},
        // Polarity and trigger bits count only with bit 3 set; bits 2 and 5
        // are reserved.
        {0x67, 0xCA3,
         R"j("base_address":3234,"base_address_space":{"code":1,"name":"I/O"},)j"
         R"j("base_address_modifier":{"register_spacing":{"code":1,)j"
         R"j("name":"Interface registers are on 32-bit boundaries"},)j"
         R"j("ls_address_bit":0,"interrupt_info_specified":false,)j"
         R"j("interrupt_polarity":null,"interrupt_trigger_mode":null})j"},
        // Register spacing 3 is reserved; active low, edge.
        {0xC8, 0xCA3,
         R"j("base_address":3234,"base_address_space":{"code":1,"name":"I/O"},)j"
         R"j("base_address_modifier":{"register_spacing":{"code":3,"name":null},)j"
         R"j("ls_address_bit":0,"interrupt_info_specified":true,)j"
         R"j("interrupt_polarity":{"code":0,"name":"Active Low"},)j"
         R"j("interrupt_trigger_mode":{"code":0,"name":"Edge"}})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.modifier));
        // An interrupt number of 0 is expected as null in all three cases, even where the modifier
        // says that interrupt information is given. A storage address of 0 is a plain number,
        // because only 0xFF stands for no device.
        EXPECT_EQ(
            json_of(table_of(38, layout(0x02, 0x20, 0x20, 0x00, c.base).u8(c.modifier).u8(0))),
            std::string(kHead) +
                R"j("interface_type":{"code":2,)j"
                R"j("name":"SMIC: Server Management Interface Chip"},)j"
                R"j("ipmi_specification_revision":{"major":2,"minor":0},)j"
                R"j("i2c_target_address":32,"i2c_target_address_7bit":16,"nv_storage_device_address":0,)j" +
                c.fields + R"j(,"interrupt_number":null})j");
    }
}

TEST(IpmiDeviceFieldsTest, SsifGivesTheSmbusTargetAddress) {
    // Bits 7:1 of the base address's first byte; no address space.
    const std::vector<uint8_t> table =
        table_of(38, layout(0x04, 0x20, 0x20, 0xFF, 0x21).u8(0).u8(0));
    // The address byte 0x21 shifted right by one is 0x10, decimal 16, so its set bit 0 has no
    // effect. This one key replaces both the base address and its space, while the modifier is
    // decoded as for the other interfaces.
    EXPECT_EQ(
        json_of(table),
        std::string(kHead) +
            R"j("interface_type":{"code":4,"name":"SSIF: SMBus System Interface"},)j"
            R"j("ipmi_specification_revision":{"major":2,"minor":0},)j"
            R"j("i2c_target_address":32,"i2c_target_address_7bit":16,"nv_storage_device_address":null,)j"
            R"j("smbus_target_address":16,)j"
            R"j("base_address_modifier":{"register_spacing":{"code":0,)j"
            R"j("name":"Interface registers are on successive byte boundaries"},)j"
            R"j("ls_address_bit":0,"interrupt_info_specified":false,)j"
            R"j("interrupt_polarity":null,"interrupt_trigger_mode":null},)j"
            R"j("interrupt_number":null})j");
}

TEST(IpmiDeviceFieldsTest, InterfaceTypes) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, R"j({"code":0,"name":"Unknown"})j"},
        {0x04, R"j({"code":4,"name":"SSIF: SMBus System Interface"})j"},
        {0x05, R"j({"code":5,"name":null})j"},
        {0xFF, R"j({"code":255,"name":null})j"},
    };
    for (const auto &[code, json] : cases) {
        SCOPED_TRACE(int(code));
        // A structure that ends after the interface type.
        const std::vector<uint8_t> table =
            TableBuilder().add_with_length(38, 5, Fields{code, 0}).bytes();
        // Length 5 covers the 4-byte header and the interface type alone. The second byte given to
        // Fields lies beyond it, so no revision may appear and the object closes right after the
        // type.
        EXPECT_EQ(json_of(table),
                  std::string(R"j({"handle":0,"type":38,"name":"IPMI Device Information",)j") +
                      R"j("length":5,"interface_type":)j" + json + "}");
    }
}

} // namespace
} // namespace veltrac::testing
