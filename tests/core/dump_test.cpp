// SPDX-License-Identifier: MIT
// Dumps, files and firmware directories: the entry points before a table,
// their faults with and without the open flags, and dumps written back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "entry_point.hpp"
#include "table_builder.hpp"
#include "table_description.hpp"
#include "veltrac_table.h"

namespace {

namespace ep = veltrac::entry_point;
using veltrac::tables::Fields;
using veltrac::tables::TableBuilder;

using Bytes = std::vector<uint8_t>;

// What an open function gave: its status, the table's info and bytes.
struct Outcome {
    // The defaults are what a failed open must leave: zeroed info and no bytes. failed() and the
    // early return in outcome_of() both build on them, so the two compare equal when only the
    // status was set.
    veltrac_status status = VELTRAC_OK;
    veltrac_table_info info{};
    Bytes table;
};

// Compares member by member, as the C struct has no operator== and may hold padding that a memcmp
// would see. A field added to veltrac_table_info stays untested until it is compared here, and is
// best printed in PrintTo() and filled by opened() as well.
bool operator==(const Outcome &a, const Outcome &b) {
    const veltrac_table_info &x = a.info;
    const veltrac_table_info &y = b.info;
    return a.status == b.status && x.smbios_version == y.smbios_version && x.source == y.source &&
           x.table_offset == y.table_offset && x.table_size == y.table_size &&
           x.declared_size == y.declared_size && x.structure_count == y.structure_count &&
           x.declared_count == y.declared_count && x.faults == y.faults && a.table == b.table;
}

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on two outcomes fails, so
// it has to stay in the namespace of Outcome. Without it a failure would show only the raw bytes
// of the object.
void PrintTo(const Outcome &o, std::ostream *os) {
    const veltrac_table_info &i = o.info;
    // Three parts of at most 255 with two dots and the final zero take 12 bytes. The parts are
    // unpacked from one integer: 3.7.1 is 0x030701, major part in the third byte.
    char version[16];
    std::snprintf(version, sizeof version, "%u.%u.%u", (i.smbios_version >> 16) & 0xFF,
                  (i.smbios_version >> 8) & 0xFF, i.smbios_version & 0xFF);
    *os << veltrac_strerror(o.status) << " {version " << version << ", source " << i.source
        << ", offset " << i.table_offset << ", size " << i.table_size << ", declared size "
        << i.declared_size << ", structures " << i.structure_count << ", declared count "
        << i.declared_count << ", faults 0x" << std::hex << i.faults << std::dec << ", "
        << o.table.size() << " table bytes}";
}

// Takes over the handle that an open function gave and turns it into a value that can be compared
// after the handle is gone. On failure it also checks that the handle was left null, so every
// failing case in the tests covers that rule.
Outcome outcome_of(veltrac_status status, veltrac_table *t) {
    Outcome o;
    o.status = status;
    if (status != VELTRAC_OK) {
        EXPECT_EQ(t, nullptr);
        return o;
    }
    EXPECT_EQ(veltrac_table_get_info(t, &o.info), VELTRAC_OK);
    size_t size = 0;
    const uint8_t *bytes = veltrac_table_bytes(t, &size);
    // The bytes are copied while the table is still open; the outcome outlives the handle, which
    // is closed on the next line.
    o.table.assign(bytes, bytes + size);
    veltrac_close(t);
    return o;
}

// Info and table keep their defaults, so comparing with this also demands that nothing but the
// status was reported.
Outcome failed(veltrac_status status) {
    Outcome o;
    o.status = status;
    return o;
}

// A table opened as `source` from `offset`, whose bytes are `table`.
Outcome opened(veltrac_source source, uint32_t version, size_t offset, const Bytes &table,
               size_t count, size_t declared_size, size_t declared_count = 0, unsigned faults = 0) {
    // The size present comes from `table` itself, while `declared_size` is what the entry point
    // claims. They differ where a table is cut off or where the claim is only a maximum: with 193
    // bytes present, a length 0x80 too large is expected as table_size 193 and declared_size 321.
    Outcome o;
    o.info.smbios_version = version;
    o.info.source = source;
    o.info.table_offset = offset;
    o.info.table_size = table.size();
    o.info.declared_size = declared_size;
    o.info.structure_count = count;
    o.info.declared_count = declared_count;
    o.info.faults = faults;
    o.table = table;
    return o;
}

Outcome open_dump(const Bytes &d, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    // The status is stored before outcome_of() is called. Written as one expression, the argument
    // `t` could be read before the open function has set it, since C++ leaves the order of
    // argument evaluation open.
    const veltrac_status st = veltrac_open_dump(d.data(), d.size(), flags, &t);
    return outcome_of(st, t);
}

Outcome open_file(const std::string &path, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    // Between this call and the caller's look at errno, a failing open goes only through the null
    // check in outcome_of(); the I/O tests rely on errno surviving that.
    const veltrac_status st = veltrac_open_file(path.c_str(), flags, &t);
    return outcome_of(st, t);
}

Outcome open_directory(const std::string &dir, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    const veltrac_status st = veltrac_open_directory(dir.c_str(), flags, &t);
    return outcome_of(st, t);
}

// Shortens the packing macro for the case tables; a version without a third part is packed with 0
// there, so V(3, 7) and V(3, 7, 0) are the same value.
constexpr uint32_t V(unsigned major, unsigned minor, unsigned docrev = 0) {
    return VELTRAC_SMBIOS_VERSION(major, minor, docrev);
}

// A small table, its first `count` structures of: BIOS, system, processor,
// End-of-Table.
Bytes sample(size_t count = 4) {
    // The sizes matter to the tests that cut or overrun the table. The structures take 59, 70, 58
    // and 6 bytes, strings and their closing zeros included, so the whole is 193 bytes, sample(3)
    // is 187 and sample(2) is 129. Changing a string here changes the largest structure that the
    // WriteDump test expects.
    TableBuilder b;
    if (count > 0)
        b.add(0, Fields().u8(1).u8(2).u16(0xF000).u8(3).u8(0x3F).u64(0x0B9A8800).u16(0x0D03),
              {"Quillmoor Firmware", "QF 4.11", "02/09/2025"}, 0x0000);
    if (count > 1)
        b.add(1, Fields().u8(1).u8(2).u8(0).u8(3).zeros(16).u8(6).u8(0).u8(0),
              {"Harrowgate Computing", "HG-7720", "HGX7720A0042"}, 0x0001);
    if (count > 2)
        b.add(4, Fields().u8(1).u8(3).u8(0xB3).u8(2).zeros(32), {"CPU 0", "Lumenforge"}, 0x0004);
    if (count > 3) b.end_of_table();
    return b.bytes();
}
// Also the default table of dump_of(), whose default count of 4 has to match the structures in it.
const Bytes kTable = sample();
const Bytes kTableToEnd = sample(3); // no End-of-Table

// Describes a sound entry point for `table`; tests then change single fields to make a fault. The
// table address stays at its default, which the tests expect to lead to 0x20, the place where
// ep::dump() puts the table.
ep::Fields point(ep::Kind kind, const Bytes &table, size_t count) {
    ep::Fields f;
    f.kind = kind;
    f.table_length = static_cast<uint32_t>(table.size());
    switch (kind) {
    // The 64-bit point has no structure count, so `count` is dropped here and the outcomes
    // expected for this kind have a declared count of 0.
    case ep::Kind::Smbios3:
        f.major = 3;
        f.minor = 7;
        f.doc_revision = 1;
        break;
    case ep::Kind::Smbios2:
        f.major = 2;
        f.minor = 8;
        f.structures = static_cast<uint16_t>(count);
        // 0x60 is 96, while the largest structure of the sample has 70 bytes. Opening is expected
        // to report no fault for that, so the field is not held against the table.
        f.max_structure_size = 0x60;
        break;
    case ep::Kind::Legacy:
        f.major = 2;
        f.minor = 0;
        f.structures = static_cast<uint16_t>(count);
        break;
    }
    return f;
}

// `table` at `at` behind the point of `f` at 0.
Bytes placed(const ep::Fields &f, const Bytes &table, size_t at) {
    // Fills the gap between point and table with zeros. The caller has to set the table address in
    // `f` to `at` too, as nothing here does, and the result must be large enough for the point to
    // be copied to its start.
    const Bytes p = ep::build(f);
    Bytes d(at + table.size(), 0);
    std::copy(p.begin(), p.end(), d.begin());
    std::copy(table.begin(), table.end(), d.begin() + static_cast<std::ptrdiff_t>(at));
    return d;
}

// A table other than the default needs its own `count`, or the 2.x kinds declare four structures
// whatever the table holds.
Bytes dump_of(ep::Kind kind, const Bytes &table = kTable, size_t count = 4) {
    return ep::dump(point(kind, table, count), table);
}

// The Windows header before `table`, with `length` as its table length.
Bytes rsmb_of(const Bytes &table, uint8_t major, uint8_t minor, uint32_t length) {
    // The length is a parameter of its own so that a test can declare more than the bytes that
    // follow. Header bytes not set here stay 0.
    Bytes d(ep::rsmb::kSize + table.size(), 0);
    d[ep::rsmb::kMajor] = major;
    d[ep::rsmb::kMinor] = minor;
    ep::write_le(d.data() + ep::rsmb::kTableLength, length, 4);
    std::copy(table.begin(), table.end(), d.begin() + ep::rsmb::kSize);
    return d;
}
// The truthful header: the length declared is the size of the table that follows it.
Bytes rsmb_of(const Bytes &table, uint8_t major = 3, uint8_t minor = 4) {
    return rsmb_of(table, major, minor, static_cast<uint32_t>(table.size()));
}

// Makes the checksums of the point of `kind` right again after a change,
// over the point's own size whatever its length byte says (the intermediate
// part first: the outer sum covers it).
void reseal(Bytes &d, ep::Kind kind) {
    // The bytes of a sound point sum to 0 modulo 256. Taking the present sum off the checksum byte
    // gets there in one step, whatever the byte held before: with a sum of 5 and a checksum of
    // 0x30, the byte becomes 0x2B and the sum 0.
    const auto fix = [&](size_t from, size_t checksum_at, size_t n) {
        d[from + checksum_at] =
            static_cast<uint8_t>(d[from + checksum_at] - ep::checksum(d.data() + from, n));
    };
    switch (kind) {
    case ep::Kind::Legacy:
        fix(0, ep::legacy::kChecksum, ep::legacy::kSize);
        break;
    case ep::Kind::Smbios2:
        // The intermediate part has the layout of a whole legacy point, so the legacy checksum
        // offset and size serve here, counted from where that part starts.
        fix(ep::smbios2::kIntermediate, ep::legacy::kChecksum, ep::legacy::kSize);
        fix(0, ep::smbios2::kChecksum, ep::smbios2::kSize);
        break;
    case ep::Kind::Smbios3:
        fix(0, ep::smbios3::kChecksum, ep::smbios3::kSize);
        break;
    }
}

// A raw table whose first bytes are `anchor` (4 bytes): its first structure
// of type '_' takes the second byte as its length and the next two as its
// handle.
Bytes raw_starting_with(const char anchor[5], uint8_t fifth) {
    // For "_SMB" the type is '_' (0x5F), the length 'S' (0x53, 83 bytes) and the handle 0x424D, as
    // 'M' is the low byte. Four header bytes, `fifth` and 78 zeros make up the 83. The second
    // character must be at least 5, or the unsigned subtraction below wraps.
    const uint8_t length = static_cast<uint8_t>(anchor[1]);
    const auto handle = static_cast<uint16_t>(static_cast<uint8_t>(anchor[2]) |
                                              (static_cast<uint8_t>(anchor[3]) << 8));
    TableBuilder b;
    // `fifth` lets a test settle the byte after the four anchor characters: "_SM3" followed by 'X'
    // is not the 64-bit anchor, which ends in an underscore.
    b.add(static_cast<uint8_t>(anchor[0]), Fields().u8(fifth).zeros(length - 5u), {}, handle);
    b.end_of_table();
    return b.bytes();
}

TEST(OpenDump, EachKindGivesItsTableAndWhatItsEntryPointSays) {
    // `expected` serves for two opens of the same dump, one without flags and one with both, so a
    // case belongs here only if it has no fault at all.
    struct Case {
        const char *name;
        Bytes dump;
        Outcome expected;
    };
    std::vector<Case> cases;
    const size_t n = kTable.size();
    cases.push_back({"sm3", dump_of(ep::Kind::Smbios3),
                     opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTable, 4, n)});
    cases.push_back({"sm", dump_of(ep::Kind::Smbios2),
                     opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n, 4)});
    cases.push_back({"dmi", dump_of(ep::Kind::Legacy),
                     opened(VELTRAC_SOURCE_LEGACY, V(2, 0), 0x20, kTable, 4, n, 4)});
    cases.push_back(
        {"rsmb", rsmb_of(kTable), opened(VELTRAC_SOURCE_RSMB, V(3, 4), 8, kTable, 4, n)});
    {
        // SMBIOS 2.1 firmware's length byte of 0x1E: the sum covers 0x1E
        // bytes; the "_DMI_" part, whose last byte lies past them, is not
        // summed on its own.
        Bytes d = dump_of(ep::Kind::Smbios2);
        d[ep::smbios2::kLength] = 0x1E;
        // Byte 0x1E is the last one of the "_DMI_" part. Overwriting it upsets that part's own sum
        // but not the sum over the first 0x1E bytes, so the case would fail if the inner part were
        // still checked.
        d[0x1E] = 0x77;
        // The checksum byte is itself within the sum, so it is zeroed first. The next line then
        // stores what is missing to 0x100: for a sum of 0x34 that is 0xCC. For a sum of 0 the cast
        // turns 0x100 into 0.
        d[ep::smbios2::kChecksum] = 0;
        d[ep::smbios2::kChecksum] = static_cast<uint8_t>(0x100 - ep::checksum(d.data(), 0x1E));
        cases.push_back(
            {"sm-length-1e", d, opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n, 4)});
        // That point alone, as Linux exports it, is whole: only its table
        // is missing.
        EXPECT_EQ(
            open_dump(Bytes(d.begin(), d.begin() + 0x1E), VELTRAC_OPEN_FORCE),
            opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x1E, {}, 0, n, 4, VELTRAC_FAULT_OUTSIDE));
    }
    {
        // The 64-bit point's length is a maximum: the End-of-Table ends the
        // table, whatever lies behind it.
        ep::Fields f = point(ep::Kind::Smbios3, kTable, 4);
        // The maximum runs past the dump as well as past the table: 193 + 0x100 is 449 bytes, but
        // only the table and 0x40 bytes of filler follow the point. Neither may count as a fault,
        // and the filler must not be read as structures.
        f.table_length = static_cast<uint32_t>(n + 0x100);
        Bytes d = ep::dump(f, kTable);
        d.insert(d.end(), 0x40, 0xAB);
        cases.push_back({"sm3-maximum-past-the-end", d,
                         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTable, 4, n + 0x100)});
    }
    {
        // ... or the end of the dump, with no End-of-Table.
        ep::Fields f = point(ep::Kind::Smbios3, kTableToEnd, 3);
        // With no End-of-Table to stop at and a maximum of 65536 bytes, only the end of the dump
        // bounds the 187 bytes of table.
        f.table_length = 0x10000;
        cases.push_back(
            {"sm3-no-end-of-table", ep::dump(f, kTableToEnd),
             opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTableToEnd, 3, 0x10000)});
    }
    {
        // The 2.x length is exact: what follows it is not the table's.
        Bytes d = dump_of(ep::Kind::Smbios2, kTableToEnd, 3);
        // The bytes added look like the start of a system structure, with type 1, length 0x1B and
        // handle 0x0900, which then breaks off. A reader that went past the declared length would
        // find a cut structure and fail, rather than pass by luck.
        d.insert(d.end(), {0x01, 0x1B, 0x00, 0x09, 0xAB});
        cases.push_back(
            {"sm-length-exact", d,
             opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTableToEnd, 3, kTableToEnd.size(), 3)});
        // The header's length is fixed when rsmb_of() runs, so the bytes inserted afterwards lie
        // outside it.
        Bytes r = rsmb_of(kTableToEnd, 2, 7);
        r.insert(r.end(), {0x01, 0x1B, 0x00, 0x09, 0xAB});
        cases.push_back(
            {"rsmb-length-exact", r,
             opened(VELTRAC_SOURCE_RSMB, V(2, 7), 8, kTableToEnd, 3, kTableToEnd.size())});
    }
    for (const ep::Kind kind : {ep::Kind::Smbios3, ep::Kind::Smbios2}) {
        // The address is the table's offset within the dump.
        ep::Fields f = point(kind, kTable, 4);
        // Far from the usual 0x20, with only zeros between, so a reader that assumed the common
        // layout would not find the table.
        f.table_address = 0x1A0;
        const bool is3 = kind == ep::Kind::Smbios3;
        cases.push_back({is3 ? "sm3-at-0x1a0" : "sm-at-0x1a0", placed(f, kTable, 0x1A0),
                         opened(is3 ? VELTRAC_SOURCE_SMBIOS3 : VELTRAC_SOURCE_SMBIOS2,
                                is3 ? V(3, 7, 1) : V(2, 8), 0x1A0, kTable, 4, n, is3 ? 0 : 4)});
    }
    {
        // An empty table is a table.
        ep::Fields f = point(ep::Kind::Smbios2, {}, 0);
        // The table's offset, 0x20, is then also the end of the dump. With a length of 0 nothing
        // lies outside, so no fault is expected; the same offset with a length above 0 would be
        // one.
        cases.push_back({"sm-empty", ep::dump(f, {}),
                         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, {}, 0, 0, 0)});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open_dump(c.dump), c.expected);
        // The flags change nothing on a sound dump.
        EXPECT_EQ(open_dump(c.dump, VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL), c.expected);
    }
}

