// SPDX-License-Identifier: MIT
#include "corpus.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "entry_point.hpp"
#include "table_builder.hpp"

namespace veltrac::fuzz {

namespace {

using tables::Fields;
using tables::table_of;
using tables::TableBuilder;

// Each built-in type with the least length its decoder accepts and the
// length of its longest layout (variable parts with a few entries).
struct TypeLengths {
    uint8_t type;
    // Both lengths count from the type byte and include the four bytes of the header, hence the
    // subtraction of 4 where the fields are made.
    uint8_t minimum;
    uint8_t full;
};
// Types 0 to 39 without 31, which add_vendor_types() covers. No minimum is below 4, so `minimum -
// 4u` can't wrap around.
constexpr std::array<TypeLengths, 39> kTypes = {{
    {0, 18, 24},  {1, 8, 27},   {2, 8, 23},   {3, 9, 30},   {4, 26, 40},  {5, 15, 24},
    {6, 12, 12},  {7, 15, 19},  {8, 9, 9},    {9, 12, 17},  {10, 4, 12},  {11, 5, 5},
    {12, 5, 5},   {13, 22, 22}, {14, 5, 11},  {15, 20, 35}, {16, 15, 15}, {17, 21, 28},
    {18, 23, 23}, {19, 15, 31}, {20, 19, 35}, {21, 7, 7},   {22, 26, 26}, {23, 13, 13},
    {24, 5, 5},   {25, 9, 9},   {26, 20, 22}, {27, 12, 15}, {28, 20, 22}, {29, 20, 22},
    {30, 6, 6},   {32, 11, 20}, {33, 31, 31}, {34, 11, 11}, {35, 11, 11}, {36, 16, 16},
    {37, 7, 19},  {38, 16, 18}, {39, 16, 22},
}};

const std::vector<std::string> kStrings = {"Brightwater Systems",
                                           "Kestrel Firmware Inc.",
                                           "Tessera Microsystems",
                                           "Orchard Memory",
                                           "Norrvik",
                                           "Halden"};

// Formatted bytes after the header: small values, so that string numbers
// name existing strings, codes hit their tables and counts stay small.
Fields small_values(size_t n) {
    // The values repeat 1 to 5 and are never 0, which would stand for no string: seven bytes come
    // out as 1, 2, 3, 4, 5, 1, 2.
    Fields f;
    for (size_t k = 0; k < n; ++k) f.u8(static_cast<uint8_t>(k % 5 + 1));
    return f;
}

// Formatted bytes with every bit set: every flag, the largest counts.
Fields all_ones(size_t n) {
    Fields f;
    for (size_t k = 0; k < n; ++k) f.u8(0xFF);
    return f;
}

// Makes six tables per type, each with another length or filling. dump_seeds() looks some of them
// up by name, so a seed renamed here must be renamed there too.
void add_types(std::vector<Seed> &seeds) {
    for (const TypeLengths &t : kTypes) {
        const std::string name = "type" + std::to_string(t.type);
        seeds.push_back({name + "-minimum", table_of(t.type, Fields().zeros(t.minimum - 4u))});
        seeds.push_back(
            {name + "-minimum-strings", table_of(t.type, small_values(t.minimum - 4u), kStrings)});
        seeds.push_back({name + "-full", table_of(t.type, small_values(t.full - 4u), kStrings)});
        seeds.push_back({name + "-all-ones", table_of(t.type, all_ones(t.full - 4u), kStrings)});
        // 251 bytes and the four of the header make 255, the most a one-byte length can hold.
        seeds.push_back({name + "-longest", table_of(t.type, all_ones(251), kStrings)});
        // Type 0 declares 17 bytes, the header and 13 more. Type 10 has a minimum of 4, where `4 -
        // 5u` would wrap to a huge size, so it gets no field bytes and declares 3.
        const size_t short_fields = t.minimum > 4 ? t.minimum - 5u : 0;
        seeds.push_back(
            {name + "-one-short", TableBuilder()
                                      .add_with_length(t.type, static_cast<uint8_t>(t.minimum - 1),
                                                       Fields().zeros(short_fields))
                                      .add(1, Fields{1, 0, 0, 0}, {"Norrvik"})
                                      .bytes()});
    }
}

void add_hostile_strings(std::vector<Seed> &seeds) {
    const std::string long_text(1500, 'A');
    // The invalid UTF-8 includes a lead byte without its continuation, stray continuation bytes,
    // an overlong form, a surrogate and a code point above U+10FFFF; the cut sequence has two
    // bytes of three. In the last text the ampersands take offsets 1020 to 1025, on both sides of
    // 1024.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"markup", "<SerialNo>x</SerialNo><!-- ]]> --> \"'"},
        {"ampersands", "a&b&&c&amp;&#38;&"},
        {"controls", std::string("\x01\x02\x08\x0b\x0c\x1b\x1f\x7f\t\r\n", 11)},
        {"invalid-utf8", "\xc3\x28\xa0\xa1\xff\xfe\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe9"},
        {"noncharacters", "\xef\xbf\xbe\xef\xbf\xbf\xf0\x9f\x98\x80 \xc3\xa9"},
        {"cut-sequence", "abc\xe2\x82"},
        {"long", long_text},
        {"long-ampersands", std::string(1020, 'B') + "&&&&&&"},
    };
    for (const auto &[name, text] : texts) {
        // Every string field of the system information, of the OEM strings
        // and of the base board holds the hostile text.
        seeds.push_back(
            {"system-" + name, table_of(1, Fields{1, 2, 3, 4}.zeros(16).u8(6).u8(5).u8(6),
                                        {text, text, text, text, text, text})});
        seeds.push_back({"oem-strings-" + name, table_of(11, Fields{3}, {text, "x", text})});
        seeds.push_back(
            {"base-board-" + name, table_of(2, Fields{1, 2, 3, 4, 5, 0x1F, 6, 0, 0, 3, 0},
                                            {text, text, text, text, text, text})});
    }
    // String numbers past the set, 0 and 255.
    seeds.push_back({"string-numbers", table_of(1, Fields{0, 9, 255, 2}, {"Halden"})});
    // Counts 40 strings where the set holds two, so the numbers 3 to 40 name nothing.
    seeds.push_back({"oem-count-past-strings", table_of(11, Fields{40}, {"one", "two"})});
    seeds.push_back({"options-count-past-strings", table_of(12, Fields{255}, {"one"})});
    // A string set whose closing NUL pair is missing at the table's end.
    std::vector<uint8_t> open_set = table_of(1, Fields{1, 2, 0, 0}, {"Norrvik", "Halden"});
    // Drops the last string's NUL and the one that closes the set, so the table ends on the last
    // letter of the string.
    open_set.resize(open_set.size() - 2);
    seeds.push_back({"open-string-set", open_set});
}

void add_broken_lengths(std::vector<Seed> &seeds) {
    // Lengths below 4 end inside the structure's own header. A sound structure follows each, for a
    // walk that goes on to reach.
    for (uint8_t length = 0; length < 4; ++length) {
        seeds.push_back({"length-" + std::to_string(length),
                         TableBuilder()
                             .add_with_length(1, length, Fields{}, {"Norrvik"})
                             .add(1, Fields{1, 0, 0, 0}, {"Halden"})
                             .bytes()});
    }
    // A length past the table's end, and a table cut inside a formatted area.
    seeds.push_back(
        {"length-past-end", TableBuilder().add_with_length(4, 200, Fields{1, 2, 3}).bytes()});
    // The header and 36 bytes declare 40, but only the first 20 bytes stay, so the formatted area
    // ends 20 bytes past the table.
    std::vector<uint8_t> cut = table_of(4, small_values(36), kStrings);
    cut.resize(20);
    seeds.push_back({"cut-formatted-area", cut});
    seeds.push_back({"empty", {}});
    seeds.push_back({"zeros", std::vector<uint8_t>(16, 0)});
    seeds.push_back({"garbage-after-end", TableBuilder()
                                              .add(1, Fields{1, 0, 0, 0}, {"Norrvik"})
                                              .end_of_table()
                                              .raw({0x7F, 0xFF, 0x13, 0x00, 0xC3, 0x00, 0x41})
                                              .bytes()});
}

// Gathers everything in one table, so that a single walk meets all of it. Each of the five types
// in the loop comes with two strings, with a string of 1500 bytes, and with a length of 3, less
// than a header.
void add_vendor_types(std::vector<Seed> &seeds) {
    TableBuilder vendors;
    for (const uint8_t type : {40, 126, 128, 200, 255}) {
        vendors.add(type, Fields{1, 2}, {"Tessera <Microsystems> & Co", "Halden"})
            .add_with_length(type, 7, Fields{1, 0, 0}, {std::string(1500, 'V')})
            .add_with_length(type, 3, Fields{});
    }
    // Type 127 has structures behind it: a walk that stops there never gets to type 22 and the
    // last type 200, while structures_of() goes on through them.
    vendors.add(31, Fields{1, 2, 3}).add(127, Fields{}).add(22, small_values(22), kStrings);
    vendors.add(200, Fields{1}, {"after the end of table"});
    seeds.push_back({"vendor-types", vendors.bytes()});
}

void add_many_structures(std::vector<Seed> &seeds, const std::vector<uint8_t> &sample) {
    // 60 structures: the array of records grows.
    TableBuilder many;
    for (int i = 0; i < 60; ++i) many.add(1, Fields{1, 0, 0, 0}, {"Norrvik"});
    seeds.push_back({"sixty-structures", many.bytes()});
    // The sample with vendor structures and broken ones behind it.
    std::vector<uint8_t> mixed = sample;
    const std::vector<uint8_t> tail = TableBuilder()
                                          .add(200, Fields{1}, {"Halden"})
                                          .add_with_length(17, 20, Fields().zeros(16))
                                          .add(17, small_values(24), kStrings)
                                          .bytes();
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    seeds.push_back({"sample-and-more", mixed});
}

// Bytes past the end read as NUL. structures_of() relies on it: these NULs end its search in a
// table that never closes its last string set.
uint8_t byte_at(const std::vector<uint8_t> &table, size_t at) {
    return at < table.size() ? table[at] : 0;
}

} // namespace

