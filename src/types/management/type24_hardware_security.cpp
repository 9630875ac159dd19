// SPDX-License-Identifier: MIT
// Hardware Security (type 24): the states of the power-on, keyboard and
// administrator passwords and of the front-panel reset, 2 bits each.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

void fill_type24(const Structure &s, Type24Record &r) {
    if (!s.has(0x04)) return;
    // Hardware security settings, from the high bits down: power-on password
    // (7-6), keyboard password (5-4), administrator password (3-2) and front
    // panel reset (1-0).
    const uint8_t settings = s.u8(0x04);
    put_text(r.PowerOnPasswordStatus,
             code_itself(HWSecurityStatus, (settings & 0xC0) >> 6, Missing::OutOfSpec));
    put_text(r.KeyBoardPasswordStatus,
             code_itself(HWSecurityStatus, (settings & 0x30) >> 4, Missing::OutOfSpec));
    put_text(r.AdministratorPasswordStatus,
             code_itself(HWSecurityStatus, (settings & 0x0C) >> 2, Missing::OutOfSpec));
    put_text(r.FrontPanelResetStatus,
             code_itself(HWSecurityStatus, settings & 0x03, Missing::OutOfSpec));
}

void format_type24(const Type24Record &r, Xml &out) {
    out.put("<HardwareSecurity>\t\t<PowerOnPasswordStatus>%s</PowerOnPasswordStatus>"
            "\t\t<KeyBoardPasswordStatus>%s</KeyBoardPasswordStatus>"
            "\t\t<AdministratorPasswordStatus>%s</AdministratorPasswordStatus>"
            "\t\t<FrontPanelResetStatus>%s</FrontPanelResetStatus>\t\t</HardwareSecurity>",
            plain(r.PowerOnPasswordStatus), plain(r.KeyBoardPasswordStatus),
            plain(r.AdministratorPasswordStatus), plain(r.FrontPanelResetStatus));
}

namespace {

// The state of each setting (2-bit codes, complete to SMBIOS 3.9).
constexpr model::Name kStatuses[] = {"Disabled", "Enabled", "Not Implemented", "Unknown"};

} // namespace

void describe_type24(model::Decoder &d) {
    if (!d.has(0x04)) return;
    const uint8_t settings = d.u8(0x04);
    const model::EnumTable statuses = model::enum_table(kStatuses);
    d.put_enum("power_on_password_status", "Power-on Password Status", settings >> 6, statuses);
    d.put_enum("keyboard_password_status", "Keyboard Password Status", (settings >> 4) & 0x03u,
               statuses);
    d.put_enum("administrator_password_status", "Administrator Password Status",
               (settings >> 2) & 0x03u, statuses);
    d.put_enum("front_panel_reset_status", "Front Panel Reset Status", settings & 0x03u, statuses);
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(24)

namespace veltrac {

extern constexpr TypeDescriptor kType24Descriptor{
    .type = 24,
    .name = "Hardware Security",
    .describe = describe_type24,
    .legacy = builtin<Type24Record, fill_type24, format_type24>(5),
};

} // namespace veltrac
