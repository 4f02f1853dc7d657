// The time of a benchmark step on a shared machine, where a single short run can be several times
// slower than the next and a first run also pays for what is built on first use.
#pragma once
#include <chrono>

// The fastest of `times` runs in seconds, fewer when one takes over two seconds.
template <class Run>
double Fastest(int times, Run run) {
    double fastest = 0;
    for (int attempt = 0; attempt < times && (attempt == 0 || fastest < 2); ++attempt) {
        auto start = std::chrono::steady_clock::now();
        run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (attempt == 0 || seconds < fastest) fastest = seconds;
    }
    return fastest;
}
