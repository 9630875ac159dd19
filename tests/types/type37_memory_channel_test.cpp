// SPDX-License-Identifier: MIT
// Memory Channel (type 37).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// One device as the tests expect it. The helpers below turn the same pair into table bytes, XML
// text or JSON, so both sides of a comparison agree on the values.
struct Device {
    unsigned load;
    unsigned handle;
};

// Lower-case digits without prefix or leading zeros: 0x1101 gives "1101" and 0 gives "0". The 16
// bytes leave room for the eight digits of a 32-bit value and its terminator.
std::string hex(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
}

// The fragment with the head's numbers and one pair per further device.
std::string fragment(const std::string &type, unsigned max_load, unsigned count, Device first,
                     const std::vector<Device> &further) {
    // Numbers appear in the XML in hexadecimal, so a maximum load of 10 is expected as "a" and a
    // count of 16 as "10". The first device's pair is written even for a count of 0; the caller
    // then passes zeros.
    std::string s = "<MemoryChannel>\t\t<ChannelType>" + type +
                    "</ChannelType>\t\t<MaxChannelLoad>" + hex(max_load) +
                    "</MaxChannelLoad>\t\t<MemoryDeviceCount>" + hex(count) +
                    "</MemoryDeviceCount>\t\t<Memory1DeviceLoad>" + hex(first.load) +
                    "</Memory1DeviceLoad>\t\t<MemoryDevice1Handle>" + hex(first.handle) +
                    "</MemoryDevice1Handle>";
    // The tag names hold a literal N, not an index, so only the order tells device 2 from device
    // 3. Tabs stand inside a pair, none between one pair and the next.
    for (const Device &d : further)
        s += "<MemoryDeviceNLoad>" + hex(d.load) + "</MemoryDeviceNLoad>\t\t<MemoryDeviceNHandle>" +
             hex(d.handle) + "</MemoryDeviceNHandle>";
    return s + "</MemoryChannel>";
}

// Device k (from 1) has load k and handle 0x1100 + k.
Device device(unsigned k) { return {k, 0x1100 + k}; }

// The count byte and the number of entries written are separate, so that a test can promise more
// or fewer devices than the bytes hold. With the 4-byte header, the length is 7 + 3 * entries: two
// entries make 13 bytes.
Fields channel(uint8_t type, uint8_t max_load, uint8_t count, size_t entries) {
    Fields f{type, max_load, count};
    for (unsigned k = 1; k <= entries; ++k)
        f.u8(static_cast<uint8_t>(device(k).load)).u16(static_cast<uint16_t>(device(k).handle));
    return f;
}

// Both ends are included. A `to` below `from` gives an empty list, which the count cases rely on:
// devices(2, 1) and devices(2, 0) mean nothing beyond the first device.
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
    // The first device has fields of its own, so index 0 of the arrays is the table's second
    // device. Index 1 would be a third, which this table lacks, and reads 0.
    EXPECT_EQ(r.MemoryDeviceNLoad[0], 4u);
    EXPECT_EQ(r.MemoryDeviceNHandle[0], 0x12u);
    EXPECT_EQ(r.MemoryDeviceNHandle[1], 0u);
}

