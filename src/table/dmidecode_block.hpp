// SPDX-License-Identifier: MIT
// One structure's block of the dmidecode layout as a presenter writes it,
// the helpers presenters of several families share, and the presenters, one
// a structure type, in the family files beside this one
// (dmidecode_identity.cpp, _board, _memory and _management).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/dmidecode.hpp"

namespace veltrac::dmi {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// One structure's block being written.
class Block {
public:
    Block(document::Out &out, const model::View &view, const model::Nodes &nodes,
          bool quiet = false)
        : out_(out), view_(view), fields_(nodes), quiet_(quiet) {}

    // Quiet output leaves out references to other structures (handles) and
    // the raw processor ID.
    bool quiet() const { return quiet_; }

    const model::View &view() const { return view_; }
    uint8_t length() const { return view_.length(); }
    // Whether the structure holds the `size` bytes at `offset`.
    bool has(size_t offset, size_t size = 1) const { return offset + size <= view_.length(); }
    // Whether the structure is at least `n` bytes long (the version gates).
    bool len(size_t n) const { return view_.length() >= n; }
    uint8_t u8(size_t offset) const { return view_.u8(offset); }
    uint16_t u16(size_t offset) const { return view_.u16(offset); }
    uint32_t u32(size_t offset) const { return view_.u32(offset); }
    uint64_t u64(size_t offset) const { return view_.u64(offset); }
    const model::Node *field(std::string_view key) const { return fields_.find(key); }
    // "\tlabel: " and the text of a derived field `n` (a composed text, or
    // the one line a group of parts reads as); false, with nothing written,
    // when `n` is absent, holds no text or is null (a bus address of all
    // ones is not applicable and shows no line).
    bool derived_line(std::string_view l, const model::Node *n) {
        if (n == nullptr || n->text == nullptr || n->kind == model::Kind::Null) return false;
        label(l);
        out_.put(n->text, n->size);
        end();
        return true;
    }

    // "\tlabel: " (depth tabs).
    void label(std::string_view text, int depth = 1) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(text);
        out_.put(": ", 2);
    }
    void text(std::string_view t) { out_.put(t); }
    void end() { out_.put('\n'); }
    void line(std::string_view l, std::string_view value, int depth = 1) {
        label(l, depth);
        text(value);
        end();
    }
    // A line with nothing after its label's colon: "\tlabel:".
    void heading(std::string_view l, int depth = 1) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(l);
        out_.put(":\n", 2);
    }
    // A bare line at `depth` tabs.
    void item(std::string_view t, int depth = 2) {
        for (int i = 0; i < depth; ++i) out_.put('\t');
        out_.put(t);
        out_.put('\n');
    }
    void decimal(uint64_t v) { out_.put_unsigned(v); }
    void hex(uint64_t v, int digits) {
        char *at = out_.room(16);
        for (int i = 0; i < digits; ++i) at[i] = kHexDigits[(v >> (4 * (digits - 1 - i))) & 0xF];
        out_.commit(static_cast<size_t>(digits));
    }
    void hex0x(uint64_t v, int digits) {
        out_.put("0x", 2);
        hex(v, digits);
    }

    // A string field.
    void str(std::string_view l, std::string_view key) {
        const model::Node *n = field(key);
        if (n == nullptr) return;
        label(l);
        put_string(out_, *n);
        end();
    }
    // The string at `offset` of the formatted area, as dmidecode shows it.
    void string_at(size_t offset) { string_number(u8(offset)); }
    void string_number(unsigned number) {
        if (number == 0) return text("Not Specified");
        const model::Found f = view_.find_string(number);
        if (!f.found) return text("<BAD INDEX>");
        model::Node n;
        n.kind = model::Kind::String;
        n.text = f.text;
        n.size = f.size;
        put_string(out_, n);
    }
    // dmidecode's name for code `code` of `enumeration`.
    void name(std::string_view enumeration, uint32_t code) {
        const char *n = name_of(enumeration, code);
        text(n != nullptr ? std::string_view(n) : std::string_view("<OUT OF SPEC>"));
    }
    // An enumeration field by key.
    void enumeration(std::string_view l, std::string_view key, std::string_view enumeration) {
        const model::Node *n = field(key);
        if (n == nullptr) return;
        label(l);
        name(enumeration, static_cast<uint32_t>(n->value));
        end();
    }
    // A handle at `offset`, with dmidecode's texts for the two reserved ones
    // where the field has them.
    void handle_at(std::string_view l, size_t offset, std::string_view fffe = {},
                   std::string_view ffff = {}) {
        if (!has(offset, 2) || quiet_) return;
        const uint16_t h = u16(offset);
        label(l);
        if (h == 0xFFFE && !fffe.empty()) {
            text(fffe);
        } else if (h == 0xFFFF && !ffff.empty()) {
            text(ffff);
        } else {
            hex0x(h, 4);
        }
        end();
    }

    // A size in units of 2^(10 * shift) bytes as dmidecode prints it: in
    // the largest unit that holds it, or in the next smaller one when that
    // unit's part is not zero (1536 MB rather than 1 GB).
    void memory_size(uint64_t value, int shift) {
        static constexpr std::string_view kUnits[] = {"bytes", "kB", "MB", "GB",
                                                      "TB",    "PB", "EB", "ZB"};
        uint16_t split[7] = {};
        int i = 0;
        for (; i < 7; ++i) split[i] = static_cast<uint16_t>((value >> (10 * i)) & 0x3FF);
        for (i = 6; i > 0 && split[i] == 0; --i) {
        }
        if (i > 0 && split[i - 1] != 0) {
            decimal(split[i] * uint64_t{1024} + split[i - 1]);
            --i;
        } else {
            decimal(split[i]);
        }
        text(" ");
        const size_t unit = static_cast<size_t>(i + shift);
        text(unit < std::size(kUnits) ? kUnits[unit] : std::string_view("?"));
    }

    // Bit names of `mask` (bits past the table unnamed), one a line at two
    // tabs, under "\tlabel:"; "label: None" when no named bit is set.
    template <size_t N>
    void bit_list(std::string_view l, uint64_t mask, const char *const (&names)[N]) {
        bool any = false;
        for (size_t b = 0; b < N; ++b)
            if (names[b] != nullptr && (mask >> b & 1) != 0) any = true;
        if (!any) return line(l, "None");
        heading(l);
        for (size_t b = 0; b < N; ++b)
            if (names[b] != nullptr && (mask >> b & 1) != 0) item(names[b]);
    }
    // The same on one line, names separated by blanks.
    template <size_t N>
    void bit_line(std::string_view l, uint64_t mask, const char *const (&names)[N]) {
        label(l);
        bool any = false;
        for (size_t b = 0; b < N; ++b) {
            if (names[b] == nullptr || (mask >> b & 1) == 0) continue;
            if (any) text(" ");
            text(names[b]);
            any = true;
        }
        if (!any) text("None");
        end();
    }

    document::Out &out() { return out_; }

