// SPDX-License-Identifier: MIT
// The entry-point layouts live beside the library's reader of them, so that
// mktable, the tool and the library share one description.
#pragma once

#include "core/entry_point.hpp"
