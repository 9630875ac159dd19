// SPDX-License-Identifier: MIT
// The tool as dmidecode's users call it: dmidecode's options with
// dmidecode's meanings, long options never abbreviated, the running
// machine's table found through sysfs, the EFI system table or a scan of the
// BIOS area of memory (on files standing in for /sys/firmware, /dev/mem and
// /sys/class/dmi/id), the version of a raw table, and a reader that goes
// away. Each case compares the whole standard output, standard error and
// exit status (or the signal that ended the tool).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document.hpp"
#include "entry_point.hpp"
#include "table_builder.hpp"
#include "veltrac_table.h"

#ifndef VELTRAC_WRITE_DMIDECODE
#define VELTRAC_WRITE_DMIDECODE 0x8u
#endif
#ifndef VELTRAC_WRITE_UNDECODED
#define VELTRAC_WRITE_UNDECODED 0x10u
#endif

namespace {

namespace ep = veltrac::entry_point;
using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using veltrac::testing::json_document;
using veltrac::testing::text_document;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t v(unsigned major, unsigned minor, unsigned docrev = 0) {
    return VELTRAC_SMBIOS_VERSION(major, minor, docrev);
}

struct Result {
    int status = -1; // the exit status, or 128 + the signal that ended the tool
    std::string out;
    std::string err;
};

bool operator==(const Result &a, const Result &b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

std::ostream &operator<<(std::ostream &os, const Result &r) {
    return os << "status " << r.status << "\n--- stdout ---\n"
              << r.out << "\n--- stderr ---\n"
              << r.err;
}

Result ok(const std::string &out, const std::string &err = "") { return {0, out, err}; }
Result failed(const std::string &err) { return {1, "", err}; }
Result usage(const std::string &what) {
    return {2, "", "veltrac: " + what + "\nTry 'veltrac --help'.\n"};
}

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A system structure (type 1, SMBIOS 2.1 layout) with the UUID
// 00112233-4455-6677-8899-aabbccddeeff as its bytes lie.
Fields system_fields() {
    return Fields{1, 2, 3, 4}
        .bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                0xEE, 0xFF})
        .u8(6);
}

// A small table: BIOS, system, processor, two OEM strings structures, a
// vendor structure, the End-of-Table structure.
Bytes small_table(const std::string &maker = "Brightwater Systems") {
    TableBuilder b;
    b.add(0, Fields().u8(1).u8(2).u16(0xE800).u8(3).u8(0x0F).u64(0x8000),
          {"Kestrel Firmware Inc.", "BW1.0", "01/02/2008"});
    b.add(1, system_fields(), {maker, "BW-2400", "1.0", "SN-77"});
    b.add(4, Fields().u8(1).u8(3).u8(2).u8(2).zeros(18), {"CPU1", "Tessera Microsystems"});
    b.add(11, Fields{3}, {"alpha", "beta", "gamma"});
    b.add(11, Fields{2}, {"delta"}); // its Count says 2, its string set holds 1
    b.add(200, Fields{1, 2, 3}, {"Halden"});
    b.end_of_table();
    return b.bytes();
}

// A table whose text document is far larger than a pipe's buffer.
Bytes large_table() {
    TableBuilder b;
    for (int i = 0; i < 4000; ++i)
        b.add(1, system_fields(), {"Brightwater Systems", "BW-" + std::to_string(i), "1.0", "SN"});
    b.end_of_table();
    return b.bytes();
}

// The lines of --list for the structures of `table` whose types `keep`
// names, as the selected table numbers them.
std::string list_of(const Bytes &table, const std::vector<uint8_t> &keep) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(table.data(), table.size(), 0, 0, &t), VELTRAC_OK);
    std::string lines;
    size_t index = 0;
    for (size_t i = 0; i < veltrac_count(t); ++i) {
        veltrac_structure st{};
        veltrac_structure_at(t, i, &st);
        if (std::find(keep.begin(), keep.end(), st.type) == keep.end()) continue;
        const char *name = veltrac_type_name(st.type);
        lines += std::to_string(index++) + "\t" + std::to_string(st.type) + "\t" +
                 (name != nullptr ? name : "Unknown") + "\n";
    }
    veltrac_close(t);
    return lines;
}

