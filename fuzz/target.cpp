// SPDX-License-Identifier: MIT
// One libFuzzer target; VELTRAC_FUZZ_CHECK names the check of harness.hpp
// it runs. Any fault the check reports aborts, so that libFuzzer keeps the
// input as a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string fault = veltrac::fuzz::VELTRAC_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
