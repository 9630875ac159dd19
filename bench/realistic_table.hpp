// SPDX-License-Identifier: MIT
// A realistic SMBIOS table of a large server, for the benchmarks and the
// instruction counts: structures of every built-in type in the proportions
// firmware of such a machine has them (many memory devices and mapped
// addresses, slots, ports, caches, processors; one or two of the rest), each
// with its own strings and values rather than copies of one structure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table_builder.hpp"

namespace veltrac::bench {

using tables::Fields;
using tables::TableBuilder;

// Four hexadecimal digits, upper case.
inline std::string hex4(unsigned v) {
    // Digits are filled in from the right, four bits at a time: 0x1A20 gives 0, 2, A, 1 from the
    // last place to the first. Only the low 16 bits count; higher ones are dropped.
    static const char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 0xF];
    return s;
}

// One adder per built-in type; `n` varies the strings and values of the
// structures of one type.
struct Structures {
    static void bios(TableBuilder &t) {
        // Small numbers such as 1, 2 and the later 3 are string numbers: they count from 1 through
        // the list at the end of the call. Adding, removing or reordering a string means
        // renumbering the fields that refer to it. The other adders work the same way.
        t.add(0,
              Fields{1, 2}
                  .u16(0xE800)
                  .u8(3)
                  .u8(0xFF)
                  .u64(0x000000007C099A80ull)
                  .u8(0x83)
                  .u8(0x0F)
                  .u8(2)
                  .u8(14)
                  .u8(0xFF)
                  .u8(0xFF),
              {"Kestrel Firmware Inc.", "BW96.2.14.1187", "03/18/2024"});
    }
    static void system(TableBuilder &t) {
        t.add(1,
              Fields{1, 2, 3, 4}
                  .bytes({0x4C, 0x9E, 0x21, 0x07, 0xB3, 0x5A, 0x11, 0xEE, 0x8D, 0x3F, 0x00, 0x1B,
                          0x44, 0x62, 0xA9, 0x0C})
                  .u8(6)
                  .u8(5)
                  .u8(6),
              {"Brightwater Systems", "BW-9600", "Rev 04", "BW96C24D1187", "BW9600-R4-2T",
               "BW Enterprise Servers"});
    }
    static void base_board(TableBuilder &t, unsigned n) {
        // Board 0 is the mainboard and the others are processor trays, which differ in product,
        // location and serial number. The 6 refers to the location string, and 0x0300 is the
        // handle of the enclosure, which server_table adds only after the boards.
        t.add(2, Fields{1, 2, 3, 4, 5}.u8(0x09).u8(6).u16(0x0300).u8(0x0A).u8(0),
              {"Brightwater Systems", n == 0 ? "BW96-MB" : "BW96-CPU-TRAY", "A07",
               "MB9" + std::to_string(10417653 + n), "Not Specified",
               n == 0 ? "Mainboard" : "Processor tray " + std::to_string(n)});
    }
    static void enclosure(TableBuilder &t) {
        t.add(3, Fields{1, 0x17, 2, 3, 4, 3, 3, 3, 3}.u32(0).u8(4).u8(4).u8(0).u8(3),
              {"Brightwater Systems", "Rev 04", "BW96C24D1187", "IT-118204"});
    }
    static void processor(TableBuilder &t, unsigned n) {
        const std::string socket = "CPU" + std::to_string(n + 1);
        // Handle of this socket's first cache. Each socket has three, added level by level, so
        // socket 2 refers to 0x0706, 0x0707 and 0x0708. The same formula stands in group, and both
        // depend on the order of the cache loop in server_table.
        const auto caches = static_cast<uint16_t>(0x0700 + 3 * n);
        t.add(4,
              Fields{1, 3, 0x01, 2}
                  .u64(0xBFEBFBFF000806F8ull + n)
                  .u8(3)
                  .u8(0x8B)
                  .u16(100)
                  .u16(4000)
                  .u16(2400)
                  .u8(0x41)
                  .u8(0x14)
                  .u16(caches)
                  .u16(static_cast<uint16_t>(caches + 1))
                  .u16(static_cast<uint16_t>(caches + 2))
                  .u8(4)
                  .u8(5)
                  .u8(6)
                  .u8(32)
                  .u8(32)
                  .u8(64)
                  .u16(0x00FC),
              {socket, "Tessera Microsystems", "Tessera T96 32-Core 2.40GHz",
               "T96-" + hex4(0x1A20 + n) + "-" + hex4(0x77B0 + 3 * n), socket + " Asset",
               "TM-T96-32C-2400"});
    }
    static void memory_controller(TableBuilder &t) {
        // The 2 is the number of module handles that follow, 0x0600 and 0x0601. They match the two
        // memory_module calls in server_table, so the count, the handles and those calls have to
        // change together.
        t.add(5, Fields{0x06, 0x28, 0x05, 0x04, 13}
                     .u16(0x0001)
                     .u16(0x0540)
                     .u8(0x02)
                     .u8(2)
                     .u16(0x0600)
                     .u16(0x0601)
                     .u8(0x28));
    }
    static void memory_module(TableBuilder &t, unsigned n) {
        t.add(6,
              Fields{1, static_cast<uint8_t>(n == 0 ? 0x01 : 0x23), 3}
                  .u16(0x0540)
                  .u8(0x8C)
                  .u8(0x8C)
                  .u8(0),
              {"DIMM_LEGACY" + std::to_string(n)});
    }
    static void cache(TableBuilder &t, unsigned socket, unsigned level) {
        // The arrays below are indexed by level, which must be 0, 1 or 2 because nothing checks
        // it. The low bits of the configuration hold the same zero-based level, while the
        // designation string shows it plus one.
        static const uint16_t configuration[] = {0x0180, 0x0181, 0x0182};
        // The top bit selects the unit: clear means 1 KB, set means 64 KB. So 0x0800 is 2048 x 1
        // KB, 0x8100 is 256 x 64 KB and 0x8F00 is 3840 x 64 KB. A value of 32 MB or more needs the
        // larger unit, as only 15 bits are left for the number.
        static const uint16_t size[] = {0x0800, 0x8100, 0x8F00}; // 2 MB, 16 MB, 240 MB
        static const uint8_t kind[] = {4, 5, 5};
        static const uint8_t associativity[] = {7, 8, 8};
        t.add(7,
              Fields{1}
                  .u16(configuration[level])
                  .u16(size[level])
                  .u16(size[level])
                  .u16(0x0020)
                  .u16(0x0020)
                  .u8(0)
                  .u8(5)
                  .u8(kind[level])
                  .u8(associativity[level]),
              {"CPU" + std::to_string(socket + 1) + " L" + std::to_string(level + 1)});
    }
    static void port(TableBuilder &t, unsigned n) {
        static const struct {
            const char *internal;
            uint8_t internal_type;
            const char *external;
            uint8_t external_type;
            uint8_t port;
        } kPorts[] = {
            {"J2A1", 0x00, "COM 1", 0x08, 0x09},   {"J3A1", 0x00, "VGA", 0x07, 0x1C},
            {"J4A1", 0x00, "USB 1", 0x12, 0x10},   {"J4A2", 0x00, "USB 2", 0x12, 0x10},
            {"J5A1", 0x00, "LAN 1", 0x0B, 0x1F},   {"J5A2", 0x00, "LAN 2", 0x0B, 0x1F},
            {"J6B1", 0x00, "BMC LAN", 0x0B, 0x1F}, {"IDE1", 0x16, "", 0x00, 0xFF},
            {"IDE2", 0x16, "", 0x00, 0xFF},        {"J9C1", 0x12, "Internal USB", 0x00, 0x10},
        };
        // The remainder keeps the index inside the array, so an n past the last entry starts again
        // from the first. server_table passes 0 to 9, which uses each entry once.
        const auto &p = kPorts[n % std::size(kPorts)];
        // A port without an outside connector gets string number 0, meaning no string, and its
        // empty name is left out of the list. An empty string cannot be stored in a string set,
        // where a NUL right after another one marks the end.
        const bool external = p.external[0] != '\0';
        t.add(8,
              Fields{1, p.internal_type, static_cast<uint8_t>(external ? 2 : 0), p.external_type,
                     p.port},
              external ? std::vector<std::string>{p.internal, p.external}
                       : std::vector<std::string>{p.internal});
    }
    static void slot(TableBuilder &t, unsigned n) {
        // Every third slot is the wide one: 0, 3, 6 and so on. Usage alternates separately, with
        // even slots in use and odd ones available, so wide slots occur in both states.
        const uint8_t width = n % 3 == 0 ? 0x0D : 0x0B; // x16, x8
        t.add(9,
              Fields{1, 0xA5, width, static_cast<uint8_t>(n % 2 == 0 ? 4 : 3), 4}
                  .u16(static_cast<uint16_t>(n + 1))
                  .u8(0x04)
                  .u8(0x03),
              {"PCIE" + std::to_string(n + 1)});
    }
    static void onboard(TableBuilder &t) {
        // Pairs of a device type byte and a string number. No count is stored; a reader gets it
        // from the structure's length, here 8 bytes after the header for 4 devices.
        t.add(10, Fields{0x83, 1, 0x85, 2, 0x85, 3, 0x87, 4},
              {"Onboard Video", "Onboard LAN 1", "Onboard LAN 2", "Onboard SAS Controller"});
    }
    static void oem_strings(TableBuilder &t) {
        // The field is the number of strings, so it must equal the length of the list. The same
        // holds for the 2 in options and the 3 in language.
        t.add(11, Fields{3},
              {"Brightwater Systems BW-9600", "Service & Support: support.brightwater.example",
               "Board build 2411-A07"});
    }
    static void options(TableBuilder &t) {
        t.add(12, Fields{2}, {"JP3: 1-2 Normal, 2-3 Clear CMOS", "JP7: closed, BMC LAN enabled"});
    }
    static void language(TableBuilder &t) {
        t.add(13, Fields{3, 0x00}.zeros(15).u8(1),
              {"en|US|iso8859-1", "fr|FR|iso8859-1", "de|DE|iso8859-1"});
    }
    static void group(TableBuilder &t, unsigned socket) {
        const auto caches = static_cast<uint16_t>(0x0700 + 3 * socket);
        // The group lists pairs of a structure type and a handle: the processor first, then its
        // three caches. Socket 1 gives type 4 with 0x0401 and type 7 with 0x0703, 0x0704 and
        // 0x0705.
        t.add(14,
              Fields{1, 4}
                  .u16(static_cast<uint16_t>(0x0400 + socket))
                  .u8(7)
                  .u16(caches)
                  .u8(7)
                  .u16(static_cast<uint16_t>(caches + 1))
                  .u8(7)
                  .u16(static_cast<uint16_t>(caches + 2)),
              {"Cpu Module " + std::to_string(socket + 1)});
    }
    static void event_log(TableBuilder &t) {
        Fields f = Fields{}
                       .u16(0x0800)
                       .u16(0)
                       .u16(0x0010)
                       .u8(3)
                       .u8(0x01)
                       .u32(0x2C)
                       .u32(0xFFC40000)
                       .u8(1)
                       .u8(12)
                       .u8(2);
        // Appends the log type descriptors announced by the last two header bytes, 12 entries of 2
        // bytes each. The loop bound and that count must agree, or the length would not fit the
        // number of entries.
        for (uint8_t type = 1; type <= 12; ++type) f.u8(type).u8(type < 3 ? 0x03 : 0x00);
        t.add(15, f);
    }
    static void memory_array(TableBuilder &t, unsigned socket, uint16_t devices) {
        // The handle is passed explicitly, with an empty string list before it to reach that
        // argument. memory_device and array_mapped write the same 0x1000 + socket into their array
        // handle fields, so the three have to stay in step.
        t.add(16, Fields{3, 3, 6}.u32(0x80000000u).u16(0xFFFE).u16(devices), {},
              static_cast<uint16_t>(0x1000 + socket));
    }
    static void memory_device(TableBuilder &t, unsigned socket, unsigned dimms, unsigned n) {
        // The rule is repeated in server_table, which maps addresses only for the sockets filled
        // here. Changing one without the other would map an empty socket or leave a device without
        // a range.
        const bool installed = n % 4 != 3; // one socket in four stays empty
        // Two sockets share a channel letter, and the digit tells them apart: n = 5 on socket 0
        // gives CPU1_DIMM_C2. The cast to char is needed because a string cannot be joined with
        // the unsigned result of the sum.
        const std::string locator = "CPU" + std::to_string(socket + 1) + "_DIMM_" +
                                    static_cast<char>('A' + n / 2) + std::to_string(n % 2 + 1);
        const std::string bank =
            "NODE " + std::to_string(socket) + " CHANNEL " + std::to_string(n / 2);
        // Common to filled and empty sockets; only the size, the detail bits and the speed depend
        // on `installed`. An empty socket reports size 0, a filled one 4096 MB.
        Fields f = Fields{}
                       .u16(static_cast<uint16_t>(0x1000 + socket))
                       .u16(0xFFFE)
                       .u16(72)
                       .u16(64)
                       .u16(installed ? 4096 : 0)
                       .u8(0x09)
                       .u8(0)
                       .u8(1)
                       .u8(2)
                       .u8(0x13)
                       .u16(installed ? 0x0080 : 0x0004)
                       .u16(installed ? 800 : 0);
        if (installed) {
            // String numbers for manufacturer, serial number, asset tag and part number. The
            // serial number joins a running index over all sockets with a second varying part:
            // with 24 sockets per processor, socket 1 and n = 2 give 5A1A1C0E. Manufacturer and
            // part number both test n % 3, which keeps the two matched.
            f.u8(3).u8(4).u8(5).u8(6);
            t.add(17, f,
                  {locator, bank, n % 3 == 0 ? "Halden Semiconductor" : "Orchard Memory",
                   hex4(0x5A00 + dimms * socket + n) + hex4(0x1C00 + 7 * n), locator + "_AssetTag",
                   n % 3 == 0 ? "HS4G2R800" : "OM4G72R800"});
        } else {
            // The same four bytes as zeros, meaning no string, so both kinds of device have the
            // same formatted length and only the string set shrinks.
            f.u8(0).u8(0).u8(0).u8(0);
            t.add(17, f, {locator, bank});
        }
    }
    static void memory_error(TableBuilder &t) {
        t.add(18,
              Fields{0x03, 0x02, 0x02}.u32(0).u32(0x80000000u).u32(0x80000000u).u32(0x80000000u));
    }
    static void array_mapped(TableBuilder &t, unsigned socket, uint8_t width) {
        // Eight processors use up the 32-bit address field exactly: socket 7 starts at 0xE0000000
        // and ends at 0xFFFFFFFF. A ninth would wrap round to 0.
        const uint32_t base = socket * 0x20000000u; // 512 GB per socket, in KB
        t.add(19, Fields{}
                      .u32(base)
                      .u32(base + 0x1FFFFFFFu)
                      .u16(static_cast<uint16_t>(0x1000 + socket))
                      .u8(width));
    }
    static void device_mapped(TableBuilder &t, unsigned socket, unsigned dimms, unsigned n) {
        // Each device covers 0x400000 KB, the 4 GB that memory_device reports as its size. Socket
        // 1 with n = 2 runs from 0x20800000 to 0x20BFFFFF. Empty sockets keep their place and
        // leave gaps, and up to 128 devices fit into the range of one processor.
        const uint32_t base = socket * 0x20000000u + n * 0x400000u;
        // The device handle counts empty sockets too, because memory_device adds a structure for
        // them as well. The second handle belongs to the array_mapped structure of the same
        // processor.
        t.add(20, Fields{}
                      .u32(base)
                      .u32(base + 0x3FFFFFu)
                      .u16(static_cast<uint16_t>(0x1100 + dimms * socket + n))
                      .u16(static_cast<uint16_t>(0x1300 + socket))
                      .u8(1)
                      .u8(static_cast<uint8_t>(n % 2 + 1))
                      .u8(2));
    }
    static void pointing_device(TableBuilder &t) { t.add(21, Fields{3, 4, 2}); }
    static void battery(TableBuilder &t) {
        t.add(
            22,
            Fields{1, 2, 3, 4, 5, 6}.u16(1850).u16(3700).u8(0).u8(10).u16(0).u16(0).u8(0).u8(1).u32(
                0),
            {"RAID Controller Cache", "Orchard Power Cells", "11/02/2023", "BBU2211", "BBU-09"});
    }
    static void reset(TableBuilder &t) { t.add(23, Fields{0x33}.u16(2).u16(5).u16(10).u16(5)); }
    static void security(TableBuilder &t) { t.add(24, Fields{0x26}); }
    static void power_controls(TableBuilder &t) { t.add(25, Fields{0xFF, 0xFF, 0x06, 0x30, 0x00}); }
    static void voltage_probe(TableBuilder &t, unsigned n) {
        t.add(26,
              Fields{1, 0x63}.u16(1550).u16(850).u16(0x8000).u16(0x8000).u16(150).u32(0).u16(
                  static_cast<uint16_t>(1100 + n)),
              {"CPU" + std::to_string(n + 1) + " Vcore"});
    }
    static void cooling_device(TableBuilder &t, unsigned n) {
        // Every cooling device refers to the same temperature probe, 0x1C00, the first one; only
        // the nominal speed varies with n.
        t.add(27, Fields{}.u16(0x1C00).u8(0x66).u8(1).u32(0).u16(static_cast<uint16_t>(9000 + n)));
    }
    static void temperature_probe(TableBuilder &t, unsigned n) {
        t.add(28, Fields{1, 0x63}.u16(950).u16(50).u16(10).u16(20).u16(100).u32(0).u16(0x8000),
              {"CPU" + std::to_string(n + 1) + " Temp"});
    }
    static void current_probe(TableBuilder &t) {
        t.add(29,
              Fields{1, 0x67}.u16(30000).u16(0).u16(100).u16(0x8000).u16(200).u32(0).u16(0x8000),
              {"System Board 12V Current"});
    }
    static void remote_access(TableBuilder &t) {
        t.add(30, Fields{1, 0x01}, {"Brightwater Systems"});
    }
    static void boot_information(TableBuilder &t) { t.add(32, Fields{}.zeros(6).u8(0)); }
    static void memory_error64(TableBuilder &t) {
        t.add(33, Fields{0x03, 0x02, 0x02}
                      .u32(0)
                      .u64(0x8000000000000000ull)
                      .u64(0x8000000000000000ull)
                      .u32(0x80000000u));
    }
    static void management_device(TableBuilder &t) {
        t.add(34, Fields{1, 0x05}.u32(0x0290).u8(0x03), {"Board Hardware Monitor"});
    }
    static void management_component(TableBuilder &t, unsigned n) {
        // Ties together three structures by handle: the one management device, the temperature
        // probe of processor n and the one threshold structure. It needs a temperature probe for
        // each n, which server_table provides by running both loops up to `sockets`.
        t.add(35, Fields{1}.u16(0x2200).u16(static_cast<uint16_t>(0x1C00 + n)).u16(0x2400),
              {"CPU" + std::to_string(n + 1) + " Temperature"});
    }
    static void threshold(TableBuilder &t) {
        // Lower and upper limits in turn, by rising severity. The lower ones are 0x8000, for
        // unknown; the upper ones are 800, 900 and 1000, which for a temperature probe are tenths
        // of a degree: 80, 90 and 100 degrees Celsius.
        t.add(36, Fields{}.u16(0x8000).u16(0x0320).u16(0x8000).u16(0x0384).u16(0x8000).u16(0x03E8));
    }
    static void memory_channel(TableBuilder &t, unsigned socket, unsigned dimms, unsigned channel) {
        // A channel holds two neighbouring devices, so its first is number 2 * channel within the
        // processor. With 24 sockets per processor, socket 1 and channel 3 give 0x111E and 0x111F.
        // In odd channels the second device is an empty socket.
        const auto device = static_cast<uint16_t>(0x1100 + dimms * socket + 2 * channel);
        t.add(37,
              Fields{0x04, 2, 2}.u8(1).u16(device).u8(1).u16(static_cast<uint16_t>(device + 1)));
    }
    static void ipmi(TableBuilder &t) {
        t.add(38, Fields{0x01, 0x20, 0x20, 0xFF}.u64(0x0CA3).u8(0x00).u8(0x00));
    }
    static void power_supply(TableBuilder &t, unsigned n) {
        // The first 1 is the power unit group, not a string; string numbers start with the second.
        // The 0 among them stands for the asset tag, which has no string.
        t.add(39,
              Fields{1, 1, 2, 3, 4, 0, 5, 6}.u16(2000).u16(0x11A3).u16(0xFFFF).u16(0xFFFF).u16(
                  0xFFFF),
              {"PSU" + std::to_string(n + 1), "PWS-2K-1R", "Brightwater Systems",
               "PS2411A0" + std::to_string(417 + n), "BW-PS2000-R", "A03"});
    }
};

