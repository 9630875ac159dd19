// SPDX-License-Identifier: MIT
#include "decode.hpp"

#include <cstdlib>

namespace veltrac::testing {

// Turns the results of the two decode entry points into values a test can compare. xml_of copies
// the returned text and frees it, fragments_of strips the frame from that copy, and Records keeps
// the array until its destructor frees it. Failures here are recorded without stopping the test.
std::string xml_of(const std::vector<uint8_t> &table, OemDecodeCallback decode,
                   OemXmlCallback xml) {
    char *doc = decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), decode, xml);
    if (doc == nullptr) {
        ADD_FAILURE() << "decodeSMBIOS2XML returned NULL";
        return {};
    }
    std::string text(doc);
    std::free(doc);
    return text;
}

std::string fragments_of(const std::vector<uint8_t> &table, OemDecodeCallback decode,
                         OemXmlCallback xml) {
    const std::string doc = xml_of(table, decode, xml);
    EXPECT_TRUE(WellFormed(doc));
    const std::string open = "<SMBIOS>";
    const std::string close = "</SMBIOS>";
    // The length test comes first: below 8 + 9 = 17 characters the two tags would overlap or the
    // subtraction would wrap. On a bad frame the caller gets the whole document back.
    if (doc.size() < open.size() + close.size() || doc.compare(0, open.size(), open) != 0 ||
        doc.compare(doc.size() - close.size(), close.size(), close) != 0) {
        ADD_FAILURE() << "no <SMBIOS> frame: " << doc;
        return doc;
    }
    return doc.substr(open.size(), doc.size() - open.size() - close.size());
}

Fields oldest_system_fields() { return Fields{1, 0, 0, 0}; }

std::string oldest_system_fragment(const std::string &manufacturer) {
    return "<SystemInformation>\t\t<Manufacturer>" + manufacturer +
           "</Manufacturer>\t\t<ProductName>Not Available</ProductName>\t\t<Version>Not "
           "Available</Version>\t\t<SerialNo>Not "
           "Available</SerialNo>\t\t<UUID></UUID>\t\t<WakeUpType>"
           "</WakeUpType>\t\t<SKUNo></SKUNo>\t\t<Family></Family>\t\t</SystemInformation>\n";
}

Records::Records(const std::vector<uint8_t> &table, OemDecodeCallback decode)
    : entries_(decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), decode)) {
    EXPECT_NE(entries_, nullptr);
}

// Counts up to the first entry with a null Record; a null array counts as empty.
size_t Records::size() const {
    size_t n = 0;
    while (entries_ && entries_[n].Record != nullptr) ++n;
    return n;
}

} // namespace veltrac::testing
