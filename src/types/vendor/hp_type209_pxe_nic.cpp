// SPDX-License-Identifier: MIT
// HP/HPE BIOS PXE NIC PCI and MAC Information (HP type 209): the network
// functions the BIOS may boot from, in boot order.

#include "types/vendor/nic_list.hpp"

namespace veltrac {

extern constexpr TypeDescriptor kVendorHpType209Descriptor{
    .type = 209,
    .vendor = "HP/HPE",
    .name = "BIOS PXE NIC PCI and MAC Information",
    .describe = vendor::describe_nic_list,
    .legacy = decode_callback(),
    .min_length = 0x04,
    .prefixed = true,
    .accepts = nullptr,
};

} // namespace veltrac
