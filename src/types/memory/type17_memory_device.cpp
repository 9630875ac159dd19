// Memory Device (type 17): one memory socket of a physical memory array, with
// its widths, size, form factor, locators, memory type, speed and the
// identity strings of the module in it.

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

namespace {

// Handle of the memory error information structure, with the two values
// that say there is none.
void put_error_handle(char (&field)[256], uint16_t handle) {
    if (handle == 0xFFFE) {
        put_text(field, "Not Available");
    } else if (handle == 0xFFFF) {
        put_text(field, "Error Not Found");
    } else {
        put_format(field, "%lx", handle);
    }
}

// A total or data width in bits; 0xFFFF (not reported) is kept as 0.
uint16_t width(uint16_t bits) { return bits == 0xFFFF ? 0 : bits; }

// The size word: bits 0 to 14 the size, bit 15 set for kilobytes. 0 (and
// 0x8000, zero kilobytes) means no device is installed, 0xFFFF that the size
// is not reported.
void put_size(char (&granularity)[25], char (&size)[50], uint16_t word) {
    if (word == 0x8000) word = 0;
    put_text(granularity, (word & 0x8000) != 0 ? "KiloBytes" : "MegaBytes");
    if (word == 0) {
        put_text(size, "Memory device not installed");
    } else if (word == 0xFFFF) {
        put_text(size, "UnKnown");
    } else {
        put_format(size, "%lu", word & 0x7FFFu);
    }
}

// Speed in MHz; 0 means it is not reported.
void put_speed(char (&field)[25], uint16_t mhz) {
    if (mhz == 0) {
        put_text(field, "UnKnown");
    } else {
        put_format(field, "%lu MHz", mhz);
    }
}

} // namespace

void fill_type17(const Structure &s, Type17Record &r) {
    if (s.has(0x04)) r.PhysicalMemoryArrayHandle = s.u16(0x04);
    if (s.has(0x06)) put_error_handle(r.MemoryErrorInformationHandle, s.u16(0x06));
    if (s.has(0x08)) r.TotalWidth = width(s.u16(0x08));
    if (s.has(0x0A)) r.DataWidth = width(s.u16(0x0A));
    if (s.has(0x0C)) put_size(r.MemorySize.Granularity, r.MemorySize.Size, s.u16(0x0C));
    if (s.has(0x0E))
        put_text(r.FormFactor, code_minus_one(FormFactor, s.u8(0x0E), Missing::OutOfSpec));
    if (s.has(0x0F)) r.DeviceSet = s.u8(0x0F);
    string_field(s, 0x10, r.DeviceLocator, Absent::Keep);
    string_field(s, 0x11, r.BankLocator, Absent::Keep);
    if (s.has(0x12))
        put_text(r.MemoryType, code_minus_one(MemoryDevice_Type, s.u8(0x12), Missing::OutOfSpec));
    if (s.has(0x13)) ParseBitFields(s.u16(0x13), 0x13, 17, &r);
    if (s.has(0x15)) put_speed(r.Speed, s.u16(0x15));
    string_field(s, 0x17, r.Manufacturer, Absent::Keep);
    string_field(s, 0x18, r.SerialNo, Absent::Keep);
    string_field(s, 0x19, r.AssetTag, Absent::Keep);
    string_field(s, 0x1A, r.PartNo, Absent::Keep);
}

void format_type17(const Type17Record &r, Xml &out) {
    out.put("<MemoryDevice>\t\t<PhysicalMemoryArrayHandle>%xh</PhysicalMemoryArrayHandle>"
            "\t\t<MemoryErrorInformationHandle>%s</MemoryErrorInformationHandle>"
            "\t\t<TotalWidth>%d bits</TotalWidth>\t\t<DataWidth>%d bits</DataWidth>"
            "\t\t<MemorySize>\t\t<Granularity>%s</Granularity>"
            "\t\t<Size>%s</Size>\t\t</MemorySize>\t\t<FormFactor>%s</FormFactor>"
            "\t\t<DeviceSet>%x</DeviceSet>\t\t<DeviceLocator>%s</DeviceLocator>"
            "\t\t<BankLocator>%s</BankLocator>\t\t<MemoryType>%s</MemoryType>"
            "\t\t<TypeDetail>%s</TypeDetail>\t\t<Speed>%s</Speed>"
            "\t\t<Manufacturer>%s</Manufacturer>\t\t<SerialNo>%s</SerialNo>"
            "\t\t<AssetTag>%s</AssetTag>\t\t<PartNo>%s</PartNo>\t\t</MemoryDevice>",
            r.PhysicalMemoryArrayHandle, plain(r.MemoryErrorInformationHandle), r.TotalWidth,
            r.DataWidth, plain(r.MemorySize.Granularity), plain(r.MemorySize.Size),
            plain(r.FormFactor), r.DeviceSet, esc(r.DeviceLocator), esc(r.BankLocator),
            plain(r.MemoryType), plain(r.TypeDetail), plain(r.Speed), esc(r.Manufacturer),
            esc(r.SerialNo), esc(r.AssetTag), esc(r.PartNo));
}

} // namespace veltrac

VELTRAC_EXPORT_TYPE(17)