class ToolOptions : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-options-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Every place the running machine's table is looked for stands in
        // here, absent until a test makes it.
        env_["VELTRAC_SYSFS_DMI_DIR"] = dir_ + "/sysfs";
        env_["VELTRAC_EFI_SYSTAB"] = dir_ + "/systab";
        env_["VELTRAC_DEV_MEM"] = dir_ + "/mem";
        env_["VELTRAC_SYSFS_DMI_ID_DIR"] = dir_ + "/id";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string write_text(const std::string &name, const std::string &text) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Writes `bytes` at `offset` of the sparse file `name`, which holds
    // zeros elsewhere: physical memory as /dev/mem shows it.
    void poke(const std::string &name, uint64_t offset, const Bytes &bytes) const {
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // The sysfs directory of a machine whose table is `table` (an _SM3_
    // point of version 3.2 beside it).
    void make_sysfs(const Bytes &table) const {
        std::filesystem::create_directory(path("sysfs"));
        write("sysfs/DMI", table);
        ep::Fields f;
        f.kind = ep::Kind::Smbios3;
        f.major = 3;
        f.minor = 2;
        f.table_address = 0x7f6e5000;
        f.table_length = static_cast<uint32_t>(table.size());
        write("sysfs/smbios_entry_point", ep::build(f));
    }

    struct Spawn {
        std::optional<std::string> stdin_path;
        int stdout_fd = -1;          // standard output, instead of a capture file
        bool ignore_sigpipe = false; // the tool inherits SIGPIPE ignored
    };

    Result run(const std::vector<std::string> &args) const { return run(args, Spawn{}); }
    Result run(const std::vector<std::string> &args, const Spawn &how) const {
        std::vector<std::string> env;
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "VELTRAC_", 8) != 0) env.emplace_back(*e);
        for (const auto &[name, value] : env_) env.push_back(name + "=" + value);
        std::vector<char *> envp;
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_text{VELTRAC_TOOL};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out_path = path(".stdout");
        const std::string err_path = path(".stderr");
        const std::string in_path = how.stdin_path.value_or("/dev/null");
        Result r;
        const pid_t pid = fork();
        EXPECT_GE(pid, 0);
        if (pid < 0) return r;
        if (pid == 0) {
            const int in = ::open(in_path.c_str(), O_RDONLY);
            const int out = how.stdout_fd >= 0
                                ? how.stdout_fd
                                : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(127);
            signal(SIGPIPE, how.ignore_sigpipe ? SIG_IGN : SIG_DFL);
            execve(VELTRAC_TOOL, argv.data(), envp.data());
            _exit(127);
        }
        if (how.stdout_fd >= 0) ::close(how.stdout_fd);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (how.stdout_fd < 0) r.out = read_text(out_path);
        r.err = read_text(err_path);
        return r;
    }

    std::string dir_;
    std::map<std::string, std::string> env_;
};

// ---------------------------------------------------------------------------
// The command line

