// SPDX-License-Identifier: MIT
// The dmidecode layout's presenters of the event log (15), pointing devices (21), batteries (22),
// system resets (23), hardware security (24), power controls (25), probes and cooling devices (26
// to 29), remote access (30), boot integrity (31), management devices (34 to 36), IPMI devices
// (38), power supplies (39), host interfaces (42) and TPMs (43).

#include <cstdint>
#include <iterator>
#include <string_view>

#include "table/dmidecode_block.hpp"

namespace veltrac::dmi {

namespace {

using model::Kind;
using model::Node;

// ---------------------------------------------------------------- type 15

// An event log type or data format, with the vendor range dmidecode names.
void log_code(Block &b, std::string_view enumeration, uint8_t code, uint8_t vendor_from,
              uint8_t vendor_to) {
    // The vendor range is tested first, so a code inside it never reaches the name table. The
    // upper bound depends on the caller: log types stop at 0xFE, so type 0xFF is still looked up,
    // while access methods and data formats run to 0xFF. With 0x80 to 0xFE, code 0x85 gives
    // "OEM-specific" and 0x08 goes to the lookup.
    if (code >= vendor_from && code <= vendor_to) return b.text("OEM-specific");
    b.name(enumeration, code);
}

// Runs in stages gated by length: the fixed fields up to 0x14, the header format and descriptor
// counts up to 0x17, then the descriptor table. A structure that ends between two stages keeps the
// lines already written.
void event_log(Block &b, document::Out &out) {
    if (!b.len(0x14)) return;
    b.label("Area Length");
    // A line is opened by label, filled by value calls and closed by end. The other presenters
    // keep the same order, so an early return belongs before label or after end, not between them.
    b.decimal(b.u16(0x04));
    b.text(" bytes");
    b.end();
    b.label("Header Start Offset");
    b.hex0x(b.u16(0x06), 4);
    b.end();
    // The bytes between the header's start and the data's: none shows no
    // line.
    if (const Node *n = b.field("log_header_length_bytes");
        n != nullptr && !(n->kind == Kind::Size && n->value == 0)) {
        // Only a size of exactly 0 is dropped. A field of another kind gets its line too, because
        // it has text to show in place of a number.
        b.label("Header Length");
        if (n->kind == Kind::Size) {
            b.decimal(n->value);
            b.text(n->value == 1 ? " byte" : " bytes");
        } else {
            put_string(b.out(), *n);
        }
        b.end();
    }
    b.label("Data Start Offset");
    b.hex0x(b.u16(0x08), 4);
    b.end();
    const uint8_t method = b.u8(0x0A);
    b.label("Access Method");
    log_code(b, "event_log_access_method", method, 0x80, 0xFF);
    b.end();
    b.label("Access Address");
    // The same four bytes at 0x10 are read differently per method: two words for the index and
    // data ports of methods 0 to 2, one dword for method 3, one word for method 4. Reading a dword
    // for an indexed method would run the two port numbers together.
    switch (method) {
    case 0:
    case 1:
    case 2:
        b.text("Index ");
        b.hex0x(b.u16(0x10), 4);
        b.text(", Data ");
        b.hex0x(b.u16(0x12), 4);
        break;
    case 3:
        b.hex0x(b.u32(0x10), 8);
        break;
    case 4:
        b.hex0x(b.u16(0x10), 4);
        break;
    default:
        b.text("Unknown");
        break;
    }
    b.end();
    const uint8_t status = b.u8(0x0B);
    b.label("Status");
    // The two status bits are independent and both are spelled out: 0x01 gives "Valid, Not Full"
    // and 0x03 gives "Valid, Full".
    b.text((status & 0x01) != 0 ? "Valid" : "Invalid");
    b.text((status & 0x02) != 0 ? ", Full" : ", Not Full");
    b.end();
    b.label("Change Token");
    b.hex0x(b.u32(0x0C), 8);
    b.end();
    if (!b.len(0x17)) return;
    b.label("Header Format");
    b.name("event_log_header_format", b.u8(0x14));
    b.end();
    const unsigned n = b.u8(0x15);
    const unsigned size = b.u8(0x16);
    b.label("Supported Log Type Descriptors");
    b.decimal(n);
    b.end();
    // A descriptor needs a type byte and a format byte, so a stride under 2 cannot be read. The
    // table must also fit as a whole: 3 descriptors of 2 bytes need a length of 0x17 + 6 = 0x1D.
    // Otherwise the count above stands without a list.
    if (size < 2 || !b.len(0x17 + size_t{n} * size)) return;
    for (unsigned i = 0; i < n; ++i) {
        // Steps by the stride the structure declares, not by 2, so extra bytes in a longer
        // descriptor are passed over. With a stride of 4 the second descriptor starts at 0x1B.
        const size_t at = 0x17 + size_t{i} * size;
        // This label carries a number counted from 1, so it is put together on the stream, with
        // its tab and colon written by hand. Such lines still close with end.
        out.put("\tDescriptor ");
        out.put_unsigned(i + 1);
        out.put(": ");
        log_code(b, "event_log_type", b.u8(at), 0x80, 0xFE);
        b.end();
        out.put("\tData Format ");
        out.put_unsigned(i + 1);
        out.put(": ");
        log_code(b, "event_log_data_format", b.u8(at + 1), 0x80, 0xFF);
        b.end();
    }
}

// ---------------------------------------------------------------- types 21 to 25

void pointing_device(Block &b) {
    // Length 0x07 takes in the last byte read below, the button count at 0x06.
    if (!b.len(0x07)) return;
    b.label("Type");
    b.name("pointing_device_type", b.u8(0x04));
    b.end();
    b.label("Interface");
    b.name("pointing_device_interface", b.u8(0x05));
    b.end();
    b.label("Buttons");
    b.decimal(b.u8(0x06));
    b.end();
}

void portable_battery(Block &b) {
    if (!b.len(0x10)) return;
    // From SMBIOS 2.2 the Smart Battery Data Specification fields stand in
    // for a string or code left unset.
    const bool sbds = b.len(0x1A);
    // The byte at each of these offsets is a string number, not text. Number 0 refers to no
    // string, which is what the tests on 0x06 and 0x07 look for.
    labelled_string(b, "Location", 0x04);
    labelled_string(b, "Manufacturer", 0x05);
    // Skipped only when the string number is 0 and the SBDS fields are there; the packed date at
    // 0x12 is then shown further down under its own label. The two conditions exclude each other,
    // so the date cannot appear twice. The serial number works the same way with the word at 0x10.
    if (!sbds || b.u8(0x06) != 0) labelled_string(b, "Manufacture Date", 0x06);
    if (!sbds || b.u8(0x07) != 0) labelled_string(b, "Serial Number", 0x07);
    labelled_string(b, "Name", 0x08);
    // Chemistry code 0x02 means unknown. With the SBDS fields present the line gives way to the
    // chemistry string at 0x14, so the two tests on this byte must stay in step.
    if (!sbds || b.u8(0x09) != 0x02) {
        b.label("Chemistry");
        b.name("battery_device_chemistry", b.u8(0x09));
        b.end();
    }
    // The word is scaled by the multiplier byte at 0x15, or by 1 when the structure ends before
    // it: 5000 with a multiplier of 10 gives 50000 mWh. The product is at most 65535 * 255, which
    // fits 32 bits. A zero in either factor ends up as "Unknown".
    const uint32_t capacity = b.u16(0x0A) * uint32_t{b.len(0x16) ? b.u8(0x15) : 1u};
    b.label("Design Capacity");
    if (capacity == 0) {
        b.text("Unknown");
    } else {
        b.decimal(capacity);
        b.text(" mWh");
    }
    b.end();
    b.label("Design Voltage");
    if (b.u16(0x0C) == 0) {
        b.text("Unknown");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" mV");
    }
    b.end();
    labelled_string(b, "SBDS Version", 0x0E);
    b.label("Maximum Error");
    // 0xFF is the marker for an unknown error, so it must be caught before the byte is printed as
    // a percentage.
    if (b.u8(0x0F) == 0xFF) {
        b.text("Unknown");
    } else {
        b.decimal(b.u8(0x0F));
        b.text("%");
    }
    b.end();
    if (!sbds) return;
    if (b.u8(0x07) == 0) {
        b.label("SBDS Serial Number");
        b.hex(b.u16(0x10), 4);
        b.end();
    }
    if (b.u8(0x06) == 0) {
        // Bits 15:9 the year from 1980, 8:5 the month, 4:0 the day.
        const uint16_t date = b.u16(0x12);
        // For 0x2EAE the year bits hold 23, the month bits 5 and the day bits 14, which is 14 May
        // 2003. Month and day are not checked against the calendar.
        b.label("SBDS Manufacture Date");
        b.decimal(1980 + (date >> 9));
        b.text("-");
        // The table holds two characters per number, so the index is doubled and two characters
        // are taken. That keeps the leading zero of a one-digit month or day.
        b.text({document::kDigitPairs + 2 * ((date >> 5) & 0x0F), 2});
        b.text("-");
        b.text({document::kDigitPairs + 2 * (date & 0x1F), 2});
        b.end();
    }
    if (b.u8(0x09) == 0x02) labelled_string(b, "SBDS Chemistry", 0x14);
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x16), 8);
    b.end();
}

