// SPDX-License-Identifier: MIT
// The dmidecode layout against dmidecode 3.4's own output on stored dumps
// (tests/data/dmidecode, written by its make-expected.sh): the documents
// line for line, apart from the lines named below with the reason for
// each; the undecoded form against `dmidecode -u`; every -s keyword against
// `dmidecode -s`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "veltrac_table.h"

namespace veltrac::testing {
namespace {

const std::string kData = VELTRAC_SOURCE_DIR "/tests/data/dmidecode/";

std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using Table = std::unique_ptr<veltrac_table, void (*)(veltrac_table *)>;

Table open(const std::string &name) {
    veltrac_table *t = nullptr;
    const std::string path = kData + name + ".dump";
    // As dmidecode does, what there is of a table cut short or running past
    // the dump is decoded.
    const veltrac_status st =
        veltrac_open_file(path.c_str(), VELTRAC_OPEN_PARTIAL | VELTRAC_OPEN_FORCE, &t);
    EXPECT_EQ(st, VELTRAC_OK) << path << ": " << veltrac_strerror(st);
    return {t, veltrac_close};
}

std::string text(const veltrac_table *t, unsigned flags) {
    char *out = nullptr;
    size_t size = 0;
    EXPECT_EQ(veltrac_write_text(t, flags, &out, &size), VELTRAC_OK);
    std::string doc(out != nullptr ? out : "", size);
    std::free(out);
    return doc;
}

// dmidecode's output without its banner and the line that names the file:
// the tool prints those, the library's document starts after them.
std::vector<std::string> dmidecode_lines(const std::string &file) {
    std::vector<std::string> lines = lines_of(read(kData + file));
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return lines;
    EXPECT_EQ(lines[0], "# dmidecode 3.4");
    EXPECT_EQ(lines[1].rfind("Reading SMBIOS/DMI data from file ", 0), 0u) << lines[1];
    lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
}

// ---------------------------------------------------------------------------
// Expected differences

// Which side holds a line the other lacks.
enum class Side { Dmidecode, Ours, Either };

struct Difference {
    const char *dump; // nullptr: every dump
    int type; // the structure type whose block holds the line; -1 any, -2 the header, -3 any
              // vendor type (128 to 255), -5 a whole block (the prefix matches its Handle line)
    const char *prefix; // the line starts with it ("" matches every line)
    Side side;
    const char *reason;
};

const Difference kDifferences[] = {
    {nullptr, -2, "# SMBIOS implementations newer than version 3.5.0 are not", Side::Dmidecode,
     "dmidecode 3.4 warns about tables past 3.5.0; this library decodes them to 3.8"},
    {nullptr, -2, "# fully supported by this version of dmidecode.", Side::Dmidecode,
     "the second line of the same warning"},
    {"oem-dell-not-decoded-by-3.4", -3, "", Side::Either,
     "dmidecode 3.4 has no decoder for Dell's types 177, 212 and 218 (later releases have): it "
     "shows them as OEM-specific Type with their bytes and strings"},
    {nullptr, -3, "\t", Side::Either,
     "the lines of a decoded vendor structure are its fields, each with its own label and "
     "value, where dmidecode joins some in one line (\"FRU I2C Address: 0x50 raw(0xA0)\") "
     "or words them its own way; the title line is dmidecode's"},
    // How the table is walked.
    {"derived-quirk-after-eot-2.7", -5, "Handle 0x0003, DMI type 2", Side::Dmidecode,
     "the table ends at its End-of-Table structure: behind a 2.x entry point dmidecode goes on "
     "to the bytes after it"},
    {"derived-quirk-truncated", -5, "Handle 0x0002, DMI type 2", Side::Dmidecode,
     "a structure cut by the table's end is left out (named by the open as a cut); dmidecode "
     "prints its Handle line and <TRUNCATED>"},
    {"derived-quirk-truncated", 2, "", Side::Dmidecode,
     "dmidecode's quiet output gives the cut structure an empty line"},
    // The bound on every document.
    {nullptr, 13, "\t\t<BAD INDEX>", Side::Dmidecode,
     "a count of installable languages past the string set ends the list at the first bad "
     "index: dmidecode prints one line for every number the count promises, so that a 22-byte "
     "structure could fill 255 lines"},
    // What the derived fields read otherwise.
    {"derived-cpu-signatures", 4, "\tSignature: Implementor ", Side::Ours,
     "dmidecode 3.4 does not know ARMv9 (family 0x0102) and gives it no signature; later "
     "releases read it as an ARM processor's, as the signature field does"},
    {"derived-mapped-address-16-19-20", 19, "\tRange Size: ", Side::Either,
     "dmidecode calls an extended range whose end is its start Invalid; it is one byte long"},
    {"derived-eventlog-type15", 15, "\tHeader Length: ", Side::Either,
     "dmidecode prints a data start before the header's start as a negative length read "
     "unsigned (\"4294967280 byte\"); the length is Invalid"},
    // What dmidecode 3.4 prints wrong.
    {"all-types", 5, "\tMaximum Memory Module Size: ", Side::Either,
     "dmidecode 3.4 shifts 1 by the size byte modulo 32 (0x89 gives 512 MB); past 2^55 MB the "
     "size is Unknown"},
    {"all-types", 5, "\tMaximum Total Memory Size: ", Side::Either, "the same shift for the total"},
    {"all-types", 6, "\tInstalled Size: ", Side::Either,
     "dmidecode 3.4 shifts 1 by the size bits modulo 32 (122 gives 2^26 MB); past 2^55 MB "
     "the size is Unknown"},
    {"all-types", 6, "\tEnabled Size: ", Side::Either,
     "the same shift: past 2^55 MB the size is Unknown"},
    {nullptr, 37, "\tDevice ", Side::Either,
     "dmidecode 3.4 reads memory channel device i from the record after it (0x07 + 3i), so "
     "each device shows the next one's load and handle and the last reads past the list"},
    {nullptr, 0, "\tROM Size: ", Side::Either,
     "dmidecode 3.4 prints an Extended BIOS ROM Size of a reserved unit as '1 <OUT OF SPEC>', a "
     "number with an out-of-spec unit; the size is unknown"},
    {nullptr, 19, "\tStarting Address: 0x", Side::Either,
     "dmidecode 3.4 appends a stray 'k' to the extended (byte) addresses"},
    {nullptr, 19, "\tEnding Address: 0x", Side::Either,
     "dmidecode 3.4 appends a stray 'k' to the extended (byte) addresses"},
    {nullptr, 20, "\tStarting Address: 0x", Side::Either,
     "dmidecode 3.4 appends a stray 'k' to the extended (byte) addresses"},
    {nullptr, 20, "\tEnding Address: 0x", Side::Either,
     "dmidecode 3.4 appends a stray 'k' to the extended (byte) addresses"},
};

// A block: its "Handle" line (empty for the header) and the lines after it.
struct Block {
    std::string handle;
    int type = -2;
    std::vector<std::string> lines;
};

std::vector<Block> blocks_of(const std::vector<std::string> &lines) {
    std::vector<Block> blocks(1);
    for (const std::string &line : lines) {
        if (line.rfind("Handle 0x", 0) == 0) {
            Block b;
            b.handle = line;
            const size_t at = line.find("DMI type ");
            b.type = at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 9);
            blocks.push_back(b);
            continue;
        }
        blocks.back().lines.push_back(line);
    }
    return blocks;
}

// The lines of `a` and `b` that a longest common subsequence leaves out.
void diff(const std::vector<std::string> &a, const std::vector<std::string> &b,
          std::vector<std::string> &only_a, std::vector<std::string> &only_b) {
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<std::vector<uint32_t>> l(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            ++i;
            ++j;
        } else if (l[i + 1][j] >= l[i][j + 1]) {
            only_a.push_back(a[i++]);
        } else {
            only_b.push_back(b[j++]);
        }
    }
    while (i < n) only_a.push_back(a[i++]);
    while (j < m) only_b.push_back(b[j++]);
}

