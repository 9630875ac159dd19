// SPDX-License-Identifier: MIT
// Memory Module (type 6).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"

namespace veltrac::testing {
namespace {

// The texts of a module fragment, field by field.
struct Module {
    // The defaults are the texts that module(1, 0x23, 0x8C, 0x0B, 0) must give with the single
    // string DIMM_A1, so a test overrides just the members its bytes change. Change a default only
    // together with the bytes in module().
    std::string socket = "DIMM_A1";
    std::string banks = "<Bank>RAS#2</Bank>\n<Bank>RAS#3</Bank>\n";
    std::string speed = "3";
    std::string type = "<Type6>ECC</Type6>\n<Type8>DIMM</Type8>\n<Type10>SDRAM</Type10>\n";
    // The low seven bits of a size byte are a power of two in MB: 0x8C holds 12, so 2^12 = 4096,
    // and 0x0B holds 11, so 2048. The line break belongs to the record's text, not to the layout
    // in fragment().
    std::string installed_size = "4096MB\n";
    std::string installed_banks = "double Bank connection";
    std::string enabled_size = "2048MB\n";
    std::string enabled_banks = "Single Bank connection";
    std::string status = "";
};

// Builds the expected fragment by plain concatenation, so the comparison is exact down to the
// tabs, which do not stand between all elements. The unit is added here, so speed holds digits
// only. Nothing is escaped here; callers pass texts already escaped.
std::string fragment(const Module &m) {
    return "<MemoryModuleInformation><SocketDesignation>" + m.socket +
           "</SocketDesignation>\t\t<BankConnections>" + m.banks +
           "</BankConnections>\t\t<CurrentSpeed>" + m.speed +
           " ns</CurrentSpeed>\t\t<CurrentMemoryType>" + m.type +
           "</CurrentMemoryType>\t\t<InstalledMemory><InstalledSize>" + m.installed_size +
           "</InstalledSize>\t\t<InstalledNoOfBanks>" + m.installed_banks +
           "</InstalledNoOfBanks>\t\t</InstalledMemory><EnabledMemory>\t\t<EnabledSize>" +
           m.enabled_size + "</EnabledSize>\t\t<EnabledNoOfBanks>" + m.enabled_banks +
           "</EnabledNoOfBanks>\t\t</EnabledMemory><ErrorStatus>" + m.status +
           "</ErrorStatus>\t\t</MemoryModuleInformation>";
}

// Builds the eight bytes after the 4-byte header, which makes a 12-byte structure. Speed is fixed
// at 3 and the memory type at 0x0540 (bits 6, 8 and 10), so a test that varies either has to spell
// out its own Fields.
Fields module(uint8_t socket, uint8_t banks, uint8_t installed, uint8_t enabled, uint8_t status) {
    return Fields{socket, banks, 3}.u16(0x0540).u8(installed).u8(enabled).u8(status);
}

TEST(MemoryModuleTest, FullLayoutPrintsEveryField) {
    const std::vector<uint8_t> table = table_of(6, module(1, 0x23, 0x8C, 0x0B, 0), {"DIMM_A1"});
    EXPECT_EQ(fragments_of(table), fragment(Module{}));

    const auto r = record_of<Type6Record>(table, 6);
    EXPECT_STREQ(r.SocketDesignation, "DIMM_A1");
    EXPECT_EQ(r.CurrentSpeed, 3);
    EXPECT_STREQ(r.InstalledMemory.InstalledSize, "4096MB\n");
    EXPECT_STREQ(r.InstalledMemory.InstalledNoOfBanks, "double Bank connection");
    EXPECT_STREQ(r.EnabledMemory.EnabledSize, "2048MB\n");
    EXPECT_STREQ(r.EnabledMemory.EnabledNoOfBanks, "Single Bank connection");
}

TEST(MemoryModuleTest, SocketDesignationWithoutAStringIsNotAvailable) {
    Module m;
    // Bits 0 to 2 of the status byte give these lines and bits 3 to 7 give nothing, so 0xFF and
    // the 0x07 used below lead to the same text. Bit 2 does not silence bits 0 and 1 here, unlike
    // in the 1.1 fields.
    m.status = "<Status0>Uncorrectable errors received for the module</Status0>\n"
               "<Status1>Correctable errors received for the module</Status1>\n"
               "<Status2>Obtain error status from event log</Status2>\n";
    // 0 means no string, and 255 points past the one string in the table; both come out the same.
    for (uint8_t number : {0, 255}) {
        m.socket = "Not Available";
        EXPECT_EQ(fragments_of(table_of(6, module(number, 0x23, 0x8C, 0x0B, 0xFF), {"DIMM_A1"})),
                  fragment(m));
    }
    m.socket = "J&lt;1&gt;"; // escaped as it enters the document
    EXPECT_EQ(fragments_of(table_of(6, module(1, 0x23, 0x8C, 0x0B, 0x07), {"J<1>"})), fragment(m));
}

TEST(MemoryModuleTest, BankConnectionsGiveOneLinePerNibble) {
    // Each nibble is a bank number and 0xF means no bank. The upper nibble comes first and is left
    // out when it is 0 or F, the lower only when it is F: 0x13 gives banks 1 and 3, 0x01 only bank
    // 1, and 0xF0 only bank 0. Equal nibbles are not merged, as 0xEE shows.
    const std::pair<uint8_t, const char *> cases[] = {
        {0x01, "<Bank>RAS#1</Bank>\n"},
        {0x13, "<Bank>RAS#1</Bank>\n<Bank>RAS#3</Bank>\n"},
        {0x2F, "<Bank>RAS#2</Bank>\n"},
        {0xF0, "<Bank>RAS#0</Bank>\n"},
        {0x00, "<Bank>RAS#0</Bank>\n"}, // an upper 0 is not printed, a lower one is
        {0xEE, "<Bank>RAS#14</Bank>\n<Bank>RAS#14</Bank>\n"},
        {0xFF, ""},
    };
    for (const auto &[byte, text] : cases) {
        const auto r = record_of<Type6Record>(table_of(6, module(0, byte, 0x7F, 0x7F, 0)), 6);
        EXPECT_STREQ(r.BankConnections, text) << "byte " << int(byte);
    }
}

TEST(MemoryModuleTest, SizeCodesAndBankCount) {
    struct Case {
        uint8_t byte;
        const char *size;
        const char *banks;
    };
    // Bit 7 selects the bank text and the other seven bits the size, independently of each other:
    // 0x8A is 0x0A plus bit 7, so it has the same 2^10 = 1024MB but a double bank. Codes 0x7D to
    // 0x7F are not powers but have texts of their own, so 0xFF reads as not installed with a
    // double bank.
    const Case cases[] = {
        {0x0A, "1024MB\n", "Single Bank connection"},
        {0x8A, "1024MB\n", "double Bank connection"},
        {0x00, "1MB\n", "Single Bank connection"},
        {0x1F, "2147483648MB\n", "Single Bank connection"}, // unsigned
        {0x20, "0MB\n", "Single Bank connection"},          // doubled past 32 bits
        {0xFC, "0MB\n", "double Bank connection"},
        {0x7D, "Not determinable(Installed size only)\n", "Single Bank connection"},
        {0x7F, "Not installed\n", "Single Bank connection"},
        {0xFF, "Not installed\n", "double Bank connection"},
        // 52 characters in a 50-byte field: plain text, cut at capacity.
        {0xFE, "Module is installed, but no memory has been enabl", "double Bank connection"},
        {0x7E, "Module is installed, but no memory has been enabl", "Single Bank connection"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte));
        const auto r = record_of<Type6Record>(table_of(6, module(0, 0xFF, c.byte, c.byte, 0)), 6);
        EXPECT_STREQ(r.InstalledMemory.InstalledSize, c.size);
        EXPECT_STREQ(r.InstalledMemory.InstalledNoOfBanks, c.banks);
        EXPECT_STREQ(r.EnabledMemory.EnabledSize, c.size);
        EXPECT_STREQ(r.EnabledMemory.EnabledNoOfBanks, c.banks);
    }
}

TEST(MemoryModuleTest, UnknownSpeedAndMemoryTypeBits) {
    // The status byte of this table is 0xF8, and bits 3 to 7 have no text, so status keeps its
    // empty default. Of memory type 0xF802 only bit 1 prints. Speed 0 stays a plain 0 here, while
    // the 1.1 fields report it as unknown.
    Module m;
    m.socket = "Not Available";
    m.banks = "";
    m.speed = "0";
    m.type = "<Type1>UnKnown</Type1>\n";
    m.installed_size = m.enabled_size = "Not installed\n";
    m.installed_banks = m.enabled_banks = "Single Bank connection";
    // Bits 11 to 15 of the memory type lie past the table.
    EXPECT_EQ(fragments_of(table_of(6, Fields{0, 0xFF, 0}.u16(0xF802).u8(0x7F).u8(0x7F).u8(0xF8))),
              fragment(m));
}

TEST(MemoryModuleTest, CurrentSpeedPrintsInDecimalNanoseconds) {
    const std::pair<uint8_t, const char *> cases[] = {{0, "0"}, {60, "60"}, {255, "255"}};
    for (const auto &[ns, text] : cases) {
        // Spelled out because module() fixes the speed; the other bytes match the defaults of
        // Module, so speed is the one text that changes.
        const std::vector<uint8_t> table =
            table_of(6, Fields{1, 0x23, ns}.u16(0x0540).u8(0x8C).u8(0x0B).u8(0), {"DIMM_A1"});
        Module m;
        m.speed = text;
        EXPECT_EQ(fragments_of(table), fragment(m));
        EXPECT_EQ(record_of<Type6Record>(table, 6).CurrentSpeed, ns);
    }
}

TEST(MemoryModuleTest, DirectCallsFillAndFormatARecord) {
    std::vector<uint8_t> image = table_of(6, module(1, 0x23, 0x8C, 0x0B, 0), {"DIMM_A1"});
    Type6Record r;
    // A nonzero fill makes leftovers visible: a text member that the fill call did not write would
    // carry 0x5A bytes into the document.
    std::memset(&r, 0x5A, sizeof r); // whatever was there before
    // The second argument is the size of the whole buffer, strings included, and the third the
    // length of the structure itself.
    FillType6(image.data(), static_cast<int32_t>(image.size()), 12, &r);
    // Formatting reads the record, so it has to follow the fill; the result is picked up from
    // szXMLTags, not from a return value.
    FormXMLString_Type6(&r);
    EXPECT_EQ(std::string(szXMLTags), fragment(Module{}));
}

// The 1.1 fields.

TEST(MemoryModuleFieldsTest, InstalledModule) {
    // RAS 0 and 1, 60 ns, 2 GiB installed in two banks, 1 GiB enabled in
    // one, correctable errors seen.
    const Fields f = Fields{1, 0x01, 60}.u16(0x0540).u8(0x8B).u8(0x0A).u8(0x02);
    // Bank byte 0x01 lists both 0 and 1: the fields keep an upper nibble of 0 that the record text
    // drops. Sizes are in bytes, so 0x8B with code 11 is 2048 MB = 2147483648.
    EXPECT_EQ(json_of(table_of(6, f, {"DIMM_A1"})),
              R"j({"handle":0,"type":6,"name":"Memory Module Information","length":12,)j"
              R"j("socket_designation":"DIMM_A1","bank_connections":[0,1],"current_speed_ns":60,)j"
              R"j("current_memory_type":["ECC","DIMM","SDRAM"],"installed_size_bytes":2147483648,)j"
              R"j("installed_size_double_bank":true,"enabled_size_bytes":1073741824,)j"
              R"j("enabled_size_double_bank":false,)j"
              R"j("error_status":["Correctable errors received for the module"]})j");
    EXPECT_EQ(text_of(table_of(6, f, {"DIMM_A1"})),
              "Handle 0x0000, type 6 (Memory Module Information), 12 bytes\n"
              "\tSocket Designation: DIMM_A1\n"
              "\tBank Connections:\n"
              "\t\t0\n"
              "\t\t1\n"
              "\tCurrent Speed: 60 ns\n"
              "\tCurrent Memory Type:\n"
              "\t\tECC\n"
              "\t\tDIMM\n"
              "\t\tSDRAM\n"
              "\tInstalled Size: 2 GB\n"
              "\tInstalled Size Double-Bank Connection: Yes\n"
              "\tEnabled Size: 1 GB\n"
              "\tEnabled Size Double-Bank Connection: No\n"
              "\tError Status:\n"
              "\t\tCorrectable errors received for the module\n");
}

TEST(MemoryModuleFieldsTest, SpecialSizesBanksAndStatus) {
    struct Case {
        Fields fields;
        const char *json; // the fields after the socket designation
    };
    // The text checks below pick rows by index, so a new row belongs at the end. In the last row
    // 0xAB holds code 43, and 2^43 MB is 2^63 bytes, which still fits an unsigned 64-bit number;
    // code 44 in 0x2C would need 2^64 and becomes null. The double-bank flag is reported even
    // where the size is null.
    const Case cases[] = {
        // One bank, no speed, the three sizes that are none, the event log.
        {Fields{0, 0xF2, 0}.u16(0x0100).u8(0x7D).u8(0xFE).u8(0x04),
         R"j("bank_connections":[2],"current_speed_ns":null,"current_memory_type":["DIMM"],)j"
         R"j("installed_size_bytes":null,"installed_size_double_bank":false,)j"
         R"j("enabled_size_bytes":null,"enabled_size_double_bank":true,)j"
         R"j("error_status":["Error status should be obtained from the event log"])j"},
        // No bank, reserved type and status bits; with bit 2 set, bits 0
        // and 1 are reserved too.
        {Fields{0, 0xFF, 0}.u16(0xF800).u8(0x7F).u8(0x00).u8(0xFF),
         R"j("bank_connections":[],"current_speed_ns":null,)j"
         R"j("current_memory_type":["bit 11","bit 12","bit 13","bit 14","bit 15"],)j"
         R"j("installed_size_bytes":null,"installed_size_double_bank":false,)j"
         R"j("enabled_size_bytes":1048576,"enabled_size_double_bank":false,)j"
         R"j("error_status":["bit 0","bit 1","Error status should be obtained from the event log",)j"
         R"j("bit 3","bit 4","bit 5","bit 6","bit 7"])j"},
        // Both errors; the largest size that fits 64 bits and the first that
        // does not.
        {Fields{0, 0x0F, 255}.u16(0x0000).u8(0xAB).u8(0x2C).u8(0x03),
         R"j("bank_connections":[0],"current_speed_ns":255,"current_memory_type":[],)j"
         R"j("installed_size_bytes":9223372036854775808,"installed_size_double_bank":true,)j"
         R"j("enabled_size_bytes":null,"enabled_size_double_bank":false,)j"
         R"j("error_status":["Uncorrectable errors received for the module",)j"
         R"j("Correctable errors received for the module"])j"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json_of(table_of(6, c.fields)),
                  R"j({"handle":0,"type":6,"name":"Memory Module Information","length":12,)j"
                  R"j("socket_designation":null,)j" +
                      std::string(c.json) + "}");
    }
    // JSON gives null for all three special sizes; the text output is where they differ: codes
    // 0x7D, 0x7E and 0x7F read Not Determinable, Not Enabled and Not Installed.
    EXPECT_EQ(text_of(table_of(6, cases[0].fields)),
              "Handle 0x0000, type 6 (Memory Module Information), 12 bytes\n"
              "\tSocket Designation: Not Specified\n"
              "\tBank Connections:\n"
              "\t\t2\n"
              "\tCurrent Speed: Unknown\n"
              "\tCurrent Memory Type:\n"
              "\t\tDIMM\n"
              "\tInstalled Size: Not Determinable\n"
              "\tInstalled Size Double-Bank Connection: No\n"
              "\tEnabled Size: Not Enabled\n"
              "\tEnabled Size Double-Bank Connection: Yes\n"
              "\tError Status:\n"
              "\t\tError status should be obtained from the event log\n");
    EXPECT_EQ(text_of(table_of(6, cases[1].fields)),
              "Handle 0x0000, type 6 (Memory Module Information), 12 bytes\n"
              "\tSocket Designation: Not Specified\n"
              "\tBank Connections: None\n"
              "\tCurrent Speed: Unknown\n"
              "\tCurrent Memory Type:\n"
              "\t\tbit 11\n"
              "\t\tbit 12\n"
              "\t\tbit 13\n"
              "\t\tbit 14\n"
              "\t\tbit 15\n"
              "\tInstalled Size: Not Installed\n"
              "\tInstalled Size Double-Bank Connection: No\n"
              "\tEnabled Size: 1 MB\n"
              "\tEnabled Size Double-Bank Connection: No\n"
              "\tError Status:\n"
              "\t\tbit 0\n"
              "\t\tbit 1\n"
              "\t\tError status should be obtained from the event log\n"
              "\t\tbit 3\n"
              "\t\tbit 4\n"
              "\t\tbit 5\n"
              "\t\tbit 6\n"
              "\t\tbit 7\n");
}

TEST(MemoryModuleFieldsTest, ShorterStructureStopsAtItsLength) {
    // The 1.0 decoder takes nothing under 12 bytes; the fields take what
    // the structure holds.
    const Fields f = Fields{1, 0x01, 60}.u16(0x0540).u8(0x8B);
    // Six bytes after the header make length 10, which ends right after the installed size. The
    // enabled size and error status are then missing from the object altogether, not null as for a
    // value that is present but unknown.
    EXPECT_EQ(json_of(table_of(6, f, {"DIMM_A1"})),
              R"j({"handle":0,"type":6,"name":"Memory Module Information","length":10,)j"
              R"j("socket_designation":"DIMM_A1","bank_connections":[0,1],"current_speed_ns":60,)j"
              R"j("current_memory_type":["ECC","DIMM","SDRAM"],"installed_size_bytes":2147483648,)j"
              R"j("installed_size_double_bank":true})j");
}

} // namespace
} // namespace veltrac::testing