void system_reset(Block &b) {
    if (!b.len(0x0D)) return;
    const uint8_t c = b.u8(0x04);
    b.line("Status", (c & 0x01) != 0 ? "Enabled" : "Disabled");
    b.line("Watchdog Timer", (c & 0x20) != 0 ? "Present" : "Not Present");
    // What follows describes the watchdog, so a system without one gets just the two lines above.
    if ((c & 0x20) == 0) return;
    b.label("Boot Option");
    // Two 2-bit codes share one name table: bits 2:1 the normal boot option, bits 4:3 the option
    // once the limit is reached. For 0x33 the codes are 1 and 2.
    b.name("system_reset_boot_option", (c >> 1) & 0x03u);
    b.end();
    b.label("Boot Option On Limit");
    b.name("system_reset_boot_option", (c >> 3) & 0x03u);
    b.end();
    // Prints one of the four words, with 0xFFFF as the unknown marker. The two timer fields ask
    // for the " min" unit and the two counts go without; "Unknown" never gets a unit.
    const auto count = [&](std::string_view label, size_t offset, bool minutes) {
        b.label(label);
        if (b.u16(offset) == 0xFFFF) {
            b.text("Unknown");
        } else {
            b.decimal(b.u16(offset));
            if (minutes) b.text(" min");
        }
        b.end();
    };
    count("Reset Count", 0x05, false);
    count("Reset Limit", 0x07, false);
    count("Timer Interval", 0x09, true);
    count("Timeout", 0x0B, true);
}