TEST(MemoryChannelTest, CountsAgainstTheTwentyOneDevices) {
    struct Case {
        uint8_t count;
        size_t entries; // device entries in the structure
        unsigned held;  // devices in the record: its count, and the fragment's
    };
    // The record has one first device and 20 array slots, so a count of 22 or 255 with 22 entries
    // present is held as 21. The count printed in the fragment is this reduced one, not the
    // table's byte.
    const Case cases[] = {
        {0, 1, 0}, // a device the count does not name is not the channel's
        {1, 1, 1}, {2, 2, 2}, {16, 16, 16}, {21, 21, 21}, {22, 22, 21}, {255, 22, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        const std::vector<uint8_t> table = table_of(37, channel(1, 10, c.count, c.entries));
        // With a count of 0 the first device's load and handle are expected as 0, although the
        // table does contain the bytes of one entry.
        EXPECT_EQ(fragments_of(table),
                  fragment("Other", 10, c.held, c.held > 0 ? device(1) : Device{0, 0},
                           devices(2, c.held)));
    }
}

TEST(MemoryChannelTest, RecordHoldsDevicesTwoToTwentyOne) {
    // All 22 entries lie inside the structure, so it is the record's room and not the structure's
    // length that sets the limit here.
    const auto r = record_of<Type37Record>(table_of(37, channel(2, 0xFF, 22, 22)), 37);
    EXPECT_EQ(r.MemoryDeviceCount, 21u) << "the devices the record has room for";
    EXPECT_EQ(r.Memory1DeviceLoad, 1u);
    EXPECT_EQ(r.MemoryDevice1Handle, 0x1101u);
    // Slot i holds device i + 2: slot 0 has load 2 and handle 0x1102, slot 19 has load 21 and
    // handle 0x1115. Device 22 has no slot.
    for (unsigned i = 0; i < 20; ++i) {
        EXPECT_EQ(r.MemoryDeviceNLoad[i], i + 2);
        EXPECT_EQ(r.MemoryDeviceNHandle[i], 0x1100 + i + 2);
    }
}

TEST(MemoryChannelTest, ChannelTypes) {
    // Code 0 prints as empty text, while a code above the named ones prints "Out of spec" with two
    // hexadecimal digits. The spelling "UnKnown" is what the XML gives; the JSON tests below
    // expect "Unknown".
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

TEST(MemoryChannelTest, ShorterLayoutsHoldTheFirstDeviceOnlyWhole) {
    struct Case {
        uint8_t length;
        unsigned held;
        Device first;
    };
    // The first entry's bytes are present; only the length decides.
    const Fields f = channel(3, 4, 1, 1);
    // The first entry takes the bytes at offsets 7 to 9, so it needs a length of 10. At length 9
    // the load and half of the handle are inside, yet both values must be 0: an entry counts whole
    // or not at all.
    for (const Case &c :
         {Case{7, 0, {0, 0}}, Case{8, 0, {0, 0}}, Case{9, 0, {0, 0}}, Case{10, 1, device(1)}}) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        const std::vector<uint8_t> table = TableBuilder().add_with_length(37, c.length, f).bytes();
        EXPECT_EQ(fragments_of(table), fragment("RAMBus", 4, c.held, c.first, {}));
    }
}

TEST(MemoryChannelTest, EntriesBeyondTheStructureReadZero) {
    // The count promises three devices; the structure holds one, and the
    // next structure's bytes are not taken for the others.
    const std::vector<uint8_t> table =
        TableBuilder().add(37, channel(3, 4, 3, 1)).add(37, channel(3, 4, 1, 1)).bytes();
    // Each structure is 10 bytes long, 4 + 3 + 3, and holds one entry. The first one's promised
    // count of 3 is therefore expected as 1, and the two fragments follow each other in table
    // order.
    EXPECT_EQ(fragments_of(table),
              fragment("RAMBus", 4, 1, device(1), {}) + fragment("RAMBus", 4, 1, device(1), {}));
}

TEST(MemoryChannelTest, EntriesAreNotTakenFromTheStringSet) {
    // The count promises four devices; the structure holds two and a
    // string set follows. Only whole entries inside the formatted area are
    // devices, and the record's count says how many it holds.
    struct Case {
        uint8_t length;
        std::vector<Device> further;
    };
    // Two entries end at 4 + 3 + 2 * 3 = 13. At 12 the second handle lacks its high byte, and the
    // string set's first character would stand in its place if the length were ignored.
    const Case cases[] = {
        {13, {device(2)}}, {12, {}}, // the second entry is cut by a byte
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        std::vector<uint8_t> bytes = channel(3, 4, 4, 2).data();
        // The stated length includes the 4-byte header, which Fields does not hold, so 13 keeps 9
        // bytes of fields.
        bytes.resize(c.length - 4u);
        Fields f;
        f.bytes(bytes);
        const std::vector<uint8_t> table = table_of(37, f, {"ABCDEFGHIJ", "KLMNOPQRST"});
        // `further` leaves out the first device, which both cases hold: 2 devices at length 13, 1
        // at length 12.
        const unsigned held = static_cast<unsigned>(c.further.size()) + 1;
        EXPECT_EQ(fragments_of(table), fragment("RAMBus", 4, held, device(1), c.further));
        const auto r = record_of<Type37Record>(table, 37);
        EXPECT_EQ(r.MemoryDeviceCount, held);
        // Index 2 is device 4, the last one the count promised. It must stay 0 rather than take up
        // characters of the strings.
        EXPECT_EQ(r.MemoryDeviceNLoad[2], 0u);
        EXPECT_EQ(r.MemoryDeviceNHandle[2], 0u);
    }
}

TEST(MemoryChannelTest, DirectCallsFillAndFormat) {
    const std::vector<uint8_t> image = table_of(37, channel(4, 2, 2, 2));
    Type37Record r;
    // The record starts with non-zero bytes, so any slot that FillType37 leaves unset would show
    // up. The last comparison needs the 19 unused slots to be 0.
    std::memset(&r, 0x6B, sizeof r);
    // The 13 is the structure's length with two entries, 4 + 3 + 2 * 3.
    FillType37(image.data(), static_cast<int32_t>(image.size()), 13, &r);
    FormXMLString_Type37(&r);
    // The formatter leaves its result in szXMLTags, and a second call replaces the text instead of
    // appending to it. The comparison therefore has to come before the next call.
    EXPECT_EQ(std::string(szXMLTags), fragment("SyncLink", 2, 2, device(1), {device(2)}));
    r.MemoryDeviceCount = 0xFFFFFFFF; // a caller's record: never past the arrays
    FormXMLString_Type37(&r);
    std::vector<Device> further = {device(2)};
    // The count is printed as given, as ffffffff, but the devices stop at the 20 array slots:
    // device 2 and then 19 pairs of zeros.
    further.resize(20, Device{0, 0});
    EXPECT_EQ(std::string(szXMLTags), fragment("SyncLink", 2, 0xFFFFFFFF, device(1), further));
}

// Stops right after the length key, so each test adds its own length and the remaining fields.
constexpr const char *kHead = R"j({"handle":0,"type":37,"name":"Memory Channel","length":)j";

// The JSON of devices `from` to `to` of channel(), as list entries.
std::string devices_json(unsigned from, unsigned to) {
    // Values are decimal here, unlike in the XML: device 1 has the handle 0x1101, written as 4353.
    // A `to` of 0 yields an empty string, which makes the expected list "[]".
    std::string s;
    for (unsigned k = from; k <= to; ++k) {
        if (k != from) s += ",";
        s += R"j({"memory_device_load":)j" + std::to_string(device(k).load) +
             R"j(,"memory_device_handle":)j" + std::to_string(device(k).handle) + "}";
    }
    return s;
}

TEST(MemoryChannelFieldsTest, ThreeDevices) {
    // The last device's handle is 0xFFFF: no structure.
    const std::vector<uint8_t> table =
        table_of(37, Fields{0x03, 12, 3}.u8(4).u16(0x1100).u8(5).u16(0x1101).u8(6).u16(0xFFFF));
    EXPECT_EQ(json_of(table),
              std::string(kHead) +
                  R"j(16,"channel_type":{"code":3,"name":"RamBus"},"maximum_channel_load":12,)j"
                  R"j("memory_device_count":3,"memory_devices":[)j"
                  R"j({"memory_device_load":4,"memory_device_handle":4352},)j"
                  R"j({"memory_device_load":5,"memory_device_handle":4353},)j"
                  R"j({"memory_device_load":6,"memory_device_handle":null}]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 37 (Memory Channel), 16 bytes\n"
                              "\tChannel Type: RamBus\n"
                              "\tMaximum Channel Load: 12\n"
                              "\tMemory Device Count: 3\n"
                              "\tMemory Devices:\n"
                              "\t\tDevice 1:\n"
                              "\t\t\tLoad: 4\n"
                              "\t\t\tHandle: 0x1100\n"
                              "\t\tDevice 2:\n"
                              "\t\t\tLoad: 5\n"
                              "\t\t\tHandle: 0x1101\n"
                              "\t\tDevice 3:\n"
                              "\t\t\tLoad: 6\n"
                              "\t\t\tHandle: None\n");
}

TEST(MemoryChannelFieldsTest, NoDevices) {
    // A stored count of 0 gives an empty list in JSON and "None" in the text. A structure too
    // short to hold the count has no list at all, as the last test shows.
    const std::vector<uint8_t> table = table_of(37, Fields{0x04, 0, 0});
    EXPECT_EQ(json_of(table),
              std::string(kHead) +
                  R"j(7,"channel_type":{"code":4,"name":"SyncLink"},"maximum_channel_load":0,)j"
                  R"j("memory_device_count":0,"memory_devices":[]})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 37 (Memory Channel), 7 bytes\n"
                              "\tChannel Type: SyncLink\n"
                              "\tMaximum Channel Load: 0\n"
                              "\tMemory Device Count: 0\n"
                              "\tMemory Devices: None\n");
}

TEST(MemoryChannelFieldsTest, DevicesAreTheCountsEntriesThatLieWhollyInside) {
    struct Case {
        uint8_t count;
        size_t entries; // device entries written after the count
        uint8_t length; // the structure's length
        unsigned listed;
    };
    // The number listed is the smaller of the count and (length - 7) / 3, rounded down. Length 15
    // gives 8 / 3 = 2, and length 255 gives 248 / 3 = 82. The limit of 21 devices in the record
    // does not apply to the JSON.
    const Case cases[] = {
        {2, 2, 13, 2},     {2, 3, 16, 2}, // bytes past the count's entries are not devices
        {3, 3, 15, 2},                    // the third entry is cut by one byte
        {3, 3, 14, 2},     {3, 3, 10, 1},      {3, 3, 9, 0}, {5, 2, 13, 2},
        {255, 30, 97, 30}, {255, 84, 255, 82}, // the longest structure holds 82 entries
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " length " + std::to_string(c.length));
        std::vector<uint8_t> bytes = channel(1, 10, c.count, c.entries).data();
        bytes.resize(c.length - 4u);
        Fields f;
        f.bytes(bytes);
        // The count is expected as stored, even when fewer devices are listed: 255 stays 255
        // beside a list of 82. The XML fragment reduces it instead.
        EXPECT_EQ(json_of(table_of(37, f)),
                  kHead + std::to_string(c.length) +
                      R"j(,"channel_type":{"code":1,"name":"Other"},"maximum_channel_load":10,)j"
                      R"j("memory_device_count":)j" +
                      std::to_string(c.count) + R"j(,"memory_devices":[)j" +
                      devices_json(1, c.listed) + "]}");
    }
}

