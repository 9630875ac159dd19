// Memory Controller (type 5): the error detection and correction the
// controller offers, its interleave modes, the largest module it takes, the
// speeds, memory types and voltages it supports, and the handles of the
// memory module structures in its slots.

#include <iterator>

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// A size coded as a power of two: 1 doubled n times in 32 bits, so codes of
// 32 and more give 0.
uint32_t power_of_two(uint32_t n) { return n < 32 ? uint32_t{1} << n : 0; }

} // namespace

void fill_type5(const Structure &s, Type5Record &r) {
    if (s.has(0x04))
        put_text(r.ErrorDetectingMethod,
                 code_minus_one(ErrorDetectingMethod, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05)) ParseBitFields(s.u8(0x05), 0x05, 5, &r);
    if (s.has(0x06))
        put_text(r.SupportedInterLeave,
                 code_minus_one(InterLeaveSupport, s.u8(0x06), Missing::OutOfSpec));
    if (s.has(0x07))
        put_text(r.CurrentInterLeave,
                 code_minus_one(InterLeaveSupport, s.u8(0x07), Missing::OutOfSpec));
    if (s.has(0x08)) r.MaxMemoryModuleSize = power_of_two(s.u8(0x08));
    if (s.has(0x09)) ParseBitFields(s.u16(0x09), 0x09, 5, &r);
    if (s.has(0x0B)) ParseBitFields(s.u16(0x0B), 0x0B, 5, &r);
    if (s.has(0x0D)) ParseBitFields(s.u8(0x0D), 0x0D, 5, &r);
    if (s.has(0x0E)) r.NoOfAssociatedMemorySlots = s.u8(0x0E);
    if (s.has(0x0F)) {
        // n handle words, then the enabled error correcting capabilities;
        // both are read as the count says, also past the formatted length.
        // A one-byte count never exceeds the list's 255 entries.
        const size_t n = held(r.NoOfAssociatedMemorySlots, r.MemoryModuleConfigurationHandles);
        for (size_t j = 0; j < n; ++j) r.MemoryModuleConfigurationHandles[j] = s.u16(0x0F + 2 * j);
        ParseBitFields(s.u8(0x0F + 2 * n), 0x0F, 5, &r);
    }
}

void format_type5(const Type5Record &r, Xml &out) {
    out.put("<MemoryControllerInformation><ErrorDetectingMethod>%s</ErrorDetectingMethod>"
            "\t\t<ErrorCorrectingCapability>%s</ErrorCorrectingCapability>"
            "\t\t<SupportedInterLeave>%s</SupportedInterLeave>"
            "\t\t<CurrentInterLeave>%s</CurrentInterLeave>"
            "\t\t<MaxMemoryModuleSize>%u MB</MaxMemoryModuleSize>"
            "\t\t<SupportedSpeed>%s</SupportedSpeed>"
            "\t\t<SupportedMemoryType>%s</SupportedMemoryType>"
            "\t\t<MemoryModuleVoltage>%s</MemoryModuleVoltage>"
            "\t\t<NoOfAssociatedMemorySlots>%d</NoOfAssociatedMemorySlots>",
            plain(r.ErrorDetectingMethod), plain(r.ErrorCorrectingCapability),
            plain(r.SupportedInterLeave), plain(r.CurrentInterLeave), r.MaxMemoryModuleSize,
            plain(r.SupportedSpeed), plain(r.SupportedMemoryType), plain(r.MemoryModuleVoltage),
            r.NoOfAssociatedMemorySlots);
    const size_t n = held(r.NoOfAssociatedMemorySlots, r.MemoryModuleConfigurationHandles);
    for (size_t j = 0; j < n; ++j)
        out.put("<MemoryModuleConfigurationHandle>%04lxh</MemoryModuleConfigurationHandle>",
                r.MemoryModuleConfigurationHandles[j]);
    out.put("<EnabledErrorCorrectingCapabilities>%s</EnabledErrorCorrectingCapabilities>"
            "\t\t</MemoryControllerInformation>",
            plain(r.EnabledErrorCorrectingCapabilities));
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type5(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(5)
