// SPDX-License-Identifier: MIT
// Dumps, files and the running machine's table: the entry points that
// precede a structure table, read and checked here for every caller.
//
// The rules, in one place:
//  - the first bytes tell what precedes the table: "_SM3_", "_SM_" (with its
//    "_DMI_" part at 0x10), "_DMI_" alone, or the 8-byte Windows header
//    (whose byte 1, the major version 2 or 3, is a length no structure can
//    have, so that a raw table is never taken for it);
//  - an entry point that the data ends inside is TRUNCATED;
//  - the checksum of "_SM3_" and "_SM_" covers the length their length byte
//    gives; a length byte shorter than the point fails the check as a wrong
//    sum does. A wrong checksum is CHECKSUM unless VELTRAC_OPEN_FORCE;
//  - a signature that starts "_SM" or "_DM" but is none of the above is
//    FORMAT, or with VELTRAC_OPEN_FORCE the whole data read as a raw table;
//  - the table lies at the offset the entry point's address gives within
//    the dump. A table that runs past the end of the data is TRUNCATED, or
//    with VELTRAC_OPEN_FORCE the part of it that is present. The length of
//    "_SM3_" is a maximum: its table ends at End-of-Table or at the end of
//    the data, and only a table that starts past the end lies outside.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "table/entry_point.hpp"
#include "table/table.hpp"

