// SPDX-License-Identifier: MIT
// The names added in 1.2 beside their 1.1 counterparts: lookups that tell a
// missing structure from a bad argument, file openers that return the errno
// of a failed read, one release function, and the sized forms of the structs
// that may grow. The 1.1 functions keep what they did.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document.hpp"
#include "table_builder.hpp"
#include "veltrac_table.h"

namespace {

using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;
using veltrac::testing::kVersion38;
using Bytes = std::vector<uint8_t>;

// Checks the C interface through tables built in memory and opened from bytes, from files in a
// scratch directory or from the system. One sample table of six structures feeds many of the
// tests, and newer calls are compared with their older counterparts on the same input. Output
// variables often start at a marker value, so that a write and a missing write can be told apart.
// Opened tables are either held by a unique_ptr, whose deleter here calls veltrac_close, or closed
// by hand; blocks the library hands out go back through veltrac_free.
struct Closer {
    void operator()(veltrac_table *t) const { veltrac_close(t); }
};
using Table = std::unique_ptr<veltrac_table, Closer>;

// The check is an EXPECT because a gtest ASSERT needs a function returning void, so after a failed
// open the caller still gets a Table, possibly an empty one. Tests pass a temporary vector that is
// gone by the next statement, so they depend on the table not needing the caller's buffer
// afterwards.
Table open(const Bytes &bytes) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(bytes.data(), bytes.size(), kVersion38, 0, &t), VELTRAC_OK);
    return Table(t);
}

// Two processors and a memory device between them, handles 0x10, 0x20, 0x30,
// and a system structure with a UUID and a memory channel with a list of
// groups, for the field trees.
Bytes sample() {
    // Indices follow the order of the add calls: processors at 0 and 2, the memory device at 1,
    // the system structure at 3, the memory channel at 4 and the end marker at 5. Tests use these
    // positions and the count of six as literals, so adding or moving a structure changes their
    // expected numbers.
    TableBuilder b;
    b.add(4, Fields().u8(1).u8(3).u8(0xB3), {"CPU0"}, 0x10);
    b.add(17, Fields().u16(0x1000).u16(0xFFFE), {}, 0x20);
    b.add(4, Fields().u8(1).u8(3).u8(0xB3), {"CPU1"}, 0x30);
    // The first three UUID fields are stored little-endian, as SMBIOS has it from 2.6 on: 33 22 11
    // 00 stands for 00112233, 55 44 for 4455 and 77 66 for 6677, while the last eight bytes keep
    // their order.
    b.add(1,
          Fields().u8(1).u8(0).u8(0).u8(0).bytes({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                  0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}),
          {"Maker"}, 0x40);
    // The third byte, 2, is the number of groups that follow, each a load byte and a handle word:
    // load 1 with 0x1100, then load 2 with 0xFFFF. It must agree with the groups written after it.
    b.add(37, Fields{4, 8, 2}.u8(1).u16(0x1100).u8(2).u16(0xFFFF), {}, 0x50);
    b.end_of_table();
    return b.bytes();
}

