// SPDX-License-Identifier: MIT
// What the vendor structures' files share: the vendor and generation they
// test (fields/vendor.hpp), their descriptor type (fields/registry.hpp) and
// the renderings several of them use. Each vendor structure's descriptor ends
// its own file beside this one, keyed by its vendor ("HP/HPE": the vendors
// that share structures) and its type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/model.hpp"
#include "fields/registry.hpp"
#include "fields/vendor.hpp"

namespace veltrac::vendor {

// Shared renderings of vendor fields, as texts of the structure's fields.

// A PCI function "bb:dd.f" (bus, then device and function from devfn), with
// its segment in front ("ssss:bb:dd.f") when `segment` is given.
void pci_address(model::Decoder &d, model::Name key, model::Name label, uint8_t bus, uint8_t devfn,
                 const uint16_t *segment = nullptr);

// Six bytes at `offset` as a MAC address, "00:11:85:AB:CD:EF".
void mac_address(model::Decoder &d, size_t offset, model::Name key, model::Name label);

// A bit of `value` as one of two names ("Disabled", "Enabled"), as an
// enumeration whose code is the bit.
void bit_as(model::Decoder &d, uint64_t value, unsigned bit, model::Name key, model::Name label,
            const model::EnumTable &names);

} // namespace veltrac::vendor
