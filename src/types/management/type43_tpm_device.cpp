// TPM Device (type 43): the Trusted Platform Module, its vendor, spec
// version, firmware and characteristics.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type43(model::Decoder &d) { d.raw(); }

} // namespace veltrac
