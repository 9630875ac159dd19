// SPDX-License-Identifier: MIT
#include "harness.hpp"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "corpus.hpp"
#include "veltrac.h"

namespace veltrac::fuzz {

namespace {

// What a callback found wrong in the arguments the library gave it; the
// check that ran the decode reports it.
std::string callback_fault;

void fault(const std::string &what) {
    if (callback_fault.empty()) callback_fault = what;
}

// The record the decode callback yields: the structure's type and its
// first string as the library looked it up.
struct VendorRecord {
    uint32_t type;
    uint32_t length;
    char text[sizeof strBuf];
};

// The image handed to a decode callback holds at least this many readable
// bytes.
constexpr size_t kImageMinimum = 65535;

// The longest fragment the XML callback may write.
constexpr size_t kFragmentMost = sizeof szXMLTags - 1;

bool terminated(const char *text, size_t capacity) { return ::strnlen(text, capacity) < capacity; }

int vendor_decode(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                  void **record) {
    if (image == nullptr || record == nullptr) {
        fault("decode callback: no image or no record slot");
        return 0;
    }
    if (*record != nullptr) fault("decode callback: the record slot is not empty");
    // The image starts with the structure's own type and length bytes.
    if (image[0] != type || image[1] != length) fault("decode callback: image of another header");
    // The whole promised extent is readable.
    const volatile uint8_t last = image[kImageMinimum - 1];
    (void)last;
    // Some structures yield nothing.
    if (length % 4 == 3) return 0;
    FindString(image, 1, end, static_cast<int32_t>(length));
    if (!terminated(strBuf, sizeof strBuf)) {
        fault("decode callback: strBuf is not terminated");
        return 0;
    }
    auto *r = static_cast<VendorRecord *>(std::malloc(sizeof(VendorRecord)));
    if (r == nullptr) return 0;
    r->type = type;
    r->length = length;
    std::memcpy(r->text, strBuf, sizeof strBuf);
    *record = r;
    return 1;
}

// Appends `text` as XML character data, unit by unit, while the result
// stays within `limit` characters: markup characters as entities, C0
// controls as U+FFFD, bytes of 0x80 and above as their Latin-1 character.
void put_escaped(std::string &out, std::string_view text, size_t limit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const char latin1[] = {'&', '#', 'x', kHex[c >> 4], kHex[c & 0xF], ';'};
        std::string_view unit(&ch, 1);
        if (c == '&') {
            unit = "&amp;";
        } else if (c == '<') {
            unit = "&lt;";
        } else if (c == '>') {
            unit = "&gt;";
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            unit = "&#xFFFD;";
        } else if (c >= 0x80) {
            unit = {latin1, sizeof latin1};
        }
        if (out.size() + unit.size() > limit) return;
        out.append(unit);
    }
}

// One element around the escaped `text`; a long enough text is repeated up
// to the fragment's limit, so that fragments of exactly 2047 characters
// occur.
void put_element(std::string &out, const char *name, std::string_view text, bool fill) {
    const std::string open = std::string("<") + name + ">";
    const std::string close = std::string("</") + name + ">";
    if (out.size() + open.size() + close.size() > kFragmentMost) return;
    out += open;
    const size_t limit = kFragmentMost - close.size();
    do {
        const size_t before = out.size();
        put_escaped(out, text, limit);
        if (out.size() == before) break;
    } while (fill);
    out += close;
}

int vendor_xml(uint32_t type, void *record, uint32_t reserved) {
    if (reserved != 0) fault("XML callback: reserved is not 0");
    if (record == nullptr) {
        fault("XML callback: no record");
        return 0;
    }
    if (szXMLTags[0] != '\0') fault("XML callback: szXMLTags is not empty");
    // Markup the callback writes itself, hostile but well-formed.
    std::string out = "<Vendor><![CDATA[<&>]]]]><![CDATA[>]]>";
    if (type == 22) {
        const auto *battery = static_cast<const Type22Record *>(record);
        if (!terminated(battery->Manufacturer, sizeof battery->Manufacturer) ||
            !terminated(battery->DeviceName, sizeof battery->DeviceName)) {
            fault("type 22 record: a text field is not terminated");
            return 0;
        }
        put_element(out, "Manufacturer", battery->Manufacturer, false);
        put_element(out, "DeviceName", battery->DeviceName, true);
    } else {
        const auto *vendor = static_cast<const VendorRecord *>(record);
        if (vendor->type != type) fault("XML callback: the record is of another type");
        put_element(out, "Text", vendor->text, vendor->length % 2 == 0);
    }
    if (out.size() + 9 <= kFragmentMost)
        out += "</Vendor>";
    else
        out = "<Vendor/>";
    std::memcpy(szXMLTags, out.c_str(), out.size() + 1);
    return 1;
}

bool builtin(uint32_t type) { return type < 40 && type != 31; }

// The exported decoder and formatter of each built-in type, with the size
// of its record.
struct DirectType {
    size_t size = 0;
    void (*fill)(const uint8_t *, int32_t, int32_t, void *) = nullptr;
    void (*format)(void *) = nullptr;
};

template <typename Record, void (*Fill)(const uint8_t *, int32_t, int32_t, Record *)>
constexpr DirectType decoder_only() {
    DirectType d;
    d.size = sizeof(Record);
    d.fill = [](const uint8_t *image, int32_t end, int32_t length, void *r) {
        Fill(image, end, length, static_cast<Record *>(r));
    };
    return d;
}

template <typename Record, void (*Fill)(const uint8_t *, int32_t, int32_t, Record *),
          void (*Format)(Record *)>
constexpr DirectType decoder_and_formatter() {
    DirectType d = decoder_only<Record, Fill>();
    d.format = [](void *r) { Format(static_cast<Record *>(r)); };
    return d;
}

#define VELTRAC_DIRECT(N)                                                                          \
    decoder_and_formatter<Type##N##Record, FillType##N, FormXMLString_Type##N>()
const std::array<DirectType, 40> kDirect = {
    VELTRAC_DIRECT(0),
    VELTRAC_DIRECT(1),
    VELTRAC_DIRECT(2),
    VELTRAC_DIRECT(3),
    VELTRAC_DIRECT(4),
    VELTRAC_DIRECT(5),
    VELTRAC_DIRECT(6),
    VELTRAC_DIRECT(7),
    VELTRAC_DIRECT(8),
    VELTRAC_DIRECT(9),
    VELTRAC_DIRECT(10),
    VELTRAC_DIRECT(11),
    VELTRAC_DIRECT(12),
    VELTRAC_DIRECT(13),
    VELTRAC_DIRECT(14),
    VELTRAC_DIRECT(15),
    VELTRAC_DIRECT(16),
    VELTRAC_DIRECT(17),
    VELTRAC_DIRECT(18),
    VELTRAC_DIRECT(19),
    VELTRAC_DIRECT(20),
    VELTRAC_DIRECT(21),
    decoder_only<Type22Record, FillType22>(),
    VELTRAC_DIRECT(23),
    VELTRAC_DIRECT(24),
    VELTRAC_DIRECT(25),
    VELTRAC_DIRECT(26),
    VELTRAC_DIRECT(27),
    VELTRAC_DIRECT(28),
    VELTRAC_DIRECT(29),
    VELTRAC_DIRECT(30),
    DirectType{},
    VELTRAC_DIRECT(32),
    VELTRAC_DIRECT(33),
    VELTRAC_DIRECT(34),
    VELTRAC_DIRECT(35),
    VELTRAC_DIRECT(36),
    VELTRAC_DIRECT(37),
    VELTRAC_DIRECT(38),
    VELTRAC_DIRECT(39),
};
#undef VELTRAC_DIRECT

// A fragment as CreateXML or a formatter leaves it: terminated inside its
// buffer, szXMLTags empty again where asked, and well-formed unless it was
// cut at the buffer's capacity. With `joined`, an uncut fragment is
// appended there to be parsed with the others.
std::string check_fragment(const char *fragment, const char *what, bool tags_empty,
                           std::string *joined = nullptr) {
    if (!terminated(fragment, sizeof szXMLTags)) return std::string(what) + ": not terminated";
    if (tags_empty && szXMLTags[0] != '\0') return std::string(what) + ": szXMLTags not emptied";
    if (std::strlen(fragment) >= kFragmentMost) return {};
    if (joined != nullptr) {
        *joined += fragment;
        return {};
    }
    const std::string framed = std::string("<SMBIOS>") + fragment + "</SMBIOS>";
    const std::string why = check_document(framed.c_str());
    return why.empty() ? why : std::string(what) + ": " + why;
}

// Joins the fragments of the array path's records as the document joins
// them; false when one was cut at 2047 characters, so that the join would
// differ from the document.
bool join_records(const uint8_t *table, uint32_t length, OemDecodeCallback decode,
                  OemXmlCallback xml, std::string &joined) {
    DecodedStructure *info = decodeSMBIOS2C(table, length, decode);
    bool whole = info != nullptr;
    for (const DecodedStructure *e = info; whole && e->Record != nullptr; ++e) {
        char fragment[sizeof szXMLTags] = {};
        CreateXML(fragment, e->StructureType, 0, e->Record, xml);
        whole = std::strlen(fragment) < kFragmentMost;
        joined += fragment;
    }
    free_smbios_info(&info);
    return whole;
}

// Takes the fault a callback recorded, if any.
std::string take_callback_fault() {
    std::string why;
    why.swap(callback_fault);
    return why;
}

} // namespace

