// SPDX-License-Identifier: MIT
// Management Device Threshold Data (type 36): the non-critical, critical and
// non-recoverable thresholds of a management device component. A threshold
// the device does not support is stored as 0x8000 and shown as stored.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

void fill_type36(const Structure &s, Type36Record &r) {
    if (s.has(0x04)) r.LowThresholdNonCritical = s.u16(0x04);
    if (s.has(0x06)) r.UpperThresholdNonCritical = s.u16(0x06);
    if (s.has(0x08)) r.LowerThresholdCritical = s.u16(0x08);
    if (s.has(0x0A)) r.UpperThresholdCritical = s.u16(0x0A);
    if (s.has(0x0C)) r.LowerThresholdNonRecovarable = s.u16(0x0C);
    if (s.has(0x0E)) r.UpperThresholdNonRecovarable = s.u16(0x0E);
}

void format_type36(const Type36Record &r, Xml &out) {
    out.put("<ManagementDeviceThresholdData>"
            "\t\t<LowThresholdNonCritical>%lx</LowThresholdNonCritical>"
            "\t\t<UpperThresholdNonCritical>%lx</UpperThresholdNonCritical>"
            "\t\t<LowerThresholdCritical>%lx</LowerThresholdCritical>"
            "\t\t<UpperThresholdCritical>%lx</UpperThresholdCritical>"
            "\t\t<LowerThresholdNonRecovarable>%lx</LowerThresholdNonRecovarable>"
            "\t\t<UpperThresholdNonRecovarable>%lx</UpperThresholdNonRecovarable>"
            "\t\t</ManagementDeviceThresholdData>",
            r.LowThresholdNonCritical, r.UpperThresholdNonCritical, r.LowerThresholdCritical,
            r.UpperThresholdCritical, r.LowerThresholdNonRecovarable,
            r.UpperThresholdNonRecovarable);
}

// Each threshold is in the units of the probe or cooling device its
// component watches, so it carries no unit of its own; 0x8000 marks one the
// device does not provide.
void describe_type36(model::Decoder &d) {
    const std::initializer_list<model::Special> unavailable = {{0x8000, "Not Available"}};
    d.integer(0x04, 2, "lower_threshold_non_critical", "Lower Threshold - Non-critical",
              model::Unit::None, unavailable);
    d.integer(0x06, 2, "upper_threshold_non_critical", "Upper Threshold - Non-critical",
              model::Unit::None, unavailable);
    d.integer(0x08, 2, "lower_threshold_critical", "Lower Threshold - Critical", model::Unit::None,
              unavailable);
    d.integer(0x0A, 2, "upper_threshold_critical", "Upper Threshold - Critical", model::Unit::None,
              unavailable);
    d.integer(0x0C, 2, "lower_threshold_non_recoverable", "Lower Threshold - Non-recoverable",
              model::Unit::None, unavailable);
    d.integer(0x0E, 2, "upper_threshold_non_recoverable", "Upper Threshold - Non-recoverable",
              model::Unit::None, unavailable);
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(36)

namespace veltrac {

extern constexpr TypeDescriptor kType36Descriptor{
    .type = 36,
    .name = "Management Device Threshold Data",
    .describe = describe_type36,
    .legacy = builtin<Type36Record, fill_type36, format_type36>(16),
};

} // namespace veltrac