TEST(Lookup, NotFoundIsItsOwnStatusAndThe11FunctionsKeepArgument) {
    const Table t = open(sample());
    // 99 is no index of this six-structure table, so a call that leaves the variable alone is
    // distinguishable from one that writes a result.
    size_t index = 99;
    EXPECT_EQ(veltrac_lookup_handle(t.get(), 0x30, &index), VELTRAC_OK);
    EXPECT_EQ(index, 2u);
    index = 99;
    EXPECT_EQ(veltrac_lookup_handle(t.get(), 0x31, &index), VELTRAC_ERR_NOT_FOUND);
    EXPECT_EQ(index, 99u); // untouched when there is none
    // The older call answers a miss with the same status it gives for bad input, which is why a
    // caller cannot tell the two apart by it.
    EXPECT_EQ(veltrac_find_handle(t.get(), 0x31, &index), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_find_handle(t.get(), 0x30, &index), VELTRAC_OK);

    // Every processor, then NOT_FOUND; a start past the end is no error.
    std::vector<size_t> found;
    veltrac_status st;
    // Each search resumes one past the last hit: from 0 finds 0, from 1 finds 2, from 3 finds
    // nothing. Without the + 1 the same structure would be found forever. Any status but OK ends
    // the loop, so the reason for stopping is checked after it.
    for (size_t from = 0; (st = veltrac_lookup_type(t.get(), 4, from, &index)) == VELTRAC_OK;
         from = index + 1)
        found.push_back(index);
    EXPECT_EQ(st, VELTRAC_ERR_NOT_FOUND);
    EXPECT_EQ(found, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(veltrac_lookup_type(t.get(), 4, 1000, &index), VELTRAC_ERR_NOT_FOUND);
    EXPECT_EQ(veltrac_lookup_type(t.get(), 200, 0, &index), VELTRAC_ERR_NOT_FOUND);
    // The start, 3, is a valid index but lies after the last processor, at 2, so this is a plain
    // miss reported the old way.
    EXPECT_EQ(veltrac_find_type(t.get(), 4, 3, &index), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_find_type(t.get(), 200, 0, &index), VELTRAC_ERR_ARGUMENT);

    // Bad arguments stay ARGUMENT in both.
    EXPECT_EQ(veltrac_lookup_handle(nullptr, 0x10, &index), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_lookup_handle(t.get(), 0x10, nullptr), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_lookup_type(nullptr, 4, 0, &index), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_lookup_type(t.get(), 4, 0, nullptr), VELTRAC_ERR_ARGUMENT);
}

TEST(Strerror, EveryStatusHasItsOwnText) {
    std::vector<std::string> texts;
    // The loop relies on the status values being contiguous and on VELTRAC_ERR_NOT_FOUND being the
    // last one. A status added after it needs this bound moved, and the "one past the end" check
    // below moved with it.
    for (int s = VELTRAC_OK; s <= VELTRAC_ERR_NOT_FOUND; ++s) {
        const std::string text = veltrac_strerror(static_cast<veltrac_status>(s));
        EXPECT_NE(text, "Unknown status") << s;
        // Comparing with the texts collected so far covers each pair once, since a later status is
        // compared with the earlier ones in its own turn.
        for (const std::string &other : texts) EXPECT_NE(text, other) << s;
        texts.push_back(text);
    }
    EXPECT_STREQ(veltrac_strerror(VELTRAC_ERR_NOT_FOUND), "No such structure");
    EXPECT_STREQ(veltrac_strerror(static_cast<veltrac_status>(VELTRAC_ERR_NOT_FOUND + 1)),
                 "Unknown status");
}

// Gives each test its own scratch directory, made before the body and removed with its contents
// afterwards, so files written by one test cannot change the errno another one expects.
class OpenErrno : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-errno-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and the name is
        // copied to dir_ only afterwards. A fatal failure here keeps the test body from running.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement. The mode
    // is set after that, which lets a file with mode 0 still be filled first; chmod also applies
    // the mode without regard to the umask.
    std::string write(const std::string &name, const Bytes &bytes, mode_t mode = 0644) const {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::string dir_;
};

TEST_F(OpenErrno, AFailedReadGivesItsErrnoAndEveryOtherOutcomeZero) {
    struct Case {
        std::string path;
        veltrac_status status;
        int error;
    };
    // The rows lean on what the first one creates: "table" is a regular file, so using it as a
    // directory in a path gives ENOTDIR. The scratch directory itself gives EISDIR when read as a
    // file. The "cut" row holds three bytes whose length byte claims 0x20, so it is read without
    // fault and fails only in parsing.
    std::vector<Case> cases = {
        {write("table", sample()), VELTRAC_OK, 0},
        {dir_ + "/missing", VELTRAC_ERR_IO, ENOENT},
        {dir_, VELTRAC_ERR_IO, EISDIR},
        {dir_ + "/table/DMI", VELTRAC_ERR_IO, ENOTDIR},
        // Not a read fault: the errno of some earlier call is not given.
        {write("cut", Bytes{0x7F, 0x20, 0x00}), VELTRAC_ERR_TRUNCATED, 0},
    };
    if (::geteuid() != 0) // root reads any file
        cases.push_back({write("unreadable", sample(), 0), VELTRAC_ERR_IO, EACCES});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        veltrac_table *t = nullptr;
        // -1 is neither zero nor an errno value, so a call that never sets the output fails the
        // comparison, even in the rows that expect 0.
        int error = -1;
        errno = 0;
        EXPECT_EQ(veltrac_open_file_errno(c.path.c_str(), 0, &t, &error), c.status);
        EXPECT_EQ(error, c.error);
        // errno is compared only after a read failure, because a call that ends otherwise may
        // leave any value in it.
        if (c.status == VELTRAC_ERR_IO) {
            EXPECT_EQ(errno, c.error); // as veltrac_open_file sets it
        }
        EXPECT_EQ(t != nullptr, c.status == VELTRAC_OK);
        // In the failing rows t is null here, as just checked, so these closes also depend on
        // veltrac_close accepting null.
        veltrac_close(t);
        // The 1.1 function gives the same status, and a NULL error is allowed.
        EXPECT_EQ(veltrac_open_file(c.path.c_str(), 0, &t), c.status);
        veltrac_close(t);
        EXPECT_EQ(veltrac_open_file_errno(c.path.c_str(), 0, &t, nullptr), c.status);
        veltrac_close(t);
    }
}

