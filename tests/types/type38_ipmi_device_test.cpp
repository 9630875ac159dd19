// IPMI Device Information (type 38).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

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

Fields layout(uint8_t interface, uint8_t revision, uint8_t slave, uint8_t nv, uint64_t base) {
    return Fields{interface, revision, slave, nv}.u64(base);
}

TEST(IpmiDeviceTest, PrintsAKcsController) {
    // Base address bytes 0xA3 0x0C 0 0 0 0 0 0: port 0xCA2, bit 0 marks I/O space.
    const std::vector<uint8_t> table = table_of(38, layout(1, 0x20, 0x20, 0xFF, 0xCA3));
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
    const std::pair<uint8_t, const char *> cases[] = {
        {0, "UnKnown"},
        {1, "KCS:KeyBoard Controller Style"},
        {2, "SMIC:Server Management Interface Chip"},
        {3, "BT:Block Transfer"},
        {4, "Out of spec (0x04)"}, // SSIF, added by a later revision
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        const auto r = record_of<Type38Record>(table_of(38, layout(code, 0, 0, 0, 0)), 38);
        EXPECT_STREQ(r.InterfaceType, text) << "code " << int(code);
    }
}

TEST(IpmiDeviceTest, RevisionAndStorageAddress) {
    struct Case {
        uint8_t revision, nv;
        const char *revision_text, *nv_text;
    };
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
    EXPECT_EQ(fragments_of(table_of(38, layout(2, 0x10, 0xFF, 0, 0xFFFFFFFFFFFFFFFF))),
              fragment("SMIC:Server Management Interface Chip", "1.0", "ff", "0h",
                       "ffffffffffffffff", "I/O Mapped"));
}

TEST(IpmiDeviceTest, LaterRevisionBytesAreNotDecoded) {
    // Base address modifier and interrupt number at 0x10 and 0x11.
    const Fields longer = layout(1, 0x20, 0x20, 0xFF, 0xCA3).u8(0xFF).u8(0x0B);
    EXPECT_EQ(fragments_of(table_of(38, longer)),
              fragment("KCS:KeyBoard Controller Style", "2.0", "20", "no storage device exists",
                       "ca3", "I/O Mapped"));
}

} // namespace
} // namespace veltrac::testing