private:
    document::Out &out_;
    const model::View &view_;
    Fields fields_;
    bool quiet_;
};

// The names of the bits set in `mask`, one a line at two tabs.
template <size_t N>
void bit_items(Block &b, uint64_t mask, const char *const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] != nullptr && (mask >> i & 1) != 0) b.item(names[i]);
}

// dmidecode's short name of structure type `type` ("Processor", "Cache"),
// as contained elements and group items name them.
std::string_view structure_type(uint8_t type);
// A UUID of 16 bytes at `offset`: "Not Present" for all ones, "Not
// Settable" for all zeros; `little`: the first three fields little-endian.
void uuid_value(Block &b, size_t offset, bool ones, bool zeros, bool little);
// Whether the structure's table stores UUIDs little-endian (SMBIOS 2.6 on).
bool little_endian_uuid(const Block &b);
// "\tlabel: " and a size qword: "Unknown" for all ones, "None" for 0.
void qword_size(Block &b, std::string_view label, size_t offset);
// "\tlabel: " and the string whose number is at `offset`.
void labelled_string(Block &b, std::string_view label, size_t offset);
// The processor family (type 4) with dmidecode's readings of the codes
// early documents gave two families.
void processor_family(Block &b);

// identity
void present_bios(Block &b);
void present_system(Block &b);
void present_oem_strings(Block &b);
void present_configuration_options(Block &b);
void present_bios_language(Block &b);
void present_boot_information(Block &b);
void present_additional_information(Block &b);
void present_firmware_inventory(Block &b);
// board
void present_base_board(Block &b);
void present_chassis(Block &b);
void present_port_connector(Block &b);
void present_system_slot(Block &b);
void present_onboard_devices(Block &b);
void present_group_associations(Block &b);
void present_onboard_device_extended(Block &b);
// memory
void present_processor(Block &b);
void present_memory_controller(Block &b);
void present_memory_module(Block &b);
void present_cache(Block &b);
void present_memory_array(Block &b);
void present_memory_device(Block &b);
void present_memory_error(Block &b);
void present_array_mapped_address(Block &b);
void present_device_mapped_address(Block &b);
void present_memory_channel(Block &b);
// management
void present_event_log(Block &b);
void present_pointing_device(Block &b);
void present_portable_battery(Block &b);
void present_system_reset(Block &b);
void present_hardware_security(Block &b);
void present_power_controls(Block &b);
void present_voltage_probe(Block &b);
void present_cooling_device(Block &b);
void present_temperature_probe(Block &b);
void present_current_probe(Block &b);
void present_remote_access(Block &b);
void present_boot_integrity(Block &b);
void present_management_device(Block &b);
void present_management_component(Block &b);
void present_threshold_data(Block &b);
void present_ipmi_device(Block &b);
void present_power_supply(Block &b);
void present_host_interface(Block &b);
void present_tpm_device(Block &b);

} // namespace veltrac::dmi
