// SPDX-License-Identifier: MIT
// Who made the system, and the list of every vendor structure's descriptor.

#include "types/vendor/vendor.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace veltrac::model {
// Each in its own file beside this one.
extern const VendorDescriptor kVendorAcerType170Descriptor;
extern const VendorDescriptor kVendorDellType177Descriptor;
extern const VendorDescriptor kVendorDellType212Descriptor;
extern const VendorDescriptor kVendorDellType218Descriptor;
extern const VendorDescriptor kVendorHpType194Descriptor;
extern const VendorDescriptor kVendorHpType197Descriptor;
extern const VendorDescriptor kVendorHpType199Descriptor;
extern const VendorDescriptor kVendorHpType203Descriptor;
extern const VendorDescriptor kVendorHpType204Descriptor;
extern const VendorDescriptor kVendorHpType209Descriptor;
extern const VendorDescriptor kVendorHpType212Descriptor;
extern const VendorDescriptor kVendorHpType216Descriptor;
extern const VendorDescriptor kVendorHpType219Descriptor;
extern const VendorDescriptor kVendorHpType221Descriptor;
extern const VendorDescriptor kVendorHpType224Descriptor;
extern const VendorDescriptor kVendorHpType230Descriptor;
extern const VendorDescriptor kVendorHpType233Descriptor;
extern const VendorDescriptor kVendorHpType236Descriptor;
extern const VendorDescriptor kVendorHpType237Descriptor;
extern const VendorDescriptor kVendorHpType238Descriptor;
extern const VendorDescriptor kVendorHpType239Descriptor;
extern const VendorDescriptor kVendorHpType240Descriptor;
extern const VendorDescriptor kVendorHpType242Descriptor;
extern const VendorDescriptor kVendorHpType245Descriptor;
extern const VendorDescriptor kVendorLenovoType131Descriptor;
extern const VendorDescriptor kVendorLenovoType135Descriptor;
extern const VendorDescriptor kVendorLenovoType140Descriptor;
} // namespace veltrac::model

