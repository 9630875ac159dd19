// SPDX-License-Identifier: MIT
// Voltage Probe (type 26): a voltage sensor, its location and state, and
// its readings in millivolts.

#include "types/management/probe.hpp"

namespace veltrac {

namespace {

// Holds no decoding steps of its own, only two constant descriptions for the shared probe code.
// kVoltageProbe goes to both fill_probe and format_probe, so record and XML follow one set of
// texts, and kVoltageFields goes to describe_probe.
constexpr ProbeKind kVoltageProbe = {
    .element = "VoltageProbe",
    .location =
        [](uint32_t code) {
            // The code is passed on unreduced as well, because named_later takes the code itself
            // and not the entry number.
            return named_later(code_minus_one(Probe_Location, code, Missing::OutOfSpec), code,
                               model::enum_table(kProbeLocations));
        },
    .reading = "%ld mVolts",
    .nominal = " %ld millivolts",
    .accuracy_in_hundredths = true,
    .location_gap = "",
    .oem_suffix = "h",
};

} // namespace

void fill_type26(const Structure &s, Type26Record &r) { fill_probe(s, r, kVoltageProbe); }

void format_type26(const Type26Record &r, Xml &out) { format_probe(r, kVoltageProbe, out); }

namespace {

// Only the resolution counts in tenths: a stored 5 means 0.5 mV.
constexpr ProbeFields kVoltageFields = {
    .locations = model::enum_table(kProbeLocations),
    .unit = model::Unit::Millivolts,
    .resolution_unit = model::Unit::TenthMillivolts,
    .signed_readings = false,
    .maximum_key = "maximum_value_mv",
    .minimum_key = "minimum_value_mv",
    .resolution_key = "resolution_tenth_mv",
    .tolerance_key = "tolerance_mv",
    .nominal_key = "nominal_value_mv",
};

} // namespace

void describe_type26(model::Decoder &d) { describe_probe(d, kVoltageFields); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(26)

namespace veltrac {

extern constexpr TypeDescriptor kType26Descriptor{
    .type = 26,
    .name = "Voltage Probe",
    .describe = describe_type26,
    .legacy = builtin<Type26Record, fill_type26, format_type26>(20),
};

} // namespace veltrac
