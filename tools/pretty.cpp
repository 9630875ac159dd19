// SPDX-License-Identifier: MIT
#include "pretty.hpp"

#include <dlfcn.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <climits>

namespace veltrac::tool {

namespace {

constexpr const char *kLibrary = "libxml2.so.2";

// The few libxml2 functions needed, looked up by name.
struct LibXml2 {
    decltype(&xmlReadMemory) read_memory = nullptr;
    decltype(&xmlFreeDoc) free_doc = nullptr;
    decltype(&xmlSaveToIO) save_to_io = nullptr;
    decltype(&xmlSaveDoc) save_doc = nullptr;
    decltype(&xmlSaveClose) save_close = nullptr;
    decltype(&xmlGetLastError) last_error = nullptr;
    decltype(&xmlDocGetRootElement) root_of = nullptr;
    decltype(&xmlUnlinkNode) unlink_node = nullptr;
    decltype(&xmlFreeNode) free_node = nullptr;

    bool load(std::string &error) {
#ifdef VELTRAC_STATIC_TOOL
        // A statically linked program cannot load a shared library soundly:
        // the one it loads would bring a second C library of its own.
        error = "--pretty for XML needs libxml2, which the statically linked veltrac cannot load";
        return false;
#endif
        void *handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr ||
            !(find(handle, "xmlReadMemory", read_memory) && find(handle, "xmlFreeDoc", free_doc) &&
              find(handle, "xmlSaveToIO", save_to_io) && find(handle, "xmlSaveDoc", save_doc) &&
              find(handle, "xmlSaveClose", save_close) &&
              find(handle, "xmlGetLastError", last_error) &&
              find(handle, "xmlDocGetRootElement", root_of) &&
              find(handle, "xmlUnlinkNode", unlink_node) &&
              find(handle, "xmlFreeNode", free_node))) {
            const char *why = dlerror();
            error = std::string("--pretty needs libxml2 (") + kLibrary +
                    "): " + (why != nullptr ? why : "not found");
            return false;
        }
        return true;
    }

    // The last parser message, one line.
    std::string why() const {
        const xmlError *e = last_error();
        std::string text = e != nullptr && e->message != nullptr ? e->message : "unknown error";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

private:
    template <typename F>
    static bool find(void *handle, const char *name, F &f) {
        f = reinterpret_cast<F>(dlsym(handle, name));
        return f != nullptr;
    }
};

// Layout text: blank text that holds a tab or a line end. The document
// separates its elements with such text, and some lists hold nothing else;
// a text of blanks alone (a firmware string of spaces) is content and stays.
bool is_layout(const xmlNode *node) {
    if (node->type != XML_TEXT_NODE || node->content == nullptr) return false;
    bool breaks = false;
    for (const xmlChar *c = node->content; *c != 0; ++c) {
        if (*c == '\t' || *c == '\n' || *c == '\r') {
            breaks = true;
        } else if (*c != ' ') {
            return false;
        }
    }
    return breaks;
}

void drop_layout(const LibXml2 &xml, xmlNode *node) {
    for (xmlNode *child = node->children; child != nullptr;) {
        xmlNode *next = child->next;
        if (is_layout(child)) {
            xml.unlink_node(child);
            xml.free_node(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            drop_layout(xml, child);
        }
        child = next;
    }
}

int append(void *context, const char *bytes, int length) {
    static_cast<std::string *>(context)->append(bytes, static_cast<size_t>(length));
    return length;
}

} // namespace

bool pretty(std::string_view document, std::string &out, std::string &error) {
    LibXml2 xml;
    if (!xml.load(error)) return false;
    if (document.size() > INT_MAX) {
        error = "the document is too large to re-indent";
        return false;
    }
    // Blank text between elements goes; nothing is fetched and no entity
    // is expanded from outside the document.
    xmlDoc *doc = xml.read_memory(
        document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
        XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        error = "the document could not be parsed for --pretty: " + xml.why();
        return false;
    }
    if (xmlNode *root = xml.root_of(doc)) drop_layout(xml, root);
    out.clear();
    xmlSaveCtxt *save =
        xml.save_to_io(append, nullptr, &out, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
    bool ok = save != nullptr && xml.save_doc(save, doc) >= 0;
    if (save != nullptr && xml.save_close(save) < 0) ok = false;
    xml.free_doc(doc);
    if (!ok) error = "the document could not be re-indented: " + xml.why();
    return ok;
}

} // namespace veltrac::tool
