// SPDX-License-Identifier: MIT
// Additional Information (type 40): entries that name a field of another
// structure and give it a value or a string.

#include "legacy/decoders.hpp"

namespace veltrac {

void describe_type40(model::Decoder &d) {
    if (!d.has(0x04)) return;
    const uint8_t count = d.u8(0x04);
    d.put_integer("number_of_additional_information_entries",
                  "Number of Additional Information Entries", count);
    // The entries follow one another from 0x05, each starting with its own
    // length (five bytes and the value). Only entries that lie wholly inside
    // the structure are given; an entry length below five cannot hold the
    // entry's fields, and nothing after it can be placed.
    d.begin_list("additional_information_entries", "Additional Information Entries");
    size_t at = 0x05;
    for (unsigned i = 0; i < count && d.has(at); ++i) {
        const uint8_t size = d.u8(at);
        if (size < 5 || !d.has(at, size)) break;
        d.begin_group(nullptr, "Entry");
        d.integer(at, 1, "entry_length", "Entry Length");
        d.handle(at + 0x01, "referenced_handle", "Referenced Handle");
        d.integer(at + 0x03, 1, "referenced_offset", "Referenced Offset");
        d.string(at + 0x04, "string", "String");
        d.bytes(at + 0x05, size - size_t{5}, "value", "Value");
        d.end();
        at += size;
    }
    d.end();
}

} // namespace veltrac

namespace veltrac {

extern constexpr TypeDescriptor kType40Descriptor{
    .type = 40,
    .name = "Additional Information",
    .describe = describe_type40,
    .legacy = decode_callback(),
};

} // namespace veltrac
