// SPDX-License-Identifier: MIT
// The dmidecode layout's presenters of processors (4), memory controllers and modules (5, 6),
// caches (7), memory arrays and devices (16, 17), memory errors (18, 33), mapped addresses (19, 20)
// and memory channels (37).

#include <cstdint>
#include <iterator>
#include <string_view>

#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

// ---------------------------------------------------------------- type 4

// Bits 2 to 9; the list shows when one of bits 2 to 7 is set.
constexpr const char *kProcessorCharacteristics[] = {
    nullptr,
    nullptr,
    "64-bit capable",
    "Multi-Core",
    "Hardware Thread",
    "Execute Protection",
    "Enhanced Virtualization",
    "Power/Performance Control",
    "128-bit Capable",
    "Arm64 SoC ID",
};

// A voltage byte of the legacy form: bit 7 a value in tenths of a volt, else
// bits 0 to 2 the voltages supported.
void legacy_voltage(Block &b, std::string_view label, uint8_t v) {
    b.label(label);
    if ((v & 0x80) != 0) {
        // For 0x8C the low seven bits are 12, which prints as "1.2 V".
        const unsigned tenths = v & 0x7F;
        b.decimal(tenths / 10);
        b.text(".");
        b.decimal(tenths % 10);
        b.text(" V");
    } else if ((v & 0x07) == 0) {
        // Without bit 7, no voltage bit set means that nothing was reported.
        b.text("Unknown");
    } else {
        static constexpr std::string_view kLegacy[] = {"5.0 V", "3.3 V", "2.9 V"};
        bool first = true;
        for (unsigned i = 0; i < 3; ++i) {
            // Several bits may be set and each adds its voltage, separated by spaces: 0x03 gives
            // "5.0 V 3.3 V".
            if ((v >> i & 1) == 0) continue;
            if (!first) b.text(" ");
            b.text(kLegacy[i]);
            first = false;
        }
    }
    b.end();
}

void mhz(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    const uint16_t v = b.u16(offset);
    // 0 is the unknown marker for the clock and both speeds.
    if (v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" MHz");
    }
    b.end();
}

// Reads a one-byte count and replaces it by the word at `offset2` when the byte is 0xFF and the
// structure is long enough. A byte of 0x10 shows 16; 0xFF with a word of 0x0180 shows 384.
void processor_count(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint32_t v = b.u8(offset);
    // Core Count 2 and its kin (added in SMBIOS 3.0) hold counts past 254.
    if (v == 0xFF && b.has(offset2, 2)) v = b.u16(offset2);
    if (v == 0) return; // not given
    b.label(label);
    b.decimal(v);
    b.end();
}

