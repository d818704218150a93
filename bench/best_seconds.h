// The best wall-clock time of several runs of one piece of work: the least
// disturbed by whatever else the machine does.
#pragma once

#include <algorithm>
#include <chrono>

namespace tulvarine::bench {

template <class Work>
double BestSeconds(int runs, Work work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace tulvarine::bench
