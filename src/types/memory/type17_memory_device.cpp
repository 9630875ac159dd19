// SPDX-License-Identifier: MIT
// Memory Device (type 17): one memory socket of a physical memory array, with
// its widths, size, form factor, locators, memory type, speed and the
// identity strings of the module in it.

#include <optional>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/memory/jep106.hpp"

namespace veltrac {

namespace {

// Form factors, complete to SMBIOS 3.9 (CAMM added in 3.7; the clocked
// CUDIMM and CSODIMM in 3.9, whose codes are known from implementations of
// 3.9 rather than from the standard's text).
constexpr model::Name kFormFactors[] = {
    nullptr,   "Other",   "Unknown",
    "SIMM",    "SIP",     "Chip",
    "DIP",     "ZIP",     "Proprietary Card",
    "DIMM",    "TSOP",    "Row of chips",
    "RIMM",    "SODIMM",  "SRIMM",
    "FB-DIMM", "Die",     "CAMM",
    "CUDIMM",  "CSODIMM",
};

// Memory types, complete to SMBIOS 3.9; 0x15 to 0x17 are reserved. MRDIMM
// (0x25, 3.9) moved here from the memory technologies; its code comes from
// implementations of 3.9, not from the standard's text.
constexpr model::Name kMemoryTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "DRAM",
    "EDRAM",
    "VRAM",
    "SRAM",
    "RAM",
    "ROM",
    "FLASH",
    "EEPROM",
    "FEPROM",
    "EPROM",
    "CDRAM",
    "3DRAM",
    "SDRAM",
    "SGRAM",
    "RDRAM",
    "DDR",
    "DDR2",
    "DDR2 FB-DIMM",
    nullptr,
    nullptr,
    nullptr,
    "DDR3",
    "FBD2",
    "DDR4",
    "LPDDR",
    "LPDDR2",
    "LPDDR3",
    "LPDDR4",
    "Logical non-volatile device",
    "HBM (High Bandwidth Memory)",
    "HBM2 (High Bandwidth Memory Generation 2)",
    "DDR5",
    "LPDDR5",
    "HBM3 (High Bandwidth Memory Generation 3)",
    "MRDIMM",
};

// Handle of the memory error information structure, with the two values
// that say there is none.
void put_error_handle(char (&field)[256], uint16_t handle) {
    if (handle == 0xFFFE) {
        put_text(field, "Not Available");
    } else if (handle == 0xFFFF) {
        put_text(field, "Error Not Found");
    } else {
        put_format(field, "%lx", handle);
    }
}

// A total or data width in bits; 0xFFFF (not reported) is kept as 0.
uint16_t width(uint16_t bits) { return bits == 0xFFFF ? 0 : bits; }

// The size word at 0x0C, read once for both interfaces: bits 0 to 14 the
// size, bit 15 set for kilobytes (else megabytes). 0 means no device is
// installed, 0xFFFF that the size is not reported. 0x7FFF, on a structure
// that holds Extended Size (added in SMBIOS 2.7), sends to that double word:
// megabytes in bits 0 to 30.
struct DeviceSize {
    enum class State { Empty, Unknown, Known } state;
    bool kilobytes; // bit 15: `amount` is in kilobytes, else in megabytes
    uint32_t amount;
};

// `extended()` reads the double word, or nothing when the structure is too
// short to hold it; it runs only for the marker.
template <typename Extended>
DeviceSize device_size(uint16_t word, Extended &&extended) {
    if (word == 0) return {DeviceSize::State::Empty, false, 0};
    if (word == 0xFFFF) return {DeviceSize::State::Unknown, true, 0}; // bit 15 is set
    if (word == 0x7FFF) {
        if (const std::optional<uint32_t> mb = extended())
            return {DeviceSize::State::Known, false, *mb & 0x7FFFFFFFu};
    }
    return {DeviceSize::State::Known, (word & 0x8000) != 0, word & 0x7FFFu};
}

// A speed word in MT/s (MHz in 1.0's words), read once for both interfaces:
// 0 means it is not reported; 0xFFFF, on a structure that holds the
// extended double word (added in SMBIOS 3.3), sends to it (bits 0 to 30).
template <typename Extended>
std::optional<uint32_t> device_speed(uint16_t word, Extended &&extended) {
    if (word == 0) return std::nullopt;
    if (word == 0xFFFF) {
        if (const std::optional<uint32_t> mts = extended()) return *mts & 0x7FFFFFFFu;
    }
    return word;
}

// The double word at `offset` of a 1.0 structure, when it holds it.
std::optional<uint32_t> dword(const Structure &s, size_t offset) {
    if (!s.has(offset + 3)) return std::nullopt;
    return s.u32(offset);
}

// The size as 1.0 prints it. Zero kilobytes (0x8000) reads as no device
// installed, in megabytes, as 0 does.
void put_size(const Structure &s, char (&granularity)[25], char (&size)[50]) {
    const DeviceSize d = device_size(s.u16(0x0C), [&] { return dword(s, 0x1C); });
    const bool empty = d.state == DeviceSize::State::Empty ||
                       (d.state == DeviceSize::State::Known && d.kilobytes && d.amount == 0);
    put_text(granularity, d.kilobytes && !empty ? "KiloBytes" : "MegaBytes");
    if (empty) {
        put_text(size, "Memory device not installed");
    } else if (d.state == DeviceSize::State::Unknown) {
        put_text(size, "UnKnown");
    } else {
        put_format(size, "%lu", d.amount);
    }
}

// The speed as 1.0 prints it, in MHz.
void put_speed(const Structure &s, char (&field)[25]) {
    const std::optional<uint32_t> speed = device_speed(s.u16(0x15), [&] { return dword(s, 0x54); });
    if (!speed) {
        put_text(field, "UnKnown");
    } else if (*speed <= 0xFFFF) { // a word: formatted by the shorter 16-bit conversion
        put_format(field, "%lu MHz", static_cast<uint16_t>(*speed));
    } else {
        put_format(field, "%lu MHz", *speed);
    }
}

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    table_rule(0x13, VELTRAC_APPEND_FIELD(Type17Record, TypeDetail), TypeDetail, 0, 12, "", "\n"),
};
// clang-format on

} // namespace

