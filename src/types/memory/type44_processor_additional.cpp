// Processor Additional Information (type 44): architecture-specific data
// of one processor, referring to its type 4 structure.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type44(model::Decoder &d) { d.raw(); }

} // namespace veltrac
