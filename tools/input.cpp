#include "input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "entry_point.hpp"
#include "structures.hpp"

namespace veltrac::tool {

namespace ep = veltrac::entry_point;

namespace {

// Files larger than this cannot hold a table the library takes (its length
// is a 32-bit count).
constexpr uint64_t kLargestFile = UINT32_MAX;

std::string printf_string(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Sized to the text, so that a message naming a long path is never cut.
std::string printf_string(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    return line;
}

// Reads the whole file; on failure returns false with errno set.
bool read_file(const std::string &path, std::vector<uint8_t> &bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    size_t expected = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) <= kLargestFile)
        expected = static_cast<size_t>(st.st_size);
    // Read straight into the vector, with room for one byte more than the
    // size expected so that a file of that size needs no growing.
    size_t used = 0;
    bytes.resize(expected + 1);
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > kLargestFile) {
                ::close(fd);
                errno = EFBIG;
                return false;
            }
            bytes.resize(bytes.size() + 65536);
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    ::close(fd);
    return true;
}

// The first bytes of an unknown signature, printable.
std::string signature_of(const std::vector<uint8_t> &file) {
    std::string s;
    for (size_t i = 0; i < file.size() && i < 5; ++i) {
        const uint8_t c = file[i];
        if (c >= 0x21 && c < 0x7F && c != '"' && c != '\\') {
            s.push_back(static_cast<char>(c));
        } else {
            s += printf_string("\\x%02x", c);
        }
    }
    return s;
}

const char *anchor_of(ep::Kind kind) {
    switch (kind) {
    case ep::Kind::Legacy:
        return ep::kLegacyAnchor;
    case ep::Kind::Smbios2:
        return ep::kSmbios2Anchor;
    case ep::Kind::Smbios3:
        return ep::kSmbios3Anchor;
    }
    return "";
}

std::string version_of(const ep::Fields &f) {
    if (f.kind == ep::Kind::Smbios3)
        return printf_string("%u.%u.%u", f.major, f.minor, f.doc_revision);
    return printf_string("%u.%u", f.major, f.minor);
}

bool detect(const std::vector<uint8_t> &file, ep::Kind &kind) {
    const uint8_t *b = file.data();
    const size_t n = file.size();
    if (ep::starts_with(b, n, ep::kSmbios3Anchor)) {
        kind = ep::Kind::Smbios3;
    } else if (ep::starts_with(b, n, ep::kSmbios2Anchor)) {
        kind = ep::Kind::Smbios2;
    } else if (ep::starts_with(b, n, ep::kLegacyAnchor)) {
        kind = ep::Kind::Legacy;
    } else {
        return false;
    }
    return true;
}

// Collects faults: each is an error, or with --force a note and the
// decoding goes on.
class Faults {
public:
    Faults(bool force, Input &in, std::string &error) : force_(force), in_(in), error_(error) {}

    // Returns true when decoding may go on past `what`.
    bool report(std::string what) {
        if (!force_) {
            error_ = in_.name + ": " + what;
            return false;
        }
        in_.overridden.push_back(in_.name + ": " + what + " (decoding anyway: --force)");
        return true;
    }
    // A fault that leaves nothing to decode, --force or not.
    bool fatal(std::string what) {
        error_ = in_.name + ": " + what;
        return false;
    }

private:
    bool force_;
    Input &in_;
    std::string &error_;
};

// Checks the point of `kind` at the start of `file`; on success `fields`
// holds what it says.
bool check_point(const std::vector<uint8_t> &file, ep::Kind kind, Faults &faults,
                 ep::Fields &fields) {
    const size_t size = ep::size_of(kind);
    if (file.size() < size)
        return faults.fatal(printf_string("the %s entry point is cut short (%zu of %zu bytes)",
                                          anchor_of(kind), file.size(), size));
    // The checksum covers the length the point gives itself.
    size_t covered = size;
    if (kind != ep::Kind::Legacy) {
        const bool is3 = kind == ep::Kind::Smbios3;
        const size_t length = file[is3 ? ep::smbios3::kLength : ep::smbios2::kLength];
        const size_t shortest = is3 ? ep::smbios3::kSize : ep::smbios2::kShortestLength;
        if (length < shortest) {
            if (!faults.report(printf_string("entry point length 0x%02zx is shorter than 0x%02zx",
                                             length, size)))
                return false;
        } else if (length > file.size()) {
            if (!faults.report(printf_string(
                    "entry point length 0x%02zx runs past the end of the file (%zu bytes)", length,
                    file.size())))
                return false;
        } else {
            covered = length;
        }
    }
    const uint8_t sum = ep::checksum(file.data(), covered);
    if (sum != 0 &&
        !faults.report(printf_string("entry point checksum is wrong (0x%02x, expected 0x00)", sum)))
        return false;
    if (kind == ep::Kind::Smbios2) {
        const uint8_t *dmi = file.data() + ep::smbios2::kIntermediate;
        if (std::memcmp(dmi, ep::kLegacyAnchor, 5) != 0) {
            if (!faults.report(printf_string("no intermediate anchor %s at 0x%02zx",
                                             ep::kLegacyAnchor, ep::smbios2::kIntermediate)))
                return false;
        } else {
            const uint8_t dmi_sum = ep::checksum(dmi, ep::legacy::kSize);
            if (dmi_sum != 0 &&
                !faults.report(printf_string(
                    "intermediate entry point checksum is wrong (0x%02x, expected 0x00)", dmi_sum)))
                return false;
        }
    }
    fields = ep::read(kind, file.data());
    return true;
}

