#pragma once
// Checks of the graphs the plot pages hand to the graph view.

#include "common/GraphData.h"

#include <cmath>
#include <cstddef>

namespace graphcheck {

// The frequency axis of a spectrum of `samples` values `step` seconds apart: harmonic k at
// k / (samples * step), the period being the samples' count times the step.
inline bool FrequencyAxisIs(const GraphData& g, int samples, double step) {
    if (g.RowCount() < 2)
        return false;
    for (int k = 0; k < g.RowCount(); ++k)
        if (std::fabs(g.rows[std::size_t(k)][0] - k / (samples * step)) > 1e-6 * k / (samples * step))
            return false;
    return true;
}

} // namespace graphcheck
