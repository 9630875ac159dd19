// SPDX-License-Identifier: MIT
// The document writer: a formatter's pieces and arguments written in place
// into the growing document, 16 bytes at a step where it can. What it writes
// must not depend on where a text's bytes fall against those steps, on the
// field that holds the text, or on how often the document grows.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "legacy/xml.hpp"

namespace veltrac {
namespace {

// Texts and how they are escaped; a plain prefix before each only moves it.
struct Case {
    std::string text;
    std::string escaped;
};

const Case kCases[] = {
    {"", ""},
    {"plain", "plain"},
    {"<", "&lt;"},
    {"a&b>c", "a&amp;b&gt;c"},
    {"tab\tnl\ncr\r", "tab\tnl\ncr\r"},
    {"bell\x07", "bell&#xFFFD;"},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBE", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBE"},
    {"caf\xE9!", "caf&#xE9;!"},
    {"\xEF\xBF\xBE.", "&#xFFFD;."},
    {"\xE2\x82", "&#xE2;&#x82;"},
    {"0123456789abcdef<0123456789abcdef>", "0123456789abcdef&lt;0123456789abcdef&gt;"},
};

std::string written(const Xml &out) { return std::string(out.str()); }

TEST(DocumentWriterTest, EscapedTextIsTheSameWhereverItsBytesFall) {
    for (const Case &c : kCases) {
        for (size_t shift = 0; shift <= 33; ++shift) {
            const std::string prefix(shift, 'p');
            const std::string text = prefix + c.text;
            const std::string expected = "<a>" + prefix + c.escaped + "</a>";
            Xml view;
            view.put("<a>%s</a>", esc(text));
            EXPECT_EQ(written(view), expected) << "shift " << shift;
            // The same text in a field, before its NUL and behind it garbage.
            char field[80];
            std::memset(field, '<', sizeof field);
            std::memcpy(field, text.c_str(), text.size() + 1);
            Xml in_field;
            in_field.put("<a>%s</a>", esc(field));
            EXPECT_EQ(written(in_field), expected) << "shift " << shift;
        }
    }
}

TEST(DocumentWriterTest, FieldsEndAtTheirNulOrTheirCapacity) {
    // A field without a NUL (a record handed in) ends at its capacity.
    char full[21];
    std::memset(full, 'f', sizeof full);
    full[20] = '>';
    Xml out;
    out.put("[%s][%s]", plain(full), esc(full));
    EXPECT_EQ(written(out), "[" + std::string(20, 'f') + ">][" + std::string(20, 'f') + "&gt;]");
    for (size_t length = 0; length < 40; ++length) {
        char field[40];
        std::memset(field, 'y', sizeof field); // behind the NUL
        std::memset(field, 'x', length);
        field[length] = '\0';
        Xml copied;
        copied.put("%s|%s|", plain(field), plain(std::string_view("tail")));
        EXPECT_EQ(written(copied), std::string(length, 'x') + "|tail|") << "length " << length;
    }
}

// Each conversion prints as snprintf prints it.
#define EXPECT_CONVERSION(format, value)                                                           \
    do {                                                                                           \
        char expected[128];                                                                        \
        std::snprintf(expected, sizeof expected, "<%s>" format "</%s>", "e", value, "e");          \
        Xml out;                                                                                   \
        out.put("<%s>" format "</%s>", plain("e"), value, plain("e"));                             \
        EXPECT_EQ(written(out), expected) << format << " of " << (value);                          \
        char field[128];                                                                           \
        put_format(field, "<%s>" format "</%s>", plain("e"), value, plain("e"));                   \
        EXPECT_STREQ(field, expected) << format << " of " << (value);                              \
    } while (0)

TEST(DocumentWriterTest, ConversionsPrintAsSnprintfPrintsThem) {
    const long long values[] = {0,         1,         -1,        9,        10,      99,
                                100,       12345,     -12345,    INT_MAX,  INT_MIN, UINT_MAX,
                                1LL << 40, LLONG_MAX, LLONG_MIN, 0xABCDEF, 0x80,    -0x80};
    for (const long long v : values) {
        const auto i = static_cast<int>(v);
        const auto u = static_cast<unsigned>(v);
        const auto l = static_cast<long>(v);
        const auto ul = static_cast<unsigned long>(v);
        EXPECT_CONVERSION("%d", i);
        EXPECT_CONVERSION("%i", i);
        EXPECT_CONVERSION("%5d", i);
        EXPECT_CONVERSION("%-5d|", i);
        EXPECT_CONVERSION("%05d", i);
        EXPECT_CONVERSION("%u", u);
        EXPECT_CONVERSION("%x", u);
        EXPECT_CONVERSION("%X", u);
        EXPECT_CONVERSION("%08x", u);
        EXPECT_CONVERSION("%-8x|", u);
        EXPECT_CONVERSION("%o", u);
        EXPECT_CONVERSION("%5o", u);
        EXPECT_CONVERSION("%ld", l);
        EXPECT_CONVERSION("%-3ld|", l);
        EXPECT_CONVERSION("%lu", ul);
        EXPECT_CONVERSION("%lx", ul);
        EXPECT_CONVERSION("%04lxh", ul);
        EXPECT_CONVERSION("%lld", v);
        EXPECT_CONVERSION("%020llu", static_cast<unsigned long long>(v));
        EXPECT_CONVERSION("%llX", static_cast<unsigned long long>(v));
        EXPECT_CONVERSION("%hd", static_cast<short>(v));
        EXPECT_CONVERSION("%hhx", static_cast<unsigned char>(v));
        EXPECT_CONVERSION("%40d%%", i);
    }
    EXPECT_CONVERSION("%c", 'Q');
}

TEST(DocumentWriterTest, DocumentGrowsAroundWhatIsWritten) {
    // Each piece makes room for its longest result: many of them grow the
    // document many times and keep every byte.
    Xml out;
    std::string expected;
    char field[256];
    for (int k = 0; k < 3000; ++k) {
        std::snprintf(field, sizeof field, "serial %d <%x> & more", k, k);
        out.put("<S n=\"%d\">%s</S>", k, esc(field));
        expected += "<S n=\"" + std::to_string(k) + "\">serial " + std::to_string(k) + " &lt;";
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", k);
        expected += std::string(hex) + "&gt; &amp; more</S>";
    }
    EXPECT_EQ(written(out), expected);
}

} // namespace
} // namespace veltrac
