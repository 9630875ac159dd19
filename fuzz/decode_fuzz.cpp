// Fuzz target: any bytes, decoded through both entry points, must neither
// crash nor read or write out of bounds, and the document must stay
// well-formed XML.

#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "veltrac.h"

namespace {

bool well_formed(const char *doc) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) return true; // out of memory: nothing to judge
    const bool ok = XML_Parse(parser, doc, static_cast<int>(std::strlen(doc)), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > UINT32_MAX) return 0;
    const auto length = static_cast<uint32_t>(size);
    char *doc = decodeSMBIOS2XML(data, length, nullptr, nullptr);
    if (doc != nullptr) {
        if (!well_formed(doc)) {
            std::fprintf(stderr, "document is not well-formed:\n%s\n", doc);
            std::abort();
        }
        std::free(doc);
    }
    DecodedStructure *info = decodeSMBIOS2C(data, length, nullptr);
    free_smbios_info(&info);
    return 0;
}
