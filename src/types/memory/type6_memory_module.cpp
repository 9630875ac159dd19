// SPDX-License-Identifier: MIT
// Memory Module (type 6): one socket of the older memory description, with
// the RAS lines it is connected to, its speed and memory type, the installed
// and enabled sizes and its error status.

#include <string_view>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Memory types, the same bits as the memory controller's (type 5).
constexpr model::Name kModuleTypes[] = {
    "Other", "Unknown", "Standard", "Fast Page Mode", "EDO",   "Parity",
    "ECC",   "SIMM",    "DIMM",     "Burst EDO",      "SDRAM",
};

// Error status; with bit 2 set the status is in the event log, and bits 0
// and 1 are reserved.
constexpr model::Name kErrorStatus[] = {
    "Uncorrectable errors received for the module",
    "Correctable errors received for the module",
    "Error status should be obtained from the event log",
};
constexpr model::Name kErrorStatusInLog[] = {
    nullptr,
    nullptr,
    "Error status should be obtained from the event log",
};

// One bank connection line for a RAS number.
void add_bank(ElementList &banks, uint32_t ras) {
    Xml line;
    line.put("<Bank>RAS#%lu</Bank>\n", ras);
    banks.add(line.str());
}

// The bank connections byte: one nibble per bank, 0xF for none. An upper
// nibble of 0 is not printed either, a lower one of 0 is (RAS#0).
void put_banks(char (&field)[256], uint8_t b) {
    const uint32_t upper = b >> 4;
    const uint32_t lower = b & 0x0F;
    ElementList banks(field);
    if (upper != 0 && upper != 0x0F) add_bank(banks, upper);
    if (lower != 0x0F) add_bank(banks, lower);
}

// An installed or enabled size byte: bits 0 to 6 the size code (2 to the
// power n MB, or one of the three special codes), bit 7 a double-bank
// connection. The size text is plain text, cut at its field's capacity.
void put_module_size(char (&size)[50], char (&banks)[25], uint8_t b) {
    const uint32_t code = b & 0x7F;
    switch (code) {
    case 0x7D:
        put_text(size, "Not determinable(Installed size only)\n");
        break;
    case 0x7E:
        put_text(size, "Module is installed, but no memory has been enabled\n");
        break;
    case 0x7F:
        put_text(size, "Not installed\n");
        break;
    default:
        put_format(size, "%luMB\n", code < 32 ? uint32_t{1} << code : uint32_t{0});
        break;
    }
    put_text(banks, (b & 0x80) != 0 ? "double Bank connection" : "Single Bank connection");
}

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    table_rule(0x07, VELTRAC_APPEND_FIELD(Type6Record, CurrentMemoryType), Memory_Types, 0, 10, "",
               "\n"),
    table_rule(0x0B, VELTRAC_APPEND_FIELD(Type6Record, ErrorStatus), ErrorStatus, 0, 2, "", "\n"),
};
// clang-format on

} // namespace

void fill_type6(const Structure &s, Type6Record &r) {
    string_field(s, 0x04, r.SocketDesignation, Absent::NotAvailable);
    if (s.has(0x05)) put_banks(r.BankConnections, s.u8(0x05));
    if (s.has(0x06)) r.CurrentSpeed = s.u8(0x06); // ns; 0 is unknown
    if (s.has(0x07)) bit_fields(kBitRules, s.u16(0x07), 0x07, &r);
    if (s.has(0x09))
        put_module_size(r.InstalledMemory.InstalledSize, r.InstalledMemory.InstalledNoOfBanks,
                        s.u8(0x09));
    if (s.has(0x0A))
        put_module_size(r.EnabledMemory.EnabledSize, r.EnabledMemory.EnabledNoOfBanks, s.u8(0x0A));
    if (s.has(0x0B)) bit_fields(kBitRules, s.u8(0x0B), 0x0B, &r);
}