// Whether the processor manufacturer string names `vendor`: it holds it, or
// starts with it in any case.
bool made_by(Block &b, std::string_view vendor) {
    // Looks the string up by the number stored at 0x07. With no such string no vendor matches, and
    // processor_family goes on to the name table.
    const model::Found f = b.view().find_string(b.u8(0x07));
    if (!f.found) return false;
    const std::string_view s(f.text, f.size);
    if (s.find(vendor) != std::string_view::npos) return true;
    // Guards the loop below, which reads as many characters of `s` as the vendor name has.
    if (s.size() < vendor.size()) return false;
    const auto lower = [](char c) {
        // Folds only the ASCII letters, so the result does not depend on the locale.
        // "GenuineIntel" matches "Intel" by the search above, "INTEL CORP" through this
        // comparison.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (size_t i = 0; i < vendor.size(); ++i)
        if (lower(s[i]) != lower(vendor[i])) return false;
    return true;
}

void processor(Block &b) {
    b.str("Socket Designation", "socket_designation");
    b.enumeration("Type", "processor_type", "processor_type");
    if (b.has(0x06)) {
        b.label("Family");
        // Writes just the value, between this label and its end, because picking the name can take
        // the manufacturer and the version into account.
        processor_family(b);
        b.end();
    }
    b.str("Manufacturer", "processor_manufacturer");
    if (b.has(0x10, 8) && !b.quiet()) {
        b.label("ID");
        for (size_t i = 0; i < 8; ++i) {
            if (i != 0) b.text(" ");
            b.hex(b.u8(0x08 + i), 2);
        }
        b.end();
    }
    // The processor ID read as its signature and feature flags.
    b.derived_line("Signature", b.field("processor_signature"));
    if (const Node *flags = b.field("processor_flags"); flags != nullptr) {
        // A span counts the node itself and those below it, so 1 means a flags node with no
        // entries. A field that is absent altogether gives no line at all.
        if (flags->span == 1) {
            b.line("Flags", "None");
        } else {
            b.heading("Flags");
            // Children follow their parent in one array. Stepping by each child's span moves to
            // its next sibling and passes over anything nested in it; entries without text are
            // skipped.
            for (const Node *f = flags + 1; f < flags + flags->span; f += f->span)
                if (f->text != nullptr) b.item({f->text, f->size});
        }
    }
    b.str("Version", "processor_version");
    // The rest is gated step by step on length: speeds and status, then cache handles, then
    // strings, then counts. An older, shorter structure stops at the first stage it lacks.
    if (!b.len(0x1A)) return;
    legacy_voltage(b, "Voltage", b.u8(0x11));
    mhz(b, "External Clock", 0x12);
    mhz(b, "Max Speed", 0x14);
    mhz(b, "Current Speed", 0x16);
    const uint8_t status = b.u8(0x18);
    b.label("Status");
    // Bit 6 tells whether the socket is populated. The CPU status in bits 2:0 is shown only when
    // it is.
    if ((status & 0x40) == 0) {
        b.text("Unpopulated");
    } else {
        b.text("Populated, ");
        b.name("processor_cpu_status", status & 0x07u);
    }
    b.end();
    b.enumeration("Upgrade", "processor_upgrade", "processor_upgrade");
    if (!b.len(0x20)) return;
    // Before SMBIOS 2.3, 0xFFFF said the processor has no such cache.
    const bool provided = b.view().version() >= 0x020300;
    // The last argument is the wording for the handle value that stands for no cache, and it
    // depends on the version found above.
    b.handle_at("L1 Cache Handle", 0x1A, {}, provided ? "Not Provided" : "No L1 Cache");
    b.handle_at("L2 Cache Handle", 0x1C, {}, provided ? "Not Provided" : "No L2 Cache");
    b.handle_at("L3 Cache Handle", 0x1E, {}, provided ? "Not Provided" : "No L3 Cache");
    if (!b.len(0x23)) return;
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    b.str("Part Number", "part_number");
    if (!b.len(0x28)) return;
    // The three counts sit in consecutive bytes, each with its own wider word at 0x2A, 0x2C or
    // 0x2E. A count of 0 drops its line without affecting the others.
    processor_count(b, "Core Count", 0x23, 0x2A);
    processor_count(b, "Core Enabled", 0x24, 0x2C);
    processor_count(b, "Thread Count", 0x25, 0x2E);
    const uint16_t characteristics = b.u16(0x26);
    // The mask covers bits 2 to 7, so a word with only bit 8 or 9 set still prints "None". Once
    // one of bits 2 to 7 is set, bits 8 and 9 are listed too.
    if ((characteristics & 0x00FC) == 0) return b.line("Characteristics", "None");
    b.heading("Characteristics");
    bit_items(b, characteristics, kProcessorCharacteristics);
}

// ---------------------------------------------------------------- types 5, 6

constexpr const char *kErrorCorrecting[] = {
    "Other",
    "Unknown",
    "None",
    "Single-bit Error Correcting",
    "Double-bit Error Correcting",
    "Error Scrubbing",
};
// The position in the table is the bit number in the word, so entries must not be reordered. The
// same holds for the other bit tables here.
constexpr const char *kControllerSpeeds[] = {"Other", "Unknown", "70 ns", "60 ns", "50 ns"};
// Used by the controller for the types it supports and by the module for the type it has; a change
// shows in both.
constexpr const char *kModuleTypes[] = {
    "Other", "Unknown", "Standard", "FPM",       "EDO",   "Parity",
    "ECC",   "SIMM",    "DIMM",     "Burst EDO", "SDRAM",
};

void memory_controller(Block &b) {
    if (!b.len(0x0F)) return;
    b.label("Error Detecting Method");
    b.name("memory_controller_error_detecting_method", b.u8(0x04));
    b.end();
    b.bit_list("Error Correcting Capabilities", b.u8(0x05), kErrorCorrecting);
    b.label("Supported Interleave");
    b.name("memory_controller_interleave", b.u8(0x06));
    b.end();
    b.label("Current Interleave");
    b.name("memory_controller_interleave", b.u8(0x07));
    b.end();
    // The size is stored as an exponent: 5 means 32 MB per module.
    const unsigned shift = b.u8(0x08);
    const unsigned slots = b.u8(0x0E);
    // 2^n MB; no machine has a module of 2^56 MB or more.
    b.label("Maximum Memory Module Size");
    if (shift < 56) {
        b.decimal(uint64_t{1} << shift);
        b.text(" MB");
    } else {
        b.text("Unknown");
    }
    b.end();
    b.label("Maximum Total Memory Size");
    if (shift < 56) {
        // The slot count is below 2^8 and the size at most 2^55, so the product stays within 64
        // bits. 4 slots of 32 MB give 128 MB.
        b.decimal(slots * (uint64_t{1} << shift));
        b.text(" MB");
    } else {
        b.text("Unknown");
    }
    b.end();
    b.bit_list("Supported Speeds", b.u16(0x09), kControllerSpeeds);
    b.bit_list("Supported Memory Types", b.u16(0x0B), kModuleTypes);
    legacy_voltage(b, "Memory Module Voltage", b.u8(0x0D));
    // The slot handles are a list of variable length, one word each. With 4 slots the structure
    // must reach 0x0F + 8 = 0x17; otherwise neither the count nor the list is shown.
    if (!b.len(0x0F + 2 * size_t{slots})) return;
    b.label("Associated Memory Slots");
    b.decimal(slots);
    b.end();
    for (unsigned i = 0; i < slots; ++i) {
        b.text("\t\t");
        b.hex0x(b.u16(0x0F + 2 * size_t{i}), 4);
        b.end();
    }
    // The enabled capabilities byte comes after the last handle, so its offset moves with the slot
    // count: 0x17 for 4 slots.
    if (!b.len(0x10 + 2 * size_t{slots})) return;
    b.bit_list("Enabled Error Correcting Capabilities", b.u8(0x0F + 2 * size_t{slots}),
               kErrorCorrecting);
}

// A module size byte: bits 6:0 a power of two in MB or a marker, bit 7 a
// double-bank connection.
void module_size(Block &b, std::string_view label, uint8_t v) {
    b.label(label);
    // The bank bit is masked off first, so the three markers are recognised with or without it.
    switch (v & 0x7F) {
    case 0x7D:
        b.text("Not Determinable");
        break;
    case 0x7E:
        b.text("Disabled");
        break;
    case 0x7F:
        b.text("Not Installed");
        // An empty socket has no bank connection to report, so the line is closed here. The other
        // two markers go on and get the suffix.
        return b.end();
    default:
        // 2^n MB; no module holds 2^56 MB or more.
        if ((v & 0x7F) < 56) {
            b.decimal(uint64_t{1} << (v & 0x7F));
            b.text(" MB");
        } else {
            b.text("Unknown");
        }
        break;
    }
    // Taken from bit 7 of the unmasked byte: 0x85 prints as "32 MB (Double-bank Connection)".
    b.text((v & 0x80) != 0 ? " (Double-bank Connection)" : " (Single-bank Connection)");
    b.end();
}

void memory_module(Block &b) {
    if (!b.len(0x0C)) return;
    b.label("Socket Designation");
    // Opened and closed by hand, since string_at supplies only the value.
    b.string_at(0x04);
    b.end();
    // Each half names one bank connection, and 0xF means that the half is unused. The order of the
    // tests matters: 0xFF must be caught before either single-half test. 0x10 prints as "1 0",
    // 0xF1 as "1" and 0x2F as "2".
    const uint8_t bank = b.u8(0x05);
    b.label("Bank Connections");
    if (bank == 0xFF) {
        b.text("None");
    } else if ((bank & 0xF0) == 0xF0) {
        b.decimal(bank & 0x0F);
    } else if ((bank & 0x0F) == 0x0F) {
        b.decimal(bank >> 4);
    } else {
        b.decimal(bank >> 4);
        b.text(" ");
        b.decimal(bank & 0x0F);
    }
    b.end();
    b.label("Current Speed");
    if (b.u8(0x06) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x06));
        b.text(" ns");
    }
    b.end();
    // Keeps the 11 bits that kModuleTypes has names for; the upper bits of the word are dropped
    // before the lookup.
    b.bit_line("Type", b.u16(0x07) & 0x07FF, kModuleTypes);
    module_size(b, "Installed Size", b.u8(0x09));
    module_size(b, "Enabled Size", b.u8(0x0A));
    const uint8_t error = b.u8(0x0B);
    static constexpr std::string_view kErrors[] = {
        "OK", "Uncorrectable Errors", "Correctable Errors", "Correctable and Uncorrectable Errors"};
    // Bit 2 sends the reader to the event log and overrides the rest. Otherwise bits 1:0 index the
    // four texts, and the mask keeps the index in range.
    b.line("Error Status", (error & 0x04) != 0 ? "See Event Log" : kErrors[error & 0x03]);
}