void hardware_security(Block &b) {
    if (!b.len(0x05)) return;
    const uint8_t s = b.u8(0x04);
    static constexpr std::string_view kLabels[] = {
        "Power-On Password Status", "Keyboard Password Status", "Administrator Password Status",
        "Front Panel Reset Status"};
    for (unsigned i = 0; i < 4; ++i) {
        b.label(kLabels[i]);
        // The four settings are packed two bits each from the top down, in the order of kLabels:
        // shifts of 6, 4, 2 and 0. For 0x64 the codes are 1, 2, 1 and 0.
        b.name("hardware_security_status", (s >> (6 - 2 * i)) & 0x03u);
        b.end();
    }
}

void power_controls(Block &b) {
    if (!b.len(0x09)) return;
    // Month, day, hour, minute and second in BCD; a byte that is not a valid
    // value shows as '*'.
    static constexpr uint8_t kLow[] = {1, 1, 0, 0, 0};
    // Matched by index with kLow and kAfter. The day is capped at 31 whatever the month is, so a
    // day that a month lacks still passes.
    static constexpr uint8_t kHigh[] = {12, 31, 23, 59, 59};
    static constexpr std::string_view kAfter[] = {"-", " ", ":", ":", ""};
    b.label("Next Scheduled Power-on");
    for (unsigned i = 0; i < 5; ++i) {
        const uint8_t v = b.u8(0x04 + i);
        // Turns the two BCD digits into a number for the range test. The digit test below is
        // needed as well: 0x1A would come to 20 here, within range for minutes, yet its low digit
        // is not decimal.
        const unsigned value = (v >> 4) * 10u + (v & 0x0F);
        if ((v >> 4) > 9 || (v & 0x0F) > 9 || value < kLow[i] || value > kHigh[i]) {
            b.text("*");
        } else {
            // The byte is already BCD, so its two hex digits are the decimal digits to show: 0x23
            // prints as "23". Printing it as a decimal would give 35.
            b.hex(v, 2);
        }
        // The separator is written after a '*' too, so the shape of the date holds. Five zero
        // bytes give "*-* 00:00:00", since 0 is no month or day but is a valid hour, minute and
        // second.
        b.text(kAfter[i]);
    }
    b.end();
}

// ---------------------------------------------------------------- probes, 26 to 29

struct ProbeForm {
    const char *location; // the enumeration of the location bits
    // How many decimals the stored integer carries in the printed unit: 3 with " V" means that the
    // word counts millivolts.
    unsigned value_decimals;
    const char *value_unit;
    // The resolution has a finer scale than the other values, so it needs its own decimals and
    // unit.
    unsigned resolution_decimals;
    const char *resolution_unit;
};

// A raw value of 12000 prints as "12.000 V", and a raw resolution of 5 as "0.5 mV".
constexpr ProbeForm kVoltageProbe = {"voltage_probe_location", 3, " V", 1, " mV"};
// Values count tenths of a degree and the resolution thousandths: 253 prints as "25.3 deg C", a
// resolution of 500 as "0.500 deg C".
constexpr ProbeForm kTemperatureProbe = {"temperature_probe_location", 1, " deg C", 3, " deg C"};
// Current probes take their location names from the voltage probe table.
constexpr ProbeForm kCurrentProbe = {"voltage_probe_location", 3, " A", 1, " mA"};

// `v` divided by 10^decimals with that many decimals.
void fixed(Block &b, int64_t v, unsigned decimals) {
    // The sign is written on its own before the division. Otherwise -5 with one decimal would lose
    // it, as the whole part is 0; this way it prints as "-0.5".
    if (v < 0) {
        b.text("-");
        v = -v;
    }
    uint64_t scale = 1;
    for (unsigned i = 0; i < decimals; ++i) scale *= 10;
    b.decimal(static_cast<uint64_t>(v) / scale);
    if (decimals == 0) return;
    b.text(".");
    // Room for 8 decimals; the callers here ask for 0 to 3. A larger count would write past the
    // array.
    char digits[8];
    uint64_t frac = static_cast<uint64_t>(v) % scale;
    // Fills the digits from the right so that leading zeros survive: 1005 with 3 decimals has a
    // remainder of 5, which becomes "005" and the result "1.005".
    for (unsigned i = decimals; i-- > 0;) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    b.text({digits, decimals});
}