void format_type6(const Type6Record &r, Xml &out) {
    out.put("<MemoryModuleInformation><SocketDesignation>%s</SocketDesignation>"
            "\t\t<BankConnections>%s</BankConnections>\t\t<CurrentSpeed>%d ns</CurrentSpeed>"
            "\t\t<CurrentMemoryType>%s</CurrentMemoryType>"
            "\t\t<InstalledMemory><InstalledSize>%s</InstalledSize>"
            "\t\t<InstalledNoOfBanks>%s</InstalledNoOfBanks>\t\t</InstalledMemory>"
            "<EnabledMemory>\t\t<EnabledSize>%s</EnabledSize>"
            "\t\t<EnabledNoOfBanks>%s</EnabledNoOfBanks>\t\t</EnabledMemory>"
            "<ErrorStatus>%s</ErrorStatus>\t\t</MemoryModuleInformation>",
            esc(r.SocketDesignation), plain(r.BankConnections), r.CurrentSpeed,
            plain(r.CurrentMemoryType), plain(r.InstalledMemory.InstalledSize),
            plain(r.InstalledMemory.InstalledNoOfBanks), plain(r.EnabledMemory.EnabledSize),
            plain(r.EnabledMemory.EnabledNoOfBanks), plain(r.ErrorStatus));
}

namespace {

// An installed or enabled size byte: bits 0 to 6 the size, 2^n MiB, or one of
// three codes that say there is none; bit 7 a double-bank connection.
void module_size(model::Decoder &d, size_t offset, model::Name key, model::Name label,
                 model::Name bank_key, model::Name bank_label) {
    if (!d.has(offset)) return;
    const uint8_t b = d.u8(offset);
    const uint8_t n = b & 0x7F;
    if (n == 0x7D) {
        d.put_null(key, label, "Not Determinable");
    } else if (n == 0x7E) {
        d.put_null(key, label, "Not Enabled");
    } else if (n == 0x7F) {
        d.put_null(key, label, "Not Installed");
    } else if (n > 43) { // past 2^43 MiB the bytes do not fit 64 bits
        d.put_null(key, label, "Out of Range");
    } else {
        d.put_size(key, label, uint64_t{1} << (n + 20));
    }
    d.put_boolean(bank_key, bank_label, (b & 0x80) != 0);
}

} // namespace

void describe_type6(model::Decoder &d) {
    d.string(0x04, "socket_designation", "Socket Designation");
    if (d.has(0x05)) { // one RAS line a nibble, upper first; 0xF for none
        const uint8_t b = d.u8(0x05);
        d.begin_list("bank_connections", "Bank Connections");
        if ((b >> 4) != 0x0F) d.put_integer(nullptr, nullptr, b >> 4);
        if ((b & 0x0F) != 0x0F) d.put_integer(nullptr, nullptr, b & 0x0Fu);
        d.end();
    }
    d.integer(0x06, 1, "current_speed_ns", "Current Speed", model::Unit::Nanoseconds,
              {{0, "Unknown"}});
    d.flags(0x07, 2, "current_memory_type", "Current Memory Type", model::bit_table(kModuleTypes));
    module_size(d, 0x09, "installed_size_bytes", "Installed Size", "installed_size_double_bank",
                "Installed Size Double-Bank Connection");
    module_size(d, 0x0A, "enabled_size_bytes", "Enabled Size", "enabled_size_double_bank",
                "Enabled Size Double-Bank Connection");
    if (d.has(0x0B)) {
        const uint8_t status = d.u8(0x0B);
        d.put_flags("error_status", "Error Status", status,
                    (status & 0x04) != 0 ? model::bit_table(kErrorStatusInLog)
                                         : model::bit_table(kErrorStatus));
    }
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(6)

namespace veltrac {

extern constexpr TypeDescriptor kType6Descriptor{
    .type = 6,
    .name = "Memory Module Information",
    .describe = describe_type6,
    .legacy = with_bit_rules(builtin<Type6Record, fill_type6, format_type6>(12), kBitRules),
};

} // namespace veltrac
