#pragma once
// The points of a time function or of a dynamic-motion law, and the x-y graph drawn through
// them: markers at the points, a curve of 101 linearly interpolated rows between the first and
// the last abscissa. Points that are not finite numbers are left out and the rest is sorted by
// abscissa, so a table typed in any order (or with repeated times) still draws.

#include "common/GraphData.h"

#include <vector>

class CTimeEvolution;

struct PlotPoints {
    std::vector<CPair> points;
    int skipped = 0; // points left out because a coordinate was not a finite number
};

// Finite points sorted by abscissa (a stable sort: repeated abscissae keep their order).
PlotPoints CleanPlotPoints(const std::vector<CPair>& points);

// The points of a time evolution by kind: 50 samples of an equation or a harmonic over four time
// constants (or periods; 0..1 when those are not positive), the table's rows, (0,0) and (0.5,0)
// for hand-written lines. An empty table gives the single point (0, 0).
std::vector<CPair> TimeEvolutionPoints(const CTimeEvolution& te);

// Linear interpolation over sorted points: 0 below the first abscissa or without points, the
// last value beyond the last one; the first interval that holds x decides, and intervals of
// zero width are passed over.
double InterpolateValue(const std::vector<CPair>& sorted, double x);

// The graph of sorted points with the axis names.
GraphData PlotGraph(const std::vector<CPair>& sorted, const std::string& xName, const std::string& yName);
