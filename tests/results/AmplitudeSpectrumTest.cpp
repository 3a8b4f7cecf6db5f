/*
 * Checks the amplitude spectrum from the bare transform up to the files saved from it. The numeric
 * tests go through Compute, which wraps the call and its marked buffers, and compare with a slow
 * direct sum or with tones whose amplitudes are known beforehand. The plan is then tested by
 * itself for sizes, inverse and shortened output. The last test feeds the same eight samples to
 * the series spectrum and to three kinds of save, and expects one frequency axis from all of them.
 */
#include <gtest/gtest.h>

#include "PostMeshFixture.h"
#include "results/AmplitudeSpectrum.h"
#include "results/OutputExport.h"
#include "results/PostData.h"
#include "results/SeriesSpectrum.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Plain O(N^2) DFT amplitudes, the reference the fast path must agree with.
std::vector<double> DirectAmplitudes(const std::vector<double>& x) {
    const size_t n = x.size();
    std::vector<double> a(n);
    // One turn of the circle is tabulated in long double, so the reference carries less rounding
    // error than the result it judges.
    std::vector<long double> c(n), s(n);
    for (size_t m = 0; m < n; ++m) {
        c[m] = std::cos(-2.0L * kPi * m / n);
        s[m] = std::sin(-2.0L * kPi * m / n);
    }
    for (size_t k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (size_t j = 0; j < n; ++j) {
            // The factors repeat every N, so the product can be reduced to a table index: for N =
            // 4, k = 3 and j = 3, 9 becomes 1. This also keeps the angles small and exact.
            const size_t m = (k * j) % n;
            re += x[j] * c[m];
            im += x[j] * s[m];
        }
        a[k] = 2.0 * std::sqrt(static_cast<double>(re * re + im * im)) / n;
    }
    // The mean has no mirror bin to share its amplitude with, so the factor 2 is taken back.
    // Eleven samples of 2.0 sum to 22, giving 4 and then 2.
    a[0] *= 0.5;
    return a;
}

struct Spectrum {
    std::vector<double> amplitudes, frequencies;
    int harmonics = 0;
    bool done = false;
};

Spectrum Compute(const std::vector<double>& x, double period, int noLimit = 0) {
    Spectrum s;
    // Each buffer has one element more than N, filled with -7. An amplitude can't be negative, so
    // a changed last element shows a write past the end.
    s.amplitudes.assign(x.size() + 1, -7.0);
    s.frequencies.assign(x.size() + 1, -7.0);
    // The first count is the number of samples and must come back unchanged. The second goes in as
    // N/2 and comes back as the number of harmonics to use.
    int counts[2] = {static_cast<int>(x.size()), static_cast<int>(x.size() / 2)};
    s.done = ComputeAmplitudeSpectrum(counts, x.data(), period, s.amplitudes.data(), s.frequencies.data(), noLimit);
    s.harmonics = counts[1];
    EXPECT_EQ(counts[0], static_cast<int>(x.size()));
    return s;
}

TEST(Spectrum, AgreesWithPlainDftForAnyLength) {
    // Powers of two, odd, prime and even non-powers; a mixture of tones, a mean and a ramp.
    for (int n : {2, 3, 4, 5, 7, 8, 16, 97, 100, 127, 128, 200, 1000, 1031, 4096}) {
        std::vector<double> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] = 0.7 + 1.3 * std::sin(2 * kPi * 3 * i / n) + 0.01 * i +
                                        0.4 * std::cos(2 * kPi * i * 0.37);
        const Spectrum s = Compute(x, 1.0);
        ASSERT_TRUE(s.done) << n;
        const std::vector<double> ref = DirectAmplitudes(x);
        // The tolerance scales with the largest amplitude, because rounding error grows with the
        // size of the data and bins close to zero have no useful relative error.
        double peak = 0;
        for (double v : ref)
            peak = std::max(peak, v);
        for (int k = 0; k < n; ++k)
            ASSERT_NEAR(s.amplitudes[static_cast<size_t>(k)], ref[static_cast<size_t>(k)], 1e-9 * peak)
                << "N=" << n << " k=" << k;
        EXPECT_EQ(s.amplitudes[static_cast<size_t>(n)], -7.0) << "wrote past N";
    }
}

