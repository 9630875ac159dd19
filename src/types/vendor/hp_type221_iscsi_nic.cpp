// SPDX-License-Identifier: MIT
// HP/HPE BIOS iSCSI NIC PCI and MAC Information (HP type 221): the network
// functions the BIOS may boot from over iSCSI. HP deprecated the record from
// Gen8, yet firmware that still carries one means it.

#include "types/vendor/nic_list.hpp"

namespace veltrac {

extern constexpr TypeDescriptor kVendorHpType221Descriptor{
    .type = 221,
    .vendor = "HP/HPE",
    .name = "BIOS iSCSI NIC PCI and MAC Information",
    .describe = vendor::describe_nic_list,
    .legacy = decode_callback(),
    .min_length = 0x04,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
