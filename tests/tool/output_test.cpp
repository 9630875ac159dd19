// SPDX-License-Identifier: MIT
// The tool's output side end to end: standard descriptors closed at start,
// signals while a temporary file is open, files the user may not write,
// symbolic links, long names, every address-space limit, --dump-bin's entry
// point and existing files, and --pretty's own indenter. Each test runs the
// built veltrac on tables made with the shared table builder and compares
// its whole output, its files and its exit status (or the signal it ended
// by).

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "decode.hpp"
#include "document.hpp"
#include "entry_point.hpp"
#include "pretty.hpp"
#include "veltrac_table.h"

namespace {

namespace ep = veltrac::entry_point;
using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using veltrac::testing::json_document;
using veltrac::testing::text_document;
using veltrac::testing::xml_of;

using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr uint32_t v(unsigned major, unsigned minor, unsigned docrev = 0) {
    return VELTRAC_SMBIOS_VERSION(major, minor, docrev);
}

struct Result {
    int status = -1; // the exit status, or -1 when the tool ended by a signal
    int signal = 0;  // the signal it ended by
    std::string out;
    std::string err;
};

bool operator==(const Result &a, const Result &b) {
    return a.status == b.status && a.signal == b.signal && a.out == b.out && a.err == b.err;
}

std::ostream &operator<<(std::ostream &os, const Result &r) {
    return os << "exit " << r.status << " signal " << r.signal << "\n--- stdout ---\n"
              << r.out << "\n--- stderr ---\n"
              << r.err;
}

Result ok(const std::string &out = "") { return {0, 0, out, ""}; }
Result failed(const std::string &err) { return {1, 0, "", err}; }

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes read_bytes(const std::string &path) {
    const std::string text = read_text(path);
    return Bytes(text.begin(), text.end());
}

Bytes sample_table() { return read_bytes(VELTRAC_SOURCE_DIR "/examples/server.smbios"); }

// A dump of `table` behind an entry point of `kind` in the common layout.
Bytes dump_of(ep::Kind kind, const Bytes &table, uint8_t major, uint8_t minor, uint8_t docrev = 0) {
    ep::Fields f;
    f.kind = kind;
    f.major = major;
    f.minor = minor;
    f.doc_revision = docrev;
    f.table_length = static_cast<uint32_t>(table.size());
    return ep::dump(f, table);
}

// The Windows raw SMBIOS data: an 8-byte header, then the table.
Bytes rsmb_of(const Bytes &table, uint8_t major, uint8_t minor) {
    return Fields()
        .u8(0)
        .u8(major)
        .u8(minor)
        .u8(0)
        .u32(static_cast<uint32_t>(table.size()))
        .bytes(table)
        .data();
}

// A table of about `size` bytes: system structures with long strings.
Bytes large_table(size_t size) {
    TableBuilder b;
    const std::string filler(200, 'x');
    for (size_t i = 0; b.bytes().size() < size; ++i)
        b.add(1, veltrac::testing::oldest_system_fields(),
              {"Vendor & Sons " + std::to_string(i) + filler});
    b.end_of_table();
    return b.bytes();
}

// The XML document of `table` as --pretty writes it.
std::string pretty_xml(const Bytes &table) {
    std::string out, error;
    EXPECT_TRUE(veltrac::tool::pretty(xml_of(table), "table", out, error)) << error;
    return out;
}

// The user the permission tests run the tool as: the caller, or nobody when
// the caller is root (whom no mode stops).
struct User {
    uid_t uid;
    gid_t gid;
    bool dropped;
};

User test_user() {
    if (geteuid() != 0) return {geteuid(), getegid(), false};
    const passwd *nobody = getpwnam("nobody");
    if (nobody == nullptr) return {geteuid(), getegid(), false};
    return {nobody->pw_uid, nobody->pw_gid, true};
}

class ToolOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-output-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Others may enter the test directory (the tool may run as nobody);
        // work/ belongs to the user the tool runs as and holds only what the
        // test makes.
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
        captures_ = dir_ + "/.captures";
        std::filesystem::create_directory(captures_);
        work_ = dir_ + "/work";
        std::filesystem::create_directory(work_);
        user_ = test_user();
        if (user_.dropped) {
            ASSERT_EQ(chown(work_.c_str(), user_.uid, user_.gid), 0);
        }
        ASSERT_EQ(chmod(captures_.c_str(), 0777), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(work_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string &name) const { return work_ + "/" + name; }

    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (user_.dropped) {
            EXPECT_EQ(chown(p.c_str(), user_.uid, user_.gid), 0);
        }
        return p;
    }

