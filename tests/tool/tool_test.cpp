// The veltrac tool end to end: each test runs the built tool on tables and
// dumps made with the shared table builder and compares its whole output,
// its standard error and its exit status.

#include <expat.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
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
#include <string>
#include <vector>

#include "decode.hpp"
#include "entry_point.hpp"
#include "table_description.hpp"

extern char **environ;

namespace {

namespace ep = veltrac::entry_point;
using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using veltrac::testing::xml_of;

using Bytes = std::vector<uint8_t>;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

bool operator==(const Result &a, const Result &b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

std::ostream &operator<<(std::ostream &os, const Result &r) {
    return os << "exit " << r.status << "\n--- stdout ---\n"
              << r.out << "\n--- stderr ---\n"
              << r.err;
}

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes read_bytes(const std::string &path) {
    const std::string text = read_text(path);
    return Bytes(text.begin(), text.end());
}

std::string hex(uint64_t v) {
    char s[32];
    std::snprintf(s, sizeof s, "0x%llx", static_cast<unsigned long long>(v));
    return s;
}

// One structure of a test table, with its handle, so that a table of some
// of them holds exactly the same bytes for each.
struct Entry {
    uint8_t type;
    Fields fields;
    std::vector<std::string> strings;
};

// A little of everything: decoded types, a type the keyword "bios" selects
// besides 0, a structure too short to decode, a vendor type, the
// End-of-Table structure and a structure behind it.
const std::vector<Entry> &mixed_entries() {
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

// The table of the entries whose type `keep` accepts.
template <typename Keep>
Bytes table_of_entries(const std::vector<Entry> &entries, Keep keep) {
    TableBuilder b;
    for (size_t i = 0; i < entries.size(); ++i)
        if (keep(entries[i].type))
            b.add(entries[i].type, entries[i].fields, entries[i].strings, static_cast<uint16_t>(i));
    return b.bytes();
}

Bytes mixed_table() {
    return table_of_entries(mixed_entries(), [](uint8_t) { return true; });
}

// The mixed table up to its End-of-Table structure.
Bytes mixed_table_to_end() {
    const std::vector<Entry> &entries = mixed_entries();
    const std::vector<Entry> head(entries.begin(), entries.end() - 1);
    return table_of_entries(head, [](uint8_t) { return true; });
}

Bytes sample_table() { return read_bytes(VELTRAC_SOURCE_DIR "/examples/server.smbios"); }

// A dump of `table` behind an entry point of `kind` in the common layout.
Bytes dump_of(ep::Kind kind, const Bytes &table, uint8_t major = 2, uint8_t minor = 4) {
    ep::Fields f;
    f.kind = kind;
    f.major = major;
    f.minor = minor;
    f.table_length = static_cast<uint32_t>(table.size());
    return ep::dump(f, table);
}

// Makes the checksum of the point of `kind` right again after a change.
void reseal(Bytes &d, ep::Kind kind) {
    const size_t at = kind == ep::Kind::Smbios2 ? ep::smbios2::kChecksum : ep::smbios3::kChecksum;
    d[at] = static_cast<uint8_t>(d[at] - ep::checksum(d.data(), ep::size_of(kind)));
}

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        captures_ = dir_ + "/.captures";
        std::filesystem::create_directory(captures_);
        // The files a test makes go into work/, which holds nothing else.
        work_ = dir_ + "/work";
        std::filesystem::create_directory(work_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string &name) const { return work_ + "/" + name; }

    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    struct Spawn {
        // The directory the tool reads instead of the firmware's.
        std::optional<std::string> firmware;
        // Where standard output goes instead of a capture file.
        std::optional<std::string> stdout_path;
        int stdout_fd = -1;
    };

    Result run(const std::vector<std::string> &args, const Spawn &how) const {
        std::vector<std::string> env;
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "VELTRAC_SYSFS_DMI_DIR=", 22) != 0) env.emplace_back(*e);
        if (how.firmware) env.push_back("VELTRAC_SYSFS_DMI_DIR=" + *how.firmware);
        std::vector<char *> envp;
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        std::vector<std::string> argv_text{VELTRAC_TOOL};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out_path = how.stdout_path.value_or(captures_ + "/stdout");
        const std::string err_path = captures_ + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (how.stdout_fd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, how.stdout_fd, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Result r;
        const int spawned =
            posix_spawn(&pid, VELTRAC_TOOL, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        if (spawned != 0) return r;
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "the tool did not exit normally: " << status;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (how.stdout_fd < 0 && !how.stdout_path) r.out = read_text(out_path);
        r.err = read_text(err_path);
        return r;
    }
    Result run(const std::vector<std::string> &args) const { return run(args, Spawn{}); }

    // The names in work/.
    std::vector<std::string> work_files() const {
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

Result ok(const std::string &out, const std::string &err = "") { return {0, out, err}; }
Result failed(const std::string &err) { return {1, "", err}; }
Result usage(const std::string &what) {
    return {2, "", "veltrac: " + what + "\nTry 'veltrac --help'.\n"};
}

// ---------------------------------------------------------------------------
// Inputs

// Every input kind decodes to exactly the library's document of its table.
TEST_F(Tool, EveryInputKindPrintsTheLibraryDocumentOfItsTable) {
    struct Case {
        const char *name;
        Bytes file;
    };
    for (const Bytes &table : {sample_table(), mixed_table_to_end()}) {
        const std::string expected = xml_of(table);
        const Case cases[] = {
            {"raw", table},
            {"sm3", dump_of(ep::Kind::Smbios3, table, 3, 2)},
            {"sm", dump_of(ep::Kind::Smbios2, table)},
            {"dmi", dump_of(ep::Kind::Legacy, table, 2, 0)},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(run({write(c.name, c.file)}), ok(expected));
        }
    }
}

// mktable --dump writes the sample in the common layout; the tool reads it
// back as the sample's own document.
TEST_F(Tool, MktableDumpOfTheSampleDecodesAsTheSample) {
    TableBuilder b;
    std::string error;
    ASSERT_TRUE(veltrac::tables::parse_description(
        read_text(VELTRAC_SOURCE_DIR "/examples/server.txt"), b, error))
        << error;
    ASSERT_EQ(b.bytes(), sample_table());
    EXPECT_EQ(run({write("server.dump", veltrac::tables::entry_point_dump(b))}),
              ok(xml_of(sample_table())));
}

// The 64-bit point gives a maximum size: the End-of-Table structure ends
// the table, and what follows it within the maximum is not decoded.
TEST_F(Tool, TheEndOfTableEndsATableBehindTheSixtyFourBitPoint) {
    const Bytes table = mixed_table();
    const Bytes before_end = mixed_table_to_end();
    ASSERT_NE(xml_of(before_end), xml_of(table));

    ep::Fields f;
    f.kind = ep::Kind::Smbios3;
    f.major = 3;
    f.minor = 0;
    f.table_length = static_cast<uint32_t>(table.size() + 64); // room to spare
    Bytes d = ep::dump(f, table);
    d.resize(d.size() + 64, 0xAB); // what lies behind the table
    const std::string file = write("sm3", d);
    EXPECT_EQ(run({file}), ok(xml_of(before_end)));
    EXPECT_EQ(run({"-v", file}),
              ok(xml_of(before_end),
                 "veltrac: " + file + ": SMBIOS 3.0.0 entry point (_SM3_), table at 0x20, " +
                     std::to_string(before_end.size()) + " bytes, 8 structures\n"));
}

// --verbose says what was read, with the entry point's version.
TEST_F(Tool, VerboseSaysWhatWasRead) {
    const Bytes table = sample_table();
    const std::string size = std::to_string(table.size());
    struct Case {
        const char *name;
        Bytes file;
        std::string said;
    };
    const Case cases[] = {
        {"raw", table, "raw structure table, " + size + " bytes, 64 structures"},
        {"sm3", dump_of(ep::Kind::Smbios3, table, 3, 4),
         "SMBIOS 3.4.0 entry point (_SM3_), table at 0x20, " + size + " bytes, 64 structures"},
        {"sm", dump_of(ep::Kind::Smbios2, table, 2, 7),
         "SMBIOS 2.7 entry point (_SM_), table at 0x20, " + size + " bytes, 64 structures"},
        {"dmi", dump_of(ep::Kind::Legacy, table, 2, 0),
         "SMBIOS 2.0 entry point (_DMI_), table at 0x20, " + size + " bytes, 64 structures"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        EXPECT_EQ(run({"--verbose", file}),
                  ok(xml_of(table), "veltrac: " + file + ": " + c.said + "\n"));
    }
}

// Files that hold no table the tool can trust: one line naming the file
// and the fault, exit 1, nothing on standard output.
TEST_F(Tool, BadInputsGetOneLineAndExitOne) {
    const Bytes table = sample_table();
    const size_t dump_size = ep::kDumpTableOffset + table.size();
    struct Case {
        const char *name;
        Bytes file;
        std::string fault;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "the file is empty"});
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d[ep::smbios2::kChecksum] += 0x12;
        cases.push_back({"sm-checksum", d, "entry point checksum is wrong (0x12, expected 0x00)"});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d[ep::smbios2::kIntermediate + ep::legacy::kChecksum] += 3;
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-intermediate", d,
                         "intermediate entry point checksum is wrong (0x03, expected 0x00)"});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d[ep::smbios2::kIntermediate] = 'X';
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-anchor", d, "no intermediate anchor _DMI_ at 0x10"});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d[ep::smbios2::kLength] = 0x10;
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-length", d, "entry point length 0x10 is shorter than 0x1f"});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios3, table, 3, 0);
        d[ep::smbios3::kChecksum] += 0x80;
        cases.push_back({"sm3-checksum", d, "entry point checksum is wrong (0x80, expected 0x00)"});
    }
    {
        Bytes d = dump_of(ep::Kind::Legacy, table);
        d[ep::legacy::kChecksum] += 0x01;
        cases.push_back({"dmi-checksum", d, "entry point checksum is wrong (0x01, expected 0x00)"});
    }
    for (ep::Kind kind : {ep::Kind::Smbios3, ep::Kind::Smbios2, ep::Kind::Legacy}) {
        ep::Fields f;
        f.kind = kind;
        f.table_address = 0x10000;
        f.table_length = static_cast<uint32_t>(table.size());
        cases.push_back({"far-address", ep::dump(f, table),
                         "table at 0x10000 lies past the end of the file (" +
                             std::to_string(dump_size) + " bytes)"});
        f.table_address = ep::kDumpTableOffset;
        f.table_length = 4096;
        cases.push_back({"long-table", ep::dump(f, table),
                         "table at 0x20 with 4096 bytes runs past the end of the file (" +
                             std::to_string(dump_size) + " bytes)"});
        f.table_length = 0;
        cases.push_back(
            {"no-table", ep::dump(f, table), "the entry point gives a table of 0 bytes"});
    }
    {
        // A 64-bit address beyond what 32 bits hold, and one that wraps.
        ep::Fields f;
        f.kind = ep::Kind::Smbios3;
        f.table_address = UINT64_MAX - 4;
        f.table_length = 16;
        cases.push_back({"wrapping-address", ep::dump(f, table),
                         "table at " + hex(UINT64_MAX - 4) + " lies past the end of the file (" +
                             std::to_string(dump_size) + " bytes)"});
    }
    {
        // Truncated inside the entry point, inside the table, inside a
        // structure of a raw table.
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d.resize(20);
        cases.push_back({"cut-point", d, "the _SM_ entry point is cut short (20 of 31 bytes)"});
        d = dump_of(ep::Kind::Smbios3, table);
        d.resize(10);
        cases.push_back({"cut-point3", d, "the _SM3_ entry point is cut short (10 of 24 bytes)"});
        d = dump_of(ep::Kind::Smbios2, table);
        d.resize(1000);
        cases.push_back({"cut-dump", d,
                         "table at 0x20 with " + std::to_string(table.size()) +
                             " bytes runs past the end of the file (1000 bytes)"});
    }
    {
        // A raw table that ends before the closing NUL of its last
        // structure's strings.
        Bytes raw =
            TableBuilder().add(1, veltrac::testing::oldest_system_fields(), {"Norrvik"}).bytes();
        raw.pop_back();
        cases.push_back({"cut-raw", raw,
                         "the table ends inside a structure (type 1 at offset 0x0, " +
                             std::to_string(raw.size()) + " bytes)"});
    }
    cases.push_back({"unknown", Bytes{'_', 'S', 'M', '2', '_', 0, 0, 0},
                     "unknown entry point signature \"_SM2_\""});
    cases.push_back({"unknown-short", Bytes{'_', 'D', 'M', 0x01},
                     "unknown entry point signature \"_DM\\x01\""});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        EXPECT_EQ(run({file}), failed("veltrac: " + file + ": " + c.fault + "\n"));
    }
}