TEST(OpenDump, FaultsFailUnlessTheirFlagLetsThemPass) {
    // Each case is opened three times: without flags, with the flag that lets it pass, and with
    // the other flag alone. The fault must therefore be the only one in its dump, or one flag
    // would not be enough.
    struct Case {
        const char *name;
        Bytes dump;
        veltrac_status without; // the status with no flags
        unsigned flag;          // the flag that lets it pass
        Outcome with;           // and what it gives then
    };
    const size_t n = kTable.size();
    const Outcome sm3 = opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTable, 4, n);
    const Outcome sm = opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n, 4);
    // Takes the outcome by value, so the sound `sm3` and `sm` can be reused by several cases.
    const auto with_faults = [](Outcome o, unsigned faults) {
        o.info.faults = faults;
        return o;
    };
    std::vector<Case> cases;
    {
        Bytes d = dump_of(ep::Kind::Smbios3);
        // Flipping one bit shifts the sum by 0x40 either way, so it cannot stay 0.
        d[ep::smbios3::kChecksum] ^= 0x40;
        cases.push_back({"sm3-checksum", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         with_faults(sm3, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        // The sum covers the length the point gives itself: a byte within
        // it but past the usual 0x18 counts.
        Bytes d = dump_of(ep::Kind::Smbios3);
        d[ep::smbios3::kLength] = 0x19;
        // Byte 0x18 lies in the gap between the point and the table at 0x20. With it, the 0x19
        // bytes sum to 1, while the usual 0x18 sum to 0 after the next line; a check over the
        // usual size would miss the fault.
        d[0x18] = 0x01;
        d[ep::smbios3::kChecksum] -= 1; // the first 0x18 bytes sum to 0 again
        cases.push_back({"sm3-checksum-over-its-length", d, VELTRAC_ERR_CHECKSUM,
                         VELTRAC_OPEN_FORCE, with_faults(sm3, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios3);
        d[ep::smbios3::kLength] = 0x10; // the point's whole size still sums to 0
        // With the sum right over the whole point, the length byte alone is wrong. The case shows
        // that a length too small for the point is reported as a checksum fault.
        reseal(d, ep::Kind::Smbios3);
        cases.push_back({"sm3-length-short", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         with_faults(sm3, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2);
        // Only the outer sum breaks, as this byte lies before the intermediate part.
        d[ep::smbios2::kChecksum] += 0x12;
        cases.push_back({"sm-checksum", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         with_faults(sm, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2);
        // The intermediate part also counts in the outer sum. Adding 3 here and taking 3 off the
        // outer checksum leaves only the inner sum wrong, so the case proves that both are
        // checked.
        d[ep::smbios2::kIntermediate + ep::legacy::kChecksum] += 3;
        d[ep::smbios2::kChecksum] -= 3; // the outer sum still right
        cases.push_back({"sm-intermediate-checksum", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         with_faults(sm, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2);
        d[ep::smbios2::kLength] = 0x10; // the point's whole size still sums to 0
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-length-short", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         with_faults(sm, VELTRAC_FAULT_CHECKSUM)});
    }
    {
        Bytes d = dump_of(ep::Kind::Smbios2);
        d[ep::smbios2::kIntermediate + 1] = 'X'; // "_XMI_"
        // Both sums are made right again, so what remains is the wrong inner anchor. It counts as
        // a signature fault, but with FORCE the point is still used and the table is not taken as
        // raw.
        reseal(d, ep::Kind::Smbios2);
        cases.push_back({"sm-no-intermediate-anchor", d, VELTRAC_ERR_FORMAT, VELTRAC_OPEN_FORCE,
                         with_faults(sm, VELTRAC_FAULT_SIGNATURE)});
    }
    {
        Bytes d = dump_of(ep::Kind::Legacy);
        d[ep::legacy::kChecksum] += 1;
        cases.push_back({"dmi-checksum", d, VELTRAC_ERR_CHECKSUM, VELTRAC_OPEN_FORCE,
                         opened(VELTRAC_SOURCE_LEGACY, V(2, 0), 0x20, kTable, 4, n, 4,
                                VELTRAC_FAULT_CHECKSUM)});
    }
    // Unknown signatures: with FORCE the whole data is a raw table.
    for (const auto &[anchor, fifth] :
         {std::pair<const char *, uint8_t>{"_DMX", 0}, {"_SM3", 'X'}, {"_SMB", 0}}) {
        // Each of the three shares its first three bytes with a real anchor and departs from it in
        // the fourth or fifth. The expected two structures are the one made out of the anchor and
        // the End-of-Table.
        const Bytes raw = raw_starting_with(anchor, fifth);
        cases.push_back({anchor, raw, VELTRAC_ERR_FORMAT, VELTRAC_OPEN_FORCE,
                         opened(VELTRAC_SOURCE_RAW, 0, 0, raw, 2, 0, 0, VELTRAC_FAULT_SIGNATURE)});
    }
    {
        // A 2.x table that runs past the dump: the part present.
        ep::Fields f = point(ep::Kind::Smbios2, kTable, 4);
        // The part present ends with a whole End-of-Table, so the only fault is the one for bytes
        // outside the dump, and FORCE is enough.
        f.table_length = static_cast<uint32_t>(n + 0x80);
        cases.push_back({"sm-table-past-the-end", ep::dump(f, kTable), VELTRAC_ERR_TRUNCATED,
                         VELTRAC_OPEN_FORCE,
                         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n + 0x80, 4,
                                VELTRAC_FAULT_OUTSIDE)});
    }
    {
        // A table that starts past the dump: nothing of it is present.
        ep::Fields f = point(ep::Kind::Smbios2, kTable, 4);
        f.table_address = 0xFFFFFFF0; // no sum of address and length may wrap
        // In 32 bits the address plus this length would come to 0xFFEF, a small number that could
        // look like a valid end. The offset expected is the size of the dump: a start beyond the
        // data is reported as its end.
        f.table_length = 0xFFFF;
        const Bytes d = ep::dump(f, kTable);
        cases.push_back({"sm-table-after-the-end", d, VELTRAC_ERR_TRUNCATED, VELTRAC_OPEN_FORCE,
                         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), d.size(), {}, 0, 0xFFFF, 4,
                                VELTRAC_FAULT_OUTSIDE)});
    }
    // The first address is exactly the end of the dump, the nearest one at which nothing is
    // present. The second is 5 below 2^64, so adding the table's length to it wraps even in 64
    // bits.
    for (const uint64_t address : {uint64_t{0x20} + n, ~uint64_t{0} - 4}) {
        ep::Fields f = point(ep::Kind::Smbios3, kTable, 4);
        f.table_address = address;
        const Bytes d = ep::dump(f, kTable);
        cases.push_back({"sm3-table-after-the-end", d, VELTRAC_ERR_TRUNCATED, VELTRAC_OPEN_FORCE,
                         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), d.size(), {}, 0, n, 0,
                                VELTRAC_FAULT_OUTSIDE)});
    }
    // One byte too many is the smallest overrun. The other length, added to the 8 bytes of the
    // header in 32 bits, would wrap to 7.
    for (const uint32_t length : {uint32_t(n + 1), uint32_t{0xFFFFFFFF}}) {
        cases.push_back(
            {"rsmb-table-past-the-end", rsmb_of(kTable, 3, 0, length), VELTRAC_ERR_TRUNCATED,
             VELTRAC_OPEN_FORCE,
             opened(VELTRAC_SOURCE_RSMB, V(3, 0), 8, kTable, 4, length, 0, VELTRAC_FAULT_OUTSIDE)});
    }
    {
        // A table cut inside a structure keeps its whole structures with
        // PARTIAL, as a raw table does; FORCE does not help. The dump ends
        // inside the processor's strings, before its 64-bit maximum...
        const Bytes cut(kTable.begin(), kTable.end() - 7);
        // The seven bytes dropped are the six of the End-of-Table and the zero that closes the
        // processor's strings. Of the 186 left, 129 belong to the two whole structures that
        // sample(2) gives.
        cases.push_back({"sm3-cut-in-a-structure",
                         ep::dump(point(ep::Kind::Smbios3, kTable, 4), cut), VELTRAC_ERR_TRUNCATED,
                         VELTRAC_OPEN_PARTIAL,
                         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, sample(2), 2, n, 0,
                                VELTRAC_FAULT_CUT)});
        // ... or a 2.x length ends there.
        ep::Fields f = point(ep::Kind::Smbios2, kTable, 4);
        // Here the bytes are all in the dump, but the exact length of 186 stops inside the
        // processor structure. That makes it a cut and not a table lying outside.
        f.table_length = static_cast<uint32_t>(cut.size());
        cases.push_back({"sm-cut-in-a-structure", ep::dump(f, kTable), VELTRAC_ERR_TRUNCATED,
                         VELTRAC_OPEN_PARTIAL,
                         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, sample(2), 2, cut.size(), 4,
                                VELTRAC_FAULT_CUT)});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open_dump(c.dump), failed(c.without));
        EXPECT_EQ(open_dump(c.dump, c.flag), c.with);
        // The other flag lets none of these pass.
        EXPECT_EQ(open_dump(c.dump, c.flag ^ (VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL)),
                  failed(c.without));
    }
}

TEST(OpenDump, AnEntryPointCutShortIsTruncatedWhateverTheFlags) {
    struct Case {
        const char *name;
        Bytes whole;
        size_t size;      // the point's bytes
        size_t told_from; // the bytes that tell what the data starts with
    };
    const Case cases[] = {
        {"sm3", dump_of(ep::Kind::Smbios3), ep::smbios3::kSize, 3},
        {"sm", dump_of(ep::Kind::Smbios2), ep::smbios2::kSize, 3},
        {"dmi", dump_of(ep::Kind::Legacy), ep::legacy::kSize, 3},
        {"rsmb", rsmb_of(kTable), ep::rsmb::kSize, 2},
    };
    for (const Case &c : cases) {
        for (size_t n = 0; n < c.size; ++n) {
            SCOPED_TRACE(std::string(c.name) + " cut to " + std::to_string(n) + " bytes");
            const Bytes cut(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(n));
            // Too few bytes to tell the kind count as an unknown format, and from there on as a
            // known point that is incomplete. For the 64-bit point, cuts of 0 to 2 bytes give
            // FORMAT and 3 to 23 give TRUNCATED; the Windows header is told from 2 bytes on.
            const Outcome expected =
                failed(n < c.told_from ? VELTRAC_ERR_FORMAT : VELTRAC_ERR_TRUNCATED);
            EXPECT_EQ(open_dump(cut), expected);
            EXPECT_EQ(open_dump(cut, VELTRAC_OPEN_FORCE | VELTRAC_OPEN_PARTIAL), expected);
        }
    }
}

TEST(OpenDump, DataThatIsNoDumpIsRefused) {
    // A raw table starts with no entry point; nor does nothing.
    EXPECT_EQ(open_dump(kTable), failed(VELTRAC_ERR_FORMAT));
    // FORCE opens data as raw only where it starts like an anchor, as the "_SMB" case does. The
    // sample starts with type 0 and length 0x14 and is refused even so; nor may those two bytes
    // pass for the Windows header, which also starts with a 0.
    EXPECT_EQ(open_dump(kTable, VELTRAC_OPEN_FORCE), failed(VELTRAC_ERR_FORMAT));
    // An empty vector may give a null pointer, so null with size 0 counts as empty data here,
    // unlike the null with size 8 in the next test.
    EXPECT_EQ(open_dump({}), failed(VELTRAC_ERR_FORMAT));
}

TEST(OpenDump, ArgumentsAreChecked) {
    int somewhere = 0;
    // A pointer that is not null, and is only compared, shows whether a function clears its output
    // on a bad argument. Starting from null would prove nothing, which is why `t` is set back to
    // it before each further check.
    auto *stale = reinterpret_cast<veltrac_table *>(&somewhere);
    const Bytes d = dump_of(ep::Kind::Smbios3);
    veltrac_table *t = stale;
    EXPECT_EQ(veltrac_open_dump(nullptr, 8, 0, &t), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(veltrac_open_dump(d.data(), d.size(), 0, nullptr), VELTRAC_ERR_ARGUMENT);
    t = stale;
    EXPECT_EQ(veltrac_open_file(nullptr, 0, &t), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(t, nullptr);
    // A path that can be opened leaves the null output as the only thing wrong with the call; the
    // directory call below does the same with "/".
    EXPECT_EQ(veltrac_open_file("/dev/null", 0, nullptr), VELTRAC_ERR_ARGUMENT);
    t = stale;
    EXPECT_EQ(veltrac_open_directory(nullptr, 0, &t), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(veltrac_open_directory("/", 0, nullptr), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_open_system(0, nullptr), VELTRAC_ERR_ARGUMENT);
}

// ---------------------------------------------------------------------------
// Writing dumps

struct Written {
    veltrac_status status;
    Bytes dump;
};

// Opens `table` as raw bytes with a version given from outside and writes it back. The version
// decides which kind of point the dump gets. The flags concern the opening only, and a table that
// does not open fails the test here.
Written write_dump(const Bytes &table, uint32_t version, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    EXPECT_EQ(veltrac_open_table(table.data(), table.size(), version, flags, &t), VELTRAC_OK);
    uint8_t *out = nullptr;
    size_t size = 0;
    Written w{veltrac_write_dump(t, &out, &size), {}};
    if (w.status == VELTRAC_OK) {
        w.dump.assign(out, out + size);
    } else {
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(size, 0u);
    }
    // The buffer is the caller's to release, with free() and not delete. After a failure `out` is
    // null, which free() accepts.
    std::free(out);
    veltrac_close(t);
    return w;
}

TEST(WriteDump, WritesTheCommonLayoutThatOpensAsTheTable) {
    struct Case {
        const char *name;
        Bytes table;
        uint32_t version;
        unsigned open_flags;
        ep::Fields point; // the point expected at 0, the table at 0x20
        Outcome reopened;
    };
    const size_t n = kTable.size();
    // The writer is expected to put the exact size into the 64-bit point, though readers take it
    // only as a maximum.
    const auto sm3 = [&](uint8_t major, uint8_t minor, uint8_t docrev, const Bytes &table) {
        ep::Fields f;
        f.kind = ep::Kind::Smbios3;
        f.major = major;
        f.minor = minor;
        f.doc_revision = docrev;
        f.table_length = static_cast<uint32_t>(table.size());
        return f;
    };
    // Expected for major version 2, and for 2.0 too: the writer makes an "_SM_" point there, never
    // the legacy one, although a legacy dump reads as 2.0 as well.
    const auto sm = [&](uint8_t major, uint8_t minor, uint16_t count, uint16_t largest) {
        ep::Fields f;
        f.kind = ep::Kind::Smbios2;
        f.major = major;
        f.minor = minor;
        f.table_length = static_cast<uint32_t>(n);
        f.structures = count;
        f.max_structure_size = largest;
        return f;
    };
    // The largest structure is the system's: 27 formatted bytes, 43 of
    // strings.
    const uint16_t largest = 70;
    // 186 bytes that end inside the processor's strings, so opening them needs PARTIAL and leaves
    // two structures.
    const Bytes cut(kTable.begin(), kTable.end() - 7);
    const Case cases[] = {
        {"3.7.1", kTable, V(3, 7, 1), 0, sm3(3, 7, 1, kTable),
         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTable, 4, n)},
        {"3.0", kTable, V(3, 0), 0, sm3(3, 0, 0, kTable),
         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 0), 0x20, kTable, 4, n)},
        // An unknown version stays unknown.
        {"unknown", kTable, 0, 0, sm3(0, 0, 0, kTable),
         opened(VELTRAC_SOURCE_SMBIOS3, 0, 0x20, kTable, 4, n)},
        {"2.8", kTable, V(2, 8), 0, sm(2, 8, 4, largest),
         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n, 4)},
        {"2.0", kTable, V(2, 0), 0, sm(2, 0, 4, largest),
         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 0), 0x20, kTable, 4, n, 4)},
        // A table opened in part is written as the part opened.
        {"partial", cut, V(3, 2), VELTRAC_OPEN_PARTIAL, sm3(3, 2, 0, sample(2)),
         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 2), 0x20, sample(2), 2, sample(2).size())},
        {"empty",
         {},
         V(3, 4),
         0,
         sm3(3, 4, 0, {}),
         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 4), 0x20, {}, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = write_dump(c.table, c.version, c.open_flags);
        ASSERT_EQ(w.status, VELTRAC_OK);
        // Compares the dump byte for byte with one built independently from the expected fields.
        // The reopening below could not notice a wrong largest structure size, since opening does
        // not report it.
        EXPECT_EQ(w.dump, ep::dump(c.point, c.reopened.table));
        EXPECT_EQ(open_dump(w.dump), c.reopened);
    }
}

