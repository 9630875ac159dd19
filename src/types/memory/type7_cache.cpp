// Cache (type 7): one per cache the firmware describes; processor structures
// refer to these by handle. The configuration word packs five facts, each
// size word a granularity and a count of granularity units.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Bits 0 to 2 hold the level minus one, bit 3 socketed, bits 5 and 6 the
// location, bit 7 enabled, bits 8 and 9 the operational mode.
template <typename Configuration>
void put_configuration(Configuration &c, uint16_t word) {
    put_format(c.CacheLevel, "L%lu Cache", (word & 0x07u) + 1);
    put_text(c.CacheSocketed, (word & 0x08u) != 0 ? "Cache Socketed" : "Cache not Socketed");
    put_text(c.Location, code_itself(Cache_Location, (word & 0x60u) >> 5, Missing::OutOfSpec));
    put_text(c.Enabled, (word & 0x80u) != 0 ? "Enabled" : "Disabled");
    put_text(c.OperationMode,
             code_itself(Cache_Opr_Mode, (word & 0x300u) >> 8, Missing::OutOfSpec));
}

// Bit 15 clear counts the size in 1 KB units, set in 64 KB units; the size
// stays the count of units.
template <typename CacheSize>
void put_size(CacheSize &size, uint16_t word) {
    size.Size = word & 0x7FFFu;
    put_text(size.Granularity, (word & 0x8000u) != 0 ? "64K Granularity" : "1K Granularity");
}

} // namespace

void fill_type7(const Structure &s, Type7Record &r) {
    string_field(s, 0x04, r.SocketDesignation, Absent::NotAvailable);
    if (s.has(0x05)) put_configuration(r.CacheConfiguration, s.u16(0x05));
    if (s.has(0x07)) put_size(r.MaxCacheSize, s.u16(0x07));
    // An installed size of 0 (no cache installed) leaves the granularity
    // empty.
    if (s.has(0x09) && s.u16(0x09) != 0) put_size(r.InstalledCache, s.u16(0x09));
    if (s.has(0x0B)) ParseBitFields(s.u16(0x0B), 0x0B, 7, &r); // supported SRAM types
    if (s.has(0x0D)) ParseBitFields(s.u16(0x0D), 0x0D, 7, &r); // current SRAM type
    if (s.has(0x0F)) r.CacheSpeed = s.u8(0x0F);                // ns
    if (s.has(0x10))
        put_text(r.ErrorCorrectionType,
                 code_minus_one(Cache_ErrorCorrectionType, s.u8(0x10), Missing::OutOfSpec));
    if (s.has(0x11))
        put_text(r.SystemCacheType, code_minus_one(Cache_Type, s.u8(0x11), Missing::OutOfSpec));
    if (s.has(0x12))
        put_text(r.Associativity,
                 code_minus_one(Cache_Associativity, s.u8(0x12), Missing::OutOfSpec));
}

void format_type7(const Type7Record &r, Xml &out) {
    const auto &c = r.CacheConfiguration;
    out.put("<CacheInformation>\t\t<SocketDesignation>%s</SocketDesignation>"
            "\t\t<SupportedSRAMType>%s</SupportedSRAMType>\t\t<CurrentSRAMType>%s</CurrentSRAMType>"
            "\t\t<CacheSpeed>%lu ns</CacheSpeed>\t\t<ErrorCorrectionType>%s</ErrorCorrectionType>"
            "\t\t<SystemCacheType>%s</SystemCacheType>\t\t"
            "<Associativity>%s</Associativity>\t\t<CacheConfiguration>"
            "\t\t<CacheLevel>%s</CacheLevel>\t\t<CacheSocketed>%s</CacheSocketed>"
            "\t\t<Location>%s</Location>\t\t<Enabled>%s</Enabled>"
            "\t\t<OperationMode>%s</OperationMode>\t\t</CacheConfiguration>"
            "\t\t<MaxCacheSize>\t\t<Granularity>%s</Granularity>\t\t<Size>%lu"
            "</Size></MaxCacheSize>\t\t<InstalledCache>\t\t<Granularity>%s</Granularity>"
            "\t\t<Size>%lu"
            "</Size>\t\t</InstalledCache></CacheInformation>",
            esc(r.SocketDesignation), plain(r.SupportedSRAMType), plain(r.CurrentSRAMType),
            r.CacheSpeed, plain(r.ErrorCorrectionType), plain(r.SystemCacheType),
            plain(r.Associativity), plain(c.CacheLevel), plain(c.CacheSocketed), plain(c.Location),
            plain(c.Enabled), plain(c.OperationMode), plain(r.MaxCacheSize.Granularity),
            r.MaxCacheSize.Size, plain(r.InstalledCache.Granularity), r.InstalledCache.Size);
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type7(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(7)
