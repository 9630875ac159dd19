// SPDX-License-Identifier: MIT
// Processor Additional Information (type 44, added in SMBIOS 3.3):
// architecture-specific data of one processor, referring to its type 4
// structure.

#include <algorithm>

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// The architecture of the processor-specific block.
constexpr model::Name kArchitectures[] = {
    nullptr,
    "IA32 (x86)",
    "x64 (x86-64, Intel64, AMD64, EM64T)",
    "Intel Itanium architecture",
    "32-bit ARM (Aarch32)",
    "64-bit ARM (Aarch64)",
    "32-bit RISC-V (RV32)",
    "64-bit RISC-V (RV64)",
    "128-bit RISC-V (RV128)",
    "32-bit LoongArch (LoongArch32)",
    "64-bit LoongArch (LoongArch64)",
};

} // namespace

void describe_type44(model::Decoder &d) {
    d.handle(0x04, "referenced_handle", "Referenced Handle");
    // The block at 0x06: its length, the architecture, then that many bytes
    // of data whose layout each architecture defines. The data holds the
    // bytes the structure has, however many the block length claims.
    if (!d.has(0x06, 2)) return;
    d.begin_group("processor_specific_block", "Processor-Specific Block");
    const uint8_t size = d.u8(0x06);
    d.put_integer("block_length", "Block Length", size);
    d.put_enum("processor_type", "Processor Type", d.u8(0x07), model::enum_table(kArchitectures));
    const size_t held = std::min<size_t>(size, d.length() - size_t{8});
    d.put_bytes("processor_specific_data", "Processor-Specific Data", d.view().data() + 8, held);
    d.end();
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType44Descriptor{
    .type = 44,
    .name = "Processor Additional Information",
    .describe = describe_type44,
    .legacy = decode_callback(),
};

} // namespace veltrac
