// SPDX-License-Identifier: MIT
// The damaged copies of a table that the digest programs decode: the same
// on every run for the same random engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace veltrac::bench {

// A prefix, a cut from anywhere, or the table with a few bytes off its end,
// then, two times in three, some bytes changed: set at random, set to one of
// `special` (of `count`), a bit flipped, or a run of one special byte.
inline std::vector<uint8_t> damaged(const std::vector<uint8_t> &base, std::mt19937_64 &rng,
                                    const uint8_t *special, size_t count) {
    auto pick = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); };
    std::vector<uint8_t> t;
    switch (pick(4)) {
    case 0: // a prefix
        t.assign(base.begin(), base.begin() + static_cast<long>(pick(base.size() + 1)));
        break;
    case 1: { // a cut from a random offset
        const size_t from = pick(base.size());
        const size_t to = from + pick(base.size() - from + 1);
        t.assign(base.begin() + static_cast<long>(from), base.begin() + static_cast<long>(to));
        break;
    }
    default: // the whole table or a long prefix
        t.assign(base.begin(), base.end() - static_cast<long>(pick(64)));
        break;
    }
    const size_t flips = pick(3) == 0 ? 0 : 1 + pick(pick(2) ? 8 : 200);
    for (size_t i = 0; i < flips && !t.empty(); ++i) {
        const size_t at = pick(t.size());
        switch (pick(4)) {
        case 0:
            t[at] = static_cast<uint8_t>(rng());
            break;
        case 1:
            t[at] = special[pick(count)];
            break;
        case 2:
            t[at] ^= static_cast<uint8_t>(1u << pick(8));
            break;
        default: // a run of one byte
            for (size_t k = 0, run = 1 + pick(40); k < run && at + k < t.size(); ++k)
                t[at + k] = special[pick(count)];
            break;
        }
    }
    return t;
}

} // namespace veltrac::bench
