#pragma once
// Draws an x-y graph with QPainter in the graph's fixed logical frame (588 x 343 units).
// Recorded into a QPicture, the drawing replays at any size.

#include "common/GraphData.h"

#include <QPicture>

#include <cstdint>
#include <vector>

class QPainter;

inline constexpr int kGraphWidth = 588;
inline constexpr int kGraphHeight = 343;

// Draws the graph; the record is only read, so it can be drawn again.
void DrawGraph(const GraphData& graph, QPainter& painter);
// One point marker of half-size 2 in the painter's current pen, when markers are on:
// 0 square, 1 triangle, 2 diamond, 3 X, 4 circle; other types draw nothing.
void DrawGraphMarker(const GraphData& graph, QPainter& painter, double x, double y, int type);

// The drawing recorded as a picture, and the picture's bytes for the document and the clipboard.
QPicture DrawGraphPicture(const GraphData& graph);
std::vector<std::uint8_t> PictureBytes(const QPicture& picture);
QPicture PictureFromBytes(const std::vector<std::uint8_t>& bytes);
// Plays a recorded graph stretched into a rectangle of the given size.
void PlayGraphPicture(QPainter& painter, const QPicture& picture, int width, int height);