TEST(MemoryChannelFieldsTest, ChannelTypesAndShortStructures) {
    // A code without a name keeps its number and gets a null name, code 0 included. The text form
    // shows such a code as "Out of spec (0x05)".
    const std::pair<uint8_t, const char *> types[] = {
        {0, R"j({"code":0,"name":null})j"},      {1, R"j({"code":1,"name":"Other"})j"},
        {2, R"j({"code":2,"name":"Unknown"})j"}, {5, R"j({"code":5,"name":null})j"},
        {0xFF, R"j({"code":255,"name":null})j"},
    };
    for (const auto &[code, json] : types) {
        EXPECT_EQ(
            json_of(table_of(37, Fields{code, 1, 0})),
            kHead + std::string("7,\"channel_type\":") + json +
                R"j(,"maximum_channel_load":1,"memory_device_count":0,"memory_devices":[]})j");
    }
    EXPECT_EQ(text_of(table_of(37, Fields{0x05, 1, 0})),
              "Handle 0x0000, type 37 (Memory Channel), 7 bytes\n"
              "\tChannel Type: Out of spec (0x05)\n"
              "\tMaximum Channel Load: 1\n"
              "\tMemory Device Count: 0\n"
              "\tMemory Devices: None\n");
    // Without the count there is no list.
    EXPECT_EQ(json_of(table_of(37, Fields{0x03, 2})),
              std::string(kHead) +
                  R"j(6,"channel_type":{"code":3,"name":"RamBus"},"maximum_channel_load":2})j");
}

} // namespace
} // namespace veltrac::testing