namespace veltrac {

namespace {

namespace ep = entry_point;

// A file holds at most a table of the largest size the library opens and
// an entry point before it.
constexpr size_t kFileLimit = VELTRAC_MAX_TABLE + ep::kDumpTableOffset;
// The entry-point file beside a firmware table: any point's length byte
// fits in it; what follows is not read.
constexpr size_t kPointFileLimit = 0x100;

// What the first bytes of some data are.
enum class Start {
    None,          // nothing an opener of dumps knows
    Point,         // an entry point of a known kind
    Rsmb,          // the Windows raw SMBIOS header
    Cut,           // the data ends inside an anchor
    UnknownAnchor, // "_SM..." or "_DM..." of no known kind
};

bool is_prefix(const uint8_t *bytes, size_t n, const char *anchor) {
    const size_t len = std::strlen(anchor);
    return n < len && std::memcmp(bytes, anchor, n) == 0;
}

Start start_of(const uint8_t *b, size_t n, ep::Kind &kind) {
    if (ep::starts_with(b, n, ep::kSmbios3Anchor)) {
        kind = ep::Kind::Smbios3;
        return Start::Point;
    }
    if (ep::starts_with(b, n, ep::kSmbios2Anchor)) {
        kind = ep::Kind::Smbios2;
        return Start::Point;
    }
    if (ep::starts_with(b, n, ep::kLegacyAnchor)) {
        kind = ep::Kind::Legacy;
        return Start::Point;
    }
    const bool anchor_like =
        n >= 3 && (std::memcmp(b, "_SM", 3) == 0 || std::memcmp(b, "_DM", 3) == 0);
    if (anchor_like) {
        if (is_prefix(b, n, ep::kSmbios3Anchor) || is_prefix(b, n, ep::kSmbios2Anchor) ||
            is_prefix(b, n, ep::kLegacyAnchor))
            return Start::Cut;
        return Start::UnknownAnchor;
    }
    if (n >= 2 && b[ep::rsmb::kCallingMethod] <= 1 &&
        (b[ep::rsmb::kMajor] == 2 || b[ep::rsmb::kMajor] == 3))
        return Start::Rsmb;
    return Start::None;
}

// What an entry point says about its table.
struct Point {
    TableOrigin origin;
    uint32_t version = 0;
    uint64_t address = 0; // where the table starts (an offset in a dump)
    uint64_t length = 0;  // its size, or with `maximum` its largest size
    bool maximum = false;
};

// Versions that no SMBIOS release had, written by firmware into a _SM_ point:
// 2.31 and 2.33 (minor 0x1F and 0x21, decimal digits where a number belongs)
// are 2.3 tables, and 2.51 (0x33) tables are laid out as 2.6 ones (the UUID
// byte order above all). The _SM3_ point never had these.
void fix_version(Point &p) {
    const uint32_t declared = p.version;
    if (declared == VELTRAC_SMBIOS_VERSION(2, 31, 0) ||
        declared == VELTRAC_SMBIOS_VERSION(2, 33, 0))
        p.version = VELTRAC_SMBIOS_VERSION(2, 3, 0);
    else if (declared == VELTRAC_SMBIOS_VERSION(2, 51, 0))
        p.version = VELTRAC_SMBIOS_VERSION(2, 6, 0);
    if (p.version != declared) p.origin.declared_version = declared;
}

// Checks the point of `kind` at the start of the `n` bytes at `b`.
veltrac_status read_point(const uint8_t *b, size_t n, ep::Kind kind, unsigned flags, Point &p) {
    const bool force = (flags & VELTRAC_OPEN_FORCE) != 0;
    // SMBIOS 2.1 firmware commonly gives 0x1E for the 0x1F-byte point, and
    // Linux exports that many bytes of it: the last byte, the BCD revision
    // of its "_DMI_" part, is not needed to find the table.
    const size_t shortest =
        kind == ep::Kind::Smbios2 ? ep::smbios2::kShortestLength : ep::size_of(kind);
    if (n < shortest) return VELTRAC_ERR_TRUNCATED;
    unsigned faults = 0;
    size_t covered = shortest;
    if (kind != ep::Kind::Legacy) {
        const size_t length =
            b[kind == ep::Kind::Smbios3 ? ep::smbios3::kLength : ep::smbios2::kLength];
        if (length > n) return VELTRAC_ERR_TRUNCATED;
        if (length < shortest) {
            faults |= VELTRAC_FAULT_CHECKSUM;
        } else {
            covered = length;
        }
    }
    if (ep::checksum(b, covered) != 0) faults |= VELTRAC_FAULT_CHECKSUM;
    if (kind == ep::Kind::Smbios2) {
        const uint8_t *dmi = b + ep::smbios2::kIntermediate;
        if (std::memcmp(dmi, ep::kLegacyAnchor, 5) != 0) {
            if (!force) return VELTRAC_ERR_FORMAT;
            faults |= VELTRAC_FAULT_SIGNATURE;
        } else if (covered >= ep::smbios2::kIntermediate + ep::legacy::kSize &&
                   ep::checksum(dmi, ep::legacy::kSize) != 0) {
            // Checked where the point's length holds the whole part.
            faults |= VELTRAC_FAULT_CHECKSUM;
        }
    }
    if ((faults & VELTRAC_FAULT_CHECKSUM) != 0 && !force) return VELTRAC_ERR_CHECKSUM;

    const ep::Fields f = ep::read(kind, b);
    p.origin.faults |= faults;
    p.address = f.table_address;
    p.length = f.table_length;
    switch (kind) {
    case ep::Kind::Smbios3:
        p.origin.source = VELTRAC_SOURCE_SMBIOS3;
        p.version = VELTRAC_SMBIOS_VERSION(f.major, f.minor, f.doc_revision);
        p.maximum = true;
        break;
    case ep::Kind::Smbios2:
        p.origin.source = VELTRAC_SOURCE_SMBIOS2;
        p.version = VELTRAC_SMBIOS_VERSION(f.major, f.minor, 0);
        p.origin.declared_count = f.structures;
        if ((flags & VELTRAC_OPEN_NO_QUIRKS) == 0) fix_version(p);
        break;
    case ep::Kind::Legacy:
        p.origin.source = VELTRAC_SOURCE_LEGACY;
        p.version = VELTRAC_SMBIOS_VERSION(f.major, f.minor, 0);
        p.origin.declared_count = f.structures;
        break;
    }
    p.origin.declared_size = static_cast<size_t>(p.length);
    return VELTRAC_OK;
}

// Reads the Windows header at the start of the `n` bytes at `b`.
veltrac_status read_rsmb(const uint8_t *b, size_t n, Point &p) {
    if (n < ep::rsmb::kSize) return VELTRAC_ERR_TRUNCATED;
    p.origin.source = VELTRAC_SOURCE_RSMB;
    p.version = VELTRAC_SMBIOS_VERSION(b[ep::rsmb::kMajor], b[ep::rsmb::kMinor], 0);
    p.address = ep::rsmb::kSize;
    p.length = ep::read_le(b + ep::rsmb::kTableLength, 4);
    p.origin.declared_size = static_cast<size_t>(p.length);
    return VELTRAC_OK;
}

// Opens the table that `p` places in the `n` bytes at `b`; when `block`
// holds those bytes, the table takes it over.
veltrac_status open_located(const uint8_t *b, size_t n, Point &p, unsigned flags,
                            veltrac_table **out, OwnedBlock *block = nullptr) {
    const uint64_t size = n;
    const uint64_t offset = p.address < size ? p.address : size;
    const uint64_t available = size - offset;
    uint64_t length = p.length;
    if (length > available) {
        // A table whose largest size runs past the data ends with the data,
        // unless it starts past the data's end.
        const bool outside = !p.maximum || p.address >= size;
        if (outside) {
            if ((flags & VELTRAC_OPEN_FORCE) == 0) return VELTRAC_ERR_TRUNCATED;
            p.origin.faults |= VELTRAC_FAULT_OUTSIDE;
        }
        length = available;
    }
    p.origin.table_offset = static_cast<size_t>(offset);
    if (block != nullptr)
        return open_block(*block,
                          static_cast<size_t>(b - block->data) + static_cast<size_t>(offset),
                          static_cast<size_t>(length), p.version, flags, p.origin, out);
    return open_structures(b + offset, static_cast<size_t>(length), p.version, flags, p.origin,
                           out);
}

veltrac_status open_dump(const uint8_t *b, size_t n, unsigned flags, veltrac_table **out,
                         OwnedBlock *block = nullptr) {
    ep::Kind kind{};
    Point p;
    veltrac_status status = VELTRAC_OK;
    switch (start_of(b, n, kind)) {
    case Start::Point:
        status = read_point(b, n, kind, flags, p);
        break;
    case Start::Rsmb:
        status = read_rsmb(b, n, p);
        break;
    case Start::Cut:
        return VELTRAC_ERR_TRUNCATED;
    case Start::UnknownAnchor: {
        if ((flags & VELTRAC_OPEN_FORCE) == 0) return VELTRAC_ERR_FORMAT;
        TableOrigin raw;
        raw.faults = VELTRAC_FAULT_SIGNATURE;
        if (block != nullptr) return open_block(*block, 0, n, 0, flags, raw, out);
        return open_structures(b, n, 0, flags, raw, out);
    }
    case Start::None:
        return VELTRAC_ERR_FORMAT;
    }
    if (status != VELTRAC_OK) return status;
    return open_located(b, n, p, flags, out, block);
}

// A block from malloc, grown by realloc: a large block grows in place. A
// table opened from it takes the block (see OwnedBlock).
struct Buffer {
    OwnedBlock block;
    size_t size = 0;
    uint8_t *&data = block.data;
    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() { std::free(block.data); }
};

// Closes `fd` and keeps the errno of the fault before.
void close_keeping_errno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Reads `path` (a regular file, a pipe or a device) up to `limit` bytes.
// `over` says that more followed; reading stops one byte past the limit, so
// that an endless device ends at once. IO stores the failed call's errno in
// `error`, at once: nothing after it (a close, a release) can change it.
veltrac_status read_file(const char *path, size_t limit, Buffer &out, bool &over, int &error) {
    over = false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return VELTRAC_ERR_IO;
    }
    struct stat st {};
    size_t capacity = 65536;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<uint64_t>(st.st_size) > limit) {
            ::close(fd);
            over = true;
            return VELTRAC_OK;
        }
        // Room for one byte more, so that a file of the size expected
        // needs no growing to see its end, and for the two NULs that a
        // table taking the block puts behind its end.
        capacity = static_cast<size_t>(st.st_size) + 2;
    }
    if (capacity > limit + 2) capacity = limit + 2;
    out.data = static_cast<uint8_t *>(std::malloc(capacity));
    if (out.data == nullptr) {
        ::close(fd);
        return VELTRAC_ERR_MEMORY;
    }
    size_t used = 0;
    for (;;) {
        if (capacity - used < 2) {
            if (capacity > limit) {
                over = true;
                break;
            }
            const size_t grown = capacity <= (limit + 2) / 2 ? capacity * 2 : limit + 2;
            auto *data = static_cast<uint8_t *>(std::realloc(out.data, grown));
            if (data == nullptr) {
                ::close(fd);
                return VELTRAC_ERR_MEMORY;
            }
            out.data = data;
            capacity = grown;
        }
        const ssize_t got = ::read(fd, out.data + used, capacity - used);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            errno = error; // for the callers that read errno
            return VELTRAC_ERR_IO;
        }
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    out.size = used;
    out.block.capacity = capacity;
    return VELTRAC_OK;
}

