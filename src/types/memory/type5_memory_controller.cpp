// SPDX-License-Identifier: MIT
// Memory Controller (type 5): the error detection and correction the
// controller offers, its interleave modes, the largest module it takes, the
// speeds, memory types and voltages it supports, and the handles of the
// memory module structures in its slots.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

constexpr model::Name kErrorDetectingMethods[] = {
    nullptr,      "Other",      "Unknown",     "None", "8-bit Parity",
    "32-bit ECC", "64-bit ECC", "128-bit ECC", "CRC",
};

// Error correcting capabilities, supported (0x05) and enabled (after the
// handle list).
constexpr model::Name kErrorCorrecting[] = {
    "Other",
    "Unknown",
    "None",
    "Single-Bit Error Correcting",
    "Double-Bit Error Correcting",
    "Error Scrubbing",
};

constexpr model::Name kInterleaves[] = {
    nullptr,
    "Other",
    "Unknown",
    "One-Way Interleave",
    "Two-Way Interleave",
    "Four-Way Interleave",
    "Eight-Way Interleave",
    "Sixteen-Way Interleave",
};

constexpr model::Name kSpeeds[] = {"Other", "Unknown", "70ns", "60ns", "50ns"};

// Memory types, shared with the memory module (type 6).
constexpr model::Name kModuleTypes[] = {
    "Other", "Unknown", "Standard", "Fast Page Mode", "EDO",   "Parity",
    "ECC",   "SIMM",    "DIMM",     "Burst EDO",      "SDRAM",
};

constexpr model::Name kModuleVoltages[] = {"5V", "3.3V", "2.9V"};

// A size coded as a power of two: 1 doubled n times in 32 bits, so codes of
// 32 and more give 0.
uint32_t power_of_two(uint32_t n) { return n < 32 ? uint32_t{1} << n : 0; }

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    table_rule(0x05, VELTRAC_APPEND_FIELD(Type5Record, ErrorCorrectingCapability),
               ErrorCorrectingCapability, 0, 5, "", "\n"),
    table_rule(0x09, VELTRAC_APPEND_FIELD(Type5Record, SupportedSpeed), Memory_Speed, 0, 4, "", "\n"),
    table_rule(0x0B, VELTRAC_APPEND_FIELD(Type5Record, SupportedMemoryType), Memory_Types, 0, 10,
               "", "\n"),
    table_rule(0x0D, VELTRAC_APPEND_FIELD(Type5Record, MemoryModuleVoltage), Memory_Voltage, 0, 2,
               "", "\n"),
    // The enabled capabilities follow the variable-length handle list; the
    // decoder passes them under the fixed offset 15.
    table_rule(0x0F, VELTRAC_APPEND_FIELD(Type5Record, EnabledErrorCorrectingCapabilities),
               ErrorCorrectingCapability, 0, 5, "", "\n"),
};
// clang-format on

} // namespace

void fill_type5(const Structure &s, Type5Record &r) {
    if (s.has(0x04))
        put_text(r.ErrorDetectingMethod,
                 code_minus_one(ErrorDetectingMethod, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05)) bit_fields(kBitRules, s.u8(0x05), 0x05, &r);
    if (s.has(0x06))
        put_text(r.SupportedInterLeave,
                 code_minus_one(InterLeaveSupport, s.u8(0x06), Missing::OutOfSpec));
    if (s.has(0x07))
        put_text(r.CurrentInterLeave,
                 code_minus_one(InterLeaveSupport, s.u8(0x07), Missing::OutOfSpec));
    if (s.has(0x08)) r.MaxMemoryModuleSize = power_of_two(s.u8(0x08));
    if (s.has(0x09)) bit_fields(kBitRules, s.u16(0x09), 0x09, &r);
    if (s.has(0x0B)) bit_fields(kBitRules, s.u16(0x0B), 0x0B, &r);
    if (s.has(0x0D)) bit_fields(kBitRules, s.u8(0x0D), 0x0D, &r);
    // n handle words from 0x0F, then the enabled error correcting
    // capabilities. The count says how many handles the list holds: those
    // of the structure's n that lie wholly inside the formatted area; the
    // slots of those n promises past it stay 0. The byte after the n words
    // is read when the structure holds it. A one-byte count never exceeds
    // the list's 255 entries.
    const size_t n = s.has(0x0E) ? s.u8(0x0E) : 0;
    size_t j = 0;
    for (; j < n && s.has(0x0F + 2 * j + 1); ++j)
        r.MemoryModuleConfigurationHandles[j] = s.u16(0x0F + 2 * j);
    r.NoOfAssociatedMemorySlots = static_cast<int32_t>(j);
    if (s.has(0x0F + 2 * n)) bit_fields(kBitRules, s.u8(0x0F + 2 * n), 0x0F, &r);
}

