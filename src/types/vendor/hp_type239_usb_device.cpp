// SPDX-License-Identifier: MIT
// HP/HPE USB Device Correlation Record (HP type 239, ProLiant Gen9 and
// later): a USB device behind a port (a type 238 record), its USB identity
// and the names the BIOS shows for it.

#include "types/vendor/vendor.hpp"

namespace veltrac {

namespace {

// Emits a USB device's identity, capacity and names, mostly straight from their offsets. The
// exception is the class, subclass and protocol at 0x0A to 0x0C, which are decoded together
// because the class decides how the other two read. Mass storage and hubs of subclass 0 get names
// from the tables, while other combinations keep raw hex codes.
constexpr model::Name kSdCard[] = {"Empty", "Present"};
constexpr model::EnumEntry kClasses[] = {{0x08, "Mass Storage"}, {0x09, "HUB"}};
constexpr model::Name kMassStorageSubclasses[] = {
    "SCSI command set not reported",
    "RBC",
    "ATAPI",
    "Obsolete",
    "UFI",
    "Obsolete",
    "SCSI",
    "LSD FS",
    "IEEE 1667",
};
constexpr model::EnumEntry kMassStorageSubclassesPast[] = {{0x09, "Reserved", 0xFE},
                                                           {0xFF, "Vendor Specific"}};
constexpr model::Name kMassStorageProtocols[] = {
    "CBI w/ completion interrupt",
    "CBI w/o completion interrupt",
    "Obsolete",
};
// These ranges leave no gap from 0x03 to 0xFF, so a code added here must split the Reserved range
// around it.
constexpr model::EnumEntry kMassStorageProtocolsPast[] = {
    {0x03, "Reserved", 0x4F}, {0x50, "Bulk-Only"},      {0x51, "Reserved", 0x61}, {0x62, "UAS"},
    {0x63, "Reserved", 0xFE}, {0xFF, "Vendor Specific"}};
constexpr model::Name kHubProtocols[] = {"Full Speed", "Hi-Speed w/ single TT",
                                         "Hi-Speed w/ multiple TT"};
constexpr model::EnumEntry kHubProtocolsPast[] = {{0x03, "Reserved", 0xFF}};

void describe_fields(model::Decoder &d) {
    d.handle(0x04, "associated_handle", "Associated Handle");
    d.integer(0x06, 2, "usb_vendor_id", "USB Vendor ID", model::Unit::Hex);
    vendor::bit_as(d, d.u16(0x08), 0, "embedded_sd_card", "Embedded SD Card",
                   model::enum_table(kSdCard));
    // The class, subclass and protocol, named for the classes HP's BIOS
    // boots from: mass storage and hubs.
    const uint8_t usb_class = d.u8(0x0A);
    const uint8_t subclass = d.u8(0x0B);
    // One protocol code reads differently by class: 0x01 is "CBI w/o completion interrupt" here
    // and "Hi-Speed w/ single TT" for a hub.
    if (usb_class == 0x08) {
        d.put_enum("usb_class", "USB Class", usb_class, model::enum_table(kClasses));
        d.put_enum("usb_subclass", "USB SubClass", subclass,
                   model::enum_table(kMassStorageSubclasses, kMassStorageSubclassesPast));
        d.put_enum("usb_protocol", "USB Protocol", d.u8(0x0C),
                   model::enum_table(kMassStorageProtocols, kMassStorageProtocolsPast));
    } else if (usb_class == 0x09 && subclass == 0x00) {
        d.put_enum("usb_class", "USB Class", usb_class, model::enum_table(kClasses));
        d.put_enum("usb_protocol", "USB Protocol", d.u8(0x0C),
                   model::enum_table(kHubProtocols, kHubProtocolsPast));
    } else {
        d.put_enum("usb_class", "USB Class", usb_class, model::enum_table(kClasses));
        // The raw numbers go under keys of their own, ending in _code, apart from the named
        // values. A hub with a nonzero subclass lands here too.
        d.integer(0x0B, 1, "usb_subclass_code", "USB SubClass", model::Unit::Hex);
        d.integer(0x0C, 1, "usb_protocol_code", "USB Protocol", model::Unit::Hex);
    }
    d.integer(0x0D, 2, "usb_product_id", "USB Product ID", model::Unit::Hex);
    // The dword counts units of 2^20 bytes: 4096 becomes 4294967296. It is widened before the
    // shift, since that result no longer fits in 32 bits. Zero leaves the field out.
    if (d.u32(0x0F) != 0) d.put_size("usb_capacity", "USB Capacity", uint64_t{d.u32(0x0F)} << 20);
    d.string(0x13, "uefi_device_path", "UEFI Device Path");
    d.string(0x14, "uefi_device_name", "UEFI Device Name");
    d.string(0x15, "device_name", "Device Name");
    d.string(0x16, "device_location", "Device Location");
}

bool accepts(const model::View &view) {
    return vendor::generation_of(view) >= vendor::Generation::G9;
}

} // namespace

// The last byte describe_fields names is 0x16, so a min_length of 0x17 spans the whole layout, and
// the function has no length checks of its own.
extern constexpr TypeDescriptor kVendorHpType239Descriptor{
    .type = 239,
    .vendor = "HP/HPE",
    .name = "USB Device Correlation Record",
    .describe = describe_fields,
    .legacy = decode_callback(),
    .min_length = 0x17,
    .prefixed = true,
    .accepts = accepts,
};

} // namespace veltrac