// Bytes in memory: a dump when they start with an entry point (or what is
// taken for one), a raw table otherwise, as a file's are.
veltrac_status open_contents(const uint8_t *data, size_t size, unsigned flags,
                             veltrac_table **out) {
    ep::Kind kind{};
    if (start_of(data, size, kind) == Start::None)
        return open_structures(data, size, 0, flags, {}, out);
    return open_dump(data, size, flags, out);
}

// The file is read once, into the block the table keeps.
veltrac_status open_file(const char *path, uint32_t raw_version, unsigned flags,
                         veltrac_table **out, int &error) {
    Buffer file;
    bool over = false;
    const veltrac_status status = read_file(path, kFileLimit, file, over, error);
    if (status != VELTRAC_OK) return status;
    if (over) return VELTRAC_ERR_LIMIT;
    ep::Kind kind{};
    if (start_of(file.data, file.size, kind) == Start::None)
        return open_block(file.block, 0, file.size, raw_version, flags, {}, out);
    return open_dump(file.data, file.size, flags, out, &file.block);
}

// The firmware table of Linux: the entry point the firmware gave, checked
// by the kernel already, and the table it points to. The point's address is
// a physical one: DMI holds the table from its first byte.
veltrac_status open_directory(const char *directory, unsigned flags, veltrac_table **out,
                              int &error) {
    const std::string dir(directory);
    Buffer point;
    bool over = false;
    veltrac_status status =
        read_file((dir + "/smbios_entry_point").c_str(), kPointFileLimit, point, over, error);
    if (status != VELTRAC_OK) return status;
    Buffer table;
    status = read_file((dir + "/DMI").c_str(), VELTRAC_MAX_TABLE, table, over, error);
    if (status != VELTRAC_OK) return status;
    if (over) return VELTRAC_ERR_LIMIT;

    ep::Kind kind{};
    Point p;
    switch (start_of(point.data, point.size, kind)) {
    case Start::Point:
        status = read_point(point.data, point.size, kind, flags, p);
        break;
    case Start::Cut:
        return VELTRAC_ERR_TRUNCATED;
    case Start::Rsmb:
    case Start::UnknownAnchor:
    case Start::None: {
        if ((flags & VELTRAC_OPEN_FORCE) == 0) return VELTRAC_ERR_FORMAT;
        TableOrigin raw;
        raw.faults = VELTRAC_FAULT_SIGNATURE;
        return open_structures(table.data, table.size, 0, flags, raw, out);
    }
    }
    if (status != VELTRAC_OK) return status;
    p.address = 0;
    return open_located(table.data, table.size, p, flags, out, &table.block);
}