// getopt_long would take "--dump" for "--dump-bin" (had "--dump" not been an
// option of its own) and any unique prefix for its option: each is refused.
TEST_F(ToolOptions, LongOptionsAreNeverAbbreviated) {
    const std::string file = write("table", small_table());
    struct Case {
        std::vector<std::string> args;
        std::string word;
    };
    const Case cases[] = {
        {{"--dump-b", "out", file}, "--dump-b"},
        {{"--dump-b=out", file}, "--dump-b"},
        {{"--pre", "--json", file}, "--pre"},
        {{"--verb", file}, "--verb"},
        {{"--no-sys"}, "--no-sys"},
        {{"--smbios-v", "2.4", file}, "--smbios-v"},
        {{"--form=dmidecode", file}, "--form"},
        {{file, "--oem", "1"}, "--oem"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(run(c.args),
                  usage("unknown option '" + c.word + "' (long options are never abbreviated)"));
    }
    // Ambiguous prefixes are unknown as they are.
    EXPECT_EQ(run({"--dum", file}), usage("unknown option '--dum'"));
    EXPECT_EQ(run({"--js", file}), usage("unknown option '--js'"));
    EXPECT_EQ(run({"--dump=x", file}), usage("option '--dump' takes no argument"));
    EXPECT_EQ(run({"--json=", file}), usage("option '--json' takes no argument"));
    EXPECT_EQ(run({"--du=x", file}), usage("unknown option '--du=x'"));
}

// The two lines the tool writes before dmidecode's layouts of a file.
std::string banner(const std::string &file) {
    return std::string("# veltrac ") + veltrac_version() + "\nReading SMBIOS/DMI data from file " +
           file + ".\n";
}

// "veltrac --dump a.dump b.dump" once replaced a.dump: --dump is dmidecode's
// -u now, and neither file is touched.
TEST_F(ToolOptions, DumpIsUndecodedOutputNeverADumpFile) {
    const Bytes table = small_table();
    const std::string a = write("a.dump", table);
    const std::string b = write("b.dump", table);
    EXPECT_EQ(run({"--dump", a, b}), usage("several FILEs need --json-lines"));
    EXPECT_EQ(read_text(a), std::string(table.begin(), table.end()));
    EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    const Result undecoded =
        ok(banner(a) + text_document(table, 0, VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED));
    EXPECT_EQ(run({"--dump", a}), undecoded);
    EXPECT_EQ(run({"-u", a}), undecoded);
    EXPECT_EQ(read_text(a), std::string(table.begin(), table.end()));
}

// Each text option sets its flag of the text writer; the layouts combine.
TEST_F(ToolOptions, TextOptionsSetTheirWriterFlags) {
    const Bytes table = small_table();
    const std::string file = write("table", table);
    struct Case {
        std::vector<std::string> args;
        unsigned flags;
    };
    const Case cases[] = {
        {{"-F", "dmidecode"}, VELTRAC_WRITE_DMIDECODE},
        {{"--format=dmidecode"}, VELTRAC_WRITE_DMIDECODE},
        {{"--format", "text"}, 0},
        {{"-F", "dmidecode", "-q"}, VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET},
        {{"-F", "dmidecode", "-u"}, VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED},
        {{"-qu"}, VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET | VELTRAC_WRITE_UNDECODED},
        {{"--bytes"}, VELTRAC_WRITE_BYTES},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(file);
        SCOPED_TRACE(args.front() + " " + std::to_string(c.flags));
        // dmidecode's layouts open with the banner, but for -q.
        const bool banner_shown =
            (c.flags & (VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED)) != 0 &&
            (c.flags & VELTRAC_WRITE_QUIET) == 0;
        EXPECT_EQ(run(args),
                  ok((banner_shown ? banner(file) : "") + text_document(table, 0, c.flags)));
    }
    EXPECT_EQ(run({"-F", "xml", file}),
              usage("unknown format 'xml' for -F/--format; the formats are text, dmidecode"));
    EXPECT_EQ(run({"-F", "dmidecode", "--json", file}),
              usage("-F/--format and -u/--dump apply to the text output only"));
}

// The text document of a dump, opened as the tool opens it with `flags`.
std::string dump_text(const Bytes &dump, unsigned flags) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_dump(dump.data(), dump.size(), VELTRAC_OPEN_PARTIAL | flags, &t),
              VELTRAC_OK);
    char *text = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_text(t, 0, &text, &size), VELTRAC_OK);
    std::string doc(text, size);
    std::free(text);
    veltrac_close(t);
    return doc;
}

// Firmware that wrote 2.51 for 2.6 has its table read as 2.6, and the
// fix-up is named; --no-quirks reads it as the entry point says.
TEST_F(ToolOptions, NoQuirksLeavesTheTableAsTheFirmwareWroteIt) {
    const Bytes table = small_table();
    ep::Fields f;
    f.kind = ep::Kind::Smbios2;
    f.major = 2;
    f.minor = 51;
    f.table_length = static_cast<uint32_t>(table.size());
    const Bytes dump = ep::dump(f, table);
    const std::string file = write("dump", dump);
    const std::string fixed = dump_text(dump, 0);
    const std::string as_written = dump_text(dump, VELTRAC_OPEN_NO_QUIRKS);
    EXPECT_NE(fixed, as_written);
    EXPECT_EQ(run({file}), ok(fixed));
    EXPECT_EQ(run({"--no-quirks", file}), ok(as_written));
}

