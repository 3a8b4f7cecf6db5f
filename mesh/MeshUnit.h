#pragma once
// Length unit of the project's model geometry as a factor to metres, for the mesh formats whose
// files carry no unit of their own.

namespace parsers {

// 1 millimetres, 2 micrometres, anything else metres.
inline float LengthUnitFactor(int unit) {
    return unit == 1 ? 0.001f : unit == 2 ? 1e-6f : 1.f;
}

} // namespace parsers