void fill_type17(const Structure &s, Type17Record &r) {
    if (s.has(0x04)) r.PhysicalMemoryArrayHandle = s.u16(0x04);
    if (s.has(0x06)) put_error_handle(r.MemoryErrorInformationHandle, s.u16(0x06));
    if (s.has(0x08)) r.TotalWidth = width(s.u16(0x08));
    if (s.has(0x0A)) r.DataWidth = width(s.u16(0x0A));
    if (s.has(0x0C)) put_size(s, r.MemorySize.Granularity, r.MemorySize.Size);
    if (s.has(0x0E)) {
        const uint8_t code = s.u8(0x0E);
        put_text(r.FormFactor, named_later(code_minus_one(FormFactor, code, Missing::OutOfSpec),
                                           code, model::enum_table(kFormFactors)));
    }
    if (s.has(0x0F)) r.DeviceSet = s.u8(0x0F);
    string_field(s, 0x10, r.DeviceLocator, Absent::Keep);
    string_field(s, 0x11, r.BankLocator, Absent::Keep);
    if (s.has(0x12)) {
        const uint8_t code = s.u8(0x12);
        put_text(r.MemoryType,
                 named_later(code_minus_one(MemoryDevice_Type, code, Missing::OutOfSpec), code,
                             model::enum_table(kMemoryTypes)));
    }
    if (s.has(0x13)) bit_fields(kBitRules, s.u16(0x13), 0x13, &r);
    if (s.has(0x15)) put_speed(s, r.Speed);
    string_field(s, 0x17, r.Manufacturer, Absent::Keep);
    string_field(s, 0x18, r.SerialNo, Absent::Keep);
    string_field(s, 0x19, r.AssetTag, Absent::Keep);
    string_field(s, 0x1A, r.PartNo, Absent::Keep);
}