TEST_F(Tool, MissingFilesAndDirectoriesGetTheSystemsReason) {
    const std::string missing = path("missing.bin");
    EXPECT_EQ(run({missing}), failed("veltrac: " + missing + ": No such file or directory\n"));
    EXPECT_EQ(run({work_}), failed("veltrac: " + work_ + ": Is a directory\n"));
}

// --force decodes what can be read, says what it overrode, and succeeds.
TEST_F(Tool, ForceDecodesWhatCanBeReadAndSaysWhatItOverrode) {
    const Bytes table = sample_table();
    struct Case {
        const char *name;
        Bytes file;
        Bytes decoded; // the table the document must be of
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d[ep::smbios2::kChecksum] += 0x12;
        cases.push_back(
            {"checksum", d, table, {"entry point checksum is wrong (0x12, expected 0x00)"}});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2, table);
        d.resize(1000);
        cases.push_back(
            {"cut-dump",
             d,
             Bytes(table.begin(), table.begin() + (1000 - 0x20)),
             {"table at 0x20 with " + std::to_string(table.size()) +
                  " bytes runs past the end of the file (1000 bytes)",
              // and the bytes present end inside a structure
              "the table ends inside a structure (type 11 at offset 0x3b1, 968 bytes)"}});
    }
    {
        Bytes raw = TableBuilder()
                        .add(1, veltrac::testing::oldest_system_fields(), {"Norrvik"})
                        .add(1, veltrac::testing::oldest_system_fields(), {"Halden"})
                        .bytes();
        raw.resize(raw.size() - 3); // inside the second structure's string
        cases.push_back({"cut-raw",
                         raw,
                         raw,
                         {"the table ends inside a structure (type 1 at offset 0x11, " +
                          std::to_string(raw.size()) + " bytes)"}});
    }
    {
        Bytes raw = table;
        raw[0] = '_', raw[1] = 'S', raw[2] = 'M', raw[3] = 'X';
        cases.push_back({"unknown", raw, raw, {"unknown entry point signature \"_SMX\\x01\""}});
    }
    std::string every_type = "0";
    for (int t = 1; t <= 255; ++t) every_type += "," + std::to_string(t);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.file);
        std::string notes;
        for (const std::string &fault : c.faults)
            notes += "veltrac: " + file + ": " + fault + " (decoding anyway: --force)\n";
        EXPECT_EQ(run({"--force", file}), ok(xml_of(c.decoded), notes));
        // A selection of every type gives the same document, a cut
        // structure included.
        EXPECT_EQ(run({"--force", "-t", every_type, file}), ok(xml_of(c.decoded), notes));
    }
}

