// SPDX-License-Identifier: MIT
// Who made the system a table describes, learned once when the table opens:
// vendor structures (types 128 to 255) mean what their vendor says, and the
// structure files in types/vendor/ read what they need of it here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/model.hpp"

namespace veltrac::vendor {

// The system's maker, as the System Information (type 1) Manufacturer names
// it.
enum class Vendor : uint8_t { None, Acer, Dell, Hp, Hpe, Ibm, Lenovo };

// The vendors that share one set of structures: HP and HPE, IBM and Lenovo.
enum class Family : uint8_t { None, Acer, Dell, HpHpe, IbmLenovo };

// An HP/HPE ProLiant's generation, in order; None when the product is no
// ProLiant, Apollo, Synergy or Edgeline, whose structures are not decoded.
enum class Generation : uint8_t { None, G6, G7, G8, G9, G10, G10Plus, G11 };

// How the first processor's (type 4) ID is read, for structures that quote
// a CPUID value (HP's microcode patches).
enum class CpuidStyle : uint8_t { None, Intel, Amd };

Family family_of(Vendor vendor);
const char *name_of(Vendor vendor); // "HP"; null for None
// The vendor of the descriptors of `family`: "HP/HPE"; null for None.
const char *descriptor_vendor(Family family);

// Learns the vendor, the HP/HPE generation and the CPUID style of a table
// from its structures, seen once each in table order by the walk that opens
// it.
class PlatformReader {
public:
    // Whether a structure of `type` tells anything (the System and the
    // Processor Information): the others need no view.
    static bool tells(uint8_t type) { return type == 1 || type == 4; }
    void see(const model::View &view);
    model::Platform platform() const;

private:
    Vendor vendor_ = Vendor::None;
    const char *product_ = nullptr; // in the table's bytes
    size_t product_size_ = 0;
    bool processor_seen_ = false;
    CpuidStyle style_ = CpuidStyle::None;
};

inline Vendor vendor_of(const model::View &view) {
    return static_cast<Vendor>(view.platform().vendor);
}
inline Generation generation_of(const model::View &view) {
    return static_cast<Generation>(view.platform().generation);
}
inline CpuidStyle cpuid_style_of(const model::View &view) {
    return static_cast<CpuidStyle>(view.platform().cpuid_style);
}

} // namespace veltrac::vendor
