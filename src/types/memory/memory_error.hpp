// What the 32-bit and 64-bit Memory Error Information structures (types 18
// and 33) share: the error type, granularity and operation bytes at 0x04 to
// 0x06, looked up the same way and printed as the same elements.
#pragma once

#include "core/decode.hpp"
#include "core/xml.hpp"

namespace veltrac {

// Fills the three text fields of a type 18 or type 33 record.
template <typename Record>
void fill_error_kind(const Structure &s, Record &r) {
    if (s.has(0x04))
        put_text(r.ErrorType, code_minus_one(Error_Type, s.u8(0x04), Missing::OutOfSpec));
    if (s.has(0x05))
        put_text(r.ErrorGranularity,
                 code_minus_one(Error_Granularity, s.u8(0x05), Missing::OutOfSpec));
    if (s.has(0x06))
        put_text(r.ErrorOperation, code_minus_one(Error_Operation, s.u8(0x06), Missing::OutOfSpec));
}

template <typename Record>
void format_error_kind(const Record &r, Xml &out) {
    out.put("<ErrorType>%s</ErrorType>\t\t<ErrorGranularity>%s</ErrorGranularity>"
            "\t\t<ErrorOperation>%s</ErrorOperation>\t\t",
            plain(r.ErrorType), plain(r.ErrorGranularity), plain(r.ErrorOperation));
}

} // namespace veltrac