// Faults after which nothing can be read stay errors with --force.
TEST_F(Tool, ForceCannotDecodeWhatIsNotThere) {
    Bytes d = dump_of(ep::Kind::Smbios2, sample_table());
    d.resize(20);
    const std::string file = write("cut", d);
    EXPECT_EQ(
        run({"--force", file}),
        failed("veltrac: " + file + ": the _SM_ entry point is cut short (20 of 31 bytes)\n"));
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
        f.table_address = 0x7f6e5000; // a physical address: not a file offset here
        f.table_length = static_cast<uint32_t>(table.size());
        const Bytes point = ep::build(f);
        std::ofstream(firmware + "/smbios_entry_point", std::ios::binary)
            .write(reinterpret_cast<const char *>(point.data()),
                   static_cast<std::streamsize>(point.size()));
    }
    Spawn how;
    how.firmware = firmware;
    EXPECT_EQ(run({}, how), ok(xml_of(table)));
    EXPECT_EQ(run({"-v"}, how),
              ok(xml_of(table), "veltrac: " + firmware +
                                    "/DMI: SMBIOS 3.2.0 firmware table (_SM3_ entry point), " +
                                    std::to_string(table.size()) + " bytes, 64 structures\n"));

    // The table is usable without its entry point.
    std::filesystem::remove(firmware + "/smbios_entry_point");
    EXPECT_EQ(run({"-v"}, how),
              ok(xml_of(table), "veltrac: " + firmware + "/DMI: firmware table (" + firmware +
                                    "/smbios_entry_point: No such file or directory), " +
                                    std::to_string(table.size()) + " bytes, 64 structures\n"));

    how.firmware = dir_ + "/no-firmware";
    EXPECT_EQ(run({}, how), failed("veltrac: " + dir_ +
                                   "/no-firmware/DMI: No such file or directory (reading the "
                                   "firmware table needs root)\n"));
}