// Builds the directory up step by step: absent, then with DMI alone, then with both files. The
// error is set back to -1 before each further step, so a value left by the previous call cannot
// satisfy the check.
TEST_F(OpenErrno, TheDirectoryOpenerNamesTheMissingFile) {
    veltrac_table *t = nullptr;
    int error = -1;
    EXPECT_EQ(veltrac_open_directory_errno((dir_ + "/none").c_str(), 0, &t, &error),
              VELTRAC_ERR_IO);
    EXPECT_EQ(error, ENOENT);
    write("DMI", sample());
    error = -1;
    // No entry point beside DMI.
    EXPECT_EQ(veltrac_open_directory_errno(dir_.c_str(), VELTRAC_OPEN_FORCE, &t, &error),
              VELTRAC_ERR_IO);
    EXPECT_EQ(error, ENOENT);
    // These four bytes are no entry point, yet with VELTRAC_OPEN_FORCE the open succeeds, while
    // the same flag did not help when the file was absent. The flag excuses unusable content, not
    // a missing file.
    write("smbios_entry_point", Bytes{'n', 'o', 'n', 'e'});
    error = -1;
    ASSERT_EQ(veltrac_open_directory_errno(dir_.c_str(), VELTRAC_OPEN_FORCE, &t, &error),
              VELTRAC_OK);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(veltrac_count(t), 6u);
    veltrac_close(t);

    // The system opener reads the kernel's directory as the directory opener does.
    veltrac_table *a = nullptr;
    veltrac_table *b = nullptr;
    int ea = -1;
    int eb = -1;
    // The outcome depends on the machine, where the directory may be absent or unreadable, so no
    // status is fixed. Only the agreement of the two calls in status and errno is required.
    EXPECT_EQ(veltrac_open_system_errno(0, &a, &ea),
              veltrac_open_directory_errno("/sys/firmware/dmi/tables", 0, &b, &eb));
    EXPECT_EQ(ea, eb);
    veltrac_close(a);
    veltrac_close(b);
}

