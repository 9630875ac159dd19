// SPDX-License-Identifier: MIT
// The veltrac tool end to end: each test runs the built tool on tables and
// dumps made with the shared table builder (and on the samples in examples/)
// and compares its whole standard output, its standard error and its exit
// status. The documents it must print are the library's documents of the
// tables the builder made, opened with the version their entry point gives.

#include <expat.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "decode.hpp"
#include "document.hpp"
#include "entry_point.hpp"
#include "table_description.hpp"
#include "veltrac_table.h"

namespace {

namespace ep = veltrac::entry_point;
using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using veltrac::testing::json_document;
using veltrac::testing::text_document;
using veltrac::testing::xml_of;

using Bytes = std::vector<uint8_t>;

// A raw table carries no version of its own, so its expected documents are built with 0, the same
// value the direct veltrac_open_table calls in these tests pass when the version does not matter.
constexpr uint32_t kUnknown = 0;
// The third part defaults to 0, which suits the points built here: they set a major and a minor
// version only, and --verbose is expected to report a 3.2 point of the 64-bit kind as 3.2.0.
constexpr uint32_t v(unsigned major, unsigned minor, unsigned docrev = 0) {
    return VELTRAC_SMBIOS_VERSION(major, minor, docrev);
}

// The starting status of -1 is no exit status a process can return, since those run from 0 to 255.
// A run that could not fork or that died from a signal therefore never equals an expected result.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Tests compare status and both streams in one EXPECT_EQ, so a stray warning on standard error
// fails a test even when the document on standard output is right.
bool operator==(const Result &a, const Result &b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

// GoogleTest prints a mismatching Result through this operator. It finds it by argument-dependent
// lookup, so the operator has to stay in the same namespace as Result.
std::ostream &operator<<(std::ostream &os, const Result &r) {
    return os << "exit " << r.status << "\n--- stdout ---\n"
              << r.out << "\n--- stderr ---\n"
              << r.err;
}

// Binary mode and the stream-buffer iterator keep each byte as it is, line ends and white space
// included. A file that cannot be opened gives an empty string and no error, so a missing golden
// file shows up as a failed comparison with an empty expected text.
std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through read_text, so a missing file is an empty vector here too.
Bytes read_bytes(const std::string &path) {
    const std::string text = read_text(path);
    return Bytes(text.begin(), text.end());
}

// The first table is taken by value and extended, so the caller's vector stays unchanged and can
// serve as an expected table afterwards.
Bytes concat(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length is clamped, so asking for more than there is returns the whole input instead of
// running past its end.
Bytes head(const Bytes &b, size_t n) { return Bytes(b.begin(), b.begin() + std::min(n, b.size())); }

// One structure of a test table, with its handle, so that a table of some
// of them holds exactly the same bytes for each.
struct Entry {
    uint8_t type;
    // The bytes behind the structure's 4-byte header; the builder adds the header itself.
    Fields fields;
    // Fields refer to these by number, starting at 1, and 0 stands for no string: the u8(1) at the
    // start of the type 4 fields means "CPU1".
    std::vector<std::string> strings;
};

// A little of everything: decoded types, a type the keyword "bios" selects
// besides 0, a structure too short for its type, a vendor type, the
// End-of-Table structure and a structure behind it, which is not part of
// the table.
const std::vector<Entry> &mixed_entries() {
    // An entry's position is also its handle, because table_of_entries passes the index on.
    // Inserting or moving an entry changes the handles and list positions that the selection,
    // --list and --json-lines tests spell out, such as handle 2 for the first type 4 structure.
    static const std::vector<Entry> entries = {
        {0,
         Fields().u8(1).u8(2).u16(0xE800).u8(3).u8(0x0F).u64(0x8000),
         {"Kestrel Firmware Inc.", "BW1.0", "01/02/2008"}},
        {1, veltrac::testing::oldest_system_fields(), {"Brightwater Systems"}},
        {4, Fields().u8(1).u8(3).u8(2).u8(2).zeros(18), {"CPU1", "Tessera Microsystems"}},
        {13, Fields().u8(1).zeros(17), {"en|US|iso8859-1"}},
        {200, Fields{1, 2, 3}, {"Halden"}},
        {4, Fields().zeros(5), {}},
        {17, Fields().zeros(17), {"DIMM0"}},
        {127, Fields(), {}},
        {1, veltrac::testing::oldest_system_fields(), {"Norrvik"}},
    };
    return entries;
}

// The table of the entries whose type `keep` accepts, up to and including
// the End-of-Table structure when `to_end`.
template <typename Keep>
Bytes table_of_entries(Keep keep, bool to_end = true) {
    // The handle comes from the position in the full list and not from a count of the kept
    // entries. A filtered table therefore has the same bytes the tool should produce when it
    // selects from the full one: keeping type 200 alone still gives it handle 4.
    const std::vector<Entry> &entries = mixed_entries();
    TableBuilder b;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (keep(entries[i].type, static_cast<uint16_t>(i)))
            b.add(entries[i].type, entries[i].fields, entries[i].strings, static_cast<uint16_t>(i));
        // Stops at type 127 whether or not `keep` took it, so a filter for type 1 returns the
        // "Brightwater Systems" structure but not the "Norrvik" one that stands behind the end.
        if (to_end && entries[i].type == 127) break;
    }
    return b.bytes();
}

// The whole mixed table, and the table the library opens of it: up to its
// End-of-Table structure.
Bytes mixed_table() {
    // Holds nine structures, the last of them behind End-of-Table. It serves as input where the
    // tool has to stop by itself.
    return table_of_entries([](uint8_t, uint16_t) { return true; }, false);
}
Bytes mixed_table_to_end() {
    // Holds eight structures and ends with type 127. It is what the tool's documents are compared
    // with when it was given the nine-structure table.
    return table_of_entries([](uint8_t, uint16_t) { return true; });
}

// The path is joined to the macro as adjacent literals, so the build has to define
// VELTRAC_SOURCE_DIR as a quoted string. The same holds for the constants below.
Bytes sample_table() { return read_bytes(VELTRAC_SOURCE_DIR "/examples/server.smbios"); }
const std::string kSample = VELTRAC_SOURCE_DIR "/examples/server.smbios";
const std::string kModern = VELTRAC_SOURCE_DIR "/examples/modern.dump";

// The table of the modern sample: its dump holds it from 0x20 on.
Bytes modern_table() {
    // Cuts off the entry point and takes the rest of the file as the table, so the sample must end
    // with its table and have no padding after it.
    const Bytes dump = read_bytes(kModern);
    return Bytes(dump.begin() + static_cast<std::ptrdiff_t>(ep::kDumpTableOffset), dump.end());
}

// A dump of `table` behind an entry point of `kind` in the common layout.
Bytes dump_of(ep::Kind kind, const Bytes &table, uint8_t major = 2, uint8_t minor = 4) {
    // Fields not set here keep the defaults of ep::Fields. The verbose tests show where that puts
    // the table, at 0x20. The length given is exactly the table's, so the tool has no difference
    // between point and table to report.
    ep::Fields f;
    f.kind = kind;
    f.major = major;
    f.minor = minor;
    f.table_length = static_cast<uint32_t>(table.size());
    return ep::dump(f, table);
}

// The Windows raw SMBIOS data: an 8-byte header, then the table.
Bytes rsmb_of(const Bytes &table, uint8_t major, uint8_t minor) {
    // The version sits in the second and third bytes, and the 32-bit length at offset 4 counts the
    // table alone, not the header. Four single bytes and the length make 8, which is the "table at
    // 0x8" that --verbose is expected to name.
    return Fields()
        .u8(0)
        .u8(major)
        .u8(minor)
        .u8(0)
        .u32(static_cast<uint32_t>(table.size()))
        .bytes(table)
        .data();
}

// The offset counts from the start of the entry point, which is also the start of a dump. The
// switch has no default label, so a compiler can warn when a kind is added without its offset.
size_t checksum_at(ep::Kind kind) {
    switch (kind) {
    case ep::Kind::Smbios3:
        return ep::smbios3::kChecksum;
    case ep::Kind::Smbios2:
        return ep::smbios2::kChecksum;
    case ep::Kind::Legacy:
        return ep::legacy::kChecksum;
    }
    return 0;
}

// Makes the checksum of the point of `kind` right again after a change.
void reseal(Bytes &d, ep::Kind kind) {
    // An entry point is valid when its bytes add up to 0 modulo 256. If a change raised the sum by
    // 3, taking 3 from the checksum byte brings it back to 0, and the cast wraps where the result
    // would be negative: 1 - 3 becomes 254.
    const size_t at = checksum_at(kind);
    d[at] = static_cast<uint8_t>(d[at] - ep::checksum(d.data(), ep::size_of(kind)));
}

// The dump the library writes of `table` opened with `version`.
Bytes library_dump(const Bytes &table, uint32_t version) {
    // The written buffer belongs to the caller and does not depend on the table, which is closed
    // before the bytes are copied. It is released with std::free and not with delete. Failures are
    // EXPECTs because a function that returns a value cannot use ASSERT.
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(table.data(), table.size(), version, 0, &t), VELTRAC_OK);
    uint8_t *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_dump(t, &out, &size), VELTRAC_OK);
    veltrac_close(t);
    Bytes dump(out, out + size);
    std::free(out);
    return dump;
}

// The line of --list for structure `index` of type `type`.
std::string list_line(size_t index, uint8_t type) {
    // The index is the position in the table that is listed. With a selection it restarts at 0, so
    // callers pass positions within the selected table. A type without a name gives a null
    // pointer, shown as "Unknown": structure 1 of type 64 becomes "1", tab, "64", tab, "Unknown".
    const char *name = veltrac_type_name(type);
    return std::to_string(index) + "\t" + std::to_string(type) + "\t" +
           (name != nullptr ? name : "Unknown") + "\n";
}

