// SPDX-License-Identifier: MIT
#include "input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veltrac::tool {

namespace {

constexpr const char *kFirmwareDirectory = "/sys/firmware/dmi/tables";
constexpr const char *kEfiSystab = "/sys/firmware/efi/systab";
constexpr const char *kMemory = "/dev/mem";

// Dumps in the common layout hold the table at this offset, behind the
// entry point: a dump of the largest table the library opens is this much
// larger than the table.
constexpr size_t kDumpTableOffset = 0x20;
// failure prints this in whole MiB, so the extra 0x20 bytes drop out of the message: with the 256
// MiB table limit the help text gives, (268435456 + 32) >> 20 is 256.
constexpr size_t kInputLimit = VELTRAC_MAX_TABLE + kDumpTableOffset;

// The format attribute lets the compiler check the arguments of each call against its format
// string.
std::string printf_string(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Sized to the text, so that a message naming a long path is never cut.
std::string printf_string(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf consumes the list it is given, so the writing pass needs a copy taken before the
    // measuring pass runs.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminating NUL, which lands on the string's own terminator. For
    // "%u.%u" with 3 and 2, n is 3 and the text "3.2". A negative n, an encoding error, gives an
    // empty string.
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    return line;
}

bool is_stdin(const Source &s) { return s.argument == "-"; }

std::string from_environment(const char *name, const char *otherwise) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

// One line for a failed open.
std::string failure(const Source &s, veltrac_status status, int error, bool force) {
    // The hint is left out once --force is on, since it would suggest what the user has already
    // done.
    const char *forcible = force ? "" : " (--force decodes it anyway)";
    switch (status) {
    case VELTRAC_ERR_IO: {
        std::string line = s.name + ": " + std::strerror(error);
        // The hint about root fits the machine's table only; a file or standard input with the
        // same error gets just the system's text.
        if (is_machine(s) && (error == EACCES || error == EPERM))
            line += " (reading the firmware table needs root)";
        return line;
    }
    case VELTRAC_ERR_MEMORY:
        return s.name + ": out of memory";
    case VELTRAC_ERR_LIMIT:
        return printf_string("%s: larger than %zu MiB, the largest input veltrac reads",
                             s.name.c_str(), kInputLimit >> 20);
    case VELTRAC_ERR_CHECKSUM:
        return s.name + ": the entry point's checksum is wrong" + forcible;
    case VELTRAC_ERR_FORMAT:
        return s.name + ": unknown or damaged entry point" +
               (force ? "" : " (--force reads what it can)");
    case VELTRAC_ERR_TRUNCATED:
        return s.name + ": the data ends inside the entry point or before the table it gives" +
               (force ? "" : " (--force decodes what there is)");
    default:
        return s.name + ": " + veltrac_strerror(status);
    }
}

const char *anchor_of(veltrac_source source) {
    switch (source) {
    case VELTRAC_SOURCE_SMBIOS3:
        return "_SM3_";
    case VELTRAC_SOURCE_SMBIOS2:
        return "_SM_";
    case VELTRAC_SOURCE_LEGACY:
        return "_DMI_";
    default:
        return "";
    }
}

std::string version_of(const veltrac_table_info &info) {
    // The version packs one number a byte: 0x030200 gives major 3 and minor 2. The lowest byte is
    // shown for an SMBIOS 3 entry point only, so the same value reads "3.2.0" there and "3.2"
    // elsewhere.
    const unsigned major = (info.smbios_version >> 16) & 0xFF;
    const unsigned minor = (info.smbios_version >> 8) & 0xFF;
    if (info.source == VELTRAC_SOURCE_SMBIOS3)
        return printf_string("%u.%u.%u", major, minor, info.smbios_version & 0xFF);
    return printf_string("%u.%u", major, minor);
}

} // namespace

Source source_of(const std::string &argument) {
    // The argument keeps "-" because is_stdin tests for it; only the name shown in messages
    // changes.
    return {argument, argument == "-" ? "standard input" : argument};
}

bool is_machine(const Source &s) { return s.argument.empty(); }

void machine_paths(bool no_sysfs, const std::string &memory, Reading &r) {
    r.sysfs = no_sysfs ? "" : from_environment("VELTRAC_SYSFS_DMI_DIR", kFirmwareDirectory);
    r.efi_systab = from_environment("VELTRAC_EFI_SYSTAB", kEfiSystab);
    r.memory = !memory.empty() ? memory : from_environment("VELTRAC_DEV_MEM", kMemory);
}

Source machine_source(const Reading &r) { return {"", r.sysfs.empty() ? r.memory : r.sysfs}; }

void files_of(const Source &s, std::vector<struct stat> &files) {
    struct stat st {};
    if (is_stdin(s)) {
        // Redirected input has no path here, but its descriptor still leads to the file, so
        // `veltrac -o f - < f` can be recognised by Output::check_not_input.
        if (::fstat(STDIN_FILENO, &st) == 0) files.push_back(st);
    } else if (is_machine(s)) {
        // Both files count as inputs of the machine source, and one that stat cannot reach does
        // not keep the other from being listed.
        for (const char *file : {"/DMI", "/smbios_entry_point"})
            if (::stat((s.name + file).c_str(), &st) == 0) files.push_back(st);
    } else if (::stat(s.argument.c_str(), &st) == 0) {
        files.push_back(st);
    }
}

bool open_source(const Source &s, const Reading &r, Opened &opened, std::string &error,
                 int *io_errno) {
    const bool force = r.force;
    // A table cut inside a structure keeps its whole structures; the cut is
    // named below.
    const unsigned flags = VELTRAC_OPEN_PARTIAL | (force ? VELTRAC_OPEN_FORCE : 0u) |
                           (r.no_quirks ? VELTRAC_OPEN_NO_QUIRKS : 0u);
    veltrac_status status = VELTRAC_OK;
    errno = 0;
    if (is_machine(s)) {
        const veltrac_machine_paths paths = {r.sysfs.empty() ? nullptr : r.sysfs.c_str(),
                                             r.efi_systab.c_str(), r.memory.c_str()};
        status = veltrac_open_machine(&paths, flags, &opened.table);
    } else {
        // Standard input is read as every file is, by the library: capped,
        // pipes included, a dump told from a raw table by its first bytes,
        // read once into the table's own storage.
        status = veltrac_open_file_version(is_stdin(s) ? "/dev/stdin" : s.argument.c_str(),
                                           r.raw_version, flags, &opened.table);
    }
    if (io_errno != nullptr) *io_errno = status == VELTRAC_ERR_IO ? errno : 0;
    if (status != VELTRAC_OK) {
        error = failure(s, status, errno, force);
        return false;
    }

    veltrac_table_info info{};
    veltrac_table_get_info(opened.table, &info);
    const auto note = [&](const char *what) {
        opened.notes.push_back(s.name + ": " + what + " (decoding anyway: --force)");
    };
    if ((info.faults & VELTRAC_FAULT_CHECKSUM) != 0) note("the entry point's checksum is wrong");
    if ((info.faults & VELTRAC_FAULT_SIGNATURE) != 0)
        note(info.source == VELTRAC_SOURCE_RAW
                 ? "unknown entry point signature, read as a raw table"
                 : "the entry point's signature is damaged");
    if ((info.faults & VELTRAC_FAULT_OUTSIDE) != 0)
        note("the table runs past the end of the data; decoding the part there is");
    const bool cut = (info.faults & VELTRAC_FAULT_CUT) != 0;
    const bool damaged = (info.faults & VELTRAC_FAULT_DAMAGED) != 0;
    if (cut || damaged) {
        opened.cut =
            printf_string(cut ? "the table ends inside a structure at offset 0x%zx"
                              : "the structure at offset 0x%zx of the table has a length below 4",
                          info.table_size);
        opened.kept = printf_string("decoding the %zu whole structure%s before it",
                                    info.structure_count, info.structure_count == 1 ? "" : "s");
    }
    if (info.structure_count == 0) {
        const char *why = damaged ? "not an SMBIOS table: its first structure's length is below 4"
                          : cut   ? "not an SMBIOS table: the data ends inside its first structure"
                                  : "no SMBIOS structure in it";
        error = s.name + ": " + why;
        veltrac_close(opened.table);
        opened.table = nullptr;
        return false;
    }
    return true;
}

std::string describe(const Source &s, const veltrac_table *table) {
    veltrac_table_info info{};
    veltrac_table_get_info(table, &info);
    std::string what;
    if (is_machine(s)) {
        what = info.source == VELTRAC_SOURCE_RAW
                   ? std::string("firmware table")
                   : "SMBIOS " + version_of(info) + " firmware table (" + anchor_of(info.source) +
                         " entry point)";
    } else if (info.source == VELTRAC_SOURCE_RAW) {
        what = "raw structure table";
    } else if (info.source == VELTRAC_SOURCE_RSMB) {
        what = printf_string("SMBIOS %s Windows raw SMBIOS data, table at 0x%zx",
                             version_of(info).c_str(), info.table_offset);
    } else {
        what = printf_string("SMBIOS %s entry point (%s), table at 0x%zx", version_of(info).c_str(),
                             anchor_of(info.source), info.table_offset);
    }
    what += printf_string(", %zu bytes", info.table_size);
    // The declared size is shown only where it is nonzero and differs from what was read. An
    // SMBIOS 3 entry point holds a maximum rather than an exact size, hence "allows" instead of
    // "gives".
    if (info.declared_size != 0 && info.declared_size != info.table_size)
        what +=
            printf_string(info.source == VELTRAC_SOURCE_SMBIOS3 ? " (the entry point allows %zu)"
                                                                : " (the entry point gives %zu)",
                          info.declared_size);
    what += printf_string(", %zu structure%s", info.structure_count,
                          info.structure_count == 1 ? "" : "s");
    // As with the size, a count of 0 is taken as none declared, and a matching count is not
    // repeated.
    if (info.declared_count != 0 && info.declared_count != info.structure_count)
        what += printf_string(" (the entry point counts %zu)", info.declared_count);
    return s.name + ": " + what;
}

} // namespace veltrac::tool