void format_type17(const Type17Record &r, Xml &out) {
    out.put("<MemoryDevice>\t\t<PhysicalMemoryArrayHandle>%xh</PhysicalMemoryArrayHandle>"
            "\t\t<MemoryErrorInformationHandle>%s</MemoryErrorInformationHandle>"
            "\t\t<TotalWidth>%d bits</TotalWidth>\t\t<DataWidth>%d bits</DataWidth>"
            "\t\t<MemorySize>\t\t<Granularity>%s</Granularity>"
            "\t\t<Size>%s</Size>\t\t</MemorySize>\t\t<FormFactor>%s</FormFactor>"
            "\t\t<DeviceSet>%x</DeviceSet>\t\t<DeviceLocator>%s</DeviceLocator>"
            "\t\t<BankLocator>%s</BankLocator>\t\t<MemoryType>%s</MemoryType>"
            "\t\t<TypeDetail>%s</TypeDetail>\t\t<Speed>%s</Speed>"
            "\t\t<Manufacturer>%s</Manufacturer>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssetTag>%s</AssetTag>\t\t<PartNo>%s</PartNo>\t\t</MemoryDevice>",
            r.PhysicalMemoryArrayHandle, plain(r.MemoryErrorInformationHandle), r.TotalWidth,
            r.DataWidth, plain(r.MemorySize.Granularity), plain(r.MemorySize.Size),
            plain(r.FormFactor), r.DeviceSet, esc(r.DeviceLocator), esc(r.BankLocator),
            plain(r.MemoryType), plain(r.TypeDetail), plain(r.Speed), esc(r.Manufacturer),
            esc(r.SerialNo), esc(r.AssetTag), esc(r.PartNo));
}

namespace {

constexpr model::Name kTypeDetail[] = {
    nullptr,
    "Other",
    "Unknown",
    "Fast-paged",
    "Static column",
    "Pseudo-static",
    "RAMBUS",
    "Synchronous",
    "CMOS",
    "EDO",
    "Window DRAM",
    "Cache DRAM",
    "Non-volatile",
    "Registered (Buffered)",
    "Unbuffered (Unregistered)",
    "LRDIMM",
};

// Memory technologies (added in SMBIOS 3.2). MRDIMM (0x08) was added in 3.8
// and deprecated in 3.9 for the memory type of that name; firmware may
// still give it.
constexpr model::Name kTechnologies[] = {
    nullptr,
    "Other",
    "Unknown",
    "DRAM",
    "NVDIMM-N",
    "NVDIMM-F",
    "NVDIMM-P",
    "Intel Optane persistent memory",
    "MRDIMM (deprecated)",
};

constexpr model::Name kOperatingModes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Volatile memory",
    "Byte-accessible persistent memory",
    "Block-accessible persistent memory",
};

constexpr uint64_t kMiB = 1024 * 1024;

// The double word at `offset` of a structure, when it holds it.
std::optional<uint32_t> dword(model::Decoder &d, size_t offset) {
    if (!d.has(offset, 4)) return std::nullopt;
    return d.u32(offset);
}

// The size in bytes (see device_size).
void size(model::Decoder &d) {
    if (!d.has(0x0C, 2)) return;
    const DeviceSize size = device_size(d.u16(0x0C), [&] { return dword(d, 0x1C); });
    if (size.state == DeviceSize::State::Empty)
        return d.put_null("size_bytes", "Size", "No Module Installed");
    if (size.state == DeviceSize::State::Unknown)
        return d.put_null("size_bytes", "Size", "Unknown");
    d.put_size("size_bytes", "Size", size.amount * (size.kilobytes ? 1024 : kMiB));
}

// A speed in MT/s (see device_speed).
void speed(model::Decoder &d, size_t offset, size_t extended, model::Name key, model::Name label) {
    if (!d.has(offset, 2)) return;
    const std::optional<uint32_t> mts =
        device_speed(d.u16(offset), [&] { return dword(d, extended); });
    if (!mts) return d.put_null(key, label, "Unknown");
    d.put_integer(key, label, *mts, model::Unit::MTs);
}

