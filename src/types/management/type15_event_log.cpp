// SPDX-License-Identifier: MIT
// System Event Log (type 15): where the firmware keeps its event log, how
// the log is reached, its state, and the kinds of event record it supports.
// The library describes the log; it never reads the log area itself.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// The event log types defined so far: codes 0x00 to 0x17. The table's last
// entry answers no code.
constexpr CodeRange kDefinedLogTypes[] = {{0x00, 0x17, 0}};
// The variable data formats defined so far: codes 0 to 6.
constexpr CodeRange kDefinedDataFormats[] = {{0x00, 0x06, 0}};

// The texts below are table entries or literals, all of static storage, so
// they outlive the lookups that found them.

std::string_view access_method(uint8_t code) {
    const CodeText entry = code_itself(Log_AccessMethod, code, Missing::Empty);
    if (entry.found()) return entry;
    return code < 0x80 ? "Reserved" : "BIOS Vendor/OEM Specific";
}

std::string_view header_format(uint8_t code) {
    if (code == 0x00) return "No Header";
    if (code == 0x01) return "Type1 Header";
    return code < 0x80 ? "Reserved" : "BIOS Vendor or OEM Specific format";
}

std::string_view log_type(uint8_t code) {
    const CodeText entry = code_ranges(EventLogType, kDefinedLogTypes, code, Missing::Empty);
    if (entry.found()) return entry;
    if (code < 0x80) return "UnUsed";
    return code < 0xFF ? "BIOS vendor/OEM Specified" : "End-of-log";
}

std::string_view data_format(uint8_t code) {
    const CodeText entry =
        code_ranges(VariableDataFormat, kDefinedDataFormats, code, Missing::Empty);
    if (entry.found()) return entry;
    return code < 0x80 ? "UnUsed" : "OEM Specified";
}

// The descriptors from 0x17: the step is always two bytes (type code, data
// format code); the count and the descriptor length bound the walk, and so
// does the structure: an entry whose two bytes are not both inside the
// formatted area is not read, whatever the count promises.
void fill_descriptors(const Structure &s, Type15Record &r) {
    const size_t last = 0x16 + size_t{r.NoOfSupportedLogType} * r.LogTypeLength;
    size_t entry = 0;
    for (size_t k = 0x17; k <= last && s.has(k + 1) && entry < std::size(r.SupportedEventLog);
         k += 2, ++entry) {
        Type15EventLogDescriptor &d = r.SupportedEventLog[entry];
        put_text(d.LogType, log_type(s.u8(k)));
        put_text(d.VariableDataFormat, data_format(s.u8(k + 1)));
    }
}

} // namespace

void fill_type15(const Structure &s, Type15Record &r) {
    if (s.has(0x04)) r.LogAreaLength = s.u16(0x04);
    if (s.has(0x06)) r.LogHeaderStartOffset = s.u16(0x06);
    if (s.has(0x08)) r.LogDataStartOffset = s.u16(0x08);
    if (s.has(0x0A)) put_text(r.AccessMethod, access_method(s.u8(0x0A)));
    if (s.has(0x0B)) {
        // Log status: bit 0 log area valid, bit 1 log area full.
        const uint8_t status = s.u8(0x0B);
        ElementList lines(r.LogStatus);
        lines.add((status & 0x01) ? "<Validity>Log Area Valid</Validity>\n"
                                  : "<Validity>Log Area InValid</Validity>\n");
        lines.add((status & 0x02) ? "<Availability>Log Area Full</Availability>\n"
                                  : "<Availability>Log Area not Full</Availability>\n");
    }
    if (s.has(0x0C)) r.LogChangeToken = s.u32(0x0C);
    if (s.has(0x10)) r.AccessMethodAddress = s.u32(0x10); // two ports for indexed I/O
    if (s.has(0x14)) put_text(r.LogHeaderFormat, header_format(s.u8(0x14)));
    if (s.has(0x15)) r.NoOfSupportedLogType = s.u8(0x15);
    if (s.has(0x16)) r.LogTypeLength = s.u8(0x16);
    if (s.has(0x17)) fill_descriptors(s, r);
}

