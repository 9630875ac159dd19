// SPDX-License-Identifier: MIT
// Well-formedness of documents, checked by a conforming XML parser.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace veltrac::testing {

// Succeeds when `document` is one well-formed XML 1.0 document.
::testing::AssertionResult WellFormed(std::string_view document);

} // namespace veltrac::testing