TEST(WriteDump, A2xTableLongerThanItsLengthWordIsRefused) {
    TableBuilder b;
    // The two structures take 4 + 1 + 40000 + 2 = 40007 and 4 + 1 + 25516 + 2 = 25523 bytes. With
    // the 6 of the End-of-Table that is 65536, one more than a 16-bit length can hold.
    b.add(11, Fields().u8(1), {std::string(40000, 'a')});
    b.add(11, Fields().u8(1), {std::string(25516, 'b')});
    b.end_of_table();
    const Bytes &big = b.bytes();
    ASSERT_EQ(big.size(), 65536u);
    EXPECT_EQ(write_dump(big, V(2, 8)).status, VELTRAC_ERR_LIMIT);
    // One byte less fits.
    TableBuilder fits;
    fits.add(11, Fields().u8(1), {std::string(40000, 'a')});
    fits.add(11, Fields().u8(1), {std::string(25515, 'b')});
    fits.end_of_table();
    const Written w = write_dump(fits.bytes(), V(2, 8));
    ASSERT_EQ(w.status, VELTRAC_OK);
    EXPECT_EQ(open_dump(w.dump),
              opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, fits.bytes(), 3, 65535, 3));
    // The 64-bit point takes it.
    const Written w3 = write_dump(big, V(3, 0));
    ASSERT_EQ(w3.status, VELTRAC_OK);
    EXPECT_EQ(open_dump(w3.dump), opened(VELTRAC_SOURCE_SMBIOS3, V(3, 0), 0x20, big, 3, 65536));
}