void format_type15(const Type15Record &r, Xml &out) {
    out.put("<SystemEventLog>\t\t<LogAreaLength>%lu Bytes</LogAreaLength>"
            "\t\t<LogHeaderStartOffset>%04lxh</LogHeaderStartOffset>"
            "\t\t<LogDataStartOffset>%04lxh</LogDataStartOffset>"
            "\t\t<AccessMethod>%s</AccessMethod>\t\t<LogStatus>%s</LogStatus>"
            "\t\t<LogChangeToken>%08llxh</LogChangeToken>"
            "\t\t<AccessMethodAddress>%08llxh</AccessMethodAddress>"
            "\t\t<LogHeaderFormat>%s</LogHeaderFormat>"
            "\t\t<NoOfSupportedLogType>%u</NoOfSupportedLogType>"
            "\t\t<LogTypeLength>%lu</LogTypeLength>\t\t<SupportedEventLog>",
            r.LogAreaLength, r.LogHeaderStartOffset, r.LogDataStartOffset, plain(r.AccessMethod),
            plain(r.LogStatus), r.LogChangeToken, r.AccessMethodAddress, plain(r.LogHeaderFormat),
            r.NoOfSupportedLogType, r.LogTypeLength);
    // Every entry the decoder read has a log type; the first without one ends
    // the entries the structure holds, however many its count announced.
    const size_t entries = held(r.NoOfSupportedLogType, r.SupportedEventLog);
    for (size_t i = 0; i < entries && r.SupportedEventLog[i].LogType[0] != '\0'; ++i) {
        const Type15EventLogDescriptor &d = r.SupportedEventLog[i];
        const int number = static_cast<int>(i + 1);
        out.put("<EventLog%d>\t\t\t<LogType>%s</LogType>"
                "\t\t\t<VariableDataFormat>%s</VariableDataFormat>\t\t\t</EventLog%d>",
                number, plain(d.LogType), plain(d.VariableDataFormat), number);
    }
    out.append("</SupportedEventLog>\t\t</SystemEventLog>");
}

