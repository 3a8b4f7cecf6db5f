#pragma once
// Memory figures of the benchmark's own process.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Resident set (VmRSS) or its peak (VmHWM) in bytes.
inline long long StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atoll(line.c_str() + n + 1) * 1024;
    return 0;
}

// Starts the peak (VmHWM) anew from the current resident set.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
