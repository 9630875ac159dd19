// SPDX-License-Identifier: MIT
// HP/HPE Trusted Module (TPM or TCM) Status (HP type 224): whether the
// trusted module is there and enabled, what kind it is and which chip.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

// Unpacks a few status bytes whose bits hold several small fields each, and stops early when the
// rest would mean nothing. The low two bits of the byte at 0x04 steer describe_fields: an absent
// module ends the record there, and a disabled one adds a reason. Each field is masked and shifted
// out before its table lookup, so the tables need only cover the width of their field.
constexpr model::Name kStatus[] = {"Not Present", "Present/Enabled", "Present/Disabled",
                                   "Reserved"};
constexpr model::Name kDisableReasons[] = {"Not Specified", "User Disabled", "Error Condition",
                                           "Reserved"};
constexpr model::Name kErrorConditions[] = {"Not Specified", "Self-Test"};
// The range ends at 0x0F because the field is four bits wide; the module type below is cut the
// same way.
constexpr model::EnumEntry kErrorConditionsPast[] = {{0x02, "Reserved", 0x0F}};
constexpr model::Name kModuleTypes[] = {"Not Specified", "TPM 1.2", "TPM 2.0", "Intel PTT fTPM"};
constexpr model::EnumEntry kModuleTypesPast[] = {{0x04, "Reserved", 0x0F}};
constexpr model::Name kAttributes[] = {"Not Specified", "Pluggable and Optional",
                                       "Pluggable but Standard", "Soldered Down on System Board"};
constexpr model::Name kFips[] = {"Not Specified", "Not FIPS Certified", "FIPS Certified",
                                 "Reserved"};
constexpr model::Name kChips[] = {
    "None",
    "STMicroGen10 TPM",
    "Intel firmware TPM (PTT)",
    "Nationz TPM",
    "STMicroGen10 Plus TPM",
    "STMicroGen11 TPM",
    "STMicroGen12 TPM",
};
constexpr model::EnumEntry kChipsPast[] = {{0x07, "Reserved", 0xFF}};

void describe_fields(model::Decoder &d) {
    const uint8_t status = d.u8(0x04);
    d.put_enum("status", "Status", status & 0x3, model::enum_table(kStatus));
    // Nothing more is known of a module that is not there.
    if ((status & 0x3) == 0) return;
    // These flags share the status byte: 0x05 reads as Present/Enabled with measuring on and
    // hidden off.
    d.put_boolean("option_rom_measuring", "Option ROM Measuring", (status & 0x4) != 0);
    d.put_boolean("hidden", "Hidden", (status & 0x8) != 0);
    // The fields up to the handle at 0x08 end at 0x09, and min_length promises only the status
    // byte, so a shorter record stops here.
    if (d.length() < 0x0A) return;
    const uint8_t extended = d.u8(0x05);
    if ((status & 0x3) == 2) {
        d.put_enum("disable_reason", "Disable Reason", extended & 0x3,
                   model::enum_table(kDisableReasons));
        // The condition is shown only for reason 2: an extended byte of 0x06 gives Error
        // Condition, then 0x06 >> 2 = 1, Self-Test.
        if ((extended & 0x3) == 2)
            d.put_enum("error_condition", "Error Condition", (extended >> 2) & 0xF,
                       model::enum_table(kErrorConditions, kErrorConditionsPast));
    }
    const uint8_t type = d.u8(0x06);
    // A byte of 0x12 reads as TPM 2.0 with the standard algorithm supported.
    d.put_enum("module_type", "Type", type & 0xF,
               model::enum_table(kModuleTypes, kModuleTypesPast));
    d.put_boolean("standard_algorithm_supported", "Standard Algorithm Supported",
                  (type & 0x10) != 0);
    d.put_boolean("chinese_algorithm_supported", "Chinese Algorithm Supported", (type & 0x20) != 0);
    const uint8_t attributes = d.u8(0x07);
    d.put_enum("module_attributes", "Trusted Module Attributes", attributes & 0x3,
               model::enum_table(kAttributes));
    // Bits 2 and 3 of the same byte: 0x0B gives Soldered Down on System Board and FIPS Certified.
    d.put_enum("fips_certification", "FIPS Certification", (attributes >> 2) & 0x3,
               model::enum_table(kFips));
    d.handle(0x08, "associated_handle", "Associated Handle");
    // A word whose low byte names the chip.
    if (d.has(0x0A, 2))
        d.put_enum("chip_identifier", "Chip Identifier", d.u8(0x0A),
                   model::enum_table(kChips, kChipsPast));
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType224Descriptor{
    .type = 224,
    .vendor = "HP/HPE",
    .name = "Trusted Module (TPM or TCM) Status",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x05,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
