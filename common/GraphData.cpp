/*
 * Builds the table behind an x-y graph, saves it as text and works out where its drawing goes.
 * AllocGraphData sizes the rows and the names, the caller fills them, and WriteGraphData and
 * ComputeGraphLayout then read the record without changing it. The column count comes from
 * columnNames and not from the rows, so both readers guard against a row of another length.
 * Numbers come out with a decimal point whatever the locale: the layout uses to_chars, the file a
 * scoped numeric locale.
 */
#include "common/GraphData.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace {

// GraphColour wraps its index by 12, so a change in the number of entries has to be made there
// too.
constexpr unsigned kColours[12] = {0x000000, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                   0xFFF808, 0x0077FF, 0x00FF77, 0xCC0077, 0x00CCFF, 0x00FFCC};

// A count from a ratio of ranges; the tiny allowance keeps 0.3 / 0.1 at 3 intervals.
int Count(double ratio) { return static_cast<int>(ratio * (1.0 + 1e-9) + 1e-9); }

// Labels never need more intervals than this; a bound keeps odd input from stalling.
constexpr int kMaxIntervals = 100;

// "%.<precision>g" in the "C" notation whatever the locale.
std::string FormatG(double v, int precision) {
    // 64 characters are ample for the precisions 3 and 4 used below, so the error code of to_chars
    // is not looked at.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}

std::string Shortest(double v) {
    // The shortest text that reads back as the same double has at most 24 characters.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A label value that is zero up to the rounding of its sum reads as 0.
double Snap(double v, double step) { return std::fabs(v) < 1e-9 * std::fabs(step) ? 0.0 : v; }

// Opens a range of zero width, whose logarithm would give no step: 5 becomes 0 to 10, -3 becomes
// -6 to 0, and 0 becomes -1 to 1. A huge value can overflow to infinity here; ComputeGraphLayout
// tests for that afterwards.
void Widen(double& lo, double& hi) {
    if (lo != hi)
        return;
    if (hi != 0.0) {
        const double a = std::fabs(hi);
        lo = hi - a;
        hi = hi + a;
    } else {
        lo = -1.0;
        hi = 1.0;
    }
}

} // namespace

// The names must have been allocated first, as their number decides which columns exist; any other
// column is ignored silently.
void GraphData::SetColumnName(int column, std::string_view name) {
    if (column < 0 || column >= ColumnCount())
        return;
    columnNames[static_cast<size_t>(column)].assign(name.substr(0, kNameLength - 1));
}

void InitGraphData(GraphData& graph) { graph = GraphData{}; }

int AllocGraphData(GraphData& graph, int rows, int columns) {
    // Freed before the sizes are checked, so a refused call leaves an empty record too. Markers go
    // with the old table, while the log and marker flags stay as they were.
    FreeGraphData(graph);
    if (rows < 0 || columns < 0)
        return 0;
    try {
        graph.rows.assign(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(columns), 0.0));
        graph.columnNames.assign(static_cast<size_t>(columns), std::string());
    } catch (const std::bad_alloc&) {
        // The rows may already be in place when the names fail, so both are dropped.
        FreeGraphData(graph);
        return 0;
    }
    return 1;
}

// Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
void FreeGraphData(GraphData& graph) {
    std::vector<std::vector<double>>().swap(graph.rows);
    std::vector<std::string>().swap(graph.columnNames);
    std::vector<CPair>().swap(graph.markers);
}

