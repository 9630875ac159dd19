// SPDX-License-Identifier: MIT
// Temperature Probe (type 28): a temperature sensor, its location and
// state, and its readings in degrees C.

#include "types/management/probe.hpp"

namespace veltrac {

namespace {

// Temperature probe locations (bits 4:0), complete to SMBIOS 3.9.
constexpr model::Name kTemperatureLocations[] = {
    nullptr,
    "Other",
    "Unknown",
    "Processor",
    "Disk",
    "Peripheral Bay",
    "System Management Module",
    "Motherboard",
    "Memory Module",
    "Processor Module",
    "Power Unit",
    "Add-in Card",
    "Front Panel Board",
    "Back Panel Board",
    "Power System Board",
    "Drive Back Plane",
};

constexpr ProbeKind kTemperatureProbe = {
    .element = "TempratureProbe",
    .location =
        [](uint32_t code) {
            return named_later(code_minus_one(TempretureProbe_Location, code, Missing::OutOfSpec),
                               code, model::enum_table(kTemperatureLocations));
        },
    .reading = " %ld degrees C",
    .nominal = " %ld degrees C",
    .accuracy_in_hundredths = true,
    .location_gap = "\t\t",
    .oem_suffix = " h",
};

} // namespace

void fill_type28(const Structure &s, Type28Record &r) { fill_probe(s, r, kTemperatureProbe); }

void format_type28(const Type28Record &r, Xml &out) { format_probe(r, kTemperatureProbe, out); }

namespace {

// Temperatures are in 1/10 degree C and go below zero; the resolution is in
// 1/1000 degree C.
constexpr ProbeFields kTemperatureFields = {
    .locations = model::enum_table(kTemperatureLocations),
    .unit = model::Unit::Decicelsius,
    .resolution_unit = model::Unit::Millicelsius,
    .signed_readings = true,
    .maximum_key = "maximum_value_decicelsius",
    .minimum_key = "minimum_value_decicelsius",
    .resolution_key = "resolution_millicelsius",
    .tolerance_key = "tolerance_decicelsius",
    .nominal_key = "nominal_value_decicelsius",
};

} // namespace

void describe_type28(model::Decoder &d) { describe_probe(d, kTemperatureFields); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(28)

namespace veltrac {

extern constexpr TypeDescriptor kType28Descriptor{
    .type = 28,
    .name = "Temperature Probe",
    .describe = describe_type28,
    .legacy = builtin<Type28Record, fill_type28, format_type28>(20),
};

} // namespace veltrac
