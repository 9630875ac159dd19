// Temperature Probe (type 28): a temperature sensor, its location and
// state, and its readings in degrees C.

#include "types/management/probe.hpp"

namespace veltrac {

namespace {

constexpr ProbeKind kTemperatureProbe = {
    .element = "TempratureProbe",
    .location =
        [](uint32_t code) {
            return code_minus_one(TempretureProbe_Location, code, Missing::OutOfSpec);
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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type28(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(28)