int WriteGraphData(const GraphData& graph) {
    if (graph.RowCount() == 0) {
        platform::MessageBox("No data to write to disk.", platform::MB_OK);
        return 0;
    }
    auto* dialogs = platform::FileDialogs();
    if (!dialogs)
        return 0;
    platform::FileDialogRequest request;
    request.filters = {{"Text Files", {"*.txt", "*.TXT"}}, {"All Files", {"*"}}};
    request.defaultSuffix = "txt";
    request.initialPath = platform::ProjectDialogStart("");
    request.mustExist = false;
    const auto path = dialogs->SaveFile(request);
    // A cancelled dialog gives no path and ends the call without a message.
    if (!path || !MayReplaceFile(*path))
        return 0;
    CAtomicFile file(*path);
    if (!file) {
        platform::MessageBox("Couldn't open output file", platform::MB_OK);
        return 0;
    }
    // After the first failed write the && chain skips the remaining ones, and Commit receives the
    // outcome.
    bool ok = true;
    // fprintf takes its decimal point from the locale, so this has to be in force before the first
    // number is written.
    ScopedCNumericLocale cLocale;
    std::FILE* f = file.Get();
    for (int c = 0; c < graph.ColumnCount(); ++c)
        ok = ok && std::fprintf(f, "#Column %i: %s\n", c, graph.columnNames[static_cast<size_t>(c)].c_str()) > 0;
    for (const auto& row : graph.rows) {
        // Bounded by both counts: a short row writes fewer fields, and values beyond the named
        // columns are left out.
        for (int c = 0; c < graph.ColumnCount() && c < static_cast<int>(row.size()); ++c)
            ok = ok && std::fprintf(f, "%e\t", row[static_cast<size_t>(c)]) > 0;
        ok = ok && std::fputc('\n', f) != EOF;
    }
    if (!file.Commit(ok)) {
        platform::MessageBox("Couldn't write output file " + *path, platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    platform::MessageBox("Output written to " + *path, platform::MB_ICONINFORMATION);
    return 1;
}

std::string GraphBoundsText(double xMin, double xMax, double yMin, double yMax) {
    return Shortest(xMin) + " " + Shortest(xMax) + " " + Shortest(yMin) + " " + Shortest(yMax);
}

std::string GraphLayout::BoundsText() const { return GraphBoundsText(xMin, xMax, yMin, yMax); }

// The content is raised step by step, so an early return leaves the stage reached so far. Limits
// are filled in for Content::Graph alone; before that MapX and MapY would divide by zero.
GraphLayout ComputeGraphLayout(const GraphData& graph) {
    GraphLayout layout;
    const int columns = graph.ColumnCount();
    if (graph.RowCount() == 0)
        return layout;
    layout.content = GraphLayout::Content::FrameOnly;
    if (columns < 2)
        return layout;
    layout.content = GraphLayout::Content::NoData;

    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starting inverted, the limits stay inverted when no finite value turns up, which the test
    // behind the loop detects.
    double ymin = inf, ymax = -inf, xmin = inf, xmax = -inf;
    for (const auto& row : graph.rows) {
        // A point without a finite abscissa cannot be placed: none of its values counts.
        const size_t n = std::min(row.size(), static_cast<size_t>(columns));
        if (n == 0 || !std::isfinite(row[0]))
            continue;
        // The abscissa counts even when no curve value of its row is finite.
        xmin = std::min(xmin, row[0]);
        xmax = std::max(xmax, row[0]);
        for (size_t c = 1; c < n; ++c) {
            if (std::isfinite(row[c])) {
                ymin = std::min(ymin, row[c]);
                ymax = std::max(ymax, row[c]);
            }
        }
    }
    if (!(ymin <= ymax) || !(xmin <= xmax))
        return layout;

    // Value axis: limits rounded to the power of ten below the range.
    Widen(ymin, ymax);
    // Values from 0.3 to 7.8 span 7.5, so the step is 1 and the axis runs from 0 to 8. A span that
    // overflows gives an infinite step and an extremely small one a step of 0; both end as NoData.
    double sy = std::pow(10.0, std::floor(std::log10(ymax - ymin)));
    if (!std::isfinite(sy) || sy <= 0.0)
        return layout;
    const double ylo = std::floor(ymin / sy) * sy;
    const double yhi = std::ceil(ymax / sy) * sy;
    // Abscissa: taken as it stands, whatever the order of the rows.
    Widen(xmin, xmax);
    const double range = xmax - xmin;
    double sx = std::pow(10.0, std::floor(std::log10(range)));
    if (!std::isfinite(yhi - ylo) || !(yhi > ylo) || !std::isfinite(range) || !std::isfinite(sx) || sx <= 0.0)
        return layout;
    layout.content = GraphLayout::Content::Graph;
    layout.xMin = xmin;
    layout.xMax = xmax;
    layout.yMin = ylo;
    layout.yMax = yhi;

    // Grid: fewer than 4 intervals halves the step once.
    int ny = static_cast<int>((yhi - ylo) / sy + 0.5);
    // An axis from 0 to 3 with step 1 becomes 6 intervals of 0.5.
    if (ny < 4) {
        sy /= 2;
        ny *= 2;
    }
    ny = std::clamp(ny, 1, kMaxIntervals);
    for (int k = 0; k <= ny; ++k)
        layout.gridY.push_back(30 + 250 * k / ny);
    int nx = Count(range / sx);
    if (nx < 4) {
        sx /= 2;
        // Counted afresh instead of doubled, since the abscissa limits are not rounded: a range of
        // 2.7 holds 2 whole steps of 1 but 5 of 0.5.
        nx = Count(range / sx);
    }
    nx = std::clamp(nx, 1, kMaxIntervals);
    // The last line may stop short of the right edge: a range of 4.5 with step 1 ends at x 435,
    // not 480. The 1e-6 keeps a position that is whole up to rounding from dropping by one.
    for (int k = 0; k <= nx; ++k)
        layout.gridX.push_back(static_cast<int>(std::floor(k * sx * 400.0 / range + 80.0 + 1e-6)));

    // Value labels: the count is taken again and the step halved again while still short.
    int nl = static_cast<int>((yhi - ylo) / sy + 0.5);
    // A value axis from 0 to 1 has 2 grid intervals of 0.5 by now; this makes 4 label intervals of
    // 0.25.
    if (nl < 4) {
        sy /= 2;
        nl *= 2;
    }
    nl = std::clamp(nl, 1, kMaxIntervals);
    for (int k = 0; k <= nl; ++k) {
        // Labels run from the top down, as y grows downwards in the frame. Snapping comes before
        // the power of ten, so an exponent of nearly 0 reads as exactly 1.
        double v = Snap(yhi - k * sy, sy);
        if (graph.logY)
            v = std::pow(10.0, v);
        layout.yLabels.push_back({250 * k / nl + 30, 70, 250 * k / nl + 24, FormatG(v, 4)});
    }
    int nxl = nx;
    double sxl = sx;
    if (nxl < 4) {
        sxl /= 2;
        nxl = std::clamp(Count(range / sxl), 1, kMaxIntervals);
    }
    for (int k = 0; k <= nxl; ++k) {
        const int x = static_cast<int>(std::floor(k * sxl * 400.0 / range + 80.0 + 1e-6));
        double v = Snap(xmin + k * sxl, sxl);
        if (graph.logX)
            v = std::pow(10.0, v);
        layout.xLabels.push_back({x, x, 290, FormatG(v, 3)});
    }
    return layout;
}

// The second modulo brings negative indexes into range: -1 gives entry 11.
unsigned GraphColour(int index) { return kColours[((index % 12) + 12) % 12]; }
