// Decoding speed through both entry points: the sample table (argument 0)
// and tables made of that many copies of the sample's structures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "veltrac.h"

namespace {

std::vector<uint8_t> sample_table() {
    std::ifstream in(VELTRAC_SOURCE_DIR "/examples/server.smbios", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> table_for(int64_t copies) {
    std::vector<uint8_t> one = sample_table();
    if (copies == 0) return one;
    one.resize(one.size() > 6 ? one.size() - 6 : 0); // without its End-of-Table
    std::vector<uint8_t> all;
    for (int64_t i = 0; i < copies; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

void BM_Xml(benchmark::State &state) {
    const std::vector<uint8_t> table = table_for(state.range(0));
    for (auto _ : state) {
        char *doc =
            decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(doc);
        std::free(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_Xml)->Arg(0)->Arg(100)->Arg(1000);

void BM_Records(benchmark::State &state) {
    const std::vector<uint8_t> table = table_for(state.range(0));
    for (auto _ : state) {
        DecodedStructure *info =
            decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
        benchmark::DoNotOptimize(info);
        free_smbios_info(&info);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_Records)->Arg(0)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
