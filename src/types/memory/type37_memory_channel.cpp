// SPDX-License-Identifier: MIT
// Memory Channel (type 37): the memory devices on one channel and their
// loads. The first device fills the record's scalar fields, devices 2 to 21
// its two arrays.

#include <iterator>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

namespace {

// The devices after the first that the record holds: as many as its count
// names, at most as many as the arrays have entries.
size_t stored_further_devices(const Type37Record &r) {
    return held(r.MemoryDeviceCount > 0 ? r.MemoryDeviceCount - 1 : 0, r.MemoryDeviceNLoad);
}

// Device k (from 0) lies whole inside the structure: its load byte and its
// handle word, three bytes from 0x07 + 3k.
bool device_held(const Structure &s, size_t k) { return s.has(0x07 + 3 * k + 2); }

} // namespace

void fill_type37(const Structure &s, Type37Record &r) {
    if (s.has(0x04))
        put_text(r.ChannelType, code_minus_one(MemoryChannel_Type, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05)) r.MaxChannelLoad = s.u8(0x05);
    // Three bytes per device from 0x07: its load, then its handle. The
    // first device's load and handle are fields of their own, devices 2 to
    // 21 the arrays'. The count says how many devices the record holds:
    // those of the structure's count whose whole entry lies inside the
    // structure, as many as the record has room for; the rest stay 0.
    const size_t n = s.has(0x06) ? s.u8(0x06) : 0;
    size_t k = 0;
    for (; k < n && k <= std::size(r.MemoryDeviceNLoad) && device_held(s, k); ++k) {
        if (k == 0) {
            r.Memory1DeviceLoad = s.u8(0x07);
            r.MemoryDevice1Handle = s.u16(0x08);
        } else {
            r.MemoryDeviceNLoad[k - 1] = s.u8(0x07 + 3 * k);
            r.MemoryDeviceNHandle[k - 1] = s.u16(0x08 + 3 * k);
        }
    }
    r.MemoryDeviceCount = static_cast<uint32_t>(k);
}

void format_type37(const Type37Record &r, Xml &out) {
    out.put(
        "<MemoryChannel>\t\t<ChannelType>%s</ChannelType>\t\t<MaxChannelLoad>%lx</MaxChannelLoad>"
        "\t\t<MemoryDeviceCount>%lx</MemoryDeviceCount>"
        "\t\t<Memory1DeviceLoad>%lx</Memory1DeviceLoad>"
        "\t\t<MemoryDevice1Handle>%lx</MemoryDevice1Handle>",
        plain(r.ChannelType), r.MaxChannelLoad, r.MemoryDeviceCount, r.Memory1DeviceLoad,
        r.MemoryDevice1Handle);
    for (size_t i = 0; i < stored_further_devices(r); ++i)
        out.put("<MemoryDeviceNLoad>%lx</MemoryDeviceNLoad>"
                "\t\t<MemoryDeviceNHandle>%lx</MemoryDeviceNHandle>",
                r.MemoryDeviceNLoad[i], r.MemoryDeviceNHandle[i]);
    out.put("</MemoryChannel>");
}

namespace {

constexpr model::Name kChannelTypes[] = {nullptr, "Other", "Unknown", "RamBus", "SyncLink"};

} // namespace

void describe_type37(model::Decoder &d) {
    d.enumeration(0x04, 1, "channel_type", "Channel Type", model::enum_table(kChannelTypes));
    d.integer(0x05, 1, "maximum_channel_load", "Maximum Channel Load");
    d.integer(0x06, 1, "memory_device_count", "Memory Device Count");
    if (!d.has(0x06)) return;
    // Three bytes a device from 0x07, its load and its handle: as many as
    // the count names and the structure holds whole.
    d.begin_list("memory_devices", "Memory Devices");
    for (size_t i = 0, count = d.u8(0x06); i < count && d.has(0x07 + 3 * i, 3); ++i) {
        d.begin_group(nullptr, "Device");
        d.integer(0x07 + 3 * i, 1, "memory_device_load", "Load");
        d.handle(0x08 + 3 * i, "memory_device_handle", "Handle");
        d.end();
    }
    d.end();
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(37)

namespace veltrac {

extern constexpr TypeDescriptor kType37Descriptor{
    .type = 37,
    .name = "Memory Channel",
    .describe = describe_type37,
    .legacy = builtin<Type37Record, fill_type37, format_type37>(7),
};

} // namespace veltrac