TEST(Spectrum, PureTonesGiveTheirAmplitude) {
    struct Case {
        int n, k0;
        double amplitude, mean;
    } cases[] = {{16, 3, 1.0, 0.0}, {11, 2, 2.5, 1.0}, {101, 17, 0.3, -4.0}, {360, 50, 10.0, 0.0}, {257, 128, 1.0, 0.5}};
    for (const Case& c : cases) {
        std::vector<double> x(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            x[static_cast<size_t>(i)] = c.mean + c.amplitude * std::cos(2 * kPi * c.k0 * i / c.n);
        const Spectrum s = Compute(x, 1.0);
        ASSERT_TRUE(s.done);
        // All N bins are checked, not just the lower half. A real tone appears at k0 and again at
        // N - k0, so for N = 257 and k0 = 128 the neighbours 128 and 129 both hold the full
        // amplitude.
        for (int k = 0; k < c.n; ++k) {
            double expected = 0;
            if (k == 0)
                expected = std::fabs(c.mean);
            else if (k == c.k0 || k == c.n - c.k0)
                expected = c.amplitude;
            EXPECT_NEAR(s.amplitudes[static_cast<size_t>(k)], expected, 1e-9 * c.amplitude)
                << "N=" << c.n << " k=" << k;
        }
    }
}

TEST(Spectrum, FrequenciesStepByOneOverPeriod) {
    // 11 steps spanning 1.0 s: T = 1.1 s.
    const Spectrum s = Compute(std::vector<double>(11, 2.0), 1.1);
    ASSERT_TRUE(s.done);
    EXPECT_DOUBLE_EQ(s.frequencies[0], 0.0);
    EXPECT_NEAR(s.frequencies[1], 1 / 1.1, 1e-12);
    EXPECT_NEAR(s.frequencies[10], 10 / 1.1, 1e-12);
    EXPECT_NEAR(s.amplitudes[0], 2.0, 1e-12);
    for (int k = 1; k < 11; ++k)
        EXPECT_NEAR(s.amplitudes[static_cast<size_t>(k)], 0.0, 1e-12);
    // Two samples over 2 s put the second bin at 1/2 Hz. Their difference is 2, and 2 * 2 / 2
    // gives 2, twice the swing of the samples.
    const Spectrum two = Compute({1.0, -1.0}, 2.0);
    EXPECT_DOUBLE_EQ(two.frequencies[1], 0.5);
    EXPECT_NEAR(two.amplitudes[0], 0.0, 1e-15);
    EXPECT_NEAR(two.amplitudes[1], 2.0, 1e-12); // the Nyquist bin is doubled like every other
}

TEST(Spectrum, HarmonicCountIsLimitedUnlessAsked) {
    // N/2 is 80 here, which is cut to 50 unless the last argument is nonzero. Twenty samples give
    // 10, below the limit, and keep it.
    std::vector<double> x(160, 1.0);
    EXPECT_EQ(Compute(x, 1.0, 0).harmonics, 50);
    EXPECT_EQ(Compute(x, 1.0, 7).harmonics, 80);
    EXPECT_EQ(Compute(std::vector<double>(20, 1.0), 1.0, 0).harmonics, 10);
}

TEST(Spectrum, FewerThanTwoSamplesWritesNothing) {
    double sample = 3.0, amplitude = -1.0, frequency = -1.0;
    int counts[2] = {1, 0};
    EXPECT_FALSE(ComputeAmplitudeSpectrum(counts, &sample, 1.0, &amplitude, &frequency, 0));
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(amplitude, -1.0);
    EXPECT_EQ(frequency, -1.0);
    // Starting from 99 shows that the harmonic count is left alone on failure, which the 0 of the
    // first case couldn't tell from a count being cleared.
    int none[2] = {0, 99};
    EXPECT_FALSE(ComputeAmplitudeSpectrum(none, &sample, 1.0, &amplitude, &frequency, 0));
    EXPECT_EQ(none[1], 99);
}

TEST(SpectrumPlan, SizesAndInverseRoundTrip) {
    CSpectrumPlan plan;
    // A refused size leaves the plan usable: the same object is set up again for each size below.
    EXPECT_EQ(plan.Create(1, 1), CSpectrumPlan::TooFewInputs);
    ASSERT_EQ(plan.Create(2, 2), CSpectrumPlan::Done);
    EXPECT_EQ(plan.FftSize(), 4);
    // Zero outputs means as many as inputs. The sizes checked here match the smallest power of two
    // that holds inputs + outputs - 1: 3 gives 4, 199 gives 256, and 37 with 5 gives 41 and so 64.
    ASSERT_EQ(plan.Create(100, 0), CSpectrumPlan::Done);
    EXPECT_EQ(plan.Outputs(), 100);
    EXPECT_EQ(plan.FftSize(), 256);

    // Inverse of the forward transform gives the series back (the forward one carries 1/N).
    std::vector<std::complex<double>> v(100);
    for (int i = 0; i < 100; ++i)
        v[static_cast<size_t>(i)] = {std::sin(0.3 * i), std::cos(0.11 * i * i)};
    // Transform works in place, so the input has to be copied before the first call.
    const auto original = v;
    plan.Transform(v, false);
    plan.Transform(v, true);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(std::abs(v[i] - original[i]), 0.0, 1e-12);

    // Fewer outputs than inputs: the first M coefficients are the same as with all of them.
    std::vector<std::complex<double>> all(37), few(37);
    for (int i = 0; i < 37; ++i)
        all[static_cast<size_t>(i)] = few[static_cast<size_t>(i)] = {std::cos(1.7 * i), 0.0};
    ASSERT_EQ(plan.Create(37, 37), CSpectrumPlan::Done);
    plan.Transform(all, false);
    // The plan is set up anew between the two transforms. The vector still holds all 37 inputs,
    // and only its first 5 elements are compared afterwards.
    ASSERT_EQ(plan.Create(37, 5), CSpectrumPlan::Done);
    EXPECT_EQ(plan.FftSize(), 64);
    plan.Transform(few, false);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(std::abs(all[k] - few[k]), 0.0, 1e-12);
}

} // namespace