std::optional<std::string> xml_fault(std::string_view document) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) return std::nullopt;
    const bool ok =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    std::string why;
    if (!ok) {
        why = std::string("not well-formed: ") + XML_ErrorString(XML_GetErrorCode(parser)) +
              " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
              std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    XML_ParserFree(parser);
    return why;
}

std::string check_document(const char *document) {
    if (document == nullptr) return "no document";
    const std::string_view doc(document);
    // Out of memory for the parser: nothing to judge.
    const std::string why = xml_fault(doc).value_or("");
    if (!why.empty()) return why;
    if (!doc.starts_with("<SMBIOS>") || !doc.ends_with("</SMBIOS>"))
        return "not framed by <SMBIOS> and </SMBIOS>";
    return {};
}

std::string check_xml(const uint8_t *data, size_t size) {
    if (size == 0 || size - 1 > UINT32_MAX) return {};
    callback_fault.clear();
    const OemDecodeCallback decode = (data[0] & 1) != 0 ? vendor_decode : nullptr;
    const OemXmlCallback xml = (data[0] & 2) != 0 ? vendor_xml : nullptr;
    const uint8_t *table = data + 1;
    const auto length = static_cast<uint32_t>(size - 1);
    char *doc = decodeSMBIOS2XML(table, length, decode, xml);
    std::string why = check_document(doc);
    const std::string text = doc != nullptr ? doc : "";
    std::free(doc);
    if (!why.empty()) return why + "\n" + text;
    if (szXMLTags[0] != '\0') return "szXMLTags is not empty after the decode";

    // The document holds the fragments of the array path's records, in
    // order; the array path alone stops at the End-of-Table structure.
    std::string joined;
    if (join_records(table, length, decode, xml, joined)) {
        const std::string_view body =
            std::string_view(text).substr(8, text.size() - 8 - 9); // the frame's tags
        const std::vector<uint8_t> bytes(table, table + length);
        bool end_of_table = false;
        for (const std::vector<uint8_t> &s : structures_of(bytes)) end_of_table |= s[0] == 127;
        if (end_of_table ? !body.starts_with(joined) : body != joined)
            why = "the document and the array's records differ\n" + text + "\n" + joined;
    }
    const std::string callback = take_callback_fault();
    return why.empty() ? callback : why;
}