const Difference *expected(const std::string &dump, int type, const std::string &line, Side side) {
    for (const Difference &d : kDifferences) {
        if (d.dump != nullptr && dump != d.dump) continue;
        if (d.type != type && !(d.type == -1 && type >= -1) && !(d.type == -3 && type >= 128))
            continue;
        if (d.side != Side::Either && d.side != side) continue;
        if (line.rfind(d.prefix, 0) == 0) return &d;
    }
    return nullptr;
}

// The lines that differ between dmidecode's document and ours, that no
// expected difference explains, one a line: "-" dmidecode's, "+" ours.
std::string unexplained(const std::string &dump, const std::vector<std::string> &theirs,
                        const std::vector<std::string> &ours, bool decoded = true) {
    std::vector<Block> a = blocks_of(theirs);
    std::vector<Block> b = blocks_of(ours);
    std::string report;
    // Whole blocks that one side lacks, by their Handle lines.
    {
        std::vector<std::string> ha;
        std::vector<std::string> hb;
        for (const Block &x : a) ha.push_back(x.handle);
        for (const Block &x : b) hb.push_back(x.handle);
        std::vector<std::string> only_a;
        std::vector<std::string> only_b;
        diff(ha, hb, only_a, only_b);
        for (const std::string &h : only_a) {
            if (expected(dump, -5, h, Side::Dmidecode) == nullptr) report += "-" + h + "\n";
            std::erase_if(a, [&](const Block &x) { return x.handle == h; });
        }
        for (const std::string &h : only_b) {
            if (expected(dump, -5, h, Side::Ours) == nullptr) report += "+" + h + "\n";
            std::erase_if(b, [&](const Block &x) { return x.handle == h; });
        }
    }
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k].handle != b[k].handle) {
            report += "-" + a[k].handle + "\n+" + b[k].handle + "\n";
            continue;
        }
        std::vector<std::string> theirs_only;
        std::vector<std::string> ours_only;
        diff(a[k].lines, b[k].lines, theirs_only, ours_only);
        // In the undecoded form only the header lines and whole blocks (how
        // the table is walked) may differ.
        const auto explained = [&](const std::string &line, Side side) {
            return expected(dump, a[k].type, line, side) != nullptr && (decoded || a[k].type == -2);
        };
        for (const std::string &line : theirs_only)
            if (!explained(line, Side::Dmidecode)) report += a[k].handle + "\n-" + line + "\n";
        for (const std::string &line : ours_only)
            if (!explained(line, Side::Ours)) report += a[k].handle + "\n+" + line + "\n";
    }
    return report;
}

