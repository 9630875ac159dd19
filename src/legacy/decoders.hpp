// SPDX-License-Identifier: MIT
// The decoder, formatter and describe function of each registered type, as
// its file defines them (fill_typeN and format_typeN for the types 1.0
// decodes; a declaration without a definition is never called), for the
// exported wrappers and for tests that run one of them alone.
#pragma once

#include "base/structure.hpp"
#include "fields/model.hpp"
#include "fields/registry.hpp"
#include "legacy/xml.hpp"
#include "types/registry.hpp"
#include "veltrac.h"

// Records are complete in veltrac.h for the types 1.0 decodes.
#define VELTRAC_DECLARE_RECORD(N) struct Type##N##Record;
VELTRAC_REGISTERED_TYPES(VELTRAC_DECLARE_RECORD)
#undef VELTRAC_DECLARE_RECORD

namespace veltrac {

#define VELTRAC_DECLARE_TYPE_FUNCTIONS(N)                                                          \
    void fill_type##N(const Structure &s, Type##N##Record &r);                                     \
    void format_type##N(const Type##N##Record &r, Xml &out);                                       \
    void describe_type##N(model::Decoder &d);
VELTRAC_REGISTERED_TYPES(VELTRAC_DECLARE_TYPE_FUNCTIONS)
#undef VELTRAC_DECLARE_TYPE_FUNCTIONS

} // namespace veltrac