TEST(OpenErrnoArguments, AreCheckedAndClearTheError) {
    veltrac_table *t = nullptr;
    int error = -1;
    EXPECT_EQ(veltrac_open_file_errno(nullptr, 0, &t, &error), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(error, 0);
    error = -1;
    // The path is a real one, so the null table pointer is the only thing wrong with this call.
    EXPECT_EQ(veltrac_open_file_errno("/dev/null", 0, nullptr, &error), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(veltrac_open_directory_errno(nullptr, 0, &t, &error), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_open_system_errno(0, nullptr, &error), VELTRAC_ERR_ARGUMENT);
}

// Bytes in memory open as the same bytes in a file do.
TEST(OpenBytes, ADumpIsOpenedAsADumpAndAnythingElseAsARawTable) {
    const Bytes table = sample();
    const Table t = open(table);
    uint8_t *written = nullptr;
    size_t size = 0;
    ASSERT_EQ(veltrac_write_dump(t.get(), &written, &size), VELTRAC_OK);
    // The dump is copied out so that the library's block can be released at once; the cases below
    // use the copy.
    const Bytes dump(written, written + size);
    veltrac_free(written);
    Bytes unknown = table;
    // The bytes start like the anchors _SM_ and _SM3_ but match neither. Such input must be
    // refused with a format error and not fall back to being read as a raw table.
    const uint8_t anchor[] = {'_', 'S', 'M', 'B', 0x00};
    unknown.insert(unknown.begin(), std::begin(anchor), std::end(anchor));

    struct Case {
        const char *name;
        Bytes bytes;
        unsigned flags;
        veltrac_status status;
        veltrac_source source;
        uint32_t version;
    };
    // A raw table carries no version, so 0 is expected, while the dump brings back the one the
    // table was opened with. The "cut-raw" row keeps 9 bytes: the 7-byte first structure and just
    // "CP" of its string, so the string set never ends.
    const Case cases[] = {
        {"raw", table, 0, VELTRAC_OK, VELTRAC_SOURCE_RAW, 0},
        {"dump", dump, 0, VELTRAC_OK, VELTRAC_SOURCE_SMBIOS3, kVersion38},
        {"empty", {}, 0, VELTRAC_OK, VELTRAC_SOURCE_RAW, 0},
        {"unknown-anchor", unknown, 0, VELTRAC_ERR_FORMAT, VELTRAC_SOURCE_RAW, 0},
        {"cut-raw", Bytes(table.begin(), table.begin() + 9), 0, VELTRAC_ERR_TRUNCATED,
         VELTRAC_SOURCE_RAW, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        veltrac_table *opened = nullptr;
        ASSERT_EQ(veltrac_open_bytes(c.bytes.data(), c.bytes.size(), c.flags, &opened), c.status);
        if (c.status != VELTRAC_OK) {
            EXPECT_EQ(opened, nullptr);
            continue;
        }
        veltrac_table_info info{};
        veltrac_table_get_info(opened, &info);
        EXPECT_EQ(info.source, c.source);
        EXPECT_EQ(info.smbios_version, c.version);
        // Empty input is a table with no structures, not an error. An empty vector may hand over a
        // null pointer, so null with size 0 has to pass, whereas null with size 1 is refused
        // below.
        EXPECT_EQ(veltrac_count(opened), c.bytes.empty() ? 0u : 6u);
        veltrac_close(opened);
    }
    veltrac_table *none = nullptr;
    EXPECT_EQ(veltrac_open_bytes(nullptr, 1, 0, &none), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_open_bytes(table.data(), table.size(), 0, nullptr), VELTRAC_ERR_ARGUMENT);
    // Refused before a byte is read.
    EXPECT_EQ(veltrac_open_bytes(table.data(), VELTRAC_MAX_TABLE + 4096, 0, &none),
              VELTRAC_ERR_LIMIT);
}

TEST(Free, ReleasesEveryKindOfBlockAndIgnoresNull) {
    veltrac_free(nullptr);
    const Table t = open(sample());
    char *json = nullptr;
    size_t size = 0;
    ASSERT_EQ(veltrac_write_json(t.get(), 0, &json, &size), VELTRAC_OK);
    veltrac_free(json);
    uint8_t *dump = nullptr;
    ASSERT_EQ(veltrac_write_dump(t.get(), &dump, &size), VELTRAC_OK);
    veltrac_free(dump);
    veltrac_field *fields = nullptr;
    // The third kind of block is an array of fields that may carry nested items, and one call on
    // its first element has to release the whole tree.
    ASSERT_EQ(veltrac_decode(t.get(), 0, &fields, &size), VELTRAC_OK);
    veltrac_free(fields);
    // The sanitizers and valgrind report a mismatched or leaked block.
}

// A caller built with a newer header (a larger struct) gets the members this
// library knows and zeros after them; one built with the 1.1 header the same
// bytes as the 1.1 function gives.
TEST(Sized, TableInfoAndStructureWriteExactlyTheCallersSize) {
    const Table t = open(sample());
    veltrac_table_info plain{};
    ASSERT_EQ(veltrac_table_get_info(t.get(), &plain), VELTRAC_OK);

    constexpr size_t kMore = 32;
    // Stands in for a longer struct of a later header. The alignment is taken from the real struct
    // so that the cast pointer passed to the library is properly aligned.
    struct alignas(veltrac_table_info) Newer {
        unsigned char bytes[sizeof(veltrac_table_info) + kMore];
    };
    Newer newer;
    // Filling with 0xA5 makes a tail byte the library did not write differ from the zero expected
    // there.
    std::memset(&newer, 0xA5, sizeof newer);
    ASSERT_EQ(veltrac_table_get_info_sized(t.get(), reinterpret_cast<veltrac_table_info *>(&newer),
                                           sizeof newer),
              VELTRAC_OK);
    veltrac_table_info head{};
    // The known members are copied into a real struct instead of being read through a cast
    // pointer, which keeps within the aliasing rules.
    std::memcpy(&head, &newer, sizeof head);
    EXPECT_EQ(head.structure_count, plain.structure_count);
    EXPECT_EQ(head.table_size, plain.table_size);
    EXPECT_EQ(head.smbios_version, kVersion38);
    EXPECT_EQ(head.faults, plain.faults);
    for (size_t i = sizeof(veltrac_table_info); i < sizeof newer; ++i)
        EXPECT_EQ(newer.bytes[i], 0) << i;
    // One byte less than the struct is refused outright, rather than answered with a cut-off
    // result.
    EXPECT_EQ(veltrac_table_get_info_sized(t.get(), &head, sizeof head - 1), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_table_get_info_sized(nullptr, &head, sizeof head), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_table_get_info_sized(t.get(), nullptr, sizeof head), VELTRAC_ERR_ARGUMENT);

    veltrac_structure s11{};
    ASSERT_EQ(veltrac_structure_at(t.get(), 3, &s11), VELTRAC_OK);
    struct alignas(veltrac_structure) NewerStructure {
        unsigned char bytes[sizeof(veltrac_structure) + kMore];
    };
    NewerStructure ns;
    std::memset(&ns, 0xA5, sizeof ns);
    ASSERT_EQ(veltrac_structure_at_sized(t.get(), 3, reinterpret_cast<veltrac_structure *>(&ns),
                                         sizeof ns),
              VELTRAC_OK);
    veltrac_structure s{};
    std::memcpy(&s, &ns, sizeof s);
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.handle, 0x40);
    // Pointers are compared, not contents: both calls must point at the same bytes of the table.
    EXPECT_EQ(s.formatted, s11.formatted);
    EXPECT_EQ(s.strings, s11.strings);
    EXPECT_EQ(s.string_count, 1u);
    for (size_t i = sizeof(veltrac_structure); i < sizeof ns; ++i) EXPECT_EQ(ns.bytes[i], 0) << i;
    EXPECT_EQ(veltrac_structure_at_sized(t.get(), 3, &s, sizeof s - 1), VELTRAC_ERR_ARGUMENT);
    // Index 6 is one past the last of the six structures.
    EXPECT_EQ(veltrac_structure_at_sized(t.get(), 6, &s, sizeof s), VELTRAC_ERR_ARGUMENT);
}

// A structure is given as stored by both, whatever a fix-up reads: here a
// management device whose length byte says 0x10 over five bytes of text.
TEST(Sized, StructureAtGivesWhatThe11FunctionGivesForEveryStructure) {
    TableBuilder b;
    b.add_with_length(34, 0x10,
                      Fields().u8(1).u8(4).u32(0x2E).u8(3).bytes({'L', 'M', '7', '8', '-'}), {"2"});
    b.add(4, Fields().u8(1).u8(3).u8(0xB3), {"CPU0"});
    b.end_of_table();
    const Table t = open(b.bytes());
    veltrac_table_info info{};
    ASSERT_EQ(veltrac_table_get_info_sized(t.get(), &info, sizeof info), VELTRAC_OK);
    // Guards the loop below: if no fix-up had been made, its comparisons would pass without
    // showing anything about fixed structures.
    EXPECT_NE(info.faults & VELTRAC_FAULT_LENGTH_FIXED, 0u); // the fix-up was made
    for (size_t i = 0; i < veltrac_count(t.get()); ++i) {
        SCOPED_TRACE(i);
        veltrac_structure a{};
        veltrac_structure s{};
        ASSERT_EQ(veltrac_structure_at(t.get(), i, &a), VELTRAC_OK);
        ASSERT_EQ(veltrac_structure_at_sized(t.get(), i, &s, sizeof s), VELTRAC_OK);
        EXPECT_EQ(s.type, a.type);
        EXPECT_EQ(s.length, a.length);
        EXPECT_EQ(s.handle, a.handle);
        EXPECT_EQ(s.formatted, a.formatted);
        EXPECT_EQ(s.strings, a.strings);
        EXPECT_EQ(s.strings_size, a.strings_size);
        EXPECT_EQ(s.string_count, a.string_count);
    }
    veltrac_structure first{};
    veltrac_structure_at_sized(t.get(), 0, &first, sizeof first);
    EXPECT_EQ(first.length, 0x10); // as stored
}

// The fields from `first`, `stride` bytes apart, as lines, items indented.
std::string tree(const veltrac_field *first, size_t count, size_t stride, int depth = 0) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        // The step is taken in bytes because the stride may be larger than the struct, where
        // ordinary pointer arithmetic would land inside the previous element. An item with key
        // "load", kind 1, value 2 and no text at depth 1 gives the line "  load 1 2 -".
        const auto *f = reinterpret_cast<const veltrac_field *>(
            reinterpret_cast<const unsigned char *>(first) + i * stride);
        out += std::string(static_cast<size_t>(depth) * 2, ' ');
        out += f->key != nullptr ? f->key : "-";
        // Appended piece by piece: GCC 12's Release build takes
        // `" " + std::to_string(...)` for an overlapping copy (-Wrestrict).
        out += ' ';
        out += std::to_string(f->kind);
        out += ' ';
        out += std::to_string(f->value);
        out += ' ';
        out += f->text != nullptr ? std::string(f->text, f->size) : "-";
        out += '\n';
        // Nested items are walked with the same stride, so a library that widened only the top
        // level would produce a different text. The recursion ends at a field whose count is 0.
        out += tree(f->items, f->count, stride, depth + 1);
        // A newer member this library does not know reads zero.
        for (size_t b = sizeof(veltrac_field); b < stride; ++b)
            if (reinterpret_cast<const unsigned char *>(f)[b] != 0) out += "  (tail not zero)\n";
    }
    return out;
}

