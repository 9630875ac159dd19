// SPDX-License-Identifier: MIT
// System Information (type 1): who made the machine, what it is, its
// serial number and UUID, and the event that woke it.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// The UUID as the bytes 0x17 down to 0x08: two groups of 16 hexadecimal
// digits, leading zeros kept, so every UUID has its own text.
void put_uuid(char (&field)[64], const Structure &s, size_t offset) {
    const uint64_t low = s.u64(offset);
    const uint64_t high = s.u64(offset + 8);
    if (low == UINT64_MAX && high == UINT64_MAX) {
        put_text(field, "UUID is currently not present");
    } else if (low == 0 && high == 0) {
        put_text(field, "UUID is not present in the system");
    } else {
        put_format(field, "%016llx%016llx", static_cast<unsigned long long>(high),
                   static_cast<unsigned long long>(low));
    }
}

} // namespace

void fill_type1(const Structure &s, Type1Record &r) {
    string_field(s, 0x04, r.Manufacturer, Absent::NotAvailableLookedUp);
    string_field(s, 0x05, r.ProductName, Absent::NotAvailableLookedUp);
    string_field(s, 0x06, r.Version, Absent::NotAvailableLookedUp);
    string_field(s, 0x07, r.SerialNo, Absent::NotAvailableLookedUp);
    if (s.has(0x08)) put_uuid(r.UUID, s, 0x08); // 16 bytes, 0x08 to 0x17
    if (s.has(0x18))
        put_text(r.WakeUpType, code_itself(SystemWakeUpType, s.u8(0x18), Missing::Empty));
    string_field(s, 0x19, r.SKUNo, Absent::NotAvailableLookedUp);
    string_field(s, 0x1A, r.Family, Absent::NotAvailableLookedUp);
}

void format_type1(const Type1Record &r, Xml &out) {
    out.put(
        "<SystemInformation>\t\t<Manufacturer>%s</Manufacturer>\t\t<ProductName>%s</ProductName>"
        "\t\t<Version>%s</Version>\t\t<SerialNo>%s</SerialNo>\t\t<UUID>%s</UUID>"
        "\t\t<WakeUpType>%s</WakeUpType>\t\t<SKUNo>%s</SKUNo>\t\t<Family>%s</Family>"
        "\t\t</SystemInformation>\n",
        esc(r.Manufacturer), esc(r.ProductName), esc(r.Version), esc(r.SerialNo), plain(r.UUID),
        plain(r.WakeUpType), esc(r.SKUNo), esc(r.Family));
}

namespace {

// Wake-up types (added in SMBIOS 2.1); code 0 is reserved.
constexpr model::Name kWakeUpTypes[] = {
    nullptr,      "Other",        "Unknown",  "APM Timer",         "Modem Ring",
    "LAN Remote", "Power Switch", "PCI PME#", "AC Power Restored",
};

} // namespace

void describe_type1(model::Decoder &d) {
    d.string(0x04, "manufacturer", "Manufacturer");
    d.string(0x05, "product_name", "Product Name");
    d.string(0x06, "version", "Version");
    d.string(0x07, "serial_number", "Serial Number");
    d.uuid(0x08, "uuid", "UUID"); // added in SMBIOS 2.1
    d.enumeration(0x18, 1, "wake_up_type", "Wake-up Type", model::enum_table(kWakeUpTypes));
    d.string(0x19, "sku_number", "SKU Number"); // added in SMBIOS 2.4
    d.string(0x1A, "family", "Family");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(1)

namespace veltrac {

extern constexpr TypeDescriptor kType1Descriptor{
    .type = 1,
    .name = "System Information",
    .describe = describe_type1,
    .legacy = builtin<Type1Record, fill_type1, format_type1>(8),
};

} // namespace veltrac
