// On Board Devices (type 10): two bytes per device, filling the whole
// formatted area: the device's state and kind, then its description string.

#include <iterator>

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {} // namespace

void fill_type10(const Structure &s, Type10Record &r) {
    // Every two bytes after the header describe one device; an odd last
    // byte belongs to none.
    r.NoOfDevices = static_cast<int32_t>(s.length() < 4 ? 0 : (s.length() - 4) / 2);
    const size_t devices = held(r.NoOfDevices, r.Devices);
    if (s.has(0x04))
        for (size_t j = 0; j < devices; ++j) {
            // Bit 7: device enabled; bits 0 to 3: device type.
            const uint8_t type = s.u8(0x04 + 2 * j);
            OnBoardDevice &device = r.Devices[j];
            put_text(device.Status, (type & 0x80) != 0 ? "Enabled" : "Disabled");
            put_text(device.DeviceType,
                     code_minus_one(OnBoardDevice_Type, type & 0x0F, Missing::OutOfSpec));
        }
    // The first device without a description string ends the descriptions:
    // it and every later device keep an empty one.
    if (s.has(0x05))
        for (size_t j = 0; j < devices; ++j) {
            const uint8_t number = s.u8(0x05 + 2 * j);
            if (no_string(number)) break;
            put_text(r.DescriptionStrings[j], s.string(number));
        }
}

void format_type10(const Type10Record &r, Xml &out) {
    out.put("<OnBoardDeviceInfo>\t\t<NoOfDevices>%d</NoOfDevices>", r.NoOfDevices);
    out.put("<OnBoardDeviceType>");
    const size_t devices = held(r.NoOfDevices, r.Devices);
    for (size_t j = 0; j < devices; ++j) {
        out.put("<Status>%s </Status>", plain(r.Devices[j].Status));
        out.put("<DeviceType>%s </DeviceType>", plain(r.Devices[j].DeviceType));
        out.put("<DescriptionString>%s </DescriptionString>", esc(r.DescriptionStrings[j]));
    }
    out.put("</OnBoardDeviceType>");
    out.put("</OnBoardDeviceInfo>");
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type10(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(10)