TEST(Sized, DecodeLaysOutFieldsAtTheCallersStride) {
    const Table t = open(sample());
    for (const size_t index : {size_t{1}, size_t{3}, size_t{4}}) {
        SCOPED_TRACE(index);
        veltrac_field *plain = nullptr;
        size_t plain_count = 0;
        ASSERT_EQ(veltrac_decode(t.get(), index, &plain, &plain_count), VELTRAC_OK);
        // The tree is turned into a string before the fields are freed, so the later comparisons
        // do not touch released memory.
        const std::string expected = tree(plain, plain_count, sizeof(veltrac_field));
        veltrac_free(plain);
        // Four spaces after a line break mean depth 2, so this proves that the memory channel
        // really exercises nesting below the first level.
        if (index == 4) {
            EXPECT_NE(expected.find("\n    "), std::string::npos); // items of items
        }
        // The three strides are the struct's own size, the next aligned size above it and three
        // times the size. Any nonzero byte in the added tail puts an extra line into the text and
        // breaks the equality.
        for (const size_t stride :
             {sizeof(veltrac_field), sizeof(veltrac_field) + alignof(veltrac_field),
              sizeof(veltrac_field) * 3}) {
            SCOPED_TRACE(stride);
            veltrac_field *fields = nullptr;
            size_t count = 0;
            ASSERT_EQ(veltrac_decode_sized(t.get(), index, stride, &fields, &count), VELTRAC_OK);
            EXPECT_EQ(count, plain_count);
            EXPECT_EQ(tree(fields, count, stride), expected);
            veltrac_free(fields);
        }
    }
    // Pointing the variable at itself gives a non-null value that is never dereferenced, so the
    // reset to null on a refused call becomes visible, as does that of count from 7 to 0.
    veltrac_field *fields = reinterpret_cast<veltrac_field *>(&fields);
    size_t count = 7;
    // The refused strides are zero, one alignment step below the struct's size, and one byte above
    // it, which would misalign the second element.
    for (const size_t bad :
         {size_t{0}, sizeof(veltrac_field) - alignof(veltrac_field), sizeof(veltrac_field) + 1}) {
        EXPECT_EQ(veltrac_decode_sized(t.get(), 0, bad, &fields, &count), VELTRAC_ERR_ARGUMENT);
        EXPECT_EQ(fields, nullptr);
        EXPECT_EQ(count, 0u);
    }
    EXPECT_EQ(veltrac_decode_sized(t.get(), 6, sizeof(veltrac_field), &fields, &count),
              VELTRAC_ERR_ARGUMENT);
}

} // namespace
