// Firmware Inventory Information (type 45): one firmware component, its
// version, identity, state and the devices it serves.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type45(model::Decoder &d) { d.raw(); }

} // namespace veltrac
