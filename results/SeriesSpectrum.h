#pragma once
// The amplitude spectrum of a result series as the result graphs and saves show it: the
// harmonics asked for (50 when the count is 0), never more than N/2, so the mirror image
// above half the sampling frequency is never shown.

#include <vector>

namespace postProcessor {

struct CSeriesSpectrum {
    std::vector<double> frequencies; // one row per harmonic shown
    std::vector<double> amplitudes;
};

// Samples taken at the steps from firstTime to lastTime; the window is the time span times
// N/(N-1). Fewer than 2 samples, or a spectrum that cannot be computed, give no rows.
CSeriesSpectrum SeriesSpectrum(const std::vector<double>& samples, double firstTime, double lastTime,
                               int harmonicCount);

} // namespace postProcessor