// A message that names a long path holds all of it.
TEST_F(Tool, MessagesNamingALongPathAreWhole) {
    const Bytes table = sample_table();
    const std::string part(200, 'f');
    const std::string firmware = dir_ + "/" + part + "/" + part + "/" + part;
    std::filesystem::create_directories(firmware);
    write("table", table);
    std::filesystem::copy_file(path("table"), firmware + "/DMI");
    Spawn how;
    how.firmware = firmware;
    EXPECT_EQ(run({"-v"}, how),
              ok(xml_of(table), "veltrac: " + firmware + "/DMI: firmware table (" + firmware +
                                    "/smbios_entry_point: No such file or directory), " +
                                    std::to_string(table.size()) + " bytes, 64 structures\n"));
}

// ---------------------------------------------------------------------------
// -t/--type

// The selection is the document of a table of the selected structures
// alone; the End-of-Table structure stays, so structures behind it still
// show in the document as they do without a selection.
TEST_F(Tool, TypeSelectionKeepsTheListedStructures) {
    struct Case {
        std::vector<std::string> args;
        std::vector<uint8_t> types;
    };
    const Case cases[] = {
        {{"-t", "4"}, {4}},
        {{"--type", "bios"}, {0, 13}},
        {{"-t", "memory,1"}, {1, 5, 6, 16, 17}},
        {{"-t", "1", "--type=processor"}, {1, 4}},
        {{"-t", "200"}, {200}},
        {{"-t", "slot"}, {9}},
    };
    const std::string file = write("mixed", mixed_table());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Bytes selected = table_of_entries(mixed_entries(), [&](uint8_t type) {
            return type == 127 || std::find(c.types.begin(), c.types.end(), type) != c.types.end();
        });
        std::vector<std::string> args = c.args;
        args.push_back(file);
        EXPECT_EQ(run(args), ok(xml_of(selected)));
    }
    // Nothing selected: still one document.
    EXPECT_EQ(run({"-t", "slot", file}).out, "<SMBIOS></SMBIOS>");
}