void probe_value(Block &b, std::string_view label, size_t offset, const ProbeForm &f,
                 bool resolution) {
    const uint16_t v = b.u16(offset);
    b.label(label);
    // Compared as the raw word, before any sign conversion, because 0x8000 would otherwise come
    // out as -32768. The marker applies to the resolution as well.
    if (v == 0x8000) {
        b.text("Unknown");
    } else if (resolution) {
        // The resolution is unsigned and is passed without the cast.
        fixed(b, v, f.resolution_decimals);
        b.text(f.resolution_unit);
    } else {
        // The cast restores the sign of a two's complement word: 0xFF9C is -100, which a
        // temperature probe shows as "-10.0 deg C".
        fixed(b, static_cast<int16_t>(v), f.value_decimals);
        b.text(f.value_unit);
    }
    b.end();
}

void accuracy(Block &b, size_t offset) {
    b.label("Accuracy");
    if (b.u16(offset) == 0x8000) {
        b.text("Unknown");
    } else {
        // Stored in hundredths of a percent and unsigned: 150 prints as "1.50%".
        fixed(b, b.u16(offset), 2);
        b.text("%");
    }
    b.end();
}

// Shared by the three probe types, which have the same offsets and differ only in the tables and
// units given by `f`.
void probe(Block &b, const ProbeForm &f) {
    if (!b.len(0x14)) return;
    labelled_string(b, "Description", 0x04);
    b.label("Location");
    // One byte holds two codes: the location in bits 4:0 and the status in bits 7:5. For 0x67 the
    // location is 7 and the status 3.
    b.name(f.location, b.u8(0x05) & 0x1Fu);
    b.end();
    b.label("Status");
    b.name("probe_status", b.u8(0x05) >> 5);
    b.end();
    probe_value(b, "Maximum Value", 0x06, f, false);
    probe_value(b, "Minimum Value", 0x08, f, false);
    probe_value(b, "Resolution", 0x0A, f, true);
    probe_value(b, "Tolerance", 0x0C, f, false);
    accuracy(b, 0x0E);
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x10), 8);
    b.end();
    // The nominal value came with a longer structure, so it has its own length check and the lines
    // above do not depend on it.
    if (b.len(0x16)) probe_value(b, "Nominal Value", 0x14, f, false);
}

void cooling_device(Block &b) {
    if (!b.len(0x0C)) return;
    // 0xFFFF means that no temperature probe is linked, and the line is left out.
    if (b.u16(0x04) != 0xFFFF) b.handle_at("Temperature Probe Handle", 0x04);
    b.label("Type");
    // Packed as in the probes: type in bits 4:0, status in bits 7:5, with the status names shared
    // with them.
    b.name("cooling_device_type", b.u8(0x06) & 0x1Fu);
    b.end();
    b.label("Status");
    b.name("probe_status", b.u8(0x06) >> 5);
    b.end();
    // Group 0 means that the device belongs to no redundant group, so no line is written.
    if (b.u8(0x07) != 0) {
        b.label("Cooling Unit Group");
        b.decimal(b.u8(0x07));
        b.end();
    }
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x08), 8);
    b.end();
    if (!b.len(0x0E)) return;
    b.label("Nominal Speed");
    // 0x8000 covers both an unknown speed and a device that does not rotate, hence the wording.
    // The word is unsigned, unlike the probe values.
    if (b.u16(0x0C) == 0x8000) {
        b.text("Unknown Or Non-rotating");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" rpm");
    }
    b.end();
    if (b.len(0x0F)) labelled_string(b, "Description", 0x0E);
}

// ---------------------------------------------------------------- types 30, 31

void remote_access(Block &b) {
    if (!b.len(0x06)) return;
    labelled_string(b, "Manufacturer Name", 0x04);
    b.line("Inbound Connection", (b.u8(0x05) & 0x01) != 0 ? "Enabled" : "Disabled");
    b.line("Outbound Connection", (b.u8(0x05) & 0x02) != 0 ? "Enabled" : "Disabled");
}

void boot_integrity(Block &b) {
    if (!b.len(0x1C)) return;
    uint8_t sum = 0;
    // Adds up the bytes of the structure modulo 256. A valid structure carries a checksum byte
    // that brings the total to 0, so the loop must include that byte too.
    for (size_t i = 0; i < b.length(); ++i) sum = static_cast<uint8_t>(sum + b.u8(i));
    b.line("Checksum", sum == 0 ? "OK" : "Invalid");
    b.label("16-bit Entry Point Address");
    // Real-mode segment:offset form. The segment is stored after the offset, so 0x0A is read
    // before 0x08.
    b.hex(b.u16(0x0A), 4);
    b.text(":");
    b.hex(b.u16(0x08), 4);
    b.end();
    b.label("32-bit Entry Point Address");
    b.hex0x(b.u32(0x0C), 8);
    b.end();
}

