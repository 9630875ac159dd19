#include "xml_check.hpp"

#include <expat.h>

#include <string>

namespace veltrac::testing {

::testing::AssertionResult WellFormed(std::string_view document) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) return ::testing::AssertionFailure() << "no XML parser";
    const bool ok =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    std::string why;
    if (!ok) {
        why = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
              std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    XML_ParserFree(parser);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not well-formed: " << why << "\n" << document;
}

} // namespace veltrac::testing
