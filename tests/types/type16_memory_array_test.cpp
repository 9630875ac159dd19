// SPDX-License-Identifier: MIT
// Physical Memory Array (type 16).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The texts of an array fragment, field by field.
struct Array {
    // The defaults spell out the texts expected for kServerArray, so a test overrides just the
    // members its case changes. Changing a default here or a value there means changing both.
    std::string location = "System board or motherboard";
    std::string use = "System memory";
    std::string correction = "Multi-bit ECC";
    // 0x02000000 kilobytes in decimal: 2 to the power 25 is 33554432.
    std::string capacity = "33554432 KB";
    std::string handle = "0010h";
    std::string devices = "4";
};

// Builds the exact string the fragment comparison expects: two tabs before each child element and
// before the closing tag, and no line breaks. Texts are inserted as they are, without escaping,
// and an empty text still leaves its pair of tags.
std::string fragment(const Array &a) {
    return "<PhysicalMemoryArray>\t\t<Location>" + a.location + "</Location>\t\t<Use>" + a.use +
           "</Use>\t\t<ErrorCorrection>" + a.correction +
           "</ErrorCorrection>\t\t<MaximumCapacity>" + a.capacity +
           "</MaximumCapacity>\t\t<ErrorInformationHandle>" + a.handle +
           "</ErrorInformationHandle>\t\t<NoOfDevices>" + a.devices +
           "</NoOfDevices>\t\t</PhysicalMemoryArray>";
}

// Encodes the formatted area that follows the four-byte structure header, so the order of the
// calls is the byte layout: location at offset 4, use at 5, correction at 6, capacity at 7, handle
// at 11 and device count at 13. That is 11 bytes, or a 15-byte structure with the header. Chaining
// u64 onto the result adds the extended capacity at offset 15.
Fields array(uint8_t location, uint8_t use, uint8_t correction, uint32_t capacity, uint16_t handle,
             uint16_t devices) {
    return Fields{location, use, correction}.u32(capacity).u16(handle).u16(devices);
}

// Location 3, use 3 and correction 6 are the codes behind the default texts of Array. Tests that
// need a longer structure copy this constant and append to the copy.
const Fields kServerArray = array(3, 3, 6, 0x02000000, 0x0010, 4);

TEST(PhysicalMemoryArrayTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(16, kServerArray);
    // Byte 1 of a structure is its length: 4 header bytes plus the 11 from array(). The assertion
    // stops the test here because the texts below only make sense for that layout.
    ASSERT_EQ(table[1], 15);
    EXPECT_EQ(fragments_of(table), fragment(Array{}));

    // The same table is also checked through the filled record, where location, capacity and error
    // handle are already text while the device count is still a number.
    const auto r = record_of<Type16Record>(table, 16);
    EXPECT_STREQ(r.Location, "System board or motherboard");
    EXPECT_STREQ(r.MaximumCapacity, "33554432 KB");
    EXPECT_STREQ(r.ErrorInformationHandle, "0010h");
    EXPECT_EQ(r.NoOfDevices, 4u);
}

TEST(PhysicalMemoryArrayTest, ExtendedCapacityIsReadOnlyForTheMarker) {
    // The extended maximum capacity of later structures follows at 0x0F.
    Fields longer = kServerArray;
    // Eight more bytes take the structure from 15 to 23. The capacity double word is 0x02000000
    // and not 0x80000000, so the fragment must stay identical to the one for the short layout.
    longer.u64(0x0000000800000000ull);
    EXPECT_EQ(fragments_of(table_of(16, longer)), fragment(Array{}));
}

