// SPDX-License-Identifier: MIT
// Base Board (type 2): the board's maker and identity, its features, its
// kind and the handles of the objects it carries.

#include "legacy/decode.hpp"
#include "legacy/xml.hpp"
#include "types/board/board_common.hpp"

namespace veltrac {

namespace {

constexpr model::Name kFeatureFlags[] = {
    "Board is a hosting board (e.g. a motherboard)",
    "Board requires at least one daughter board or auxiliary card to function properly",
    "Board is removable",
    "Board is replaceable",
    "Board is hot swappable",
    nullptr,
    nullptr,
    nullptr,
};

constexpr model::Name kBoardTypes[] = {
    nullptr,
    "Unknown",
    "Other",
    "Server Blade",
    "Connectivity Switch",
    "System Management Module",
    "Processor Module",
    "I/O Module",
    "Memory Module",
    "Daughter board",
    "Motherboard (includes processor, memory, and I/O)",
    "Processor/Memory Module",
    "Processor/IO Module",
    "Interconnect board",
};

} // namespace

constexpr model::EnumTable board::kBaseBoardTypes = model::enum_table(kBoardTypes);

namespace {

// The bit rules of the capability masks: the 1.0 texts each set bit
// writes into the record.
// clang-format off
constexpr BitRule kBitRules[] = {
    table_rule(0x09, VELTRAC_APPEND_FIELD(Type2Record, FeaturesFlag), FeaturesFlag, 0, 4, "", " \n"),
};
// clang-format on

} // namespace

void fill_type2(const Structure &s, Type2Record &r) {
    string_field(s, 0x04, r.Manufacturer, Absent::NotAvailable);
    string_field(s, 0x05, r.ProductName, Absent::NotAvailable);
    string_field(s, 0x06, r.Version, Absent::NotAvailable);
    string_field(s, 0x07, r.SerialNo, Absent::NotAvailable);
    string_field(s, 0x08, r.AssetTag, Absent::NotAvailable);
    if (s.has(0x09)) bit_fields(kBitRules, s.u8(0x09), 0x09, &r); // feature flags
    string_field(s, 0x0A, r.LocationInChassis, Absent::NotAvailable);
    if (s.has(0x0B)) r.ChassisHandle = s.u16(0x0B);
    if (s.has(0x0D)) {
        const uint8_t code = s.u8(0x0D);
        put_text(r.BoardType, named_later(code_minus_one(BaseBoardType, code, Missing::OutOfSpec),
                                          code, board::kBaseBoardTypes));
    }
    // The count says how many handles the list holds: those of the
    // structure's count that lie whole inside the formatted area. The ones a
    // count promises past it stay 0. The list has room for every count.
    const size_t n = s.has(0x0E) ? s.u8(0x0E) : 0;
    size_t j = 0;
    for (; j < n && s.has(0x0F + 2 * j + 1); ++j) r.ContainedObjectHandles[j] = s.u16(0x0F + 2 * j);
    r.ContainedObjectHandleCount = static_cast<uint8_t>(j);
}

void format_type2(const Type2Record &r, Xml &out) {
    out.put("<BaseBoardInformation>\t\t<Manufacturer>%s</Manufacturer>"
            "\t\t<ProductName>%s</ProductName>\t\t<Version>%s</Version>"
            "\t\t<SerialNo>%s</SerialNo>\t\t<AssetTag>%s</AssetTag>"
            "\t\t<FeaturesFlag>%s</FeaturesFlag>\t\t<BoardType>%s</BoardType>",
            esc(r.Manufacturer), esc(r.ProductName), esc(r.Version), esc(r.SerialNo),
            esc(r.AssetTag), plain(r.FeaturesFlag), plain(r.BoardType));
    // Exactly the handles the count says the list holds, 0x0000 included.
    out.put("<ContainedObjectHandles>");
    for (size_t j = 0; j < held(r.ContainedObjectHandleCount, r.ContainedObjectHandles); ++j)
        out.put("%Xh \n", r.ContainedObjectHandles[j]);
    out.put("</ContainedObjectHandles>");
    out.put("</BaseBoardInformation>\n");
}

void describe_type2(model::Decoder &d) {
    d.string(0x04, "manufacturer", "Manufacturer");
    d.string(0x05, "product", "Product");
    d.string(0x06, "version", "Version");
    d.string(0x07, "serial_number", "Serial Number");
    d.string(0x08, "asset_tag", "Asset Tag");
    d.flags(0x09, 1, "feature_flags", "Feature Flags", model::bit_table(kFeatureFlags));
    d.string(0x0A, "location_in_chassis", "Location in Chassis");
    d.handle(0x0B, "chassis_handle", "Chassis Handle");
    d.enumeration(0x0D, 1, "board_type", "Board Type", board::kBaseBoardTypes);
    d.integer(0x0E, 1, "number_of_contained_object_handles", "Number of Contained Object Handles");
    if (!d.has(0x0E)) return;
    // The n handles from 0x0F, as far as the structure holds them whole.
    d.begin_list("contained_object_handles", "Contained Object Handles");
    const size_t n = d.u8(0x0E);
    for (size_t j = 0; j < n && d.has(0x0F + 2 * j, 2); ++j)
        d.handle(0x0F + 2 * j, nullptr, nullptr);
    d.end();
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(2)

namespace veltrac {

extern constexpr TypeDescriptor kType2Descriptor{
    .type = 2,
    .name = "Baseboard Information",
    .describe = describe_type2,
    .legacy = with_bit_rules(builtin<Type2Record, fill_type2, format_type2>(8), kBitRules),
};

} // namespace veltrac