veltrac_status write_dump(const veltrac_table *table, uint8_t **out, size_t *size) {
    const veltrac_table_info &info = table->info;
    const uint32_t version = info.smbios_version;
    ep::Fields f;
    f.major = static_cast<uint8_t>(version >> 16);
    f.minor = static_cast<uint8_t>(version >> 8);
    f.doc_revision = static_cast<uint8_t>(version);
    f.table_address = ep::kDumpTableOffset;
    // An unknown version keeps its zeros: the point with no version, whose
    // table length is a maximum and fits any table.
    f.kind = version == 0 || f.major >= 3 ? ep::Kind::Smbios3 : ep::Kind::Smbios2;
    const size_t n = info.table_size;
    if (f.kind == ep::Kind::Smbios2) {
        // Its table length is a word. Each structure takes 6 bytes at
        // least, so that the structure count fits its word as well.
        if (n > UINT16_MAX) return VELTRAC_ERR_LIMIT;
        f.doc_revision = 0;
        f.structures = static_cast<uint16_t>(table->entries.size());
        size_t largest = 0;
        for (const veltrac_table::Entry &e : table->entries) {
            const size_t whole = table->bytes[e.offset + 1] + size_t{e.strings_size};
            if (whole > largest) largest = whole;
        }
        f.max_structure_size = static_cast<uint16_t>(largest < UINT16_MAX ? largest : UINT16_MAX);
    }
    // n is at most VELTRAC_MAX_TABLE: it fits the point's 32-bit length.
    f.table_length = static_cast<uint32_t>(n);
    const size_t total = ep::kDumpTableOffset + n;
    auto *block = static_cast<uint8_t *>(std::calloc(total, 1));
    if (block == nullptr) return VELTRAC_ERR_MEMORY;
    ep::write(f, block);
    if (n != 0) std::memcpy(block + ep::kDumpTableOffset, table->bytes.data(), n);
    *out = block;
    *size = total;
    return VELTRAC_OK;
}

