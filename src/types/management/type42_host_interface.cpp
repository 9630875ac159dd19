// SPDX-License-Identifier: MIT
// Management Controller Host Interface (type 42): how the host reaches the
// management controller, with its protocol records.

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// Interface types, complete to SMBIOS 3.8: 0x00 to 0x3F are the MCTP host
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

// A variable part of `size` bytes at `offset`: null when it is empty, the
// bytes that lie inside the structure otherwise, nothing when none do.
void data(model::Decoder &d, size_t offset, size_t size, model::Name key, model::Name label) {
    if (size == 0) return d.put_null(key, label, "None");
    const size_t inside = d.length() > offset ? d.length() - offset : 0;
    if (inside == 0) return;
    d.put_bytes(key, label, d.view().data() + offset, size < inside ? size : inside);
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
    if (d.u8(0x04) == kNetworkHostInterface && n != 0)
        d.enumeration(0x06, 1, "device_type", "Device Type",
                      model::enum_table(kNetworkDeviceTypes, kOemNetworkDeviceTypes));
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
