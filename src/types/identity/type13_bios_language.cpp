// BIOS Language Information (type 13): the languages the firmware can show
// and the one it uses.

#include <type_traits>

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {} // namespace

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

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type13(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(13)