std::vector<Seed> seed_tables(const std::vector<uint8_t> &sample) {
    std::vector<Seed> seeds = {{"sample", sample}};
    add_types(seeds);
    add_hostile_strings(seeds);
    add_broken_lengths(seeds);
    add_vendor_types(seeds);
    add_many_structures(seeds, sample);
    return seeds;
}

std::vector<Seed> dump_seeds(const std::vector<uint8_t> &sample) {
    namespace ep = entry_point;
    std::vector<Seed> dumps;
    const std::vector<Seed> tables = seed_tables(sample);
    // Each of these goes out in five forms, 35 dumps in all. A name that no seed carries would
    // leave the table empty rather than stop the run.
    for (const char *name : {"sample", "vendor-types", "sixty-structures", "sample-and-more",
                             "type17-full", "type4-all-ones", "type1-longest"}) {
        std::vector<uint8_t> table;
        for (const Seed &seed : tables)
            if (seed.name == name) table = seed.table;
        const auto size = static_cast<uint32_t>(table.size());
        const auto count = static_cast<uint16_t>(structures_of(table).size());
        const std::string base = std::string(name) + "-";
        dumps.push_back(
            {base + "smbios3", ep::dump({ep::Kind::Smbios3, 3, 3, 0, 0x20, size, 0, 0}, table)});
        // An SMBIOS 3 point gives a maximum size, not the exact one, so a value 4096 bytes above
        // the table's size is still allowed.
        dumps.push_back({base + "smbios3-maximum",
                         ep::dump({ep::Kind::Smbios3, 3, 8, 0, 0x20, size + 4096, 0, 0}, table)});
        dumps.push_back({base + "smbios2",
                         ep::dump({ep::Kind::Smbios2, 2, 8, 0, 0x20, size, count, 0x100}, table)});
        dumps.push_back(
            {base + "legacy", ep::dump({ep::Kind::Legacy, 2, 0, 0, 0x20, size, count, 0}, table)});
        // The Windows raw SMBIOS data: used, major, minor, revision, u32
        // length, then the table.
        std::vector<uint8_t> rsmb = {0, 3, 2, 0, 0, 0, 0, 0};
        ep::write_le(rsmb.data() + 4, size, 4);
        rsmb.insert(rsmb.end(), table.begin(), table.end());
        dumps.push_back({base + "rsmb", rsmb});
    }

    // Every other seed table behind one point, so that the dumps reach every
    // table the raw-table target starts from.
    for (const Seed &seed : tables) {
        bool named = false;
        // The loop above has already made a dump of this name for its seven tables, so those are
        // passed over here.
        for (const Seed &d : dumps) named = named || d.name == seed.name + "-smbios3";
        if (named) continue;
        const auto length = static_cast<uint32_t>(seed.table.size());
        dumps.push_back({seed.name + "-smbios3",
                         ep::dump({ep::Kind::Smbios3, 3, 8, 0, 0x20, length, 0, 0}, seed.table)});
    }

    const auto size = static_cast<uint32_t>(sample.size());
    const auto count = static_cast<uint16_t>(structures_of(sample).size());
    const ep::Fields two{ep::Kind::Smbios2, 2, 4, 0, 0x20, size, count, 0x100};
    std::vector<uint8_t> d = ep::dump(two, sample);
    // The bytes an entry point's checksum covers add up to 0 modulo 256; flipping one bit of the
    // checksum breaks that sum and leaves the other fields alone.
    d[ep::smbios2::kChecksum] ^= 1;
    dumps.push_back({"smbios2-checksum", d});
    d = ep::dump(two, sample);
    d[ep::smbios2::kIntermediate + ep::legacy::kChecksum] ^= 1;
    dumps.push_back({"smbios2-intermediate-checksum", d});
    ep::Fields longer = two;
    longer.table_length = size + 100;
    dumps.push_back({"smbios2-table-past-the-end", ep::dump(longer, sample)});
    ep::Fields far = two;
    far.table_address = 0x10000;
    dumps.push_back({"smbios2-table-address-past-the-end", ep::dump(far, sample)});
    d = ep::dump(two, sample);
    // The table starts at 0x20, so half of it stays: of 1000 bytes 500, in a dump of 532 bytes,
    // while the point still declares 1000.
    d.resize(0x20 + sample.size() / 2);
    dumps.push_back({"smbios2-cut-table", d});
    d = ep::dump({ep::Kind::Smbios3, 3, 2, 0, 0x20, size, 0, 0}, sample);
    d.resize(0x20 + sample.size() / 3);
    dumps.push_back({"smbios3-cut-table", d});
    d = ep::dump({ep::Kind::Smbios3, 3, 2, 0, 0x20, size, 0, 0}, sample);
    d.resize(12);
    dumps.push_back({"smbios3-cut-point", d});
    d = ep::dump({ep::Kind::Smbios3, 3, 2, 0, 0x20, size, 0, 0}, sample);
    // The point is 24 bytes long; a length of 64 reaches past it into the table at 0x20.
    d[ep::smbios3::kLength] = 0x40;
    dumps.push_back({"smbios3-point-length", d});
    d = ep::dump(two, sample);
    std::memcpy(d.data(), "_XYZ_", 5);
    dumps.push_back({"unknown-anchor", d});
    std::vector<uint8_t> rsmb = {0, 3, 2, 0, 0, 0, 0, 0};
    ep::write_le(rsmb.data() + 4, size + 100, 4);
    rsmb.insert(rsmb.end(), sample.begin(), sample.end());
    dumps.push_back({"rsmb-length-past-the-end", rsmb});
    dumps.push_back({"empty", {}});
    return dumps;
}

