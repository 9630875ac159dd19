// SPDX-License-Identifier: MIT
// BIOS Language Information (type 13): the languages the firmware can show
// and the one it uses.

#include <algorithm>
#include <type_traits>

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"

namespace veltrac {

void fill_type13(const Structure &s, Type13Record &r) {
    if (s.has(0x04)) {
        // Installable languages: strings 1 to the count.
        r.LanguageCount = s.u8(0x04);
        const size_t stored = held(r.LanguageCount, r.SupportedLanguage);
        for (size_t j = 1; j <= stored; ++j)
            put_text(r.SupportedLanguage[j - 1], s.string(static_cast<int32_t>(j)));
    }
    if (s.has(0x05)) { // flags, bit 0: abbreviated language strings
        put_text(r.Flags, (s.u8(0x05) & 0x01) != 0
                              ? "The Current Language strings use abbrivated format"
                              : "The Current Language strings use long format");
    }
    // 0x06 to 0x14 reserved
    string_field(s, 0x15, r.CurrentLanguage, Absent::Keep);
}

void format_type13(const Type13Record &r, Xml &out) {
    out.put("<BIOSLanguageInformation>\t\t<SupportedLanguage>");
    const size_t stored = held(r.LanguageCount, r.SupportedLanguage);
    for (size_t i = 1; i <= stored; ++i)
        out.put("<Language%lu>%s</Language%lu>", i, esc(r.SupportedLanguage[i - 1]), i);
    out.put("</SupportedLanguage>\t<Flags>%s</Flags>\t<CurrentLanguage>%s</CurrentLanguage>"
            "\t</BIOSLanguageInformation>",
            plain(r.Flags), esc(r.CurrentLanguage));
}

namespace {

// Bit 0 of the flags byte (added in SMBIOS 2.1): how the language strings
// are written. The other bits are reserved.
constexpr model::Name kLanguageFormats[] = {"Long", "Abbreviated"};

} // namespace

void describe_type13(model::Decoder &d) {
    if (d.has(0x04)) {
        // The installable languages are strings 1 to the count. Languages
        // the count promises past the string set are named as missing
        // strings, as many as the structure has bytes: a count of 255 in a
        // five-byte structure must not make a document of 255 lines.
        const uint8_t count = d.u8(0x04);
        d.put_integer("installable_languages", "Installable Languages", count);
        const unsigned held_strings = d.view().string_count();
        const unsigned listed =
            count <= held_strings ? count : std::min(unsigned{count}, held_strings + d.length());
        d.begin_list("languages", "Languages");
        for (unsigned n = 1; n <= listed; ++n) d.put_string(nullptr, nullptr, n);
        d.end();
    }
    if (d.has(0x05))
        d.put_enum("language_format", "Language Format", d.u8(0x05) & 0x01u,
                   model::enum_table(kLanguageFormats));
    // 0x06 to 0x14 reserved
    d.string(0x15, "current_language", "Current Language");
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(13)

namespace veltrac {

extern constexpr TypeDescriptor kType13Descriptor{
    .type = 13,
    .name = "BIOS Language Information",
    .describe = describe_type13,
    .legacy = builtin<Type13Record, fill_type13, format_type13>(22),
};

} // namespace veltrac
