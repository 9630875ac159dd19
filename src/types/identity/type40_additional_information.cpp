// Additional Information (type 40): entries that name a field of another
// structure and give it a value or a string.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type40(model::Decoder &d) { d.raw(); }

} // namespace veltrac