// ---------------------------------------------------------------- type 7

constexpr const char *kSramTypes[] = {
    "Other", "Unknown", "Non-burst", "Burst", "Pipeline Burst", "Synchronous", "Asynchronous",
};

// A cache size word, or with Cache Size 2 (added in SMBIOS 3.1) the dword:
// bit 15 (31) selects 64 KB granularity.
void cache_size(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint64_t kb;
    // The dword is preferred whenever the structure holds it, even if the word has a usable size.
    if (b.has(offset2, 4)) {
        const uint32_t v = b.u32(offset2);
        // Widened to 64 bits before the shift, because 31 bits moved up by 6 would overflow a
        // dword.
        kb = (v & 0x80000000u) != 0 ? uint64_t{v & 0x7FFFFFFFu} << 6 : v;
    } else {
        const uint16_t v = b.u16(offset);
        // The shift by 6 turns units of 64 kB into kB: 0x8010 has a count of 16, which is 1024 kB.
        kb = (v & 0x8000u) != 0 ? uint64_t{v & 0x7FFFu} << 6 : v;
    }
    b.label(label);
    // Zero is written out here and not passed to memory_size. It is a real answer, meaning no
    // cache installed, and not an unknown one.
    if (kb == 0) {
        b.text("0 kB");
    } else {
        b.memory_size(kb, 1);
    }
    b.end();
}

