// Physical Memory Array (type 16).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"

namespace veltrac::testing {
namespace {

// The texts of an array fragment, field by field.
struct Array {
    std::string location = "System board or motherboard";
    std::string use = "System memory";
    std::string correction = "Multi-bit ECC";
    std::string capacity = "33554432 KB";
    std::string handle = "0010h";
    std::string devices = "4";
};

std::string fragment(const Array &a) {
    return "<PhysicalMemoryArray>\t\t<Location>" + a.location + "</Location>\t\t<Use>" + a.use +
           "</Use>\t\t<ErrorCorrection>" + a.correction +
           "</ErrorCorrection>\t\t<MaximumCapacity>" + a.capacity +
           "</MaximumCapacity>\t\t<ErrorInformationHandle>" + a.handle +
           "</ErrorInformationHandle>\t\t<NoOfDevices>" + a.devices +
           "</NoOfDevices>\t\t</PhysicalMemoryArray>";
}

Fields array(uint8_t location, uint8_t use, uint8_t correction, uint32_t capacity, uint16_t handle,
             uint16_t devices) {
    return Fields{location, use, correction}.u32(capacity).u16(handle).u16(devices);
}

const Fields kServerArray = array(3, 3, 6, 0x02000000, 0x0010, 4);

TEST(PhysicalMemoryArrayTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(16, kServerArray);
    ASSERT_EQ(table[1], 15);
    EXPECT_EQ(fragments_of(table), fragment(Array{}));

    const auto r = record_of<Type16Record>(table, 16);
    EXPECT_STREQ(r.Location, "System board or motherboard");
    EXPECT_STREQ(r.MaximumCapacity, "33554432 KB");
    EXPECT_STREQ(r.ErrorInformationHandle, "0010h");
    EXPECT_EQ(r.NoOfDevices, 4u);
}

TEST(PhysicalMemoryArrayTest, BytesOfLaterLayoutsAreNotRead) {
    // The extended maximum capacity of later structures follows at 0x0F.
    Fields longer = kServerArray;
    longer.u64(0x0000000800000000ull);
    EXPECT_EQ(fragments_of(table_of(16, longer)), fragment(Array{}));
}

TEST(PhysicalMemoryArrayTest, LocationCodesInBothRanges) {
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, ""},
        {0x01, "Other"},
        {0x0A, "NuBus"},
        {0x0B, "Out of spec (0x0b)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98/C20 add-on card"},
        {0xA3, "PC-98/LocalBus add-on card"},
        {0xA4, "Out of spec (0xa4)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        Array a;
        a.location = text;
        EXPECT_EQ(fragments_of(table_of(16, array(code, 3, 6, 0x02000000, 0x0010, 4))), fragment(a))
            << "code " << int(code);
    }
}

TEST(PhysicalMemoryArrayTest, UseAndErrorCorrectionCodes) {
    struct Case {
        uint8_t code;
        const char *use;
        const char *correction;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, "Other", "Other"},
        {7, "Cache memory", "CRC"},
        {8, "Out of spec (0x08)", "Out of spec (0x08)"},
    };
    for (const Case &c : cases) {
        const auto r = record_of<Type16Record>(table_of(16, array(3, c.code, c.code, 0, 0, 0)), 16);
        EXPECT_STREQ(r.Use, c.use);
        EXPECT_STREQ(r.ErrorCorrection, c.correction);
    }
}

TEST(PhysicalMemoryArrayTest, CapacityHandleAndDeviceCount) {
    struct Case {
        uint32_t capacity;
        uint16_t handle;
        uint16_t devices;
        Array text;
    };
    const auto texts = [](const char *capacity, const char *handle, const char *devices) {
        Array a;
        a.capacity = capacity;
        a.handle = handle;
        a.devices = devices;
        return a;
    };
    const Case cases[] = {
        {0x80000000u, 0xFFFE, 0,
         texts("Unknown", "Error Information structure is not provided", "0")},
        {0x00100000u, 0xFFFF, 1, texts("1048576 KB", "No Error was detected", "1")},
        {0, 0x002A, 0xFFFF, texts("0 KB", "002ah", "65535")},
        {0x80000001u, 0x1234, 2, texts("2147483649 KB", "1234h", "2")},
        {0xFFFFFFFFu, 0xFFFD, 2, texts("4294967295 KB", "fffdh", "2")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fragments_of(table_of(16, array(3, 3, 6, c.capacity, c.handle, c.devices))),
                  fragment(c.text));
}

TEST(PhysicalMemoryArrayTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(16, kServerArray);
    Type16Record r;
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    FillType16(image.data(), static_cast<int32_t>(image.size()), 15, &r);
    FormXMLString_Type16(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Array{}));
}

} // namespace
} // namespace veltrac::testing
