#pragma once
// The result colour maps. A ramp value v runs from 0 (range minimum) to 1 (range maximum);
// values outside show the map's under- and overflow colours.

// Values of CTOLVDoc::m_colourMap; the negative values are the same maps in 20 levels.
enum ColourMap : int { ColourMapRedNavy = 1, ColourMapRedPink = 2, ColourMapWhiteBlack = 3 };

namespace colourRamp {

struct Rgb {
    float r = 0.f, g = 0.f, b = 0.f;
};

// Display names of maps 1, 2 and 3, in combo-box order.
const char* const* MapNames();
constexpr int kMapCount = 3;

// Colour of ramp value v in the given map (1..3, or -1..-3 for the 20-level forms).
// Unknown map numbers fall back to map 1; a value that is not a number counts as below 0.
Rgb Colour(int colourMap, float v);

// The banded value of v: truncate(levels x v) / (levels - 1) for v >= 0 and levels > 0, else v.
// With 20 levels the range 0..1 gives 0/19 .. 19/19, and v = 1 gives 20/19.
float Banded(float v, int levels);

// A colour range: minimum and span (maximum - minimum). An empty span maps every value
// to 0 instead of dividing by zero.
struct Range {
    float minimum = 0.f;
    float span = 1.f;
    float Map(float value) const;
};

} // namespace colourRamp