// A selection keeps the table's vendor: an HP structure picked out with -t
// is decoded as it is in the whole document, not shown as bytes.
TEST_F(ToolOptions, ASelectionKeepsTheVendorsStructuresDecoded) {
    const std::string file = VELTRAC_SOURCE_DIR "/tests/data/oem/hp-209.dump";
    const std::string whole = read_text(VELTRAC_SOURCE_DIR "/tests/golden/oem/hp-209.txt");
    // The golden document's block of the type 209 structure.
    const size_t from = whole.find("Handle 0x00d1, type 209");
    ASSERT_NE(from, std::string::npos);
    const std::string block = whole.substr(from, whole.find("\n\n", from) + 1 - from);
    EXPECT_EQ(run({"-t", "209", file}), ok("SMBIOS 3.2.0, 1 structure, 30 bytes\n\n" + block));
}

// -t reads numbers as dmidecode does (decimal, 0x hexadecimal, 0 octal),
// with blanks around items and empty items; each form selects what its
// plain decimal list does.
TEST_F(ToolOptions, TypeListsInEveryFormDmidecodeTakes) {
    const Bytes table = small_table();
    const std::string file = write("table", table);
    struct Case {
        std::string list;
        std::vector<uint8_t> types;
    };
    const Case cases[] = {
        {"0x1", {1}}, {"0X0b", {11}},        {"013", {11}},       {"4,", {4}},
        {",4", {4}},  {" 4 , 11 ", {4, 11}}, {"4,,11", {4, 11}},  {"bios,0xc8", {0, 200}},
        {"0", {0}},   {"00", {0}},           {"processor,", {4}}, {"0xff", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(run({"--list", "-t", c.list, file}), ok(list_of(table, c.types)));
    }
    for (const char *bad : {"0x100", "08", "0x", "4;5", "256", "-1", "memory4"})
        EXPECT_EQ(run({"-t", bad, file}),
                  usage(std::string("unknown structure type '") + bad + "'"));
    for (const char *empty : {",", " , ", ""})
        EXPECT_EQ(run({"-t", empty, file}),
                  usage(std::string("no structure type in the type list '") + empty + "'"));
}

// -s and -t alone list their keywords, as dmidecode does, on standard error.
TEST_F(ToolOptions, StringAndTypeAloneListTheirKeywords) {
    std::string strings;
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
        strings += std::string("  ") + k + "\n";
    const std::string types =
        "  bios\n  system\n  baseboard\n  chassis\n  processor\n  memory\n  cache\n"
        "  connector\n  slot\n";
    EXPECT_EQ(run({"-s"}), (Result{2, "",
                                   "veltrac: option '-s' needs an argument\nString keyword "
                                   "expected\nValid string keywords are:\n" +
                                       strings}));
    EXPECT_EQ(run({"--string"}), (Result{2, "",
                                         "veltrac: option '--string' needs an argument\nString "
                                         "keyword expected\nValid string keywords are:\n" +
                                             strings}));
    EXPECT_EQ(run({"-t"}), (Result{2, "",
                                   "veltrac: option '-t' needs an argument\nType number or "
                                   "keyword expected\nValid type keywords are:\n" +
                                       types}));
}

TEST_F(ToolOptions, OemStringCountsAndNumbers) {
    const std::string file = write("table", small_table());
    // The Count field, as dmidecode prints it.
    EXPECT_EQ(run({"--oem-string", "count", file}), ok("3\n2\n"));
    EXPECT_EQ(run({"--oem-string", "2", file}), ok("beta\n"));
    EXPECT_EQ(run({"--oem-string", "1", file}), ok("alpha\ndelta\n"));
    TableBuilder b;
    b.add(1, system_fields(), {"Brightwater Systems"});
    b.end_of_table();
    const std::string none = write("none", b.bytes());
    EXPECT_EQ(run({"--oem-string", "count", none}),
              ok("", "veltrac: " + none + ": no OEM strings\n"));
    EXPECT_EQ(run({"--oem-string", "count", "--oem-string", "1", file}),
              usage("only one --oem-string"));
    EXPECT_EQ(run({"--oem-string", "counts", file}),
              usage("--oem-string takes a number from 1 to 255 or count, not 'counts'"));
}

// ---------------------------------------------------------------------------
// The version of a raw table

// Before SMBIOS 2.6 the UUID's first three fields are big-endian: a raw
// table read from a pipe has no version, and --smbios-version gives it.
TEST_F(ToolOptions, SmbiosVersionSetsTheUuidOrderOfARawTable) {
    const Bytes table = small_table();
    const std::string file = write("table", table);
    const std::string as_stored = "00112233-4455-6677-8899-aabbccddeeff\n";
    const std::string swapped = "33221100-5544-7766-8899-aabbccddeeff\n";
    struct Case {
        std::vector<std::string> version;
        std::string uuid;
    };
    const Case cases[] = {
        {{}, swapped},
        {{"--smbios-version", "2.5"}, as_stored},
        {{"--smbios-version=2.6"}, swapped},
        {{"--smbios-version", "2.0"}, as_stored},
        {{"--smbios-version", "3.2.0"}, swapped},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.empty() ? "none" : c.version.back());
        std::vector<std::string> args = c.version;
        args.insert(args.end(), {"-s", "system-uuid", file});
        EXPECT_EQ(run(args), ok(c.uuid));
        args.back() = "-";
        Spawn from_stdin;
        from_stdin.stdin_path = file;
        EXPECT_EQ(run(args, from_stdin), ok(c.uuid));
    }
    // The whole documents carry the version given.
    EXPECT_EQ(run({"--smbios-version", "2.5", "--json", file}), ok(json_document(table, v(2, 5))));
    EXPECT_EQ(run({"--smbios-version", "2.5", file}), ok(text_document(table, v(2, 5))));
    // A dump keeps the version of its entry point.
    ep::Fields f;
    f.kind = ep::Kind::Smbios2;
    f.major = 2;
    f.minor = 4;
    f.table_length = static_cast<uint32_t>(table.size());
    const std::string dump = write("dump", ep::dump(f, table));
    EXPECT_EQ(run({"--smbios-version", "2.8", "-s", "system-uuid", dump}), ok(as_stored));

    for (const char *bad : {"2", "2.", "2.x", "256.1", "0.0", "2.4.1.0", "v2.4", "2.4 "})
        EXPECT_EQ(run({"--smbios-version", bad, file}),
                  usage(std::string("--smbios-version takes a version such as 2.4 or 3.2.0, "
                                    "not '") +
                        bad + "'"));
}