TEST(WriteDump, ArgumentsAreChecked) {
    uint8_t somewhere = 0;
    // Output values other than null and 0, so that the checks below show the call clearing them
    // even though its table is null.
    uint8_t *out = &somewhere;
    size_t size = 5;
    EXPECT_EQ(veltrac_write_dump(nullptr, &out, &size), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    veltrac_table *t = nullptr;
    // A valid table, so that the missing output pointer is the only fault in the two calls that
    // follow.
    ASSERT_EQ(veltrac_open_table(kTable.data(), kTable.size(), 0, 0, &t), VELTRAC_OK);
    EXPECT_EQ(veltrac_write_dump(t, nullptr, &size), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(veltrac_write_dump(t, &out, nullptr), VELTRAC_ERR_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    veltrac_close(t);
}

// ---------------------------------------------------------------------------
// Files and firmware directories

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "veltrac-dump-XXXXXX").string();
        // mkdtemp() writes the name it chose over the X's, which is why it needs a writable
        // string. `dir_` is set only after it has succeeded, so TearDown() has no unfinished name
        // to remove.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string &name, const Bytes &bytes) const {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the path is returned and a test opens it. A directory named in
        // `name` has to exist already.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string dir_;
};

using OpenFile = TempDirTest;

TEST_F(OpenFile, ADumpIsOpenedAsADumpAndAnythingElseAsARawTable) {
    struct Case {
        const char *name;
        Bytes file;
        unsigned flags;
        Outcome expected;
    };
    const size_t n = kTable.size();
    const Bytes unknown = raw_starting_with("_SMB", 0);
    // Unlike open_dump(), a file that starts with no anchor opens as a raw table, even an empty
    // one, with no fault and nothing declared. What starts like an anchor stays a dump: "_SMB" is
    // a format error and four bytes of "_SM3" are truncated, rather than both being read as raw.
    const Case cases[] = {
        {"sm3", dump_of(ep::Kind::Smbios3), 0,
         opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, kTable, 4, n)},
        {"sm", dump_of(ep::Kind::Smbios2), 0,
         opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0x20, kTable, 4, n, 4)},
        {"dmi", dump_of(ep::Kind::Legacy), 0,
         opened(VELTRAC_SOURCE_LEGACY, V(2, 0), 0x20, kTable, 4, n, 4)},
        {"rsmb", rsmb_of(kTable), 0, opened(VELTRAC_SOURCE_RSMB, V(3, 4), 8, kTable, 4, n)},
        {"raw", kTable, 0, opened(VELTRAC_SOURCE_RAW, 0, 0, kTable, 4, 0)},
        {"empty", {}, 0, opened(VELTRAC_SOURCE_RAW, 0, 0, {}, 0, 0)},
        // The dump's faults are the dump's, in a file too.
        {"unknown-anchor", unknown, 0, failed(VELTRAC_ERR_FORMAT)},
        {"unknown-anchor-forced", unknown, VELTRAC_OPEN_FORCE,
         opened(VELTRAC_SOURCE_RAW, 0, 0, unknown, 2, 0, 0, VELTRAC_FAULT_SIGNATURE)},
        {"cut-point", {'_', 'S', 'M', '3'}, 0, failed(VELTRAC_ERR_TRUNCATED)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open_file(write(c.name, c.file), c.flags), c.expected);
    }
}

