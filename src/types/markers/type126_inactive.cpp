// SPDX-License-Identifier: MIT
// Inactive (type 126): a structure the firmware has switched off in place.
// It keeps its bytes and strings, as vendor types do, and 1.0 hands it to
// the decode callback.

#include "fields/registry.hpp"

namespace veltrac {

extern constexpr TypeDescriptor kType126Descriptor{
    .type = 126,
    .name = "Inactive",
    .describe = nullptr,
    .legacy = decode_callback(),
};

} // namespace veltrac
