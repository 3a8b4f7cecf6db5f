/*
 * Declares the sources that drive current or potential through materials of the mesh, each able to
 * read, write and clone itself through the CFieldSource interface. Three kinds hold a list of
 * parts, whose length GetPartCount supplies for the written keyword line; the other two describe
 * one surface material and count as one part.
 */
#pragma once
// Field sources imposed on materials of the mesh: ELMCUR, PHICOIL, SDEFCOIL, SUFCUR, EPOTSUF.

#include "sources/FieldSource.h"

#include <array>
#include <memory>
#include <vector>

namespace fieldSource {

// One line of a part list, shared by three kinds that use a different number of surface ids:
// PHICOIL the first, ELMCUR the first two, SDEFCOIL all four. Unused ids stay 0.
class CFieldSourceMeshFieldElement {
public:
    virtual ~CFieldSourceMeshFieldElement() = default;
    int m_matId = 0;
    std::array<int, 4> m_surfaceIds{};
    double m_current = 0.0;
    double m_sigma = 0.0;
};

class CFieldSourceELMCUR : public CFieldSource {
public:
    CFieldSourceELMCUR();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    // Written as the count on the keyword line, so it has to match the number of part lines that
    // Write prints.
    int GetPartCount() const override { return static_cast<int>(m_parts.size()); }
    std::unique_ptr<CFieldSource> Clone() const override;

    int m_currentDensity = 0;
    int m_inRotor = 0; // in moving part
    std::vector<CFieldSourceMeshFieldElement> m_parts;
};

class CFieldSourcePHICOIL : public CFieldSource {
public:
    CFieldSourcePHICOIL();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    int GetPartCount() const override { return static_cast<int>(m_parts.size()); }
    std::unique_ptr<CFieldSource> Clone() const override;

    int m_currentDensity = 0;
    int m_inRotor = 0;
    std::vector<CFieldSourceMeshFieldElement> m_parts;
};

// Takes over the rotor flag of PHICOIL but not its part list. A cast to CFieldSourcePHICOIL
// succeeds for this class too, so m_type is what tells the two apart.
class CFieldSourceSDEFCOIL : public CFieldSourcePHICOIL {
public:
    CFieldSourceSDEFCOIL();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    // Needed because the inherited version counts m_parts, which Read of this class leaves empty;
    // the file would then announce 0 parts and list some.
    int GetPartCount() const override { return static_cast<int>(m_sdefParts.size()); }
    std::unique_ptr<CFieldSource> Clone() const override;

    std::vector<CFieldSourceMeshFieldElement> m_sdefParts;
};

class CFieldSourceSUFCUR : public CFieldSource {
public:
    CFieldSourceSUFCUR();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    int GetPartCount() const override { return 1; }
    std::unique_ptr<CFieldSource> Clone() const override;
    std::string Problem(const CSourceContext& context) const override;

    int m_inRotor = 0;
    // Kept as chosen even while Write puts 0 in its place because a circuit is written.
    int m_timeId = 1;
    // A negative id means that no surface material has been set, which Problem reports.
    int m_surfaceMatId = -1;
    double m_current = 1.0;
};

class CFieldSourceEPOTSUF : public CFieldSource {
public:
    CFieldSourceEPOTSUF();
    int Read(std::FILE* file, const std::string& line, const CSourceContext& context) override;
    int Write(std::FILE* file, const CSourceContext& context) const override;
    int GetPartCount() const override { return 1; }
    std::unique_ptr<CFieldSource> Clone() const override;
    std::string Problem(const CSourceContext& context) const override;

    int m_potOrCharge = 0;
    int m_timeId = 1;
    int m_surfaceMatId = 1;
};

// The analysis types in which a kind may be read; the reader refuses it elsewhere.
bool SourceAllowedInAnalysis(int type, int analysisType);
// The message the reader shows when the analysis type refuses the kind.
const char* SourceRefusalText(int type);

} // namespace fieldSource