void cache(Block &b) {
    b.str("Socket Designation", "socket_designation");
    if (!b.len(0x0F)) return;
    // The configuration word holds the level in bits 2:0, socketed in bit 3, the location in bits
    // 6:5, enabled in bit 7 and the operational mode in bits 9:8.
    const uint16_t c = b.u16(0x05);
    b.label("Configuration");
    b.text((c & 0x80) != 0 ? "Enabled" : "Disabled");
    b.text((c & 0x08) != 0 ? ", Socketed" : ", Not Socketed");
    b.text(", Level ");
    // The level is stored from 0, so 1 is added: a value of 2 is an L3 cache.
    b.decimal((c & 0x07u) + 1);
    b.end();
    b.label("Operational Mode");
    b.name("cache_operational_mode", (c >> 8) & 0x03u);
    b.end();
    b.label("Location");
    b.name("cache_location", (c >> 5) & 0x03u);
    b.end();
    // Installed size is shown first although it is stored after the maximum size. Each word is
    // paired with its own dword, 0x09 with 0x17 and 0x07 with 0x13.
    cache_size(b, "Installed Size", 0x09, 0x17);
    cache_size(b, "Maximum Size", 0x07, 0x13);
    b.bit_list("Supported SRAM Types", b.u16(0x0B), kSramTypes);
    b.bit_line("Installed SRAM Type", b.u16(0x0D), kSramTypes);
    // The speed and the three codes after it take the four bytes 0x0F to 0x12, so this one check
    // covers them all.
    if (!b.len(0x13)) return;
    b.label("Speed");
    if (b.u8(0x0F) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
        b.text(" ns");
    }
    b.end();
    b.enumeration("Error Correction Type", "error_correction_type", "cache_error_correction_type");
    b.enumeration("System Type", "system_cache_type", "cache_system_type");
    b.enumeration("Associativity", "associativity", "cache_associativity");
}

// ---------------------------------------------------------------- type 16

