// Amplitude spectrum of 1,000,000 samples against one pass over the samples, and the growth
// from 125,000 to 1,000,000 samples against N log N.
#include "results/AmplitudeSpectrum.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double Seconds(auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double SpectrumTime(int n) {
    std::vector<double> x(static_cast<size_t>(n)), a(static_cast<size_t>(n)), f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = std::sin(0.001 * i) + 0.5 * std::cos(0.37 * i);
    int counts[2] = {n, n / 2};
    return Seconds([&] { ComputeAmplitudeSpectrum(counts, x.data(), 1.0, a.data(), f.data(), 0); });
}

} // namespace

int main() {
    const int n = 1000000;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = std::sin(0.001 * i);
    volatile double sink = 0;
    const double pass = Seconds([&] {
        double s = 0;
        for (double v : x)
            s += std::fabs(v);
        sink = s;
    });
    const double big = SpectrumTime(n);
    const double small = SpectrumTime(n / 8);
    const double nlogn = (n * std::log2(double(n))) / ((n / 8) * std::log2(double(n / 8)));
    std::printf("spectrum of %d samples: %.3f s; one pass over them: %.6f s; ratio %.0f\n", n, big, pass, big / pass);
    std::printf("growth %d -> %d samples: time x%.2f (N log N predicts x%.2f, N^2 x64)\n", n / 8, n, big / small, nlogn);
    (void)sink;
    return 0;
}