// A size in bytes where all ones is unknown and 0 means none.
void qword_size(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    if (!d.has(offset, 8)) return;
    const uint64_t v = d.u64(offset);
    if (v == ~uint64_t{0}) return d.put_null(key, label, "Unknown");
    d.put_size(key, label, v);
}

// The JEDEC form of a manufacturer ID word: its bank, its code (with the
// parity bit, as the SPD holds it) and the manufacturer's name from the
// JEP-106 list. An ID of 0 is unknown and has none.
void jedec(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    if (!d.has(offset, 2) || d.u16(offset) == 0) return;
    const jep106::Id id = jep106::split(d.u16(offset));
    const model::Name name = jep106::name(id);
    char text[160];
    if (name.text != nullptr) {
        put_format(text, "Bank %u, Hex 0x%02X (%s)", id.bank, id.code,
                   plain(std::string_view(name.text, name.size)));
    } else {
        put_format(text, "Bank %u, Hex 0x%02X", id.bank, id.code);
    }
    d.begin_group(key, label, d.keep(text));
    d.put_integer("bank", "Bank", id.bank);
    d.put_integer("id", "ID", id.code, model::Unit::Hex);
    if (name.text != nullptr) {
        d.put_text("manufacturer", "Manufacturer", {name.text, name.size});
    } else {
        d.put_null("manufacturer", "Manufacturer");
    }
    d.end();
}

// A DDR5 or LPDDR5 module's PMIC or RCD revision word as its SPD gives it:
// bit 15 set when the device is installed, bits 11:8 its device type, the
// low byte its revision, major and minor in the two nibbles. 0xFF00 is
// unknown; MRDIMMs (SMBIOS 3.9) carry the DDR5 SPD too, other memory types
// give the word no such layout.
void device_revision(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    const uint8_t type = d.u8(0x12);
    if (!d.has(offset, 2) || (type != 0x22 && type != 0x23 && type != 0x25)) return;
    const uint16_t word = d.u16(offset);
    if (word == 0xFF00) return d.put_null(key, label, "Unknown");
    if ((word & 0x8000) == 0) return d.put_null(key, label, "Not Installed");
    const unsigned device = (word >> 8) & 0x0F;
    const unsigned major = (word >> 4) & 0x0F;
    const unsigned minor = word & 0x0F;
    char text[48];
    put_format(text, "Type %u, Revision %u.%u", device, major, minor);
    d.begin_group(key, label, d.keep(text));
    d.put_integer("device_type", "Device Type", device);
    d.put_integer("revision_major", "Revision Major", major);
    d.put_integer("revision_minor", "Revision Minor", minor);
    d.end();
}

} // namespace