// Eight samples a tenth of a second apart span 0.8 s (the window is N steps, not last minus
// first): their harmonics lie at 0, 1.25, 2.5 and 3.75 Hz on every road a spectrum takes, the
// post time series (graph and saves), and the 'output' and 'motion' saves.
TEST(Spectrum, TheWindowOfEightSamplesIsEightSteps) {
    const std::vector<double> expected = {0.0, 1.25, 2.5, 3.75};
    // Saves to a temporary file and reads the first column back. The number parser stops at
    // whatever follows the first number, so the same code serves comma and tab separated files.
    auto frequenciesOfSave = [](const std::function<bool(std::FILE*)>& save) {
        std::vector<double> frequencies;
        std::FILE* f = std::tmpfile();
        EXPECT_TRUE(save(f));
        std::rewind(f);
        char line[256];
        std::fgets(line, sizeof line, f); // header
        while (std::fgets(line, sizeof line, f))
            frequencies.push_back(std::strtod(line, nullptr));
        std::fclose(f);
        return frequencies;
    };
    // A fatal assertion returns only from this lambda, so a wrong count in one save doesn't keep
    // the others from being checked.
    auto expectFrequencies = [&](const std::vector<double>& got) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], expected[k], 1e-9) << "harmonic " << k;
    };
    std::vector<double> samples(8);
    for (int i = 0; i < 8; ++i)
        samples[static_cast<std::size_t>(i)] = std::cos(2.0 * kPi * i / 8.0);
    // The times passed are those of the first and last sample. Taking 0.7 s itself as the window
    // would put the first harmonic near 1.43 Hz instead of 1.25.
    const postProcessor::CSeriesSpectrum series = postProcessor::SeriesSpectrum(samples, 0.0, 0.7, 0);
    expectFrequencies(series.frequencies);
    EXPECT_NEAR(series.amplitudes[1], 1.0, 1e-12); // one period over the eight samples: 1.25 Hz

    TestPostMesh mesh = TestPostMesh::Simple(1, 0);
    postProcessor::CPostData post;
    post.SetMesh(mesh.View());
    postProcessor::CPostOutputData output;
    postProcessor::CPostMotionData motion;
    for (int i = 0; i < 8; ++i) {
        postProcessor::CPostStepData step;
        step.m_stepNumber = i + 1;
        step.m_time = 0.1 * i;
        post.AddStep(step);
        const int c = post.AddComponent(0, 31, i + 1, "BMAG-node-1");
        post.SetValue(1, i + 1, c, static_cast<float>(samples[static_cast<std::size_t>(i)]));
        // Both results keep their steps in the same type, so one loop fills them. The address
        // tells which of the two it is and so which kind of set to add.
        for (auto* steps : {&output.m_steps, &motion.m_steps}) {
            steps->emplace_back(i + 1, 0.1 * i);
            steps->back().m_sets.emplace_back(steps == &output.m_steps ? postProcessor::kJouleSources : postProcessor::kMotion);
            steps->back().m_sets.back().m_groups.emplace_back(1);
            steps->back().m_sets.back().m_groups.back().m_components.emplace_back(samples[static_cast<std::size_t>(i)], 0, 0);
            steps->back().m_sets.back().m_groups.back().m_components.back().m_selected = 1;
        }
    }
    // Steps are numbered from 1 to 8 but the range is given by position, so 0 to 7 takes in all
    // eight.
    expectFrequencies(frequenciesOfSave([&](std::FILE* f) { return post.WriteSpectrumCsv(0, 7, 0, 1, f); }));
    expectFrequencies(frequenciesOfSave([&](std::FILE* f) { return postProcessor::WriteSpectrumCsv(output, 0, 7, f); }));
    expectFrequencies(frequenciesOfSave([&](std::FILE* f) { return postProcessor::WriteSpectrumTsv(motion, 0, 7, f); }));
}
