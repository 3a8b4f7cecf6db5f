#pragma once
// The MAGNET field source: permanent magnetisation of volume materials, given per material,
// per element (distributed), by harmonic orders or by hand-written expressions.

#include "common/Table.h"
#include "sources/FieldSource.h"

#include <array>
#include <vector>

namespace fieldSource {

enum MagnetInputType : int { MAGNET_REGULAR = 0, MAGNET_DISTRIBUTED = 1, MAGNET_ORDERS = 2, MAGNET_HANDWRITTEN = 3 };
inline constexpr int kMaxMagnetHandLines = 20;

class CFieldSourceMagnetElement {
public:
    virtual ~CFieldSourceMagnetElement() = default;
    int m_matId = 0;
    int m_coordId = 0;
    std::array<double, 3> m_m{};
};

class CFieldSourceMagnetOrder {
public:
    virtual ~CFieldSourceMagnetOrder() = default;
    int m_order = 0;
    double m_amplitude = 0.0;
};

class CFieldSourceMAGNET : public CFieldSource {
public:
    CFieldSourceMAGNET();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    int GetPartCount() const override { return static_cast<int>(m_materials.size()); }
    std::unique_ptr<CFieldSource> Clone() const override;
    // A distributed magnetisation without its one material, or hand-written lines without their
    // three ";;" ends, would make the reader take the lines after them.
    std::string ReadBackProblem() const override;
    int ReadHandWrittenLines(std::FILE* file);

    int m_inputType = MAGNET_REGULAR;
    int m_timeId = 0; // no time evolution until the page applies one
    std::vector<CFieldSourceMagnetElement> m_materials;
    int m_noPoles = 0;
    double m_angle = 0.0;
    std::vector<CFieldSourceMagnetOrder> m_orders;
    std::array<std::string, kMaxMagnetHandLines> m_handLines;
    int m_handLineCount = 0;
    int m_inRotor = 0;
    mutable CTable m_distribution; // writing a table stamps its layout on it
};

} // namespace fieldSource