void describe_type17(model::Decoder &d) {
    using model::Unit;
    d.handle(0x04, "physical_memory_array_handle", "Array Handle");
    d.handle(0x06, "memory_error_information_handle", "Error Information Handle",
             {{0xFFFE, "Not Provided"}, {0xFFFF, "No Error"}});
    d.integer(0x08, 2, "total_width_bits", "Total Width", Unit::Bits, {{0xFFFF, "Unknown"}});
    d.integer(0x0A, 2, "data_width_bits", "Data Width", Unit::Bits, {{0xFFFF, "Unknown"}});
    size(d);
    d.enumeration(0x0E, 1, "form_factor", "Form Factor", model::enum_table(kFormFactors));
    d.integer(0x0F, 1, "device_set", "Set", Unit::None, {{0x00, "None"}, {0xFF, "Unknown"}});
    d.string(0x10, "device_locator", "Locator");
    d.string(0x11, "bank_locator", "Bank Locator");
    d.enumeration(0x12, 1, "memory_type", "Type", model::enum_table(kMemoryTypes));
    d.flags(0x13, 2, "type_detail", "Type Detail", model::bit_table(kTypeDetail));
    speed(d, 0x15, 0x54, "speed_mts", "Speed"); // added in SMBIOS 2.3
    d.string(0x17, "manufacturer", "Manufacturer");
    d.string(0x18, "serial_number", "Serial Number");
    d.string(0x19, "asset_tag", "Asset Tag");
    d.string(0x1A, "part_number", "Part Number");
    if (d.has(0x1B)) { // added in SMBIOS 2.6: bits 0 to 3 the rank
        const uint8_t rank = d.u8(0x1B) & 0x0F;
        if (rank == 0) {
            d.put_null("rank", "Rank", "Unknown");
        } else {
            d.put_integer("rank", "Rank", rank);
        }
    }
    // 0x1C Extended Size (2.7) is part of the size above.
    speed(d, 0x20, 0x58, "configured_memory_speed_mts", "Configured Memory Speed");
    d.integer(0x22, 2, "minimum_voltage_mv", "Minimum Voltage", Unit::Millivolts,
              {{0, "Unknown"}}); // added in SMBIOS 2.8
    d.integer(0x24, 2, "maximum_voltage_mv", "Maximum Voltage", Unit::Millivolts, {{0, "Unknown"}});
    d.integer(0x26, 2, "configured_voltage_mv", "Configured Voltage", Unit::Millivolts,
              {{0, "Unknown"}});
    d.enumeration(0x28, 1, "memory_technology", "Memory Technology",
                  model::enum_table(kTechnologies)); // added in SMBIOS 3.2
    d.flags(0x29, 2, "memory_operating_mode_capability", "Memory Operating Mode Capability",
            model::bit_table(kOperatingModes));
    d.string(0x2B, "firmware_version", "Firmware Version");
    d.integer(0x2C, 2, "module_manufacturer_id", "Module Manufacturer ID", Unit::Hex,
              {{0, "Unknown"}});
    jedec(d, 0x2C, "module_manufacturer_jedec", "Module Manufacturer");
    d.integer(0x2E, 2, "module_product_id", "Module Product ID", Unit::Hex, {{0, "Unknown"}});
    d.integer(0x30, 2, "memory_subsystem_controller_manufacturer_id",
              "Memory Subsystem Controller Manufacturer ID", Unit::Hex, {{0, "Unknown"}});
    jedec(d, 0x30, "memory_subsystem_controller_manufacturer_jedec",
          "Memory Subsystem Controller Manufacturer");
    d.integer(0x32, 2, "memory_subsystem_controller_product_id",
              "Memory Subsystem Controller Product ID", Unit::Hex, {{0, "Unknown"}});
    qword_size(d, 0x34, "non_volatile_size_bytes", "Non-Volatile Size");
    qword_size(d, 0x3C, "volatile_size_bytes", "Volatile Size");
    qword_size(d, 0x44, "cache_size_bytes", "Cache Size");
    qword_size(d, 0x4C, "logical_size_bytes", "Logical Size");
    // 0x54 and 0x58, the extended speeds (3.3), are part of the speeds above.
    d.integer(0x5C, 2, "pmic0_manufacturer_id", "PMIC0 Manufacturer ID", Unit::Hex,
              {{0, "Unknown"}}); // added in SMBIOS 3.7
    jedec(d, 0x5C, "pmic0_manufacturer_jedec", "PMIC0 Manufacturer");
    d.integer(0x5E, 2, "pmic0_revision_number", "PMIC0 Revision Number", Unit::Hex);
    device_revision(d, 0x5E, "pmic0_device", "PMIC0 Device");
    d.integer(0x60, 2, "rcd_manufacturer_id", "RCD Manufacturer ID", Unit::Hex, {{0, "Unknown"}});
    jedec(d, 0x60, "rcd_manufacturer_jedec", "RCD Manufacturer");
    d.integer(0x62, 2, "rcd_revision_number", "RCD Revision Number", Unit::Hex);
    device_revision(d, 0x62, "rcd_device", "RCD Device");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(17)

namespace veltrac {

extern constexpr TypeDescriptor kType17Descriptor{
    .type = 17,
    .name = "Memory Device",
    .describe = describe_type17,
    .legacy = with_bit_rules(
        logging_allocation_failure(builtin<Type17Record, fill_type17, format_type17>(21)),
        kBitRules),
};

} // namespace veltrac