// The running machine's table where sysfs does not export it (older
// kernels, some containers): the entry point is found in physical memory,
// read through a memory device such as /dev/mem, as firmware left it.
//  - an EFI system table file names the point's address on a line
//    "SMBIOS3=0x..." (the 64-bit point, preferred) or "SMBIOS=0x...". When
//    the file exists it decides: without such a line, or with a point that
//    does not hold, the memory is not scanned;
//  - without it, the BIOS area 0xF0000-0xFFFFF is scanned on 16-byte
//    boundaries for "_SM3_", "_SM_" and "_DMI_", in that order at each
//    boundary; the first point that holds gives the table;
//  - the table is read from memory at the physical address the point gives
//    (a _SM3_ length is a maximum: the read may end early).
constexpr uint64_t kBiosArea = 0xF0000;
constexpr size_t kBiosAreaSize = 0x10000;
// Room for the longest entry point.
constexpr size_t kPointRoom = 0x20;

// Reads up to `size` bytes at `address` of the open memory file into `to`
// (`got` of them: fewer where the file ends, and what lies past its end
// keeps what `to` held). IO leaves errno set.
veltrac_status read_memory(int fd, uint64_t address, uint8_t *to, size_t size, size_t &got) {
    got = 0;
    if (address > static_cast<uint64_t>(INT64_MAX) - size) return VELTRAC_ERR_FORMAT;
    while (got < size) {
        const ssize_t n = ::pread(fd, to + got, size - got, static_cast<off_t>(address + got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return VELTRAC_ERR_IO;
        }
        got += static_cast<size_t>(n);
    }
    return VELTRAC_OK;
}

// Opens the table that the point of `kind` in the `n` bytes at `b` places
// in memory.
veltrac_status open_in_memory(int fd, const uint8_t *b, size_t n, ep::Kind kind, unsigned flags,
                              veltrac_table **out) {
    Point p;
    veltrac_status status = read_point(b, n, kind, flags, p);
    if (status != VELTRAC_OK) return status;
    if (p.length > VELTRAC_MAX_TABLE) return VELTRAC_ERR_LIMIT;
    Buffer table;
    const size_t length = static_cast<size_t>(p.length);
    table.data = static_cast<uint8_t *>(std::malloc(length + 2));
    if (table.data == nullptr) return VELTRAC_ERR_MEMORY;
    table.block.capacity = length + 2;
    size_t got = 0;
    status = read_memory(fd, p.address, table.data, length, got);
    // A _SM3_ length is a maximum that may reach past what the memory
    // device lets be read: the table is what could be read before that.
    if (status != VELTRAC_OK && !(status == VELTRAC_ERR_IO && p.maximum && got != 0)) return status;
    if (got < length && !p.maximum) {
        if ((flags & VELTRAC_OPEN_FORCE) == 0) return VELTRAC_ERR_TRUNCATED;
        p.origin.faults |= VELTRAC_FAULT_OUTSIDE;
    }
    // The table's physical address is where it lies in the memory read.
    p.origin.table_offset = static_cast<size_t>(p.address);
    return open_block(table.block, 0, got, p.version, flags, p.origin, out);
}

// The kind of the point whose anchor starts the 16 bytes at `b`.
bool anchor_at(const uint8_t *b, ep::Kind &kind) {
    if (std::memcmp(b, ep::kSmbios3Anchor, 5) == 0) {
        kind = ep::Kind::Smbios3;
    } else if (std::memcmp(b, ep::kSmbios2Anchor, 4) == 0) {
        kind = ep::Kind::Smbios2;
    } else if (std::memcmp(b, ep::kLegacyAnchor, 5) == 0) {
        kind = ep::Kind::Legacy;
    } else {
        return false;
    }
    return true;
}

// The address an EFI system table file gives, or false when it names none.
bool efi_address(const std::string &systab, uint64_t &address) {
    bool found = false;
    for (const char *key : {"SMBIOS3=", "SMBIOS="}) {
        const size_t keylen = std::strlen(key);
        for (size_t at = 0; at < systab.size() && !found;) {
            size_t end = systab.find('\n', at);
            if (end == std::string::npos) end = systab.size();
            if (systab.compare(at, keylen, key) == 0) {
                const std::string value = systab.substr(at + keylen, end - at - keylen);
                char *stop = nullptr;
                errno = 0;
                const unsigned long long v = std::strtoull(value.c_str(), &stop, 0);
                if (errno == 0 && stop != value.c_str() && (*stop == '\0' || *stop == ' ')) {
                    address = v;
                    found = true;
                }
            }
            at = end + 1;
        }
        if (found) return true;
    }
    return false;
}

veltrac_status open_machine(const veltrac_machine_paths &paths, unsigned flags,
                            veltrac_table **out) {
    // A step whose file is absent gives way to the next; the first other
    // failure is what a run that finds nothing reports.
    veltrac_status failure = VELTRAC_OK;
    int failure_errno = 0;
    const auto failed = [&](veltrac_status status) {
        if (failure == VELTRAC_OK && !(status == VELTRAC_ERR_IO && errno == ENOENT)) {
            failure = status;
            failure_errno = errno;
        }
    };
    const auto result = [&](veltrac_status fallback) {
        if (failure == VELTRAC_OK) return fallback;
        errno = failure_errno;
        return failure;
    };
    if (paths.sysfs_directory != nullptr) {
        int ignored = 0; // errno still tells, as the machine opener reports it
        const veltrac_status status = open_directory(paths.sysfs_directory, flags, out, ignored);
        if (status == VELTRAC_OK) return status;
        failed(status);
    }
    if (paths.memory == nullptr) {
        errno = ENOENT;
        return result(VELTRAC_ERR_IO);
    }
    Buffer systab;
    bool over = false;
    bool efi = false;
    if (paths.efi_systab != nullptr) {
        int ignored = 0;
        const veltrac_status status = read_file(paths.efi_systab, 0x10000, systab, over, ignored);
        if (status == VELTRAC_OK) {
            efi = true;
        } else {
            failed(status);
        }
    }
    const int fd = ::open(paths.memory, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed(VELTRAC_ERR_IO);
        return result(VELTRAC_ERR_IO);
    }
    struct Closer {
        int fd;
        ~Closer() { close_keeping_errno(fd); }
    } closer{fd};
    uint8_t point[kPointRoom] = {}; // zeros past the memory's end
    size_t got = 0;
    if (efi) {
        uint64_t address = 0;
        const std::string text(reinterpret_cast<const char *>(systab.data), systab.size);
        if (!efi_address(text, address)) return result(VELTRAC_ERR_FORMAT);
        veltrac_status status = read_memory(fd, address, point, sizeof point, got);
        if (status != VELTRAC_OK) return result(status);
        ep::Kind kind{};
        if (!anchor_at(point, kind)) return result(VELTRAC_ERR_FORMAT);
        status = open_in_memory(fd, point, sizeof point, kind, flags, out);
        return status == VELTRAC_OK ? status : result(status);
    }
    std::vector<uint8_t> area(kBiosAreaSize);
    const veltrac_status status = read_memory(fd, kBiosArea, area.data(), area.size(), got);
    if (status != VELTRAC_OK) return result(status);
    veltrac_status first = VELTRAC_ERR_FORMAT;
    for (size_t at = 0; at + kPointRoom <= area.size(); at += 16) {
        ep::Kind kind{};
        if (!anchor_at(area.data() + at, kind)) continue;
        const veltrac_status s = open_in_memory(fd, area.data() + at, kPointRoom, kind, flags, out);
        if (s == VELTRAC_OK) return s;
        if (first == VELTRAC_ERR_FORMAT) first = s;
    }
    return result(first);
}

} // namespace

} // namespace veltrac

