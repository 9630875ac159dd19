// SPDX-License-Identifier: MIT
// Cache (type 7): one per cache the firmware describes; processor structures
// refer to these by handle. The configuration word packs five facts, each
// size word a granularity and a count of granularity units.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Location, bits 5 and 6 of the configuration word.
constexpr model::Name kLocations[] = {"Internal", "External", nullptr, "Unknown"};

// Operational mode, bits 8 and 9 of the configuration word.
constexpr model::Name kOperationalModes[] = {
    "Write Through",
    "Write Back",
    "Varies with Memory Address",
    "Unknown",
};

constexpr model::Name kSramTypes[] = {
    "Other", "Unknown", "Non-Burst", "Burst", "Pipeline Burst", "Synchronous", "Asynchronous",
};

constexpr model::Name kErrorCorrectionTypes[] = {
    nullptr, "Other", "Unknown", "None", "Parity", "Single-bit ECC", "Multi-bit ECC",
};

constexpr model::Name kSystemCacheTypes[] = {
    nullptr, "Other", "Unknown", "Instruction", "Data", "Unified",
};

// Associativity, complete to SMBIOS 3.9 (the 12- to 64-way codes came with
// 2.6, 20-way with 2.7).
constexpr model::Name kAssociativities[] = {
    nullptr,
    "Other",
    "Unknown",
    "Direct Mapped",
    "2-way Set-Associative",
    "4-way Set-Associative",
    "Fully Associative",
    "8-way Set-Associative",
    "16-way Set-Associative",
    "12-way Set-Associative",
    "24-way Set-Associative",
    "32-way Set-Associative",
    "48-way Set-Associative",
    "64-way Set-Associative",
    "20-way Set-Associative",
};

constexpr model::EnumTable kAssociativityTable = model::enum_table(kAssociativities);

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
// stays the count of units. A word of 0xFFFF (SMBIOS 3.1) sends to the Size 2
// dword at `size2` when the structure holds it: bits 0 to 30 count the units,
// bit 31 is the granularity.
template <typename CacheSize>
void put_size(CacheSize &size, const Structure &s, size_t offset, size_t size2) {
    const uint16_t word = s.u16(offset);
    bool large = (word & 0x8000u) != 0;
    size.Size = word & 0x7FFFu;
    if (word == 0xFFFF && s.has(size2 + 3)) {
        const uint32_t dword = s.u32(size2);
        large = (dword & 0x80000000u) != 0;
        size.Size = dword & 0x7FFFFFFFu;
    }
    put_text(size.Granularity, large ? "64K Granularity" : "1K Granularity");
}

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    // SRAM type words: whole elements, one behind the other.
    table_rule(0x0B, VELTRAC_APPEND_FIELD(Type7Record, SupportedSRAMType),
               Cache_SRAMType, 0, 6, "", ""),
    table_rule(0x0D, VELTRAC_APPEND_FIELD(Type7Record, CurrentSRAMType),
               Cache_SRAMType, 0, 6, "", ""),
};
// clang-format on

} // namespace