namespace {

// Access methods, complete to SMBIOS 3.9.
constexpr model::Name kAccessMethods[] = {
    "Indexed I/O: 1 8-bit index port, 1 8-bit data port",
    "Indexed I/O: 2 8-bit index ports, 1 8-bit data port",
    "Indexed I/O: 1 16-bit index port, 1 8-bit data port",
    "Memory-mapped physical 32-bit address",
    "Available through General-Purpose NonVolatile Data functions",
};
constexpr model::EnumEntry kVendorAccessMethods[] = {
    {0x80, "Available for BIOS Vendor/OEM use", 0xFF},
};

constexpr model::Name kLogStatus[] = {"Log area valid", "Log area full"};

constexpr model::Name kHeaderFormats[] = {"No header", "Type 1 log header"};
constexpr model::EnumEntry kVendorHeaderFormats[] = {
    {0x80, "Available for BIOS Vendor/OEM use", 0xFF},
};

// Event log types, complete to SMBIOS 3.9; 0x00, 0x0F and 0x18 to 0x7F are
// reserved.
constexpr model::Name kLogTypes[] = {
    nullptr,
    "Single-bit ECC memory error",
    "Multi-bit ECC memory error",
    "Parity memory error",
    "Bus time-out",
    "I/O Channel Check",
    "Software NMI",
    "POST Memory Resize",
    "POST Error",
    "PCI Parity Error",
    "PCI System Error",
    "CPU Failure",
    "EISA FailSafe Timer time-out",
    "Correctable memory log disabled",
    "Logging disabled for a specific Event Type - too many errors of the same type received in "
    "a short amount of time",
    nullptr,
    "System Limit Exceeded (e.g. voltage or temperature threshold exceeded)",
    "Asynchronous hardware timer expired and issued a system reset",
    "System configuration information",
    "Hard-disk information",
    "System reconfigured",
    "Uncorrectable CPU-complex error",
    "Log Area Reset/Cleared",
    "System boot",
};
constexpr model::EnumEntry kHighLogTypes[] = {
    {0x80, "Available for system- and OEM-specific assignments", 0xFE},
    {0xFF, "End of log"},
};

// Variable data formats, complete to SMBIOS 3.9; 0x07 to 0x7F are reserved.
constexpr model::Name kDataFormats[] = {
    "None",
    "Handle",
    "Multiple-Event",
    "Multiple-Event Handle",
    "POST Results Bitmap",
    "System Management Type",
    "Multiple-Event System Management Type",
};
constexpr model::EnumEntry kVendorDataFormats[] = {
    {0x80, "Available for system- and OEM-specific assignments", 0xFF},
};

// What the dword at 0x10 holds depends on the access method: the index and
// data port of the indexed I/O methods (index in the low word), a physical
// address, or the handle of the General-Purpose NonVolatile data in the low
// word. A vendor's method keeps the dword as stored.
void access_method_address(model::Decoder &d) {
    if (!d.has(0x10, 4)) return;
    const uint8_t method = d.u8(0x0A);
    d.begin_group("access_method_address", "Access Method Address");
    if (method <= 0x02) {
        d.integer(0x10, 2, "index_port", "Index Port", model::Unit::Hex);
        d.integer(0x12, 2, "data_port", "Data Port", model::Unit::Hex);
    } else if (method == 0x03) {
        d.integer(0x10, 4, "physical_address", "Physical Address", model::Unit::Hex);
    } else if (method == 0x04) {
        d.integer(0x10, 2, "gpnv_handle", "GPNV Handle");
    } else {
        d.integer(0x10, 4, "value", "Value", model::Unit::Hex);
    }
    d.end();
}

// The descriptors from 0x17, each as long as the byte at 0x16 says (2 in
// every SMBIOS version): the ones wholly inside the structure, however many
// the count at 0x15 claims. A descriptor shorter than its two fields holds
// none.
void descriptors(model::Decoder &d) {
    if (!d.has(0x16)) return;
    const size_t count = d.u8(0x15);
    const size_t size = d.u8(0x16);
    d.begin_list("supported_event_log_type_descriptors", "Supported Event Log Type Descriptors");
    for (size_t i = 0, at = 0x17; size >= 2 && i < count && d.has(at, size); ++i, at += size) {
        d.begin_group(nullptr, "Descriptor");
        d.enumeration(at, 1, "log_type", "Log Type", model::enum_table(kLogTypes, kHighLogTypes));
        d.enumeration(at + 1, 1, "variable_data_format_type", "Variable Data Format Type",
                      model::enum_table(kDataFormats, kVendorDataFormats));
        d.end();
    }
    d.end();
}

} // namespace

void describe_type15(model::Decoder &d) {
    if (d.has(0x04, 2)) d.put_size("log_area_length_bytes", "Log Area Length", d.u16(0x04));
    d.integer(0x06, 2, "log_header_start_offset", "Log Header Start Offset");
    d.integer(0x08, 2, "log_data_start_offset", "Log Data Start Offset");
    if (d.has(0x08, 2)) { // the header lies between the two offsets
        const uint16_t header = d.u16(0x06);
        const uint16_t data = d.u16(0x08);
        if (data < header) {
            d.put_null("log_header_length_bytes", "Header Length", "Invalid");
        } else {
            d.put_size("log_header_length_bytes", "Header Length", data - header);
        }
    }
    d.enumeration(0x0A, 1, "access_method", "Access Method",
                  model::enum_table(kAccessMethods, kVendorAccessMethods));
    d.flags(0x0B, 1, "log_status", "Log Status", model::bit_table(kLogStatus));
    d.integer(0x0C, 4, "log_change_token", "Log Change Token", model::Unit::Hex);
    access_method_address(d);
    d.enumeration(0x14, 1, "log_header_format", "Log Header Format",
                  model::enum_table(kHeaderFormats, kVendorHeaderFormats)); // added in SMBIOS 2.1
    d.integer(0x15, 1, "number_of_supported_log_type_descriptors",
              "Number of Supported Log Type Descriptors");
    d.integer(0x16, 1, "length_of_each_log_type_descriptor", "Length of Each Log Type Descriptor");
    descriptors(d);
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(15)

namespace veltrac {

extern constexpr TypeDescriptor kType15Descriptor{
    .type = 15,
    .name = "System Event Log",
    .describe = describe_type15,
    .legacy = builtin<Type15Record, fill_type15, format_type15>(20),
};

} // namespace veltrac
