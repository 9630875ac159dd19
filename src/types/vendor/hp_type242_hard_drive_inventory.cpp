// SPDX-License-Identifier: MIT
// HP/HPE ProLiant Hard Drive Inventory Record (HP type 242, ProLiant Gen10
// and later): a drive behind a controller (a type 203 record): its kind,
// identity, size, health and speeds.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

constexpr model::Name kDriveTypes[] = {
    "Undetermined", "NVMe SSD", "SATA", "SAS", "SATA SSD", "NVMe Manged by VROC/VMD",
};
constexpr model::EnumEntry kDriveTypesPast[] = {{0x06, "Reserved", 0xFF}};
constexpr model::Name kFormFactors[] = {
    "Reserved",
    "Reserved",
    "3.5\" form factor",
    "2.5\" form factor",
    "1.8\" form factor",
    "Less than 1.8\" form factor",
    "mSATA",
    "M.2",
    "MicroSSD",
    "CFast",
};
constexpr model::EnumEntry kFormFactorsPast[] = {
    {0x0A, "Reserved", 0x1F}, {0x20, "EDSFF Unknown"},  {0x21, "EDSFF 1U Short"},
    {0x22, "EDSFF 1U Long"},  {0x23, "EDSFF E3 Short"}, {0x24, "EDSFF E3 Long"},
    {0x25, "Reserved", 0xFF},
};
constexpr model::Name kHealth[] = {"OK", "Warning", "Critical"};
constexpr model::EnumEntry kHealthPast[] = {{0x03, "Reserved", 0xFE}, {0xFF, "Unknown"}};
constexpr model::Name kEncryption[] = {"Not Encrypted", "Encrypted", "Unknown", "Not Supported"};
constexpr model::EnumEntry kEncryptionPast[] = {{0x04, "Reserved", 0xFF}};

// Speeds in Gbit/s; 0 is not known.
void speed(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    if (d.u16(offset) == 0) return d.put_null(key, label, "Unknown");
    d.integer(offset, 2, key, label);
}

void describe_fields(model::Decoder &d) {
    // The record grew from 0x2C bytes to 0x3E, with a 64-bit capacity.
    const bool extended = d.length() >= 0x3E;
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.enumeration(0x06, 1, "hard_drive_type", "Hard Drive Type",
                  model::enum_table(kDriveTypes, kDriveTypesPast));
    // A SATA WWID or an NVMe IEEE extended unique ID.
    d.integer(0x07, 8, "id", "ID", model::Unit::Hex);
    if (!extended) d.put_size("capacity", "Capacity", uint64_t{d.u32(0x0F)} << 20);
    // 16 bytes of power-on hours, of which the low eight are used.
    d.integer(0x13, 8, "power_on_hours", "Poweron");
    if (d.u8(0x24) == 0) {
        d.put_null("power_wattage_mw", "Power Wattage", "Unknown");
    } else {
        d.put_integer("power_wattage_mw", "Power Wattage", d.u8(0x24) * 1000ull,
                      model::Unit::Milliwatts);
    }
    d.enumeration(0x25, 1, "form_factor", "Form Factor",
                  model::enum_table(kFormFactors, kFormFactorsPast));
    d.enumeration(0x26, 1, "health_status", "Health Status",
                  model::enum_table(kHealth, kHealthPast));
    d.string(0x27, "serial_number", "Serial Number");
    d.string(0x28, "model_number", "Model Number");
    d.string(0x29, "firmware_revision", "Firmware Revision");
    d.string(0x2A, "location", "Location");
    d.enumeration(0x2B, 1, "encryption_status", "Encryption Status",
                  model::enum_table(kEncryption, kEncryptionPast));
    if (!extended) return;
    d.put_size("capacity", "Capacity", d.u64(0x2C));
    d.integer(0x34, 4, "block_size_bytes", "Block Size");
    // 0: not reported; 1: a drive that does not rotate (an SSD).
    d.integer(0x38, 2, "rotational_speed_rpm", "Rotational Speed", model::Unit::Rpm,
              {{0, "Not Reported"}, {1, "Not Rotating"}});
    speed(d, 0x3A, "negotiated_speed_gbits", "Negotiated Speed");
    speed(d, 0x3C, "capable_speed_gbits", "Capable Speed");
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G10;
}

} // namespace

extern constexpr TypeDescriptor kVendorHpType242Descriptor{
    .type = 242,
    .vendor = "HP/HPE",
    .name = "ProLiant Hard Drive Inventory Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x2C,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
