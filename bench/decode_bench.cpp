// Decoding speed: the sample table and large synthetic tables, through both
// entry points.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "table_builder.hpp"
#include "veltrac.h"

namespace {

std::vector<uint8_t> sample_table() {
    std::ifstream in(VELTRAC_SOURCE_DIR "/examples/server.smbios", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `copies` of the sample's structures, without their End-of-Table.
std::vector<uint8_t> large_table(size_t copies) {
    std::vector<uint8_t> one = sample_table();
    one.resize(one.size() > 6 ? one.size() - 6 : 0);
    std::vector<uint8_t> all;
    for (size_t i = 0; i < copies; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

void BM_XmlSample(benchmark::State &state) {
    const std::vector<uint8_t> table = sample_table();
    for (auto _ : state) {
        char *doc =
            decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(doc);
        std::free(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_XmlSample);

void BM_RecordsSample(benchmark::State &state) {
    const std::vector<uint8_t> table = sample_table();
    for (auto _ : state) {
        DecodedStructure *info =
            decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
        benchmark::DoNotOptimize(info);
        free_smbios_info(&info);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_RecordsSample);

void BM_XmlLarge(benchmark::State &state) {
    const std::vector<uint8_t> table = large_table(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        char *doc =
            decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(doc);
        std::free(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_XmlLarge)->Arg(100)->Arg(1000);

void BM_RecordsLarge(benchmark::State &state) {
    const std::vector<uint8_t> table = large_table(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        DecodedStructure *info =
            decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
        benchmark::DoNotOptimize(info);
        free_smbios_info(&info);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_RecordsLarge)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
