// SPDX-License-Identifier: MIT
// veltrac: decodes an SMBIOS structure table, from a file (a raw table or a
// dump that starts with an entry point), from standard input or from the
// running machine, and prints it as text, JSON or XML, one value of it, or
// the table as a dump. Everything it knows of SMBIOS comes from the
// library's public interfaces, veltrac.h and veltrac_table.h.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dmi_id.hpp"
#include "input.hpp"
#include "options.hpp"
#include "output.hpp"
#include "pretty.hpp"
#include "query.hpp"
#include "select.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

// The text writer's flags of the layouts the tool prints besides its own.
#ifndef VELTRAC_WRITE_DMIDECODE
#define VELTRAC_WRITE_DMIDECODE 0x8u
#endif
#ifndef VELTRAC_WRITE_UNDECODED
#define VELTRAC_WRITE_UNDECODED 0x10u
#endif

namespace {

using namespace veltrac::tool;

// The reader of the output went away (a closed pipe): the tool ends as cat
// and dmidecode do, by SIGPIPE and without a word, whatever disposition of
// the signal it inherited. SIGPIPE is ignored while the tool runs so that
// a temporary output file is always removed first.
[[noreturn]] void end_by_sigpipe(Output &out) {
    out.abandon();
    signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr);
    raise(SIGPIPE);
    std::_Exit(1);
}

// Output::write, ending the tool by SIGPIPE when the reader is gone.
bool emit(Output &out, std::string_view data, std::string &error) {
    if (out.write(data, error)) return true;
    if (errno == EPIPE) end_by_sigpipe(out);
    return false;
}

// The sink of a streamed document: each piece goes to the output as it
// comes. `skip` drops the document's first bytes (--json-lines puts its own
// first).
struct Stream {
    Output &out;
    std::string error;
    bool failed = false;
    size_t skip = 0;
};

int to_output(void *context, const char *data, size_t size) {
    auto &s = *static_cast<Stream *>(context);
    if (s.skip != 0) {
        const size_t dropped = s.skip < size ? s.skip : size;
        s.skip -= dropped;
        data += dropped;
        size -= dropped;
        if (size == 0) return 0;
    }
    if (emit(s.out, {data, size}, s.error)) return 0;
    s.failed = true;
    return 1;
}

void say(const std::string &line) { std::fprintf(stderr, "veltrac: %s\n", line.c_str()); }

// Running out of memory in the tool itself: one line, written from storage
// set aside beforehand, as nothing may be allocated any more (not even the
// exception that would carry the news). The line names the input once it is
// known.
constexpr size_t kOutOfMemoryRoom = 4096 + 64;
char out_of_memory_line[kOutOfMemoryRoom] = "veltrac: out of memory\n";
size_t out_of_memory_length = std::strlen(out_of_memory_line);
// Where standard error is while the library's own line is silenced.
int standard_error = STDERR_FILENO;

void out_of_memory_names(const std::string &input) {
    static constexpr char kHead[] = "veltrac: ";
    static constexpr char kTail[] = ": out of memory\n";
    const size_t room = kOutOfMemoryRoom - (sizeof kHead - 1) - (sizeof kTail - 1);
    const size_t n = input.size() < room ? input.size() : room;
    char *p = out_of_memory_line;
    std::memcpy(p, kHead, sizeof kHead - 1);
    p += sizeof kHead - 1;
    std::memcpy(p, input.data(), n);
    p += n;
    std::memcpy(p, kTail, sizeof kTail - 1);
    out_of_memory_length = static_cast<size_t>(p - out_of_memory_line) + sizeof kTail - 1;
}