void memory_array(Block &b) {
    if (!b.len(0x0F)) return;
    b.enumeration("Location", "location", "memory_array_location");
    b.enumeration("Use", "use", "memory_array_use");
    b.enumeration("Error Correction Type", "memory_error_correction",
                  "memory_array_error_correction");
    b.label("Maximum Capacity");
    const uint32_t kb = b.u32(0x07);
    // 0x80000000 sends to Extended Maximum Capacity (added in SMBIOS 2.7),
    // in bytes.
    if (kb == 0x80000000u && b.len(0x17)) {
        const uint64_t bytes = b.u64(0x0F);
        if (bytes == 0) {
            b.text("Unknown");
        } else {
            b.memory_size(bytes, 0);
        }
    } else if (kb == 0x80000000u) {
        // The word points to the extended field, but the structure ends before it, so the capacity
        // cannot be told. Printing the marker as a size would claim 2 TB.
        b.text("Unknown");
    } else {
        // The second argument gives the unit of the number: 0 for bytes, as in the extended case
        // above, 1 for kB and 2 for MB, as in memory_device.
        b.memory_size(kb, 1);
    }
    b.end();
    b.handle_at("Error Information Handle", 0x0B, "Not Provided", "No Error");
    b.label("Number Of Devices");
    b.decimal(b.u16(0x0D));
    b.end();
}

// ---------------------------------------------------------------- type 17

constexpr const char *kTypeDetail[] = {
    nullptr,
    "Other",
    "Unknown",
    "Fast-paged",
    "Static Column",
    "Pseudo-static",
    "RAMBus",
    "Synchronous",
    "CMOS",
    "EDO",
    "Window DRAM",
    "Cache DRAM",
    "Non-Volatile",
    "Registered (Buffered)",
    "Unbuffered (Unregistered)",
    "LRDIMM",
};
// Indexed by bit number; bit 0 is reserved and has no name, and the same goes for kTypeDetail.
constexpr const char *kOperatingModes[] = {
    nullptr,
    "Other",
    "Unknown",
    "Volatile memory",
    "Byte-accessible persistent memory",
    "Block-accessible persistent memory",
};

void width(Block &b, std::string_view label, size_t offset) {
    const uint16_t v = b.u16(offset);
    b.label(label);
    // Both 0xFFFF and 0 are shown as unknown, so an empty socket never prints "0 bits".
    if (v == 0xFFFF || v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" bits");
    }
    b.end();
}

// A speed word, with its extended dword (added in SMBIOS 3.3) behind 0xFFFF.
void speed(Block &b, std::string_view label, size_t offset, size_t offset2) {
    uint32_t v = b.u16(offset);
    // The top bit of the extended dword is reserved and masked off. The dword is read only when
    // the word holds 0xFFFF, so ordinary speeds never depend on it.
    if (v == 0xFFFF && b.has(offset2, 4)) v = b.u32(offset2) & 0x7FFFFFFFu;
    b.label(label);
    if (v == 0) {
        b.text("Unknown");
    } else {
        b.decimal(v);
        b.text(" MT/s");
    }
    b.end();
}

void voltage(Block &b, std::string_view label, size_t offset) {
    const uint16_t mv = b.u16(offset);
    b.label(label);
    if (mv == 0) {
        b.text("Unknown");
    } else {
        // Volts with up to three decimals, at least one.
        b.decimal(mv / 1000);
        b.text(".");
        // The remainder is split into three digits, which keeps inner zeros: 1050 mV gives "050"
        // and not "50".
        unsigned frac = mv % 1000;
        char digits[3] = {static_cast<char>('0' + frac / 100),
                          static_cast<char>('0' + frac / 10 % 10),
                          static_cast<char>('0' + frac % 10)};
        size_t n = 3;
        while (n > 1 && digits[n - 1] == '0') --n;
        // Trailing zeros have been cut down to one digit at least: 1200 mV prints as "1.2 V", 1350
        // as "1.35 V" and 1000 as "1.0 V".
        b.text({digits, n});
        b.text(" V");
    }
    b.end();
}

void product_id(Block &b, std::string_view label, size_t offset) {
    b.label(label);
    if (b.u16(offset) == 0) {
        b.text("Unknown");
    } else {
        b.hex0x(b.u16(offset), 4);
    }
    b.end();
}

// A manufacturer ID (JEP106): its bank and its code in that bank, from the
// derived field `key`; 0 is unknown.
void manufacturer_id(Block &b, std::string_view label, size_t offset, std::string_view key) {
    // Tested on the raw word, before the derived field is looked at, so an unset ID gets its line
    // even if nothing was derived.
    if (b.u16(offset) == 0) return b.line(label, "Unknown");
    const Node *id = b.field(key);
    const Node *bank = Fields::child(id, "bank");
    const Node *code = Fields::child(id, "id");
    // Without both parts no line is written. The check comes before label, so no half-written line
    // is left behind.
    if (bank == nullptr || code == nullptr) return;
    b.label(label);
    b.text("Bank ");
    b.decimal(bank->value);
    b.text(", Hex ");
    b.hex0x(code->value, 2);
    b.end();
}

