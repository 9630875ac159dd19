// Processor (type 4): one per socket; what sits in it, its clocks, its
// status, its caches by handle and, from the 2.5 layout on, its cores,
// threads and characteristics.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// A cache handle, or the text saying that the processor has no such cache
// (handle 0xFFFF).
void put_cache_handle(char (&field)[25], uint16_t handle, std::string_view none) {
    if (handle == 0xFFFF) {
        put_text(field, none);
    } else {
        put_format(field, "%04lxh", handle);
    }
}

// Bits 0 to 2 name the processor's status; bit 6 says whether the socket
// holds a processor.
void put_status(char (&field)[256], uint8_t status) {
    ElementList list(field);
    list.add({"<CPUStatus>", code_itself(CPUStatus, status & 0x07u, Missing::OutOfSpec),
              "</CPUStatus>\n"});
    list.add((status & 0x40u) != 0 ? "<CPUSocket>Populated</CPUSocket>\n"
                                   : "<CPUSocket>UnPopulated</CPUSocket>\n");
}

} // namespace

void fill_type4(const Structure &s, Type4Record &r) {
    string_field(s, 0x04, r.SocketDesignation, Absent::NotAvailable);
    if (s.has(0x05))
        put_text(r.ProcessorType,
                 code_minus_one(ProcessorTypeInformation, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06))
        put_text(r.ProcessorFamily,
                 code_minus_one(ProcessorFamilyInformation, s.u8(0x06), Missing::OutOfSpec));
    string_field(s, 0x07, r.Manufacturer, Absent::NotAvailable);
    if (s.has(0x08)) // 8 bytes, 0x08 to 0x0F
        put_format(r.ProcessorID, "%llx", static_cast<unsigned long long>(s.u64(0x08)));
    string_field(s, 0x10, r.ProcessorVersion, Absent::NotAvailable);
    if (s.has(0x11)) ParseBitFields(s.u8(0x11), 0x11, 4, &r);
    if (s.has(0x12)) r.ExternalClock = s.u16(0x12); // MHz
    if (s.has(0x14)) r.MaxSpeed = s.u16(0x14);      // MHz
    if (s.has(0x16)) r.CurrentSpeed = s.u16(0x16);  // MHz
    if (s.has(0x18)) put_status(r.Status, s.u8(0x18));
    if (s.has(0x19))
        put_text(r.ProcessorUpgrade,
                 code_minus_one(ProcessorUpgradeInformation, s.u8(0x19), Missing::OutOfSpec));
    if (s.has(0x1A)) put_cache_handle(r.L1CacheHandle, s.u16(0x1A), "No L1 Cache");
    if (s.has(0x1C)) put_cache_handle(r.L2CacheHandle, s.u16(0x1C), "No L2 Cache");
    if (s.has(0x1E)) put_cache_handle(r.L3CacheHandle, s.u16(0x1E), "No L3 Cache");
    string_field(s, 0x20, r.SerialNo, Absent::NotAvailable);
    string_field(s, 0x21, r.AssertTag, Absent::NotAvailable);
    string_field(s, 0x22, r.PartNo, Absent::NotAvailable);
    if (s.has(0x23)) put_format(r.CoreCount, "%ld", s.u8(0x23));
    if (s.has(0x24)) put_format(r.CoreEnabled, "%ld", s.u8(0x24));
    if (s.has(0x25)) put_format(r.ThreadCount, "%ld", s.u8(0x25));
    if (s.has(0x26)) ParseBitFields(s.u16(0x26), 0x26, 4, &r);
}

void format_type4(const Type4Record &r, Xml &out) {
    out.put("<ProcessorInformation>\t\t<SocketDesignation>%s</SocketDesignation>"
            "\t\t<ProcessorType>%s</ProcessorType>\t\t<ProcessorFamily>%s</ProcessorFamily>"
            "\t\t<Manufacturer>%s</Manufacturer>\t\t<ProcessorID>%s</ProcessorID>"
            "\t\t<ProcessorVersion>%s</ProcessorVersion>\t\t"
            "<Voltage>%s</Voltage>\t\t<ExternalClock>%d MHz</ExternalClock>"
            "\t\t<MaxSpeed>%d MHz</MaxSpeed>\t\t<CurrentSpeed>%d MHz</CurrentSpeed>"
            "\t\t<Status>%s</Status>\t\t<ProcessorUpgrade>%s</ProcessorUpgrade>"
            "\t\t<L1CacheHandle>%s</L1CacheHandle>\t\t<L2CacheHandle>%s</L2CacheHandle>\t\t"
            "<L3CacheHandle>%s</L3CacheHandle>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssertTag>%s</AssertTag>\t\t<PartNo>%s</PartNo>\t\t<CoreCount>%s</CoreCount>"
            "\t\t<CoreEnabled>%s</CoreEnabled>\t\t<ThreadCount>%s</ThreadCount>",
            esc(r.SocketDesignation), plain(r.ProcessorType), plain(r.ProcessorFamily),
            esc(r.Manufacturer), plain(r.ProcessorID), esc(r.ProcessorVersion), plain(r.Voltage),
            r.ExternalClock, r.MaxSpeed, r.CurrentSpeed, plain(r.Status), plain(r.ProcessorUpgrade),
            plain(r.L1CacheHandle), plain(r.L2CacheHandle), plain(r.L3CacheHandle), esc(r.SerialNo),
            esc(r.AssertTag), esc(r.PartNo), plain(r.CoreCount), plain(r.CoreEnabled),
            plain(r.ThreadCount));
    out.append("<ProcessorCharacteristics>");
    // Every slot prints, the empty ones as a blank line.
    for (const auto &slot : r.ProcessorCharacteristics) out.put("%s \n", plain(slot));
    out.append("</ProcessorCharacteristics></ProcessorInformation>");
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type4(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(4)