[[noreturn]] void out_of_memory() {
    discard_temporary_file();
    size_t done = 0;
    while (done < out_of_memory_length) {
        const ssize_t n =
            ::write(standard_error, out_of_memory_line + done, out_of_memory_length - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::_exit(1);
}

// The library's 1.0 entry point says on standard error itself that memory
// ran out; the tool says it once, naming the input, so the library's line is
// sent to /dev/null while it runs.
char *xml_document(const uint8_t *bytes, uint32_t size) {
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int null = saved < 0 ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        standard_error = saved;
        ::dup2(null, STDERR_FILENO);
    }
    char *doc = decodeSMBIOS2XML(bytes, size, nullptr, nullptr);
    if (null >= 0) {
        ::dup2(saved, STDERR_FILENO);
        standard_error = STDERR_FILENO;
        ::close(null);
    }
    if (saved >= 0) ::close(saved);
    return doc;
}

int failure(const std::string &line) {
    say(line);
    return 1;
}

// A block the library returns, released with free().
template <typename T>
struct Freed {
    T *data = nullptr;
    size_t size = 0;
    ~Freed() { std::free(data); }
};

using Table = std::unique_ptr<veltrac_table, decltype(&veltrac_close)>;

Table own(veltrac_table *t) { return Table(t, &veltrac_close); }

// A status of the library while writing the output for `name`.
std::string trouble(const std::string &name, veltrac_status status) {
    if (status == VELTRAC_ERR_MEMORY) return name + ": out of memory";
    if (status == VELTRAC_ERR_LIMIT)
        return name + ": the document would pass the library's size bound";
    return name + ": " + veltrac_strerror(status);
}

// A JSON string of `text`: valid UTF-8 passes, other bytes become U+FFFD,
// control characters are escaped.
std::string json_string(const std::string &text) {
    std::string out = "\"";
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The length of a well-formed sequence, and the range of its
        // second byte, by its first byte; 0 for a byte that starts none.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        bool valid = length != 0 && i + length <= n && s[i + 1] >= low && s[i + 1] <= high;
        for (size_t k = 2; valid && k < length; ++k) valid = s[i + k] >= 0x80 && s[i + k] <= 0xBF;
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out + "\"";
}

// The input's table, or a table of the structures the selection keeps.
bool selected(const veltrac_table *table, const Selection &s, const std::string &name, Table &out,
              std::string &error) {
    if (!s.any()) return true;
    veltrac_table *copy = nullptr;
    const veltrac_status status = select_structures(table, s, &copy);
    out = own(copy);
    if (status == VELTRAC_OK) return true;
    error = trouble(name, status);
    return false;
}

// Opens `s`, names on standard error what --force decoded past, the cut
// and, with --verbose, what was read. With --strict a cut table fails.
bool open_input(const Source &s, const Options &o, const Reading &r, Table &table,
                std::string &error) {
    Opened in;
    if (!open_source(s, r, in, error)) return false;
    table = own(in.table);
    for (const std::string &note : in.notes) say(note);
    if (!in.cut.empty()) {
        if (o.strict) {
            error = s.name + ": " + in.cut + " (--strict)";
            return false;
        }
        say(s.name + ": " + in.cut + "; " + in.kept);
    }
    if (o.verbose) say(describe(s, table.get()));
    return true;
}

// Streams a document of `table` to `out` with `write`, one of the library's
// veltrac_stream_* functions.
template <typename Write>
bool stream(Output &out, const std::string &name, std::string &error, Write &&write,
            size_t skip = 0) {
    Stream sink{out, {}, false, skip};
    const veltrac_status status = write(&to_output, static_cast<void *>(&sink));
    if (status == VELTRAC_OK) return true;
    error = sink.failed ? sink.error : trouble(name, status);
    return false;
}

// dmidecode's layouts open with a comment naming the program and a line
// saying where the table was read from; scripts that parse dmidecode skip
// both. The library's document starts at "SMBIOS ... present.".
bool banner(const Source &s, const Options &o, Output &out, std::string &error) {
    if (o.mode != Mode::Text || !(o.dmidecode || o.undecoded) || o.quiet) return true;
    std::string lines = "# veltrac " + std::string(veltrac_version()) + "\n";
    if (s.argument == "-")
        lines += "Reading SMBIOS/DMI data from standard input.\n";
    else if (!is_machine(s))
        lines += "Reading SMBIOS/DMI data from file " + s.name + ".\n";
    return emit(out, lines, error);
}

// Writes to `out` what the mode of `o` prints of `table`. `name` is the
// input's, for messages. Documents go out as they are written, in pieces,
// so that the memory the tool takes does not grow with the document.
bool print(const veltrac_table *table, const Options &o, const std::string &name, Output &out,
           std::string &error) {
    veltrac_status status = VELTRAC_OK;
    switch (o.mode) {
    case Mode::Text: {
        const unsigned flags = (o.quiet ? VELTRAC_WRITE_QUIET : 0u) |
                               (o.bytes ? VELTRAC_WRITE_BYTES : 0u) |
                               (o.dmidecode ? VELTRAC_WRITE_DMIDECODE : 0u) |
                               (o.undecoded ? VELTRAC_WRITE_UNDECODED : 0u);
        return stream(out, name, error, [&](veltrac_sink sink, void *context) {
            return veltrac_stream_text(table, flags, sink, context);
        });
    }
    case Mode::Json:
        return stream(out, name, error, [&](veltrac_sink sink, void *context) {
            return veltrac_stream_json(table, o.pretty ? VELTRAC_WRITE_PRETTY : 0u, sink, context);
        });
    case Mode::Xml: {
        if (!o.pretty)
            return stream(out, name, error, [&](veltrac_sink sink, void *context) {
                return veltrac_stream_xml(table, 0, sink, context);
            });
        // Re-indenting needs the whole document.
        Freed<char> doc;
        size_t size = 0;
        const uint8_t *bytes = veltrac_table_bytes(table, &size);
        // The table is at most VELTRAC_MAX_TABLE bytes: its size fits.
        doc.data = xml_document(bytes, static_cast<uint32_t>(size));
        if (doc.data == nullptr) {
            error = name + ": out of memory";
            return false;
        }
        std::string indented;
        if (!pretty(doc.data, name, indented, error)) return false;
        return emit(out, indented, error);
    }
    case Mode::List: {
        std::string lines;
        char line[64];
        for (size_t i = 0, n = veltrac_count(table); i < n; ++i) {
            veltrac_structure st{};
            veltrac_structure_at(table, i, &st);
            const char *type_name = veltrac_type_name(st.type);
            std::snprintf(line, sizeof line, "%zu\t%u\t", i, st.type);
            lines += line;
            lines += type_name != nullptr ? type_name : "Unknown";
            lines += '\n';
            if (lines.size() >= 65536) {
                if (!emit(out, lines, error)) return false;
                lines.clear();
            }
        }
        return emit(out, lines, error);
    }
    case Mode::String:
    case Mode::OemString: {
        std::string lines;
        size_t count = 0;
        status = o.mode == Mode::String ? run_query(table, *o.query, lines, count)
                 : o.oem_count          ? oem_string_counts(table, lines, count)
                                        : oem_strings(table, o.oem_string, lines, count);
        if (status != VELTRAC_OK) break;
        if (count == 0)
            say(o.mode == Mode::String ? name + ": no value for " + o.query->keyword
                : o.oem_count          ? name + ": no OEM strings"
                                       : name + ": no OEM string " + std::to_string(o.oem_string));
        return emit(out, lines, error);
    }
    case Mode::DumpBin: {
        // The entry point carries the table's version, which decides how
        // readers decode it (the UUID's byte order, among others): a table
        // that came without one is not given a made-up 0.0.
        veltrac_table_info info{};
        if (veltrac_table_get_info(table, &info) == VELTRAC_OK && info.smbios_version == 0) {
            error = name + ": the table holds no SMBIOS version for the dump's entry point; "
                           "give one with --smbios-version";
            return false;
        }
        Freed<uint8_t> dump;
        status = veltrac_write_dump(table, &dump.data, &dump.size);
        if (status == VELTRAC_ERR_LIMIT) {
            error = name + ": the table is too large for the entry point of its SMBIOS version";
            return false;
        }
        if (status != VELTRAC_OK) break;
        return emit(out, {reinterpret_cast<const char *>(dump.data), dump.size}, error);
    }
    case Mode::JsonLines:
        break;
    }
    error = trouble(name, status);
    return false;
}

// --json-lines: one line a readable input; an input that cannot be read is
// named on standard error and the others go on. Fails when one did.
int batch(const std::vector<Source> &sources, const Options &o, const Reading &r, Output &out) {
    int status = 0;
    bool written = false;
    for (const Source &s : sources) {
        out_of_memory_names(s.name);
        std::string error;
        Table table = own(nullptr);
        Table chosen = own(nullptr);
        if (!open_input(s, o, r, table, error) ||
            !selected(table.get(), o.selection, s.name, chosen, error)) {
            say(error);
            status = 1;
            continue;
        }
        // The document is one line, "{...}\n": its members follow the name,
        // streamed behind it without its own "{".
        const std::string head =
            "{\"file\":" + json_string(s.argument.empty() ? s.name : s.argument) + ",";
        if (!emit(out, head, error)) {
            out.abandon();
            return failure(error);
        }
        written = true;
        Stream sink{out, {}, false, 1};
        const veltrac_status st =
            veltrac_stream_json(chosen ? chosen.get() : table.get(), 0, &to_output, &sink);
        if (st != VELTRAC_OK) {
            // Part of the line is out: the output cannot be mended.
            out.abandon();
            return failure(sink.failed ? sink.error : trouble(s.name, st));
        }
    }
    std::string error;
    if (written && !out.commit(error)) return failure(error);
    return status;
}

int run(int argc, char **argv) {
    Options o;
    const int status = parse_options(argc, argv, o);
    if (status >= 0) return status;

    Reading reading;
    reading.force = o.force;
    reading.no_quirks = o.no_quirks;
    reading.raw_version = o.smbios_version;
    machine_paths(o.no_sysfs, o.memory, reading);
    std::vector<Source> sources;
    for (const std::string &in : o.inputs) sources.push_back(source_of(in));
    if (sources.empty()) sources.push_back(machine_source(reading));

    // --dump-bin does not replace an existing file unless forced.
    Output out(o.mode == Mode::DumpBin ? o.dump_bin : o.output, o.mode != Mode::DumpBin || o.force);
    std::vector<struct stat> files;
    for (const Source &s : sources) files_of(s, files);
    std::string error;
    if (!out.check_not_input(files, error)) return failure(error);

    if (o.mode == Mode::JsonLines) return batch(sources, o, reading, out);

    const Source &s = sources.front();
    out_of_memory_names(s.name);
    Table table = own(nullptr);
    Table chosen = own(nullptr);
    if (o.mode == Mode::String && is_machine(s) && !open_input(s, o, reading, table, error)) {
        // The table cannot be read (without root, mostly): the kernel's
        // copies of the common values may still answer.
        std::string line, directory;
        if (!dmi_id_value(o.query->keyword, line, directory)) return failure(error);
        say(error + "; answering from " + directory);
        if (!emit(out, line, error) || !out.commit(error)) {
            out.abandon();
            return failure(error);
        }
        return 0;
    }
    if ((!table && !open_input(s, o, reading, table, error)) ||
        !selected(table.get(), o.selection, s.name, chosen, error) || !banner(s, o, out, error) ||
        !print(chosen ? chosen.get() : table.get(), o, s.name, out, error) || !out.commit(error)) {
        out.abandon();
        return failure(error);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    reserve_standard_descriptors();
    std::set_new_handler(out_of_memory);
    // A closed pipe shows as EPIPE, so that a temporary output file is
    // removed first; then the tool ends by SIGPIPE (end_by_sigpipe).
    signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        // Whatever was being written is abandoned by its owner's destructor.
        return failure("out of memory");
    }
}