// Size decides how much is shown, and then length does: later fields are read in stages as the
// structure allows, so devices of older SMBIOS versions stop early.
void memory_device(Block &b) {
    if (!b.len(0x15)) return;
    b.handle_at("Array Handle", 0x04);
    b.handle_at("Error Information Handle", 0x06, "Not Provided", "No Error");
    width(b, "Total Width", 0x08);
    width(b, "Data Width", 0x0A);
    // The word has several meanings and the order of the tests matters. 0 is an empty socket,
    // 0xFFFF is unknown and must be caught before the kB test because it has bit 15 set too, and
    // 0x7FFF refers to the extended dword.
    const uint16_t size = b.u16(0x0C);
    b.label("Size");
    if (size == 0) {
        b.text("No Module Installed");
    } else if (size == 0xFFFF) {
        b.text("Unknown");
    } else if (size == 0x7FFF && b.len(0x20)) {
        // Extended Size (added in SMBIOS 2.7), in MB, shown exactly.
        const uint32_t mb = b.u32(0x1C) & 0x7FFFFFFFu;
        // Picks the largest unit that divides the size evenly, so nothing is rounded: 32768 MB
        // prints as "32 GB", 1048576 MB as "1 TB" and 33000 MB stays in MB.
        if ((mb & 0x3FF) != 0) {
            b.decimal(mb);
            b.text(" MB");
        } else if ((mb & 0xFFFFF) != 0) {
            b.decimal(mb >> 10);
            b.text(" GB");
        } else {
            b.decimal(mb >> 20);
            b.text(" TB");
        }
    } else if ((size & 0x8000) != 0) {
        // With bit 15 set the other 15 bits count kB: 0x8200 is 512 kB.
        b.memory_size(size & 0x7FFFu, 1);
    } else {
        // Bit 15 is clear here and the word counts MB: 0x4000 is 16384 MB.
        b.memory_size(size, 2);
    }
    b.end();
    b.enumeration("Form Factor", "form_factor", "memory_form_factor");
    b.label("Set");
    // Set 0 means that the device belongs to no set, while 0xFF means that this is not known.
    if (b.u8(0x0F) == 0) {
        b.text("None");
    } else if (b.u8(0x0F) == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
    }
    b.end();
    b.str("Locator", "device_locator");
    b.str("Bank Locator", "bank_locator");
    b.enumeration("Type", "memory_type", "memory_device_type");
    b.bit_line("Type Detail", b.u16(0x13), kTypeDetail);
    // An empty socket has no more to say.
    if (size == 0) return;
    // Each check from here on admits one more group of fields. The offsets rise with the SMBIOS
    // version, so the order of the groups must stay as it is.
    if (!b.len(0x17)) return;
    speed(b, "Speed", 0x15, 0x54);
    if (!b.len(0x1B)) return;
    b.str("Manufacturer", "manufacturer");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag");
    b.str("Part Number", "part_number");
    if (!b.len(0x1C)) return;
    b.label("Rank");
    // The rank is in bits 3:0 only; the upper half is masked off in both places.
    if ((b.u8(0x1B) & 0x0F) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x1B) & 0x0F);
    }
    b.end();
    if (!b.len(0x22)) return;
    // The configured speed has its own extended dword at 0x58, next to the one at 0x54 for the
    // rated speed.
    speed(b, "Configured Memory Speed", 0x20, 0x58);
    if (!b.len(0x28)) return;
    voltage(b, "Minimum Voltage", 0x22);
    voltage(b, "Maximum Voltage", 0x24);
    voltage(b, "Configured Voltage", 0x26);
    if (!b.len(0x34)) return;
    b.enumeration("Memory Technology", "memory_technology", "memory_technology");
    b.bit_line("Memory Operating Mode Capability", b.u16(0x29), kOperatingModes);
    b.str("Firmware Version", "firmware_version");
    manufacturer_id(b, "Module Manufacturer ID", 0x2C, "module_manufacturer_jedec");
    product_id(b, "Module Product ID", 0x2E);
    manufacturer_id(b, "Memory Subsystem Controller Manufacturer ID", 0x30,
                    "memory_subsystem_controller_manufacturer_jedec");
    product_id(b, "Memory Subsystem Controller Product ID", 0x32);
    qword_size(b, "Non-Volatile Size", 0x34);
    qword_size(b, "Volatile Size", 0x3C);
    qword_size(b, "Cache Size", 0x44);
    qword_size(b, "Logical Size", 0x4C);
}

