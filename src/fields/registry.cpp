// SPDX-License-Identifier: MIT
#include "fields/registry.hpp"

#include <algorithm>

#include <array>
#include <cstring>
#include <iterator>

#include "fields/vendor.hpp"
#include "types/registry.hpp"

namespace veltrac {

#define VELTRAC_DECLARE_DESCRIPTOR(N) extern const TypeDescriptor kType##N##Descriptor;
VELTRAC_REGISTERED_TYPES(VELTRAC_DECLARE_DESCRIPTOR)
#undef VELTRAC_DECLARE_DESCRIPTOR

// Declared outside the unnamed namespace: each is defined in its own file.
#define VELTRAC_DECLARE_VENDOR_DESCRIPTOR(Name) extern const TypeDescriptor Name;
VELTRAC_REGISTERED_VENDOR_TYPES(VELTRAC_DECLARE_VENDOR_DESCRIPTOR)
#undef VELTRAC_DECLARE_VENDOR_DESCRIPTOR

namespace {

// The types the registry does not list, and 128 to 255: the decode callback
// in 1.0, their bytes and strings in 1.1.
constexpr TypeDescriptor kUnlisted{};

constexpr std::array<const TypeDescriptor *, 256> make_registry() {
    std::array<const TypeDescriptor *, 256> by_type{};
    for (const TypeDescriptor *&d : by_type) d = &kUnlisted;
#define VELTRAC_PLACE_DESCRIPTOR(N)                                                                \
    static_assert((N) < 128, "types 128 to 255 are vendor types");                                 \
    by_type[N] = &kType##N##Descriptor;
    VELTRAC_REGISTERED_TYPES(VELTRAC_PLACE_DESCRIPTOR)
#undef VELTRAC_PLACE_DESCRIPTOR
    return by_type;
}

#define VELTRAC_VENDOR_ENTRY(Name) &Name,
constexpr const TypeDescriptor *kVendorTypes[] = {
    VELTRAC_REGISTERED_VENDOR_TYPES(VELTRAC_VENDOR_ENTRY) nullptr};
#undef VELTRAC_VENDOR_ENTRY

} // namespace

extern constexpr std::array<const TypeDescriptor *, 256> kDescriptorsByType = make_registry();

const TypeDescriptor *vendor_descriptor(const char *vendor, uint8_t type) {
    if (vendor == nullptr) return nullptr;
    for (const TypeDescriptor *d : kVendorTypes) {
        if (d != nullptr && d->type == type && std::strcmp(d->vendor, vendor) == 0) return d;
    }
    return nullptr;
}

model::Name type_name(uint8_t type) {
    if (type >= 128) return "OEM-specific";
    return kDescriptorsByType[type]->name;
}

model::Describe describe_for(uint8_t type) {
    const model::Describe d = kDescriptorsByType[type]->describe;
    return d != nullptr ? d : [](model::Decoder &decoder) { decoder.raw(); };
}

std::span<const TypeDescriptor *const> vendor_descriptors() {
    return {kVendorTypes, std::size(kVendorTypes) - 1}; // without the closing null
}

namespace {

// The descriptor that decodes the vendor structure `view`, or null.
const TypeDescriptor *vendor_descriptor_of(const model::View &view) {
    const vendor::Family family = vendor::family_of(vendor::vendor_of(view));
    if (family == vendor::Family::None) return nullptr;
    if (family == vendor::Family::HpHpe && vendor::generation_of(view) == vendor::Generation::None)
        return nullptr;
    const TypeDescriptor *d = vendor_descriptor(vendor::descriptor_vendor(family), view.type());
    if (d == nullptr || (d->accepts != nullptr && !d->accepts(view))) return nullptr;
    return d;
}

// The "vendor" and "title" fields that a decoded vendor structure starts
// with ("HP", "HP BIOS PXE NIC PCI and MAC Information").
void put_title(model::Decoder &d, const TypeDescriptor &descriptor) {
    const model::Name &title = descriptor.name;
    const char *name = vendor::name_of(vendor::vendor_of(d.view()));
    const std::string_view vendor = name != nullptr ? name : "";
    d.put_text("vendor", "Vendor", vendor);
    if (!descriptor.prefixed) return d.put_text("title", "Title", {title.text, title.size});
    const size_t size = vendor.size() + 1 + title.size;
    char *const text = d.scratch(size);
    std::copy(vendor.begin(), vendor.end(), text);
    text[vendor.size()] = ' ';
    std::copy(title.text, title.text + title.size, text + vendor.size() + 1);
    d.put_text("title", "Title", {text, size});
}

} // namespace

const TypeDescriptor *model::describe(const View &view, Nodes &out) {
    out.clear();
    Decoder decoder(view, out);
    // A length the walk fixed (see fix_length in table/table.cpp): the one
    // structure fix-up, named before the fields it changes.
    const bool fixed = view.u8(1) != view.length();
    if (fixed) {
        decoder.begin_list("quirks", "Firmware fix-ups");
        decoder.put_text(nullptr, nullptr, "length 16 read as 11");
        decoder.end();
    }
    const TypeDescriptor *v = nullptr;
    if (view.type() >= 128 && view.platform().vendor != 0) v = vendor_descriptor_of(view);
    if (v != nullptr) {
        // Who made it and what they call it; its bytes and strings, as every
        // vendor structure gives them; then what its vendor says they mean.
        put_title(decoder, *v);
        decoder.raw();
        if (view.length() >= v->min_length) v->describe(decoder);
    } else {
        describe_for(view.type())(decoder);
    }
    decoder.finish();
    // Strings read through the fixed length start in the formatted area as
    // stored: they are the library's reading, not strings of the set.
    if (fixed) {
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i].kind == Kind::String) out[i].kind = Kind::Text;
    }
    return v;
}

} // namespace veltrac