// Every keyword selects the types administrators expect.
TEST_F(Tool, TypeKeywordsSelectTheirTypes) {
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
    std::vector<Entry> entries;
    for (int t = 0; t <= 45; ++t)
        if (t != 127) entries.push_back({static_cast<uint8_t>(t), Fields().zeros(60), {"x"}});
    const std::string file = write("all", table_of_entries(entries, [](uint8_t) { return true; }));
    for (const auto &[keyword, types] : keywords) {
        SCOPED_TRACE(keyword);
        std::string list;
        for (uint8_t t : types) list += (list.empty() ? "" : ",") + std::to_string(t);
        EXPECT_EQ(run({"--list", "-t", keyword, file}), run({"--list", "-t", list, file}));
        EXPECT_EQ(run({"-t", keyword, file}), run({"-t", list, file}));
    }
}

TEST_F(Tool, UsageErrorsExitTwoWithOneLine) {
    const std::string file = write("mixed", mixed_table());
    struct Case {
        std::vector<std::string> args;
        std::string what;
    };
    const Case cases[] = {
        {{"-t", "bogus", file}, "unknown structure type 'bogus'"},
        {{"-t", "256", file}, "unknown structure type '256'"},
        {{"-t", "-1", file}, "unknown structure type '-1'"},
        {{"-t", "1,,2", file}, "empty item in the type list '1,,2'"},
        {{"-t", "memory,", file}, "empty item in the type list 'memory,'"},
        {{file, "-t"}, "option '-t' needs an argument"},
        {{file, "--output"}, "option '--output' needs an argument"},
        {{"-o", "", file}, "-o/--output needs a file name"},
        {{"--list", "--pretty", file}, "--list and --pretty exclude each other"},
        {{"--bogus", file}, "unknown option '--bogus'"},
        {{"-x", file}, "unknown option '-x'"},
        {{file, file}, "one FILE only"},
        {{""}, "the FILE name is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.args), usage(c.what));
    }
}

// ---------------------------------------------------------------------------
// --list

TEST_F(Tool, ListShowsTheArrayPathsEntries) {
    // The array path stops at the End-of-Table structure; the too-short
    // processor yields no entry; the vendor type is listed as such.
    const std::string file = write("mixed", mixed_table());
    EXPECT_EQ(run({"--list", file}), ok("0\t0\tBIOS Structure\n"
                                        "1\t1\tSystem Structure\n"
                                        "2\t4\tProcessor Structure\n"
                                        "3\t13\tBIOS Language Structure\n"
                                        "4\t200\tVendor-specific Structure\n"
                                        "5\t17\tMemory Device Structure\n"));
    EXPECT_EQ(run({"--list", "-t", "1,200", file}), ok("0\t1\tSystem Structure\n"
                                                       "1\t200\tVendor-specific Structure\n"));
    const std::string other = write("other", TableBuilder()
                                                 .add(126, Fields().zeros(4))
                                                 .add(64, Fields().zeros(4))
                                                 .end_of_table()
                                                 .bytes());
    EXPECT_EQ(run({"--list", other}), ok("0\t126\tInactive Structure\n"
                                         "1\t64\tUnknown Structure\n"));
}

// ---------------------------------------------------------------------------
// --pretty

// The elements, attributes and texts of a document in order, with text
// that is whitespace only left out.
std::vector<std::string> content_of(const std::string &document) {
    struct State {
        std::vector<std::string> items;
        std::string text;
        void flush() {
            if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                items.push_back("text " + text);
            text.clear();
        }
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void *d, const XML_Char *name, const XML_Char **attrs) {
            auto *s = static_cast<State *>(d);
            s->flush();
            s->items.push_back(std::string("start ") + name);
            for (; *attrs != nullptr; attrs += 2)
                s->items.push_back(std::string("attr ") + attrs[0] + "=" + attrs[1]);
        },
        [](void *d, const XML_Char *name) {
            auto *s = static_cast<State *>(d);
            s->flush();
            s->items.push_back(std::string("end ") + name);
        });
    XML_SetCharacterDataHandler(parser, [](void *d, const XML_Char *text, int n) {
        static_cast<State *>(d)->text.append(text, static_cast<size_t>(n));
    });
    const bool parsed =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return state.items;
}

