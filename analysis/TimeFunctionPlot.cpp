/*
 * Samples a time function into points, cleans and sorts points, and turns sorted points into an
 * x-y graph. PlotGraph and InterpolateValue take the order for granted and read the range from the
 * first and last element, so points from TimeEvolutionPoints or from a typed table have to pass
 * through CleanPlotPoints first.
 */
#include "analysis/TimeFunctionPlot.h"

#include "analysis/TimeEvolution.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Span(double length) { return length > 0 ? length : 1.0; }

} // namespace

PlotPoints CleanPlotPoints(const std::vector<CPair>& points) {
    PlotPoints out;
    for (const CPair& p : points) {
        // Has to come before the sort: a NaN abscissa compares false with everything, which breaks
        // the ordering that std::stable_sort requires.
        if (std::isfinite(p.m_x) && std::isfinite(p.m_y))
            out.points.push_back(p);
        else
            ++out.skipped;
    }
    std::stable_sort(out.points.begin(), out.points.end(),
                     [](const CPair& a, const CPair& b) { return a.m_x < b.m_x; });
    return out;
}

std::vector<CPair> TimeEvolutionPoints(const CTimeEvolution& te) {
    std::vector<CPair> points;
    switch (te.m_option) {
    case TIME_EVOLUTION_EQUATION: {
        const auto& c = te.m_c;
        // Time constants of 0.5 and 2 give a span of 8, samples every 0.16 and the last one at
        // 7.84; the end itself is not sampled.
        const double span = Span(4 * std::max(te.m_texp, te.m_tcycle));
        for (int i = 0; i < 50; ++i) {
            const double t = i * span / 50;
            // A term whose coefficient is 0 is left out, so a time constant of 0 divides nothing.
            double f = c[0];
            if (c[1] != 0)
                f += c[1] * t;
            const double w = 2 * kPi * t;
            if (c[2] != 0)
                f += c[2] * std::exp(-t / te.m_texp);
            if (c[3] != 0)
                f += c[3] * std::sin(w / te.m_tcycle);
            if (c[4] != 0)
                f += c[4] * std::cos(w / te.m_tcycle + te.m_phase4 * kPi / 180);
            if (c[5] != 0)
                f += c[5] * std::exp(-t / te.m_texp) * std::sin(w / te.m_tcycle);
            if (c[6] != 0)
                f += c[6] * std::exp(-t / te.m_texp) * std::cos(w / te.m_tcycle);
            points.emplace_back(t, f);
        }
        break;
    }
    case TIME_EVOLUTION_TABLE:
        if (te.m_pTable && te.m_pTable->GetRowCount() > 0) {
            for (int i = 0; i < te.m_pTable->GetRowCount(); ++i)
                points.emplace_back(te.m_pTable->GetValue(0, i), te.m_pTable->GetValue(1, i));
        } else {
            points.emplace_back(0, 0);
        }
        break;
    case TIME_EVOLUTION_HARMONIC: {
        // With a period of 0 the span is 1 and the cosine below yields no finite number, so
        // CleanPlotPoints drops these points.
        const double span = Span(4 * te.m_period);
        for (int i = 0; i < 50; ++i) {
            const double t = i * span / 50;
            points.emplace_back(t, te.m_amplitude * std::cos(2 * kPi * t / te.m_period + te.m_phase * kPi / 180));
        }
        break;
    }
    default:
        points.emplace_back(0, 0);
        points.emplace_back(0.5, 0);
        break;
    }
    return points;
}

double InterpolateValue(const std::vector<CPair>& sorted, double x) {
    if (sorted.empty())
        return 0;
    if (x > sorted.back().m_x)
        return sorted.back().m_y;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const CPair& a = sorted[i];
        const CPair& b = sorted[i + 1];
        // Both ends count, so at a jump the earlier interval wins: with (0,0), (1,5), (1,9), (2,9)
        // the value at 1 is 5, and just beyond 1 it is 9.
        if (a.m_x <= x && x <= b.m_x) {
            if (b.m_x == a.m_x)
                continue; // no width: nothing to divide by
            return a.m_y + (b.m_y - a.m_y) * (x - a.m_x) / (b.m_x - a.m_x);
        }
    }
    // x equal to a repeated last abscissa, or a single point.
    return x == sorted.back().m_x ? sorted.back().m_y : 0;
}

GraphData PlotGraph(const std::vector<CPair>& sorted, const std::string& xName, const std::string& yName) {
    GraphData graph;
    InitGraphData(graph);
    AllocGraphData(graph, 101, 2);
    graph.markers = sorted;
    graph.SetColumnName(0, xName);
    graph.SetColumnName(1, yName);
    const double first = sorted.empty() ? 0 : sorted.front().m_x;
    const double last = sorted.empty() ? 0 : sorted.back().m_x;
    for (int i = 0; i <= 100; ++i) {
        // The last row takes the end value itself, because the computed one may be off by rounding
        // and fall past the last point or short of it.
        const double x = i == 100 ? last : first + i * (last - first) / 100;
        graph.rows[static_cast<size_t>(i)][0] = x;
        graph.rows[static_cast<size_t>(i)][1] = InterpolateValue(sorted, x);
    }
    return graph;
}
