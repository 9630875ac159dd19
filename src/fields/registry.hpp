// SPDX-License-Identifier: MIT
// The one descriptor of each structure type, and the registry that finds it.
//
// A type's file ends with its descriptor: the type number, its display name,
// the 1.1 describe function, and its 1.0 row (the record, its decoder and
// formatter, the length test, its bit rules). The registry is the list of
// those descriptors (src/types/registry.hpp, one line a type); everything
// else that lists types (the names type 14 prints, veltrac_type_name, the
// walk's and the dispatch's rows) reads it. Adding a type is its file, its
// line in that list and its test (docs/adding-a-type.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/structure.hpp"
#include "fields/model.hpp"

namespace veltrac {

class Xml;      // the 1.0 fragment writer (legacy/xml.hpp)
struct BitRule; // one 1.0 bit rule (legacy/bit_rules.hpp)

// The bit rules of a type: the 1.0 texts its capability masks write into
// its record, applied by the one bit-field engine.
struct BitRules {
    const BitRule *rules = nullptr;
    size_t count = 0;
};

// How the 1.0 engine treats a structure of one type.
struct TypeRow {
    enum class Kind : uint8_t {
        Builtin,  // a built-in decoder fills a record of record_size bytes
        Callback, // the caller's decode callback, whatever the length
        Never,    // nothing runs, not even the decode callback
    };

    Kind kind = Kind::Callback;
    uint8_t min_length = 0;
    bool exact_length = false;           // the length must equal min_length
    bool log_allocation_failure = false; // report a failed record allocation
    size_t record_size = 0;
    void (*fill)(const Structure &, void *) = nullptr;
    // Null for the types without a built-in formatter: their records go to
    // the XML callback.
    void (*format)(const void *, Xml &) = nullptr;
    BitRules bit_rules;

    bool accepts(uint32_t length) const {
        return exact_length ? length == min_length : length >= min_length;
    }
};

// Everything the engines know of one structure type.
struct TypeDescriptor {
    uint8_t type = 0;
    // The vendor whose structure this is, for a vendor structure (types 128
    // to 255 mean something else to every vendor); null for the standard's
    // types. Vendor descriptors are listed apart from the standard's (see
    // vendor_descriptor); the engines read them only once they know the
    // table's vendor.
    const char *vendor = nullptr;
    // The display name ("Memory Device"); null for the types no SMBIOS
    // version defines.
    model::Name name;
    // The 1.1 fields; null for the types without any (their bytes and
    // strings are given instead).
    model::Describe describe = nullptr;
    TypeRow legacy;
    // For a vendor structure: below this length only its title shows, as
    // its vendor's tools print it; ...
    uint8_t min_length = 0;
    // ... its title starts with the vendor's name ("HP ", "HPE ") ...
    bool prefixed = false;
    // ... and this test (its generation, its signature) must accept it
    // beyond its vendor and type; null: every structure of the type.
    bool (*accepts)(const model::View &) = nullptr;
};

// A built-in 1.0 type without a formatter: its records go to the XML
// callback.
template <typename Record, void (*Fill)(const Structure &, Record &)>
constexpr TypeRow builtin_without_xml(uint8_t min_length) {
    TypeRow row;
    row.kind = TypeRow::Kind::Builtin;
    row.min_length = min_length;
    row.record_size = sizeof(Record);
    row.fill = [](const Structure &s, void *r) { Fill(s, *static_cast<Record *>(r)); };
    return row;
}

// A built-in 1.0 type with its decoder and formatter.
template <typename Record, void (*Fill)(const Structure &, Record &),
          void (*Format)(const Record &, Xml &)>
constexpr TypeRow builtin(uint8_t min_length) {
    TypeRow row = builtin_without_xml<Record, Fill>(min_length);
    row.format = [](const void *r, Xml &out) { Format(*static_cast<const Record *>(r), out); };
    return row;
}

// The row's length must equal its minimum length.
constexpr TypeRow exactly(TypeRow row) {
    row.exact_length = true;
    return row;
}

// A failed record allocation is reported to syslog.
constexpr TypeRow logging_allocation_failure(TypeRow row) {
    row.log_allocation_failure = true;
    return row;
}

// 1.0 has no decoder for the type: its structures go to the caller's decode
// callback, whatever their length.
constexpr TypeRow decode_callback() { return TypeRow{}; }

// Nothing runs for the type, not even the decode callback.
constexpr TypeRow never() {
    TypeRow row;
    row.kind = TypeRow::Kind::Never;
    return row;
}

// The descriptors by type number: the standard's types 0 to 127 from the
// registry, a default one (the decode callback, no fields) for the types it
// does not list and for 128 to 255.
extern const std::array<const TypeDescriptor *, 256> kDescriptorsByType;

// The descriptor of `type` (0 to 255; anything above reads as 255).
inline const TypeDescriptor &descriptor_for(uint32_t type) {
    return *kDescriptorsByType[type < kDescriptorsByType.size() ? type : 0xFF];
}

// The descriptor of a vendor's structure `type`, or null when that vendor
// defines none (see docs/adding-a-type.md, "adding a vendor structure").
const TypeDescriptor *vendor_descriptor(const char *vendor, uint8_t type);

// Every vendor structure's descriptor, in the registry's order (by vendor,
// then type): what a generator of per-type documentation walks.
std::span<const TypeDescriptor *const> vendor_descriptors();

// The display name of a structure type: its descriptor's, "OEM-specific"
// for 128 to 255 (the one place that says so), null for the types no
// SMBIOS version defines.
model::Name type_name(uint8_t type);

// The structure type names as a complete table of names, for the lookups
// that take one.
struct StructureTypeNames {
    const char *name(uint32_t type) const {
        return type < 256 ? type_name(static_cast<uint8_t>(type)).text : nullptr;
    }
};

// The describe function of `type` (the raw one for types without one).
model::Describe describe_for(uint8_t type);

namespace model {
// The fields a decoded vendor structure starts with: "vendor", "title",
// "bytes" and "strings", then its vendor's fields.
inline constexpr size_t kVendorLeadingFields = 4;

// Emits every field of `view` into `out` (cleared first), by its type's
// describe function. A structure read by a firmware fix-up starts with
// "quirks", the fix-ups' texts. For a vendor structure that its vendor's
// descriptor accepts, returns that descriptor (the structure's fields start
// with kVendorLeadingFields); null otherwise.
const TypeDescriptor *describe(const View &view, Nodes &out);
} // namespace model

// The 1.0 row of `type`.
inline const TypeRow &row_for(uint32_t type) { return descriptor_for(type).legacy; }

} // namespace veltrac
