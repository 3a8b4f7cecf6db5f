#pragma once
// Time stepping, AC frequency and phases, restart and transient corrections, with the step
// section of the solver input file.

#include "common/Table.h"

#include <cstdio>
#include <optional>

namespace analysis {

class CAnalysisStepAndInit {
public:
    CAnalysisStepAndInit() = default;
    virtual ~CAnalysisStepAndInit() = default;

    void Reset();
    // Row `row` of the step table: a block of noSteps steps of deltaTime seconds.
    void SetStep(int row, double noSteps, double deltaTime);
    int GetStepCount() const { return m_pSteps ? m_pSteps->GetRowCount() : 0; }

    int ReadStepAndInit(std::FILE* file, int analysisType);
    int WriteStepAndInit(std::FILE* file, int analysisType) const;

    double m_initialTime = 0.0;
    double m_frequency = 50.0;
    int m_outputFirstStep = 1;
    int m_outputLastStep = 1;
    int m_outputStepInterval = 1;
    int m_threePoint = 1;
    int m_restartFileOption = 0;
    double m_initialPhase = 0.0;
    double m_lastPhase = 90.0;
    double m_phaseInterval = 1.0;
    int m_restartStep = -1;
    int m_dataType = 0;
    double m_restartPhase = 0.0;
    int m_multi = 0;
    int m_cyclic = 0;
    int m_nCorrect = 0;
    int m_nBack = 0;
    int m_tpEecOption = 0;
    std::optional<CTable> m_pSteps; // NO_STEPS in column 0, DELTA_TIME in column 1; copied with the object
};

} // namespace analysis
