// System Power Controls (type 25): when the system next powers itself on,
// as BCD month, day, hour, minute and second.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// A two-digit BCD byte as its decimal value (0x59 gives 59). A byte with a
// nibble above 9 is no BCD number and keeps its raw value, so 0xFF, which
// marks a field the firmware does not support, gives 255.
uint32_t from_bcd(uint8_t bcd) {
    const uint32_t high = bcd >> 4;
    const uint32_t low = bcd & 0x0F;
    if (high > 9 || low > 9) return bcd;
    return high * 10 + low;
}

} // namespace

void fill_type25(const Structure &s, Type25Record &r) {
    if (s.has(0x04)) r.NextScheduledPowerOnMonth = from_bcd(s.u8(0x04));
    if (s.has(0x05)) r.NextScheduledPowerOnDayOfMonth = from_bcd(s.u8(0x05));
    if (s.has(0x06)) r.NextScheduledPowerOnHour = from_bcd(s.u8(0x06));
    if (s.has(0x07)) r.NextScheduledPowerOnMinute = from_bcd(s.u8(0x07));
    if (s.has(0x08)) r.NextScheduledPowerOnSecond = from_bcd(s.u8(0x08));
}

void format_type25(const Type25Record &r, Xml &out) {
    out.put("<SystemPowerControl>\t\t<NextScheduledPowerOnMonth>%d</NextScheduledPowerOnMonth>"
            "\t\t<NextScheduledPowerOnDayOfMonth>%d</NextScheduledPowerOnDayOfMonth>"
            "\t\t<NextScheduledPowerOnHour>%d</NextScheduledPowerOnHour>"
            "\t\t<NextScheduledPowerOnMinute>%d</NextScheduledPowerOnMinute>"
            "\t\t<NextScheduledPowerOnSecond>%d</NextScheduledPowerOnSecond>"
            "\t\t</SystemPowerControl>",
            r.NextScheduledPowerOnMonth, r.NextScheduledPowerOnDayOfMonth,
            r.NextScheduledPowerOnHour, r.NextScheduledPowerOnMinute, r.NextScheduledPowerOnSecond);
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type25(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(25)
