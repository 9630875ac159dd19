// SPDX-License-Identifier: MIT
#include "xml_check.hpp"

#include <string>

#include "harness.hpp"

namespace veltrac::testing {

::testing::AssertionResult WellFormed(std::string_view document) {
    // Turns the parser's answer into a test result: no value means no parser and fails, an empty
    // text passes, and other text is the fault.
    const std::optional<std::string> why = veltrac::fuzz::xml_fault(document);
    if (!why) return ::testing::AssertionFailure() << "no XML parser";
    if (why->empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *why << "\n" << document;
}

} // namespace veltrac::testing