// The dumps: the two samples, the realistic table of the benchmarks, the
// reference dumps of derived values and of vendor structures.
const char *const kDumps[] = {
    "modern",
    "server",
    "realistic",
    "all-types",
    "host-interface",
    "derived-bios-rom-size",
    "derived-cache-type7",
    "derived-chassis-type3",
    "derived-cpu-signatures",
    "derived-eventlog-type15",
    "derived-mapped-address-16-19-20",
    "derived-memchannel-type37",
    "derived-memctl-type5",
    "derived-memdevice-type17",
    "derived-memmodule-type6",
    "derived-misc-22-25-38",
    "derived-probes-26-28-29-31-36",
    "derived-quirk-after-eot-2.7",
    "derived-quirk-after-eot-3.0",
    "derived-quirk-short-length",
    "derived-quirk-truncated",
    "derived-quirk-type34-length",
    "derived-quirk-version-2.31",
    "derived-quirk-version-2.33",
    "derived-quirk-version-2.51",
    "derived-quirk-wrong-count",
    "derived-quirk-wrong-length",
    "derived-slots-type9-41",
    "derived-uuid-2.5",
    "derived-uuid-2.6",
    "derived-uuid-3.0",
    "derived-uuid-special",
    "oem-acer-170",
    "oem-dell-not-decoded-by-3.4",
    "oem-hp-194",
    "oem-hp-199-amd",
    "oem-hp-199-intel",
    "oem-hp-199-nocpu",
    "oem-hp-203",
    "oem-hp-203-class80",
    "oem-hp-203-short-notpresent",
    "oem-hp-204",
    "oem-hp-209",
    "oem-hp-212",
    "oem-hp-219",
    "oem-hp-221",
    "oem-hp-233",
    "oem-hp-233-noport",
    "oem-hp-236",
    "oem-hp-236-g10plus",
    "oem-hp-237",
    "oem-hp-238",
    "oem-hp-240",
    "oem-hp-240-nodefined",
    "oem-hp-g8-gated",
    "oem-hp-nogen",
    "oem-hpe-gen11-194",
    "oem-ibm-131",
    "oem-lenovo-131",
    "oem-lenovo-131-rejected",
    "oem-lenovo-135",
    "oem-lenovo-140",
};

class DmidecodeLayout : public ::testing::TestWithParam<const char *> {};

