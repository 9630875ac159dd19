// Voltage Probe (type 26): a voltage sensor, its location and state, and
// its readings in millivolts.

#include "types/management/probe.hpp"

namespace veltrac {

namespace {

constexpr ProbeKind kVoltageProbe = {
    .element = "VoltageProbe",
    .location =
        [](uint32_t code) { return code_minus_one(Probe_Location, code, Missing::OutOfSpec); },
    .reading = "%ld mVolts",
    .nominal = " %ld millivolts",
    .accuracy_in_hundredths = true,
    .location_gap = "",
    .oem_suffix = "h",
};

} // namespace

void fill_type26(const Structure &s, Type26Record &r) { fill_probe(s, r, kVoltageProbe); }

void format_type26(const Type26Record &r, Xml &out) { format_probe(r, kVoltageProbe, out); }

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type26(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(26)
