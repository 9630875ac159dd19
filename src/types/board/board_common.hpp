// SPDX-License-Identifier: MIT
// What more than one board type reads: an enclosure's contained elements
// name base board types (and structure types, whose names the registry
// gives), both kinds of onboard device structure name device types, and
// slots and onboard devices give PCI addresses.
#pragma once

#include <cstddef>

#include "fields/model.hpp"

namespace veltrac::board {

// Board types (the base board's Board Type), defined with type 2.
extern const model::EnumTable kBaseBoardTypes;

// Onboard device types (bits 6:0 of a device's type byte), defined with
// type 41.
extern const model::EnumTable kOnboardDeviceTypes;

// Emits the segment group number (word at `at`), bus number and device and
// function numbers (bits 7:3 and 2:0 of the byte after it) as far as the
// structure holds them. All three at their all-ones values say that the
// device is not on a PCI bus: then the four fields are null.
void bus_address(model::Decoder &d, size_t at);

} // namespace veltrac::board