TEST_P(DmidecodeLayout, DocumentIsDmidecodesLineForLine) {
    const std::string dump = GetParam();
    const Table t = open(dump);
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> ours = lines_of(text(t.get(), VELTRAC_WRITE_DMIDECODE));
    EXPECT_EQ(unexplained(dump, dmidecode_lines(dump + ".txt"), ours), "");
}

// Quiet output has no Handle lines to tell the blocks apart: a differing
// line may be any of the expected differences of a standard type's block.
// The lines of decoded vendor structures cannot be told from those, so the
// oem-* dumps are compared in full above only.
TEST_P(DmidecodeLayout, QuietIsDmidecodesQuiet) {
    const std::string dump = GetParam();
    if (dump.rfind("oem-", 0) == 0) GTEST_SKIP() << "vendor structures";
    const Table t = open(dump);
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> ours =
        lines_of(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_QUIET));
    const std::vector<std::string> theirs = lines_of(read(kData + dump + ".q.txt"));
    std::vector<std::string> theirs_only;
    std::vector<std::string> ours_only;
    diff(theirs, ours, theirs_only, ours_only);
    const auto explained = [&](const std::string &line, Side side) {
        for (const Difference &d : kDifferences)
            if (d.type >= 0 && (d.dump == nullptr || dump == d.dump) &&
                (d.side == Side::Either || d.side == side) &&
                (*d.prefix != '\0' || d.dump != nullptr) && line.rfind(d.prefix, 0) == 0)
                return true;
        return false;
    };
    std::string report;
    for (const std::string &line : theirs_only)
        if (!explained(line, Side::Dmidecode)) report += "-" + line + "\n";
    for (const std::string &line : ours_only)
        if (!explained(line, Side::Ours)) report += "+" + line + "\n";
    EXPECT_EQ(report, "");
}

TEST_P(DmidecodeLayout, UndecodedIsDmidecodesDump) {
    const std::string dump = GetParam();
    const Table t = open(dump);
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> ours =
        lines_of(text(t.get(), VELTRAC_WRITE_DMIDECODE | VELTRAC_WRITE_UNDECODED));
    // The same expected differences as the decoded document, but that every
    // type is laid out (as bytes).
    EXPECT_EQ(unexplained(dump, dmidecode_lines(dump + ".u.txt"), ours, false), "");
}

TEST_P(DmidecodeLayout, EveryKeywordGivesDmidecodesValues) {
    const std::string dump = GetParam();
    // dmidecode reads the structure after the End-of-Table marker as well
    // (see the expected differences).
    if (dump == "derived-quirk-after-eot-2.7") GTEST_SKIP() << "a structure after End-of-Table";
    // dmidecode 3.4 ends every value with an empty line when the table's
    // last structure is cut.
    if (dump == "derived-quirk-truncated") GTEST_SKIP() << "dmidecode's empty lines";
    const Table t = open(dump);
    ASSERT_NE(t, nullptr);
    // "== KEYWORD" and the lines dmidecode -s KEYWORD printed.
    const std::vector<std::string> lines = lines_of(read(kData + dump + ".s.txt"));
    size_t keywords = 0;
    for (size_t i = 0; i < lines.size();) {
        ASSERT_EQ(lines[i].rfind("== ", 0), 0u) << lines[i];
        const std::string keyword = lines[i].substr(3);
        std::string want;
        size_t lines_wanted = 0;
        for (++i; i < lines.size() && lines[i].rfind("== ", 0) != 0; ++i, ++lines_wanted)
            want += lines[i] + "\n";
        char *out = nullptr;
        size_t size = 0;
        size_t count = 99;
        ASSERT_EQ(veltrac_keyword_values(t.get(), keyword.c_str(), &out, &size, &count), VELTRAC_OK)
            << keyword;
        EXPECT_EQ(std::string(out, size), want) << keyword;
        EXPECT_EQ(count, lines_wanted) << keyword;
        std::free(out);
        ++keywords;
    }
    size_t all = 0;
    for (const char *const *k = veltrac_keywords(); *k != nullptr; ++k) ++all;
    EXPECT_EQ(keywords, all);
}

std::string name_of(const ::testing::TestParamInfo<const char *> &info) {
    std::string name = info.param;
    for (char &c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Dumps, DmidecodeLayout, ::testing::ValuesIn(kDumps), name_of);

} // namespace
} // namespace veltrac::testing
