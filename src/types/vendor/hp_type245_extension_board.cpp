// SPDX-License-Identifier: MIT
// HP/HPE ProLiant Extension Board Inventory Record (HP type 245): an
// extension board (a PCIe riser), its position and its programmable logic.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kBoardTypes[] = {"PCIe Riser"};
constexpr model::Name kPositions[] = {
    "Reserved", "Primary",  "Secondary", "Tertiary", "Quaternary", "Reserved",
    "Reserved", "Reserved", "Reserved",  "Reserved", "Front",
};
constexpr model::EnumEntry kPositionsPast[] = {{0x0B, "Reserved", 0xFF}};

void describe_fields(model::Decoder &d) {
    d.enumeration(0x04, 1, "board_type", "Board Type", model::enum_table(kBoardTypes));
    // Only a riser's layout is known.
    if (d.u8(0x04) != 0 || d.length() < 0x09) return;
    d.enumeration(0x05, 1, "riser_position", "Riser Position",
                  model::enum_table(kPositions, kPositionsPast));
    d.integer(0x06, 1, "riser_id", "Riser ID");
    // 0: no CPLD. Bit 7 marks a release ("B.") version.
    if (const uint8_t cpld = d.u8(0x07); cpld != 0) {
        constexpr char kHex[] = "0123456789ABCDEF";
        const bool release = (cpld & 0x80) != 0;
        char *text = d.scratch(6);
        size_t n = 0;
        if (release) {
            text[n++] = 'B';
            text[n++] = '.';
        }
        text[n++] = '0';
        text[n++] = 'x';
        text[n++] = kHex[(cpld >> 4) & 0x7];
        text[n++] = kHex[cpld & 0xF];
        d.put_text("cpld_version", "CPLD Version", {text, n});
    }
    d.string(0x08, "riser_name", "Riser Name");
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType245Descriptor{
    .type = 245,
    .vendor = "HP/HPE",
    .name = "ProLiant Extension Board Inventory Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x05,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