    struct Spawn {
        std::vector<int> closed;              // standard descriptors closed at start
        std::optional<rlim_t> address_space;  // RLIMIT_AS, in bytes
        bool as_test_user = false;            // as nobody when the test runs as root
        std::vector<int> ignored;             // signals ignored at start
        std::optional<std::string> directory; // the working directory
    };

    pid_t start(const std::vector<std::string> &args, const Spawn &how) const {
        std::vector<std::string> argv_text{VELTRAC_TOOL};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out_path = captures_ + "/stdout";
        const std::string err_path = captures_ + "/stderr";
        const pid_t pid = fork();
        EXPECT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) {
            // Only async-signal-safe calls from here on.
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(127);
            for (const int fd : {in, out, err})
                if (fd > 2) ::close(fd);
            if (how.directory && chdir(how.directory->c_str()) != 0) _exit(127);
            if (how.as_test_user && user_.dropped &&
                (setgroups(0, nullptr) != 0 || setresgid(user_.gid, user_.gid, user_.gid) != 0 ||
                 setresuid(user_.uid, user_.uid, user_.uid) != 0))
                _exit(127);
            for (const int s : how.ignored) signal(s, SIG_IGN);
            if (how.address_space) {
                const rlimit limit{*how.address_space, *how.address_space};
                if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
            }
            for (const int fd : how.closed) ::close(fd);
            execv(VELTRAC_TOOL, argv.data());
            _exit(127);
        }
        return pid;
    }

    Result finish(pid_t pid) const {
        Result r;
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
        r.out = read_text(captures_ + "/stdout");
        r.err = read_text(captures_ + "/stderr");
        return r;
    }

    Result run(const std::vector<std::string> &args, const Spawn &how) const {
        return finish(start(args, how));
    }
    Result run(const std::vector<std::string> &args) const { return run(args, Spawn()); }

    // The names in work/.
    std::vector<std::string> work_files() const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(work_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Waits (up to ten seconds) for the tool's temporary file in work/,
    // which appears once the first output is written.
    bool temporary_file_appears() const {
        for (int i = 0; i < 1000; ++i) {
            for (const std::string &name : work_files())
                if (name.rfind(".vt.", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string dir_;
    std::string captures_;
    std::string work_;
    User user_{};
};

using Names = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Standard descriptors closed at start

// The temporary file never takes a standard descriptor's number: with any of
// them closed, -o and --dump-bin write their whole file, and standard output
// that was closed is an error, not a silent success.
TEST_F(ToolOutput, ClosedStandardDescriptorsNeverCarryTheOutput) {
    const Bytes table = sample_table();
    const std::string dump = write("in.dump", dump_of(ep::Kind::Smbios3, table, 3, 2));
    const std::string json = json_document(table, v(3, 2));
    const std::vector<std::vector<int>> closings = {{1}, {0, 1}, {1, 2}, {0, 1, 2}, {0}, {2}};
    for (const std::vector<int> &closed : closings) {
        SCOPED_TRACE("closed: " + ::testing::PrintToString(closed));
        Spawn how;
        how.closed = closed;
        const bool quiet = std::find(closed.begin(), closed.end(), 2) != closed.end();
        const bool no_stdout = std::find(closed.begin(), closed.end(), 1) != closed.end();
        EXPECT_EQ(run({"--json", "-o", path("out.json"), dump}, how), ok());
        EXPECT_EQ(read_text(path("out.json")), json);
        EXPECT_EQ(run({"--dump-bin", path("out.bin"), dump}, how), ok());
        EXPECT_EQ(read_bytes(path("out.bin")), read_bytes(dump));
        EXPECT_EQ(work_files(), (Names{"in.dump", "out.bin", "out.json"}));
        std::filesystem::remove(path("out.json"));
        std::filesystem::remove(path("out.bin"));

        const Result to_stdout = run({"--json", dump}, how);
        if (no_stdout) {
            EXPECT_EQ(to_stdout,
                      failed(quiet ? "" : "veltrac: standard output: Bad file descriptor\n"));
        } else {
            EXPECT_EQ(to_stdout, ok(json));
        }
    }
}

// ---------------------------------------------------------------------------
// Signals

// A signal that ends the tool while it writes -o removes the temporary file,
// and the tool then ends by that signal. The tool is held between two inputs
// of --json-lines: the first one's line is in the temporary file, the second
// is a FIFO that no one writes.
TEST_F(ToolOutput, ASignalRemovesTheTemporaryFileAndEndsTheTool) {
    const std::string table = write("table", sample_table());
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(s));
        const std::string fifo = path("fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const pid_t pid = start({"--json-lines", "-o", path("out.jsonl"), table, fifo}, Spawn());
        EXPECT_TRUE(temporary_file_appears()) << "no temporary file appeared";
        ASSERT_EQ(kill(pid, s), 0);
        const Result r = finish(pid);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.signal, s);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(work_files(), (Names{"fifo", "table"}));
        std::filesystem::remove(fifo);
    }
}

// A signal ignored when the tool starts (nohup) stays ignored: the output is
// completed once the held input arrives.
TEST_F(ToolOutput, AnIgnoredSignalStaysIgnored) {
    const Bytes bytes = sample_table();
    const std::string table = write("table", bytes);
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Spawn how;
    how.ignored = {SIGHUP};
    const pid_t pid = start({"--json-lines", "-o", path("out.jsonl"), table, fifo}, how);
    if (!temporary_file_appears()) {
        kill(pid, SIGKILL);
        finish(pid);
        FAIL() << "no temporary file appeared";
    }
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    {
        std::ofstream writer(fifo, std::ios::binary);
        writer.write(reinterpret_cast<const char *>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(finish(pid), ok());
    const std::string line = json_document(bytes, 0).substr(1);
    EXPECT_EQ(read_text(path("out.jsonl")),
              "{\"file\":\"" + table + "\"," + line + "{\"file\":\"" + fifo + "\"," + line);
    EXPECT_EQ(work_files(), (Names{"fifo", "out.jsonl", "table"}));
}

// ---------------------------------------------------------------------------
// Files the user may or may not write

// -o replaces only what the user may write: a file of mode 0444 and a file of
// another user's are refused and stay as they were; a file the user may
// write keeps its mode. Run as nobody when the test runs as root.
TEST_F(ToolOutput, OutputRefusesWhatTheUserMayNotWriteAndKeepsTheMode) {
    const std::string table = write("table", sample_table());
    const std::string text = text_document(sample_table(), 0);
    Spawn as_user;
    as_user.as_test_user = true;

    const std::string locked = write("locked.txt", {'o', 'l', 'd'});
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    if (user_.dropped || geteuid() != 0) {
        EXPECT_EQ(run({"-o", locked, table}, as_user),
                  failed("veltrac: " + locked + ": Permission denied\n"));
        EXPECT_EQ(read_text(locked), "old");
    }
    struct stat st {};
    ASSERT_EQ(stat(locked.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    for (const mode_t mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        const std::string mine = write("mine.txt", {'o', 'l', 'd'});
        ASSERT_EQ(chmod(mine.c_str(), mode), 0);
        EXPECT_EQ(run({"-o", mine, table}, as_user), ok());
        EXPECT_EQ(read_text(mine), text);
        ASSERT_EQ(stat(mine.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, user_.uid);
    }
    EXPECT_EQ(work_files(), (Names{"locked.txt", "mine.txt", "table"}));

    if (!user_.dropped) GTEST_SKIP() << "files of another user need root to make";
    // Root's files in the user's own directory: one the user may not write,
    // and one the user may write but whose owner a rename would change.
    for (const mode_t mode : {0644u, 0666u}) {
        SCOPED_TRACE(mode);
        const std::string roots = path("root.txt");
        std::ofstream(roots) << "root's";
        ASSERT_EQ(chmod(roots.c_str(), mode), 0);
        EXPECT_EQ(run({"-o", roots, table}, as_user),
                  failed("veltrac: " + roots +
                         (mode == 0644 ? ": Permission denied\n"
                                       : ": owned by another user; not replacing it\n")));
        EXPECT_EQ(read_text(roots), "root's");
        ASSERT_EQ(stat(roots.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(work_files(), (Names{"locked.txt", "mine.txt", "root.txt", "table"}));
        std::filesystem::remove(roots);
    }
    // Root may replace a file of another user's: it keeps its owner.
    const std::string theirs = write("theirs.txt", {'o', 'l', 'd'});
    ASSERT_EQ(chmod(theirs.c_str(), 0640), 0);
    EXPECT_EQ(run({"-o", theirs, table}), ok());
    EXPECT_EQ(read_text(theirs), text);
    ASSERT_EQ(stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user_.uid);
    EXPECT_EQ(st.st_gid, user_.gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Every failure to write is one line naming the file, exit 1, and leaves
// nothing behind: a directory the user may not write, a directory in place
// of the file, a missing directory.
TEST_F(ToolOutput, EveryFailureToWriteIsOneLineNamingTheFile) {
    const std::string table = write("table", sample_table());
    const std::string closed_dir = path("closed");
    std::filesystem::create_directory(closed_dir);
    if (user_.dropped) {
        ASSERT_EQ(chown(closed_dir.c_str(), user_.uid, user_.gid), 0);
    }
    ASSERT_EQ(chmod(closed_dir.c_str(), 0555), 0);
    std::filesystem::create_directory(path("a-directory"));
    Spawn as_user;
    as_user.as_test_user = true;
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::string dump = write("dump", dump_of(ep::Kind::Smbios3, sample_table(), 3, 0));
    std::vector<Case> cases = {
        {{"-o", path("a-directory"), table}, path("a-directory") + ": Is a directory"},
        {{"--dump-bin", path("no/such.bin"), dump},
         path("no/such.bin") + ": No such file or directory"},
    };
    if (user_.dropped || geteuid() != 0) {
        cases.push_back(
            {{"-o", closed_dir + "/out", table}, closed_dir + "/out: Permission denied"});
        cases.push_back({{"--json-lines", "-o", closed_dir + "/out", table},
                         closed_dir + "/out: Permission denied"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.args, as_user), failed("veltrac: " + c.line + "\n"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(closed_dir));
    EXPECT_EQ(work_files(), (Names{"a-directory", "closed", "dump", "table"}));
}

// ---------------------------------------------------------------------------
// Symbolic links and long names

// Through a symbolic link the file it names is written, even when that file
// does not exist yet (a dangling link): the link stays a link.
TEST_F(ToolOutput, ALinkIsWrittenThroughEvenWhenDangling) {
    const Bytes bytes = sample_table();
    const std::string table = write("table", bytes);
    const std::string text = text_document(bytes, 0);
    std::filesystem::create_directory(path("sub"));
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it holds
        std::string written;                                    // the file that is written
    };
    const Case cases[] = {
        {"dangling, relative", {{"link", "target.txt"}}, "target.txt"},
        {"dangling, into a directory", {{"link", "sub/target.txt"}}, "sub/target.txt"},
        {"dangling, absolute", {{"link", path("sub/abs.txt")}}, "sub/abs.txt"},
        {"a chain", {{"link", "sub/second"}, {"sub/second", "../target.txt"}}, "target.txt"},
        {"existing", {{"link", "existing.txt"}}, "existing.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "existing") write("existing.txt", {'o', 'l', 'd'});
        for (const auto &[link, to] : c.links) std::filesystem::create_symlink(to, path(link));
        EXPECT_EQ(run({"-o", path("link"), table}), ok());
        EXPECT_EQ(read_text(path(c.written)), text);
        for (const auto &[link, to] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(path(link)));
            EXPECT_EQ(std::filesystem::read_symlink(path(link)).string(), to);
        }
        std::filesystem::remove(path(c.written));
        for (const auto &[link, to] : c.links) std::filesystem::remove(path(link));
        EXPECT_EQ(work_files(), (Names{"sub", "table"}));
        EXPECT_TRUE(std::filesystem::is_empty(path("sub")));
    }
    // A loop of links names no file.
    std::filesystem::create_symlink("loop-b", path("loop-a"));
    std::filesystem::create_symlink("loop-a", path("loop-b"));
    EXPECT_EQ(run({"-o", path("loop-a"), table}),
              failed("veltrac: " + path("loop-a") + ": Too many levels of symbolic links\n"));
    EXPECT_EQ(work_files(), (Names{"loop-a", "loop-b", "sub", "table"}));
}

// Names up to NAME_MAX (255) characters are written, replaced and read back;
// the temporary name is short whatever the target's. A longer one is the
// system's error.
TEST_F(ToolOutput, NamesOfUpTo255CharactersWork) {
    const Bytes bytes = sample_table();
    const std::string table = write("table", bytes);
    const std::string text = text_document(bytes, 0);
    for (const size_t length : {1u, 247u, 248u, 250u, 254u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        EXPECT_EQ(run({"-o", name, table}, Spawn{{}, {}, false, {}, work_}), ok());
        EXPECT_EQ(read_text(path(name)), text);
        EXPECT_EQ(run({"-o", path(name), "--json", table}), ok());
        EXPECT_EQ(read_text(path(name)), json_document(bytes, 0));
        EXPECT_EQ(work_files(), (Names{name, "table"}));
        std::filesystem::remove(path(name));
    }
    const std::string too_long = path(std::string(256, 'n'));
    EXPECT_EQ(run({"-o", too_long, table}),
              failed("veltrac: " + too_long + ": File name too long\n"));
    EXPECT_EQ(work_files(), (Names{"table"}));
}

// ---------------------------------------------------------------------------
// Out of memory

// At every address-space limit each mode either writes its whole output or
// says once that memory ran out, exit 1, and leaves no file: never an abort,
// a crash, a second line or a partial document. Limits too low for the
// loader to start the tool at all prove nothing and are passed over: the
// loader then fails (exit 127) or, with a smaller executable that it maps
// before the C library, dies of SIGSEGV before any of the tool's code runs;
// a limit at which `--version` cannot run is such a limit.
TEST_F(ToolOutput, OutOfMemoryIsOneLineAtEveryLimit) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limits leave";
    const Bytes bytes = large_table(1u << 20);
    const std::string table = write("table", bytes);
    const std::string out = path("out");
    struct Mode {
        std::vector<std::string> args;
        std::string document;
    };
    const Mode modes[] = {
        {{}, text_document(bytes, 0)},
        {{"--json", "--pretty"}, json_document(bytes, 0, VELTRAC_WRITE_PRETTY)},
        {{"--xml"}, xml_of(bytes)},
        {{"--xml", "--pretty"}, pretty_xml(bytes)},
    };
    const std::string named = "veltrac: " + table + ": out of memory\n";
    size_t ran = 0, short_of_memory = 0;
    for (const Mode &m : modes) {
        bool whole = false;
        for (rlim_t limit = 3u << 20; limit < (512u << 20); limit += limit / 6) {
            SCOPED_TRACE(::testing::PrintToString(m.args) + " at " + std::to_string(limit));
            std::vector<std::string> args = m.args;
            args.insert(args.end(), {"-o", out, table});
            Spawn how;
            how.address_space = limit;
            const Result version = run({"--version"}, how);
            if (version.status == 127 || version.signal != 0) continue;
            const Result r = run(args, how);
            if (r.status == 127) continue;
            ++ran;
            if (r.status == 0) {
                EXPECT_EQ(r, ok());
                EXPECT_EQ(read_text(out), m.document);
                std::filesystem::remove(out);
                whole = true;
                break; // more room changes nothing
            }
            ++short_of_memory;
            EXPECT_TRUE(r == failed(named) || r == failed("veltrac: out of memory\n")) << r;
            EXPECT_EQ(work_files(), (Names{"table"}));
        }
        EXPECT_TRUE(whole) << "never written whole";
    }
    EXPECT_GT(ran, 0u);
    EXPECT_GT(short_of_memory, 0u);
}

// ---------------------------------------------------------------------------
// --dump-bin

// --dump-bin writes the entry point of the version the table was opened
// with, which is the version readers take from it (dmidecode reads the
// major, minor and, for _SM3_, the revision bytes): the tool reads the dump
// back to the same documents.
TEST_F(ToolOutput, DumpBinKeepsTheVersionAndReadsBackToTheSameDocuments) {
    const Bytes table = sample_table();
    struct Case {
        const char *name;
        Bytes file;
        ep::Kind written;
        unsigned major, minor, docrev;
    };
    const Case cases[] = {
        {"_SM3_ 3.2.1", dump_of(ep::Kind::Smbios3, table, 3, 2, 1), ep::Kind::Smbios3, 3, 2, 1},
        {"_SM3_ 3.8", dump_of(ep::Kind::Smbios3, table, 3, 8), ep::Kind::Smbios3, 3, 8, 0},
        {"_SM_ 2.7", dump_of(ep::Kind::Smbios2, table, 2, 7), ep::Kind::Smbios2, 2, 7, 0},
        {"_SM_ 2.4", dump_of(ep::Kind::Smbios2, table, 2, 4), ep::Kind::Smbios2, 2, 4, 0},
        {"_DMI_ 2.0", dump_of(ep::Kind::Legacy, table, 2, 0), ep::Kind::Smbios2, 2, 0, 0},
        {"RSMB 3.4", rsmb_of(table, 3, 4), ep::Kind::Smbios3, 3, 4, 0},
        {"RSMB 2.6", rsmb_of(table, 2, 6), ep::Kind::Smbios2, 2, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = write("in", c.file);
        const std::string dump = path("out.bin");
        EXPECT_EQ(run({"--dump-bin", dump, in}), ok());
        const Bytes d = read_bytes(dump);
        ASSERT_GE(d.size(), ep::kDumpTableOffset);
        if (c.written == ep::Kind::Smbios3) {
            EXPECT_EQ(std::string(d.begin(), d.begin() + 5), "_SM3_");
            EXPECT_EQ(d[ep::smbios3::kMajor], c.major);
            EXPECT_EQ(d[ep::smbios3::kMinor], c.minor);
            EXPECT_EQ(d[ep::smbios3::kDocRevision], c.docrev);
        } else {
            EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "_SM_");
            EXPECT_EQ(d[ep::smbios2::kMajor], c.major);
            EXPECT_EQ(d[ep::smbios2::kMinor], c.minor);
        }
        EXPECT_EQ(Bytes(d.begin() + ep::kDumpTableOffset, d.end()), table);
        const uint32_t version = v(c.major, c.minor, c.docrev);
        for (const std::vector<std::string> &mode :
             std::vector<std::vector<std::string>>{{}, {"--json"}, {"--xml"}}) {
            std::vector<std::string> args = mode;
            args.push_back(dump);
            const Result r = run(args);
            std::vector<std::string> original = mode;
            original.push_back(in);
            EXPECT_EQ(r, run(original));
            EXPECT_EQ(r.status, 0);
        }
        EXPECT_EQ(run({dump}), ok(text_document(table, version)));
        std::filesystem::remove(dump);
    }
    // The modern sample, a dump of its own.
    const std::string modern = VELTRAC_SOURCE_DIR "/examples/modern.dump";
    EXPECT_EQ(run({"--dump-bin", path("modern.bin"), modern}), ok());
    EXPECT_EQ(read_bytes(path("modern.bin")), read_bytes(modern));
}

// A raw table holds no version: its dump would get a made-up 0.0, which
// readers decode differently, so it is refused and the option that gives one
// is named. Nothing is written.
TEST_F(ToolOutput, DumpBinRefusesATableWithoutAVersion) {
    const std::string raw = write("raw", sample_table());
    const std::string dump = path("out.bin");
    const std::string line =
        ": the table holds no SMBIOS version for the dump's entry point; give one with "
        "--smbios-version\n";
    EXPECT_EQ(run({"--dump-bin", dump, raw}), failed("veltrac: " + raw + line));
    EXPECT_EQ(run({"--dump-bin", dump, "-t", "memory", raw}), failed("veltrac: " + raw + line));
    EXPECT_EQ(work_files(), (Names{"raw"}));
}

// --dump-bin does not replace an existing file (a dump kept from another
// machine), unless --force; a device is written as before.
TEST_F(ToolOutput, DumpBinReplacesAnExistingFileOnlyWithForce) {
    const Bytes table = sample_table();
    const std::string in = write("in", dump_of(ep::Kind::Smbios3, table, 3, 5));
    const std::string kept = write("kept.bin", {'o', 'l', 'd'});
    EXPECT_EQ(
        run({"--dump-bin", kept, in}),
        failed("veltrac: " + kept + ": already exists; not replacing it (--force replaces it)\n"));
    EXPECT_EQ(read_text(kept), "old");
    std::filesystem::create_symlink("kept.bin", path("link"));
    EXPECT_EQ(run({"--dump-bin", path("link"), in}),
              failed("veltrac: " + path("link") +
                     ": already exists; not replacing it (--force replaces it)\n"));
    EXPECT_EQ(read_text(kept), "old");
    EXPECT_EQ(work_files(), (Names{"in", "kept.bin", "link"}));

    EXPECT_EQ(run({"--dump-bin", kept, "--force", in}), ok());
    EXPECT_EQ(read_bytes(kept), read_bytes(in));
    EXPECT_EQ(run({"--dump-bin", "/dev/null", in}), ok());
    EXPECT_EQ(work_files(), (Names{"in", "kept.bin", "link"}));
}

// ---------------------------------------------------------------------------
// --pretty for XML

TEST(Pretty, IndentsElementsAndKeepsTextWhole) {
    struct Case {
        const char *document;
        const char *indented;
    };
    const Case cases[] = {
        {"<A></A>", "<A/>\n"},
        {"<A/>\n", "<A/>\n"},
        {"<A>\t\t<B>x</B>\n<C>\n</C><D/></A>\n", "<A>\n  <B>x</B>\n  <C/>\n  <D/>\n</A>\n"},
        {"<A><B><C><D>deep</D></C></B></A>",
         "<A>\n  <B>\n    <C>\n      <D>deep</D>\n    </C>\n  </B>\n</A>\n"},
        // Blanks alone are content when they are all an element holds.
        {"<A><B>   </B><C> </C></A>", "<A>\n  <B>   </B>\n  <C> </C>\n</A>\n"},
        {"<A>  <B/>  </A>", "<A>\n  <B/>\n</A>\n"},
        // An element holding text is written on one line with all it holds.
        // Layout text goes there too.
        {"<A><B>t<C>u</C>\t<D/></B></A>", "<A>\n  <B>t<C>u</C><D/></B>\n</A>\n"},
        // References become the characters they stand for; &, < and > stay
        // escaped, a carriage return is read as a line feed.
        {"<A>&amp;&lt;&gt;&quot;&apos;&#xE9;&#xFFFD;&#65;></A>",
         "<A>&amp;&lt;&gt;\"'\xC3\xA9\xEF\xBF\xBD"
         "A&gt;</A>\n"},
        {"<A>a\r\nb\rc&#13;</A>", "<A>a\nb\nc&#13;</A>\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.document);
        std::string out, error;
        EXPECT_TRUE(veltrac::tool::pretty(c.document, "in", out, error)) << error;
        EXPECT_EQ(out, c.indented);
        EXPECT_EQ(error, "");
    }
}

TEST(Pretty, RefusesWhatIsNotAWellFormedDocumentOfElementsAndText) {
    struct Case {
        const char *document;
        const char *reason;
    };
    const Case cases[] = {
        {"", "no root element at byte 0"},
        {"  \n", "no root element at byte 3"},
        {"<A>", "the document ends inside an element at byte 3"},
        {"<A><B></A>", "an end tag that closes no open element at byte 6"},
        {"<A></A><B/>", "a second root element at byte 7"},
        {"x<A/>", "text outside the root element at byte 0"},
        {"<A/>x", "text outside the root element at byte 4"},
        {"<A b=\"1\"/>", "a tag with attributes or cut at byte 0"},
        {"<A><!-- c --></A>", "markup other than an element at byte 3"},
        {"<?xml version=\"1.0\"?><A/>", "markup other than an element at byte 0"},
        {"<A><![CDATA[x]]></A>", "markup other than an element at byte 3"},
        {"<A>&nbsp;</A>", "a bad reference at byte 3"},
        {"<A>&#x0;</A>", "a bad reference at byte 3"},
        {"<A>& </A>", "a bad reference at byte 3"},
        {"<A", "a tag with attributes or cut at byte 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.document);
        std::string out = "untouched", error;
        EXPECT_FALSE(veltrac::tool::pretty(c.document, "in", out, error));
        EXPECT_EQ(error, std::string("in: the document could not be re-indented: ") + c.reason);
        EXPECT_EQ(out, "untouched");
    }
    // Too large: refused before a byte of it is read.
    const char byte = '<';
    std::string out, error;
    EXPECT_FALSE(veltrac::tool::pretty(std::string_view(&byte, veltrac::tool::kPrettyLimit + 1),
                                       "big.bin", out, error));
    EXPECT_EQ(error, "big.bin: the document is too large to re-indent");
}

// The sample's pretty document, as the tool has always written it
// (tests/golden/server.pretty.xml, beside the plain server.xml), and the
// modern sample's: its plain document indented.
TEST_F(ToolOutput, PrettyXmlOfTheSamplesIsTheIndentedDocument) {
    EXPECT_EQ(run({"--xml", "--pretty", VELTRAC_SOURCE_DIR "/examples/server.smbios"}),
              ok(read_text(VELTRAC_SOURCE_DIR "/tests/golden/server.pretty.xml")));
    const Bytes modern = read_bytes(VELTRAC_SOURCE_DIR "/examples/modern.dump");
    const Bytes table(modern.begin() + static_cast<std::ptrdiff_t>(ep::kDumpTableOffset),
                      modern.end());
    EXPECT_EQ(run({"--xml", "--pretty", VELTRAC_SOURCE_DIR "/examples/modern.dump"}),
              ok(pretty_xml(table)));
}

} // namespace
