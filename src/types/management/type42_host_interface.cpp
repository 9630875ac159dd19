// SPDX-License-Identifier: MIT
// Management Controller Host Interface (type 42): how the host reaches the
// management controller, with its protocol records.

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// Interface types, complete to SMBIOS 3.9: 0x00 to 0x3F are the MCTP host
// interface types of DSP0239, 0x40 the network host interface of DSP0270.
constexpr model::Name kInterfaceTypes[] = {
    nullptr,
    nullptr,
    "KCS: Keyboard Controller Style",
    "8250 UART Register Compatible",
    "16450 UART Register Compatible",
    "16550/16550A UART Register Compatible",
    "16650/16650A UART Register Compatible",
    "16750/16750A UART Register Compatible",
    "16850/16850A UART Register Compatible",
    "I2C/SMBus",
    "I3C",
    "PCIe VDM",
    "MMBI",
    "PCC",
    "UCIe",
    "USB",
};
constexpr model::EnumEntry kOtherInterfaceTypes[] = {
    {0x40, "Network Host Interface"},
    {0xF0, "OEM-defined"},
};

constexpr uint8_t kNetworkHostInterface = 0x40;

// The device type that opens a network host interface's data (DSP0270).
constexpr model::Name kNetworkDeviceTypes[] = {
    nullptr,
    nullptr,
    "USB Network Interface",
    "PCI/PCIe Network Interface",
    "USB Network Interface v2",
    "PCI/PCIe Network Interface v2",
};
constexpr model::EnumEntry kOemNetworkDeviceTypes[] = {{0x80, "OEM", 0xFF}};

constexpr model::Name kProtocolTypes[] = {
    nullptr, nullptr, "IPMI", "MCTP", "Redfish over IP",
};
constexpr model::EnumEntry kOemProtocolTypes[] = {{0xF0, "OEM-defined"}};

constexpr uint8_t kPciNetworkInterface = 0x03;
constexpr uint8_t kUsbNetworkInterface = 0x02;
constexpr uint8_t kRedfishOverIp = 0x04;

// How the host's and the Redfish service's addresses are assigned (DSP0270).
constexpr model::Name kIpAssignmentTypes[] = {
    "Unknown", "Static", "DHCP", "AutoConfigure", "HostSelected",
};

constexpr uint8_t kIpv4 = 0x01;
constexpr uint8_t kIpv6 = 0x02;
constexpr model::Name kIpAddressFormats[] = {"Unknown", "IPv4", "IPv6"};

// The 16 bytes of an address field at `offset` in the text form of its
// format: dotted IPv4 from the first four bytes, or IPv6 with its longest
// run of two or more zero groups written "::" (RFC 5952). Null for an
// unknown format.
void ip_address(model::Decoder &d, size_t offset, uint8_t format, model::Name key,
                model::Name label) {
    if (format != kIpv4 && format != kIpv6) return d.put_null(key, label, "Unknown");
    char text[48];
    if (format == kIpv4) {
        put_format(text, "%u.%u.%u.%u", d.u8(offset), d.u8(offset + 1), d.u8(offset + 2),
                   d.u8(offset + 3));
        return d.put_text(key, label, d.keep(text));
    }
    uint16_t groups[8];
    for (size_t g = 0; g < 8; ++g)
        groups[g] = static_cast<uint16_t>(d.u8(offset + 2 * g) << 8 | d.u8(offset + 2 * g + 1));
    size_t run_at = 8, run = 0;
    for (size_t g = 0; g < 8;) {
        size_t n = 0;
        while (g + n < 8 && groups[g + n] == 0) ++n;
        if (n > run && n >= 2) {
            run_at = g;
            run = n;
        }
        g += n == 0 ? 1 : n;
    }
    // At most eight groups of four digits and seven colons: 39 bytes.
    static constexpr char kDigits[] = "0123456789abcdef";
    size_t at = 0;
    for (size_t g = 0; g < 8; ++g) {
        if (g == run_at) {
            text[at++] = ':';
            text[at++] = ':';
            g += run - 1;
            continue;
        }
        if (g != 0 && g != run_at + run) text[at++] = ':';
        bool digits = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned digit = (groups[g] >> shift) & 0xF;
            if (digit == 0 && !digits && shift != 0) continue;
            digits = true;
            text[at++] = kDigits[digit];
        }
    }
    text[at] = '\0';
    d.put_text(key, label, d.keep(text));
}

// A variable part of `size` bytes at `offset`: null when it is empty, the
// bytes that lie inside the structure otherwise, nothing when none do.
void data(model::Decoder &d, size_t offset, size_t size, model::Name key, model::Name label) {
    if (size == 0) return d.put_null(key, label, "None");
    const size_t inside = d.length() > offset ? d.length() - offset : 0;
    if (inside == 0) return;
    d.put_bytes(key, label, d.view().data() + offset, size < inside ? size : inside);
}

