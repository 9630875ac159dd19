// SPDX-License-Identifier: MIT
// Who made the system: the vendor, an HP/HPE server's generation and the
// processor's CPUID style, read from the System Information and the first
// Processor Information.

#include "fields/vendor.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "fields/processor_id.hpp"

namespace veltrac::vendor {

namespace {

// The Manufacturer strings that name a vendor: exact and case-sensitive,
// once trailing spaces are dropped (firmware pads the field: "LENOVO   ").
struct Maker {
    std::string_view manufacturer;
    Vendor vendor;
};
constexpr Maker kMakers[] = {
    {"Acer", Vendor::Acer},
    {"Dell Computer Corporation", Vendor::Dell},
    {"Dell Inc.", Vendor::Dell},
    {"HP", Vendor::Hp},
    {"Hewlett-Packard", Vendor::Hp},
    {"HPE", Vendor::Hpe},
    {"Hewlett Packard Enterprise", Vendor::Hpe},
    {"IBM", Vendor::Ibm},
    {"LENOVO", Vendor::Lenovo},
};

Vendor vendor_named(std::string_view manufacturer) {
    while (!manufacturer.empty() && manufacturer.back() == ' ') manufacturer.remove_suffix(1);
    for (const Maker &m : kMakers)
        if (m.manufacturer == manufacturer) return m.vendor;
    return Vendor::None;
}

// The generation of an HP/HPE product: only servers of these lines carry the
// structures decoded here (a notebook's types 194 to 240 mean other things).
Generation generation_named(Vendor vendor, std::string_view product) {
    constexpr std::string_view kLines[] = {"ProLiant", "Apollo", "Synergy", "Edgeline"};
    if (std::none_of(std::begin(kLines), std::end(kLines),
                     [&](std::string_view line) { return product.find(line) != product.npos; }))
        return Generation::None;
    struct Named {
        std::string_view text;
        Generation generation;
    };
    // In this order: "Gen10 Plus" holds "Gen10", and "Gen10" holds "G1".
    constexpr Named kGenerations[] = {
        {"Gen11", Generation::G11}, {"Gen10 Plus", Generation::G10Plus},
        {"Gen10", Generation::G10}, {"Gen9", Generation::G9},
        {"Gen8", Generation::G8},   {"G7", Generation::G7},
        {"G6", Generation::G6},
    };
    for (const Named &n : kGenerations)
        if (product.find(n.text) != product.npos) return n.generation;
    // No generation in the name: the oldest one each company sold.
    return vendor == Vendor::Hpe ? Generation::G10Plus : Generation::G6;
}

// The CPUID style of a processor family code (type 4 byte 0x06, or its word
// at 0x28): the x86 families whose ID is Intel's or AMD's CPUID signature.
CpuidStyle style_of(uint16_t family) {
    switch (family_id_style(family)) {
    case IdStyle::Intel:
        return CpuidStyle::Intel;
    case IdStyle::Amd:
        return CpuidStyle::Amd;
    default:
        return CpuidStyle::None;
    }
}

std::string_view string_of(const model::View &view, size_t offset) {
    const model::Found f = view.find_string(view.u8(offset));
    return f.found ? std::string_view(f.text, f.size) : std::string_view();
}

} // namespace

Family family_of(Vendor vendor) {
    switch (vendor) {
    case Vendor::Acer:
        return Family::Acer;
    case Vendor::Dell:
        return Family::Dell;
    case Vendor::Hp:
    case Vendor::Hpe:
        return Family::HpHpe;
    case Vendor::Ibm:
    case Vendor::Lenovo:
        return Family::IbmLenovo;
    case Vendor::None:
        break;
    }
    return Family::None;
}

const char *name_of(Vendor vendor) {
    switch (vendor) {
    case Vendor::Acer:
        return "Acer";
    case Vendor::Dell:
        return "Dell";
    case Vendor::Hp:
        return "HP";
    case Vendor::Hpe:
        return "HPE";
    case Vendor::Ibm:
        return "IBM";
    case Vendor::Lenovo:
        return "Lenovo";
    case Vendor::None:
        break;
    }
    return nullptr;
}

void PlatformReader::see(const model::View &view) {
    if (view.type() == 1 && view.length() >= 0x06) {
        // Every System Information structure may name the maker (a table may
        // hold several); one that names none leaves the vendor found so far.
        // A Manufacturer of string 0 names no maker. The product is the one
        // beside the Manufacturer that matched.
        const Vendor v = vendor_named(string_of(view, 0x04));
        if (v != Vendor::None) {
            vendor_ = v;
            const std::string_view product = string_of(view, 0x05);
            product_ = product.data();
            product_size_ = product.size();
        }
    } else if (view.type() == 4 && view.length() >= 0x1A && !processor_seen_) {
        processor_seen_ = true;
        uint16_t family = view.u8(0x06);
        if (family == 0xFE && view.length() >= 0x2A) family = view.u16(0x28);
        style_ = style_of(family);
    }
}

model::Platform PlatformReader::platform() const {
    model::Platform p;
    p.vendor = static_cast<uint8_t>(vendor_);
    p.cpuid_style = static_cast<uint8_t>(style_);
    // An HP/HPE table without a product name has no generation: its
    // structures stay bytes rather than being read by a guess.
    if (family_of(vendor_) == Family::HpHpe && product_size_ != 0)
        p.generation = static_cast<uint8_t>(
            generation_named(vendor_, std::string_view(product_, product_size_)));
    return p;
}

const char *descriptor_vendor(Family family) {
    switch (family) {
    case Family::Acer:
        return "Acer";
    case Family::Dell:
        return "Dell";
    case Family::HpHpe:
        return "HP/HPE";
    case Family::IbmLenovo:
        return "IBM/Lenovo";
    case Family::None:
        break;
    }
    return nullptr;
}

} // namespace veltrac::vendor
