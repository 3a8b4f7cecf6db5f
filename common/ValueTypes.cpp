/*
 * Builds the display texts of lines and planes, and divides a segment into graded intervals.
 */
#include "common/ValueTypes.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0, double e = 0,
                   double f = 0)
{
    char buffer[512];
    // printf ignores surplus arguments, so one helper serves one to six numbers. A longer text is
    // cut to fit the buffer.
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e, f);
    return buffer;
}

std::string Term(double value, const char* axis)
{
    if (value == 0.0)
        return " ";
    // A negative number brings its own sign; only a positive one needs the plus.
    std::string text = Format(value > 0 ? "+%4.2f" : "%4.2f", value);
    return text + " " + axis;
}

} // namespace

void CLine::FormatText()
{
    m_text = Format("(%4.2f, %4.2f, %4.2f)-(%4.2f, %4.2f, %4.2f)", m_start.m_x, m_start.m_y, m_start.m_z,
                    m_end.m_x, m_end.m_y, m_end.m_z);
}

void CPlane::FormatText()
{
    std::string x = m_cx != 0.0 ? Format("%4.2f X", m_cx) : std::string(" ");
    m_text = x + Term(m_cy, "Y") + Term(m_cz, "Z") + Format("= %4.2f", m_c);
}

std::vector<double> DivideSegment(double start, double end, int count, double ratio)
{
    if (count < 0)
        return {};
    std::vector<double> out(static_cast<std::size_t>(count) + 1);
    out[0] = start;
    // Returns before the division below, where the sum of no sizes would be 0.
    if (count == 0)
        return out;
    double r = ratio;
    if (r == 0.0 || std::isnan(r))
        r = 1.0;
    else if (r < 0.0)
        r = -1.0 / r;
    // Sizes relative to the largest interval, so that a large ratio or count cannot overflow.
    std::vector<double> size(static_cast<std::size_t>(count));
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        // The largest size is 1 either way. From 0 to 7 in 3 intervals, ratio 2 gives sizes 0.25,
        // 0.5, 1 and a step of 4, so the positions are 0, 1, 3, 7.
        double s = r > 1.0 ? std::pow(1.0 / r, count - 1 - i) : std::pow(r, i);
        size[static_cast<std::size_t>(i)] = s;
        sum += s;
    }
    double step = (end - start) / sum;
    for (int i = 1; i <= count; ++i)
        out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i) - 1] + step * size[static_cast<std::size_t>(i) - 1];
    return out;
}
