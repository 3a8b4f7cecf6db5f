#include "analysis/AnalysisSimulation.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <charconv>

namespace analysis {

namespace {

struct Raised {
    std::string label;
};

int Fail(const Raised& raised)
{
    platform::MessageBox("Error reading data file: " + raised.label, platform::MB_ICONERROR);
    return 0;
}

std::string ReleaseText()
{
    return std::string("r") + kCurrentRelease;
}

} // namespace

CAnalysisSimulation::CAnalysisSimulation()
    : m_strRelease(ReleaseText())
{
}

void CAnalysisSimulation::Reset()
{
    double fileRelease = m_fileRelease;
    *this = CAnalysisSimulation();
    m_fileRelease = fileRelease;
}

void CAnalysisSimulation::SetCurrentRelease()
{
    m_strRelease = ReleaseText();
    m_fileRelease = kCurrentReleaseNumber;
}

int CAnalysisSimulation::ReadRelease(std::FILE* file)
{
    const Raised notValid{"Not a valid Vendralume input file"};
    auto line = ReadDataLine(file);
    if (!line)
        return Fail(notValid);
    std::string word = FirstWord(*line);
    // The release stands alone on its line: more after it is not the line the writer wrote.
    if (word.empty() || word[0] != 'r' || !LineEnds(std::string_view(*line).substr(line->find(word) + word.size())))
        return Fail(notValid);
    // The number right after the "r" of the first word, and nothing else: "rabc" or " r11.1"
    // would otherwise read as release 0 and turn on the old-file readings.
    const char* begin = word.data() + 1;
    const char* end = word.data() + word.size();
    double release = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, release);
    if (begin == end || ec != std::errc() || ptr != end)
        return Fail(notValid);
    m_fileRelease = release;
    if (m_fileRelease > kCurrentReleaseNumber) {
        platform::MessageBox(std::string("Release > ") + kCurrentRelease + " not supported", platform::MB_OK);
        return 0;
    }
    return 1;
}

int CAnalysisSimulation::ReadSimulation(std::FILE* file, int& nonLinear)
{
    try {
        int a = 0, b = 0;
        if (ScanDataLine(file, "%d%d", &a, &b) < 2)
            throw Raised{"* PRE_PROCESSING *"};
        m_preProcessing = a;
        m_makeSystemMatrices = b;
        a = b = 0;
        if (ScanDataLine(file, "%d%d", &a, &b) < 2)
            throw Raised{"* SOLVE_EQUATION *"};
        m_solveEquation = a;
        m_postProcessing = b;

        int statik = 0, step = 0, ac = 0, transient = 0, displacement = 0, nonLin = 0, temp = 0, steady = 0;
        // Six flags or more: the flags a shorter line leaves out at its end are 0.
        if (ScanDataLine(file, "%d%d%d%d%d%d%d%d", &statik, &step, &ac, &transient, &displacement, &nonLin, &temp,
                         &steady) < 6)
            throw Raised{"* STATIC *"};
        // A flag outside its range is damage: taken as 0 it would read the project as another
        // analysis (a TRANSIENT of -1 as a magnetostatic one) and save it so.
        const struct {
            int value;
            int high;
            const char* label;
        } flags[] = {{statik, 3, "* STATIC *"},        {step, 1, "* STEP *"},
                     {ac, 1, "* AC *"},                {transient, 1, "* TRANSIENT *"},
                     {displacement, 3, "* DISPLACEMENT *"}, {nonLin, 1, "* NON_LINEAR *"},
                     {temp, 1, "* TEMP_DEPEND *"},      {steady, 1, "* STEADY_CURRENT *"}};
        for (const auto& flag : flags)
            if (flag.value < 0 || flag.value > flag.high)
                throw Raised{flag.label};
        if (statik == 1)
            m_analysisType = ANALYSIS_MAGNETOSTATIC;
        else if (statik == 2)
            m_analysisType = ANALYSIS_ELECTROSTATIC;
        else if (statik == 3)
            m_analysisType = ANALYSIS_STATIONARY_CURRENT;
        else if (ac == 1)
            m_analysisType = ANALYSIS_AC;
        else if (transient == 1)
            m_analysisType = ANALYSIS_TRANSIENT;
        else if (steady == 1)
            m_analysisType = ANALYSIS_STEADY_STATE;
        else
            m_analysisType = ANALYSIS_MAGNETOSTATIC;
        m_tempDepend = temp;
        m_motionType = displacement;
        nonLinear = nonLin;

        int potential = 0, nodal = 0, phi = 0, fixed = 0;
        if (ScanDataLine(file, "%d%d%d%d", &potential, &nodal, &phi, &fixed) < sectionio::ValuesNeeded(1, 4))
            throw Raised{"* POTENTIAL *"};
        if (potential < 0 || potential > 4)
            throw Raised{"invalid potential"};
        m_potential = potential;
        if (nodal < 0 || nodal > 1)
            throw Raised{"invalid nodal force option"};
        m_nodalForceMethod = nodal;
        if (phi < 0 || phi > 1)
            throw Raised{"invalid Phi option"};
        m_phiOption = phi;
        if (fixed < 0 || fixed > 1)
            throw Raised{"invalid Fixed coord"};
        m_fixedCoordinate = fixed;
    } catch (const Raised& raised) {
        return Fail(raised);
    }
    return 1;
}

int CAnalysisSimulation::WriteSimulation(std::FILE* file, int nonLinear)
{
    SetCurrentRelease();
    const int type = m_analysisType;
    const char* keyword = type == ANALYSIS_MAGNETOSTATIC      ? "M-STATIC"
                          : type == ANALYSIS_ELECTROSTATIC    ? "E-STATIC"
                          : type == ANALYSIS_STATIONARY_CURRENT ? "C-STATIC"
                                                              : "STATIC";
    const int statik = type == ANALYSIS_MAGNETOSTATIC      ? 1
                       : type == ANALYSIS_ELECTROSTATIC    ? 2
                       : type == ANALYSIS_STATIONARY_CURRENT ? 3
                                                           : 0;
    std::fprintf(file, "*RLS_NO\n");
    std::fprintf(file, "%4s\n", m_strRelease.c_str());
    std::fprintf(file, "* PRE_PROCESSING * MAKE_SYSTEM_MATRICES  *\n");
    std::fprintf(file, "%10d %20d\n", m_preProcessing, m_makeSystemMatrices);
    std::fprintf(file, "* SOLVE_EQUATION * POST_PROCESSING *\n");
    std::fprintf(file, "%10d %10d\n", m_solveEquation, m_postProcessing);
    std::fprintf(file,
                 "* %s * STEP * AC * TRANSIENT * DISPLACEMENT * NON_LINEAR * TEMP_DEPEND * STEADY_CURRENT*\n",
                 keyword);
    std::fprintf(file, "%7d %7d %5d %10d %10d %12d %12d %12d\n", statik, 0, type == ANALYSIS_AC ? 1 : 0,
                 type == ANALYSIS_TRANSIENT ? 1 : 0, m_motionType, nonLinear, m_tempDepend ? 1 : 0,
                 type == ANALYSIS_STEADY_STATE ? 1 : 0);
    std::fprintf(file, "* POTENTIAL * NODAL_FORCE_METHOD * PHI_OPTION * FIXED_COORDINATE *\n");
    std::fprintf(file, "%5d            %5d               %5d            %5d\n", m_potential,
                 m_nodalForceMethod ? 1 : 0, m_phiOption ? 1 : 0, m_fixedCoordinate ? 1 : 0);
    return std::ferror(file) ? 0 : 1;
}

} // namespace analysis
