// SPDX-License-Identifier: MIT
// HP/HPE BIOS PXE NIC PCI and MAC Information (HP type 209): the network
// functions the BIOS may boot from, in boot order.

#include "types/vendor/nic_list.hpp"

namespace veltrac {

namespace model {
extern constexpr VendorDescriptor kVendorHpType209Descriptor{
    vendor::Family::HpHpe,    209, 0x04, "BIOS PXE NIC PCI and MAC Information", true, nullptr,
    vendor::describe_nic_list};
} // namespace model

} // namespace veltrac
