#pragma once
// Results of the solver's 'output' file (integral results per output step, and the
// convergence history of the time steps) and of its 'motion' file.
//
// Tree: root -> steps -> sets (one per block kind met in the step) -> groups (one per
// item: material, region, loop, ...) -> components (one per quantity column).

#include <string>
#include <vector>

namespace postProcessor {

// Kind of a set; indexes OutputGroupNames and the rows of OutputQuantityLabels.
enum OutputSetKind : int {
    kJxBForces = 0,
    kNodalForces = 1,
    kJouleRegions = 2,
    kJouleSources = 3,
    kMagneticEnergy = 4,
    kFluxLoops = 5,
    kCurrentFluxes = 6,
    kFieldSources = 7,
    kPowerSources = 8,
    kNetworkElements = 9,
    kBIntegral = 10,
    kMotion = 11,
};
constexpr int kOutputSetKindCount = 12;
constexpr int kOutputLabelColumns = 7;

// Display names of the set kinds, by kind.
extern const char* const OutputGroupNames[kOutputSetKindCount];
// Column labels: column c of kind k at index 7k + c; unused columns are empty. The flux
// label of kinds 7 and 9 keeps the code-page byte pair 0x83 0xB3 for the Greek capital phi.
extern const char* const OutputQuantityLabels[kOutputSetKindCount * kOutputLabelColumns];

// Label of a column as stored; empty for a kind or column outside the table.
const char* OutputQuantityLabel(int kind, int column);
// The same label as UTF-8 for the screen: the stored phi byte pair becomes U+03A6.
std::string OutputQuantityLabelForDisplay(int kind, int column);
// Any stored label text as UTF-8 for the screen.
std::string OutputLabelToUtf8(const std::string& stored);
// Rotor number of a group id below -1 (-2 is rotor 1, -3 rotor 2, ...).
inline int OutputRotorNumber(int groupId) { return -groupId - 1; }

class CPostOutputComponent {
public:
    CPostOutputComponent(double value, int kind, int column) : m_kind(kind), m_column(column), m_value(value) {}
    virtual ~CPostOutputComponent() = default;
    CPostOutputComponent(const CPostOutputComponent&) = default;
    CPostOutputComponent& operator=(const CPostOutputComponent&) = default;
    CPostOutputComponent(CPostOutputComponent&&) = default;
    CPostOutputComponent& operator=(CPostOutputComponent&&) = default;

    int m_kind;
    int m_column;
    double m_value;
    int m_selected = 0;
};

class CPostOutputGroup {
public:
    explicit CPostOutputGroup(int id) : m_id(id) {}
    virtual ~CPostOutputGroup() = default;
    CPostOutputGroup(const CPostOutputGroup&) = default;
    CPostOutputGroup& operator=(const CPostOutputGroup&) = default;
    CPostOutputGroup(CPostOutputGroup&&) = default;
    CPostOutputGroup& operator=(CPostOutputGroup&&) = default;

    int m_id;
    int m_selected = 0;
    std::vector<CPostOutputComponent> m_components;
};

class CPostOutputSet {
public:
    explicit CPostOutputSet(int kind) : m_kind(kind) {}
    virtual ~CPostOutputSet() = default;
    CPostOutputSet(const CPostOutputSet&) = default;
    CPostOutputSet& operator=(const CPostOutputSet&) = default;
    CPostOutputSet(CPostOutputSet&&) = default;
    CPostOutputSet& operator=(CPostOutputSet&&) = default;

    int m_kind;
    int m_selected = 0;
    std::vector<CPostOutputGroup> m_groups;
};

class CPostOutputStep {
public:
    CPostOutputStep(int stepNumber, double time) : m_time(time), m_stepNumber(stepNumber) {}
    virtual ~CPostOutputStep() = default;
    CPostOutputStep(const CPostOutputStep&) = default;
    CPostOutputStep& operator=(const CPostOutputStep&) = default;
    CPostOutputStep(CPostOutputStep&&) = default;
    CPostOutputStep& operator=(CPostOutputStep&&) = default;

    double m_time;
    int m_stepNumber;
    int m_selected = 0;
    std::vector<CPostOutputSet> m_sets;
};

class CPostOutputData {
public:
    CPostOutputData() = default;
    virtual ~CPostOutputData() = default;
    CPostOutputData(const CPostOutputData&) = default;
    CPostOutputData& operator=(const CPostOutputData&) = default;
    CPostOutputData(CPostOutputData&&) = default;
    CPostOutputData& operator=(CPostOutputData&&) = default;

    // Deletes every step; m_spectrumCount stays.
    void Clear() { m_steps.clear(); }
    void ClearSelection();

    int m_spectrumCount = 0;
    std::vector<CPostOutputStep> m_steps;
};

// The 'motion' file's results: the same shape as CPostOutputData, a class of its own so
// that its saves can word themselves differently.
class CPostMotionData {
public:
    CPostMotionData() = default;
    virtual ~CPostMotionData() = default;
    CPostMotionData(const CPostMotionData&) = default;
    CPostMotionData& operator=(const CPostMotionData&) = default;
    CPostMotionData(CPostMotionData&&) = default;
    CPostMotionData& operator=(CPostMotionData&&) = default;

    void Clear() { m_steps.clear(); }
    void ClearSelection();

    int m_spectrumCount = 0;
    std::vector<CPostOutputStep> m_steps;
};

class CConvergenceStep {
public:
    explicit CConvergenceStep(int stepNumber) : m_stepNumber(stepNumber) {}
    virtual ~CConvergenceStep() = default;
    CConvergenceStep(const CConvergenceStep&) = default;
    CConvergenceStep& operator=(const CConvergenceStep&) = default;
    CConvergenceStep(CConvergenceStep&&) = default;
    CConvergenceStep& operator=(CConvergenceStep&&) = default;

    int m_stepNumber;
    int m_iccgIterations = 0;
    int m_nonlinearIterations = 0;
    int m_iccgConverged = 1;
    int m_nonlinearConverged = 1;
};

class CConvergenceData {
public:
    CConvergenceData() = default;
    virtual ~CConvergenceData() = default;
    CConvergenceData(const CConvergenceData&) = default;
    CConvergenceData& operator=(const CConvergenceData&) = default;
    CConvergenceData(CConvergenceData&&) = default;
    CConvergenceData& operator=(CConvergenceData&&) = default;

    // Deletes every step and zeroes the totals, so a file without summary lines never
    // shows the totals of the file read before it.
    void Clear() {
        m_steps.clear();
        m_totalIccgIterations = 0;
        m_totalNonlinearIterations = 0;
    }

    std::vector<CConvergenceStep> m_steps;
    int m_totalIccgIterations = 0;
    int m_totalNonlinearIterations = 0;
};

} // namespace postProcessor
