// SPDX-License-Identifier: MIT
// Text from the string sets is escaped as it enters the document, so every
// document is well-formed XML; the records keep the text as found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/format.hpp"
#include "decode.hpp"

namespace veltrac::testing {
namespace {

struct Case {
    std::string text;
    std::string escaped;
};

const Case kCases[] = {
    {"plain text", "plain text"},
    {"a<b>c", "a&lt;b&gt;c"},
    {"</SerialNo><Evil>", "&lt;/SerialNo&gt;&lt;Evil&gt;"},
    {"A & B", "A &amp; B"},
    {"tab\tnl\ncr\r", "tab\tnl\ncr\r"},
    {"bell\x07 esc\x1b", "bell&#xFFFD; esc&#xFFFD;"},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBE", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBE"},
    {"caf\xE9", "caf&#xE9;"},
    {"\x80\xFF", "&#x80;&#xFF;"},
    {"\xC3", "&#xC3;"},                               // cut sequence
    {"\xC0\xAF", "&#xC0;&#xAF;"},                     // overlong form
    {"\xED\xA0\x80", "&#xED;&#xA0;&#x80;"},           // surrogate
    {"\xF4\x90\x80\x80", "&#xF4;&#x90;&#x80;&#x80;"}, // above U+10FFFF
    {"\xEF\xBF\xBE\xEF\xBF\xBF", "&#xFFFD;&#xFFFD;"}, // XML's non-characters
    {"\x7F", "\x7F"},
    // Escaping looks at eight bytes at a time: bytes to change at the edges
    // of those words and past the first of them.
    {"1234567>", "1234567&gt;"},
    {"12345678<", "12345678&lt;"},
    {"Brightwater Systems <BW-9600> rack", "Brightwater Systems &lt;BW-9600&gt; rack"},
    {"Halden\tServers\r\nrow 16", "Halden\tServers\r\nrow 16"},
    {"Tessera Micro\x01systems", "Tessera Micro&#xFFFD;systems"},
    {"Norrvik Data \xC3\xA9\xC3 AB", "Norrvik Data \xC3\xA9&#xC3; AB"},
    {"Orchard & Memory & Co", "Orchard &amp; Memory &amp; Co"},
};

TEST(EscapeTest, EscapesMarkupControlsAndBytesThatAreNotUtf8) {
    for (const Case &c : kCases) {
        std::string out;
        append_escaped(out, c.text);
        EXPECT_EQ(out, c.escaped) << "for " << ::testing::PrintToString(c.text);
        EXPECT_TRUE(WellFormed("<a>" + out + "</a>"));
    }
}

TEST(EscapeTest, DocumentStaysWellFormedAndRecordKeepsTheText) {
    for (const Case &c : kCases) {
        if (c.text.find('&') != std::string::npos) continue; // the lookup makes it "AND"
        const std::vector<uint8_t> table = table_of(1, oldest_system_fields(), {c.text});
        EXPECT_EQ(fragments_of(table), oldest_system_fragment(c.escaped));
        const auto r = record_of<Type1Record>(table, 1);
        EXPECT_EQ(std::string(r.Manufacturer), c.text);
    }
}

TEST(EscapeTest, AmpersandBecomesAndInRecordAndDocument) {
    const std::vector<uint8_t> table = table_of(1, oldest_system_fields(), {"Smith & Sons"});
    EXPECT_EQ(std::string(record_of<Type1Record>(table, 1).Manufacturer), "Smith AND Sons");
    EXPECT_EQ(fragments_of(table), oldest_system_fragment("Smith AND Sons"));
}

} // namespace
} // namespace veltrac::testing
