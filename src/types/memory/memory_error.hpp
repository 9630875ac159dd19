// SPDX-License-Identifier: MIT
// What the 32-bit and 64-bit Memory Error Information structures (types 18
// and 33) share: the error type, granularity and operation bytes at 0x04 to
// 0x06, looked up the same way and printed as the same elements, then a
// vendor syndrome, two error addresses (double words in type 18, quad words
// in type 33) and an error resolution.
#pragma once

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

// Fills the three text fields of a type 18 or type 33 record.
template <typename Record>
void fill_error_kind(const Structure &s, Record &r) {
    if (s.has(0x04))
        put_text(r.ErrorType, code_minus_one(Error_Type, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05))
        put_text(r.ErrorGranularity,
                 code_minus_one(Error_Granularity, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06))
        put_text(r.ErrorOperation, code_minus_one(Error_Operation, s.u8(0x06), Missing::OutOfSpec));
}

template <typename Record>
void format_error_kind(const Record &r, Xml &out) {
    out.put("<ErrorType>%s</ErrorType>\t\t<ErrorGranularity>%s</ErrorGranularity>"
            "\t\t<ErrorOperation>%s</ErrorOperation>\t\t",
            plain(r.ErrorType), plain(r.ErrorGranularity), plain(r.ErrorOperation));
}

namespace memory_error {

// Error types, granularities and operations, complete to SMBIOS 3.9.
inline constexpr model::Name kTypes[] = {
    nullptr,
    "Other",
    "Unknown",
    "OK",
    "Bad read",
    "Parity error",
    "Single-bit error",
    "Double-bit error",
    "Multi-bit error",
    "Nibble error",
    "Checksum error",
    "CRC error",
    "Corrected single-bit error",
    "Corrected error",
    "Uncorrectable error",
};

inline constexpr model::Name kGranularities[] = {
    nullptr, "Other", "Unknown", "Device level", "Memory partition level",
};

inline constexpr model::Name kOperations[] = {
    nullptr, "Other", "Unknown", "Read", "Write", "Partial write",
};

// The 1.1 fields of either structure; `address_size` is the width of the two
// error addresses (4 or 8 bytes), whose top bit alone marks an unknown
// address. The resolution is a double word in both.
inline void describe(model::Decoder &d, size_t address_size) {
    d.enumeration(0x04, 1, "error_type", "Error Type", model::enum_table(kTypes));
    d.enumeration(0x05, 1, "error_granularity", "Error Granularity",
                  model::enum_table(kGranularities));
    d.enumeration(0x06, 1, "error_operation", "Error Operation", model::enum_table(kOperations));
    d.integer(0x07, 4, "vendor_syndrome", "Vendor Syndrome", model::Unit::Hex, {{0, "Unknown"}});
    const uint64_t unknown_address = uint64_t{1} << (8 * address_size - 1);
    const size_t device_address = 0x0B + address_size;
    const size_t resolution = device_address + address_size;
    d.integer(0x0B, address_size, "memory_array_error_address", "Memory Array Error Address",
              model::Unit::Hex, {{unknown_address, "Unknown"}});
    d.integer(device_address, address_size, "device_error_address", "Device Error Address",
              model::Unit::Hex, {{unknown_address, "Unknown"}});
    if (d.has(resolution, 4)) { // the range, in bytes, the error lies within
        const uint32_t bytes = d.u32(resolution);
        if (bytes == 0x80000000u) {
            d.put_null("error_resolution_bytes", "Error Resolution", "Unknown");
        } else {
            d.put_size("error_resolution_bytes", "Error Resolution", bytes);
        }
    }
}

} // namespace memory_error

} // namespace veltrac
