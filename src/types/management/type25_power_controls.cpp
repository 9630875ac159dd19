// SPDX-License-Identifier: MIT
// System Power Controls (type 25): when the system next powers itself on,
// as BCD month, day, hour, minute and second.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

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

namespace {

// A BCD field of the next scheduled power-on, from `first` to `last`: 0xFF
// where the field is not supported; a byte with a nibble above 9 is no BCD
// number, and one outside the field's range (a 60th second) no time.
void bcd(model::Decoder &d, size_t offset, model::Name key, model::Name label, uint32_t first,
         uint32_t last) {
    if (!d.has(offset)) return;
    const uint8_t b = d.u8(offset);
    if (b == 0xFF) return d.put_null(key, label, "Unsupported");
    const uint32_t v = from_bcd(b);
    if ((b >> 4) > 9 || (b & 0x0F) > 9 || v < first || v > last)
        return d.put_null(key, label, "Invalid");
    d.put_integer(key, label, v);
}

} // namespace

void describe_type25(model::Decoder &d) {
    bcd(d, 0x04, "next_scheduled_power_on_month", "Next Scheduled Power-on Month", 1, 12);
    bcd(d, 0x05, "next_scheduled_power_on_day_of_month", "Next Scheduled Power-on Day-of-month", 1,
        31);
    bcd(d, 0x06, "next_scheduled_power_on_hour", "Next Scheduled Power-on Hour", 0, 23);
    bcd(d, 0x07, "next_scheduled_power_on_minute", "Next Scheduled Power-on Minute", 0, 59);
    bcd(d, 0x08, "next_scheduled_power_on_second", "Next Scheduled Power-on Second", 0, 59);
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(25)

namespace veltrac {

extern constexpr TypeDescriptor kType25Descriptor{
    .type = 25,
    .name = "System Power Controls",
    .describe = describe_type25,
    .legacy = builtin<Type25Record, fill_type25, format_type25>(9),
};

} // namespace veltrac
