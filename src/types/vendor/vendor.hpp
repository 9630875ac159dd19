// SPDX-License-Identifier: MIT
// Vendor structures (types 128 to 255): who made the system, learned once from
// the table, and one descriptor per vendor structure, keyed by the vendor's
// family and the type, each in its own file beside this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/model.hpp"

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

// Learns the vendor, the HP/HPE generation and the CPUID style of a table
// from its structures, seen once each in table order by the walk that opens
// it.
class PlatformReader {
public:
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

namespace veltrac::model {

// One vendor structure's decoder. A structure is decoded when the table's
// vendor belongs to `family`, its type is `type` and `accepts` (the
// generation, signature and layout tests; null: every structure) says yes.
// A structure shorter than `min_length` keeps only its title, as its
// vendor's own tools print it.
struct VendorDescriptor {
    vendor::Family family;
    uint8_t type;
    uint8_t min_length;
    Name title;    // as the vendor's tools title it, without the HP/HPE prefix
    bool prefixed; // the title starts with the vendor's name ("HP ", "HPE ")
    bool (*accepts)(const View &);
    Describe describe;
};

} // namespace veltrac::model

namespace veltrac::vendor {

// Every vendor structure's descriptor, sorted by family, then type.
std::span<const model::VendorDescriptor *const> descriptors();

// The descriptor that decodes `view`, or null.
const model::VendorDescriptor *find(const model::View &view);

// The "vendor" and "title" fields that a decoded vendor structure starts
// with ("HP", "HP BIOS PXE NIC PCI and MAC Information").
void title(model::Decoder &d, const model::VendorDescriptor &descriptor);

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