// Every table must end with the closing NUL of its last string set.
bool check_complete(const std::vector<uint8_t> &table, Faults &faults) {
    const Span last = last_structure(table);
    if (!last.cut) return true;
    return faults.report(
        printf_string("the table ends inside a structure (type %u at offset 0x%zx, %zu bytes)",
                      last.type, last.offset, table.size()));
}

} // namespace

bool find_table(const std::string &name, std::vector<uint8_t> file, bool force, Input &in,
                std::string &error) {
    in.name = name;
    Faults faults(force, in, error);
    if (file.empty()) return faults.fatal("the file is empty");

    ep::Kind kind{};
    if (!detect(file, kind)) {
        const bool anchor_like = ep::starts_with(file.data(), file.size(), "_SM") ||
                                 ep::starts_with(file.data(), file.size(), "_DM");
        if (anchor_like &&
            !faults.report("unknown entry point signature \"" + signature_of(file) + "\""))
            return false;
        in.description = printf_string("raw structure table, %zu bytes", file.size());
        in.table = std::move(file);
        return check_complete(in.table, faults);
    }

    ep::Fields f;
    if (!check_point(file, kind, faults, f)) return false;
    const uint64_t size = file.size();
    if (f.table_length == 0) return faults.fatal("the entry point gives a table of 0 bytes");
    if (f.table_address >= size)
        return faults.fatal(printf_string("table at 0x%" PRIx64
                                          " lies past the end of the file (%" PRIu64 " bytes)",
                                          f.table_address, size));
    uint64_t length = f.table_length;
    if (length > size - f.table_address) {
        if (!faults.report(printf_string("table at 0x%" PRIx64 " with %" PRIu64
                                         " bytes runs past the end of the file (%" PRIu64 " bytes)",
                                         f.table_address, length, size)))
            return false;
        length = size - f.table_address;
    }
    const auto from = file.begin() + static_cast<std::ptrdiff_t>(f.table_address);
    in.table.assign(from, from + static_cast<std::ptrdiff_t>(length));
    // The 64-bit point gives only a maximum: its End-of-Table structure
    // ends the table.
    if (kind == ep::Kind::Smbios3) in.table = up_to_end_of_table(in.table);
    in.description =
        printf_string("SMBIOS %s entry point (%s), table at 0x%" PRIx64 ", %zu bytes",
                      version_of(f).c_str(), anchor_of(kind), f.table_address, in.table.size());
    return check_complete(in.table, faults);
}

bool read_dump(const std::string &path, bool force, Input &in, std::string &error) {
    std::vector<uint8_t> file;
    if (!read_file(path, file)) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return find_table(path, std::move(file), force, in, error);
}

bool read_firmware(const std::string &directory, bool force, Input &in, std::string &error) {
    in.name = directory + "/DMI";
    std::vector<uint8_t> table;
    if (!read_file(in.name, table)) {
        error = in.name + ": " + std::strerror(errno) + " (reading the firmware table needs root)";
        return false;
    }
    Faults faults(force, in, error);
    if (table.empty()) return faults.fatal("the file is empty");

    // The entry point beside the table tells its version; the kernel has
    // checked it already, and the table is usable without it.
    std::vector<uint8_t> point;
    const std::string point_path = directory + "/smbios_entry_point";
    ep::Kind kind{};
    in.description = "firmware table";
    if (!read_file(point_path, point)) {
        in.description += printf_string(" (%s: %s)", point_path.c_str(), std::strerror(errno));
    } else if (!detect(point, kind) || point.size() < ep::size_of(kind)) {
        in.description += " (" + point_path + ": unknown entry point)";
    } else {
        const ep::Fields f = ep::read(kind, point.data());
        in.description = printf_string("SMBIOS %s firmware table (%s entry point)",
                                       version_of(f).c_str(), anchor_of(kind));
        if (kind == ep::Kind::Smbios3) table = up_to_end_of_table(table);
    }
    in.table = std::move(table);
    in.description += printf_string(", %zu bytes", in.table.size());
    return check_complete(in.table, faults);
}

} // namespace veltrac::tool