// ---------------------------------------------------------------- types 18, 33

void hex_or_unknown(Block &b, std::string_view label, uint64_t v, uint64_t unknown, int digits) {
    b.label(label);
    if (v == unknown) {
        b.text("Unknown");
    } else {
        b.hex0x(v, digits);
    }
    b.end();
}

void memory_error(Block &b) {
    // Types 18 and 33 share the fields up to the syndrome. Type 33 has 64-bit addresses, which
    // push the later offsets up and raise the required length from 0x17 to 0x1F.
    const bool wide = b.view().type() == 33;
    if (!b.len(wide ? 0x1F : 0x17)) return;
    b.label("Type");
    b.name("memory_error_type", b.u8(0x04));
    b.end();
    b.label("Granularity");
    b.name("memory_error_granularity", b.u8(0x05));
    b.end();
    b.label("Operation");
    b.name("memory_error_operation", b.u8(0x06));
    b.end();
    hex_or_unknown(b, "Vendor Syndrome", b.u32(0x07), 0, 8);
    if (wide) {
        // The marker must have the width of the field: a 32-bit marker would let an unknown 64-bit
        // address through as a real one.
        hex_or_unknown(b, "Memory Array Address", b.u64(0x0B), 0x8000000000000000u, 16);
        hex_or_unknown(b, "Device Address", b.u64(0x13), 0x8000000000000000u, 16);
        hex_or_unknown(b, "Resolution", b.u32(0x1B), 0x80000000u, 8);
    } else {
        hex_or_unknown(b, "Memory Array Address", b.u32(0x0B), 0x80000000u, 8);
        hex_or_unknown(b, "Device Address", b.u32(0x0F), 0x80000000u, 8);
        hex_or_unknown(b, "Resolution", b.u32(0x13), 0x80000000u, 8);
    }
}

// ---------------------------------------------------------------- types 19, 20

// The addresses of a mapped range: kilobyte dwords, or from SMBIOS 2.7 the
// extended byte qwords when the dword start is 0xFFFFFFFF.
void mapped_range(Block &b) {
    if (b.u32(0x04) == 0xFFFFFFFFu && b.len(0x1F)) {
        // Type 20 has four more bytes ahead of the extended addresses than type 19, so the start
        // is at 0x13 and not at 0x0F. The end address shifts the same way.
        const uint64_t start = b.u64(0x0F + (b.view().type() == 20 ? 4 : 0));
        const uint64_t end = b.u64(0x17 + (b.view().type() == 20 ? 4 : 0));
        b.label("Starting Address");
        b.hex0x(start, 16);
        b.end();
        b.label("Ending Address");
        b.hex0x(end, 16);
        b.end();
    } else {
        // Widened before the shift, since a kB number moved up by 10 bits needs up to 42 bits.
        // That is also why 11 hex digits are printed.
        const uint64_t start = uint64_t{b.u32(0x04)} << 10;
        // The stored end names the last kB, which belongs to the range, so its low 10 bits are
        // filled to reach the last byte. 0x003FFFFF gives 0xFFFFFFFF, the end of 4 GB.
        const uint64_t end = (uint64_t{b.u32(0x08)} << 10) | 0x3FF;
        b.label("Starting Address");
        b.hex0x(start, 11);
        b.end();
        b.label("Ending Address");
        b.hex0x(end, 11);
        b.end();
    }
    // The size comes from a derived field and not from the addresses above. If it holds no number,
    // its text is printed in place of a size.
    if (const Node *size = b.field("range_size_bytes"); size != nullptr) {
        b.label("Range Size");
        if (size->kind == Kind::Size) {
            b.memory_size(size->value, 0);
        } else {
            put_string(b.out(), *size);
        }
        b.end();
    }
}

void array_mapped_address(Block &b) {
    if (!b.len(0x0F)) return;
    mapped_range(b);
    b.handle_at("Physical Array Handle", 0x0C);
    b.label("Partition Width");
    b.decimal(b.u8(0x0E));
    b.end();
}

