#pragma once
// The coil: a field source built of analytic elements, each in a local coordinate system.

#include "common/ValueTypes.h"
#include "sources/CoilGeometry.h"
#include "sources/FieldSource.h"

#include <array>
#include <vector>

namespace fieldSource {

enum CoilElementKind : int {
    COIL_LOOP = 0, COIL_ARC, COIL_FARC, COIL_LINE, COIL_GCE, COIL_FGCE, COIL_UNIF, COIL_DIPO,
    COIL_LOOP_INT, COIL_ARC_INT, COIL_GCE_INT, COIL_RECT, COIL_RACE,
};
inline constexpr int kCoilElementKindCount = 13;

// Parameter slots of m_params.
enum CoilParam : int {
    P_CURRENT = 0, P_RADIUS = 1, P_CX = 2, P_CY = 3, P_CZ = 4, P_AXIAL = 5, P_RADIAL = 6,
    P_ALPHA = 7, P_BETA = 8, P_PHI1 = 9, P_PHI2 = 10,
    // LINE, GCE, FGCE: start 7..9, end 10..12; GCE vectors A 1..3 and B 4..6
    P_START_X = 7, P_END_X = 10, P_AX = 1, P_BX = 4,
    // UNIF: field 1..3
    P_BFIELD_X = 1,
};

class CCoilElem {
public:
    CCoilElem() = default;
    explicit CCoilElem(int kind) : m_kind(kind) { SetTypeName(); }
    virtual ~CCoilElem() = default;

    void SetTypeName();
    // Reads the element from its keyword line (and the lines that follow it). Returns 1, or 0
    // after "Error reading file: <label>" when a line does not hold what the kind needs.
    int Read(std::FILE* file, const std::string& line);
    int Write(std::FILE* file) const;
    // Label of the kind in read messages ("LOOP/LOOP-", ...).
    static const char* ReadLabel(int kind);

    CPoints Start() const { return Pt(m_params[7], m_params[8], m_params[9]); }
    CPoints End() const { return Pt(m_params[10], m_params[11], m_params[12]); }

    int m_kind = 0;
    int m_coordId = 0;
    int m_coordIndex = 0;
    std::array<double, 13> m_params{};
    double m_rectCurrent = 0.0;
    double m_rectIntegral = 1.0;
    std::array<double, 3> m_rectCentre{};
    double m_rectA = 0.0;
    double m_rectB = 0.0;
    double m_rectR = 0.0;
    double m_rectW = 0.0;
    double m_rectH = 0.0;
    std::string m_keyword;
    std::string m_description;
    int m_aForm = 0;
    int m_ndiv = 0;
    std::array<int, 3> m_intPoints{};
    double m_delta = 0.0;
    double m_conductivity = 0.0;
    std::array<int, 3> m_integ{1, 1, 1};
    std::array<int, 3> m_symmetry{1, 1, 1};
};

class CCoilFieldSource : public CFieldSource {
public:
    CCoilFieldSource();
    CCoilFieldSource(const CCoilFieldSource& other);
    CCoilFieldSource& operator=(const CCoilFieldSource& other);

    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int ReadBody(std::FILE* file, int elementCount, const CSourceContext& context);
    int Write(std::FILE* file, const CSourceContext& context) const override;
    void Draw(const CSourceContext& context, float transparency, bool shading) const override;
    int GetPartCount() const override;
    std::unique_ptr<CFieldSource> Clone() const override;

    mutable int m_noElements = 0;
    double m_lineApproxLimit = 0.0;
    std::vector<std::unique_ptr<CCoilElem>> m_elements;
};

// Position of the coordinate system with this id in the list (the last one that has it), 0
// (the global system) when none has it.
int FindCoordIndex(const std::vector<CCoord>* coords, int coordId);

} // namespace fieldSource
