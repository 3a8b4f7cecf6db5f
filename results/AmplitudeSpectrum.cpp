/*
 * Turns a sampled real series into amplitudes and harmonic frequencies, and separately provides a
 * complex transform of any length built on power-of-two FFTs. A spectrum call plans a
 * CAmplitudeTransform for the sample count, runs it on a copy of the samples, then fills the
 * frequencies. CSpectrumPlan stands outside that path: its Create prepares tables that Transform
 * reuses. Both Create methods drop the earlier plan first and leave the object empty on failure,
 * and both transforms work in member buffers, so one object cannot serve two calls at once.
 */
#include "results/AmplitudeSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include <fftw3.h>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool CSpectrumPlan::BuildTables(int size) {
    if (size < 4 || (size & (size - 1)) != 0)
        return false;
    m_bitReverse.assign(static_cast<size_t>(size), 0);
    m_sine.assign(static_cast<size_t>(size) * 3 / 4, 0.0);

    // Each entry is the previous one advanced by a reversed-bit increment.
    int j = 0;
    // Adds one from the top bit down, carrying towards the low bits. For size 8 the entries begin
    // 0, 4, 2, 6, 1.
    for (int i = 1; i < size; ++i) {
        int bit = size >> 1;
        while (j >= bit && bit > 0) {
            j -= bit;
            bit >>= 1;
        }
        j += bit;
        m_bitReverse[static_cast<size_t>(i)] = j;
    }

    // Only the first eighth is computed; the rest mirrors it, so every quadrant is exact
    // to the same rounding.
    const int quarter = size / 4;
    // This loop must run first: it fills entries 0 to L/4, which the two loops below copy into the
    // second and third quadrants.
    for (int k = 0; k <= size / 8; ++k) {
        const double a = 2.0 * kPi * k / size;
        m_sine[static_cast<size_t>(k)] = std::sin(a);
        m_sine[static_cast<size_t>(quarter - k)] = std::cos(a);
    }
    for (int k = 0; k < quarter; ++k)
        m_sine[static_cast<size_t>(size / 2 - k)] = m_sine[static_cast<size_t>(k)];
    for (int k = 0; k < quarter; ++k)
        m_sine[static_cast<size_t>(size / 2 + k)] = -m_sine[static_cast<size_t>(k)];
    m_fftSize = size;
    return true;
}

// In-place radix-2 transform; v must hold m_fftSize values. Only the forward direction divides by
// the size, so a forward and an inverse pass together restore the input.
void CSpectrumPlan::Fft(std::vector<std::complex<double>>& v, bool inverse) const {
    const int size = m_fftSize;
    for (int i = 0; i < size; ++i) {
        const int r = m_bitReverse[static_cast<size_t>(i)];
        // Swapping only when i < r exchanges each pair once; without the test the second visit
        // would undo the first.
        if (i < r)
            std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(r)]);
    }
    const int quarter = size / 4;
    for (int span = 1; span < size; span <<= 1) {
        const int step = size / (2 * span);
        for (int j = 0; j < span; ++j) {
            const int k = j * step;
            // The cosine is the sine a quarter turn on. k stays below L/2, so the index stays
            // below 3L/4, the length of the table.
            const double c = m_sine[static_cast<size_t>(k + quarter)];
            const double d = inverse ? -m_sine[static_cast<size_t>(k)] : m_sine[static_cast<size_t>(k)];
            const std::complex<double> w(c, -d);
            for (int e = j; e < size; e += 2 * span) {
                const std::complex<double> t = v[static_cast<size_t>(e + span)] * w;
                v[static_cast<size_t>(e + span)] = v[static_cast<size_t>(e)] - t;
                v[static_cast<size_t>(e)] += t;
            }
        }
    }
    if (!inverse) {
        const double scale = 1.0 / size;
        for (auto& x : v)
            x *= scale;
    }
}

