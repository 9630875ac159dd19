// SPDX-License-Identifier: MIT
// The three SMBIOS entry points that precede a structure table in firmware
// dump files, and the header of the Windows raw SMBIOS data: where each field
// lies, how a checksum is formed, how to write a point (the library's dump
// writer, mktable, tests) and how to read one. Only the layout lives here;
// what counts as an error is the reader's business.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace veltrac::entry_point {

enum class Kind {
    Legacy,  // "_DMI_" alone, 15 bytes (SMBIOS 2.0 era)
    Smbios2, // "_SM_" with its intermediate "_DMI_" part (SMBIOS 2.1 to 2.8)
    Smbios3, // "_SM3_", the 64-bit point (SMBIOS 3.0 and later)
};

// The "_DMI_" part: alone it is the legacy point, inside the 2.1 point it
// starts at kIntermediate.
namespace legacy {
inline constexpr size_t kSize = 0x0F;
inline constexpr size_t kChecksum = 0x05;
inline constexpr size_t kTableLength = 0x06;    // u16
inline constexpr size_t kTableAddress = 0x08;   // u32
inline constexpr size_t kStructureCount = 0x0C; // u16
inline constexpr size_t kBcdRevision = 0x0E;
} // namespace legacy

namespace smbios2 {
inline constexpr size_t kChecksum = 0x04;
inline constexpr size_t kLength = 0x05;
inline constexpr size_t kMajor = 0x06;
inline constexpr size_t kMinor = 0x07;
inline constexpr size_t kMaxStructureSize = 0x08; // u16
inline constexpr size_t kIntermediate = 0x10;
inline constexpr size_t kSize = 0x1F;
// SMBIOS 2.1 firmware commonly reports 0x1E for the 0x1F-byte point.
inline constexpr size_t kShortestLength = 0x1E;
} // namespace smbios2

namespace smbios3 {
inline constexpr size_t kChecksum = 0x05;
inline constexpr size_t kLength = 0x06;
inline constexpr size_t kMajor = 0x07;
inline constexpr size_t kMinor = 0x08;
inline constexpr size_t kDocRevision = 0x09;
inline constexpr size_t kRevision = 0x0A;
inline constexpr size_t kTableMaximum = 0x0C; // u32
inline constexpr size_t kTableAddress = 0x10; // u64
inline constexpr size_t kSize = 0x18;
} // namespace smbios3

// The 8-byte header that Windows puts before the table it returns for the
// 'RSMB' firmware table provider (RawSMBIOSData). It has no anchor and no
// checksum.
namespace rsmb {
inline constexpr size_t kCallingMethod = 0x00; // Used20CallingMethod, a boolean
inline constexpr size_t kMajor = 0x01;
inline constexpr size_t kMinor = 0x02;
inline constexpr size_t kDmiRevision = 0x03;
inline constexpr size_t kTableLength = 0x04; // u32, the table's exact size
inline constexpr size_t kSize = 0x08;
} // namespace rsmb

inline constexpr char kSmbios3Anchor[] = "_SM3_";
inline constexpr char kSmbios2Anchor[] = "_SM_";
inline constexpr char kLegacyAnchor[] = "_DMI_";

// Dump files place the table here, right after the longest entry point.
inline constexpr size_t kDumpTableOffset = 0x20;

