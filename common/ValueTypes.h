#pragma once
// common/: what every subsystem shares: value types, coordinates, tables, line readers and
// tokenisers, graph data, atomic files and parallel runs; common/gui/ the grid, the page base
// and its fields.
//
// Small value types shared by the whole program.

#include <string>
#include <vector>

// A point (metres) or a direction vector; 0, 0, 0 when built.
class CPoints {
public:
    virtual ~CPoints() = default;
    void Clear() { m_x = m_y = m_z = 0.0; }

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

// The point (x, y, z).
inline CPoints Pt(double x, double y, double z) {
    CPoints p;
    p.m_x = x;
    p.m_y = y;
    p.m_z = z;
    return p;
}

// A straight line through two points, with the text the boundary lists show.
class CLine {
public:
    virtual ~CLine() = default;
    // "(x, y, z)-(x, y, z)" of start and end, two decimals. Call after every change.
    void FormatText();

    std::string m_text;
    CPoints m_start;
    CPoints m_end;
};

// The plane CX x + CY y + CZ z = C, with its display text.
class CPlane {
public:
    virtual ~CPlane() = default;
    // "1.00 X -2.00 Z= 3.00": an absent term is one blank; the x term never carries a plus sign.
    void FormatText();

    std::string m_text;
    double m_cx = 0.0;
    double m_cy = 0.0;
    double m_cz = 0.0;
    double m_c = 0.0;
};

class CPairInt {
public:
    virtual ~CPairInt() = default;
    int m_first = 0;
    int m_second = 0;
};

class CThreeInt {
public:
    virtual ~CThreeInt() = default;
    int m_first = -1;
    int m_second = -1;
    int m_third = -1;
};

// Graded division of [start, end] into `count` intervals whose sizes grow by `ratio` (0 is taken
// as 1; a negative ratio r as -1/r, so -2 halves each interval). Returns the count+1 positions,
// from start to end; an empty vector for a negative count.
std::vector<double> DivideSegment(double start, double end, int count, double ratio);