// ---------------------------------------------------------------- types 34 to 36

void management_device(Block &b) {
    if (!b.len(0x0B)) return;
    labelled_string(b, "Description", 0x04);
    b.label("Type");
    b.name("management_device_type", b.u8(0x05));
    b.end();
    b.label("Address");
    b.hex0x(b.u32(0x06), 8);
    b.end();
    b.label("Address Type");
    b.name("management_device_address_type", b.u8(0x0A));
    b.end();
}

void management_component(Block &b) {
    if (!b.len(0x0B)) return;
    labelled_string(b, "Description", 0x04);
    b.handle_at("Management Device Handle", 0x05);
    b.handle_at("Component Handle", 0x07);
    // The threshold structure is optional and 0xFFFF stands for none; the two handles above are
    // printed without such a test.
    if (b.u16(0x09) != 0xFFFF) b.handle_at("Threshold Handle", 0x09);
}

void threshold_data(Block &b) {
    if (!b.len(0x10)) return;
    static constexpr std::string_view kLabels[] = {
        "Lower Non-critical Threshold",    "Upper Non-critical Threshold",
        "Lower Critical Threshold",        "Upper Critical Threshold",
        "Lower Non-recoverable Threshold", "Upper Non-recoverable Threshold"};
    for (unsigned i = 0; i < 6; ++i) {
        // Six consecutive words, the last at 0x0E, which is why the length must reach 0x10.
        const uint16_t v = b.u16(0x04 + 2 * size_t{i});
        // 0x8000 marks a threshold that is not given, and its line is skipped. Unlike the probes,
        // no "Unknown" is shown.
        if (v == 0x8000) continue;
        b.label(kLabels[i]);
        // Thresholds are signed and have no unit here, as the structure does not say what the
        // component measures. Zero decimals makes fixed print a plain integer.
        fixed(b, static_cast<int16_t>(v), 0);
        b.end();
    }
}

// ---------------------------------------------------------------- type 38

void ipmi_device(Block &b) {
    if (!b.len(0x10)) return;
    const uint8_t interface = b.u8(0x04);
    b.enumeration("Interface Type", "interface_type", "ipmi_interface_type");
    b.label("Specification Version");
    // The version is BCD, major digit in the high half: 0x20 prints as "2.0".
    b.decimal(b.u8(0x05) >> 4);
    b.text(".");
    b.decimal(b.u8(0x05) & 0x0F);
    b.end();
    b.label("I2C Slave Address");
    // Bits 7:1 hold the 7-bit address, so the byte is shifted down: 0x20 is shown as 0x10.
    b.hex0x(b.u8(0x06) >> 1, 2);
    b.end();
    if (b.u8(0x07) == 0xFF) {
        b.line("NV Storage Device", "Not Present");
    } else {
        b.label("NV Storage Device Address");
        b.decimal(b.u8(0x07));
        b.end();
    }
    // SSIF: the base address is an SMBus address.
    const bool ssif = interface == 4;
    b.label("Base Address");
    if (ssif) {
        // Shifted like the slave address above, since an SMBus address also sits in bits 7:1.
        b.hex0x(b.u8(0x08) >> 1, 2);
        b.text(" (SMBus)");
    } else {
        // Bit 0 says I/O space; the modifier's bit 4 is the address's
        // least significant bit (0 before the modifier byte).
        const uint64_t base = b.u64(0x08);
        const uint64_t lsb = b.len(0x11) ? (b.u8(0x10) >> 4) & 1 : 0;
        // Bit 0 of the stored base only tells the address space, so it is cleared and replaced by
        // the modifier's bit. A base of 0xCA3 is shown as 0xCA2 in I/O space, or as 0xCA3 when the
        // modifier has bit 4 set.
        b.hex0x((base & ~uint64_t{1}) | lsb, 16);
        b.text((base & 1) != 0 ? " (I/O)" : " (Memory-mapped)");
    }
    b.end();
    // Register spacing and interrupt data are not shown for SSIF. For other interfaces both bytes,
    // the modifier at 0x10 and the interrupt number at 0x11, must be present.
    if (ssif || !b.len(0x12)) return;
    const uint8_t modifier = b.u8(0x10);
    b.label("Register Spacing");
    b.name("ipmi_register_spacing", modifier >> 6);
    b.end();
    // Bit 3 says whether the interrupt details are given. Without it, zeros in bits 1 and 0 would
    // wrongly read as "Active Low" and "Edge".
    if ((modifier & 0x08) != 0) {
        b.line("Interrupt Polarity", (modifier & 0x02) != 0 ? "Active High" : "Active Low");
        b.line("Interrupt Trigger Mode", (modifier & 0x01) != 0 ? "Level" : "Edge");
    }
    // 0 means that no interrupt is assigned.
    if (b.u8(0x11) != 0) {
        b.label("Interrupt Number");
        b.decimal(b.u8(0x11));
        b.end();
    }
}

