// SPDX-License-Identifier: MIT
// HP/HPE ProLiant CPU Microcode Patch Support Info (HP type 199, ProLiant Gen9
// and later): the microcode patches the BIOS carries, one 12-byte record for
// each processor signature it supports.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// A processor signature (CPUID leaf 1 EAX) in the processor's own style.
void signature(model::Decoder &d, uint32_t eax) {
    const vendor::CpuidStyle style = vendor::cpuid_style_of(d.view());
    if (style == vendor::CpuidStyle::None) return;
    d.begin_group("signature", "CPU ID");
    const uint32_t base_family = (eax >> 8) & 0xF;
    const uint32_t base_model = (eax >> 4) & 0xF;
    const uint32_t ext_family = (eax >> 20) & 0xFF;
    const uint32_t ext_model = (eax >> 16) & 0xF;
    if (style == vendor::CpuidStyle::Intel) {
        d.put_integer("type", "Type", (eax >> 12) & 0x3);
        d.put_integer("family", "Family", base_family + ext_family);
        d.put_integer("model", "Model", base_model + (ext_model << 4));
    } else {
        // AMD adds the extended fields to family 0xF alone.
        const bool extended = base_family == 0xF;
        d.put_integer("family", "Family", extended ? base_family + ext_family : base_family);
        d.put_integer("model", "Model", extended ? base_model | (ext_model << 4) : base_model);
    }
    d.put_integer("stepping", "Stepping", eax & 0xF);
    d.end();
}

void describe_fields(model::Decoder &d) {
    d.begin_list("patches", "Microcode Patches");
    for (size_t at = 0x04; at + 12 <= d.length(); at += 12) {
        d.begin_group(nullptr, "Patch");
        uint32_t cpu_id = d.u32(at + 8);
        // AMD's records leave the base family (0xF) out of the signature.
        if (vendor::cpuid_style_of(d.view()) == vendor::CpuidStyle::Amd)
            cpu_id = ((cpu_id & 0xFFF00) << 8) | 0xF00 | (cpu_id & 0xFF);
        d.put_integer("cpu_id", "CPU ID Value", cpu_id, model::Unit::Hex);
        signature(d, cpu_id);
        // The date is stored as hex digits: 0x05152019 is 2019-05-15.
        const uint32_t date = d.u32(at + 4);
        char *text = d.scratch(10);
        const unsigned nibbles[] = {12, 8, 4, 0, 99, 28, 24, 99, 20, 16};
        for (size_t i = 0; i < 10; ++i)
            text[i] = nibbles[i] == 99 ? '-' : kHex[(date >> nibbles[i]) & 0xF];
        d.put_text("date", "Date", {text, 10});
        d.integer(at, 4, "patch", "Patch", model::Unit::Hex);
        d.end();
    }
    d.end();
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G9;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType199Descriptor{
    .type = 199,
    .vendor = "HP/HPE",
    .name = "ProLiant CPU Microcode Patch Support Info",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x04,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