TEST_F(OpenFile, AFileThatCannotBeReadIsAnIoFaultWithErrno) {
    struct Case {
        std::string path;
        int error;
    };
    // On Linux a directory can be opened for reading and gives EISDIR only when it is read. The
    // second case therefore covers an error from the read, the other two an error from the open.
    const Case cases[] = {
        {dir_ + "/missing", ENOENT},
        {dir_, EISDIR},
        {dir_ + "/missing/DMI", ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that a value left by an earlier call cannot pass for the one expected.
        errno = 0;
        EXPECT_EQ(open_file(c.path), failed(VELTRAC_ERR_IO));
        EXPECT_EQ(errno, c.error);
    }
}

// A pipe gives its bytes in pieces and no size: a dump larger than one
// pipe buffer arrives whole.
TEST_F(OpenFile, APipeIsReadToItsEnd) {
    TableBuilder b;
    // Each structure takes 100 to 103 bytes, depending on the digits of its number, which makes
    // 307896 bytes with the End-of-Table. The default pipe buffer on Linux is 64 KiB, so the
    // reader needs many reads.
    for (uint16_t i = 0; i < 3000; ++i)
        b.add(11, Fields().u8(2), {"OEM string " + std::to_string(i), std::string(80, 'x')});
    b.end_of_table();
    const Bytes &table = b.bytes();
    ASSERT_GT(table.size(), 256u * 1024);
    // The count of 0 has no effect, as the 64-bit point does not store one.
    ep::Fields f = point(ep::Kind::Smbios3, table, 0);
    const Bytes d = ep::dump(f, table);

    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO blocks until its other end is opened too, so reader and writer need a thread
    // each. The lambda refers to `fifo` and `d` in this function, and the join below must come
    // before they go out of scope.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        for (size_t at = 0; at < d.size();) {
            const ssize_t put = ::write(fd, d.data() + at, std::min<size_t>(d.size() - at, 4000));
            if (put <= 0) break;
            // write() may take fewer bytes than it was offered, so the position moves by what it
            // took. Closing the descriptor after the loop is what gives the reader its end of
            // file.
            at += static_cast<size_t>(put);
        }
        ::close(fd);
    });
    const Outcome o = open_file(fifo);
    writer.join();
    EXPECT_EQ(o, opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0x20, table, 3001, table.size()));
}