// GoogleTest makes a new fixture object for each test, and each gets its own temporary directory,
// so tests may reuse file names and run side by side. A test writes its inputs with write(),
// starts the tool with run() or run_with_stdin(), and compares the Result with one from ok(),
// failed() or usage().
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // in them. The member dir_ is set only after it succeeded; a failed ASSERT in SetUp keeps
        // the test body from running.
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // The captured streams are kept beside work/ and not in it, so they never appear in what
        // work_files() returns.
        captures_ = dir_ + "/.captures";
        std::filesystem::create_directory(captures_);
        // The files a test makes go into work/, which holds nothing else.
        work_ = dir_ + "/work";
        std::filesystem::create_directory(work_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Only forms the name and creates nothing, so it also serves for files that must be missing
    // and for outputs the tool is to create.
    std::string path(const std::string &name) const { return work_ + "/" + name; }

    // An existing file of that name is truncated, which lets a loop write the same names again for
    // its next table.
    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string p = path(name);
        // The stream is a temporary, destroyed at the end of this statement, and that flushes and
        // closes the file. The tool can open it straight after write() returns.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    // What surrounds a run apart from its arguments. A default Spawn reads /dev/null, captures
    // both streams and sets no limit, so a test names only what it changes.
    struct Spawn {
        // The directory the tool reads instead of the firmware's.
        std::optional<std::string> firmware;
        // Standard input: a file, or a descriptor; /dev/null otherwise.
        std::optional<std::string> stdin_path;
        // A descriptor of 0 or more wins over stdin_path. The caller keeps its own copy and has to
        // close it.
        int stdin_fd = -1;
        // Where standard output goes instead of a capture file.
        std::optional<std::string> stdout_path;
        // Wins over stdout_path when it is 0 or more. With either of the two set, Result::out
        // stays empty, because the output did not go to the capture file.
        int stdout_fd = -1;
        // The tool's address-space limit, in bytes.
        std::optional<rlim_t> address_space;
    };

    // Runs in three steps: build strings and pointer arrays, fork and exec, then wait and read the
    // captures. The order matters, because the child of a fork may not allocate memory safely, so
    // everything it uses has to exist before. Both capture files are truncated by each run and
    // copied into the Result before the next one starts.
    Result run(const std::vector<std::string> &args, const Spawn &how) const {
        std::vector<std::string> env;
        // A value of this variable in the tester's own environment would redirect the tool, so it
        // is left out of the copy. The 22 characters compared include the "=", so a longer name
        // that merely starts the same way is kept.
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "VELTRAC_SYSFS_DMI_DIR=", 22) != 0) env.emplace_back(*e);
        if (how.firmware) {
            // The machine's table is looked for in the stand-in directory
            // alone, never in this machine's EFI table or memory.
            env.push_back("VELTRAC_SYSFS_DMI_DIR=" + *how.firmware);
            env.push_back("VELTRAC_EFI_SYSTAB=" + dir_ + "/no-systab");
            env.push_back("VELTRAC_DEV_MEM=" + dir_ + "/no-mem");
        }
        // The pointers lead into the strings of `env`, which must not grow or change from here on:
        // a reallocation would move them. execve needs the null pointer at the end to find where
        // the list stops.
        std::vector<char *> envp;
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        // By convention the program's own path is argument 0, so the test's arguments start at 1.
        // As with the environment, the strings have to be complete before pointers to them are
        // taken.
        std::vector<std::string> argv_text{VELTRAC_TOOL};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        // The paths are put together before the fork because joining strings allocates memory.
        const std::string out_path = how.stdout_path.value_or(captures_ + "/stdout");
        const std::string err_path = captures_ + "/stderr";
        const std::string in_path = how.stdin_path.value_or("/dev/null");
        Result r;
        const pid_t pid = fork();
        EXPECT_GE(pid, 0) << std::strerror(errno);
        // Without a child there is nothing to wait for. The untouched Result has status -1 and so
        // fails the caller's comparison as well.
        if (pid < 0) return r;
        if (pid == 0) {
            // Only async-signal-safe calls from here on.
            const int in = how.stdin_fd >= 0 ? how.stdin_fd : ::open(in_path.c_str(), O_RDONLY);
            // The mode flags let the same call create a capture file, empty an old one, or open a
            // device such as /dev/full.
            const int out = how.stdout_fd >= 0
                                ? how.stdout_fd
                                : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The child leaves with _exit and not exit, so it neither flushes buffers it inherited
            // from the test process nor runs that process's exit handlers. Status 127 is none of
            // the 0, 1 and 2 expected of the tool, so a failed set-up cannot look like a result.
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(127);
            // The limit is set in the child, so the test process keeps its own, and it stays in
            // force across execve. Soft and hard limit are equal, so the tool cannot raise it
            // again.
            if (how.address_space) {
                const rlimit limit{*how.address_space, *how.address_space};
                if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
            }
            // execve returns only when it fails, so reaching the next line means that the tool was
            // not started.
            execve(VELTRAC_TOOL, argv.data(), envp.data());
            _exit(127);
        }
        int status = 0;
        // Waits until the tool has ended; only then are the capture files complete and ready to be
        // read.
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "the tool did not exit normally: " << status;
        // The exit status has a meaning only for a normal exit. After a signal, such as the one
        // from an abort, the status becomes -1 and the expectation above reports the raw value.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Output sent elsewhere is not read back. For /dev/full that would never end, since
        // reading it yields zero bytes without limit.
        if (how.stdout_fd < 0 && !how.stdout_path) r.out = read_text(out_path);
        r.err = read_text(err_path);
        return r;
    }
    // Standard input is /dev/null here, so a tool that reads it by mistake sees an end of file at
    // once instead of waiting for a terminal.
    Result run(const std::vector<std::string> &args) const { return run(args, Spawn{}); }
    // Opens the file as descriptor 0 of the tool but adds no argument: the caller passes "-" where
    // the tool is to read it.
    Result run_with_stdin(const std::vector<std::string> &args, const std::string &file) const {
        Spawn how;
        how.stdin_path = file;
        return run(args, how);
    }

    // The names in work/.
    std::vector<std::string> work_files() const {
        // A directory iterator gives names in no fixed order, so they are sorted to be comparable
        // with a literal list. Links are listed under their own names, and the content of
        // subdirectories is not included.
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(work_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
    std::string captures_;
    std::string work_;
};

// With `err` left out, success also means silence on standard error. Warnings and --verbose lines
// come with exit status 0 too, so tests pass them as the second argument.
Result ok(const std::string &out, const std::string &err = "") { return {0, out, err}; }
// Exit status 1 together with an empty standard output: a test that uses this also asserts that no
// part of a document was printed before the failure.
Result failed(const std::string &err) { return {1, "", err}; }
// Wrong usage has its own status, 2, and a second line pointing to --help. The caller gives the
// bare message, without the program's name or a line end.
Result usage(const std::string &what) {
    return {2, "", "veltrac: " + what + "\nTry 'veltrac --help'.\n"};
}

// ---------------------------------------------------------------------------
// Inputs and the three documents

// Every kind of input prints the text, JSON and XML documents of its table,
// with the SMBIOS version its entry point gives.
TEST_F(Tool, EveryInputKindPrintsTheDocumentsOfItsTable) {
    struct Case {
        const char *name;
        Bytes file;
        uint32_t version;
    };
    // The sample covers a realistic table, the mixed one vendor types and structures too short for
    // their type. The mixed table is cut behind End-of-Table, so what is written is also exactly
    // what the documents have to show.
    for (const Bytes &table : {sample_table(), mixed_table_to_end()}) {
        // The versions differ from case to case, so a document built with the version of another
        // input kind would not match where the version matters to it.
        const Case cases[] = {
            {"raw", table, kUnknown},
            {"sm3", dump_of(ep::Kind::Smbios3, table, 3, 2), v(3, 2)},
            {"sm", dump_of(ep::Kind::Smbios2, table, 2, 7), v(2, 7)},
            {"dmi", dump_of(ep::Kind::Legacy, table, 2, 0), v(2, 0)},
            {"rsmb", rsmb_of(table, 3, 4), v(3, 4)},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const std::string file = write(c.name, c.file);
            const std::string text = text_document(table, c.version);
            // The same text is expected for a named file, for --from-dump and for standard input:
            // the way in must not influence the document.
            EXPECT_EQ(run({file}), ok(text));
            EXPECT_EQ(run({"--from-dump", file}), ok(text));
            EXPECT_EQ(run_with_stdin({"-"}, file), ok(text));
            EXPECT_EQ(run({"--json", file}), ok(json_document(table, c.version)));
            // xml_of takes no version, so the XML is expected to be the same for each input kind
            // of one table.
            EXPECT_EQ(run({"--xml", file}), ok(xml_of(table)));
        }
    }
}

// The samples print the golden documents committed in tests/golden/.
TEST_F(Tool, TheSamplesPrintTheGoldenDocuments) {
    // These files are compared byte for byte, so a deliberate change to a document's format needs
    // new golden files as well.
    const std::string golden = VELTRAC_SOURCE_DIR "/tests/golden/";
    EXPECT_EQ(run({"--xml", kSample}), ok(read_text(golden + "server.xml")));
    EXPECT_EQ(run({kSample}), ok(read_text(golden + "server.txt")));
    EXPECT_EQ(run({"--json", "--pretty", kSample}), ok(read_text(golden + "server.json")));
    EXPECT_EQ(run({kModern}), ok(read_text(golden + "modern.txt")));
    EXPECT_EQ(run({"--json", "--pretty", kModern}), ok(read_text(golden + "modern.json")));
    // The XML of this sample is compared with the library's own document instead of a golden file.
    EXPECT_EQ(run({"--xml", kModern}), ok(xml_of(modern_table())));
}

// mktable --dump writes the sample in the common layout; the tool reads it
// back as the sample's own table.
TEST_F(Tool, MktableDumpOfTheSampleDecodesAsTheSample) {
    // The builder is filled from the sample's text description, and ASSERT_TRUE prints the
    // parser's own message when the description is rejected.
    TableBuilder b;
    std::string error;
    ASSERT_TRUE(veltrac::tables::parse_description(
        read_text(VELTRAC_SOURCE_DIR "/examples/server.txt"), b, error))
        << error;
    // The description must give exactly the binary sample. Were that not so, the comparisons below
    // would blame the dump for a difference that was there before.
    ASSERT_EQ(b.bytes(), sample_table());
    const std::string file = write("server.dump", veltrac::tables::entry_point_dump(b));
    EXPECT_EQ(run({"--xml", file}), ok(xml_of(sample_table())));
    // Only the verbose line is looked at here. It shows that the dump was recognised by its _SM_
    // point and not taken for a raw table.
    EXPECT_EQ(run({"--list", "-v", file}).err,
              "veltrac: " + file + ": SMBIOS 2.4 entry point (_SM_), table at 0x20, " +
                  std::to_string(sample_table().size()) + " bytes, 64 structures\n");
}

// A table read from a pipe, which has no size to ask for.
TEST_F(Tool, StandardInputMayBeAPipe) {
    const Bytes dump = dump_of(ep::Kind::Smbios3, sample_table(), 3, 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // 65536 bytes is the usual capacity of a Linux pipe. Nobody reads while the test writes, so a
    // larger dump would block the write forever.
    ASSERT_LT(dump.size(), 65536u); // fits the pipe: written before the tool starts
    ASSERT_EQ(::write(fds[1], dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
    // The write end has to be closed before the run. A copy left open, also the one a forked child
    // would inherit, keeps the pipe from ever reporting its end, and the tool would wait for more.
    close(fds[1]);
    Spawn how;
    how.stdin_fd = fds[0];
    EXPECT_EQ(run({"-v", "-"}, how),
              ok(text_document(sample_table(), v(3, 0)),
                 "veltrac: standard input: SMBIOS 3.0.0 entry point (_SM3_), table at 0x20, " +
                     std::to_string(sample_table().size()) + " bytes, 64 structures\n"));
    // The test's own read end is closed after the run, since the child gets its copy only when
    // run() forks.
    close(fds[0]);
}

// The 64-bit point gives a maximum size: a table may end before it, at its
// End-of-Table structure or at the end of the dump, and what follows the
// End-of-Table structure within the maximum is not decoded.
TEST_F(Tool, ATableMayEndBeforeTheSixtyFourBitMaximum) {
    // The input table has the extra structure behind End-of-Table, the expected one does not.
    const Bytes table = mixed_table();
    const Bytes to_end = mixed_table_to_end();
    ep::Fields f;
    f.kind = ep::Kind::Smbios3;
    f.major = 3;
    f.minor = 0;
    f.table_length = static_cast<uint32_t>(table.size() + 64); // room to spare
    Bytes d = ep::dump(f, table);
    // The point allows 64 bytes more than the table has, but only 16 follow it in the file. The
    // maximum thus reaches 48 bytes past the end of the file, which is no fault for this kind of
    // entry point.
    d.resize(d.size() + 16, 0xAB); // what lies behind the table
    const std::string behind = write("behind", d);
    const std::string size = std::to_string(to_end.size());
    // The size reported is that of the table up to End-of-Table, with its 8 structures, and the
    // maximum follows in parentheses because it differs.
    EXPECT_EQ(run({"-v", behind}),
              ok(text_document(to_end, v(3, 0)),
                 "veltrac: " + behind + ": SMBIOS 3.0.0 entry point (_SM3_), table at 0x20, " +
                     size + " bytes (the entry point allows " + std::to_string(table.size() + 64) +
                     "), 8 structures\n"));

    // A table that ends with the dump, End-of-Table or not.
    const Bytes short_table = head(to_end, to_end.size() - 6); // without End-of-Table
    // End-of-Table takes 6 bytes, a 4-byte header and two zeros, so the shortened table ends
    // cleanly behind the "DIMM0" structure. The maximum of 4096 lies far beyond that, and no
    // warning is expected.
    f.table_length = 4096;
    const std::string ends = write("ends", ep::dump(f, short_table));
    EXPECT_EQ(run({ends}), ok(text_document(short_table, v(3, 0))));
}

// --verbose says what was read.
TEST_F(Tool, VerboseSaysWhatWasRead) {
    const Bytes table = sample_table();
    const std::string size = std::to_string(table.size());
    struct Case {
        const char *name;
        Bytes file;
        // The part of the line behind the file name, without the line end; the loop adds both.
        std::string said;
    };
    // The 64-bit point reports a version of three parts, the older points and the Windows data one
    // of two. A raw table has neither a version nor an offset to name.
    const Case cases[] = {
        {"raw", table, "raw structure table, " + size + " bytes, 64 structures"},
        {"sm3", dump_of(ep::Kind::Smbios3, table, 3, 4),
         "SMBIOS 3.4.0 entry point (_SM3_), table at 0x20, " + size + " bytes, 64 structures"},
        {"sm", dump_of(ep::Kind::Smbios2, table, 2, 7),
         "SMBIOS 2.7 entry point (_SM_), table at 0x20, " + size + " bytes, 64 structures"},
        {"dmi", dump_of(ep::Kind::Legacy, table, 2, 0),
         "SMBIOS 2.0 entry point (_DMI_), table at 0x20, " + size + " bytes, 64 structures"},
        {"rsmb", rsmb_of(table, 3, 1),
         "SMBIOS 3.1 Windows raw SMBIOS data, table at 0x8, " + size + " bytes, 64 structures"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        // --list keeps the output short. Only standard error and the status matter here, so they
        // are checked one by one instead of as a whole Result.
        const Result r = run({"--verbose", "--list", file});
        EXPECT_EQ(r.err, "veltrac: " + file + ": " + c.said + "\n");
        EXPECT_EQ(r.status, 0);
    }
    // What an entry point says and the table does not.
    ep::Fields f;
    // The version is left at the default of ep::Fields, which the expected line shows to be 2.4.
    f.kind = ep::Kind::Smbios2;
    f.table_length = static_cast<uint32_t>(table.size() + 10); // zeros after the table
    f.structures = 70;
    Bytes d = ep::dump(f, table);
    // The point claims ten bytes more than the table has, and these zeros supply them. Without
    // them the claimed length would run past the end of the file, and a 2.x dump like that is
    // refused.
    d.resize(d.size() + 10, 0);
    const std::string file = write("counted", d);
    // The selection leaves one structure in the list, yet the line still gives the whole table:
    // its 64 structures, and the 70 the point counts.
    EXPECT_EQ(run({"-v", "--list", "-t", "0", file}),
              ok(list_line(0, 0),
                 "veltrac: " + file + ": SMBIOS 2.4 entry point (_SM_), table at 0x20, " + size +
                     " bytes (the entry point gives " + std::to_string(table.size() + 10) +
                     "), 64 structures (the entry point counts 70)\n"));
}

// Files that hold no table the tool can trust: one line naming the file
// and the fault, exit 1, nothing on standard output.
TEST_F(Tool, BadInputsGetOneLineAndExitOne) {
    const Bytes table = sample_table();
    const std::string checksum = "the entry point's checksum is wrong (--force decodes it anyway)";
    const std::string truncated = "the data ends inside the entry point or before the table it "
                                  "gives (--force decodes what there is)";
    const std::string unknown = "unknown or damaged entry point (--force reads what it can)";
    struct Case {
        const char *name;
        Bytes file;
        std::string fault;
    };
    std::vector<Case> cases;
    // The three faults in this loop are tried with each kind of point, because every kind keeps
    // its checksum, length and address at offsets of its own.
    for (ep::Kind kind : {ep::Kind::Smbios3, ep::Kind::Smbios2, ep::Kind::Legacy}) {
        Bytes d = dump_of(kind, table);
        // Adding 0x12 to the checksum byte shifts the sum of the point by 0x12, so it can no
        // longer be 0 modulo 256, whatever the byte was.
        d[checksum_at(kind)] += 0x12;
        cases.push_back({"checksum", d, checksum});
        // Cut inside the entry point.
        cases.push_back({"cut-point", head(dump_of(kind, table), 12), truncated});
        // A table that lies past the end of the file.
        ep::Fields f;
        f.kind = kind;
        // 0x10000 is 65536, more than the size of this dump, so the address the point gives is
        // outside the file while the point itself is intact.
        f.table_address = 0x10000;
        f.table_length = static_cast<uint32_t>(table.size());
        cases.push_back({"far-address", ep::dump(f, table), truncated});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        // The 2.x point contains a second one in the layout of the legacy kind, with a checksum of
        // its own, hence the sum of the two offsets. Resealing the outer checksum leaves the inner
        // one as the only fault, which shows that the tool verifies both.
        d[ep::smbios2::kIntermediate + ep::legacy::kChecksum] += 3;
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-intermediate", d, checksum});
        d = dump_of(ep::Kind::Smbios2, table);
        // Damages the first character of the inner anchor. The outer checksum is made right again,
        // so the fault reported has to come from the anchor itself.
        d[ep::smbios2::kIntermediate] = 'X';
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-anchor", d, unknown});
    }
    // A 2.x table is exactly as long as its point says: a dump cut inside it
    // is damaged.
    cases.push_back({"cut-dump", head(dump_of(ep::Kind::Smbios2, table), 1000), truncated});
    // Begins like an anchor but is none of the known ones. It is reported as an unknown entry
    // point and not decoded as a raw table that happens to start with these bytes.
    cases.push_back({"unknown", Fields{'_', 'S', 'M', '2', '_', 0, 0, 0}.data(), unknown});
    // Four bytes are too few for a whole anchor; a damaged beginning of one still counts as an
    // entry point.
    cases.push_back({"unknown-short", Fields{'_', 'D', 'M', 0x01}.data(), unknown});
    cases.push_back({"empty", {}, "no SMBIOS structure in it"});
    // Zeros would read as a structure of length 0, but the expected answer is the same as for an
    // empty file, not a complaint about the length.
    cases.push_back({"zeros", Bytes(64, 0), "no SMBIOS structure in it"});
    // Read as a structure header, the second byte is the length: "e" is 0x65, or 101 bytes, while
    // the file has five.
    cases.push_back({"text", Fields().bytes(Bytes{'H', 'e', 'l', 'l', 'o'}).data(),
                     "not an SMBIOS table: the data ends inside its first structure"});
    // The second byte gives a length of 3, which is less than the 4 bytes of the header itself.
    cases.push_back({"damaged", Fields{2, 3, 0, 0, 0, 0}.data(),
                     "not an SMBIOS table: its first structure's length is below 4"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        EXPECT_EQ(run({file}), failed("veltrac: " + file + ": " + c.fault + "\n"));
        // The same fault has to be found without a file name or a file size to go by; only the
        // name in the message changes.
        EXPECT_EQ(run_with_stdin({"-"}, file),
                  failed("veltrac: standard input: " + c.fault + "\n"));
    }
}

TEST_F(Tool, MissingFilesAndDirectoriesGetTheSystemsReason) {
    const std::string missing = path("missing.bin");
    // The reason is the system's own error text, so these lines depend on the C library's English
    // messages.
    EXPECT_EQ(run({missing}), failed("veltrac: " + missing + ": No such file or directory\n"));
    EXPECT_EQ(run({work_}), failed("veltrac: " + work_ + ": Is a directory\n"));
}

// Inputs are capped, and an endless device ends at the cap at once.
TEST_F(Tool, InputLargerThanTheCapIsRefused) {
    const std::string line = ": larger than 256 MiB, the largest input veltrac reads\n";
    // A device has no useful size, so the cap has to be applied while reading. A tool that trusted
    // the reported size would not stop here.
    EXPECT_EQ(run({"/dev/zero"}), failed("veltrac: /dev/zero" + line));
    EXPECT_EQ(run_with_stdin({"-"}, "/dev/zero"), failed("veltrac: standard input" + line));
    // A sparse file just over the cap: the largest table behind a dump's
    // entry point.
    const std::string big = path("big");
    std::ofstream(big).close();
    // The first byte too many: the cap leaves room for the largest table and for the entry point
    // in front of it. Growing an empty file this way takes hardly any disk space.
    std::filesystem::resize_file(big, VELTRAC_MAX_TABLE + ep::kDumpTableOffset + 1);
    EXPECT_EQ(run({big}), failed("veltrac: " + big + line));
}

// Out of memory is one line and exit 1, never an abort.
TEST_F(Tool, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#else
    const std::string big = path("big");
    std::ofstream(big).close();
    // 200 MiB lies under the 256 MiB cap, so the input is not refused for its size and the failure
    // has to come from memory.
    std::filesystem::resize_file(big, 200u << 20); // sparse: zeros that take no disk
    Spawn how;
    // 96 MiB is enough for the tool to start but not to hold the 200 MiB file.
    how.address_space = 96u << 20;
    EXPECT_EQ(run({big}, how), failed("veltrac: " + big + ": out of memory\n"));
#endif
}

// ---------------------------------------------------------------------------
// Cut tables, --strict and --force

// A table that ends inside a structure: its whole structures are decoded and
// the cut is named; --strict fails instead.
TEST_F(Tool, ACutTableDecodesItsWholeStructures) {
    const Bytes table = sample_table();
    // 0x3b1 is 945, where the 25th structure begins. A cut at 1000 bytes leaves 55 bytes of that
    // structure, which are not enough to complete it.
    const Bytes whole = head(table, 0x3b1); // 24 whole structures
    struct Case {
        const char *name;
        Bytes file;
        uint32_t version;
        std::string where;
    };
    // Offsets in the messages count from the start of the table, not of the file. That is why the
    // dump, cut at 0x20 + 1000, names the same 0x3b1 as the raw table. The last case puts a header
    // with length 3 behind the whole structures.
    const Case cases[] = {
        {"raw", head(table, 1000), kUnknown, "the table ends inside a structure at offset 0x3b1"},
        {"sm3", head(dump_of(ep::Kind::Smbios3, table, 3, 3), 0x20 + 1000), v(3, 3),
         "the table ends inside a structure at offset 0x3b1"},
        {"damaged", concat(whole, Fields{1, 3, 0, 0}.data()), kUnknown,
         "the structure at offset 0x3b1 of the table has a length below 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        // A cut is a warning: the exit status stays 0 and the document is that of the 24 whole
        // structures.
        EXPECT_EQ(run({file}), ok(text_document(whole, c.version),
                                  "veltrac: " + file + ": " + c.where +
                                      "; decoding the 24 whole structures before it\n"));
        EXPECT_EQ(run({"--xml", file}),
                  ok(xml_of(whole), "veltrac: " + file + ": " + c.where +
                                        "; decoding the 24 whole structures before it\n"));
        // With --strict the same finding is an error, and nothing may have been printed before it.
        EXPECT_EQ(run({"--strict", file}),
                  failed("veltrac: " + file + ": " + c.where + " (--strict)\n"));
    }
    // One whole structure.
    Bytes two = TableBuilder()
                    .add(1, veltrac::testing::oldest_system_fields(), {"Norrvik"})
                    .add(1, veltrac::testing::oldest_system_fields(), {"Halden"})
                    .bytes();
    // The first structure takes 17 bytes: 4 of header, 4 of fields, 8 for "Norrvik" with its zero
    // and 1 closing zero. The second starts at 0x11, and dropping 3 bytes takes the last letter of
    // "Halden" and both zeros behind it. The message then needs the singular, "1 whole structure".
    two.resize(two.size() - 3);
    const std::string file = write("two", two);
    EXPECT_EQ(run({"--list", file}),
              ok(list_line(0, 1), "veltrac: " + file +
                                      ": the table ends inside a structure at offset 0x11; "
                                      "decoding the 1 whole structure before it\n"));
}

// --force decodes what can be read, says what it overrode, and succeeds.
TEST_F(Tool, ForceDecodesWhatCanBeReadAndSaysWhatItOverrode) {
    const Bytes table = sample_table();
    struct Case {
        const char *name;
        Bytes file;
        Bytes decoded; // the table the document must be of
        uint32_t version;
        // The expected lines of standard error in their order, without the program and file names
        // that the loop puts in front.
        std::vector<std::string> notes;
    };
    std::vector<Case> cases;
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        // Only the checksum byte is wrong, so with --force the whole table and the point's version
        // are still used.
        d[ep::smbios2::kChecksum] += 0x12;
        cases.push_back({"checksum",
                         d,
                         table,
                         v(2, 4),
                         {"the entry point's checksum is wrong (decoding anyway: --force)"}});
    }
    // Of the 1000 bytes 32 are taken up by the entry point, which leaves 968 of the table. That is
    // past 0x3b1, or 945, so 24 structures remain whole. Two notes are expected: one for the
    // missing data, one for the structure cut in half.
    cases.push_back(
        {"cut-dump",
         head(dump_of(ep::Kind::Smbios2, table), 1000),
         head(table, 0x3b1),
         v(2, 4),
         {"the table runs past the end of the data; decoding the part there is (decoding anyway: "
          "--force)",
          "the table ends inside a structure at offset 0x3b1; decoding the 24 whole structures "
          "before it"}});
    {
        // A table whose first structure (type 0x5F, 0x53 bytes, handle
        // 0x584D) starts with "_SMX".
        const Bytes raw = TableBuilder()
                              .add(0x5F, Fields().zeros(0x53 - 4), {"vendor"}, 0x584D)
                              .add(1, veltrac::testing::oldest_system_fields(), {"Norrvik"})
                              .end_of_table()
                              .bytes();
        // The four header bytes are 5F 53 4D 58, as the handle is stored low byte first, and they
        // read "_SMX". The same bytes are also a proper structure, so with --force the table
        // decodes in full and input and expected table are the same.
        cases.push_back(
            {"unknown",
             raw,
             raw,
             kUnknown,
             {"unknown entry point signature, read as a raw table (decoding anyway: --force)"}});
    }
    // Builds "0,1,2" and so on up to "255", one list naming each possible type.
    std::string every_type = "0";
    for (int t = 1; t <= 255; ++t) every_type.append(",").append(std::to_string(t));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        std::string notes;
        for (const std::string &note : c.notes) notes += "veltrac: " + file + ": " + note + "\n";
        // The status stays 0 although faults were overridden; the notes on standard error are the
        // only trace of them.
        EXPECT_EQ(run({"--force", file}), ok(text_document(c.decoded, c.version), notes));
        // A selection of every type gives the same document.
        EXPECT_EQ(run({"--force", "-t", every_type, file}),
                  ok(text_document(c.decoded, c.version), notes));
    }
}

// Faults after which nothing can be read stay errors with --force.
TEST_F(Tool, ForceCannotDecodeWhatIsNotThere) {
    // Twenty bytes end inside the 2.x entry point, before the field that holds the table's
    // address, so there is no place to look for a table.
    const std::string file = write("cut", head(dump_of(ep::Kind::Smbios2, sample_table()), 20));
    // The message lacks the hint about --force that the same fault gets without the option.
    EXPECT_EQ(run({"--force", file}),
              failed("veltrac: " + file +
                     ": the data ends inside the entry point or before the table it gives\n"));
}

// ---------------------------------------------------------------------------
// The running machine's table

TEST_F(Tool, WithoutFileTheFirmwareTableIsRead) {
    const Bytes table = sample_table();
    const std::string firmware = dir_ + "/firmware";
    std::filesystem::create_directory(firmware);
    {
        std::ofstream(firmware + "/DMI", std::ios::binary)
            .write(reinterpret_cast<const char *>(table.data()),
                   static_cast<std::streamsize>(table.size()));
        ep::Fields f;
        f.kind = ep::Kind::Smbios3;
        f.major = 3;
        f.minor = 2;
        f.table_address = 0x7f6e5000; // a physical address: not an offset in DMI
        f.table_length = static_cast<uint32_t>(table.size());
        // Only the point is built, without a table behind it, since the two are separate files in
        // this directory.
        const Bytes point = ep::build(f);
        std::ofstream(firmware + "/smbios_entry_point", std::ios::binary)
            .write(reinterpret_cast<const char *>(point.data()),
                   static_cast<std::streamsize>(point.size()));
    }
    Spawn how;
    how.firmware = firmware;
    // The version comes from one file and the table from the other. The address in the point must
    // not be used as an offset, or no table would be found.
    EXPECT_EQ(run({}, how), ok(text_document(table, v(3, 2))));
    // The sample has two processors, and a query prints one line for each.
    EXPECT_EQ(run({"-s", "processor-frequency"}, how), ok("2666 MHz\n2666 MHz\n"));
    // There is no input file, so messages name the directory the table was read from.
    EXPECT_EQ(run({"-v", "--list", "-t", "0"}, how),
              ok(list_line(0, 0), "veltrac: " + firmware +
                                      ": SMBIOS 3.2.0 firmware table (_SM3_ entry point), " +
                                      std::to_string(table.size()) + " bytes, 64 structures\n"));

    // The table file alone is not enough: without the entry point the run fails, and the message
    // names the directory and not the missing file.
    std::filesystem::remove(firmware + "/smbios_entry_point");
    EXPECT_EQ(run({}, how), failed("veltrac: " + firmware + ": No such file or directory\n"));
    how.firmware = dir_ + "/no-firmware";
    EXPECT_EQ(run({}, how),
              failed("veltrac: " + dir_ + "/no-firmware: No such file or directory\n"));
}

// A message that names a long path holds all of it.
TEST_F(Tool, MessagesNamingALongPathAreWhole) {
    // A single name of 200 characters stays below the usual limit of 255 for a file name. Three of
    // them make a path of more than 600, longer than many fixed message buffers but within what
    // the system accepts.
    const std::string part(200, 'f');
    const std::string firmware = dir_ + "/" + part + "/" + part + "/" + part;
    std::filesystem::create_directories(firmware);
    EXPECT_EQ(run({"-s", "bios-vendor", firmware + "/DMI"}),
              failed("veltrac: " + firmware + "/DMI: No such file or directory\n"));
    const std::string table = write("table", sample_table());
    // The table is now there but the entry point file is not, so the query for the firmware still
    // fails, while naming the file directly works as for any raw table.
    std::filesystem::copy_file(table, firmware + "/DMI");
    Spawn how;
    how.firmware = firmware;
    EXPECT_EQ(run({}, how), failed("veltrac: " + firmware + ": No such file or directory\n"));
    EXPECT_EQ(run({"-v", "--list", "-t", "0", firmware + "/DMI"}),
              ok(list_line(0, 0), "veltrac: " + firmware + "/DMI: raw structure table, " +
                                      std::to_string(sample_table().size()) +
                                      " bytes, 64 structures\n"));
}

// ---------------------------------------------------------------------------
// -t/--type and -H/--handle

// The selection is a table of the selected structures alone, and every
// output shows it.
TEST_F(Tool, SelectionsApplyToEveryOutput) {
    struct Case {
        std::vector<std::string> args;
        std::vector<uint8_t> types;    // empty: any type
        std::vector<uint16_t> handles; // empty: any handle
    };
    // Types add up over commas and repeated options, and handles add up as well. Given together,
    // both must match: type 4 with handles 2 and 3 leaves structure 2 alone, since structure 3 has
    // type 13. The order of "200,127" does not matter; the output follows the table.
    const Case cases[] = {
        {{"-t", "4"}, {4}, {}},
        {{"--type", "bios"}, {0, 13}, {}},
        {{"-t", "memory,1"}, {1, 5, 6, 16, 17}, {}},
        {{"-t", "1", "--type=processor"}, {1, 4}, {}},
        {{"-t", "200,127"}, {127, 200}, {}},
        {{"-t", "slot"}, {9}, {}},
        {{"-H", "0x0002"}, {}, {2}},
        {{"-H", "6", "--handle", "0X0"}, {}, {0, 6}},
        {{"-H", "0x8"}, {}, {}}, // the structure behind End-of-Table is not in the table
        {{"-t", "4", "-H", "2", "-H", "3"}, {4}, {2, 3}},
    };
    const std::string file = write("mixed", mixed_table());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        // An empty handle list has two meanings, any handle or no match, so the arguments decide.
        // For "-H 0x8" the list is empty and nothing may be selected, while for "-t 4" it is empty
        // and handles do not count.
        const bool by_handle = std::find(c.args.begin(), c.args.end(), "-H") != c.args.end();
        const Bytes selected = table_of_entries([&](uint8_t type, uint16_t handle) {
            const bool type_ok =
                c.types.empty() || std::find(c.types.begin(), c.types.end(), type) != c.types.end();
            const bool handle_ok = !by_handle || std::find(c.handles.begin(), c.handles.end(),
                                                           handle) != c.handles.end();
            return type_ok && handle_ok;
        });
        // Puts the output option first, then the selection, then the file, so one case can be run
        // with each output.
        const auto with = [&](std::vector<std::string> first) {
            first.insert(first.end(), c.args.begin(), c.args.end());
            first.push_back(file);
            return first;
        };
        EXPECT_EQ(run(with({})), ok(text_document(selected, kUnknown)));
        EXPECT_EQ(run(with({"--json"})), ok(json_document(selected, kUnknown)));
        EXPECT_EQ(run(with({"--xml"})), ok(xml_of(selected)));
        std::string list;
        veltrac_table *t = nullptr;
        // For the slot and 0x8 cases the selected table is empty. Opening it must succeed as well
        // and give a table without structures.
        ASSERT_EQ(veltrac_open_table(selected.data(), selected.size(), 0, 0, &t), VELTRAC_OK);
        for (size_t i = 0; i < veltrac_count(t); ++i) {
            veltrac_structure st{};
            veltrac_structure_at(t, i, &st);
            // The positions are those in the selected table, so the list starts at 0 whatever the
            // positions were in the full one.
            list += list_line(i, st.type);
        }
        veltrac_close(t);
        EXPECT_EQ(run(with({"--list"})), ok(list));
    }
    // Nothing selected: still one document.
    EXPECT_EQ(run({"--xml", "-t", "slot", file}), ok("<SMBIOS></SMBIOS>"));
}

// The selection keeps the version of the table it comes from.
TEST_F(Tool, ASelectionKeepsTheTablesVersion) {
    const Bytes table = sample_table();
    const std::string file = write("sm3", dump_of(ep::Kind::Smbios3, table, 3, 5));
    veltrac_table *t = nullptr;
    // The version is 0 because this table is only used to cut out the bytes of its structures.
    ASSERT_EQ(veltrac_open_table(table.data(), table.size(), 0, 0, &t), VELTRAC_OK);
    Bytes selected;
    // `i` is both where the search starts and where the position found is stored. The increment
    // then goes on behind the match, so each processor is visited once and the loop ends when no
    // further one is found.
    for (size_t i = 0; veltrac_find_type(t, 4, i, &i) == VELTRAC_OK; ++i) {
        veltrac_structure st{};
        veltrac_structure_at(t, i, &st);
        // A structure is its formatted part followed directly by its strings, so joining the two
        // pieces for each match gives a table again.
        selected.insert(selected.end(), st.formatted, st.formatted + st.length);
        selected.insert(selected.end(), st.strings, st.strings + st.strings_size);
    }
    veltrac_close(t);
    ASSERT_FALSE(selected.empty());
    // The expected document is opened as 3.5 although the selected bytes hold no version: the tool
    // has to carry it over from the entry point.
    EXPECT_EQ(run({"--json", "-t", "4", file}), ok(json_document(selected, v(3, 5))));
}

// Every keyword selects the types administrators expect.
TEST_F(Tool, TypeKeywordsSelectTheirTypes) {
    // Each list is in ascending order because the table built below has its structures in that
    // order, and the expected --list lines follow the table.
    const std::pair<const char *, std::vector<uint8_t>> keywords[] = {
        {"bios", {0, 13}},
        {"system", {1, 12, 15, 23, 32}},
        {"baseboard", {2, 10, 41}},
        {"chassis", {3}},
        {"processor", {4}},
        {"memory", {5, 6, 16, 17}},
        {"cache", {7}},
        {"connector", {8}},
        {"slot", {9}},
    };
    // One structure of every type from 0 to 45, each with a string.
    TableBuilder b;
    // Sixty zero bytes follow each header. The exact fields do not matter, since the checks
    // compare types and two runs of the tool with each other.
    for (int t = 0; t <= 45; ++t) b.add(static_cast<uint8_t>(t), Fields().zeros(60), {"x"});
    const std::string file = write("all", b.bytes());
    for (const auto &[keyword, types] : keywords) {
        SCOPED_TRACE(keyword);
        std::string list;
        std::string numbers;
        for (size_t i = 0; i < types.size(); ++i) {
            list += list_line(i, types[i]);
            numbers.append(numbers.empty() ? "" : ",").append(std::to_string(types[i]));
        }
        EXPECT_EQ(run({"--list", "-t", keyword, file}), ok(list));
        // The text for a keyword must equal the text for its type numbers written out. Both runs
        // use the same capture files, but each Result is read before the other run starts.
        EXPECT_EQ(run({"-t", keyword, file}), run({"-t", numbers, file}));
    }
}

// ---------------------------------------------------------------------------
// Text flags, --pretty and --list

TEST_F(Tool, QuietAndBytesShapeTheText) {
    const Bytes table = mixed_table_to_end();
    const std::string file = write("mixed", table);
    EXPECT_EQ(run({"-q", file}), ok(text_document(table, kUnknown, VELTRAC_WRITE_QUIET)));
    EXPECT_EQ(run({"--bytes", file}), ok(text_document(table, kUnknown, VELTRAC_WRITE_BYTES)));
    // The two flags are independent bits, so both options together must have both effects.
    EXPECT_EQ(run({"-q", "--bytes", file}),
              ok(text_document(table, kUnknown, VELTRAC_WRITE_QUIET | VELTRAC_WRITE_BYTES)));
    EXPECT_EQ(run({"--quiet", "-t", "200", file}),
              ok(text_document(table_of_entries([](uint8_t t, uint16_t) { return t == 200; }),
                               kUnknown, VELTRAC_WRITE_QUIET)));
}

TEST_F(Tool, PrettyJsonIsTheIndentedDocument) {
    const std::string file = write("sm3", dump_of(ep::Kind::Smbios3, sample_table(), 3, 3));
    EXPECT_EQ(run({"--json", "--pretty", file}),
              ok(json_document(sample_table(), v(3, 3), VELTRAC_WRITE_PRETTY)));
}

// The elements, attributes and texts of a document in order, with text
// that is whitespace only left out.
std::vector<std::string> content_of(const std::string &document) {
    // Gathers the character data between two tags. expat may deliver one text in several calls, so
    // a text is complete only when the next tag begins or ends an element.
    struct State {
        std::vector<std::string> items;
        std::string text;
        void flush() {
            // White space alone is taken for indentation and dropped. A text with other characters
            // is kept as it is, including the spaces around it, so indentation added inside a real
            // value would be noticed.
            if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                items.push_back("text " + text);
            text.clear();
        }
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    // Lambdas without captures convert to the C function pointers expat needs; the state reaches
    // them through the user data pointer. Pending text is flushed before the tag is recorded,
    // which keeps the items in document order.
    XML_SetElementHandler(
        parser,
        [](void *d, const XML_Char *name, const XML_Char **attrs) {
            auto *s = static_cast<State *>(d);
            s->flush();
            s->items.push_back(std::string("start ") + name);
            // The attributes come as one array of names and values in turn, ended by a null
            // pointer, hence the step of two.
            for (; *attrs != nullptr; attrs += 2)
                s->items.push_back(std::string("attr ") + attrs[0] + "=" + attrs[1]);
        },
        [](void *d, const XML_Char *name) {
            auto *s = static_cast<State *>(d);
            s->flush();
            s->items.push_back(std::string("end ") + name);
        });
    // The text is not null-terminated, so the length has to be used.
    XML_SetCharacterDataHandler(parser, [](void *d, const XML_Char *text, int n) {
        static_cast<State *>(d)->text.append(text, static_cast<size_t>(n));
    });
    // The last argument marks this piece as the final one, so expat also reports a document that
    // stops before its root element is closed.
    const bool parsed =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    // The error text is read from the parser, which therefore must not be freed before this line.
    EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return state.items;
}

TEST_F(Tool, PrettyXmlHoldsTheSameElementsAndTexts) {
    Bytes table = sample_table();
    // Text that needs escaping survives the round trip.
    const Bytes odd =
        TableBuilder()
            .add(1, veltrac::testing::oldest_system_fields(), {"A&B <C> \xE9t\xC3\xA9"})
            .add(11, Fields{2}, {"  ", "tab\there"})
            .bytes();
    // The odd structures go in front, because anything behind the sample's End-of-Table would not
    // be decoded.
    table.insert(table.begin(), odd.begin(), odd.end());
    const std::string file = write("table", table);
    const Result plain = run({"--xml", file});
    const Result pretty = run({"--xml", "--pretty", file});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(pretty.status, 0) << pretty.err;
    EXPECT_EQ(pretty.err, "");
    // The two documents have to agree in elements, attributes and texts. A value of spaces only,
    // like the first of the type 11 strings, is left out of both lists.
    EXPECT_EQ(content_of(pretty.out), content_of(plain.out));
    // Without this check a --pretty that does nothing would pass, because equal documents have
    // equal content.
    EXPECT_NE(pretty.out, plain.out);
}

TEST_F(Tool, PrettyXmlPutsOneElementOnALine) {
    const std::string file = write(
        "one", TableBuilder().add(1, veltrac::testing::oldest_system_fields(), {"Halden"}).bytes());
    // The structure has only its four oldest fields. String number 0 prints as "Not Available",
    // while fields behind the end of the structure give empty elements. This pretty form ends with
    // a line break, unlike the plain "<SMBIOS></SMBIOS>" of an empty selection.
    EXPECT_EQ(run({"--pretty", "--xml", file}), ok("<SMBIOS>\n"
                                                   "  <SystemInformation>\n"
                                                   "    <Manufacturer>Halden</Manufacturer>\n"
                                                   "    <ProductName>Not Available</ProductName>\n"
                                                   "    <Version>Not Available</Version>\n"
                                                   "    <SerialNo>Not Available</SerialNo>\n"
                                                   "    <UUID/>\n"
                                                   "    <WakeUpType/>\n"
                                                   "    <SKUNo/>\n"
                                                   "    <Family/>\n"
                                                   "  </SystemInformation>\n"
                                                   "</SMBIOS>\n"));
}

// --list names every structure of the table, End-of-Table included, vendor
// and unknown types too.
TEST_F(Tool, ListNamesEveryStructure) {
    const std::string file = write("mixed", mixed_table());
    std::string expected;
    // The types of the mixed entries in order, up to 127. The ninth entry is missing on purpose,
    // as it stands behind the end.
    const uint8_t types[] = {0, 1, 4, 13, 200, 4, 17, 127};
    for (size_t i = 0; i < std::size(types); ++i) expected += list_line(i, types[i]);
    EXPECT_EQ(run({"--list", file}), ok(expected));
    const std::string other = write("other", TableBuilder()
                                                 .add(126, Fields().zeros(4))
                                                 .add(64, Fields().zeros(4))
                                                 .end_of_table()
                                                 .bytes());
    // The line for type 64 is written out, so the word "Unknown" is checked here without relying
    // on what veltrac_type_name returns for it.
    EXPECT_EQ(run({"--list", other}),
              ok(list_line(0, 126) + "1\t64\tUnknown\n" + list_line(2, 127)));
}

// ---------------------------------------------------------------------------
// -s/--string and --oem-string

struct Query {
    const char *keyword;
    std::string server; // the value lines on the server sample
    std::string modern; // and on the modern one
};

// Every keyword on both samples: the values their descriptions hold.
TEST_F(Tool, EveryKeywordPrintsItsValueOnTheSamples) {
    // The processor rows have two lines for the server, one for each of its processors. "Not
    // Specified" counts as a value and brings no message, whereas an empty string here means that
    // there is nothing to print.
    const Query queries[] = {
        {"bios-vendor", "Kestrel Firmware Inc.\n", "Fennimore Firmware Works\n"},
        {"bios-version", "BW24.1.07\n", "SB72.2.31.0417\n"},
        {"bios-release-date", "06/12/2008\n", "04/17/2025\n"},
        {"bios-revision", "1.7\n", "2.31\n"},
        {"firmware-revision", "", "1.12\n"}, // the server has no controller firmware
        {"system-manufacturer", "Brightwater Systems\n", "Sorrelbank Systems\n"},
        {"system-product-name", "BW-2400\n", "SB-7200\n"},
        {"system-version", "Rev 02\n", "A04\n"},
        {"system-serial-number", "BW24A08C0173\n", "SB72K5X0093B\n"},
        {"system-uuid", "523a1e6b-7d90-114c-9a2f-5e38c10477d2\n",
         "7c3e91a4-2f6b-4d08-b5e1-93a0c4d27f16\n"},
        {"system-sku-number", "BW2400-R2-8G\n", "SB7200-2U-288C-768G\n"},
        {"system-family", "BW Rack Servers\n", "SB Rack Servers 7000\n"},
        {"baseboard-manufacturer", "Brightwater Systems\n", "Sorrelbank Systems\n"},
        {"baseboard-product-name", "BW24-MB\n", "SB72-MB\n"},
        {"baseboard-version", "A03\n", "R1.07\n"},
        {"baseboard-serial-number", "MB80417653\n", "MB25C1408822\n"},
        {"baseboard-asset-tag", "Not Specified\n", "Not Specified\n"},
        {"chassis-manufacturer", "Brightwater Systems\n", "Sorrelbank Systems\n"},
        {"chassis-type", "Rack Mount Chassis\n", "Rack Mount Chassis\n"},
        {"chassis-version", "Rev 02\n", "CH-2U-24B\n"},
        {"chassis-serial-number", "BW24A08C0173\n", "CH25A7710345\n"},
        {"chassis-asset-tag", "IT-004711\n", "DC3-R14-U21\n"},
        {"processor-family", "Other\nOther\n", "ARMv8\n"},
        {"processor-manufacturer", "Tessera Microsystems\nTessera Microsystems\n",
         "Tharsine Semiconductor\n"},
        {"processor-version", "Tessera T54 Quad-Core 2.66GHz\nTessera T54 Quad-Core 2.66GHz\n",
         "Tharsine Corvid T288 3.0GHz\n"},
        {"processor-frequency", "2666 MHz\n2666 MHz\n", "3000 MHz\n"},
    };
    for (const Query &q : queries) {
        SCOPED_TRACE(q.keyword);
        // Both files go through the same checks. The first pair is spelled out as std::pair so
        // that the type of the list can be deduced; the second converts to it.
        for (const auto &[file, expected] : {std::pair{kSample, q.server}, {kModern, q.modern}}) {
            // A keyword without a value still ends with status 0: standard output is empty and one
            // line on standard error says why.
            const std::string none =
                expected.empty() ? "veltrac: " + file + ": no value for " + q.keyword + "\n" : "";
            EXPECT_EQ(run({"-s", q.keyword, file}), ok(expected, none));
            EXPECT_EQ(run({std::string("--string=") + q.keyword, file}), ok(expected, none));
        }
    }
}

// The UUID in its standard text form, its first three fields little-endian
// from SMBIOS 2.6 on (and in a table of unknown version), in network order
// before; all ones and all zeros are the firmware's "no UUID".
TEST_F(Tool, SystemUuidFollowsTheTablesVersion) {
    // Only the manufacturer has a string; the other three numbers are 0. The UUID then follows as
    // raw bytes in the order given, without any swapping by the builder.
    const auto system = [](const Bytes &uuid) {
        return Fields().u8(1).u8(0).u8(0).u8(0).bytes(uuid).u8(6);
    };
    const Bytes table = TableBuilder()
                            .add(1,
                                 system(Fields{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                               0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}
                                            .data()),
                                 {"Norrvik"})
                            .add(1, system(Bytes(16, 0xFF)), {"Norrvik"})
                            .add(1, system(Bytes(16, 0x00)), {"Norrvik"})
                            .end_of_table()
                            .bytes();
    // The second and third structures hold these two cases. Each gets its own line, and the
    // version has no influence on them.
    const std::string tail = "Not Present\nNot Settable\n";
    // The first 4, 2 and 2 bytes are each reversed: 00 11 22 33 prints as 33221100, 44 55 as 5544
    // and 66 77 as 7766. The last eight bytes keep their order in both forms.
    const std::string little = "33221100-5544-7766-8899-aabbccddeeff\n" + tail;
    const std::string network = "00112233-4455-6677-8899-aabbccddeeff\n" + tail;
    EXPECT_EQ(run({"-s", "system-uuid", write("raw", table)}), ok(little));
    EXPECT_EQ(run({"-s", "system-uuid", write("sm3", dump_of(ep::Kind::Smbios3, table, 3, 0))}),
              ok(little));
    // Versions 2.6 and 2.5 stand on the two sides of the change, so a comparison that is off by
    // one fails one of these checks.
    EXPECT_EQ(run({"-s", "system-uuid", write("sm26", dump_of(ep::Kind::Smbios2, table, 2, 6))}),
              ok(little));
    EXPECT_EQ(run({"-s", "system-uuid", write("sm25", dump_of(ep::Kind::Smbios2, table, 2, 5))}),
              ok(network));
}

// Values from tables the builder makes: values the firmware does not give,
// several structures, structures too short for the field.
TEST_F(Tool, QueriesPrintWhatTheStructuresHold) {
    // The speed a query prints is the last word, the current one, and not the 4000 before it.
    // `version` is a string number, so 0 means that no version string is given.
    const auto processor = [](uint16_t speed, uint8_t version) {
        return Fields()
            .u8(1)    // socket designation
            .u8(3)    // central processor
            .u8(0xB3) // family: Xeon
            .u8(2)    // manufacturer
            .u64(0)   // processor ID
            .u8(version)
            .u8(0x8C)
            .u16(100)
            .u16(4000)
            .u16(speed);
    };
    // A byte of 0xFF marks a revision as not given. The table has one BIOS structure with only the
    // system revision and one with only the controller's, so each of the two keywords finds
    // exactly one value.
    const auto bios = [](uint8_t major, uint8_t minor, uint8_t ec_major, uint8_t ec_minor) {
        return Fields()
            .u8(1)
            .u8(2)
            .u16(0xE800)
            .u8(3)
            .u8(0x0F)
            .u64(0x8000)
            .u8(0)
            .u8(0)
            .u8(major)
            .u8(minor)
            .u8(ec_major)
            .u8(ec_minor);
    };
    const Bytes table = TableBuilder()
                            .add(0, bios(5, 17, 0xFF, 3), {"Vendor", "1.0", "01/01/2020"})
                            .add(0, bios(0xFF, 0xFF, 2, 0), {"Vendor", "1.0", "01/01/2020"})
                            .add(4, processor(3400, 3), {"CPU0", "Tessera", "T9 \"Quad\"  "})
                            .add(4, processor(0, 0), {"CPU1", "Tessera"})
                            .add(4, Fields().u8(1).u8(3), {"CPU2"}) // too short for most
                            .add(11, Fields{2}, {"first", "second & more"})
                            .add(11, Fields{1}, {"other"})
                            .end_of_table()
                            .bytes();
    const std::string file = write("table", table);
    struct Case {
        std::vector<std::string> args;
        Result expected;
    };
    const std::string none = "veltrac: " + file + ": ";
    // The structure "CPU2" is too short for speed, version and family, so it adds no line, while a
    // speed of 0 does add "Unknown". OEM string 1 is found in both type 11 structures, string 2 in
    // the first only and string 3 in neither. Quotes and trailing spaces are printed as they are.
    const Case cases[] = {
        {{"-s", "bios-revision"}, ok("5.17\n")},
        {{"-s", "firmware-revision"}, ok("2.0\n")},
        {{"-s", "processor-frequency"}, ok("3400 MHz\nUnknown\n")},
        {{"-s", "processor-version"}, ok("T9 \"Quad\"  \nNot Specified\n")},
        {{"-s", "processor-family"}, ok("Xeon\nXeon\n")}, // dmidecode's names
        {{"-s", "system-serial-number"}, ok("", none + "no value for system-serial-number\n")},
        {{"--oem-string", "1"}, ok("first\nother\n")},
        {{"--oem-string", "2"}, ok("second & more\n")},
        {{"--oem-string=3"}, ok("", none + "no OEM string 3\n")},
        {{"-o", path("out"), "-s", "bios-vendor"}, ok("")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        args.push_back(file);
        EXPECT_EQ(run(args), c.expected);
    }
    // Written by the last case, whose standard output had to be empty: one line for each of the
    // two BIOS structures.
    EXPECT_EQ(read_text(path("out")), "Vendor\nVendor\n");
}

// ---------------------------------------------------------------------------
// --json-lines

TEST_F(Tool, JsonLinesHoldOneDocumentAFileWithItsName) {
    const Bytes sample = sample_table();
    const Bytes mixed = mixed_table_to_end();
    const std::string a = write("a.smbios", sample);
    const std::string b = write("b.dump", dump_of(ep::Kind::Smbios3, mixed, 3, 6));
    // Makes the expected line by putting the "file" member where the document's opening brace was;
    // substr(1) drops that brace. Nothing is added at the end, so the document's own line end has
    // to close the line.
    const auto line = [](const std::string &name, const std::string &document) {
        return "{\"file\":\"" + name + "\"," + document.substr(1);
    };
    // The sample comes in twice, by name and through standard input, where its name is "-". The
    // lines follow the order of the arguments.
    EXPECT_EQ(run_with_stdin({"--json-lines", a, b, "-"}, a),
              ok(line(a, json_document(sample, kUnknown)) + line(b, json_document(mixed, v(3, 6))) +
                 line("-", json_document(sample, kUnknown))));

    // The selection applies to each.
    EXPECT_EQ(run({"--json-lines", "-t", "4", "-H", "2", b}),
              ok(line(b, json_document(
                             TableBuilder()
                                 .add(4, mixed_entries()[2].fields, mixed_entries()[2].strings, 2)
                                 .bytes(),
                             v(3, 6)))));

    // An input that cannot be read is named and the others go on.
    const std::string bad = write("bad", {});
    // The status is 1 because two inputs failed, although the documents of the other two are
    // printed. failed() expects an empty standard output, so the Result is written out here.
    EXPECT_EQ(
        run({"--json-lines", a, bad, path("missing"), b}),
        (Result{1,
                line(a, json_document(sample, kUnknown)) + line(b, json_document(mixed, v(3, 6))),
                "veltrac: " + bad + ": no SMBIOS structure in it\nveltrac: " + path("missing") +
                    ": No such file or directory\n"}));
}

// File names are any bytes: the line stays JSON.
TEST_F(Tool, JsonLinesEscapeFileNames) {
    const Bytes table = mixed_table_to_end();
    struct Case {
        std::string name;
        std::string json; // as the "file" member holds it
    };
    const Case cases[] = {
        {"quote\"back\\slash", "quote\\\"back\\\\slash"},
        {"tab\tnew\nline\x01", "tab\\u0009new\\u000aline\\u0001"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        // Not UTF-8: a Latin-1 byte, a cut sequence, an overlong form, a
        // surrogate.
        {"\xE9t\xC3 \xC0\xAF \xED\xA0\x80",
         "\xEF\xBF\xBDt\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::string file = write(c.name, table);
        // Only the last part of the path has an escaped form here; the directory in front of it is
        // expected to appear as it is.
        EXPECT_EQ(run({"--json-lines", file}), ok("{\"file\":\"" + work_ + "/" + c.json + "\"," +
                                                  json_document(table, kUnknown).substr(1)));
    }
}

// ---------------------------------------------------------------------------
// --dump-bin

// The dump holds the table behind an entry point of its version, in the
// common layout; the tool reads it back as the table it came from.
TEST_F(Tool, DumpBinWritesTheTableAsADump) {
    const Bytes table = sample_table();
    struct Case {
        const char *name;
        Bytes file;
        uint32_t version;
    };
    // A raw table, which holds no version, is refused (tests/tool/output_test.cpp).
    const Case cases[] = {
        {"sm", dump_of(ep::Kind::Smbios2, table, 2, 4), v(2, 4)},
        {"sm3", dump_of(ep::Kind::Smbios3, table, 3, 7), v(3, 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        const std::string dump = path(std::string(c.name) + ".bin");
        EXPECT_EQ(run({"--dump-bin", dump, file}), ok(""));
        // The file must equal the library's dump byte for byte, entry point included.
        EXPECT_EQ(read_bytes(dump), library_dump(table, c.version));
        // Reading the dump back has to give the same version as well as the same table, since the
        // text is compared with the document of that version.
        EXPECT_EQ(run({dump}), ok(text_document(table, c.version)));
    }
    // A selection, from standard input.
    const Bytes memory = table_of_entries([](uint8_t t, uint16_t) { return t == 17; });
    // The keyword "memory" stands for types 5, 6, 16 and 17, of which the mixed table has only 17.
    const std::string mixed = write("mixed", dump_of(ep::Kind::Smbios3, mixed_table(), 3, 2));
    EXPECT_EQ(run_with_stdin({"--dump-bin", path("memory.bin"), "-t", "memory", "-"}, mixed),
              ok(""));
    // The selected structure is dumped with version 3.2, the one of the input, although the dump
    // holds just a part of its table.
    EXPECT_EQ(read_bytes(path("memory.bin")), library_dump(memory, v(3, 2)));
}

// ---------------------------------------------------------------------------
// Output

TEST_F(Tool, OutputFileHoldsTheWholeOutput) {
    const Bytes table = sample_table();
    const std::string file = write("table", table);
    const std::string out = path("out.xml");
    EXPECT_EQ(run({"--xml", "-o", out, file}), ok(""));
    EXPECT_EQ(read_text(out), xml_of(table));
    // The same output file is named again with the long option: its longer old content must be
    // gone completely, not just overwritten at the front.
    EXPECT_EQ(run({"--list", "--output", out, "-t", "0", file}), ok(""));
    EXPECT_EQ(read_text(out), list_line(0, 0));
    EXPECT_EQ(run({"--json-lines", "-o", out, file}), ok(""));
    EXPECT_EQ(read_text(out),
              "{\"file\":\"" + file + "\"," + json_document(table, kUnknown).substr(1));
    // Besides the input and the output no other name may be left, so a temporary file has to be
    // gone by now.
    EXPECT_EQ(work_files(), (std::vector<std::string>{"out.xml", "table"}));
}

// A failure leaves the file named by -o as it was, and no temporary file.
TEST_F(Tool, AFailureLeavesTheOutputFileAlone) {
    const std::string out = write("out.xml", {'o', 'l', 'd'});
    // The entry point is intact but has an empty table behind it, so the run fails after the input
    // was read.
    const std::string bad = write("bad", dump_of(ep::Kind::Legacy, {}));
    EXPECT_EQ(run({"-o", out, bad}).status, 1);
    // With --json-lines both inputs fail here, so there is no line to write and the old content
    // has to stay.
    EXPECT_EQ(run({"--json-lines", "-o", out, bad, bad}).status, 1);
    EXPECT_EQ(run({"--strict", "-o", out, write("cut", head(sample_table(), 1000))}).status, 1);
    EXPECT_EQ(read_text(out), "old");
    // Three failed runs must leave only the files the test itself wrote.
    EXPECT_EQ(work_files(), (std::vector<std::string>{"bad", "cut", "out.xml"}));

    const std::string nowhere = path("no-such-dir/out.xml");
    // This input is good, so the fault lies with the output, and the message has to name the
    // output's path.
    const std::string file = write("table", sample_table());
    EXPECT_EQ(run({"-o", nowhere, file}),
              failed("veltrac: " + nowhere + ": No such file or directory\n"));
}

// -o and --dump-bin never replace an input, by whatever name it is given.
TEST_F(Tool, TheOutputNeverReplacesAnInput) {
    const Bytes table = sample_table();
    const std::string file = write("table", table);
    std::filesystem::create_symlink(file, path("link"));
    // A hard link has a path of its own and is no link to follow, so comparing path texts is not
    // enough: the tool has to recognise the file itself.
    std::filesystem::create_hard_link(file, path("hard"));
    const std::string other = write("other", mixed_table());
    const std::string refused = ": is one of the inputs; not replacing it\n";
    struct Case {
        std::vector<std::string> args;
        std::string output;
        bool from_stdin = false;
    };
    // Each case reaches the input by another way: its own name, a symbolic link, a hard link, an
    // input given as a link, the second of two inputs, and standard input, where the tool gets no
    // name at all.
    const Case cases[] = {
        {{"-o", file, file}, file},
        {{"-o", path("link"), file}, path("link")},
        {{"--xml", "-o", path("hard"), file}, path("hard")},
        {{"--dump-bin", file, path("link")}, file},
        {{"--json-lines", "-o", file, other, file}, file},
        {{"-o", file, "-"}, file, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        const Result r = c.from_stdin ? run_with_stdin(c.args, file) : run(c.args);
        EXPECT_EQ(r, failed("veltrac: " + c.output + refused));
        // The refusal must come before anything is written, so the input still has its old bytes
        // after each case.
        EXPECT_EQ(read_bytes(file), table);
    }
    EXPECT_EQ(work_files(), (std::vector<std::string>{"hard", "link", "other", "table"}));
}

// Output errors are errors: a full disk, a closed pipe.
TEST_F(Tool, OutputErrorsExitOne) {
    const std::string file = write("table", sample_table());
    // Writing to /dev/full fails with "no space left", which tests a full disk without filling
    // one.
    EXPECT_EQ(run({"-o", "/dev/full", file}),
              failed("veltrac: /dev/full: No space left on device\n"));
    // --dump-bin needs an input with a version, so it gets a dump here instead of the raw table.
    const std::string dump = write("dump", dump_of(ep::Kind::Smbios3, sample_table(), 3, 0));
    EXPECT_EQ(run({"--dump-bin", "/dev/full", dump}),
              failed("veltrac: /dev/full: No space left on device\n"));
    Spawn full;
    // The failure shows when output is written or flushed, so the tool has to check this too
    // before it ends with status 0.
    full.stdout_path = "/dev/full";
    EXPECT_EQ(run({file}, full), failed("veltrac: standard output: No space left on device\n"));
    EXPECT_EQ(run({"--json-lines", file, file}, full),
              failed("veltrac: standard output: No space left on device\n"));
}

// ---------------------------------------------------------------------------
// The command line

TEST_F(Tool, UsageErrorsExitTwoWithOneLine) {
    // The table is a good one, so what each run reports can only come from its arguments.
    const std::string file = write("mixed", mixed_table());
    // The tool's message lists the keywords in this order, joined by a comma and a space, so a new
    // keyword has to be added at the same place here.
    std::string keywords;
    for (const char *k : {"bios-vendor",
                          "bios-version",
                          "bios-release-date",
                          "bios-revision",
                          "firmware-revision",
                          "system-manufacturer",
                          "system-product-name",
                          "system-version",
                          "system-serial-number",
                          "system-uuid",
                          "system-sku-number",
                          "system-family",
                          "baseboard-manufacturer",
                          "baseboard-product-name",
                          "baseboard-version",
                          "baseboard-serial-number",
                          "baseboard-asset-tag",
                          "chassis-manufacturer",
                          "chassis-type",
                          "chassis-version",
                          "chassis-serial-number",
                          "chassis-asset-tag",
                          "processor-family",
                          "processor-manufacturer",
                          "processor-version",
                          "processor-frequency"})
        keywords += (keywords.empty() ? "" : ", ") + std::string(k);
    struct Case {
        std::vector<std::string> args;
        std::string what;
    };
    // Limits are tried with the first value beyond them: type 256, handle 0x10000, and OEM strings
    // 0 and 256. The rest covers missing and empty arguments, options that exclude each other,
    // repeated options and options that do not apply to the chosen output.
    const Case cases[] = {
        {{"-t", "bogus", file}, "unknown structure type 'bogus'"},
        {{"-t", "256", file}, "unknown structure type '256'"},
        {{"-t", "-1", file}, "unknown structure type '-1'"},
        {{"-t", ",", file}, "no structure type in the type list ','"},
        {{"-t", "", file}, "no structure type in the type list ''"},
        {{"-H", "0x10000", file}, "invalid handle '0x10000' (0x0000 to 0xFFFF, or 0 to 65535)"},
        {{"-H", "12ab", file}, "invalid handle '12ab' (0x0000 to 0xFFFF, or 0 to 65535)"},
        {{"-H", "0x", file}, "invalid handle '0x' (0x0000 to 0xFFFF, or 0 to 65535)"},
        {{"-s", "system-colour", file},
         "unknown keyword 'system-colour' for -s/--string; the keywords are " + keywords},
        {{"--oem-string", "0", file},
         "--oem-string takes a number from 1 to 255 or count, not '0'"},
        {{"--oem-string", "256", file},
         "--oem-string takes a number from 1 to 255 or count, not '256'"},
        {{"--oem-string", "x", file},
         "--oem-string takes a number from 1 to 255 or count, not 'x'"},
        {{file, "-H"}, "option '-H' needs an argument"},
        {{file, "--output"}, "option '--output' needs an argument"},
        {{"-o", "", file}, "-o/--output needs a file name"},
        {{"--dump-bin", "", file}, "--dump-bin needs a file name"},
        {{"--from-dump", ""}, "the FILE name is empty"},
        {{""}, "the FILE name is empty"},
        {{"--json", "--xml", file}, "--json and --xml exclude each other"},
        {{"--list", "--json-lines", file}, "--list and --json-lines exclude each other"},
        {{"-s", "bios-vendor", "--oem-string", "1", file},
         "-s/--string and --oem-string exclude each other"},
        {{"--dump-bin", "x", "--json", file}, "--dump-bin and --json exclude each other"},
        {{"-s", "bios-vendor", "-s", "bios-version", file}, "only one -s/--string"},
        {{"-o", "a", "-o", "b", file}, "only one -o/--output"},
        {{"--pretty", file}, "--pretty applies to --json and --xml only"},
        {{"--list", "--pretty", file}, "--pretty applies to --json and --xml only"},
        {{"--json-lines", "--pretty", file}, "--pretty applies to --json and --xml only"},
        {{"-q", "--json", file}, "-q/--quiet applies to the text output only"},
        {{"-u", "--xml", file}, "-F/--format and -u/--dump apply to the text output only"},
        {{"--bytes", "--xml", file}, "--bytes applies to the text output only"},
        {{"-s", "bios-vendor", "-t", "0", file},
         "-t/--type and -H/--handle do not apply to -s/--string"},
        {{"--oem-string", "1", "-H", "1", file},
         "-t/--type and -H/--handle do not apply to --oem-string"},
        {{"--dump-bin", "x", "-o", "y", file},
         "--dump-bin names its own FILE; -o/--output does not apply"},
        {{"--bogus", file}, "unknown option '--bogus'"},
        {{"-x", file}, "unknown option '-x'"},
        {{file, file}, "several FILEs need --json-lines"},
        {{"--from-dump", file, file}, "several FILEs need --json-lines"},
        {{"--json-lines", "-", file, "-"}, "standard input (-) can be read once only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The full Result is compared, so a usage error must also leave standard output empty.
        EXPECT_EQ(run(c.args), usage(c.what));
    }
}

// The long options of --help, of the manual page and of the completion:
// "--" followed by a name of lower-case letters and inner hyphens.
std::set<std::string> long_options(const std::string &text) {
    std::set<std::string> names;
    const auto is_name = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    // The search goes on right behind the two hyphens found. The names go into a set, so an option
    // that is mentioned several times counts once.
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < text.size() && is_name(text[end])) ++end;
        while (end > at + 2 && text[end - 1] == '-') --end;
        // Trailing hyphens were cut off before, so "--json-lines," gives "json-lines" and a rule
        // of hyphens gives nothing. A third hyphen at the start, as in "---x", is no option
        // either.
        if (end > at + 2 && text[at + 2] != '-') names.insert(text.substr(at + 2, end - at - 2));
    }
    return names;
}

// The text of a manual page's source: roff writes a hyphen "\\-".
std::string unescape_hyphens(std::string text) {
    // The backslash is erased and the search goes on at the same place, where the hyphen now is.
    // "\\-\\-json" in this notation thus becomes "--json".
    for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    return text;
}

TEST_F(Tool, HelpManualAndCompletionCoverEveryOption) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the start, so this tests that the help
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: veltrac [OPTION]... [FILE]...\n", 0), 0u);
    EXPECT_EQ(run({"-h"}), help);
    // The sets are compared for equality. A new option has to be added to this list, the help, the
    // manual page and the completion, and one removed from the tool has to go from each of them.
    const std::set<std::string> options = {
        "json",    "xml",        "json-lines", "list",           "format",
        "string",  "oem-string", "dump-bin",   "pretty",         "quiet",
        "dump",    "bytes",      "output",     "type",           "handle",
        "dev-mem", "no-sysfs",   "from-dump",  "smbios-version", "no-quirks",
        "force",   "strict",     "verbose",    "help",           "version"};
    EXPECT_EQ(long_options(help.out), options);
    // Without unescaping, the manual would contain no "--" for long_options to find.
    const std::string manual = unescape_hyphens(read_text(VELTRAC_SOURCE_DIR "/tools/veltrac.1"));
    const std::string completion = read_text(VELTRAC_SOURCE_DIR "/tools/veltrac.bash-completion");
    EXPECT_EQ(long_options(manual), options);
    EXPECT_EQ(long_options(completion), options);
    for (const char *sample : {"veltrac examples/server.smbios", "veltrac --json-lines"})
        EXPECT_NE(help.out.find(sample), std::string::npos) << sample;
    // Every keyword of -s is listed in all three.
    for (const char *keyword : {"bios-vendor", "firmware-revision", "system-uuid",
                                "baseboard-asset-tag", "chassis-type", "processor-frequency"}) {
        EXPECT_NE(help.out.find(keyword), std::string::npos) << keyword;
        EXPECT_NE(manual.find(keyword), std::string::npos) << keyword;
        EXPECT_NE(completion.find(keyword), std::string::npos) << keyword;
    }
}

// The completion completes options, keyword lists and keywords.
TEST_F(Tool, BashCompletionCompletes) {
    // The script needs bash itself and not just any shell, so the test is skipped where it is not
    // installed.
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
    struct Case {
        std::string words; // the command line so far; the last word is completed
        std::string expected;
    };
    // The candidates are expected in the order in which the completion offers them, which is not
    // alphabetical: "--dump-bin" comes before "--dump". In a list with commas the part before the
    // last comma stays in front of the completed word.
    const Case cases[] = {
        {"veltrac --js", "--json --json-lines"},
        {"veltrac --st", "--string --strict"},
        {"veltrac -t bios,me", "bios,memory"},
        {"veltrac --type c", "chassis cache connector"},
        {"veltrac -s system-s", "system-serial-number system-sku-number"},
        {"veltrac --string processor-f", "processor-family processor-frequency"},
        {"veltrac -H ", ""},
        {"veltrac -F d", "dmidecode"},
        {"veltrac --oem-string c", "count"},
        {"veltrac --no-", "--no-sysfs --no-quirks"},
        {"veltrac --du", "--dump-bin --dump"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        const std::string script = path("complete.sh");
        // Does by hand what bash does on a tab: fills COMP_WORDS, sets COMP_CWORD to the last
        // word, calls the function and prints COMPREPLY joined by spaces. A line ending in a space
        // has an empty word at the cursor, which is added as '' because the array would otherwise
        // end one word too early.
        std::ofstream(script) << "source '" VELTRAC_SOURCE_DIR "/tools/veltrac.bash-completion'\n"
                              << "COMP_WORDS=(" << c.words << (c.words.back() == ' ' ? "''" : "")
                              << ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_veltrac\n"
                              << "echo \"${COMPREPLY[*]}\"\n";
        const std::string out = path("complete.out");
        ASSERT_EQ(std::system(("/bin/bash " + script + " > " + out).c_str()), 0);
        // echo ends its line even when there is no candidate, so the expected text is a lone line
        // end for "veltrac -H ".
        EXPECT_EQ(read_text(out), c.expected + "\n");
    }
}

} // namespace
