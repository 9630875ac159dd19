// Memory Channel (type 37).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

struct Device {
    unsigned load;
    unsigned handle;
};

std::string hex(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
}

// The fragment with the head's numbers and one pair per further device.
std::string fragment(const std::string &type, unsigned max_load, unsigned count, Device first,
                     const std::vector<Device> &further) {
    std::string s = "<MemoryChannel>\t\t<ChannelType>" + type +
                    "</ChannelType>\t\t<MaxChannelLoad>" + hex(max_load) +
                    "</MaxChannelLoad>\t\t<MemoryDeviceCount>" + hex(count) +
                    "</MemoryDeviceCount>\t\t<Memory1DeviceLoad>" + hex(first.load) +
                    "</Memory1DeviceLoad>\t\t<MemoryDevice1Handle>" + hex(first.handle) +
                    "</MemoryDevice1Handle>";
    for (const Device &d : further)
        s += "<MemoryDeviceNLoad>" + hex(d.load) + "</MemoryDeviceNLoad>\t\t<MemoryDeviceNHandle>" +
             hex(d.handle) + "</MemoryDeviceNHandle>";
    return s + "</MemoryChannel>";
}

// Device k (from 1) has load k and handle 0x1100 + k.
Device device(unsigned k) { return {k, 0x1100 + k}; }

Fields channel(uint8_t type, uint8_t max_load, uint8_t count, size_t entries) {
    Fields f{type, max_load, count};
    for (unsigned k = 1; k <= entries; ++k)
        f.u8(static_cast<uint8_t>(device(k).load)).u16(static_cast<uint16_t>(device(k).handle));
    return f;
}

std::vector<Device> devices(unsigned from, unsigned to) {
    std::vector<Device> list;
    for (unsigned k = from; k <= to; ++k) list.push_back(device(k));
    return list;
}

TEST(MemoryChannelTest, TwoDevices) {
    const std::vector<uint8_t> table =
        table_of(37, Fields{3, 8, 2}.u8(4).u16(0x0011).u8(4).u16(0x0012));
    EXPECT_EQ(fragments_of(table), fragment("RAMBus", 8, 2, {4, 0x11}, {{4, 0x12}}));
    const auto r = record_of<Type37Record>(table, 37);
    EXPECT_STREQ(r.ChannelType, "RAMBus");
    EXPECT_EQ(r.MemoryDeviceCount, 2u);
    EXPECT_EQ(r.MemoryDevice1Handle, 0x11u);
    EXPECT_EQ(r.MemoryDeviceNLoad[0], 4u);
    EXPECT_EQ(r.MemoryDeviceNHandle[0], 0x12u);
    EXPECT_EQ(r.MemoryDeviceNHandle[1], 0u);
}

TEST(MemoryChannelTest, CountsAgainstTheTwentyOneDevices) {
    struct Case {
        uint8_t count;
        size_t entries;   // device entries in the structure
        unsigned printed; // devices in the fragment
    };
    const Case cases[] = {
        {0, 1, 1}, // the first device's fields are there whatever the count
        {1, 1, 1}, {2, 2, 2}, {16, 16, 16}, {21, 21, 21}, {22, 22, 21}, {255, 22, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        const std::vector<uint8_t> table = table_of(37, channel(1, 10, c.count, c.entries));
        EXPECT_EQ(fragments_of(table),
                  fragment("Other", 10, c.count, device(1), devices(2, c.printed)));
    }
}

TEST(MemoryChannelTest, RecordHoldsDevicesTwoToTwentyOne) {
    const auto r = record_of<Type37Record>(table_of(37, channel(2, 0xFF, 22, 22)), 37);
    EXPECT_EQ(r.MemoryDeviceCount, 22u) << "the structure's own count";
    EXPECT_EQ(r.Memory1DeviceLoad, 1u);
    EXPECT_EQ(r.MemoryDevice1Handle, 0x1101u);
    for (unsigned i = 0; i < 20; ++i) {
        EXPECT_EQ(r.MemoryDeviceNLoad[i], i + 2);
        EXPECT_EQ(r.MemoryDeviceNHandle[i], 0x1100 + i + 2);
    }
}

TEST(MemoryChannelTest, ChannelTypes) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0, ""},
        {1, "Other"},
        {2, "UnKnown"},
        {4, "SyncLink"},
        {5, "Out of spec (0x05)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        EXPECT_EQ(fragments_of(table_of(37, channel(code, 1, 1, 1))),
                  fragment(text, 1, 1, device(1), {}))
            << "code " << int(code);
    }
}

TEST(MemoryChannelTest, ShorterLayoutsLeaveTheFirstDeviceAtZero) {
    struct Case {
        uint8_t length;
        Device first;
    };
    // The first entry's bytes are present; only the length decides.
    const Fields f = channel(3, 4, 1, 1);
    for (const Case &c : {Case{7, {0, 0}}, Case{8, {1, 0}}, Case{9, device(1)}}) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        const std::vector<uint8_t> table = TableBuilder().add_with_length(37, c.length, f).bytes();
        EXPECT_EQ(fragments_of(table), fragment("RAMBus", 4, 1, c.first, {}));
    }
}

TEST(MemoryChannelTest, EntriesBeyondTheStructureReadZero) {
    // The count promises three devices; the structure holds one, and the
    // next structure's bytes are not taken for the others.
    const std::vector<uint8_t> table =
        TableBuilder().add(37, channel(3, 4, 3, 1)).add(37, channel(3, 4, 1, 1)).bytes();
    EXPECT_EQ(fragments_of(table), fragment("RAMBus", 4, 3, device(1), {{0, 0}, {0, 0}}) +
                                       fragment("RAMBus", 4, 1, device(1), {}));
}

TEST(MemoryChannelTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(37, channel(4, 2, 2, 2));
    Type37Record r;
    std::memset(&r, 0x6B, sizeof r);
    FillType37(image.data(), static_cast<int32_t>(image.size()), 13, &r);
    FormXMLString_Type37(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment("SyncLink", 2, 2, device(1), {device(2)}));
    r.MemoryDeviceCount = 0xFFFFFFFF; // a caller's record: never past the arrays
    FormXMLString_Type37(&r);
    std::vector<Device> further = {device(2)};
    further.resize(20, Device{0, 0});
    EXPECT_EQ(std::string(szXMLTags), fragment("SyncLink", 2, 0xFFFFFFFF, device(1), further));
}

} // namespace
} // namespace veltrac::testing