// Walks by length and string set alone and doesn't stop at type 127, so structures behind an
// End-of-Table structure are returned too. The result is never empty: an empty table gives one
// structure of two zero bytes.
std::vector<std::vector<uint8_t>> structures_of(const std::vector<uint8_t> &table) {
    std::vector<std::vector<uint8_t>> structures;
    size_t at = 0;
    for (;;) {
        // The formatted area, then the string set: a NUL right after a NUL
        // closes it.
        size_t end = at + byte_at(table, at + 1);
        // Starts false so that a zero at the end of the formatted area can't pair with the first
        // byte of the strings. With length 4 and the bytes 'A', 0, 0 behind it, the search starts
        // at offset 4 and stops at 6, the closing NUL.
        bool after_nul = false;
        while (!(after_nul && byte_at(table, end) == 0)) {
            after_nul = byte_at(table, end) == 0;
            ++end;
        }
        std::vector<uint8_t> s;
        // A structure that runs past the table is filled up with zeros: a length of 200 at the
        // start of a ten-byte table gives a copy of 202 bytes.
        for (size_t i = at; i <= end; ++i) s.push_back(byte_at(table, i));
        structures.push_back(std::move(s));
        at = end + 1;
        if (at >= table.size() || (byte_at(table, at) == 0 && byte_at(table, at + 1) == 0))
            return structures;
    }
}

std::vector<uint8_t> table_input(uint8_t selector, const std::vector<uint8_t> &table) {
    // Sized once and copied into: growing a vector of one byte by insert()
    // makes GCC 12 see a copy out of the one-byte block (-Warray-bounds).
    std::vector<uint8_t> input(table.size() + 1);
    input[0] = selector;
    std::copy(table.begin(), table.end(), input.begin() + 1);
    return input;
}

// Puts four bytes in front of the structure, repeating its type in the first and its length in the
// last, so seven bytes become eleven. A type or length byte that a short structure lacks counts as
// 0: an empty one gives 0, 1, 0, 0.
std::vector<uint8_t> direct_input(const std::vector<uint8_t> &structure) {
    const uint8_t type = structure.empty() ? 0 : structure[0];
    const uint8_t length = structure.size() > 1 ? structure[1] : 0;
    std::vector<uint8_t> input(structure.size() + 4);
    input[0] = type;
    input[1] = 1;
    input[2] = 0;
    input[3] = length;
    std::copy(structure.begin(), structure.end(), input.begin() + 4);
    return input;
}

} // namespace veltrac::fuzz
