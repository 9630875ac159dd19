// Management Controller Host Interface (type 42): how the host reaches the
// management controller, with its protocol records.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type42(model::Decoder &d) { d.raw(); }

} // namespace veltrac
