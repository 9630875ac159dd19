// Boot Integrity Services Entry Point (type 31): the entry point of the boot
// integrity services, as a checksum and two addresses.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type31(model::Decoder &d) { d.raw(); }

} // namespace veltrac
