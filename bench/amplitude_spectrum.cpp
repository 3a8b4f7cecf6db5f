// Amplitude spectrum of 1,000,000 samples against the FFT library's own transform of the same
// series, and the growth from 125,000 to 1,000,000 samples against N log N. Also a prime length
// near a million. Ends with one line of key=value pairs:
//   spectrum_s= fft_s= ratio= prime_s= prime_ratio= growth= nlogn_growth=
// fft_s is one real transform of the library (estimated plan and execution, as a one-off
// transform is made); ratio is spectrum_s / fft_s. Each time is the best of five runs.
#include "results/AmplitudeSpectrum.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fftw3.h>

namespace {

double Seconds(auto&& f) {
    double best = 1e30;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

std::vector<double> Series(int n) {
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = std::sin(0.001 * i) + 0.5 * std::cos(0.37 * i);
    return x;
}

double SpectrumTime(int n) {
    const std::vector<double> x = Series(n);
    std::vector<double> a(static_cast<size_t>(n)), f(static_cast<size_t>(n));
    return Seconds([&] {
        int counts[2] = {n, n / 2};
        ComputeAmplitudeSpectrum(counts, x.data(), 1.0, a.data(), f.data(), 0);
    });
}

double LibraryTime(int n) {
    const std::vector<double> x = Series(n);
    double* in = static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(n)));
    fftw_complex* out = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n / 2 + 1)));
    const double s = Seconds([&] {
        fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
        std::copy(x.begin(), x.end(), in);
        fftw_execute(plan);
        fftw_destroy_plan(plan);
    });
    fftw_free(in);
    fftw_free(out);
    return s;
}

} // namespace

int main() {
    const int n = 1000000;
    const int prime = 999983;
    const double spectrum = SpectrumTime(n);
    const double library = LibraryTime(n);
    const double small = SpectrumTime(n / 8);
    const double primeSpectrum = SpectrumTime(prime);
    const double primeLibrary = LibraryTime(prime);
    const double nlogn = (n * std::log2(double(n))) / ((n / 8) * std::log2(double(n / 8)));
    std::printf("spectrum_s=%.4f fft_s=%.4f ratio=%.2f prime_s=%.4f prime_ratio=%.2f growth=%.2f nlogn_growth=%.2f\n",
                spectrum, library, spectrum / library, primeSpectrum, primeSpectrum / primeLibrary, spectrum / small,
                nlogn);
    return 0;
}