void format_type5(const Type5Record &r, Xml &out) {
    out.put("<MemoryControllerInformation><ErrorDetectingMethod>%s</ErrorDetectingMethod>"
            "\t\t<ErrorCorrectingCapability>%s</ErrorCorrectingCapability>"
            "\t\t<SupportedInterLeave>%s</SupportedInterLeave>"
            "\t\t<CurrentInterLeave>%s</CurrentInterLeave>"
            "\t\t<MaxMemoryModuleSize>%u MB</MaxMemoryModuleSize>"
            "\t\t<SupportedSpeed>%s</SupportedSpeed>"
            "\t\t<SupportedMemoryType>%s</SupportedMemoryType>"
            "\t\t<MemoryModuleVoltage>%s</MemoryModuleVoltage>"
            "\t\t<NoOfAssociatedMemorySlots>%d</NoOfAssociatedMemorySlots>",
            plain(r.ErrorDetectingMethod), plain(r.ErrorCorrectingCapability),
            plain(r.SupportedInterLeave), plain(r.CurrentInterLeave), r.MaxMemoryModuleSize,
            plain(r.SupportedSpeed), plain(r.SupportedMemoryType), plain(r.MemoryModuleVoltage),
            r.NoOfAssociatedMemorySlots);
    const size_t n = held(r.NoOfAssociatedMemorySlots, r.MemoryModuleConfigurationHandles);
    for (size_t j = 0; j < n; ++j) {
        out.put("<MemoryModuleConfigurationHandle>%04lxh</MemoryModuleConfigurationHandle>",
                r.MemoryModuleConfigurationHandles[j]);
    }
    out.put("<EnabledErrorCorrectingCapabilities>%s</EnabledErrorCorrectingCapabilities>"
            "\t\t</MemoryControllerInformation>",
            plain(r.EnabledErrorCorrectingCapabilities));
}

void describe_type5(model::Decoder &d) {
    const model::EnumTable interleaves = model::enum_table(kInterleaves);
    d.enumeration(0x04, 1, "error_detecting_method", "Error Detecting Method",
                  model::enum_table(kErrorDetectingMethods));
    d.flags(0x05, 1, "error_correcting_capability", "Error Correcting Capability",
            model::bit_table(kErrorCorrecting));
    d.enumeration(0x06, 1, "supported_interleave", "Supported Interleave", interleaves);
    d.enumeration(0x07, 1, "current_interleave", "Current Interleave", interleaves);
    if (d.has(0x08)) { // 2^n MiB; past 2^43 MiB the bytes do not fit 64 bits
        const uint8_t n = d.u8(0x08);
        if (n <= 43) {
            d.put_size("maximum_memory_module_size_bytes", "Maximum Memory Module Size",
                       uint64_t{1} << (n + 20));
        } else {
            d.put_null("maximum_memory_module_size_bytes", "Maximum Memory Module Size",
                       "Out of Range");
        }
    }
    d.flags(0x09, 2, "supported_speeds", "Supported Speeds", model::bit_table(kSpeeds));
    d.flags(0x0B, 2, "supported_memory_types", "Supported Memory Types",
            model::bit_table(kModuleTypes));
    d.flags(0x0D, 1, "memory_module_voltage", "Memory Module Voltage",
            model::bit_table(kModuleVoltages));
    d.integer(0x0E, 1, "number_of_associated_memory_slots", "Number of Associated Memory Slots");
    if (!d.has(0x0E)) return;
    // Every slot holding the largest module.
    const uint8_t slots = d.u8(0x0E);
    const uint8_t module = d.u8(0x08);
    uint64_t total = 0;
    if (slots == 0 ||
        (module <= 43 &&
         !__builtin_mul_overflow(uint64_t{slots}, uint64_t{1} << (module + 20), &total))) {
        d.put_size("maximum_total_memory_size_bytes", "Maximum Total Memory Size", total);
    } else {
        d.put_null("maximum_total_memory_size_bytes", "Maximum Total Memory Size", "Out of Range");
    }
    // The handles the count promises, as far as the structure holds them.
    const size_t n = d.u8(0x0E);
    d.begin_list("memory_module_configuration_handles", "Memory Module Configuration Handles");
    for (size_t j = 0; j < n && d.has(0x0F + 2 * j, 2); ++j) {
        const uint16_t h = d.u16(0x0F + 2 * j);
        if (h == 0xFFFF) {
            d.put_null(nullptr, nullptr, "None");
        } else {
            d.put_handle(nullptr, nullptr, h);
        }
    }
    d.end();
    d.flags(0x0F + 2 * n, 1, "enabled_error_correcting_capabilities",
            "Enabled Error Correcting Capabilities",
            model::bit_table(kErrorCorrecting)); // added in SMBIOS 2.1
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(5)

namespace veltrac {

extern constexpr TypeDescriptor kType5Descriptor{
    .type = 5,
    .name = "Memory Controller Information",
    .describe = describe_type5,
    .legacy = with_bit_rules(builtin<Type5Record, fill_type5, format_type5>(15), kBitRules),
};

} // namespace veltrac
