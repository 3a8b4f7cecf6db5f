/*
 * Turns a series of samples into spectrum rows: it rebuilds the window from the first and last
 * times, lets ComputeAmplitudeSpectrum fill full-length buffers, and copies out the leading rows.
 */
#include "results/SeriesSpectrum.h"

#include "results/AmplitudeSpectrum.h"

#include <algorithm>
#include <cstddef>

namespace postProcessor {

CSeriesSpectrum SeriesSpectrum(const std::vector<double>& samples, double firstTime, double lastTime,
                               int harmonicCount) {
    CSeriesSpectrum out;
    const int n = static_cast<int>(samples.size());
    if (n < 2)
        return out;
    // N samples span N-1 intervals: 5 samples from 0 to 4 s give 4 * 5 / 4 = 5 s.
    const double period = (lastTime - firstTime) * n / (n - 1);
    std::vector<double> amplitudes(static_cast<std::size_t>(n), 0.0), frequencies(static_cast<std::size_t>(n), 0.0);
    int counts[2] = {n, n / 2};
    if (!ComputeAmplitudeSpectrum(counts, samples.data(), period, amplitudes.data(), frequencies.data(),
                                  harmonicCount))
        return out;
    const int rows = std::clamp(std::min(counts[1], harmonicCount > 0 ? harmonicCount : 50), 0, n / 2);
    out.frequencies.assign(frequencies.begin(), frequencies.begin() + rows);
    out.amplitudes.assign(amplitudes.begin(), amplitudes.begin() + rows);
    return out;
}

} // namespace postProcessor
