// SPDX-License-Identifier: MIT
#include "fields/registry.hpp"

#include <array>
#include <cstring>

#include "types/registry.hpp"

namespace veltrac {

#define VELTRAC_DECLARE_DESCRIPTOR(N) extern const TypeDescriptor kType##N##Descriptor;
VELTRAC_REGISTERED_TYPES(VELTRAC_DECLARE_DESCRIPTOR)
#undef VELTRAC_DECLARE_DESCRIPTOR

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

#define VELTRAC_DECLARE_VENDOR_DESCRIPTOR(Name) extern const TypeDescriptor Name;
VELTRAC_REGISTERED_VENDOR_TYPES(VELTRAC_DECLARE_VENDOR_DESCRIPTOR)
#undef VELTRAC_DECLARE_VENDOR_DESCRIPTOR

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

void model::describe(const View &view, Nodes &out) {
    out.clear();
    Decoder decoder(view, out);
    describe_for(view.type())(decoder);
    decoder.finish();
}

} // namespace veltrac