// A file may hold a table of the largest size behind an entry point and no
// more; an endless device stops there.
TEST_F(OpenFile, MoreThanTheLargestDumpIsRefused) {
    // The largest table plus the 0x20 bytes that come before it in the common layout.
    const size_t limit = VELTRAC_MAX_TABLE + ep::kDumpTableOffset;
    const std::string sparse = dir_ + "/sparse";
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Extending the file writes no data, so one byte over the limit costs hardly any disk space.
    // Its size is known from the start, whereas /dev/zero below has no size or end and can only be
    // stopped by counting what was read.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(limit + 1)), 0);
    ::close(fd);
    EXPECT_EQ(open_file(sparse), failed(VELTRAC_ERR_LIMIT));
    if (::access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
    EXPECT_EQ(open_file("/dev/zero"), failed(VELTRAC_ERR_LIMIT));
}

using OpenDirectory = TempDirTest;

TEST_F(OpenDirectory, TheEntryPointGivesTheVersionOfTheTableBesideIt) {
    struct Case {
        const char *name;
        Bytes point; // smbios_entry_point
        Bytes dmi;   // DMI
        // FORCE gives the same outcome as no flags where the pair is sound, and those cases pass
        // one outcome twice. The names also serve as directory names below, so they have to
        // differ.
        Outcome without;
        Outcome forced; // with VELTRAC_OPEN_FORCE
    };
    const size_t n = kTable.size();
    std::vector<Case> cases;
    {
        // The address is physical: the table is DMI from its first byte.
        ep::Fields f = point(ep::Kind::Smbios3, kTable, 4);
        // An address far past the end of both files. If it were taken as an offset, as it is in a
        // dump, the table would lie outside; the expected offset is 0 and there is no fault.
        f.table_address = 0x7A0B9000;
        f.table_length = static_cast<uint32_t>(n + 0x40); // a maximum
        const Outcome o = opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0, kTable, 4, n + 0x40);
        cases.push_back({"sm3", ep::build(f), kTable, o, o});
    }
    {
        // A DMI longer than the maximum ends at the maximum.
        ep::Fields f = point(ep::Kind::Smbios3, kTableToEnd, 3);
        f.table_address = 0x7A0B9000;
        Bytes dmi = kTableToEnd;
        // The start of a further structure, right after the maximum of 187 bytes. Reading it would
        // give a cut structure instead of the three whole ones.
        dmi.insert(dmi.end(), {0x01, 0x1B, 0x00, 0x09});
        const Outcome o =
            opened(VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1), 0, kTableToEnd, 3, kTableToEnd.size());
        cases.push_back({"sm3-maximum", ep::build(f), dmi, o, o});
    }
    {
        ep::Fields f = point(ep::Kind::Smbios2, kTable, 4);
        f.table_address = 0x000F5A10;
        const Outcome o = opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0, kTable, 4, n, 4);
        cases.push_back({"sm", ep::build(f), kTable, o, o});
        // As Linux exports a point whose length byte is 0x1E.
        Bytes p = ep::build(f);
        // Drops the last byte of the built point, which belongs to the "_DMI_" part. The point
        // must still open without a fault, since its own length says 0x1E.
        p.resize(0x1E);
        p[ep::smbios2::kLength] = 0x1E;
        p[ep::smbios2::kChecksum] = 0;
        p[ep::smbios2::kChecksum] = static_cast<uint8_t>(0x100 - ep::checksum(p.data(), 0x1E));
        cases.push_back({"sm-1e", p, kTable, o, o});
        // A DMI shorter than the point's length lies partly outside.
        Outcome part =
            opened(VELTRAC_SOURCE_SMBIOS2, V(2, 8), 0, kTableToEnd, 3, n, 4, VELTRAC_FAULT_OUTSIDE);
        // DMI lacks just the 6 bytes of the End-of-Table, so it ends between two structures.
        // Nothing is cut, and FORCE alone is enough to get the other three.
        cases.push_back(
            {"sm-dmi-short", ep::build(f), kTableToEnd, failed(VELTRAC_ERR_TRUNCATED), part});
        Bytes bad = ep::build(f);
        bad[ep::smbios2::kChecksum] ^= 1;
        Outcome summed = o;
        summed.info.faults = VELTRAC_FAULT_CHECKSUM;
        cases.push_back({"sm-checksum", bad, kTable, failed(VELTRAC_ERR_CHECKSUM), summed});
    }
    {
        ep::Fields f = point(ep::Kind::Legacy, kTable, 4);
        f.table_address = 0x000F0800;
        const Outcome o = opened(VELTRAC_SOURCE_LEGACY, V(2, 0), 0, kTable, 4, n, 4);
        cases.push_back({"dmi", ep::build(f), kTable, o, o});
    }
    {
        const Outcome raw =
            opened(VELTRAC_SOURCE_RAW, 0, 0, kTable, 4, 0, 0, VELTRAC_FAULT_SIGNATURE);
        // With FORCE a file that is no entry point costs only what it would have told: the table
        // in DMI opens as raw, with no version and nothing declared.
        cases.push_back({"not-a-point",
                         {'S', 'M', 'B', 'I', 'O', 'S'},
                         kTable,
                         failed(VELTRAC_ERR_FORMAT),
                         raw});
        cases.push_back({"empty-point", {}, kTable, failed(VELTRAC_ERR_FORMAT), raw});
        // The Windows header is no entry point.
        const Bytes header = rsmb_of({}, 3, 4, static_cast<uint32_t>(n));
        cases.push_back({"rsmb-header", header, kTable, failed(VELTRAC_ERR_FORMAT), raw});
        // A point that is recognised but ends early stays an error even with FORCE, just as in a
        // dump.
        const Bytes p = ep::build(point(ep::Kind::Smbios3, kTable, 4));
        cases.push_back({"cut-point", Bytes(p.begin(), p.begin() + 0x10), kTable,
                         failed(VELTRAC_ERR_TRUNCATED), failed(VELTRAC_ERR_TRUNCATED)});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = dir_ + "/" + c.name;
        // False for a directory that exists already, so two cases with the same name stop the test
        // here instead of sharing files.
        ASSERT_TRUE(std::filesystem::create_directory(dir));
        write(std::string(c.name) + "/smbios_entry_point", c.point);
        write(std::string(c.name) + "/DMI", c.dmi);
        EXPECT_EQ(open_directory(dir), c.without);
        EXPECT_EQ(open_directory(dir, VELTRAC_OPEN_FORCE), c.forced);
    }
}