namespace veltrac::vendor {

namespace {

using model::VendorDescriptor;

// Sorted by family, then type.
constexpr const VendorDescriptor *kDescriptors[] = {
    &model::kVendorAcerType170Descriptor,   &model::kVendorDellType177Descriptor,
    &model::kVendorDellType212Descriptor,   &model::kVendorDellType218Descriptor,
    &model::kVendorHpType194Descriptor,     &model::kVendorHpType197Descriptor,
    &model::kVendorHpType199Descriptor,     &model::kVendorHpType203Descriptor,
    &model::kVendorHpType204Descriptor,     &model::kVendorHpType209Descriptor,
    &model::kVendorHpType212Descriptor,     &model::kVendorHpType216Descriptor,
    &model::kVendorHpType219Descriptor,     &model::kVendorHpType221Descriptor,
    &model::kVendorHpType224Descriptor,     &model::kVendorHpType230Descriptor,
    &model::kVendorHpType233Descriptor,     &model::kVendorHpType236Descriptor,
    &model::kVendorHpType237Descriptor,     &model::kVendorHpType238Descriptor,
    &model::kVendorHpType239Descriptor,     &model::kVendorHpType240Descriptor,
    &model::kVendorHpType242Descriptor,     &model::kVendorHpType245Descriptor,
    &model::kVendorLenovoType131Descriptor, &model::kVendorLenovoType135Descriptor,
    &model::kVendorLenovoType140Descriptor,
};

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
    struct Range {
        uint16_t first, last;
        CpuidStyle style;
    };
    constexpr Range kRanges[] = {
        {0x0B, 0x15, CpuidStyle::Intel}, {0x18, 0x1D, CpuidStyle::Amd},
        {0x1F, 0x1F, CpuidStyle::Amd},   {0x28, 0x2F, CpuidStyle::Intel},
        {0x38, 0x3F, CpuidStyle::Amd},   {0x46, 0x4F, CpuidStyle::Amd},
        {0x66, 0x6B, CpuidStyle::Amd},   {0x83, 0x8F, CpuidStyle::Amd},
        {0xA1, 0xB3, CpuidStyle::Intel}, {0xB5, 0xB5, CpuidStyle::Intel},
        {0xB6, 0xB7, CpuidStyle::Amd},   {0xB9, 0xC7, CpuidStyle::Intel},
        {0xCD, 0xCF, CpuidStyle::Intel}, {0xD2, 0xDB, CpuidStyle::Intel},
        {0xDD, 0xE0, CpuidStyle::Intel}, {0xE4, 0xEF, CpuidStyle::Amd},
    };
    for (const Range &r : kRanges)
        if (family >= r.first && family <= r.last) return r.style;
    return CpuidStyle::None;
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

std::span<const model::VendorDescriptor *const> descriptors() { return kDescriptors; }

const model::VendorDescriptor *find(const model::View &view) {
    const Family family = family_of(vendor_of(view));
    if (family == Family::None) return nullptr;
    if (family == Family::HpHpe && generation_of(view) == Generation::None) return nullptr;
    const uint8_t type = view.type();
    const auto *at =
        std::lower_bound(std::begin(kDescriptors), std::end(kDescriptors), std::pair{family, type},
                         [](const VendorDescriptor *d, const std::pair<Family, uint8_t> &k) {
                             return d->family != k.first ? d->family < k.first : d->type < k.second;
                         });
    if (at == std::end(kDescriptors) || (*at)->family != family || (*at)->type != type)
        return nullptr;
    if ((*at)->accepts != nullptr && !(*at)->accepts(view)) return nullptr;
    return *at;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

char *hex2(char *at, uint8_t v, const char *digits = kHex) {
    *at++ = digits[v >> 4];
    *at++ = digits[v & 0xF];
    return at;
}

} // namespace

void title(model::Decoder &d, const model::VendorDescriptor &descriptor) {
    const char *name = name_of(vendor_of(d.view()));
    const std::string_view vendor = name != nullptr ? name : "";
    d.put_text("vendor", "Vendor", vendor);
    if (!descriptor.prefixed)
        return d.put_text("title", "Title", {descriptor.title.text, descriptor.title.size});
    const size_t size = vendor.size() + 1 + descriptor.title.size;
    char *const text = d.scratch(size);
    std::copy(vendor.begin(), vendor.end(), text);
    text[vendor.size()] = ' ';
    std::copy(descriptor.title.text, descriptor.title.text + descriptor.title.size,
              text + vendor.size() + 1);
    d.put_text("title", "Title", {text, size});
}

void pci_address(model::Decoder &d, model::Name key, model::Name label, uint8_t bus, uint8_t devfn,
                 const uint16_t *segment) {
    char *const text = d.scratch(12);
    char *at = text;
    if (segment != nullptr) {
        at = hex2(at, static_cast<uint8_t>(*segment >> 8));
        at = hex2(at, static_cast<uint8_t>(*segment));
        *at++ = ':';
    }
    at = hex2(at, bus);
    *at++ = ':';
    at = hex2(at, static_cast<uint8_t>(devfn >> 3));
    *at++ = '.';
    *at++ = static_cast<char>('0' + (devfn & 0x7));
    d.put_text(key, label, {text, static_cast<size_t>(at - text)});
}

void mac_address(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    if (!d.has(offset, 6)) return;
    char *const text = d.scratch(17);
    char *at = text;
    for (size_t i = 0; i < 6; ++i) {
        if (i != 0) *at++ = ':';
        at = hex2(at, d.u8(offset + i), kUpperHex);
    }
    d.put_text(key, label, {text, 17});
}

void bit_as(model::Decoder &d, uint64_t value, unsigned bit, model::Name key, model::Name label,
            const model::EnumTable &names) {
    d.put_enum(key, label, static_cast<uint32_t>((value >> bit) & 1), names);
}

} // namespace veltrac::vendor
