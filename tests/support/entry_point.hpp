// SPDX-License-Identifier: MIT
// The entry-point layouts live beside the library's reader of them, so that
// mktable, the tool and the library share one description.
#pragma once

#include "table/entry_point.hpp"