TEST(PhysicalMemoryArrayTest, LocationCodesInBothRanges) {
    // The named codes form two separate ranges, so the cases sit on both sides of each edge: 0x0A
    // and 0x0B, 0x9F and 0xA0, 0xA4 and 0xA5. Code 0 is a case of its own: it gives an empty text,
    // not the out of spec one.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x00, ""},
        {0x01, "Other"},
        {0x0A, "NuBus"},
        {0x0B, "Out of spec (0x0b)"},
        {0x9F, "Out of spec (0x9f)"},
        {0xA0, "PC-98/C20 add-on card"},
        {0xA3, "PC-98/LocalBus add-on card"},
        {0xA4, "CXL add-on card"}, // named in SMBIOS 3.x
        {0xA5, "Out of spec (0xa5)"},
        {0xFF, "Out of spec (0xff)"},
    };
    for (const auto &[code, text] : cases) {
        Array a;
        a.location = text;
        // The code is widened to int in the failure message because a uint8_t would be streamed as
        // a character.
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
    // One code is fed to both fields, so each row pairs the two meanings of the same number: 7 is
    // cache memory as a use and CRC as a correction. 0 gives an empty text in both, and 8 is the
    // first code past the named ones in both.
    const Case cases[] = {
        {0, "", ""},
        {1, "Other", "Other"},
        {7, "Cache memory", "CRC"},
        {8, "Out of spec (0x08)", "Out of spec (0x08)"},
    };
    for (const Case &c : cases) {
        // Capacity, handle and device count are zero since only the two code texts are read back
        // from the record.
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
    // Location, use and correction keep their defaults, which match the codes 3, 3 and 6 that the
    // loop below passes to array().
    const auto texts = [](const char *capacity, const char *handle, const char *devices) {
        Array a;
        a.capacity = capacity;
        a.handle = handle;
        a.devices = devices;
        return a;
    };
    // At 15 bytes there is no extended field, so 0x80000000 reads "Unknown", while its neighbour
    // 0x80000001 is an ordinary 2147483649 KB and shows that the value is treated as unsigned.
    // Handles 0xFFFE and 0xFFFF turn into sentences; 0xFFFD, just below them, is still printed as
    // four lower-case hex digits with an h.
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

TEST(PhysicalMemoryArrayTest, ExtendedCapacityForTheMarker) {
    // 0x80000000 takes Extended Maximum Capacity (bytes) once the structure
    // holds all of it, printed in kilobytes; other capacities keep the
    // double word, and a structure one byte short keeps "Unknown".
    struct Case {
        uint32_t capacity;
        uint64_t extended;
        // Length of the whole structure, header included.
        uint8_t length;
        const char *text;
    };
    // The division by 1024 rounds down: 6 TiB gives 6442450944 KB, all bits set gives 2 to the
    // power 54 minus 1, and 1023 bytes give 0 KB. In the row with length 22 only seven of the
    // eight extended bytes are present, so the value is not used. The last row has a full extended
    // field but an ordinary double word, which wins.
    const Case cases[] = {
        {0x80000000u, 6ull << 40, 23, "6442450944 KB"},
        {0x80000000u, 0xFFFFFFFFFFFFFFFFull, 23, "18014398509481983 KB"},
        {0x80000000u, 1023, 23, "0 KB"},
        {0x80000000u, 6ull << 40, 22, "Unknown"},
        {0x00100000u, 6ull << 40, 23, "1048576 KB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The full body is always 19 bytes: 11 from array() and 8 for the extended capacity. The
        // resize then keeps length minus 4 of them, so 23 keeps all and 22 drops the last byte of
        // the quad word.
        std::vector<uint8_t> bytes = array(3, 3, 6, c.capacity, 0x0010, 4).u64(c.extended).data();
        bytes.resize(c.length - 4u);
        Fields f;
        f.bytes(bytes);
        Array a;
        a.capacity = c.text;
        EXPECT_EQ(fragments_of(table_of(16, f)), fragment(a));
    }
}

TEST(PhysicalMemoryArrayTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(16, kServerArray);
    Type16Record r;
    // With every byte preset to a non-zero pattern, a member that the fill step leaves untouched
    // would show up as garbage in the fragment instead of passing as an empty text or a zero.
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    // The size of the whole image and the structure's own length, 15, are separate arguments. The
    // record has to be filled before it is formatted, and the formatter leaves its result in the
    // shared buffer szXMLTags, which is read straight afterwards.
    FillType16(image.data(), static_cast<int32_t>(image.size()), 15, &r);
    FormXMLString_Type16(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Array{}));
}

// A CXL array at the SMBIOS 3.8 length (23 bytes): a maximum capacity of
// 0x80000000 sends to the Extended Maximum Capacity, 6 TiB.
Fields cxl_array() {
    // The codes appear in decimal in the JSON: 0xA4 is 164 and the handle 0x1800 is 6144. The body
    // is 3 + 4 + 2 + 2 + 8 = 19 bytes.
    return Fields{0xA4, 0x03, 0x06}.u32(0x80000000).u16(0x1800).u16(24).u64(6ull << 40);
}

// The JSON object of a 23-byte array whose members after the location are
// as given; the handle is 0.
std::string array_json(const std::string &members) {
    // The prefix already ends in a comma, so members must be non-empty and start without one. The
    // length is fixed at 23, so structures of other lengths need their JSON written out in full.
    return R"j({"handle":0,"type":16,"name":"Physical Memory Array","length":23,)j" + members + "}";
}

TEST(PhysicalMemoryArrayFieldsTest, ExtendedCapacityAtTheFullLength) {
    const std::vector<uint8_t> table = table_of(16, cxl_array());
    // The JSON gives the capacity as a plain count of bytes, 6 times 2 to the power 40, while the
    // text block below shows the same value scaled to 6 TB.
    EXPECT_EQ(json_of(table),
              array_json(R"j("location":{"code":164,"name":"CXL add-on card"},)j"
                         R"j("use":{"code":3,"name":"System memory"},)j"
                         R"j("memory_error_correction":{"code":6,"name":"Multi-bit ECC"},)j"
                         R"j("maximum_capacity_bytes":6597069766656,)j"
                         R"j("memory_error_information_handle":6144,)j"
                         R"j("number_of_memory_devices":24)j"));
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 16 (Physical Memory Array), 23 bytes\n"
                              "\tLocation: CXL add-on card\n"
                              "\tUse: System memory\n"
                              "\tMemory Error Correction: Multi-bit ECC\n"
                              "\tMaximum Capacity: 6 TB\n"
                              "\tMemory Error Information Handle: 0x1800\n"
                              "\tNumber of Memory Devices: 24\n");
}

// The first `length` bytes of a structure, as a table of their own.
std::vector<uint8_t> cut(uint8_t type, const Fields &fields, uint8_t length) {
    std::vector<uint8_t> bytes = fields.data();
    // The length counts the four-byte header, so it must be at least 4: the subtraction is
    // unsigned and a smaller value would wrap to a huge size. A length of 4 leaves an empty body,
    // and one beyond the given fields would pad with zeros.
    bytes.resize(length - 4u);
    Fields f;
    f.bytes(bytes);
    return table_of(type, f);
}

TEST(PhysicalMemoryArrayFieldsTest, OldestLayoutHasNoExtendedCapacity) {
    // 15 bytes (SMBIOS 2.1 to 2.6): 0x80000000 is an unknown capacity.
    const std::vector<uint8_t> table = cut(16, cxl_array(), 15);
    // The member is still present with the value null, because the double word itself lies inside
    // the 15 bytes; a field that is cut off is left out instead, as FieldsStopAtTheLength shows.
    EXPECT_EQ(json_of(table),
              R"j({"handle":0,"type":16,"name":"Physical Memory Array","length":15,)j"
              R"j("location":{"code":164,"name":"CXL add-on card"},)j"
              R"j("use":{"code":3,"name":"System memory"},)j"
              R"j("memory_error_correction":{"code":6,"name":"Multi-bit ECC"},)j"
              R"j("maximum_capacity_bytes":null,"memory_error_information_handle":6144,)j"
              R"j("number_of_memory_devices":24})j");
    EXPECT_EQ(text_of(table), "Handle 0x0000, type 16 (Physical Memory Array), 15 bytes\n"
                              "\tLocation: CXL add-on card\n"
                              "\tUse: System memory\n"
                              "\tMemory Error Correction: Multi-bit ECC\n"
                              "\tMaximum Capacity: Unknown\n"
                              "\tMemory Error Information Handle: 0x1800\n"
                              "\tNumber of Memory Devices: 24\n");
}

TEST(PhysicalMemoryArrayFieldsTest, CapacityAndErrorHandleValues) {
    struct Case {
        uint32_t capacity;
        uint64_t extended;
        uint16_t handle;
        const char *capacity_json, *handle_json; // the values in the JSON
        const char *capacity_text, *handle_text; // the values in the text block
    };
    // The JSON is the double word times 1024: 0xFFFFFFFF gives 4398046510080, which needs more
    // than 32 bits. The text uses a larger unit only when the value divides evenly, so 0x02000000
    // becomes 32 GB but 0xFFFFFFFF stays in KB and 2147483649 stays in bytes. Handles 0xFFFE and
    // 0xFFFF are both null in the JSON and differ only in the text; handle 0 is an ordinary value.
    const Case cases[] = {
        // The double word in KiB, whatever the extended field holds.
        {0x02000000, 1, 0x002A, "34359738368", "42", "32 GB", "0x002a"},
        {0, 0, 0xFFFE, "0", "null", "0 bytes", "Not Provided"},
        {0xFFFFFFFF, 0, 0xFFFF, "4398046510080", "null", "4294967295 KB", "No Error"},
        {0x7FFFFFFF, 0, 0xFFFD, "2199023254528", "65533", "2147483647 KB", "0xfffd"},
        // 0x80000000 takes the extended bytes, which need not be whole KiB.
        {0x80000000, 0, 0, "0", "0", "0 bytes", "0x0000"},
        {0x80000000, 0x80000001, 1, "2147483649", "1", "2147483649 bytes", "0x0001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capacity_text);
        // The extended field is written in every case, so each structure is 23 bytes long, as
        // array_json expects.
        const std::vector<uint8_t> table = table_of(
            16, Fields{0x03, 0x03, 0x03}.u32(c.capacity).u16(c.handle).u16(2).u64(c.extended));
        EXPECT_EQ(json_of(table),
                  array_json(std::string(R"j("location":{"code":3,)j"
                                         R"j("name":"System board or motherboard"},)j"
                                         R"j("use":{"code":3,"name":"System memory"},)j"
                                         R"j("memory_error_correction":{"code":3,"name":"None"},)j"
                                         R"j("maximum_capacity_bytes":)j") +
                             c.capacity_json + R"j(,"memory_error_information_handle":)j" +
                             c.handle_json + R"j(,"number_of_memory_devices":2)j"));
        EXPECT_EQ(text_of(table), std::string("Handle 0x0000, type 16 (Physical Memory Array), "
                                              "23 bytes\n"
                                              "\tLocation: System board or motherboard\n"
                                              "\tUse: System memory\n"
                                              "\tMemory Error Correction: None\n"
                                              "\tMaximum Capacity: ") +
                                      c.capacity_text + "\n\tMemory Error Information Handle: " +
                                      c.handle_text + "\n\tNumber of Memory Devices: 2\n");
    }
}

TEST(PhysicalMemoryArrayFieldsTest, EnumerationsCompleteToTheLatestVersion) {
    // Codes no version names have a null name and show as out of spec.
    struct Case {
        uint8_t location, use, correction;
        const char *json;
    };
    // Each row sets all three codes at once, and together the rows cover both ends of the named
    // ranges. The name for 0xA3 is spelled "Local bus" here, unlike "LocalBus" in the XML
    // fragment, so the two outputs can't share one expected text.
    const Case cases[] = {
        {0x00, 0x00, 0x00,
         R"j("location":{"code":0,"name":null},"use":{"code":0,"name":null},)j"
         R"j("memory_error_correction":{"code":0,"name":null})j"},
        {0x01, 0x02, 0x01,
         R"j("location":{"code":1,"name":"Other"},"use":{"code":2,"name":"Unknown"},)j"
         R"j("memory_error_correction":{"code":1,"name":"Other"})j"},
        {0x09, 0x06, 0x02,
         R"j("location":{"code":9,"name":"Proprietary add-on card"},)j"
         R"j("use":{"code":6,"name":"Non-volatile RAM"},)j"
         R"j("memory_error_correction":{"code":2,"name":"Unknown"})j"},
        {0x0A, 0x07, 0x07,
         R"j("location":{"code":10,"name":"NuBus"},"use":{"code":7,"name":"Cache memory"},)j"
         R"j("memory_error_correction":{"code":7,"name":"CRC"})j"},
        {0x0B, 0x08, 0x08,
         R"j("location":{"code":11,"name":null},"use":{"code":8,"name":null},)j"
         R"j("memory_error_correction":{"code":8,"name":null})j"},
        {0x9F, 0x03, 0x03,
         R"j("location":{"code":159,"name":null},"use":{"code":3,"name":"System memory"},)j"
         R"j("memory_error_correction":{"code":3,"name":"None"})j"},
        {0xA0, 0x04, 0x04,
         R"j("location":{"code":160,"name":"PC-98/C20 add-on card"},)j"
         R"j("use":{"code":4,"name":"Video memory"},)j"
         R"j("memory_error_correction":{"code":4,"name":"Parity"})j"},
        {0xA3, 0x05, 0x05,
         R"j("location":{"code":163,"name":"PC-98/Local bus add-on card"},)j"
         R"j("use":{"code":5,"name":"Flash memory"},)j"
         R"j("memory_error_correction":{"code":5,"name":"Single-bit ECC"})j"},
        {0xA5, 0xFF, 0xFF,
         R"j("location":{"code":165,"name":null},"use":{"code":255,"name":null},)j"
         R"j("memory_error_correction":{"code":255,"name":null})j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.location));
        // The other members are the same for every row: 0x00100000 KB is 1073741824 bytes, and the
        // handle 0xFFFF becomes null.
        EXPECT_EQ(
            json_of(table_of(
                16,
                Fields{c.location, c.use, c.correction}.u32(0x00100000).u16(0xFFFF).u16(1).u64(0))),
            array_json(std::string(c.json) + R"j(,"maximum_capacity_bytes":1073741824,)j"
                                             R"j("memory_error_information_handle":null,)j"
                                             R"j("number_of_memory_devices":1)j"));
    }
    // In the text block code 0 is shown as out of spec with its hex value, where the XML fragment
    // leaves the text empty.
    EXPECT_EQ(text_of(table_of(16, Fields{0xA5, 0xFF, 0x00}.u32(0).u16(0).u16(0).u64(0))),
              "Handle 0x0000, type 16 (Physical Memory Array), 23 bytes\n"
              "\tLocation: Out of spec (0xa5)\n"
              "\tUse: Out of spec (0xff)\n"
              "\tMemory Error Correction: Out of spec (0x00)\n"
              "\tMaximum Capacity: 0 bytes\n"
              "\tMemory Error Information Handle: 0x0000\n"
              "\tNumber of Memory Devices: 0\n");
}

TEST(PhysicalMemoryArrayFieldsTest, FieldsStopAtTheLength) {
    // Each field needs all its bytes inside; the capacity needs the whole
    // extended quad word before it takes it.
    struct Case {
        uint8_t length;
        const char *json;
    };
    // Lengths fall just before or inside a field. At 10 the capacity, at offsets 7 to 10, lacks
    // its last byte and is left out. At 14 the handle fits but the device count lacks a byte. At
    // 22 the extended capacity lacks one, so the double word's 0x80000000 gives null. The texts
    // start with a comma because they follow the length number directly, which lets the
    // header-only case of 4 be empty.
    const Case cases[] = {
        {4, ""},
        {6, R"j(,"location":{"code":164,"name":"CXL add-on card"},)j"
            R"j("use":{"code":3,"name":"System memory"})j"},
        {10, R"j(,"location":{"code":164,"name":"CXL add-on card"},)j"
             R"j("use":{"code":3,"name":"System memory"},)j"
             R"j("memory_error_correction":{"code":6,"name":"Multi-bit ECC"})j"},
        {14, R"j(,"location":{"code":164,"name":"CXL add-on card"},)j"
             R"j("use":{"code":3,"name":"System memory"},)j"
             R"j("memory_error_correction":{"code":6,"name":"Multi-bit ECC"},)j"
             R"j("maximum_capacity_bytes":null,"memory_error_information_handle":6144)j"},
        {22, R"j(,"location":{"code":164,"name":"CXL add-on card"},)j"
             R"j("use":{"code":3,"name":"System memory"},)j"
             R"j("memory_error_correction":{"code":6,"name":"Multi-bit ECC"},)j"
             R"j("maximum_capacity_bytes":null,"memory_error_information_handle":6144,)j"
             R"j("number_of_memory_devices":24)j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.length));
        // The expected length is the cut one, so the structure reports its real size even when it
        // ends in the middle of a field.
        EXPECT_EQ(json_of(cut(16, cxl_array(), c.length)),
                  R"j({"handle":0,"type":16,"name":"Physical Memory Array","length":)j" +
                      std::to_string(c.length) + c.json + "}");
    }
}

} // namespace
} // namespace veltrac::testing