// The built-in types, in the order of the per-type benchmark.
inline const std::vector<uint8_t> &builtin_types() {
    // Built once, on the first call. Types 0 to 39 without 31 make 39 entries, and server_table
    // has to add at least one structure of each, or one_structure returns an empty table for it.
    static const std::vector<uint8_t> types = [] {
        std::vector<uint8_t> all;
        for (uint8_t type = 0; type < 40; ++type)
            if (type != 31) all.push_back(type);
        return all;
    }();
    return types;
}

// The table of a server with `sockets` processor sockets and `dimms` memory
// sockets per processor, ended by an End-of-Table structure.
inline TableBuilder server_table(unsigned sockets, unsigned dimms) {
    using S = Structures;
    // Structures of one type must be added in the order their handles count: the adders work out
    // references such as 0x0700 + 3 * socket by themselves, and nothing here checks that the
    // target exists. References may point forward, as those from processors to caches do.
    TableBuilder t;
    S::bios(t);
    S::system(t);
    S::base_board(t, 0);
    // One tray for every two processors, numbered from 1 because 0 is the mainboard: eight sockets
    // give four trays and five boards in all.
    for (unsigned n = 0; n < sockets / 2; ++n) S::base_board(t, n + 1);
    S::enclosure(t);
    for (unsigned n = 0; n < sockets; ++n) S::processor(t, n);
    S::memory_controller(t);
    S::memory_module(t, 0);
    S::memory_module(t, 1);
    for (unsigned n = 0; n < sockets; ++n)
        for (unsigned level = 0; level < 3; ++level) S::cache(t, n, level);
    for (unsigned n = 0; n < 10; ++n) S::port(t, n);
    for (unsigned n = 0; n < 2 * sockets; ++n) S::slot(t, n);
    S::onboard(t);
    S::oem_strings(t);
    S::options(t);
    S::language(t);
    for (unsigned n = 0; n < sockets; ++n) S::group(t, n);
    S::event_log(t);
    for (unsigned n = 0; n < sockets; ++n) S::memory_array(t, n, static_cast<uint16_t>(dimms));
    // All devices of one processor come before those of the next, which is what makes dimms *
    // socket + n the running index used in their handles.
    for (unsigned n = 0; n < sockets; ++n)
        for (unsigned d = 0; d < dimms; ++d) S::memory_device(t, n, dimms, d);
    S::memory_error(t);
    for (unsigned n = 0; n < sockets; ++n) S::array_mapped(t, n, 18);
    for (unsigned n = 0; n < sockets; ++n)
        for (unsigned d = 0; d < dimms; ++d)
            if (d % 4 != 3) S::device_mapped(t, n, dimms, d);
    S::pointing_device(t);
    S::battery(t);
    S::reset(t);
    S::security(t);
    S::power_controls(t);
    for (unsigned n = 0; n < sockets; ++n) S::voltage_probe(t, n);
    for (unsigned n = 0; n < 6; ++n) S::cooling_device(t, n);
    for (unsigned n = 0; n < sockets; ++n) S::temperature_probe(t, n);
    S::current_probe(t);
    S::remote_access(t);
    S::boot_information(t);
    S::memory_error64(t);
    S::management_device(t);
    for (unsigned n = 0; n < sockets; ++n) S::management_component(t, n);
    S::threshold(t);
    // Integer division: an odd `dimms` would leave the last device of each processor outside any
    // channel. realistic_table passes even numbers only.
    for (unsigned n = 0; n < sockets; ++n)
        for (unsigned c = 0; c < dimms / 2; ++c) S::memory_channel(t, n, dimms, c);
    S::ipmi(t);
    S::power_supply(t, 0);
    S::power_supply(t, 1);
    t.end_of_table();
    return t;
}