// 0 leaves the position out (the range is not interleaved), except for the
// row position, which cannot be 0; 0xFF is unknown.
void position(Block &b, std::string_view label, size_t offset, bool row = false) {
    const uint8_t v = b.u8(offset);
    // Leaves before label, so nothing is written for a range without interleaving.
    if (v == 0 && !row) return;
    b.label(label);
    if (v == 0) {
        b.text("<OUT OF SPEC>");
    } else if (v == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(v);
    }
    b.end();
}

void device_mapped_address(Block &b) {
    if (!b.len(0x13)) return;
    mapped_range(b);
    b.handle_at("Physical Device Handle", 0x0C);
    b.handle_at("Memory Array Mapped Address Handle", 0x0E);
    // Only this call sets `row`, so a 0 here is reported as out of spec and not silently dropped.
    position(b, "Partition Row Position", 0x10, true);
    position(b, "Interleave Position", 0x11);
    position(b, "Interleaved Data Depth", 0x12);
}

// ---------------------------------------------------------------- type 37

void memory_channel(Block &b, document::Out &out) {
    if (!b.len(0x07)) return;
    b.label("Type");
    b.name("memory_channel_type", b.u8(0x04));
    b.end();
    b.label("Maximal Load");
    b.decimal(b.u8(0x05));
    b.end();
    const unsigned n = b.u8(0x06);
    b.label("Devices");
    b.decimal(n);
    b.end();
    // Each device takes 3 bytes, a load byte and a handle word: 2 devices need a length of 0x0D.
    // If the list does not fit, only the count is shown.
    if (!b.len(0x07 + 3 * size_t{n})) return;
    for (unsigned i = 1; i <= n; ++i) {
        // The loop counts from 1 for the labels, so 1 is taken off for the offset: device 2 is at
        // 0x0A.
        const size_t at = 0x07 + 3 * size_t{i - 1};
        out.put("\tDevice ");
        out.put_unsigned(i);
        out.put(" Load: ");
        b.decimal(b.u8(at));
        b.end();
        out.put("\tDevice ");
        out.put_unsigned(i);
        out.put(" Handle: ");
        // The handle directly follows the load byte, so the word is read from an odd or even
        // offset depending on the device.
        b.hex0x(b.u16(at + 1), 4);
        b.end();
    }
}

} // namespace

// Processor Family 2 (added in SMBIOS 2.6) when the byte says so. Early
// documents gave 0xBE to two families, and SMBIOS 2.0 used 0x30 for the
// Pentium Pro: the manufacturer tells them apart.
void processor_family(Block &b) {
    // Declared outside the local namespace, unlike the other helpers here, so it can be called
    // from other translation units. It writes only the name; the caller opens and closes the line.
    uint32_t family = b.u8(0x06);
    // 0xFE means that the family is in the word at 0x28. If the structure ends before that word,
    // 0xFE itself is looked up.
    if (family == 0xFE && b.has(0x28, 2)) family = b.u16(0x28);
    if (family == 0xBE) {
        // If neither manufacturer matches, the code falls through to the ordinary name table
        // below.
        if (made_by(b, "Intel")) return b.text("Core 2");
        if (made_by(b, "AMD")) return b.text("K7");
    }
    // The version carries major, minor and revision in one byte each, so dropping the low byte
    // compares 2.0 whatever the revision. In later versions 0x30 keeps its name from the table.
    if (family == 0x30 && (b.view().version() >> 8) == 0x0200 && made_by(b, "Intel"))
        return b.text("Pentium Pro");
    b.name("processor_family", family);
}

void present_processor(Block &b) { processor(b); }
void present_memory_controller(Block &b) { memory_controller(b); }
void present_memory_module(Block &b) { memory_module(b); }
void present_cache(Block &b) { cache(b); }
void present_memory_array(Block &b) { memory_array(b); }
void present_memory_device(Block &b) { memory_device(b); }
// Serves types 18 and 33 alike; the worker reads the type from the structure to choose the layout.
void present_memory_error(Block &b) { memory_error(b); }
void present_array_mapped_address(Block &b) { array_mapped_address(b); }
void present_device_mapped_address(Block &b) { device_mapped_address(b); }
// Passes the block's own stream, so the numbered labels land in order with the lines written
// through the block.
void present_memory_channel(Block &b) { memory_channel(b, b.out()); }

} // namespace veltrac::dmi
