// SPDX-License-Identifier: MIT
// Processor Additional Information (type 44).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.hpp"

namespace veltrac::testing {
namespace {

using tables::Fields;
using tables::table_of;

// Decodes type 44 structures and compares the JSON and text output. A complete one holds a handle
// and a processor-specific block, whose length byte counts only the data after the processor type:
// here 8 data bytes make 4 + 2 + 1 + 1 + 8 = 16 in all. This test covers a block that fits
// exactly. The other makes the block length and the structure's length disagree, and also ends the
// structure before the block's header is complete.
TEST(ProcessorAdditionalFieldsTest, RiscVBlock) {
    const Fields f =
        Fields{}.u16(0x0400).u8(8).u8(0x07).bytes({0x01, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80});
    EXPECT_EQ(json_of(table_of(44, f)),
              R"j({"handle":0,"type":44,"name":"Processor Additional Information","length":16,)j"
              R"j("referenced_handle":1024,"processor_specific_block":{"block_length":8,)j"
              R"j("processor_type":{"code":7,"name":"64-bit RISC-V (RV64)"},)j"
              R"j("processor_specific_data":"010000003f000080"}})j");
    EXPECT_EQ(text_of(table_of(44, f)),
              "Handle 0x0000, type 44 (Processor Additional Information), 16 bytes\n"
              "\tReferenced Handle: 0x0400\n"
              "\tProcessor-Specific Block:\n"
              "\t\tBlock Length: 8\n"
              "\t\tProcessor Type: 64-bit RISC-V (RV64)\n"
              "\t\tProcessor-Specific Data: 01 00 00 00 3f 00 00 80\n");
}

TEST(ProcessorAdditionalFieldsTest, BlockBoundedByTheStructure) {
    struct Case {
        Fields fields;
        const char *json; // the members after the header
    };
    // The smaller of the block length and the bytes left decides the data: 200 with two bytes
    // gives aabb, and 1 with three bytes gives aa. No data gives an empty string, not null. A
    // block that has only its length byte is omitted whole, and a single byte of the handle yields
    // no member at all.
    const Case cases[] = {
        // The block claims more data than the structure holds: the data
        // holds the bytes inside.
        {Fields{}.u16(0x0400).u8(200).u8(0x0A).bytes({0xAA, 0xBB}),
         R"j("referenced_handle":1024,"processor_specific_block":{"block_length":200,)j"
         R"j("processor_type":{"code":10,"name":"64-bit LoongArch (LoongArch64)"},)j"
         R"j("processor_specific_data":"aabb"}})j"},
        // Bytes past the block are not its data.
        {Fields{}.u16(0x0401).u8(1).u8(0x01).bytes({0xAA, 0xBB, 0xCC}),
         R"j("referenced_handle":1025,"processor_specific_block":{"block_length":1,)j"
         R"j("processor_type":{"code":1,"name":"IA32 (x86)"},"processor_specific_data":"aa"}})j"},
        // No data; reserved and unnamed architectures; no processor.
        {Fields{}.u16(0xFFFF).u8(0).u8(0x00),
         R"j("referenced_handle":null,"processor_specific_block":{"block_length":0,)j"
         R"j("processor_type":{"code":0,"name":null},"processor_specific_data":""}})j"},
        {Fields{}.u16(0x0400).u8(4).u8(0x0B),
         R"j("referenced_handle":1024,"processor_specific_block":{"block_length":4,)j"
         R"j("processor_type":{"code":11,"name":null},"processor_specific_data":""}})j"},
        // Too short for the block's header.
        {Fields{}.u16(0x0400).u8(4), R"j("referenced_handle":1024})j"},
        {Fields{}.u8(0x04), "}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // Adds the four-byte header, which Fields does not count.
        const std::string length = std::to_string(4 + c.fields.size());
        const std::string head =
            R"j({"handle":0,"type":44,"name":"Processor Additional Information","length":)j" +
            length;
        // The row without members closes the object straight after the length, so it takes no
        // comma.
        EXPECT_EQ(json_of(table_of(44, c.fields)),
                  head + (std::string(c.json) == "}" ? "" : ",") + c.json);
    }
}

} // namespace
} // namespace veltrac::testing
