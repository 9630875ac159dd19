// SPDX-License-Identifier: MIT
// System Reset (type 23): the watchdog's capabilities, what the system boots
// after a reset and after the reset limit, and the reset counters.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

// Decodes one structure along two separate paths. fill_type23 copies fields into a record, which
// format_type23 prints as one XML element, while describe_type23 reads the same offsets straight
// into a model::Decoder without using the record. On the fill path each offset has its own has()
// check, so a short structure leaves the later record fields as they were.
void fill_type23(const Structure &s, Type23Record &r) {
    if (s.has(0x04)) { // capabilities
        const uint8_t caps = s.u8(0x04);
        put_text(r.Status, caps & 0x01 ? "Enabled" : "Disabled");
        // Bits 2:1 hold the option after a reset and bits 4:3 the one at the limit, and both use
        // the same code table: caps 0x33 gives codes 1 and 2.
        put_text(r.BootOption,
                 code_itself(SystemReset_BootOption, (caps & 0x06) >> 1, Missing::OutOfSpec));
        put_text(r.BootOptionLimit,
                 code_itself(SystemReset_BootOption, (caps & 0x18) >> 3, Missing::OutOfSpec));
        put_text(r.HasWatchDogTimer, caps & 0x20 ? "True" : "False");
    }
    if (s.has(0x05)) r.ResetCount = s.u16(0x05);
    if (s.has(0x07)) r.ResetLimit = s.u16(0x07);
    if (s.has(0x09)) r.TimeInterval = s.u16(0x09);
    if (s.has(0x0B)) r.TimeOut = s.u16(0x0B);
}

void format_type23(const Type23Record &r, Xml &out) {
    // Arguments match the conversions by position, so a new element needs its argument at the same
    // place. %04xh pads to four hex digits: 30 prints as 001eh.
    out.put("<SystemReset>\t\t<Capabilities>\t\t<Status>%s</Status>"
            "\t\t<BootOption>%s</BootOption>\t\t<BootOptionLimit>%s</BootOptionLimit>"
            "\t\t<HasWatchDogTimer>%s</HasWatchDogTimer>\t\t</Capabilities>"
            "<ResetCount>%04xh</ResetCount>\t\t<ResetLimit>%04xh</ResetLimit>"
            "\t\t<TimeInterval>%04xh</TimeInterval>\t\t<TimeOut>%04xh</TimeOut>"
            "\t\t</SystemReset>",
            plain(r.Status), plain(r.BootOption), plain(r.BootOptionLimit),
            plain(r.HasWatchDogTimer), r.ResetCount, r.ResetLimit, r.TimeInterval, r.TimeOut);
}

namespace {

// What the system boots after a watchdog reset and at the reset limit
// (2-bit codes, complete to SMBIOS 3.9; 0 is reserved).
constexpr model::Name kBootOptions[] = {
    nullptr,
    "Operating System",
    "System utilities",
    "Do not reboot",
};

} // namespace

void describe_type23(model::Decoder &d) {
    using model::Unit;
    if (d.has(0x04)) { // capabilities
        const uint8_t caps = d.u8(0x04);
        d.put_boolean("system_reset_enabled", "System Reset Enabled", (caps & 0x01) != 0);
        // Shifting before masking yields the same codes as in fill_type23; the reserved code 0
        // meets the nullptr entry of kBootOptions.
        d.put_enum("boot_option", "Boot Option", (caps >> 1) & 0x03u,
                   model::enum_table(kBootOptions));
        d.put_enum("boot_option_on_limit", "Boot Option on Limit", (caps >> 3) & 0x03u,
                   model::enum_table(kBootOptions));
        d.put_boolean("watchdog_timer_present", "Watchdog Timer Present", (caps & 0x20) != 0);
    }
    // 0xFFFF gets a name only on this path; the XML shows it as ffffh.
    d.integer(0x05, 2, "reset_count", "Reset Count", Unit::None, {{0xFFFF, "Unknown"}});
    d.integer(0x07, 2, "reset_limit", "Reset Limit", Unit::None, {{0xFFFF, "Unknown"}});
    d.integer(0x09, 2, "timer_interval_minutes", "Timer Interval", Unit::Minutes,
              {{0xFFFF, "Unknown"}});
    d.integer(0x0B, 2, "timeout_minutes", "Timeout", Unit::Minutes, {{0xFFFF, "Unknown"}});
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(23)

namespace veltrac {

extern constexpr TypeDescriptor kType23Descriptor{
    .type = 23,
    .name = "System Reset",
    .describe = describe_type23,
    .legacy = builtin<Type23Record, fill_type23, format_type23>(13),
};

} // namespace veltrac
