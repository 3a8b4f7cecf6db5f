/*
 * Turns a result value into a display colour. Range::Map scales the value to the ramp, Banded can
 * round it to steps, and Colour settles the map number, quantizes for negative ones and leaves the
 * colour itself to Plain. No state is changed between calls.
 */
#include "view/ColourRamp.h"

#include <cmath>

namespace colourRamp {

const char* const* MapNames() {
    static const char* const names[kMapCount] = {"H:Red-L:Navy", "H:Red-L:Pink", "H:White-L:Black"};
    return names;
}

namespace {

Rgb Grey(float g) {
    if (g > 1.f) g = 1.f; // the overflow grey 1.2 shows as white
    return {g, g, g};
}

Rgb Plain(int map, float v) {
    if (!(v >= 0.f)) { // below 0, or not a number
        return map == 3 ? Rgb{0.f, 0.f, 0.f} : Rgb{1.f, 0.f, 1.f};
    }
    if (v > 1.f) return map == 3 ? Grey(1.2f) : Rgb{1.f, 0.f, 0.f};
    if (map == 3) {
        // The factor grows from fifth to fifth, so the grey jumps at each limit: from 0.12 to 0.14
        // at v = 0.2.
        if (v < 0.2f) return Grey(0.6f * v);
        if (v < 0.4f) return Grey(0.7f * v);
        if (v < 0.6f) return Grey(0.8f * v);
        if (v < 0.8f) return Grey(0.9f * v);
        return Grey(v);
    }
    // Maps 1 and 2 differ only here; both reach pure blue at 0.2, where their shared pieces begin.
    if (v < 0.2f) return map == 2 ? Rgb{1.f - 5.f * v, 0.f, 1.f} : Rgb{0.f, 0.f, 0.25f + 3.75f * v};
    if (v < 0.4f) return {0.f, 5.f * v - 1.f, 1.f};
    if (v < 0.6f) return {0.f, 1.f, 3.f - 5.f * v};
    if (v < 0.8f) return {5.f * v - 3.f, 1.f, 0.f};
    return {1.f, 5.f - 5.f * v, 0.f};
}

} // namespace

Rgb Colour(int colourMap, float v) {
    int map = colourMap < 0 ? -colourMap : colourMap;
    if (map < 1 || map > kMapCount) map = 1;
    if (colourMap < 0 && v >= 0.f && v <= 1.f) {
        // 20 flat levels: the next multiple of 0.05 above v; v = 1 stays 1.
        v = v < 1.f ? 0.05f * (std::floor(20.f * v) + 1.f) : 1.f;
        // Above 1, Plain would give the overflow colour.
        if (v > 1.f) v = 1.f;
    }
    return Plain(map, v);
}

float Banded(float v, int levels) {
    if (v >= 0.f && levels > 0) {
        if (levels == 1) return std::trunc(v); // one band: no division by levels - 1
        return std::trunc(static_cast<float>(levels) * v) / static_cast<float>(levels - 1);
    }
    return v;
}

float Range::Map(float value) const {
    // A negative span passes and reverses the ramp.
    if (!(span != 0.f) || !std::isfinite(span)) return 0.f;
    return (value - minimum) / span;
}

} // namespace colourRamp
