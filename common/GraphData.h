#pragma once
// The table of an x-y graph (column 0 the abscissa, the other columns the curves) and the
// layout that the graph drawing derives from it: axis limits, grid lines and labels in the
// drawing's fixed logical frame of 588 x 343 units with a 400 x 250 plot area.

#include <string>
#include <string_view>
#include <vector>

class CPair {
public:
    CPair() = default;
    CPair(double x, double y) : m_x(x), m_y(y) {}
    virtual ~CPair() = default;
    double m_x = 0.0;
    double m_y = 0.0;
};

struct GraphData {
    static constexpr size_t kNameLength = 100; // a name holds at most 99 characters

    std::vector<CPair> markers;                // extra markers (the B-H curve's table points)
    std::vector<std::string> columnNames;      // [0] the x-axis title, the others the legend
    std::vector<std::vector<double>> rows;     // rowCount rows of columnCount values
    int drawMarkers = 1;
    int logX = 0;                              // axis values are base-10 exponents
    int logY = 0;

    int RowCount() const { return static_cast<int>(rows.size()); }
    int ColumnCount() const { return static_cast<int>(columnNames.size()); }
    int MarkerCount() const { return static_cast<int>(markers.size()); }
    void SetColumnName(int column, std::string_view name);
};

// Empties the record and sets the flags back (markers drawn, linear axes).
void InitGraphData(GraphData& graph);
// rows x columns zeroed values and empty names; 1 done, 0 when memory was refused (then the
// record is empty).
int AllocGraphData(GraphData& graph, int rows, int columns);
void FreeGraphData(GraphData& graph);

// Asks for a text file and writes "#Column %i: %s" per column, then the rows with "%e\t".
// Reports the outcome in a message box; 1 when the file was written.
int WriteGraphData(const GraphData& graph);

// Everything the drawing places, computed from the record without changing it. Values that
// are not finite are left out of the ranges and of the curves.
struct GraphLayout {
    enum class Content {
        Nothing,   // no row: nothing is drawn
        FrameOnly, // no curve column: the frames alone
        NoData,    // no finite point to scale by: the frames and "No data"
        Graph,
    };
    struct Label {
        int tick = 0; // y of a value tick from x 80 to 75, or x of an abscissa tick from y 280 to 285
        int x = 0, y = 0;
        std::string text;
    };
    Content content = Content::Nothing;
    double xMin = 0, xMax = 0;  // abscissa limits (not rounded)
    double yMin = 0, yMax = 0;  // value axis limits, rounded to the value step
    std::vector<int> gridY;     // horizontal dotted lines from x 80 to 480
    std::vector<int> gridX;     // vertical dotted lines from y 280 to 30
    std::vector<Label> yLabels; // right-aligned at (70, y)
    std::vector<Label> xLabels; // centred at (x, 290)

    double MapX(double x) const { return (x - xMin) * 400.0 / (xMax - xMin) + 80.0; }
    double MapY(double y) const { return 250.0 - (y - yMin) * 250.0 / (yMax - yMin) + 30.0; }
    // The four axis bounds as text for other programs: "xmin xmax ymin ymax".
    std::string BoundsText() const;
};

GraphLayout ComputeGraphLayout(const GraphData& graph);

// "xmin xmax ymin ymax", each number in its shortest exact form and the "C" notation.
std::string GraphBoundsText(double xMin, double xMax, double yMin, double yMax);

// Colour j of the curve table as 0xRRGGBB; curve j uses entry j mod 12, entry 0 is black.
unsigned GraphColour(int index);
