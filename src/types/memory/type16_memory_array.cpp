// SPDX-License-Identifier: MIT
// Physical Memory Array (type 16): where a group of memory devices sits,
// what it is used for, its error correction, its largest capacity and the
// number of sockets it has.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// Locations, complete to SMBIOS 3.9: the common locations, then the PC-98
// add-on cards and the CXL add-on card.
constexpr model::Name kLocationNames[] = {
    nullptr,
    "Other",
    "Unknown",
    "System board or motherboard",
    "ISA add-on card",
    "EISA add-on card",
    "PCI add-on card",
    "MCA add-on card",
    "PCMCIA add-on card",
    "Proprietary add-on card",
    "NuBus",
};
constexpr model::EnumEntry kHighLocationNames[] = {
    {0xA0, "PC-98/C20 add-on card"}, {0xA1, "PC-98/C24 add-on card"},
    {0xA2, "PC-98/E add-on card"},   {0xA3, "PC-98/Local bus add-on card"},
    {0xA4, "CXL add-on card"},
};

constexpr model::Name kUses[] = {
    nullptr,        "Other",        "Unknown",          "System memory",
    "Video memory", "Flash memory", "Non-volatile RAM", "Cache memory",
};

constexpr model::Name kErrorCorrections[] = {
    nullptr, "Other", "Unknown", "None", "Parity", "Single-bit ECC", "Multi-bit ECC", "CRC",
};

// Location codes of the 1.0 table: the common locations, then the PC-98
// add-on cards.
constexpr CodeRange kLocations[] = {
    {0x01, 0x0A, 0},
    {0xA0, 0xA3, 10},
};

// Maximum capacity in kilobytes; 0x80000000 means it is not reported, or,
// on a structure that holds Extended Maximum Capacity (bytes, added in
// SMBIOS 2.7), sends to that quad word.
void put_capacity(const Structure &s, char (&field)[25]) {
    const uint32_t kilobytes = s.u32(0x07);
    if (kilobytes != 0x80000000u) {
        put_format(field, "%lu KB", kilobytes);
    } else if (s.has(0x0F + 7)) {
        put_format(field, "%lu KB", s.u64(0x0F) / 1024);
    } else {
        put_text(field, "Unknown");
    }
}

// Handle of the memory error information structure, with the two values
// that say there is none.
void put_error_handle(char (&field)[50], uint16_t handle) {
    if (handle == 0xFFFE) {
        put_text(field, "Error Information structure is not provided");
    } else if (handle == 0xFFFF) {
        put_text(field, "No Error was detected");
    } else {
        put_format(field, "%04lxh", handle);
    }
}

} // namespace

void fill_type16(const Structure &s, Type16Record &r) {
    // Codes the 1.0 tables lack and later versions named (the CXL add-on
    // card) take their names from the complete tables.
    if (s.has(0x04) && s.u8(0x04) != 0) { // code 0 leaves the location empty
        const uint8_t code = s.u8(0x04);
        put_text(r.Location,
                 named_later(code_ranges(Physic_Mem_Location, kLocations, code, Missing::OutOfSpec),
                             code, model::enum_table(kLocationNames, kHighLocationNames)));
    }
    if (s.has(0x05)) {
        const uint8_t code = s.u8(0x05);
        put_text(r.Use, named_later(code_minus_one(Physic_Mem_Use, code, Missing::OutOfSpec), code,
                                    model::enum_table(kUses)));
    }
    if (s.has(0x06)) {
        const uint8_t code = s.u8(0x06);
        put_text(r.ErrorCorrection,
                 named_later(code_minus_one(Physic_Mem_ErrorCorrection, code, Missing::OutOfSpec),
                             code, model::enum_table(kErrorCorrections)));
    }
    if (s.has(0x07)) put_capacity(s, r.MaximumCapacity);
    if (s.has(0x0B)) put_error_handle(r.ErrorInformationHandle, s.u16(0x0B));
    if (s.has(0x0D)) r.NoOfDevices = s.u16(0x0D);
}

void format_type16(const Type16Record &r, Xml &out) {
    out.put("<PhysicalMemoryArray>\t\t<Location>%s</Location>\t\t<Use>%s</Use>"
            "\t\t<ErrorCorrection>%s</ErrorCorrection>\t\t<MaximumCapacity>%s</MaximumCapacity>"
            "\t\t<ErrorInformationHandle>%s</ErrorInformationHandle>"
            "\t\t<NoOfDevices>%lu</NoOfDevices>\t\t</PhysicalMemoryArray>",
            plain(r.Location), plain(r.Use), plain(r.ErrorCorrection), plain(r.MaximumCapacity),
            plain(r.ErrorInformationHandle), r.NoOfDevices);
}

namespace {

// Maximum Capacity in KiB; 0x80000000 sends to Extended Maximum Capacity
// (bytes, added in SMBIOS 2.7) when the structure holds it, and means an
// unknown capacity in the older layout that has no such field.
void maximum_capacity(model::Decoder &d) {
    if (!d.has(0x07, 4)) return;
    const uint32_t kilobytes = d.u32(0x07);
    if (kilobytes != 0x80000000u)
        return d.put_size("maximum_capacity_bytes", "Maximum Capacity", uint64_t{kilobytes} * 1024);
    if (d.has(0x0F, 8))
        return d.put_size("maximum_capacity_bytes", "Maximum Capacity", d.u64(0x0F));
    d.put_null("maximum_capacity_bytes", "Maximum Capacity", "Unknown");
}

} // namespace

void describe_type16(model::Decoder &d) {
    d.enumeration(0x04, 1, "location", "Location",
                  model::enum_table(kLocationNames, kHighLocationNames));
    d.enumeration(0x05, 1, "use", "Use", model::enum_table(kUses));
    d.enumeration(0x06, 1, "memory_error_correction", "Memory Error Correction",
                  model::enum_table(kErrorCorrections));
    maximum_capacity(d); // with 0x0F Extended Maximum Capacity
    d.handle(0x0B, "memory_error_information_handle", "Memory Error Information Handle",
             {{0xFFFE, "Not Provided"}, {0xFFFF, "No Error"}});
    d.integer(0x0D, 2, "number_of_memory_devices", "Number of Memory Devices");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(16)

namespace veltrac {

extern constexpr TypeDescriptor kType16Descriptor{
    .type = 16,
    .name = "Physical Memory Array",
    .describe = describe_type16,
    .legacy = builtin<Type16Record, fill_type16, format_type16>(15),
};

} // namespace veltrac
