// SPDX-License-Identifier: MIT
// What every block of the dmidecode layout shares: dmidecode's names for
// codes, fields by key, strings in dmidecode's form.

#include <algorithm>

#include "table/dmidecode.hpp"

namespace veltrac::dmi {

const char *name_of(std::string_view enumeration, uint32_t code) {
    const NameEntry *begin = kNames;
    const NameEntry *end = kNames + kNameCount;
    const NameEntry *at = std::lower_bound(
        begin, end, std::pair{enumeration, code}, [](const NameEntry &e, const auto &k) {
            const std::string_view name(e.enumeration);
            return name < k.first || (name == k.first && e.code < k.second);
        });
    if (at == end || std::string_view(at->enumeration) != enumeration || at->code != code)
        return nullptr;
    return at->name;
}

// The version that decoding follows. Some 2.x entry points carry a version
// that was never published: 2.31 and 2.33 meant 2.3, 2.51 meant 2.6 (which
// decides the UUID's byte order).
uint32_t effective_version(const veltrac_table_info &info) {
    const uint32_t v = info.smbios_version;
    if (info.source != VELTRAC_SOURCE_SMBIOS2) return v;
    switch (v >> 8) {
    case 0x021F:
    case 0x0221:
        return 0x020300;
    case 0x0233:
        return 0x020600;
    default:
        return v;
    }
}

model::View with_version(const model::View &v, uint32_t version) {
    return {v.data(), v.length(), v.strings(), v.strings_size(), version};
}

const model::Node *Fields::find(std::string_view key) const {
    for (const model::Node *n = nodes_.begin(); n < nodes_.end(); n += n->span)
        if (n->key != nullptr && std::string_view(n->key, n->key_size) == key) return n;
    return nullptr;
}

void put_string(document::Out &out, const model::Node &n) {
    if (n.kind != model::Kind::String && n.kind != model::Kind::Text) {
        // A string number of 0 is "Not Specified"; a number past the string
        // set is a bad index.
        if (n.text != nullptr && std::string_view(n.text, n.size) == "Not Specified")
            return out.put("Not Specified");
        if (n.text != nullptr && std::string_view(n.text, n.size) == "Bad Index")
            return out.put("<BAD INDEX>");
        if (n.text != nullptr) return out.put(n.text, n.size);
        return;
    }
    // Control characters (which would break the line layout) and bytes past
    // ASCII show as '.'.
    char *at = out.room(n.size);
    for (uint32_t i = 0; i < n.size; ++i) {
        const auto c = static_cast<unsigned char>(n.text[i]);
        at[i] = c < 0x20 || c >= 0x7F ? '.' : static_cast<char>(c);
    }
    out.commit(n.size);
}

} // namespace veltrac::dmi