std::string check_records(const uint8_t *data, size_t size) {
    if (size == 0 || size - 1 > UINT32_MAX) return {};
    callback_fault.clear();
    const bool with_decode = (data[0] & 1) != 0;
    DecodedStructure *info = decodeSMBIOS2C(data + 1, static_cast<uint32_t>(size - 1),
                                            with_decode ? vendor_decode : nullptr);
    if (info == nullptr) return "decodeSMBIOS2C returned NULL";
    std::string why;
    std::string joined = "<SMBIOS>";
    for (const DecodedStructure *e = info; e->Record != nullptr && why.empty(); ++e) {
        const uint32_t type = e->StructureType;
        if (type > 255 || type == 31 || type == 127 || (!builtin(type) && !with_decode)) {
            why = "a record of type " + std::to_string(type);
            break;
        }
        if (!builtin(type) && static_cast<const VendorRecord *>(e->Record)->type != type) {
            why = "the decode callback's record is filed under type " + std::to_string(type);
            break;
        }
        char fragment[sizeof szXMLTags] = {};
        CreateXML(fragment, type, 0, e->Record, vendor_xml);
        why = check_fragment(fragment, "CreateXML", true, &joined);
    }
    if (why.empty()) {
        joined += "</SMBIOS>";
        why = check_document(joined.c_str());
        if (!why.empty()) why = "the records' fragments: " + why;
    }
    free_smbios_info(&info);
    if (why.empty() && info != nullptr) why = "free_smbios_info left the array pointer set";
    free_smbios_info(&info);
    const std::string callback = take_callback_fault();
    return why.empty() ? callback : why;
}