// ---------------------------------------------------------------- type 39

void power_supply(Block &b) {
    if (!b.len(0x10)) return;
    if (b.u8(0x04) != 0) {
        b.label("Power Unit Group");
        b.decimal(b.u8(0x04));
        b.end();
    }
    b.str("Location", "location");
    b.str("Name", "device_name");
    b.str("Manufacturer", "manufacturer");
    b.str("Serial Number", "serial_number");
    b.str("Asset Tag", "asset_tag_number");
    b.str("Model Part Number", "model_part_number");
    b.str("Revision", "revision_level");
    b.label("Max Power Capacity");
    // 0x8000 is the unknown marker; other values are whole watts.
    if (b.u16(0x0C) == 0x8000) {
        b.text("Unknown");
    } else {
        b.decimal(b.u16(0x0C));
        b.text(" W");
    }
    b.end();
    const uint16_t c = b.u16(0x0E);
    b.label("Status");
    // Bit 1 says whether the supply is present. The status code in bits 9:7 is shown only then.
    if ((c & 0x0002) != 0) {
        b.text("Present, ");
        b.name("power_supply_status", (c >> 7) & 0x07u);
    } else {
        b.text("Not Present");
    }
    b.end();
    b.label("Type");
    b.name("power_supply_type", (c >> 10) & 0x0Fu);
    b.end();
    b.label("Input Voltage Range Switching");
    b.name("power_supply_input_voltage_range_switching", (c >> 3) & 0x0Fu);
    b.end();
    // This bit is inverted: set means unplugged from the wall, so "Yes" goes with a clear bit. Bit
    // 0 below has the ordinary sense.
    b.line("Plugged", (c & 0x0004) != 0 ? "No" : "Yes");
    b.line("Hot Replaceable", (c & 0x0001) != 0 ? "Yes" : "No");
    if (!b.len(0x16)) return;
    // Each of the three links may be absent on its own, marked by 0xFFFF, so each is tested
    // separately.
    if (b.u16(0x10) != 0xFFFF) b.handle_at("Input Voltage Probe Handle", 0x10);
    if (b.u16(0x12) != 0xFFFF) b.handle_at("Cooling Device Handle", 0x12);
    if (b.u16(0x14) != 0xFFFF) b.handle_at("Input Current Probe Handle", 0x14);
}

// ---------------------------------------------------------------- type 42

// An IPv4 or IPv6 address of 16 bytes at `offset` in its standard text form
// (IPv6 with the longest run of zero groups as "::").
void ip_address(Block &b, size_t offset, bool v6) {
    // An IPv4 address takes the first 4 bytes of its 16-byte slot; the rest is not read.
    if (!v6) {
        for (size_t i = 0; i < 4; ++i) {
            if (i != 0) b.text(".");
            b.decimal(b.u8(offset + i));
        }
        return;
    }
    uint16_t groups[8];
    for (size_t i = 0; i < 8; ++i)
        groups[i] = static_cast<uint16_t>(b.u8(offset + 2 * i) << 8 | b.u8(offset + 2 * i + 1));
    int best = -1;
    // Starting at 1 means that a run must have at least two zero groups to be shortened. A single
    // zero group is written as "0".
    int best_size = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0) ++j;
        // Strictly greater, so the first of two equally long runs wins: 2001:db8:0:0:1:0:0:1
        // becomes "2001:db8::1:0:0:1".
        if (j - i > best_size) {
            best = i;
            best_size = j - i;
        }
        // Jumps past a run of zeros, or moves on by one group when there was none; without the
        // second case the loop would not advance.
        i = j == i ? i + 1 : j;
    }
    static constexpr char kLower[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            // The group before has already written one colon, so a single one completes the "::".
            // At the very start there is none and both are written.
            b.text(i == 0 ? "::" : ":");
            // Skips the rest of the run; the loop's own increment takes the last step. For ::1 the
            // run covers groups 0 to 6, and printing resumes at group 7.
            i += best_size - 1;
            continue;
        }
        char digits[4];
        size_t n = 0;
        bool started = false;
        for (int k = 3; k >= 0; --k) {
            const unsigned d = (groups[i] >> (4 * k)) & 0xF;
            // Drops leading zeros but keeps the last digit, so a group of 0 still gives "0" and
            // 0x0db8 gives "db8".
            if (d != 0 || started || k == 0) {
                digits[n++] = kLower[d];
                started = true;
            }
        }
        b.text({digits, n});
        if (i != 7) b.text(":");
    }
}

// Writes four digits with leading zeros kept, so an ID of 0x46 appears as 0x0046.
void hex_lower(Block &b, uint16_t v) {
    static constexpr char kLower[] = "0123456789abcdef";
    const char digits[4] = {kLower[v >> 12], kLower[(v >> 8) & 0xF], kLower[(v >> 4) & 0xF],
                            kLower[v & 0xF]};
    b.text("0x");
    b.text({digits, 4});
}

