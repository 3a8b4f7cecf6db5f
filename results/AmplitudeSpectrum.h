#pragma once
// Amplitude spectrum of a sampled series of any length, in O(N log N) whatever N is. The
// spectra themselves come from a planned real transform of the FFT library (direct for lengths
// of small factors, its own chirp method for the others); CSpectrumPlan is the self-contained
// chirp-z (Bluestein) transform on a radix-2 FFT, for complex series.

#include <complex>
#include <memory>
#include <vector>

// Transform plan for N inputs and M outputs: the FFT tables of size L (a power of two, at
// least N + M), the chirp and the transformed filter.
class CSpectrumPlan {
public:
    enum : int { Done = 0, TooFewInputs = 1, NoPlan = 2 };

    // Builds the plan; returns Done, TooFewInputs (N <= 1) or NoPlan (memory refused).
    int Create(int inputs, int outputs);
    // Transforms the first N values in place; forward gives (1/N) sum x_n e^(-2 pi i kn/N),
    // inverse the unscaled sum with e^(+2 pi i kn/N). The first M results are written.
    void Transform(std::vector<std::complex<double>>& values, bool inverse);
    void Free();

    int FftSize() const { return m_fftSize; }
    int Inputs() const { return m_inputs; }
    int Outputs() const { return m_outputs; }

private:
    bool BuildTables(int size);
    void Fft(std::vector<std::complex<double>>& v, bool inverse) const;

    int m_fftSize = 0;
    std::vector<int> m_bitReverse;
    std::vector<double> m_sine; // entry k = sin(2 pi k / L), 3L/4 entries
    int m_inputs = 0;
    int m_outputs = 0;
    std::vector<std::complex<double>> m_chirp;
    std::vector<std::complex<double>> m_filter;
    std::vector<std::complex<double>> m_work;
};

// Amplitudes of real series of one length N, planned once for all of them (an export plans
// once for all its columns): a_0 = |X_0|, the mean, and a_k = 2|X_k| with
// X_k = (1/N) sum x_n e^(-2 pi i kn/N).
class CAmplitudeTransform {
public:
    CAmplitudeTransform() = default;
    ~CAmplitudeTransform();
    CAmplitudeTransform(const CAmplitudeTransform&) = delete;
    CAmplitudeTransform& operator=(const CAmplitudeTransform&) = delete;

    // false for fewer than 2 samples or when memory is refused
    bool Create(int samples);
    // Writes a_0 .. a_(count-1) (count at most N) of the N samples.
    void Amplitudes(const double* samples, double* amplitudes, int count);
    int Samples() const { return m_samples; }

private:
    void Free();

    int m_samples = 0;
    double* m_in = nullptr;
    double* m_out = nullptr; // N/2 + 1 complex values, interleaved
    void* m_plan = nullptr;
};

// The spectrum work object: it owns its plan for one computation (construct, compute,
// destroy), so two spectra never share a plan.
class CSpectrum {
public:
    CSpectrum();
    virtual ~CSpectrum();

    // counts[0] = N samples, counts[1] = H harmonics wanted; on return counts[1] is H when
    // noLimit is nonzero, else min(H, 50). amplitudes and frequencies receive N entries:
    // a_0 = |mean|, a_k = 2|X_k|, frequency k = k/T accumulated by repeated addition.
    // With fewer than 2 samples or when memory is refused nothing is written and counts[1]
    // keeps its value; the result tells whether a spectrum was written.
    bool ComputeAmplitudeSpectrum(int counts[2], const double* samples, double period,
                                  double* amplitudes, double* frequencies, int noLimit);

private:
    std::unique_ptr<CAmplitudeTransform> m_plan;
};

// Frequencies 0, 1/T, 2/T, ... of `count` harmonics, accumulated by repeated addition.
void SpectrumFrequencies(double period, double* frequencies, int count);

// One computation with a work object of its own.
bool ComputeAmplitudeSpectrum(int counts[2], const double* samples, double period, double* amplitudes,
                              double* frequencies, int noLimit);
