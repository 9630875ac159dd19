// Onboard Devices Extended Information (type 41): one onboard device with
// its reference designation, type, instance and PCI address.

#include "core/decoders.hpp"

namespace veltrac {

// The 1.1 fields: the formatted bytes and strings until the type's fields
// are written.
void describe_type41(model::Decoder &d) { d.raw(); }

} // namespace veltrac