std::string check_direct(const uint8_t *data, size_t size) {
    if (size < kDirectHeader) return {};
    callback_fault.clear();
    const uint8_t type = data[0];
    const auto number = static_cast<int8_t>(data[1]);
    const uint8_t slack = data[2];
    const uint8_t start_at = data[3];
    const uint8_t *body = data + kDirectHeader;
    const size_t n = size - kDirectHeader;
    const uint8_t length = n > 1 ? body[1] : 0;

    // The image as the walker builds it: the formatted area, the string set
    // up to the first NUL of its closing pair, zeros behind it.
    std::vector<uint8_t> image(std::max<size_t>(std::max<size_t>(n, length) + 3, kImageMinimum), 0);
    std::copy(body, body + n, image.begin());
    image[0] = type;
    size_t close = length + 1u;
    while (image[close] != 0 || image[close - 1] != 0) ++close;
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(close), image.end(), 0);
    // As the walker passes it: the offset of the closing NUL in a table
    // where the structure starts 256 * slack bytes in; a slack of 255 gives
    // an end offset of -1, which a direct caller may pass.
    const int32_t end = slack == 255 ? -1 : static_cast<int32_t>(close + 256u * slack);

    std::string why;
    void *record = nullptr;
    DirectToTypeN(image.data(), end, type, length, &record, vendor_decode);
    char fragment[sizeof szXMLTags] = {};
    if (record != nullptr) {
        CreateXML(fragment, type, 0, record, vendor_xml);
        why = check_fragment(fragment, "CreateXML", true);
    }

    const DirectType &direct = type < kDirect.size() ? kDirect[type] : DirectType{};
    if (why.empty() && direct.fill != nullptr) {
        // FillType<N> starts from a zero-filled record whatever it is
        // handed, and decodes as the dispatcher does.
        std::vector<uint8_t> filled(direct.size, 0xA5);
        direct.fill(image.data(), end, length, filled.data());
        if (record != nullptr && std::memcmp(filled.data(), record, direct.size) != 0)
            why = "FillType" + std::to_string(type) + " and DirectToTypeN disagree";
        if (why.empty() && direct.format != nullptr) {
            direct.format(filled.data());
            why = check_fragment(szXMLTags, "FormXMLString_Type", false);
            if (why.empty() && record != nullptr && std::strcmp(szXMLTags, fragment) != 0)
                why = "FormXMLString_Type" + std::to_string(type) + " and CreateXML disagree";
        }
        szXMLTags[0] = '\0';
        if (why.empty()) {
            // The eight bytes after the header as the mask, the string
            // number's byte as the offset.
            uint64_t mask = 0;
            for (size_t i = 0; i < 8; ++i) mask |= uint64_t{image[4 + i]} << (8 * i);
            ParseBitFields(mask, data[1], type, filled.data());
        }
    }
    std::free(record);

    FindString(image.data(), number, end, static_cast<int32_t>(start_at % (close + 1)));
    if (why.empty() && (!terminated(strBuf, sizeof strBuf) || strBuf[0] == '\0'))
        why = "FindString left strBuf unterminated or empty";
    const std::string callback = take_callback_fault();
    return why.empty() ? callback : why;
}

} // namespace veltrac::fuzz
