// Shared pieces of the desktop benchmarks: a monotonic clock, percentiles of a list of
// frame times, and the process's peak memory.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qm::bench {

inline double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The q-th quantile (0..1) by the nearest-rank rule.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The resident memory now, from /proc.
inline double residentMegabytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * 4096.0 / 1048576.0 : 0;
}

// The resident memory by what is mapped (a library, the heap, anonymous maps), largest
// first, from /proc/self/smaps: where the megabytes are.
inline void printMappings(const char* when) {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    std::map<std::string, long> kb;
    std::string name;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo, hi;
        char perms[8];
        int n = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &lo, &hi, perms, &n) == 3 && n > 0) {
            std::string rest = line + n;
            while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' ')) rest.pop_back();
            name = rest.empty() ? "[anonymous]" : rest;
        } else if (!std::strncmp(line, "Rss:", 4)) {
            kb[name] += std::atol(line + 4);
        }
    }
    std::fclose(f);
    std::vector<std::pair<long, std::string>> sorted;
    long total = 0;
    for (const auto& [n, k] : kb) {
        sorted.emplace_back(k, n);
        total += k;
    }
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("resident memory %s: %.1f MB\n", when, static_cast<double>(total) / 1024.0);
    for (std::size_t i = 0; i < sorted.size() && i < 16; ++i)
        std::printf("  %7.1f MB  %s\n", static_cast<double>(sorted[i].first) / 1024.0, sorted[i].second.c_str());
}

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

}  // namespace qm::bench
