// String Property (type 46): a named string attached to another structure.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type46(model::Decoder &d) { d.raw(); }

} // namespace veltrac