TEST_F(OpenDirectory, BothFilesAreNeeded) {
    const Bytes p = ep::build(point(ep::Kind::Smbios3, kTable, 4));
    write("smbios_entry_point", p);
    errno = 0;
    EXPECT_EQ(open_directory(dir_), failed(VELTRAC_ERR_IO));
    EXPECT_EQ(errno, ENOENT);
    // Now only the table is there. Even FORCE, which gets past an empty entry point file, does not
    // make up for a missing one.
    std::filesystem::remove(dir_ + "/smbios_entry_point");
    write("DMI", kTable);
    errno = 0;
    EXPECT_EQ(open_directory(dir_, VELTRAC_OPEN_FORCE), failed(VELTRAC_ERR_IO));
    EXPECT_EQ(errno, ENOENT);
}

// Whatever this machine lets the tests read, the running machine's table is
// the one of the kernel's firmware directory.
TEST(OpenSystem, OpensTheKernelsFirmwareDirectory) {
    veltrac_table *t = nullptr;
    const veltrac_status st = veltrac_open_system(0, &t);
    // Compares whole outcomes and not a fixed one, so the test holds where the directory is
    // missing or may not be read: both calls must then fail with the same status.
    EXPECT_EQ(outcome_of(st, t), open_directory("/sys/firmware/dmi/tables"));
}

