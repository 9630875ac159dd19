// SPDX-License-Identifier: MIT
// Renderings that several vendor structures share.

#include "types/vendor/vendor.hpp"

namespace veltrac::vendor {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// Writes exactly two digits with no terminator and returns the position just past them, so calls
// chain; the caller provides the room.
char *hex2(char *at, uint8_t v, const char *digits = kHex) {
    *at++ = digits[v >> 4];
    *at++ = digits[v & 0xF];
    return at;
}

} // namespace

void pci_address(model::Decoder &d, model::Name key, model::Name label, uint8_t bus, uint8_t devfn,
                 const uint16_t *segment) {
    // The longest form, with a segment, is 4+1+2+1+2+1+1 = 12 characters.
    char *const text = d.scratch(12);
    char *at = text;
    if (segment != nullptr) {
        at = hex2(at, static_cast<uint8_t>(*segment >> 8));
        at = hex2(at, static_cast<uint8_t>(*segment));
        *at++ = ':';
    }
    at = hex2(at, bus);
    *at++ = ':';
    // The upper five bits are the device, the lower three the function: devfn 0xFA gives "1f.2".
    at = hex2(at, static_cast<uint8_t>(devfn >> 3));
    *at++ = '.';
    *at++ = static_cast<char>('0' + (devfn & 0x7));
    d.put_text(key, label, {text, static_cast<size_t>(at - text)});
}

void mac_address(model::Decoder &d, size_t offset, model::Name key, model::Name label) {
    // Without all six bytes the field is left out, not put as null.
    if (!d.has(offset, 6)) return;
    // Six digit pairs and five colons, unterminated.
    char *const text = d.scratch(17);
    char *at = text;
    for (size_t i = 0; i < 6; ++i) {
        if (i != 0) *at++ = ':';
        at = hex2(at, d.u8(offset + i), kUpperHex);
    }
    d.put_text(key, label, {text, 17});
}

void bit_as(model::Decoder &d, uint64_t value, unsigned bit, model::Name key, model::Name label,
            const model::EnumTable &names) {
    // `bit` must be below 64, or the shift is undefined; value 0x80 with bit 7 gives code 1.
    d.put_enum(key, label, static_cast<uint32_t>((value >> bit) & 1), names);
}

} // namespace veltrac::vendor
