/*
 * Maps a coil element to and from a flat row of seventeen numbers, and supplies the label,
 * visibility and default of each number by element kind. One label table drives both the text and
 * the visibility of a field, so the two cannot disagree. For most kinds fields 0 to 12 are the
 * element's parameter slots under the same index, followed by the division count and three
 * integration counts; RECT and RACE use a mapping of their own. The getter and the setter must
 * keep the same order, or an element read into the fields and stored back would change.
 */
#include "sources/CoilElementFields.h"

#include <climits>
#include <cmath>

namespace fieldSource {

namespace {

// Stands in for a missing label, so CoilFieldLabel has no null result that a caller must test for.
constexpr const char* kBlank = "            ";

// Labels per kind; nullptr marks a hidden field.
using LabelRow = std::array<const char*, kCoilFieldCount>;

// The position of a label in its row is the field number that GetCoilFields and SetCoilFields use,
// so a label moved here would name another value.
constexpr LabelRow kLoop = {"Current [A]:", "Radius [m]:", "Cnt. X[m]:", "Cnt. Y[m]:", "Cnt. Z[m]:", "W Ax.[m]:",
                            "W Rad.[m]:", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kLoopInt = {"Current [A]:", "Radius [m]:", "Cnt. X[m]:", "Cnt. Y[m]:", "Cnt. Z[m]:", "W Ax.[m]:",
                               "W Rad.[m]:", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               "N Div:", "Int X:", "Int Y:", "Int Z:"};
constexpr LabelRow kArc = {"Current [A]:", "Radius [m]:", "Cnt. X[m]:", "Cnt. Y[m]:", "Cnt. Z[m]:", "W Ax.[m]:",
                           "W Rad.[m]:", "Alpha[deg]:", "Beta[deg]:", "Phi 1[deg]:", "Phi 2[deg]:", nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kArcInt = {"Current [A]:", "Radius [m]:", "Cnt. X[m]:", "Cnt. Y[m]:", "Cnt. Z[m]:", "W Ax.[m]:",
                              "W Rad.[m]:", "Alpha[deg]:", "Beta[deg]:", "Phi 1[deg]:", "Phi 2[deg]:", nullptr,
                              nullptr, "N Div:", "Int X:", "Int Y:", "Int Z:"};
constexpr LabelRow kFarc = {"Current [A]:", "Radius [m]:", "Cnt. X[m]:", "Cnt. Y[m]:", "Cnt. Z[m]:", nullptr,
                            nullptr, "Alpha[deg]:", "Beta[deg]:", "Phi 1[deg]:", "Phi 2[deg]:", nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr};
// Serves both LINE and FGCE, which use the current and the slots 7 to 12 for two points.
constexpr LabelRow kLine = {"Current [A]:", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            "Start X[m]:", "Start Y[m]:", "Start Z[m]:", "End X[m]:", "End Y[m]:", "End Z[m]:",
                            nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kGce = {"Current [A]:", "X(A) [m]:", "Y(A) [m]:", "Z(A) [m]:", "X(B) [m]:", "Y(B) [m]:",
                           "Z(B) [m]:", "Start X[m]:", "Start Y[m]:", "Start Z[m]:", "End X[m]:", "End Y[m]:",
                           "End Z[m]:", nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kGceInt = {"Current [A]:", "X(A) [m]:", "Y(A) [m]:", "Z(A) [m]:", "X(B) [m]:", "Y(B) [m]:",
                              "Z(B) [m]:", "Start X[m]:", "Start Y[m]:", "Start Z[m]:", "End X[m]:", "End Y[m]:",
                              "End Z[m]:", "N Div:", "Int X:", "Int Y:", "Int Z:"};
// A uniform field has no current, so field 0 is hidden and the values begin at field 1.
constexpr LabelRow kUnif = {nullptr, "Bx [T]:", "By [T]:", "Bz [T]:", nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kDipo = {"DBz/Dx[T/m]:", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
constexpr LabelRow kRect = {"Current [A]:", "INTX:", "INTY:", "INTZ:", "SYMX", "SYMY", "SYMZ", "X[m]:", "Y[m]:",
                            "Z[m]", "A[m]", "B[m]", "R[m]", "W[m]", "H[m]", "NDIV", "Conductivity"};
// Same order as kRect with B hidden: field 11 stays empty so that R, W, H and the rest keep their
// numbers.
constexpr LabelRow kRace = {"Current [A]:", "INTX:", "INTY:", "INTZ:", "SYMX", "SYMY", "SYMZ", "X[m]:", "Y[m]:",
                            "Z[m]", "A[m]", nullptr, "R[m]", "W[m]", "H[m]", "NDIV", "Conductivity"};

// Indexed by the element kind, so the order must be that of the COIL_ values; kLine stands at two
// places, for LINE and for FGCE.
constexpr std::array<const LabelRow*, kCoilElementKindCount> kLabels = {
    &kLoop, &kArc, &kFarc, &kLine, &kGce, &kLine, &kUnif, &kDipo, &kLoopInt, &kArcInt, &kGceInt, &kRect, &kRace};

// Also indexed by kind. It stops before RECT and RACE, which works because these are the last two
// kinds.
constexpr std::array<const char*, kCoilKindChoices> kChoices = {
    "LOOP : Solid current loop", "ARC  : Solid arc",  "FARC : Filamentary arc",
    "LINE : Infinite line",      "GCE  : Solid brick", "FGCE : Line segment",
    "UNIF : Uniform field",      "DIPO : Current dipole", "LOOP- : Solid current loop int.",
    "ARC-  : Solid arc int.",    "GCE-  : Solid brick int."};

// Converts without leaving the int range, since casting a double that does not fit is undefined in
// C++. The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2, while 1e12 gives INT_MAX.
int Whole(double v) {
    // NaN is the one value that differs from itself; it must be caught here because both range
    // tests below are false for it.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

bool IsRectLike(int kind) { return kind == COIL_RECT || kind == COIL_RACE; }

} // namespace

const char* CoilFieldLabel(int kind, int field) {
    if (kind < 0 || kind >= kCoilElementKindCount || field < 0 || field >= kCoilFieldCount)
        return kBlank;
    const char* text = (*kLabels[static_cast<std::size_t>(kind)])[static_cast<std::size_t>(field)];
    return text ? text : kBlank;
}

bool CoilFieldShown(int kind, int field) {
    if (kind < 0 || kind >= kCoilElementKindCount || field < 0 || field >= kCoilFieldCount)
        return false;
    return (*kLabels[static_cast<std::size_t>(kind)])[static_cast<std::size_t>(field)] != nullptr;
}

// The choice of mapping follows the element's own kind, while SetCoilFields follows the kind
// passed to it. A RACE element shows B as 0 whatever m_rectB holds.
CoilFields GetCoilFields(const CCoilElem& e) {
    CoilFields f{};
    if (IsRectLike(e.m_kind)) {
        f = {e.m_rectCurrent, double(e.m_integ[0]), double(e.m_integ[1]), double(e.m_integ[2]),
             double(e.m_symmetry[0]), double(e.m_symmetry[1]), double(e.m_symmetry[2]), e.m_rectCentre[0],
             e.m_rectCentre[1], e.m_rectCentre[2], e.m_rectA, e.m_kind == COIL_RACE ? 0.0 : e.m_rectB, e.m_rectR,
             e.m_rectW, e.m_rectH, double(e.m_ndiv), e.m_conductivity};
        return f;
    }
    for (int i = 0; i < 13; ++i)
        f[static_cast<std::size_t>(i)] = e.m_params[static_cast<std::size_t>(i)];
    f[13] = e.m_ndiv;
    f[14] = e.m_intPoints[0];
    f[15] = e.m_intPoints[1];
    f[16] = e.m_intPoints[2];
    return f;
}

// Fills the values only: m_kind, the coordinate system, m_delta, the A-form and the RECT integral
// flag stay as they are. The members of the other mapping are not cleared either.
void SetCoilFields(CCoilElem& e, int kind, const CoilFields& f) {
    if (IsRectLike(kind)) {
        e.m_rectCurrent = f[0];
        for (int i = 0; i < 3; ++i) {
            e.m_integ[static_cast<std::size_t>(i)] = Whole(f[static_cast<std::size_t>(1 + i)]);
            e.m_symmetry[static_cast<std::size_t>(i)] = Whole(f[static_cast<std::size_t>(4 + i)]);
            e.m_rectCentre[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(7 + i)];
        }
        e.m_rectA = f[10];
        e.m_rectB = kind == COIL_RACE ? 0.0 : f[11];
        e.m_rectR = f[12];
        e.m_rectW = f[13];
        e.m_rectH = f[14];
        e.m_ndiv = Whole(f[15]);
        e.m_conductivity = f[16];
        return;
    }
    for (int i = 0; i < 13; ++i)
        e.m_params[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(i)];
    e.m_ndiv = Whole(f[13]);
    for (int i = 0; i < 3; ++i)
        e.m_intPoints[static_cast<std::size_t>(i)] = Whole(f[static_cast<std::size_t>(14 + i)]);
}

CoilFields DefaultCoilFields(int kind) {
    CoilFields f{};
    switch (kind) {
    case COIL_LOOP: case COIL_LOOP_INT: case COIL_ARC: case COIL_ARC_INT: case COIL_FARC:
        f[0] = 1;
        f[1] = 0.1;
        f[5] = 0.05;
        f[6] = 0.05;
        // Phi 1 stays 0 and Phi 2 becomes 360, so a new arc is a full circle.
        if (kind != COIL_LOOP && kind != COIL_LOOP_INT)
            f[10] = 360;
        if (kind != COIL_FARC) {
            f[13] = 1;
            f[14] = f[15] = f[16] = 3;
        }
        break;
    case COIL_LINE: case COIL_FGCE:
        f[0] = 1;
        f[7] = -0.1;
        f[10] = 0.1;
        break;
    // Gives a brick from X = -0.1 to X = 0.1 with vector A = (0, 0.05, 0) and B = (0, 0, 0.05).
    case COIL_GCE: case COIL_GCE_INT:
        f[0] = 1;
        f[2] = 0.05;
        f[6] = 0.05;
        f[7] = -0.1;
        f[10] = 0.1;
        f[13] = 1;
        f[14] = f[15] = f[16] = 3;
        break;
    case COIL_UNIF: f[3] = 1; break;
    case COIL_DIPO: f[0] = 1; break;
    default: break;
    }
    return f;
}

// A kind without a choice gives an empty text, not the blanks that CoilFieldLabel returns.
const char* CoilKindChoice(int kind) {
    if (kind < 0 || kind >= kCoilKindChoices)
        return "";
    return kChoices[static_cast<std::size_t>(kind)];
}

// Fields of other kinds are not restricted here, nor are the widths of loops and arcs.
bool CoilFieldPositive(int kind, int field) {
    switch (kind) {
    case COIL_LOOP:
    case COIL_ARC:
    case COIL_FARC:
    case COIL_LOOP_INT:
    case COIL_ARC_INT: return field == P_RADIUS;
    default: return false;
    }
}

} // namespace fieldSource
