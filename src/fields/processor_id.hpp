// SPDX-License-Identifier: MIT
// How a processor's eight Processor ID bytes (type 4, offset 0x08) read: the
// family code alone says which CPUID (or identifier) layout they hold,
// whoever the manufacturer string names. The processor's own fields read it
// (type 4), and so does the vendor reader when a table opens: HP's processor
// records carry the same signatures.
#pragma once

#include <cstdint>

namespace veltrac {

enum class IdStyle : uint8_t { None, I386, I486, Intel, Amd, Arm, LoongArch };

// The layout of a family code (the byte at 0x06, or the word at 0x28 when
// the byte is 0xFE); families outside these ranges (RISC-V among them) give
// none.
constexpr IdStyle family_id_style(uint32_t family) {
    struct StyleRange {
        uint16_t first;
        uint16_t last;
        IdStyle style;
    };
    constexpr StyleRange kIdStyles[] = {
        {0x05, 0x05, IdStyle::I386},          {0x06, 0x06, IdStyle::I486},
        {0x0B, 0x15, IdStyle::Intel},         {0x18, 0x1D, IdStyle::Amd},
        {0x1F, 0x1F, IdStyle::Amd},           {0x28, 0x2F, IdStyle::Intel},
        {0x38, 0x3F, IdStyle::Amd},           {0x46, 0x4F, IdStyle::Amd},
        {0x66, 0x6B, IdStyle::Amd},           {0x83, 0x8F, IdStyle::Amd},
        {0xA1, 0xB3, IdStyle::Intel},         {0xB5, 0xB5, IdStyle::Intel},
        {0xB6, 0xB7, IdStyle::Amd},           {0xB9, 0xC7, IdStyle::Intel},
        {0xCD, 0xCF, IdStyle::Intel},         {0xD2, 0xDB, IdStyle::Intel},
        {0xDD, 0xE0, IdStyle::Intel},         {0xE4, 0xEF, IdStyle::Amd},
        {0x0100, 0x0102, IdStyle::Arm},       {0x0118, 0x0119, IdStyle::Arm},
        {0x0258, 0x0262, IdStyle::LoongArch}, {0x026C, 0x0271, IdStyle::LoongArch},
    };
    for (const StyleRange &r : kIdStyles)
        if (family >= r.first && family <= r.last) return r.style;
    return IdStyle::None;
}

} // namespace veltrac