// The table of an eight-socket server with as many memory sockets per
// processor as fit in `limit` bytes: about 64 KB, the size of the largest
// tables firmware hands over.
inline TableBuilder realistic_table(size_t limit = 65535) {
    constexpr unsigned kSockets = 8;
    // Tries two more memory sockets at a time and keeps the last number whose table still fits,
    // building the whole table anew for each try. The starting value of 2 is not tested, so a very
    // small limit still gives that table.
    unsigned dimms = 2;
    while (server_table(kSockets, dimms + 2).bytes().size() <= limit) dimms += 2;
    return server_table(kSockets, dimms);
}

// The first structure of `type` in the realistic table, as a table of its
// own (no End-of-Table); empty when the table has none.
inline std::vector<uint8_t> one_structure(uint8_t type) {
    // Builds the whole realistic table on each call, so call it outside a timed loop.
    const std::vector<uint8_t> table = realistic_table().bytes();
    size_t at = 0;
    while (at + 1 < table.size()) {
        // Starts behind the formatted area and moves on to the NUL pair that ends the string set.
        // Starting at `at` instead could stop at zeros among the fields.
        size_t end = at + table[at + 1];
        while (end + 1 < table.size() && (table[end] != 0 || table[end + 1] != 0)) ++end;
        // The copy includes both NULs. Type 24 has 5 formatted bytes and no strings, so its table
        // is 7 bytes long. For a type that occurs several times the first one counts: type 2 gives
        // the mainboard.
        if (table[at] == type) return {table.begin() + at, table.begin() + end + 2};
        at = end + 2;
    }
    return {};
}

} // namespace veltrac::bench