// ---------------------------------------------------------------------------
// Finding the running machine's table

// An entry point placed in the BIOS area of a memory file, its table at
// `address`.
Bytes point_of(ep::Kind kind, const Bytes &table, uint64_t address, uint8_t major = 2,
               uint8_t minor = 7) {
    ep::Fields f;
    f.kind = kind;
    f.major = major;
    f.minor = minor;
    f.table_address = address;
    f.table_length = static_cast<uint32_t>(table.size());
    return ep::build(f);
}

TEST_F(ToolOptions, TheBiosAreaOfMemoryIsScannedForEachKindOfPoint) {
    const Bytes table = small_table();
    struct Case {
        ep::Kind kind;
        uint64_t at;
        uint32_t version;
    };
    const Case cases[] = {
        {ep::Kind::Smbios2, 0xF0000, v(2, 7)},
        {ep::Kind::Smbios3, 0xFA5C0, v(3, 1)},
        {ep::Kind::Legacy, 0xFFFE0, v(2, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        std::filesystem::remove(path("mem"));
        const uint8_t major = c.version >> 16;
        const uint8_t minor = (c.version >> 8) & 0xFF;
        poke("mem", c.at, point_of(c.kind, table, 0x7E000, major, minor));
        poke("mem", 0x7E000, table);
        // sysfs is absent, so it gives way; -d names the memory file, or
        // VELTRAC_DEV_MEM stands in for /dev/mem.
        EXPECT_EQ(run({}), ok(text_document(table, c.version)));
        EXPECT_EQ(run({"--no-sysfs", "-d", path("mem"), "--json"}),
                  ok(json_document(table, c.version)));
    }
}

TEST_F(ToolOptions, TheScanTakesTheFirstSoundPointOnASixteenByteBoundary) {
    const Bytes first = small_table("First Systems");
    const Bytes second = small_table("Second Systems");
    poke("mem", 0x7E000, first);
    poke("mem", 0x7F000, second);
    // A point off the 16-byte grid is not seen; one with a wrong checksum
    // is passed over; the sound one after them gives the table.
    poke("mem", 0xF0008, point_of(ep::Kind::Smbios2, first, 0x7E000));
    Bytes broken = point_of(ep::Kind::Smbios3, first, 0x7E000, 3, 0);
    broken[ep::smbios3::kChecksum] ^= 0x55;
    poke("mem", 0xF0100, broken);
    poke("mem", 0xF0200, point_of(ep::Kind::Smbios2, second, 0x7F000));
    poke("mem", 0xF0300, point_of(ep::Kind::Smbios2, first, 0x7E000));
    EXPECT_EQ(run({"--no-sysfs", "-s", "system-manufacturer"}), ok("Second Systems\n"));
    // Without a sound point there is no table.
    poke("mem", 0xF0200, Bytes(32, 0));
    poke("mem", 0xF0300, Bytes(32, 0));
    EXPECT_EQ(run({"--no-sysfs", "-d", path("mem")}),
              failed("veltrac: " + path("mem") +
                     ": the entry point's checksum is wrong "
                     "(--force decodes it anyway)\n"));
    EXPECT_EQ(run({"--no-sysfs", "--force", "-s", "system-manufacturer"}),
              ok("First Systems\n", "veltrac: " + path("mem") +
                                        ": the entry point's checksum is wrong (decoding "
                                        "anyway: --force)\n"));
}

// A _SM3_ length is a maximum: the table may end with the memory file, and
// only a table that starts past its end is not there.
TEST_F(ToolOptions, ASixtyFourBitTableMayEndWithTheMemory) {
    const Bytes table = small_table();
    ep::Fields f;
    f.kind = ep::Kind::Smbios3;
    f.major = 3;
    f.minor = 4;
    f.table_address = 0x100000;
    f.table_length = 1u << 20;
    poke("mem", 0xF0000, ep::build(f));
    poke("mem", 0x100000, table); // the file ends with the table
    EXPECT_EQ(run({"--no-sysfs", "--json"}), ok(json_document(table, v(3, 4))));
    f.table_address = 0x200000;
    poke("mem", 0xF0000, ep::build(f));
    EXPECT_EQ(run({"--no-sysfs"}),
              failed("veltrac: " + path("mem") + ": no SMBIOS structure in it\n"));
}

TEST_F(ToolOptions, TheEfiSystemTableNamesThePointSmbios3First) {
    const Bytes two = small_table("Two Systems");
    const Bytes three = small_table("Three Systems");
    poke("mem", 0x7E000, two);
    poke("mem", 0x7F000, three);
    poke("mem", 0x6F000, point_of(ep::Kind::Smbios2, two, 0x7E000));
    poke("mem", 0x6F100, point_of(ep::Kind::Smbios3, three, 0x7F000, 3, 3));
    // A point in the BIOS area that the EFI table makes irrelevant.
    poke("mem", 0xF0000, point_of(ep::Kind::Smbios2, two, 0x7E000));
    const std::vector<std::string> query = {"--no-sysfs", "-s", "system-manufacturer"};
    write_text("systab", "ACPI20=0x6fd1c014\nSMBIOS=0x6f000\nSMBIOS3=0x6f100\n");
    EXPECT_EQ(run(query), ok("Three Systems\n"));
    write_text("systab", "SMBIOS=0x6f000\nACPI=0x6fd1c000\n");
    EXPECT_EQ(run(query), ok("Two Systems\n"));
    // An EFI table without an SMBIOS line decides: memory is not scanned.
    write_text("systab", "ACPI20=0x6fd1c014\n");
    EXPECT_EQ(run(query), failed("veltrac: " + path("mem") +
                                 ": unknown or damaged entry point (--force reads what it "
                                 "can)\n"));
    // An address that holds no point.
    write_text("systab", "SMBIOS3=0x6f080\n");
    EXPECT_EQ(run(query), failed("veltrac: " + path("mem") +
                                 ": unknown or damaged entry point (--force reads what it "
                                 "can)\n"));
}

TEST_F(ToolOptions, SysfsComesFirstUnlessSkipped) {
    const Bytes in_sysfs = small_table("Sysfs Systems");
    const Bytes in_memory = small_table("Memory Systems");
    make_sysfs(in_sysfs);
    poke("mem", 0x7E000, in_memory);
    poke("mem", 0xF0000, point_of(ep::Kind::Smbios2, in_memory, 0x7E000));
    EXPECT_EQ(run({"-s", "system-manufacturer"}), ok("Sysfs Systems\n"));
    EXPECT_EQ(run({"-d", path("mem"), "-s", "system-manufacturer"}), ok("Sysfs Systems\n"));
    EXPECT_EQ(run({"--no-sysfs", "-s", "system-manufacturer"}), ok("Memory Systems\n"));
    // A sysfs table that fails to open gives way to memory.
    write("sysfs/smbios_entry_point", Bytes{'_', 'S', 'M', '3', '_', 0, 0});
    EXPECT_EQ(run({"-s", "system-manufacturer"}), ok("Memory Systems\n"));
}

TEST_F(ToolOptions, NoTableAnywhereNamesWhereItLookedFirst) {
    EXPECT_EQ(run({}), failed("veltrac: " + path("sysfs") + ": No such file or directory\n"));
    EXPECT_EQ(run({"--no-sysfs"}),
              failed("veltrac: " + path("mem") + ": No such file or directory\n"));
    EXPECT_EQ(run({"--no-sysfs", "-d", path("other")}),
              failed("veltrac: " + path("other") + ": No such file or directory\n"));
    // Memory without any point in its BIOS area.
    poke("mem", 0x7E000, small_table());
    EXPECT_EQ(run({"--no-sysfs"}), failed("veltrac: " + path("mem") +
                                          ": unknown or damaged entry point (--force reads "
                                          "what it can)\n"));
    const std::string file = write("table", small_table());
    EXPECT_EQ(run({"-d", path("mem"), file}),
              usage("-d/--dev-mem applies to the running machine's table only, not to a FILE"));
    EXPECT_EQ(run({"--no-sysfs", file}),
              usage("--no-sysfs applies to the running machine's table only, not to a FILE"));
}

// Without the table (no root), -s reads the kernel's copies of the values.
TEST_F(ToolOptions, WithoutTheTableStringsComeFromDmiId) {
    std::filesystem::create_directory(path("id"));
    write_text("id/sys_vendor", "Brightwater Systems\n");
    write_text("id/product_uuid", "4c4c4544-0044-3510-8052-b4c04f4e4432\n");
    write_text("id/bios_release", "5.17\n");
    const std::string note = "veltrac: " + path("sysfs") +
                             ": No such file or directory; answering from " + path("id") + "\n";
    EXPECT_EQ(run({"-s", "system-manufacturer"}), ok("Brightwater Systems\n", note));
    EXPECT_EQ(run({"-s", "system-uuid"}), ok("4C4C4544-0044-3510-8052-B4C04F4E4432\n", note));
    EXPECT_EQ(run({"-s", "bios-revision"}), ok("5.17\n", note));
    // A keyword the kernel does not export, or a file it holds for root
    // alone (absent here), needs the table.
    const Result no_table = failed("veltrac: " + path("sysfs") + ": No such file or directory\n");
    EXPECT_EQ(run({"-s", "processor-family"}), no_table);
    EXPECT_EQ(run({"-s", "chassis-type"}), no_table);
    EXPECT_EQ(run({"-s", "system-serial-number"}), no_table);
    // Where the table can be read, it answers.
    make_sysfs(small_table("Table Systems"));
    EXPECT_EQ(run({"-s", "system-manufacturer"}), ok("Table Systems\n"));
}

// ---------------------------------------------------------------------------
// A reader that goes away

// "veltrac big.dump | head -1": the tool ends by SIGPIPE without a word, as
// cat and dmidecode do, also when it was started with SIGPIPE ignored.
TEST_F(ToolOptions, AClosedPipeEndsTheToolSilently) {
    const std::string file = write("large", large_table());
    for (bool ignored : {false, true}) {
        for (const char *mode : {"--format=text", "--json", "--xml", "--list"}) {
            SCOPED_TRACE(std::string(mode) + (ignored ? ", SIGPIPE ignored" : ""));
            // Close-on-exec: the tool holds the write end alone.
            int fds[2];
            ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
            Spawn how;
            how.stdout_fd = fds[1];
            how.ignore_sigpipe = ignored;
            // The reader takes a few bytes, as head -1 does, and goes.
            std::thread reader([&] {
                char some[16];
                EXPECT_GT(::read(fds[0], some, sizeof some), 0);
                ::close(fds[0]);
            });
            const Result r = run({mode, file}, how);
            reader.join();
            EXPECT_EQ(r, (Result{128 + SIGPIPE, "", ""}));
        }
    }
}

} // namespace
