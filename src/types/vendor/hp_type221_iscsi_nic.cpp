// SPDX-License-Identifier: MIT
// HP/HPE BIOS iSCSI NIC PCI and MAC Information (HP type 221): the network
// functions the BIOS may boot from over iSCSI. HP deprecated the record from
// Gen8, yet firmware that still carries one means it.

#include "types/vendor/nic_list.hpp"

namespace veltrac {

namespace model {
extern constexpr VendorDescriptor kVendorHpType221Descriptor{
    vendor::Family::HpHpe,    221, 0x04, "BIOS iSCSI NIC PCI and MAC Information", true, nullptr,
    vendor::describe_nic_list};
} // namespace model

} // namespace veltrac
