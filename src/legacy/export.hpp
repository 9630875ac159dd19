// SPDX-License-Identifier: MIT
// The exported C faces of a type's decoder and formatter. A type's file ends
// with VELTRAC_EXPORT_TYPE(N) (or VELTRAC_EXPORT_DECODER(N) for a type
// without a formatter) after defining fill_typeN and format_typeN.
#pragma once

#include <cstring>

#include "legacy/decoders.hpp"
#include "legacy/internal.hpp"

namespace veltrac {

// FillType<N>: an image from outside the library is measured up to its
// closing NUL pair; the record starts zero-filled, as the dispatcher
// allocates it.
template <typename Record>
void export_fill(void (*fill)(const Structure &, Record &), const uint8_t *image, int32_t end,
                 int32_t length, Record *record) {
    if (image == nullptr || record == nullptr || length < 0) return;
    std::memset(record, 0, sizeof *record);
    try {
        fill(Structure::from_raw(image, end, static_cast<uint32_t>(length)), *record);
    } catch (...) {
        // Nothing may cross the C boundary.
    }
}

// FormXMLString_Type<N>: the fragment lands in szXMLTags, cut at 2047
// characters.
template <typename Record>
void export_format(void (*format)(const Record &, Xml &), const Record *record) {
    szXMLTags[0] = '\0';
    if (record == nullptr) return;
    try {
        Xml out;
        format(*record, out);
        copy_fragment(szXMLTags, out.str());
    } catch (...) {
        szXMLTags[0] = '\0';
    }
}

} // namespace veltrac

#define VELTRAC_EXPORT_DECODER(N)                                                                  \
    extern "C" void FillType##N(const uint8_t *image, int32_t end, int32_t length,                 \
                                Type##N##Record *record) {                                         \
        veltrac::export_fill(veltrac::fill_type##N, image, end, length, record);                   \
    }

#define VELTRAC_EXPORT_TYPE(N)                                                                     \
    VELTRAC_EXPORT_DECODER(N)                                                                      \
    extern "C" void FormXMLString_Type##N(Type##N##Record *record) {                               \
        veltrac::export_format(veltrac::format_type##N, record);                                   \
    }
