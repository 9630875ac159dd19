// System Event Log (type 15): where the firmware keeps its event log, how
// the log is reached, its state, and the kinds of event record it supports.
// The library describes the log; it never reads the log area itself.

#include <iterator>

#include "core/decode.hpp"
#include "core/xml.hpp"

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
// format code); the count and the descriptor length only bound the walk,
// which reads on past the formatted area when they call for more bytes than
// it holds.
void fill_descriptors(const Structure &s, Type15Record &r) {
    const size_t last = 0x16 + size_t{r.NoOfSupportedLogType} * r.LogTypeLength;
    size_t entry = 0;
    for (size_t k = 0x17; k <= last && entry < std::size(r.SupportedEventLog); k += 2, ++entry) {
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
    const size_t entries = held(r.NoOfSupportedLogType, r.SupportedEventLog);
    for (size_t i = 0; i < entries; ++i) {
        const Type15EventLogDescriptor &d = r.SupportedEventLog[i];
        const int number = static_cast<int>(i + 1);
        out.put("<EventLog%d>\t\t\t<LogType>%s</LogType>"
                "\t\t\t<VariableDataFormat>%s</VariableDataFormat>\t\t\t</EventLog%d>",
                number, plain(d.LogType), plain(d.VariableDataFormat), number);
    }
    out.append("</SupportedEventLog>\t\t</SystemEventLog>");
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type15(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(15)