TEST_F(Tool, PrettyHoldsTheSameElementsAndTexts) {
    Bytes table = sample_table();
    // Text that needs escaping survives the round trip.
    const Bytes odd =
        TableBuilder()
            .add(1, veltrac::testing::oldest_system_fields(), {"A&B <C> \xE9t\xC3\xA9"})
            .add(11, Fields{2}, {"  ", "tab\there"})
            .bytes();
    table.insert(table.begin(), odd.begin(), odd.end());
    const std::string file = write("table", table);
    const Result plain = run({file});
    const Result pretty = run({"--pretty", file});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(pretty.status, 0) << pretty.err;
    EXPECT_EQ(pretty.err, "");
    EXPECT_EQ(content_of(pretty.out), content_of(plain.out));
    EXPECT_NE(pretty.out, plain.out);
}

TEST_F(Tool, PrettyPutsOneElementOnALine) {
    const std::string file = write(
        "one", TableBuilder().add(1, veltrac::testing::oldest_system_fields(), {"Halden"}).bytes());
    EXPECT_EQ(run({"--pretty", file}), ok("<SMBIOS>\n"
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

// ---------------------------------------------------------------------------
// Output

TEST_F(Tool, OutputFileHoldsTheWholeOutput) {
    const Bytes table = sample_table();
    const std::string file = write("table", table);
    const std::string out = path("out.xml");
    EXPECT_EQ(run({"-o", out, file}), ok(""));
    EXPECT_EQ(read_text(out), xml_of(table));
    EXPECT_EQ(run({"--list", "--output", out, "-t", "0", file}), ok(""));
    EXPECT_EQ(read_text(out), "0\t0\tBIOS Structure\n");
    EXPECT_EQ(work_files(), (std::vector<std::string>{"out.xml", "table"}));
}

// A failure leaves the file named by -o as it was, and no temporary file.
TEST_F(Tool, AFailureLeavesTheOutputFileAlone) {
    const std::string out = write("out.xml", {'o', 'l', 'd'});
    const std::string bad = write("bad", dump_of(ep::Kind::Legacy, {}));
    EXPECT_EQ(run({"-o", out, bad}).status, 1);
    EXPECT_EQ(read_text(out), "old");
    EXPECT_EQ(work_files(), (std::vector<std::string>{"bad", "out.xml"}));

    const std::string nowhere = path("no-such-dir/out.xml");
    const std::string file = write("table", sample_table());
    EXPECT_EQ(run({"-o", nowhere, file}),
              failed("veltrac: " + nowhere + ": No such file or directory\n"));
}

// Output errors are errors: a full disk, a closed pipe.
TEST_F(Tool, OutputErrorsExitOne) {
    const std::string file = write("table", sample_table());
    EXPECT_EQ(run({"-o", "/dev/full", file}),
              failed("veltrac: /dev/full: No space left on device\n"));
    Spawn full;
    full.stdout_path = "/dev/full";
    EXPECT_EQ(run({file}, full), failed("veltrac: standard output: No space left on device\n"));

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    Spawn closed;
    closed.stdout_fd = fds[1];
    EXPECT_EQ(run({file}, closed), failed("veltrac: standard output: Broken pipe\n"));
    close(fds[1]);
}

// ---------------------------------------------------------------------------
// Help

TEST_F(Tool, HelpListsEveryOptionWithAnExample) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: veltrac [OPTION]... [FILE]\n", 0), 0u);
    for (const char *option :
         {"-t, --type LIST", "--list", "--pretty", "-o, --output FILE", "--force", "-v, --verbose",
          "-h, --help", "-V, --version", "Examples:\n  veltrac examples/server.smbios"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run({"-h"}), help);
}

} // namespace