void fill_type7(const Structure &s, Type7Record &r) {
    string_field(s, 0x04, r.SocketDesignation, Absent::NotAvailable);
    if (s.has(0x05)) put_configuration(r.CacheConfiguration, s.u16(0x05));
    if (s.has(0x07)) put_size(r.MaxCacheSize, s, 0x07, 0x13);
    // An installed size of 0 (no cache installed) leaves the granularity
    // empty.
    if (s.has(0x09) && s.u16(0x09) != 0) put_size(r.InstalledCache, s, 0x09, 0x17);
    if (s.has(0x0B)) bit_fields(kBitRules, s.u16(0x0B), 0x0B, &r); // supported SRAM types
    if (s.has(0x0D)) bit_fields(kBitRules, s.u16(0x0D), 0x0D, &r); // current SRAM type
    if (s.has(0x0F)) r.CacheSpeed = s.u8(0x0F);                    // ns
    if (s.has(0x10))
        put_text(r.ErrorCorrectionType,
                 code_minus_one(Cache_ErrorCorrectionType, s.u8(0x10), Missing::OutOfSpec));
    if (s.has(0x11))
        put_text(r.SystemCacheType, code_minus_one(Cache_Type, s.u8(0x11), Missing::OutOfSpec));
    if (s.has(0x12)) {
        const uint8_t code = s.u8(0x12);
        put_text(r.Associativity,
                 named_later(code_minus_one(Cache_Associativity, code, Missing::OutOfSpec), code,
                             kAssociativityTable));
    }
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

namespace {

// A cache size: the word at `offset` counts 1 KiB units, or 64 KiB units
// with bit 15 set; a word of 0xFFFF (from SMBIOS 3.1) sends to the dword at
// `size2`, which counts the same units in bits 0 to 30 with bit 31 the
// granularity.
void cache_size(model::Decoder &d, size_t offset, size_t size2, model::Name key,
                model::Name label) {
    if (!d.has(offset, 2)) return;
    const uint16_t word = d.u16(offset);
    if (word == 0xFFFF && d.has(size2, 4)) {
        const uint32_t dword = d.u32(size2);
        const uint64_t unit = (dword & 0x80000000u) != 0 ? 64 * 1024 : 1024;
        return d.put_size(key, label, (dword & 0x7FFFFFFFu) * unit);
    }
    const uint64_t unit = (word & 0x8000u) != 0 ? 64 * 1024 : 1024;
    d.put_size(key, label, (word & 0x7FFFu) * unit);
}

} // namespace

void describe_type7(model::Decoder &d) {
    d.string(0x04, "socket_designation", "Socket Designation");
    if (d.has(0x05, 2)) { // the configuration word
        const uint16_t c = d.u16(0x05);
        d.put_integer("cache_level", "Cache Level", (c & 0x07u) + 1);
        d.put_boolean("cache_socketed", "Cache Socketed", (c & 0x08u) != 0);
        d.put_enum("cache_location", "Location", (c >> 5) & 0x03u, model::enum_table(kLocations));
        d.put_boolean("cache_enabled", "Enabled", (c & 0x80u) != 0);
        d.put_enum("operational_mode", "Operational Mode", (c >> 8) & 0x03u,
                   model::enum_table(kOperationalModes));
    }
    cache_size(d, 0x07, 0x13, "maximum_cache_size_bytes", "Maximum Cache Size");
    // 0 is a size too: no cache is installed.
    cache_size(d, 0x09, 0x17, "installed_size_bytes", "Installed Size");
    d.flags(0x0B, 2, "supported_sram_type", "Supported SRAM Type", model::bit_table(kSramTypes));
    d.flags(0x0D, 2, "current_sram_type", "Current SRAM Type", model::bit_table(kSramTypes));
    d.integer(0x0F, 1, "cache_speed_ns", "Cache Speed", model::Unit::Nanoseconds,
              {{0, "Unknown"}}); // added in SMBIOS 2.1
    d.enumeration(0x10, 1, "error_correction_type", "Error Correction Type",
                  model::enum_table(kErrorCorrectionTypes));
    d.enumeration(0x11, 1, "system_cache_type", "System Cache Type",
                  model::enum_table(kSystemCacheTypes));
    d.enumeration(0x12, 1, "associativity", "Associativity", kAssociativityTable);
    // 0x13 and 0x17, the Size 2 dwords (3.1), are part of the sizes above.
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(7)

namespace veltrac {

extern constexpr TypeDescriptor kType7Descriptor{
    .type = 7,
    .name = "Cache Information",
    .describe = describe_type7,
    .legacy = with_bit_rules(builtin<Type7Record, fill_type7, format_type7>(15), kBitRules),
};

} // namespace veltrac