int CSpectrumPlan::Create(int inputs, int outputs) {
    Free();
    if (inputs <= 1)
        return TooFewInputs;
    if (outputs < 2 || outputs > inputs)
        outputs = inputs;
    // The convolution needs lags from -(N-1) to M-1 without wrapping, hence at least N + M points.
    // 5 inputs and 5 outputs need 10 and get 16. The sum is 64-bit so that it cannot overflow.
    const std::int64_t need = static_cast<std::int64_t>(inputs) + outputs;
    std::int64_t size = 1;
    while (size < need)
        size <<= 1;
    if (size > std::numeric_limits<int>::max() / 2)
        return NoPlan;
    try {
        if (!BuildTables(static_cast<int>(size)))
            return NoPlan;
        m_inputs = inputs;
        m_outputs = outputs;
        m_chirp.assign(static_cast<size_t>(inputs), {});
        m_filter.assign(static_cast<size_t>(size), {});
        m_work.assign(static_cast<size_t>(size), {});
    } catch (const std::bad_alloc&) {
        // BuildTables may already have set m_fftSize; clearing it makes Transform return at once
        // instead of using half-built tables.
        Free();
        return NoPlan;
    }

    // w_n = e^(-i pi n^2 / N); n^2 mod 2N is kept exactly by an integer recurrence.
    const std::int64_t twoN = 2 * static_cast<std::int64_t>(inputs);
    std::int64_t e = 0;
    for (int n = 0; n < inputs; ++n) {
        const double theta = kPi * static_cast<double>(e) / inputs;
        m_chirp[static_cast<size_t>(n)] = {std::cos(theta), -std::sin(theta)};
        // Uses (n+1)^2 = n^2 + 2n + 1. For N = 5 the values are 0, 1, 4, 9, 6, the last being 16
        // mod 10. The angle stays below a full turn, so large n loses no precision.
        e = (e + 2 * static_cast<std::int64_t>(n) + 1) % twoN;
    }

    // The factor L cancels the 1/L of the forward FFT.
    const int L = m_fftSize;
    // With fewer outputs than inputs L may be below 2N and the two halves overlap; only the
    // negative half is used there, so it is written last.
    m_filter[0] = {static_cast<double>(L), 0.0};
    for (int n = 1; n < inputs; ++n)
        m_filter[static_cast<size_t>(n)] = static_cast<double>(L) * std::conj(m_chirp[static_cast<size_t>(n)]);
    for (int n = 1; n < inputs; ++n)
        m_filter[static_cast<size_t>(L - n)] = static_cast<double>(L) * std::conj(m_chirp[static_cast<size_t>(n)]);
    // Clears the positive lags that no output reads. With N = 6, M = 2 and L = 8, index 2 is
    // cleared, while indices 3 to 7 hold the negative lags.
    for (int i = outputs; i <= L - inputs; ++i)
        m_filter[static_cast<size_t>(i)] = {};
    Fft(m_filter, false);
    return Done;
}

// Since kn = (k^2 + n^2 - (k-n)^2) / 2, the sum becomes a chirp product, a convolution with the
// conjugate chirp and a second chirp product. Without a plan, or with fewer than N values, the
// vector is left unchanged.
void CSpectrumPlan::Transform(std::vector<std::complex<double>>& values, bool inverse) {
    const size_t n = static_cast<size_t>(m_inputs);
    if (m_fftSize == 0 || values.size() < n)
        return;
    for (size_t i = 0; i < n; ++i)
        m_work[i] = values[i] * (inverse ? std::conj(m_chirp[i]) : m_chirp[i]);
    // The buffer still holds the previous call's result, so the padding must be zeroed each time.
    std::fill(m_work.begin() + static_cast<std::ptrdiff_t>(n), m_work.end(), std::complex<double>{});
    Fft(m_work, false);
    for (size_t k = 0; k < m_work.size(); ++k)
        m_work[k] *= inverse ? std::conj(m_filter[k]) : m_filter[k];
    Fft(m_work, true);
    const double scale = inverse ? 1.0 : 1.0 / m_inputs;
    for (size_t k = 0; k < static_cast<size_t>(m_outputs); ++k)
        values[k] = m_work[k] * (inverse ? std::conj(m_chirp[k]) : m_chirp[k]) * scale;
}

