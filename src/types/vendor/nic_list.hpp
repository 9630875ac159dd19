// SPDX-License-Identifier: MIT
// The NIC list that HP's PXE (type 209) and iSCSI (type 221) records share:
// 8-byte records of device/function, bus and MAC address.
#pragma once

#include "types/vendor/vendor.hpp"

namespace veltrac::vendor {

inline void describe_nic_list(model::Decoder &d) {
    d.begin_list("nics", "NICs");
    for (size_t at = 0x04; at + 8 <= d.length(); at += 8) {
        d.begin_group(nullptr, "NIC");
        const uint8_t devfn = d.u8(at);
        const uint8_t bus = d.u8(at + 1);
        // No function: all zeros for a NIC the setup disabled, all ones for
        // a slot with no NIC.
        if (bus == 0x00 && devfn == 0x00) {
            d.put_text("status", "Status", "Disabled");
        } else if (bus == 0xFF && devfn == 0xFF) {
            d.put_text("status", "Status", "Not Installed");
        } else {
            pci_address(d, "pci_device", "PCI Device", bus, devfn);
            mac_address(d, at + 2, "mac_address", "MAC Address");
        }
        d.end();
    }
    d.end();
}

} // namespace veltrac::vendor
