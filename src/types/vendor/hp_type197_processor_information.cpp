// SPDX-License-Identifier: MIT
// HP/HPE Processor Specific Information (HP type 197): one record per
// processor socket, tied to its Processor Information (type 4).

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.integer(0x06, 1, "apic_id", "APIC ID");
    const uint8_t status = d.u8(0x07);
    d.put_boolean("bsp", "BSP", (status & 0x1) != 0);
    d.put_boolean("x2apic", "x2APIC", (status & 0x2) != 0);
    d.put_boolean("advanced_thermal_margining", "Advanced Thermal Margining", (status & 0x4) != 0);
    // 0xFF: the processor sits in no slot (socket).
    if (d.u8(0x08) != 0xFF) d.integer(0x08, 1, "physical_slot", "Physical Slot");
    if (d.u8(0x09) != 0xFF) d.integer(0x09, 1, "physical_socket", "Physical Socket");
    if (d.has(0x0A, 2) && d.u16(0x0A) != 0)
        d.put_integer("maximum_power_mw", "Maximum Power", d.u16(0x0A) * 1000ull,
                      model::Unit::Milliwatts);
    // The x2APIC ID means something only in x2APIC mode.
    if (d.has(0x0C, 4) && (status & 0x2) != 0)
        d.integer(0x0C, 4, "x2apic_id", "x2APIC ID", model::Unit::Hex);
    if (d.has(0x10, 8) && d.u64(0x10) != 0) d.integer(0x10, 8, "uuid", "UUID", model::Unit::Hex);
    if (d.has(0x18, 2) && d.u16(0x18) != 0)
        d.integer(0x18, 2, "interconnect_speed_mts", "Interconnect Speed", model::Unit::MTs);
    // Intel's QDF or S-Spec code: six characters, blanks dropped.
    if (d.has(0x1A, 6) && vendor::cpuid_style_of(d.view()) == vendor::CpuidStyle::Intel) {
        char *text = d.scratch(6);
        size_t n = 0;
        bool printable = true;
        for (size_t i = 0; i < 6; ++i) {
            const uint8_t c = d.u8(0x1A + i);
            printable = printable && c >= 0x20 && c <= 0x7E;
            if (c != ' ') text[n++] = static_cast<char>(c);
        }
        if (printable) d.put_text("qdf_s_spec", "QDF/S-SPEC", {text, n});
    }
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType197Descriptor{
    .type = 197,
    .vendor = "HP/HPE",
    .name = "Processor Specific Information",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x0A,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