void CSpectrumPlan::Free() {
    m_fftSize = 0;
    m_inputs = 0;
    m_outputs = 0;
    // Swapping with an empty vector gives the storage back, which clear() would not do.
    std::vector<int>().swap(m_bitReverse);
    std::vector<double>().swap(m_sine);
    std::vector<std::complex<double>>().swap(m_chirp);
    std::vector<std::complex<double>>().swap(m_filter);
    std::vector<std::complex<double>>().swap(m_work);
}

CAmplitudeTransform::~CAmplitudeTransform() { Free(); }

void CAmplitudeTransform::Free() {
    if (m_plan)
        fftw_destroy_plan(static_cast<fftw_plan>(m_plan));
    fftw_free(m_in);
    fftw_free(m_out);
    // Nulled so that a later Create or the destructor does not release them twice.
    m_plan = nullptr;
    m_in = m_out = nullptr;
    m_samples = 0;
}

bool CAmplitudeTransform::Create(int samples) {
    Free();
    if (samples < 2)
        return false;
    const std::size_t n = static_cast<std::size_t>(samples);
    m_in = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    // A real transform yields only the non-redundant half: 5 samples give 3 complex values.
    m_out = static_cast<double*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
    // Estimated plans are made without timing trials: the same plan, and so the same result
    // to the last bit, on every run.
    if (m_in && m_out)
        m_plan = fftw_plan_dft_r2c_1d(samples, m_in, reinterpret_cast<fftw_complex*>(m_out), FFTW_ESTIMATE);
    // Also catches a refused buffer, since the plan then stays null; Free releases whichever
    // buffer was obtained.
    if (!m_plan) {
        Free();
        return false;
    }
    m_samples = samples;
    return true;
}

void CAmplitudeTransform::Amplitudes(const double* samples, double* amplitudes, int count) {
    const int n = m_samples;
    if (n < 2 || count <= 0)
        return;
    count = std::min(count, n);
    // The plan is bound to m_in, so all N samples are copied even when fewer amplitudes are
    // wanted.
    std::copy(samples, samples + n, m_in);
    fftw_execute(static_cast<fftw_plan>(m_plan));
    const double scale = 1.0 / n;
    // The series is real: X_(N-k) is the conjugate of X_k, so the upper half mirrors the lower.
    for (int k = 0; k < count; ++k) {
        // For N = 5, k = 3 and k = 4 read bins 2 and 1.
        const int j = k <= n / 2 ? k : n - k;
        const double re = m_out[2 * j] * scale, im = m_out[2 * j + 1] * scale;
        amplitudes[k] = 2.0 * std::sqrt(re * re + im * im);
    }
    // The mean has no mirrored partner, so its doubling is undone. The result is a magnitude: a
    // mean of -3 gives 3.
    amplitudes[0] *= 0.5;
}

void SpectrumFrequencies(double period, double* frequencies, int count) {
    const double df = 1.0 / period;
    double f = 0.0;
    for (int k = 0; k < count; ++k) {
        frequencies[k] = f;
        f += df;
    }
}

CSpectrum::CSpectrum() : m_plan(std::make_unique<CAmplitudeTransform>()) {}

CSpectrum::~CSpectrum() = default;

bool CSpectrum::ComputeAmplitudeSpectrum(int counts[2], const double* samples, double period,
                                         double* amplitudes, double* frequencies, int noLimit) {
    const int n = counts[0];
    if (n < 2 || !samples || !amplitudes || !frequencies)
        return false;
    if (!m_plan->Create(n))
        return false;
    m_plan->Amplitudes(samples, amplitudes, n);
    SpectrumFrequencies(period, frequencies, n);
    // Limits only the reported harmonic count. With 200 samples and 120 harmonics wanted,
    // counts[1] becomes 50, yet both arrays receive 200 entries.
    if (!noLimit)
        counts[1] = std::min(counts[1], 50);
    return true;
}

// Plans afresh on each call; for many series of one length, a single CAmplitudeTransform avoids
// the repeated planning.
bool ComputeAmplitudeSpectrum(int counts[2], const double* samples, double period, double* amplitudes,
                              double* frequencies, int noLimit) {
    CSpectrum spectrum;
    return spectrum.ComputeAmplitudeSpectrum(counts, samples, period, amplitudes, frequencies, noLimit);
}
