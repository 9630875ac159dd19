// System Enclosure (type 3): the chassis, its lock, its states at boot, its
// security status, its size and the elements it contains.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

void fill_type3(const Structure &s, Type3Record &r) {
    string_field(s, 0x04, r.Manufacturer, Absent::NotAvailable);
    if (s.has(0x05)) {
        // Bit 7: chassis lock present; bits 0 to 6: chassis type.
        const uint8_t type = s.u8(0x05);
        put_text(r.Type.ChassisLock,
                 (type & 0x80) != 0 ? "Chasis lock present" : "Not present or unknown");
        const uint8_t chassis = type & 0x7F;
        if (chassis != 0)
            put_format(r.Type.ChassisType, "%s\n",
                       plain(code_minus_one(SystemChassisType, chassis, Missing::OutOfSpec)));
    }
    string_field(s, 0x06, r.Version, Absent::NotAvailable);
    string_field(s, 0x07, r.SerialNo, Absent::NotAvailable);
    string_field(s, 0x08, r.AssertTagNo, Absent::NotAvailable);
    if (s.has(0x09))
        put_text(r.BootUpState, code_minus_one(ChassisStates, s.u8(0x09), Missing::OutOfSpec));
    if (s.has(0x0A))
        put_text(r.PowerSupplyState, code_minus_one(ChassisStates, s.u8(0x0A), Missing::OutOfSpec));
    if (s.has(0x0B))
        put_text(r.ThermalState, code_minus_one(ChassisStates, s.u8(0x0B), Missing::OutOfSpec));
    if (s.has(0x0C))
        put_text(r.SecurityStatus,
                 code_minus_one(ChasisSecurityStatus, s.u8(0x0C), Missing::OutOfSpec));
    if (s.has(0x0D)) r.OEMDefined = static_cast<int32_t>(s.u32(0x0D));
    if (s.has(0x11)) r.Height = s.u8(0x11);
    if (s.has(0x12)) r.NoOfPowerCords = s.u8(0x12);
    if (s.has(0x13)) r.ContainedElementCount = s.u8(0x13);
    if (s.has(0x14)) r.ContainedElementRecordLength = s.u8(0x14);
    // Each contained element record starts with its type, minimum and
    // maximum; the records lie m bytes apart as the record length says (a
    // length below 3 makes them overlap). They are read as the counts say,
    // also past the formatted area; the list has room for every count.
    if (s.has(0x15)) {
        const size_t m = r.ContainedElementRecordLength;
        for (size_t j = 0; j < r.ContainedElementCount; ++j) {
            const size_t at = 0x15 + j * m;
            r.ContainedElements[j] = {s.u8(at), s.u8(at + 1), s.u8(at + 2)};
        }
    }
}

void format_type3(const Type3Record &r, Xml &out) {
    out.put("<SystemEnclosure>\t\t<Manufacturer>%s</Manufacturer>"
            "\t\t<Type><ChassisLock>%s</ChassisLock>\t\t<ChassisType>%s</ChassisType></Type>"
            "\t\t<Version>%s</Version>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssertTagNo>%s</AssertTagNo>\t\t"
            "<BootUpState>%s</BootUpState>\t\t<PowerSupplyState>%s</PowerSupplyState>"
            "\t\t<ThermalState>%s</ThermalState>\t\t<SecurityStatus>%s</SecurityStatus>"
            "\t\t<OEM_Defined>%ld</OEM_Defined>\t\t<Height>%d</Height>\t\t"
            "<NoOfPowerCords>%d</NoOfPowerCords>"
            "\t\t<ContainedElementCount>%d</ContainedElementCount>"
            "\t\t<ContainedElementRecordLength>%d</ContainedElementRecordLength>",
            esc(r.Manufacturer), plain(r.Type.ChassisLock), plain(r.Type.ChassisType),
            esc(r.Version), esc(r.SerialNo), esc(r.AssertTagNo), plain(r.BootUpState),
            plain(r.PowerSupplyState), plain(r.ThermalState), plain(r.SecurityStatus), r.OEMDefined,
            r.Height, r.NoOfPowerCords, r.ContainedElementCount, r.ContainedElementRecordLength);
    out.put("<ContainedElements>");
    for (int i = 0; i < r.ContainedElementCount; ++i) {
        const ContainedElement &e = r.ContainedElements[i];
        out.put("<ContainedElementType%d> %Xh </ContainedElementType%d>", i, e.ElementType, i);
        out.put("<ContainedElementMinimum%d> %Xh </ContainedElementMinimum%d>", i, e.Minimum, i);
        out.put("<ContainedElementMaximum%d> %Xh </ContainedElementMaximum%d>", i, e.Maximum, i);
    }
    out.put("</ContainedElements>");
    out.put("</SystemEnclosure>\n");
}

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type3(model::Decoder &d) { d.raw(); }

} // namespace veltrac

VELTRAC_EXPORT_TYPE(3)
