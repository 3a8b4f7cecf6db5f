/*
 * Reads and writes the head of the solver input file: the release, the execution flags, the
 * analysis type and the formulation flags. ReadRelease comes first and leaves the file's release
 * in m_fileRelease, where it stays until SetCurrentRelease puts this program's number back. In
 * memory the analysis is one enum value, but in the file it is spread over a static number and
 * three flags, so ReadSimulation and WriteSimulation hold the two halves of that mapping. The
 * nonlinear flag only passes through, since it is kept outside this class.
 */
#include "analysis/AnalysisSimulation.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cmath>
#include <cstdlib>

namespace analysis {

namespace {

int Fail(const std::string& label)
{
    platform::MessageBox("Error reading data file: " + label, platform::MB_ICONERROR);
    return 0;
}

// Gives "r11.1" for release 11.1: the letter in the first column and the number right after it, as
// ReadRelease expects the line.
std::string ReleaseText()
{
    return std::string("r") + kCurrentRelease;
}

} // namespace

const char* AnalysisTypeText(int type)
{
    // The type is the index, so the order has to follow the AnalysisType values: 4 gives
    // "Electrostatic". A type outside 0..5 gives an empty text, never null, so callers can append
    // it to a string.
    static const char* const texts[] = {"Magnetostatic", "AC", "Transient", "Steady-State", "Electrostatic",
                                        "Stationary current flow"};
    return type >= 0 && type < 6 ? texts[type] : "";
}

CAnalysisSimulation::CAnalysisSimulation()
    : m_strRelease(ReleaseText())
{
}

void CAnalysisSimulation::Reset()
{
    // Saved first because the assignment below replaces every member and would set the release to
    // this program's own number.
    double fileRelease = m_fileRelease;
    *this = CAnalysisSimulation();
    m_fileRelease = fileRelease;
}

// Text and number change together: the text is what gets written, the number is what the release
// tests compare.
void CAnalysisSimulation::SetCurrentRelease()
{
    m_strRelease = ReleaseText();
    m_fileRelease = kCurrentReleaseNumber;
}

int CAnalysisSimulation::ReadRelease(std::FILE* file)
{
    const std::string notValid = "Not a valid Vendralume input file";
    auto line = ReadDataLine(file);
    if (!line)
        return Fail(notValid);
    const std::string word = FirstWord(*line);
    if (word.empty() || word[0] != 'r') {
        try {
            // Refuse is called for the message it builds: its SectionError is caught on the spot
            // and the text goes to Fail.
            sectionio::Refuse(notValid, sectionio::Why::NotANumber, "does not begin with the letter r and the release");
        } catch (const sectionio::SectionError& error) {
            return Fail(error.text);
        }
    }
    // The solver takes the number that begins at the line's second character, up to the next
    // blank, as far as it reads as a number: " r8" (the release not in the first column) is
    // release 0, "r11.1x" release 11.1, text after the release is not looked at.
    const std::string text = FirstWord(std::string_view(*line).substr(1));
    // Stays null when nothing follows the first character, as in a lone "r". strtod is then
    // skipped and the release is 0, so `end` may only be used after `text` is known not to be
    // empty.
    char* end = nullptr;
    const double release = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
    // nan would pass every release test and turn on no reading at all.
    if (std::isnan(release))
        return Fail(notValid);
    m_fileRelease = release;
    // "11.1" from the file converts to the same double as the constant, so a file of the current
    // release passes; 11.2 or 12 is refused. The number has been stored by then, also for a
    // refused file.
    if (m_fileRelease > kCurrentReleaseNumber) {
        platform::MessageBox(std::string("Release > ") + kCurrentRelease + " not supported", platform::MB_OK);
        return 0;
    }
    // Tells whether the number filled its word and the r stood in the first column. For "r11.1x"
    // the parse stops at the x, so the line is accepted as 11.1 but reported; a plain "r8" passes
    // without a message.
    const bool whole = !text.empty() && end == text.c_str() + text.size() && (*line)[0] == 'r';
    if (!whole || !OnlyOneWord(*line))
        sectionio::Told(*line, "read as release " + ShortestText(release));
    return 1;
}

// The four lines are read in the order WriteSimulation prints them, and each is stored before the
// next is fetched.
int CAnalysisSimulation::ReadSimulation(std::FILE* file, int& nonLinear)
{
    try {
        int a = 0, b = 0;
        sectionio::NeedValues("* PRE_PROCESSING *", 2, sectionio::NeedLine(file, "* PRE_PROCESSING *"), "%d%d", &a,
                              &b);
        m_preProcessing = a;
        m_makeSystemMatrices = b;
        a = b = 0;
        sectionio::NeedValues("* SOLVE_EQUATION *", 2, sectionio::NeedLine(file, "* SOLVE_EQUATION *"), "%d%d", &a,
                              &b);
        m_solveEquation = a;
        m_postProcessing = b;

        // `static` is a keyword, hence the spelling `statik`.
        int statik = 0, step = 0, ac = 0, transient = 0, displacement = 0, nonLin = 0, temp = 0, steady = 0;
        // Six flags or more: the flags a shorter line leaves out at its end are 0.
        const std::string line = sectionio::NeedLine(file, "* STATIC *");
        sectionio::ReadValues("* STATIC *", 6, 8, line, "%d%d%d%d%d%d%d%d", &statik, &step, &ac, &transient,
                              &displacement, &nonLin, &temp, &steady);
        // The solver takes a flag outside its range as 0 (STEP is not used).
        statik = sectionio::InRangeOr(statik, 0, 3, 0, "STATIC");
        // The range 0..0 turns any other STEP into 0; the result goes into no member.
        step = sectionio::InRangeOr(step, 0, 0, 0, "STEP");
        ac = sectionio::InRangeOr(ac, 0, 1, 0, "AC");
        transient = sectionio::InRangeOr(transient, 0, 1, 0, "TRANSIENT");
        m_motionType = sectionio::InRangeOr(displacement, 0, 3, 0, "DISPLACEMENT");
        nonLinear = sectionio::InRangeOr(nonLin, 0, 1, 0, "NON_LINEAR");
        m_tempDepend = sectionio::InRangeOr(temp, 0, 1, 0, "TEMP_DEPEND");
        steady = sectionio::InRangeOr(steady, 0, 1, 0, "STEADY_CURRENT");
        // The static number decides before the flags: STATIC 2 with AC 1 is electrostatic. Because
        // range checks come first, STATIC 5 counts as 0 and AC 1 then wins. With nothing flagged
        // the analysis is magnetostatic.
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
        // Several analyses flagged: the first in the solver's order wins, the others are dropped.
        if ((statik != 0) + ac + transient + steady > 1)
            sectionio::Told(line, std::string("several analyses flagged: read as ") + AnalysisTypeText(m_analysisType));

        int potential = 0, nodal = 0, phi = 0, fixed = 0;
        // Only POTENTIAL is required; the three options after it are 0 when left out.
        sectionio::ReadValues("* POTENTIAL *", 1, 4, sectionio::NeedLine(file, "* POTENTIAL *"), "%d%d%d%d",
                              &potential, &nodal, &phi, &fixed);
        m_potential = sectionio::NeedInRange(potential, 0, 4, "invalid potential");
        m_nodalForceMethod = sectionio::NeedFlag(nodal, "invalid nodal force option");
        m_phiOption = sectionio::NeedFlag(phi, "invalid Phi option");
        m_fixedCoordinate = sectionio::NeedFlag(fixed, "invalid Fixed coord");
    } catch (const sectionio::SectionError& error) {
        return Fail(error.text);
    }
    return 1;
}

// Not const, because saving first sets the object to the current release, so the line written
// never carries the release of the file last read.
int CAnalysisSimulation::WriteSimulation(std::FILE* file, int nonLinear)
{
    SetCurrentRelease();
    const int type = m_analysisType;
    // Only the three static types have their own word in the title; AC, transient and steady-state
    // share "STATIC" and differ by their flags.
    const char* keyword = type == ANALYSIS_MAGNETOSTATIC      ? "M-STATIC"
                          : type == ANALYSIS_ELECTROSTATIC    ? "E-STATIC"
                          : type == ANALYSIS_STATIONARY_CURRENT ? "C-STATIC"
                                                              : "STATIC";
    // Reverses the mapping in ReadSimulation: enum value 4 (electrostatic) is written as 2, and 5
    // (stationary current) as 3.
    const int statik = type == ANALYSIS_MAGNETOSTATIC      ? 1
                       : type == ANALYSIS_ELECTROSTATIC    ? 2
                       : type == ANALYSIS_STATIONARY_CURRENT ? 3
                                                           : 0;
    std::fprintf(file, "*RLS_NO\n");
    // The width 4 is a minimum, so the five characters of "r11.1" are printed in full from the
    // first column. A text shorter than four would be padded on the left and lose that column,
    // which ReadRelease depends on.
    std::fprintf(file, "%4s\n", m_strRelease.c_str());
    std::fprintf(file, "* PRE_PROCESSING * MAKE_SYSTEM_MATRICES  *\n");
    std::fprintf(file, "%10d %20d\n", m_preProcessing, m_makeSystemMatrices);
    std::fprintf(file, "* SOLVE_EQUATION * POST_PROCESSING *\n");
    std::fprintf(file, "%10d %10d\n", m_solveEquation, m_postProcessing);
    std::fprintf(file,
                 "* %s * STEP * AC * TRANSIENT * DISPLACEMENT * NON_LINEAR * TEMP_DEPEND * STEADY_CURRENT*\n",
                 keyword);
    // At most one of the static number and the three analysis flags is non-zero here, so reading
    // the line back never reports several analyses.
    std::fprintf(file, "%7d %7d %5d %10d %10d %12d %12d %12d\n", statik, 0, type == ANALYSIS_AC ? 1 : 0,
                 type == ANALYSIS_TRANSIENT ? 1 : 0, m_motionType, nonLinear, m_tempDepend ? 1 : 0,
                 type == ANALYSIS_STEADY_STATE ? 1 : 0);
    std::fprintf(file, "* POTENTIAL * NODAL_FORCE_METHOD * PHI_OPTION * FIXED_COORDINATE *\n");
    std::fprintf(file, "%5d            %5d               %5d            %5d\n", m_potential,
                 m_nodalForceMethod ? 1 : 0, m_phiOption ? 1 : 0, m_fixedCoordinate ? 1 : 0);
    // A stream's error mark stays set until it is cleared, so this one test covers all the prints
    // above.
    return std::ferror(file) ? 0 : 1;
}

} // namespace analysis
