// SPDX-License-Identifier: MIT
// End-of-Table (type 127): the structure that closes the table. It has no
// fields, and 1.0 runs nothing for it, not even the decode callback.

#include "fields/registry.hpp"

namespace veltrac {

namespace {

void describe_type127(model::Decoder &) {}

} // namespace

extern constexpr TypeDescriptor kType127Descriptor{
    .type = 127,
    .name = "End of Table",
    .describe = describe_type127,
    .legacy = never(),
};

} // namespace veltrac