// The Redfish over IP protocol data (DSP0270) at `at`, `size` bytes.
void redfish_over_ip(Block &b, size_t at, size_t size) {
    // The fixed part is 91 bytes, ending with the hostname length at 90. Anything shorter gives no
    // lines beyond the protocol's own.
    if (size < 91) return;
    b.label("Service UUID", 2);
    {
        bool ones = true;
        bool zeros = true;
        for (size_t i = 0; i < 16; ++i) {
            if (b.u8(at + i) != 0xFF) ones = false;
            if (b.u8(at + i) != 0x00) zeros = false;
        }
        // The service UUID is in the byte order of SMBIOS 2.6 and later.
        uuid_value(b, at, ones, zeros, true);
    }
    b.end();
    static constexpr std::string_view kAssignment[] = {"Unknown", "Static", "DHCP", "AutoConf",
                                                       "HostSelected"};
    static constexpr std::string_view kFormat[] = {"Unknown", "IPv4", "IPv6"};
    const auto named = [&](std::string_view label, uint8_t v, const auto &names) {
        b.label(label, 2);
        // The code indexes the table directly, so the bound check keeps an undefined code from
        // reading past the end.
        b.text(v < std::size(names) ? names[v] : std::string_view("<OUT OF SPEC>"));
        b.end();
    };
    const auto addresses = [&](size_t from, uint8_t assignment, uint8_t format,
                               std::string_view address, std::string_view mask) {
        // Addresses are given for the static assignments only.
        if ((assignment != 1 && assignment != 3) || (format != 1 && format != 2)) return;
        const std::string_view kind = format == 1 ? "IPv4 " : "IPv6 ";
        b.text("\t\t");
        b.text(kind);
        b.text(address);
        b.text(": ");
        ip_address(b, from, format == 2);
        b.end();
        b.text("\t\t");
        b.text(kind);
        b.text(mask);
        b.text(": ");
        // The mask follows its address in a slot of 16 bytes, also for IPv4.
        ip_address(b, from + 16, format == 2);
        b.end();
    };
    const uint8_t host_assignment = b.u8(at + 16);
    const uint8_t host_format = b.u8(at + 17);
    named("Host IP Assignment Type", host_assignment, kAssignment);
    named("Host IP Address Format", host_format, kFormat);
    addresses(at + 18, host_assignment, host_format, "Address", "Mask");
    const uint8_t service_discovery = b.u8(at + 50);
    const uint8_t service_format = b.u8(at + 51);
    named("Redfish Service IP Discovery Type", service_discovery, kAssignment);
    named("Redfish Service IP Address Format", service_format, kFormat);
    // Same layout as the host part, 34 bytes later: two code bytes, then address and mask, which
    // end at 84 where the port begins.
    addresses(at + 52, service_discovery, service_format, "Redfish Service Address",
              "Redfish Service Mask");
    b.label("Redfish Service Port", 2);
    b.decimal(b.u16(at + 84));
    b.end();
    b.label("Redfish Service Vlan", 2);
    b.decimal(b.u32(at + 86));
    b.end();
    const size_t name = b.u8(at + 90);
    b.label("Redfish Service Hostname", 2);
    // Bounded by the stated hostname length and by the record's own size, so an overlong length
    // cannot run into the next record. A zero byte ends the name early.
    for (size_t i = 0; i < name && 91 + i < size; ++i) {
        const uint8_t c = b.u8(at + 91 + i);
        if (c == 0) break;
        // Bytes outside printable ASCII become dots, which keeps control characters out of the
        // output.
        const char ch = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
        b.text({&ch, 1});
    }
    b.end();
}

void host_interface(Block &b) {
    const uint32_t version = b.view().version();
    // The layout changed with SMBIOS 3.2. A version of 0 is treated as the newer layout.
    const bool layout32 = version == 0 || version >= 0x030200;
    if (!b.len(layout32 ? 0x0B : 0x05)) return;
    const uint8_t type = b.u8(0x04);
    b.label("Host Interface Type");
    b.name("mc_host_interface_type", type);
    b.end();
    if (!layout32) {
        if (type == 0xF0 && b.len(0x09)) {
            b.label("Vendor ID");
            b.text("0x");
            for (size_t i = 0; i < 4; ++i) b.hex(b.u8(0x05 + i), 2);
            b.end();
        }
        return;
    }
    // Interface-specific data of `n` bytes starts at 0x06 and is followed by the record count, so
    // later offsets depend on n. With n = 5 the count is at 0x0B and the first record at 0x0C.
    const size_t n = b.u8(0x05);
    if (!b.len(0x06 + n + 1)) return;
    if (type == 0x40 && n >= 1) {
        const uint8_t device = b.u8(0x06);
        b.label("Device Type");
        if (device >= 0x80) {
            b.text("OEM");
        } else {
            b.name("redfish_host_interface_device_type", device);
        }
        b.end();
        // The device type byte and two ID words make 5 bytes. The four IDs of the next case need 1
        // + 4 * 2 = 9.
        if (device == 0x02 && n >= 5) {
            b.label("idVendor");
            hex_lower(b, b.u16(0x07));
            b.end();
            b.label("idProduct");
            hex_lower(b, b.u16(0x09));
            b.end();
        }
        if (device == 0x03 && n >= 9) {
            static constexpr std::string_view kIds[] = {"VendorID", "DeviceID", "SubVendorID",
                                                        "SubDeviceID"};
            for (size_t i = 0; i < 4; ++i) {
                b.label(kIds[i]);
                hex_lower(b, b.u16(0x07 + 2 * i));
                b.end();
            }
        }
    }
    const unsigned records = b.u8(0x06 + n);
    size_t at = 0x07 + n;
    for (unsigned i = 0; i < records; ++i) {
        // The two-byte record header is checked before it is read, then the body against its
        // stated size. A record that does not fit ends the list, and the earlier ones stay
        // printed.
        if (!b.has(at, 2)) break;
        const uint8_t protocol = b.u8(at);
        const size_t size = b.u8(at + 1);
        if (!b.has(at + 2, size)) break;
        b.label("Protocol ID");
        b.hex(protocol, 2);
        b.text(" (");
        b.name("mc_host_interface_protocol_type", protocol);
        b.text(")");
        b.end();
        if (protocol == 0x04) redfish_over_ip(b, at + 2, size);
        // Steps over the header and the whole body, so a protocol that is not decoded here is
        // still skipped correctly.
        at += 2 + size;
    }
}

