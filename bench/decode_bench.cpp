// SPDX-License-Identifier: MIT
// Decoding speed through both entry points, in structures and bytes per
// second: the sample table, the realistic table of about 64 KB (see
// realistic_table.hpp) and, per built-in type, a table of one structure.
//
//   build/bench/veltrac_bench
//   build/bench/veltrac_bench --benchmark_filter='/(sample|realistic)'

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/bytes.hpp"
#include "realistic_table.hpp"
#include "veltrac.h"
#include "veltrac_table.h"

namespace {

// Stream buffer iterators skip no white space, so the bytes arrive as they are in the file. A file
// that can't be opened gives an empty table rather than an error.
std::vector<uint8_t> sample_table() {
    std::ifstream in(VELTRAC_SOURCE_DIR "/examples/server.smbios", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The structures the walk visits: up to the End-of-Table structure, or to
// the end of the table.
int64_t structures_in(const std::vector<uint8_t> &table) {
    const veltrac::Bytes bytes(table.data(), table.size());
    int64_t count = 0;
    size_t at = 0;
    // A header needs its type and length bytes, so a single byte left at the end is not counted.
    while (at + 1 < table.size()) {
        const uint8_t type = bytes.u8(at);
        const size_t strings = at + bytes.u8(at + 1);
        // Counted before the type is tested, so the End-of-Table structure is in the total.
        ++count;
        if (type == 127) break;
        // Past the NUL pair that closes the string set, by the library's rule.
        at = strings + veltrac::string_set_length(bytes, strings) + 1;
        // Two NULs where the next type and length would stand also end the walk: zero padding
        // behind a table adds no structures.
        if (at + 1 < table.size() && bytes.u8(at) == 0 && bytes.u8(at + 1) == 0) break;
    }
    return count;
}

enum class Table { Sample, Realistic };

// Both tables are made on the first call, whichever is asked for, and live until the program ends,
// so the reference stays valid. Callers fetch it before their timed loops start, which keeps
// reading and building out of the measured time.
const std::vector<uint8_t> &table_of(Table which) {
    static const std::vector<uint8_t> sample = sample_table();
    static const std::vector<uint8_t> realistic = veltrac::bench::realistic_table().bytes();
    return which == Table::Sample ? sample : realistic;
}

// Called after the timed loop, when iterations() is the number of passes made. Ten passes over 3
// structures in 200 bytes report 30 items and 2000 bytes.
void report(benchmark::State &state, const std::vector<uint8_t> &table) {
    state.SetItemsProcessed(state.iterations() * structures_in(table));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}

void xml(benchmark::State &state, const std::vector<uint8_t> &table) {
    for (auto _ : state) {
        char *doc =
            decodeSMBIOS2XML(table.data(), static_cast<uint32_t>(table.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(doc);
        // Freeing is part of the timed pass; without it the memory in use would grow with the
        // number of iterations.
        std::free(doc);
    }
    report(state, table);
}

void records(benchmark::State &state, const std::vector<uint8_t> &table) {
    for (auto _ : state) {
        DecodedStructure *info =
            decodeSMBIOS2C(table.data(), static_cast<uint32_t>(table.size()), nullptr);
        benchmark::DoNotOptimize(info);
        free_smbios_info(&info);
    }
    report(state, table);
}

// The 1.1 interface: opening (and closing) a table, and writing its JSON and
// text documents from a table opened once.
void open_close(benchmark::State &state, const std::vector<uint8_t> &table) {
    for (auto _ : state) {
        veltrac_table *t = nullptr;
        // SkipWithError doesn't leave the loop by itself, so the break must follow it.
        if (veltrac_open_table(table.data(), table.size(), 0, 0, &t) != VELTRAC_OK) {
            state.SkipWithError("open failed");
            break;
        }
        veltrac_close(t);
    }
    report(state, table);
}

// The writer is a template argument, so the call is fixed at compile time. The table is opened
// once before the loop and closed after it, leaving only writing and freeing the document in the
// measured time.
template <veltrac_status (*Write)(const veltrac_table *, unsigned, char **, size_t *)>
void document(benchmark::State &state, const std::vector<uint8_t> &table, unsigned flags = 0) {
    veltrac_table *t = nullptr;
    if (veltrac_open_table(table.data(), table.size(), VELTRAC_SMBIOS_VERSION(3, 8, 0), 0, &t) !=
        VELTRAC_OK) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        char *out = nullptr;
        size_t size = 0;
        if (Write(t, flags, &out, &size) != VELTRAC_OK) {
            // Leaves the loop but not the function, so the table opened above is still closed.
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    veltrac_close(t);
    report(state, table);
}

void BM_Open(benchmark::State &state, Table which) { open_close(state, table_of(which)); }
void BM_Json(benchmark::State &state, Table which) {
    document<veltrac_write_json>(state, table_of(which));
}
void BM_Text(benchmark::State &state, Table which) {
    document<veltrac_write_text>(state, table_of(which));
}
// The text in dmidecode's layout.
void BM_Dmidecode(benchmark::State &state, Table which) {
    document<veltrac_write_text>(state, table_of(which), VELTRAC_WRITE_DMIDECODE);
}
// One keyword's values, as `veltrac -s system-uuid` asks them.
veltrac_status uuid_values(const veltrac_table *t, unsigned, char **out, size_t *size) {
    // The flags have no use here; the parameter is there so that the signature fits document().
    return veltrac_keyword_values(t, "system-uuid", out, size, nullptr);
}
void BM_Keyword(benchmark::State &state, Table which) {
    document<uuid_values>(state, table_of(which));
}
// The capture name becomes the end of the benchmark's name, as in BM_Open/sample, which the filter
// shown at the top matches.
BENCHMARK_CAPTURE(BM_Open, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Open, realistic, Table::Realistic);
BENCHMARK_CAPTURE(BM_Json, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Json, realistic, Table::Realistic);
BENCHMARK_CAPTURE(BM_Text, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Text, realistic, Table::Realistic);
BENCHMARK_CAPTURE(BM_Dmidecode, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Dmidecode, realistic, Table::Realistic);
BENCHMARK_CAPTURE(BM_Keyword, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Keyword, realistic, Table::Realistic);

void BM_Xml(benchmark::State &state, Table which) { xml(state, table_of(which)); }
void BM_Records(benchmark::State &state, Table which) { records(state, table_of(which)); }
BENCHMARK_CAPTURE(BM_Xml, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Xml, realistic, Table::Realistic);
BENCHMARK_CAPTURE(BM_Records, sample, Table::Sample);
BENCHMARK_CAPTURE(BM_Records, realistic, Table::Realistic);

// One argument per built-in type.
void every_builtin_type(benchmark::internal::Benchmark *b) {
    b->ArgName("type");
    // Each type becomes an argument, read back as range(0); type 4 runs as BM_XmlType/type:4.
    for (uint8_t type : veltrac::bench::builtin_types()) b->Arg(type);
}

void BM_XmlType(benchmark::State &state) {
    // The temporary table is built before the timed loop and lasts until the call returns.
    xml(state, veltrac::bench::one_structure(static_cast<uint8_t>(state.range(0))));
}
void BM_RecordsType(benchmark::State &state) {
    records(state, veltrac::bench::one_structure(static_cast<uint8_t>(state.range(0))));
}
BENCHMARK(BM_XmlType)->Apply(every_builtin_type);
BENCHMARK(BM_RecordsType)->Apply(every_builtin_type);

} // namespace

BENCHMARK_MAIN();