// The 8-bit sum of `n` bytes; a point is sound when the sum over it is 0.
inline uint8_t checksum(const uint8_t *bytes, size_t n) {
    uint8_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

inline uint64_t read_le(const uint8_t *bytes, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= uint64_t{bytes[i]} << (8 * i);
    return v;
}

inline void write_le(uint8_t *bytes, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

// What an entry point says. For the 64-bit point `table_length` is the
// table's maximum size and `structures` is not recorded (0).
struct Fields {
    Kind kind = Kind::Smbios2;
    uint8_t major = 2;
    uint8_t minor = 4;
    uint8_t doc_revision = 0; // 64-bit point only
    uint64_t table_address = kDumpTableOffset;
    uint32_t table_length = 0;
    uint16_t structures = 0;
    uint16_t max_structure_size = 0; // 2.1 point only
};

// The size of the point of `kind` as written.
inline size_t size_of(Kind kind) {
    switch (kind) {
    case Kind::Legacy:
        return legacy::kSize;
    case Kind::Smbios2:
        return smbios2::kSize;
    case Kind::Smbios3:
        return smbios3::kSize;
    }
    return 0;
}

namespace detail {

inline void write_legacy_part(uint8_t *d, const Fields &f) {
    std::memcpy(d, kLegacyAnchor, 5);
    write_le(d + legacy::kTableLength, f.table_length, 2);
    write_le(d + legacy::kTableAddress, f.table_address, 4);
    write_le(d + legacy::kStructureCount, f.structures, 2);
    d[legacy::kBcdRevision] = static_cast<uint8_t>((f.major << 4) | (f.minor & 0x0F));
    d[legacy::kChecksum] = static_cast<uint8_t>(0x100 - checksum(d, legacy::kSize));
}

} // namespace detail

// Writes the entry point of `f.kind`, every field and checksum set, into
// the size_of(f.kind) bytes at `d`, which hold zeros.
inline void write(const Fields &f, uint8_t *d) {
    switch (f.kind) {
    case Kind::Legacy:
        detail::write_legacy_part(d, f);
        break;
    case Kind::Smbios2:
        std::memcpy(d, kSmbios2Anchor, 4);
        d[smbios2::kLength] = static_cast<uint8_t>(smbios2::kSize);
        d[smbios2::kMajor] = f.major;
        d[smbios2::kMinor] = f.minor;
        write_le(d + smbios2::kMaxStructureSize, f.max_structure_size, 2);
        detail::write_legacy_part(d + smbios2::kIntermediate, f);
        d[smbios2::kChecksum] = static_cast<uint8_t>(0x100 - checksum(d, smbios2::kSize));
        break;
    case Kind::Smbios3:
        std::memcpy(d, kSmbios3Anchor, 5);
        d[smbios3::kLength] = static_cast<uint8_t>(smbios3::kSize);
        d[smbios3::kMajor] = f.major;
        d[smbios3::kMinor] = f.minor;
        d[smbios3::kDocRevision] = f.doc_revision;
        d[smbios3::kRevision] = 1;
        write_le(d + smbios3::kTableMaximum, f.table_length, 4);
        write_le(d + smbios3::kTableAddress, f.table_address, 8);
        d[smbios3::kChecksum] = static_cast<uint8_t>(0x100 - checksum(d, smbios3::kSize));
        break;
    }
}

// The entry point of `f.kind` with every field and checksum set.
inline std::vector<uint8_t> build(const Fields &f) {
    std::vector<uint8_t> d(size_of(f.kind), 0);
    write(f, d.data());
    return d;
}

// A dump file: the point of `f` at offset 0, zeros up to the table offset,
// then `table`. `f.table_address` is where the point says the table is.
inline std::vector<uint8_t> dump(const Fields &f, const std::vector<uint8_t> &table) {
    const std::vector<uint8_t> point = build(f);
    std::vector<uint8_t> d(kDumpTableOffset + table.size(), 0);
    std::copy(point.begin(), point.end(), d.begin());
    std::copy(table.begin(), table.end(), d.begin() + kDumpTableOffset);
    return d;
}

// The kind of point at the start of `bytes`, judged by its anchor alone.
inline bool starts_with(const uint8_t *bytes, size_t n, const char *anchor) {
    const size_t len = std::strlen(anchor);
    return n >= len && std::memcmp(bytes, anchor, len) == 0;
}

// Reads the fields of a point of `kind` from `point`, which holds at least
// size_of(kind) bytes (smbios2::kShortestLength for a "_SM_" point: its
// last byte is not read); checks nothing.
inline Fields read(Kind kind, const uint8_t *point) {
    Fields f;
    f.kind = kind;
    const uint8_t *dmi = point;
    switch (kind) {
    case Kind::Smbios3:
        f.major = point[smbios3::kMajor];
        f.minor = point[smbios3::kMinor];
        f.doc_revision = point[smbios3::kDocRevision];
        f.table_length = static_cast<uint32_t>(read_le(point + smbios3::kTableMaximum, 4));
        f.table_address = read_le(point + smbios3::kTableAddress, 8);
        return f;
    case Kind::Smbios2:
        f.major = point[smbios2::kMajor];
        f.minor = point[smbios2::kMinor];
        f.max_structure_size =
            static_cast<uint16_t>(read_le(point + smbios2::kMaxStructureSize, 2));
        dmi = point + smbios2::kIntermediate;
        break;
    case Kind::Legacy:
        f.major = static_cast<uint8_t>(point[legacy::kBcdRevision] >> 4);
        f.minor = static_cast<uint8_t>(point[legacy::kBcdRevision] & 0x0F);
        break;
    }
    f.table_length = static_cast<uint32_t>(read_le(dmi + legacy::kTableLength, 2));
    f.table_address = read_le(dmi + legacy::kTableAddress, 4);
    f.structures = static_cast<uint16_t>(read_le(dmi + legacy::kStructureCount, 2));
    return f;
}

} // namespace veltrac::entry_point
