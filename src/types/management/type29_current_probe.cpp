// SPDX-License-Identifier: MIT
// Electrical Current Probe (type 29): a current sensor, its location and
// state, and its readings in milliamps.

#include "types/management/probe.hpp"

namespace veltrac {

namespace {

// Sets up the shared probe code for current readings through two constants. fill_probe and
// format_probe must be given the same kCurrentProbe, since one fills the record that the other
// prints; describe_probe works from kCurrentFields and the decoder alone.
constexpr ProbeKind kCurrentProbe = {
    .element = "ElectricalCurrentProbe",
    .location =
        [](uint32_t code) {
            // Probe_Location and kProbeLocations also serve the voltage probe, so a change to
            // either table shows up in both types.
            return named_later(code_minus_one(Probe_Location, code, Missing::OutOfSpec), code,
                               model::enum_table(kProbeLocations));
        },
    .reading = "%ld mAmps",
    .nominal = "%ld mAmps",
    .accuracy_in_hundredths = false, // the bare number
    .location_gap = "\t\t",
    .oem_suffix = " h",
};

} // namespace

void fill_type29(const Structure &s, Type29Record &r) { fill_probe(s, r, kCurrentProbe); }

void format_type29(const Type29Record &r, Xml &out) { format_probe(r, kCurrentProbe, out); }

namespace {

// The resolution has a finer unit than the other values: a stored 25 means 2.5 mA.
constexpr ProbeFields kCurrentFields = {
    .locations = model::enum_table(kProbeLocations),
    .unit = model::Unit::Milliamps,
    .resolution_unit = model::Unit::TenthMilliamps,
    .signed_readings = false,
    .maximum_key = "maximum_value_ma",
    .minimum_key = "minimum_value_ma",
    .resolution_key = "resolution_tenth_ma",
    .tolerance_key = "tolerance_ma",
    .nominal_key = "nominal_value_ma",
};

} // namespace

void describe_type29(model::Decoder &d) { describe_probe(d, kCurrentFields); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(29)

namespace veltrac {

extern constexpr TypeDescriptor kType29Descriptor{
    .type = 29,
    .name = "Electrical Current Probe",
    .describe = describe_type29,
    .legacy = builtin<Type29Record, fill_type29, format_type29>(20),
};

} // namespace veltrac
