// SPDX-License-Identifier: MIT
// On Board Devices (type 10): two bytes per device, filling the whole
// formatted area: the device's state and kind, then its description string.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

void fill_type10(const Structure &s, Type10Record &r) {
    // Every two bytes after the header describe one device; an odd last
    // byte belongs to none.
    r.NoOfDevices = static_cast<int32_t>(s.length() < 4 ? 0 : (s.length() - 4) / 2);
    const size_t devices = held(r.NoOfDevices, r.Devices);
    if (s.has(0x04))
        for (size_t j = 0; j < devices; ++j) {
            // Bit 7: device enabled; bits 0 to 6: device type, named by the
            // complete table where the 1.0 one stops.
            const uint8_t type = s.u8(0x04 + 2 * j);
            const uint8_t code = type & 0x7F;
            OnBoardDevice &device = r.Devices[j];
            put_text(device.Status, (type & 0x80) != 0 ? "Enabled" : "Disabled");
            put_text(device.DeviceType,
                     named_later(code_minus_one(OnBoardDevice_Type, code, Missing::OutOfSpec), code,
                                 board::kOnboardDeviceTypes));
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

void describe_type10(model::Decoder &d) {
    // Two bytes a device, as many as the formatted area holds whole: the
    // type byte (bits 6:0 the device type, bit 7 set when it is enabled)
    // and the description string.
    d.begin_list("devices", "Devices");
    for (size_t at = 0x04; d.has(at, 2); at += 2) {
        const uint8_t type = d.u8(at);
        d.begin_group(nullptr, "Device");
        d.put_enum("device_type", "Device Type", type & 0x7F, board::kOnboardDeviceTypes);
        d.put_boolean("enabled", "Enabled", (type & 0x80) != 0);
        d.string(at + 1, "description_string", "Description String");
        d.end();
    }
    d.end();
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(10)

namespace veltrac {

extern constexpr TypeDescriptor kType10Descriptor{
    .type = 10,
    .name = "On Board Devices Information",
    .describe = describe_type10,
    .legacy = builtin<Type10Record, fill_type10, format_type10>(4),
};

} // namespace veltrac