extern "C" veltrac_status veltrac_open_dump(const void *bytes, size_t size, unsigned flags,
                                            veltrac_table **out) {
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    if (bytes == nullptr && size != 0) return VELTRAC_ERR_ARGUMENT;
    try {
        return veltrac::open_dump(static_cast<const uint8_t *>(bytes), size, flags, out);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

namespace {

// The openers that read files: `error` receives the errno of a failed read
// (0 for every other outcome), and errno holds it too, as 1.1 promised.
template <class Open>
veltrac_status open_reading(const char *name, veltrac_table **out, int *error, Open open) {
    if (error != nullptr) *error = 0;
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    if (name == nullptr) return VELTRAC_ERR_ARGUMENT;
    int failed = 0;
    veltrac_status status;
    try {
        status = open(failed);
    } catch (...) {
        status = VELTRAC_ERR_MEMORY;
    }
    if (status != VELTRAC_ERR_IO) return status;
    if (error != nullptr) *error = failed;
    errno = failed;
    return status;
}

constexpr const char *kSystemDirectory = "/sys/firmware/dmi/tables";

} // namespace

extern "C" veltrac_status veltrac_open_bytes(const void *bytes, size_t size, unsigned flags,
                                             veltrac_table **out) {
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    if (bytes == nullptr && size != 0) return VELTRAC_ERR_ARGUMENT;
    // A file holds at most this much; the same bytes in memory are no larger.
    if (size > veltrac::kFileLimit) return VELTRAC_ERR_LIMIT;
    try {
        return veltrac::open_contents(static_cast<const uint8_t *>(bytes), size, flags, out);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" veltrac_status veltrac_open_file_version(const char *path, uint32_t smbios_version,
                                                    unsigned flags, veltrac_table **out) {
    return open_reading(path, out, nullptr, [&](int &failed) {
        return veltrac::open_file(path, smbios_version, flags, out, failed);
    });
}

extern "C" veltrac_status veltrac_open_file(const char *path, unsigned flags, veltrac_table **out) {
    return veltrac_open_file_errno(path, flags, out, nullptr);
}

extern "C" veltrac_status veltrac_open_directory(const char *directory, unsigned flags,
                                                 veltrac_table **out) {
    return veltrac_open_directory_errno(directory, flags, out, nullptr);
}

extern "C" veltrac_status veltrac_open_system(unsigned flags, veltrac_table **out) {
    return veltrac_open_directory_errno(kSystemDirectory, flags, out, nullptr);
}

extern "C" veltrac_status veltrac_open_file_errno(const char *path, unsigned flags,
                                                  veltrac_table **out, int *error) {
    return open_reading(path, out, error, [&](int &failed) {
        return veltrac::open_file(path, 0, flags, out, failed);
    });
}

extern "C" veltrac_status veltrac_open_directory_errno(const char *directory, unsigned flags,
                                                       veltrac_table **out, int *error) {
    return open_reading(directory, out, error, [&](int &failed) {
        return veltrac::open_directory(directory, flags, out, failed);
    });
}

extern "C" veltrac_status veltrac_open_system_errno(unsigned flags, veltrac_table **out,
                                                    int *error) {
    return veltrac_open_directory_errno(kSystemDirectory, flags, out, error);
}

extern "C" veltrac_status veltrac_open_machine(const veltrac_machine_paths *paths, unsigned flags,
                                               veltrac_table **out) {
    if (out == nullptr) return VELTRAC_ERR_ARGUMENT;
    *out = nullptr;
    static const veltrac_machine_paths kDefault = {"/sys/firmware/dmi/tables",
                                                   "/sys/firmware/efi/systab", "/dev/mem"};
    try {
        return veltrac::open_machine(paths != nullptr ? *paths : kDefault, flags, out);
    } catch (...) {
        return VELTRAC_ERR_MEMORY;
    }
}

extern "C" veltrac_status veltrac_write_dump(const veltrac_table *table, uint8_t **out,
                                             size_t *size) {
    if (out != nullptr) *out = nullptr;
    if (size != nullptr) *size = 0;
    if (table == nullptr || out == nullptr || size == nullptr) return VELTRAC_ERR_ARGUMENT;
    return veltrac::write_dump(table, out, size);
}