// ---------------------------------------------------------------- type 43

constexpr const char *kTpmCharacteristics[] = {
    nullptr,
    nullptr,
    nullptr, // bit 2: characteristics not supported, shown alone
    "Family configurable via firmware update",
    "Family configurable via platform software support",
    "Family configurable via OEM proprietary mechanism",
};

void tpm_device(Block &b) {
    if (!b.len(0x1B)) return;
    b.label("Vendor ID");
    // The vendor ID is up to four characters; a shorter one is padded with zero bytes, and the
    // first of them ends the loop.
    for (size_t i = 0; i < 4 && b.u8(0x04 + i) != 0; ++i) {
        const uint8_t c = b.u8(0x04 + i);
        const char ch = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
        b.text({&ch, 1});
    }
    b.end();
    const uint8_t major = b.u8(0x08);
    b.label("Specification Version");
    b.decimal(major);
    b.text(".");
    b.decimal(b.u8(0x09));
    b.end();
    // The firmware version is stored differently per specification family: two bytes at 0x0C for
    // TPM 1.x, the halves of the dword at 0x0A for TPM 2.0. For another major version the line is
    // left out.
    if (major == 1) {
        b.label("Firmware Revision");
        b.decimal(b.u8(0x0C));
        b.text(".");
        b.decimal(b.u8(0x0D));
        b.end();
    } else if (major == 2) {
        b.label("Firmware Revision");
        // High half first: 0x00070002 prints as "7.2".
        b.decimal(b.u32(0x0A) >> 16);
        b.text(".");
        b.decimal(b.u32(0x0A) & 0xFFFF);
        b.end();
    }
    labelled_string(b, "Description", 0x12);
    const uint64_t c = b.u64(0x13);
    b.heading("Characteristics");
    // Bit 2 says that the other bits carry no information, so it is tested first and they are not
    // listed.
    if ((c & 0x04) != 0) {
        b.item("TPM Device characteristics not supported");
    } else {
        bit_items(b, c, kTpmCharacteristics);
    }
    b.label("OEM-specific Information");
    b.hex0x(b.u32(0x1B), 8);
    b.end();
}

} // namespace

// These functions have external linkage, while the workers above are local to this translation
// unit. A new presenter needs an entry here to be reachable from elsewhere.
void present_event_log(Block &b) { event_log(b, b.out()); }
void present_pointing_device(Block &b) { pointing_device(b); }
void present_portable_battery(Block &b) { portable_battery(b); }
void present_system_reset(Block &b) { system_reset(b); }
void present_hardware_security(Block &b) { hardware_security(b); }
void present_power_controls(Block &b) { power_controls(b); }
// The three probe types differ only by the form they pass, so a change in probe affects all three.
void present_voltage_probe(Block &b) { probe(b, kVoltageProbe); }
void present_cooling_device(Block &b) { cooling_device(b); }
void present_temperature_probe(Block &b) { probe(b, kTemperatureProbe); }
void present_current_probe(Block &b) { probe(b, kCurrentProbe); }
void present_remote_access(Block &b) { remote_access(b); }
void present_boot_integrity(Block &b) { boot_integrity(b); }
void present_management_device(Block &b) { management_device(b); }
void present_management_component(Block &b) { management_component(b); }
void present_threshold_data(Block &b) { threshold_data(b); }
void present_ipmi_device(Block &b) { ipmi_device(b); }
void present_power_supply(Block &b) { power_supply(b); }
void present_host_interface(Block &b) { host_interface(b); }
void present_tpm_device(Block &b) { tpm_device(b); }

} // namespace veltrac::dmi