// ---------------------------------------------------------------------------
// mktable's dumps carry the version their description names

TEST(DescriptionVersion, TheSmbiosLineGoesIntoTheDumpsEntryPoint) {
    struct Case {
        const char *text;
        veltrac_source source;
        uint32_t version;
    };
    // Type 127 is the End-of-Table, so each dump holds two structures, the number that a 2.x point
    // must declare.
    const char *structures = "structure 1 handle 0x0100\n  byte 1\n  string \"Tarnwick\"\nend\n"
                             "structure 127 handle 0x7F00\nend\n";
    // The major version picks the point: 3 gives the 64-bit one, 2 the 32-bit one. A description
    // without an smbios line ends up as 2.4.
    const Case cases[] = {
        {"smbios 3.7.1\n", VELTRAC_SOURCE_SMBIOS3, V(3, 7, 1)},
        {"smbios 3.0  # the 64-bit point\n", VELTRAC_SOURCE_SMBIOS3, V(3, 0)},
        {"smbios 2.7\n", VELTRAC_SOURCE_SMBIOS2, V(2, 7)},
        {"", VELTRAC_SOURCE_SMBIOS2, V(2, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TableBuilder b;
        veltrac::tables::SmbiosVersion version;
        std::string error;
        ASSERT_TRUE(veltrac::tables::parse_description(std::string(c.text) + structures, b, error,
                                                       &version))
            << error;
        const Bytes &table = b.bytes();
        const bool is3 = c.source == VELTRAC_SOURCE_SMBIOS3;
        EXPECT_EQ(open_dump(veltrac::tables::entry_point_dump(b, version)),
                  opened(c.source, c.version, 0x20, table, 2, table.size(), is3 ? 0 : 2));
    }
}

TEST(DescriptionVersion, ABadSmbiosLineIsAnError) {
    struct Case {
        const char *text;
        const char *error;
    };
    const char *takes = "line 1: \"smbios\" takes a version such as 3.7 or 3.7.1";
    // The version needs two or three unquoted numbers, and a part has only 8 bits in the packed
    // value, so 256 is too large. The last two cases have sound versions in the wrong place, and
    // their errors name the second line, where the offence is.
    const Case cases[] = {
        {"smbios 3", takes},
        {"smbios 3.", takes},
        {"smbios 3.7.1.2", takes},
        {"smbios 3.256", takes},
        {"smbios 3.x", takes},
        {"smbios \"3.7\"", takes},
        {"smbios 3.7 3.8", takes},
        {"smbios", takes},
        {"smbios 3.7\nsmbios 3.8", "line 2: a second \"smbios\" line"},
        {"structure 1\nsmbios 3.7\nend", "line 2: \"smbios\" inside a structure"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TableBuilder b;
        veltrac::tables::SmbiosVersion version;
        std::string error;
        EXPECT_FALSE(veltrac::tables::parse_description(c.text, b, error, &version));
        EXPECT_EQ(error, c.error);
    }
}

// ---------------------------------------------------------------------------
// The modern sample

std::string read_text(const std::string &path) {
    // A file that cannot be opened gives an empty string and no error. The caller notices through
    // the structure count it expects.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The committed dump opens as the table its description builds, with the
// version the description names.
TEST(ModernSample, OpensAsItsDescriptionWithItsVersion) {
    TableBuilder b;
    veltrac::tables::SmbiosVersion version;
    std::string error;
    ASSERT_TRUE(veltrac::tables::parse_description(
        read_text(VELTRAC_SOURCE_DIR "/examples/modern.txt"), b, error, &version))
        << error;
    const Bytes &table = b.bytes();
    // The version 3.9 and the 44 structures are spelled out here and not taken from the
    // description, so a change to the sample has to touch its text, its dump and these numbers
    // together.
    EXPECT_EQ(open_file(VELTRAC_SOURCE_DIR "/examples/modern.dump"),
              opened(VELTRAC_SOURCE_SMBIOS3, V(3, 9, 0), 0x20, table, 44, table.size()));
    EXPECT_EQ(b.structures(), 44u);
}

} // namespace
