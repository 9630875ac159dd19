// SPDX-License-Identifier: MIT
// Management Device Component (type 35): one sensor of a management device,
// with the handles of the device, of the probe or cooling device it
// watches, and of its threshold data.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

void fill_type35(const Structure &s, Type35Record &r) {
    string_field(s, 0x04, r.Description, Absent::Keep);
    if (s.has(0x05)) r.ManagementDeviceHandle = s.u16(0x05);
    if (s.has(0x07)) r.ComponentHandle = s.u16(0x07);
    if (s.has(0x09)) { // threshold handle; 0xFFFF when the component has none
        const uint16_t threshold = s.u16(0x09);
        if (threshold == 0xFFFF)
            put_text(r.ThresholdHandle, "no Threshold Data available");
        else
            put_format(r.ThresholdHandle, "%ld", threshold);
    }
}

void format_type35(const Type35Record &r, Xml &out) {
    out.put("<ManagementDeviceComponent>\t\t<Description>%s</Description>"
            "\t\t<ManagementDeviceHandle>%lx</ManagementDeviceHandle>"
            "\t\t<ComponentHandle>%lx</ComponentHandle>"
            "\t\t<ThresholdHandle>%s</ThresholdHandle>\t\t</ManagementDeviceComponent>",
            esc(r.Description), r.ManagementDeviceHandle, r.ComponentHandle,
            plain(r.ThresholdHandle));
}

void describe_type35(model::Decoder &d) {
    d.string(0x04, "description", "Description");
    d.handle(0x05, "management_device_handle", "Management Device Handle");
    d.handle(0x07, "component_handle", "Component Handle");
    // Some tables end before the threshold handle; 0xFFFF when the
    // component has no threshold data.
    d.handle(0x09, "threshold_handle", "Threshold Handle");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(35)

namespace veltrac {

extern constexpr TypeDescriptor kType35Descriptor{
    .type = 35,
    .name = "Management Device Component",
    .describe = describe_type35,
    .legacy = builtin<Type35Record, fill_type35, format_type35>(11),
};

} // namespace veltrac
