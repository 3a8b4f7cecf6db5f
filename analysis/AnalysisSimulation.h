#pragma once
// analysis/: the analysis, formulation, solver and step settings, time evolutions and motions;
// analysis/gui/ their pages.
//
// Settings that head the solver input file: the release block, the solver's execution flags,
// the analysis and motion types and the formulation flags.

#include <cstdio>
#include <string>

namespace analysis {

enum AnalysisType {
    ANALYSIS_MAGNETOSTATIC = 0,
    ANALYSIS_AC = 1,
    ANALYSIS_TRANSIENT = 2,
    ANALYSIS_STEADY_STATE = 3,
    ANALYSIS_ELECTROSTATIC = 4,
    ANALYSIS_STATIONARY_CURRENT = 5,
};

enum MotionType { MOTION_NONE = 0, MOTION_SOURCE = 1, MOTION_SLIDE = 2, MOTION_MESH_DEFORM = 3 };

enum ExternalConnectionMode { EXTERNAL_NONE = 0, EXTERNAL_CIRCUIT = 1, EXTERNAL_NETWORK = 2 };

// The analysis type's name as the analysis page lists it ("Magnetostatic", "AC", ...).
const char* AnalysisTypeText(int type);

// The release this program writes; files of a newer release are refused.
inline constexpr const char* kCurrentRelease = "11.1";
inline constexpr double kCurrentReleaseNumber = 11.1;

class CAnalysisSimulation {
public:
    CAnalysisSimulation();
    virtual ~CAnalysisSimulation() = default;

    // Defaults of File > New; the release of the file last read stays.
    void Reset();
    // Release text and number of this program: before every save and after a complete read.
    void SetCurrentRelease();

    // The release block, first reader of the file: 1 accepted, 0 refused (message shown).
    int ReadRelease(std::FILE* file);
    // The four simulation lines; NON_LINEAR (a flag of the nonlinear settings) goes to
    // `nonLinear`. 1 read, 0 failed (message shown; values stored before the bad line stay).
    int ReadSimulation(std::FILE* file, int& nonLinear);
    // The release block and the simulation lines; 1, or 0 when the stream reports an error.
    int WriteSimulation(std::FILE* file, int nonLinear);

    std::string m_strRelease;
    // Release of the input file being read; valid from its first line to the end of the read,
    // where it becomes the current release again (section readers of older layouts test it).
    double m_fileRelease = kCurrentReleaseNumber;
    int m_preProcessing = 1;
    int m_makeSystemMatrices = 1;
    int m_solveEquation = 1;
    int m_postProcessing = 1;
    int m_analysisType = ANALYSIS_MAGNETOSTATIC;
    int m_motionType = MOTION_NONE;
    int m_potential = 0;
    int m_externalConnection = EXTERNAL_NONE;
    int m_tempDepend = 0;
    int m_dynamicMotion = 0;
    int m_nodalForceMethod = 0;
    int m_phiOption = 0;
    int m_fixedCoordinate = 0;
};

} // namespace analysis