// A Redfish over IP record's data (DSP0270), `p` bytes at `offset`: the
// service's UUID, how the host's address and the service's are assigned,
// both addresses and masks, the service's port, VLAN and host name. Each
// field is read only when the record holds it whole.
void redfish_over_ip(model::Decoder &d, size_t offset, size_t p) {
    const auto held = [p](size_t at, size_t size) { return at + size <= p; };
    d.begin_group("redfish_over_ip", "Redfish over IP");
    if (held(0, 16)) d.uuid(offset, "service_uuid", "Service UUID", false);
    const model::EnumTable assignments = model::enum_table(kIpAssignmentTypes);
    const model::EnumTable formats = model::enum_table(kIpAddressFormats);
    // The host's address at 16, the service's at 50: a type, a format, an
    // address and a mask of 16 bytes each.
    const struct {
        size_t at;
        model::Name type_key, type_label, format_key, format_label, address_key, address_label,
            mask_key, mask_label;
    } sides[] = {
        {16, "host_ip_assignment_type", "Host IP Assignment Type", "host_ip_address_format",
         "Host IP Address Format", "host_ip_address", "Host IP Address", "host_ip_mask",
         "Host IP Mask"},
        {50, "redfish_service_ip_discovery_type", "Redfish Service IP Discovery Type",
         "redfish_service_ip_address_format", "Redfish Service IP Address Format",
         "redfish_service_ip_address", "Redfish Service IP Address", "redfish_service_ip_mask",
         "Redfish Service IP Mask"},
    };
    for (const auto &side : sides) {
        if (!held(side.at, 2)) break;
        d.put_enum(side.type_key, side.type_label, d.u8(offset + side.at), assignments);
        const uint8_t format = d.u8(offset + side.at + 1);
        d.put_enum(side.format_key, side.format_label, format, formats);
        if (held(side.at + 2, 16))
            ip_address(d, offset + side.at + 2, format, side.address_key, side.address_label);
        if (held(side.at + 18, 16))
            ip_address(d, offset + side.at + 18, format, side.mask_key, side.mask_label);
    }
    if (held(84, 2))
        d.put_integer("redfish_service_ip_port", "Redfish Service IP Port", d.u16(offset + 84));
    if (held(86, 4))
        d.put_integer("redfish_service_vlan_id", "Redfish Service VLAN ID", d.u32(offset + 86));
    if (held(90, 1)) {
        // The host name's bytes as the record holds them, up to a NUL.
        const size_t length = d.u8(offset + 90);
        const size_t inside = held(91, length) ? length : p > 91 ? p - 91 : 0;
        std::string_view name = Bytes(d.view().data(), d.length()).view(offset + 91, inside);
        name = name.substr(0, name.find('\0'));
        d.put_text("redfish_service_hostname", "Redfish Service Hostname", name);
    }
    d.end();
}

// The device a network host interface names (DSP0270), after its type
// byte at 0x06, in the `n` bytes of the interface's data.
void network_device(model::Decoder &d, size_t n) {
    const uint8_t type = d.u8(0x06);
    if (type == kPciNetworkInterface && n >= 9) {
        d.integer(0x07, 2, "vendor_id", "Vendor ID", model::Unit::Hex);
        d.integer(0x09, 2, "device_id", "Device ID", model::Unit::Hex);
        d.integer(0x0B, 2, "subsystem_vendor_id", "Subsystem Vendor ID", model::Unit::Hex);
        d.integer(0x0D, 2, "subsystem_id", "Subsystem ID", model::Unit::Hex);
    } else if (type == kUsbNetworkInterface && n >= 5) {
        d.integer(0x07, 2, "id_vendor", "idVendor", model::Unit::Hex);
        d.integer(0x09, 2, "id_product", "idProduct", model::Unit::Hex);
    }
}

// The protocol records that lie wholly inside the structure, whatever the
// count promises: each a type, a data length p and p bytes.
void protocol_records(model::Decoder &d, size_t offset, unsigned count) {
    d.begin_list("protocol_records", "Protocol Records");
    for (unsigned i = 0; i < count && d.has(offset, 2); ++i) {
        const size_t p = d.u8(offset + 1);
        if (!d.has(offset + 2, p)) break;
        d.begin_group(nullptr, "Protocol Record");
        d.enumeration(offset, 1, "protocol_type", "Protocol Type",
                      model::enum_table(kProtocolTypes, kOemProtocolTypes));
        d.integer(offset + 1, 1, "protocol_type_specific_data_length",
                  "Protocol Type Specific Data Length");
        data(d, offset + 2, p, "protocol_type_specific_data", "Protocol Type Specific Data");
        if (d.u8(offset) == kRedfishOverIp && p >= 16) redfish_over_ip(d, offset + 2, p);
        d.end();
        offset += 2 + p;
    }
    d.end();
}

} // namespace

void describe_type42(model::Decoder &d) {
    d.enumeration(0x04, 1, "interface_type", "Interface Type",
                  model::enum_table(kInterfaceTypes, kOtherInterfaceTypes));
    if (!d.has(0x05)) return;
    const size_t n = d.u8(0x05);
    d.integer(0x05, 1, "interface_type_specific_data_length",
              "Interface Type Specific Data Length");
    data(d, 0x06, n, "interface_type_specific_data", "Interface Type Specific Data");
    if (d.u8(0x04) == kNetworkHostInterface && n != 0) {
        d.enumeration(0x06, 1, "device_type", "Device Type",
                      model::enum_table(kNetworkDeviceTypes, kOemNetworkDeviceTypes));
        network_device(d, n);
    }
    // Added in SMBIOS 3.0, after the variable data.
    if (!d.has(0x06 + n)) return;
    const unsigned count = d.u8(0x06 + n);
    d.integer(0x06 + n, 1, "number_of_protocol_records", "Number of Protocol Records");
    protocol_records(d, 0x07 + n, count);
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType42Descriptor{
    .type = 42,
    .name = "Management Controller Host Interface",
    .describe = describe_type42,
    .legacy = decode_callback(),
};

} // namespace veltrac
