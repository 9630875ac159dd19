// SPDX-License-Identifier: MIT
#include "fields/registry.hpp"

#include <array>

#include "legacy/decoders.hpp"

namespace veltrac {

namespace {

// A built-in type without a formatter: its records go to the XML callback.
template <typename Record, void (*Fill)(const Structure &, Record &)>
constexpr TypeRow builtin_without_xml(uint8_t min_length) {
    TypeRow row;
    row.kind = TypeRow::Kind::Builtin;
    row.min_length = min_length;
    row.record_size = sizeof(Record);
    row.fill = [](const Structure &s, void *r) { Fill(s, *static_cast<Record *>(r)); };
    return row;
}

// A built-in type with its decoder and formatter.
template <typename Record, void (*Fill)(const Structure &, Record &),
          void (*Format)(const Record &, Xml &)>
constexpr TypeRow builtin(uint8_t min_length) {
    TypeRow row = builtin_without_xml<Record, Fill>(min_length);
    row.format = [](const void *r, Xml &out) { Format(*static_cast<const Record *>(r), out); };
    return row;
}

constexpr TypeRow exactly(TypeRow row) {
    row.exact_length = true;
    return row;
}

constexpr TypeRow logging_allocation_failure(TypeRow row) {
    row.log_allocation_failure = true;
    return row;
}

constexpr TypeRow never() {
    TypeRow row;
    row.kind = TypeRow::Kind::Never;
    return row;
}

constexpr std::array<TypeRow, 128> make_registry() {
    std::array<TypeRow, 128> rows{}; // types 40 to 126: the decode callback
    // clang-format off
    rows[0] = builtin<Type0Record, fill_type0, format_type0>(18); // BIOS Information
    rows[1] = builtin<Type1Record, fill_type1, format_type1>(8); // System Information
    rows[2] = builtin<Type2Record, fill_type2, format_type2>(8); // Base Board
    rows[3] = builtin<Type3Record, fill_type3, format_type3>(9); // System Enclosure
    rows[4] = builtin<Type4Record, fill_type4, format_type4>(26); // Processor
    rows[5] = builtin<Type5Record, fill_type5, format_type5>(15); // Memory Controller
    rows[6] = builtin<Type6Record, fill_type6, format_type6>(12); // Memory Module
    rows[7] = builtin<Type7Record, fill_type7, format_type7>(15); // Cache
    rows[8] = builtin<Type8Record, fill_type8, format_type8>(9); // Port Connector
    rows[9] = builtin<Type9Record, fill_type9, format_type9>(12); // System Slots
    rows[10] = builtin<Type10Record, fill_type10, format_type10>(4); // On Board Devices
    rows[11] = builtin<Type11Record, fill_type11, format_type11>(5); // OEM Strings
    rows[12] = builtin<Type12Record, fill_type12, format_type12>(5); // System Configuration Options
    rows[13] = builtin<Type13Record, fill_type13, format_type13>(22); // BIOS Language
    rows[14] = builtin<Type14Record, fill_type14, format_type14>(5); // Group Associations
    rows[15] = builtin<Type15Record, fill_type15, format_type15>(20); // System Event Log
    rows[16] = builtin<Type16Record, fill_type16, format_type16>(15); // Physical Memory Array
    rows[17] = logging_allocation_failure(builtin<Type17Record, fill_type17, format_type17>(21)); // Memory Device
    rows[18] = builtin<Type18Record, fill_type18, format_type18>(23); // 32-bit Memory Error
    rows[19] = builtin<Type19Record, fill_type19, format_type19>(15); // Memory Array Mapped Address
    rows[20] = builtin<Type20Record, fill_type20, format_type20>(19); // Memory Device Mapped Address
    rows[21] = builtin<Type21Record, fill_type21, format_type21>(7); // Built-in Pointing Device
    rows[22] = exactly(builtin_without_xml<Type22Record, fill_type22>(26)); // Portable Battery
    rows[23] = builtin<Type23Record, fill_type23, format_type23>(13); // System Reset
    rows[24] = builtin<Type24Record, fill_type24, format_type24>(5); // Hardware Security
    rows[25] = builtin<Type25Record, fill_type25, format_type25>(9); // System Power Controls
    rows[26] = builtin<Type26Record, fill_type26, format_type26>(20); // Voltage Probe
    rows[27] = builtin<Type27Record, fill_type27, format_type27>(12); // Cooling Device
    rows[28] = builtin<Type28Record, fill_type28, format_type28>(20); // Temperature Probe
    rows[29] = builtin<Type29Record, fill_type29, format_type29>(20); // Electrical Current Probe
    rows[30] = builtin<Type30Record, fill_type30, format_type30>(6); // Out-of-Band Remote Access
    rows[31] = never();      // Boot Integrity Services
    rows[32] = builtin<Type32Record, fill_type32, format_type32>(11); // System Boot Information
    rows[33] = builtin<Type33Record, fill_type33, format_type33>(31); // 64-bit Memory Error
    rows[34] = builtin<Type34Record, fill_type34, format_type34>(11); // Management Device
    rows[35] = builtin<Type35Record, fill_type35, format_type35>(11); // Management Device Component
    rows[36] = builtin<Type36Record, fill_type36, format_type36>(16); // Management Device Threshold Data
    rows[37] = builtin<Type37Record, fill_type37, format_type37>(7); // Memory Channel
    rows[38] = builtin<Type38Record, fill_type38, format_type38>(16); // IPMI Device
    rows[39] = builtin<Type39Record, fill_type39, format_type39>(16); // System Power Supply
    rows[127] = never();     // End-of-Table
    // clang-format on
    // The 1.1 names and fields; 126 (Inactive) keeps its bytes as vendor
    // types do, 127 has no fields.
    rows[0].name = "BIOS Information";
    rows[0].describe = describe_type0;
    rows[1].name = "System Information";
    rows[1].describe = describe_type1;
    rows[2].name = "Baseboard Information";
    rows[2].describe = describe_type2;
    rows[3].name = "System Enclosure or Chassis";
    rows[3].describe = describe_type3;
    rows[4].name = "Processor Information";
    rows[4].describe = describe_type4;
    rows[5].name = "Memory Controller Information";
    rows[5].describe = describe_type5;
    rows[6].name = "Memory Module Information";
    rows[6].describe = describe_type6;
    rows[7].name = "Cache Information";
    rows[7].describe = describe_type7;
    rows[8].name = "Port Connector Information";
    rows[8].describe = describe_type8;
    rows[9].name = "System Slots";
    rows[9].describe = describe_type9;
    rows[10].name = "On Board Devices Information";
    rows[10].describe = describe_type10;
    rows[11].name = "OEM Strings";
    rows[11].describe = describe_type11;
    rows[12].name = "System Configuration Options";
    rows[12].describe = describe_type12;
    rows[13].name = "BIOS Language Information";
    rows[13].describe = describe_type13;
    rows[14].name = "Group Associations";
    rows[14].describe = describe_type14;
    rows[15].name = "System Event Log";
    rows[15].describe = describe_type15;
    rows[16].name = "Physical Memory Array";
    rows[16].describe = describe_type16;
    rows[17].name = "Memory Device";
    rows[17].describe = describe_type17;
    rows[18].name = "32-Bit Memory Error Information";
    rows[18].describe = describe_type18;
    rows[19].name = "Memory Array Mapped Address";
    rows[19].describe = describe_type19;
    rows[20].name = "Memory Device Mapped Address";
    rows[20].describe = describe_type20;
    rows[21].name = "Built-in Pointing Device";
    rows[21].describe = describe_type21;
    rows[22].name = "Portable Battery";
    rows[22].describe = describe_type22;
    rows[23].name = "System Reset";
    rows[23].describe = describe_type23;
    rows[24].name = "Hardware Security";
    rows[24].describe = describe_type24;
    rows[25].name = "System Power Controls";
    rows[25].describe = describe_type25;
    rows[26].name = "Voltage Probe";
    rows[26].describe = describe_type26;
    rows[27].name = "Cooling Device";
    rows[27].describe = describe_type27;
    rows[28].name = "Temperature Probe";
    rows[28].describe = describe_type28;
    rows[29].name = "Electrical Current Probe";
    rows[29].describe = describe_type29;
    rows[30].name = "Out-of-Band Remote Access";
    rows[30].describe = describe_type30;
    rows[31].name = "Boot Integrity Services Entry Point";
    rows[31].describe = describe_type31;
    rows[32].name = "System Boot Information";
    rows[32].describe = describe_type32;
    rows[33].name = "64-Bit Memory Error Information";
    rows[33].describe = describe_type33;
    rows[34].name = "Management Device";
    rows[34].describe = describe_type34;
    rows[35].name = "Management Device Component";
    rows[35].describe = describe_type35;
    rows[36].name = "Management Device Threshold Data";
    rows[36].describe = describe_type36;
    rows[37].name = "Memory Channel";
    rows[37].describe = describe_type37;
    rows[38].name = "IPMI Device Information";
    rows[38].describe = describe_type38;
    rows[39].name = "System Power Supply";
    rows[39].describe = describe_type39;
    rows[40].name = "Additional Information";
    rows[40].describe = describe_type40;
    rows[41].name = "Onboard Devices Extended Information";
    rows[41].describe = describe_type41;
    rows[42].name = "Management Controller Host Interface";
    rows[42].describe = describe_type42;
    rows[43].name = "TPM Device";
    rows[43].describe = describe_type43;
    rows[44].name = "Processor Additional Information";
    rows[44].describe = describe_type44;
    rows[45].name = "Firmware Inventory Information";
    rows[45].describe = describe_type45;
    rows[46].name = "String Property";
    rows[46].describe = describe_type46;
    rows[126].name = "Inactive";
    rows[127].name = "End of Table";
    rows[127].describe = [](model::Decoder &) {};
    return rows;
}

} // namespace

extern constexpr std::array<TypeRow, 128> kTypeRows = make_registry();
extern constexpr TypeRow kVendorRow{}; // types 128 to 255: the decode callback

namespace {

// Types 0 to 39 are built in, but for 31; every built-in row can decode.
constexpr bool every_builtin_type_decodes() {
    for (uint32_t type = 0; type < kTypeRows.size(); ++type) {
        const TypeRow &row = kTypeRows[type];
        const bool builtin = type < kBuiltinTypes && type != 31;
        if (builtin != (row.kind == TypeRow::Kind::Builtin)) return false;
        if (builtin && (row.fill == nullptr || row.record_size == 0)) return false;
        if (builtin && type != 22 && row.format == nullptr) return false;
    }
    return true;
}
static_assert(every_builtin_type_decodes());

} // namespace

} // namespace veltrac
