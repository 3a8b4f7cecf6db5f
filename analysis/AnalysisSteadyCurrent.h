#pragma once
// Regular meshes of a steady-state analysis and their section of the solver input file.

#include <cstdio>
#include <string>
#include <vector>

namespace analysis {

class CAnalysisSteadyCurrentRegularData {
public:
    virtual ~CAnalysisSteadyCurrentRegularData() = default;

    static constexpr int kMaxMaterialIds = 20;

    int Read(std::FILE* file);
    int Write(std::FILE* file) const;
    int GetMatCount() const { return static_cast<int>(m_matIds.size()); }

    double m_velocity = 0.0;
    int m_nDiv = 0;
    std::vector<int> m_matIds; // REGULAR_NMAT is its size, at most kMaxMaterialIds
};

class CAnalysisSteadyCurrent {
public:
    virtual ~CAnalysisSteadyCurrent() = default;

    static constexpr int kSteadyState = 3;

    void Reset() { RemoveAll(); }
    void RemoveAll() { m_regularMeshes.clear(); }

    // Only a steady-state analysis has the section; for other types nothing is read or written.
    int ReadRegularMeshes(std::FILE* file, int analysisType);
    int WriteRegularMeshes(std::FILE* file, int analysisType) const;
    // Why the section could not be read back as saved; empty when fine.
    std::string CheckBeforeSave(int analysisType) const;

    std::vector<CAnalysisSteadyCurrentRegularData> m_regularMeshes;
};

} // namespace analysis
