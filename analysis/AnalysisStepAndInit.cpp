/*
 * Reads and writes the restart, stepping and output settings of an analysis. After a common first
 * line the layout splits: an AC analysis has a frequency and a phase sweep, while the others have
 * a table of time steps followed by the output range. Reader and writer choose the branch by the
 * analysis type passed in, so it has to be the type the block was written with. The step table is
 * created by SetStep when first needed and may be absent.
 */
#include "analysis/AnalysisStepAndInit.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cstdio>

namespace analysis {

namespace {
// Has to equal ANALYSIS_AC in the simulation settings, since it decides which layout is read and
// written.
constexpr int kAnalysisAC = 1;
// One step of 0.001 s: the single row written when there is no step table.
constexpr double kDefaultStepCount = 1.0;
constexpr double kDefaultDeltaTime = 0.001;
} // namespace

// Assigns a new object, so the defaults are whatever construction gives, and a member added later
// is reset without a line here.
void CAnalysisStepAndInit::Reset() {
    *this = CAnalysisStepAndInit();
}

// Creates the two-column table on first use: column 0 holds the number of steps, column 1 the time
// step. An existing table is reused with its other rows, so a reader that wants a new one has to
// empty it first.
void CAnalysisStepAndInit::SetStep(int row, double noSteps, double deltaTime) {
    if (!m_pSteps) {
        m_pSteps.emplace();
        m_pSteps->AllocateColumns(2);
    }
    m_pSteps->SetRow(row, noSteps, deltaTime);
}

int CAnalysisStepAndInit::WriteStepAndInit(std::FILE* file, int analysisType) const {
    std::fprintf(file, "* INITIAL_STEP * DATA_TYPE  * INITIAL_PHASE * MULTI *\n");
    std::fprintf(file, "      %5d          %3d       %9.7g      %3d\n", m_restartStep, m_dataType, m_restartPhase,
                 m_multi);
    if (analysisType == kAnalysisAC) {
        std::fprintf(file, "* FREQUENCY *\n");
        std::fprintf(file, "      %10.5lf\n", m_frequency);
        std::fprintf(file, "* INITIAL_PHASE * LAST_PHASE * PHASE_INTERVAL *\n");
        std::fprintf(file, "    %12.9g       %12.9g        %12.9g\n", m_initialPhase, m_lastPhase, m_phaseInterval);
        return 1;
    }

    // Without a step table (an AC model switched to another type) the default block is written.
    const int rows = GetStepCount();
    // `rows` is tested before m_pSteps is touched, because with no table there is nothing to
    // dereference. The step count is held as a double and cut to a whole number for the file.
    auto steps = [&](int row) { return rows > 0 ? static_cast<int>(m_pSteps->GetValue(0, row)) : static_cast<int>(kDefaultStepCount); };
    auto delta = [&](int row) { return rows > 0 ? m_pSteps->GetValue(1, row) : kDefaultDeltaTime; };
    std::fprintf(file, "* NO_STEPS * INITIAL_TIME(s) *  DELTA_TIME(s)* NO_DATA * CYCLIC * N_CORRECT * N_BACK * TP_EEC_OPTION *\n");
    // The first row shares this line with the general settings and NO_DATA counts it too: three
    // rows give NO_DATA 3 here and two more blocks below. With no rows the count is still 1, for
    // the default row.
    std::fprintf(file, "     %3d         %9.7g           %9.7g   %5d   %5d   %5d   %5d   %5d\n", steps(0), m_initialTime,
                 delta(0), rows > 0 ? rows : 1, m_cyclic, m_nCorrect, m_nBack, m_tpEecOption);
    for (int i = 1; i < rows; ++i) {
        std::fprintf(file, "* NO_STEPS * DELTA_TIME(s) *\n");
        std::fprintf(file, "     %3d         %9.7g\n", steps(i), delta(i));
    }
    std::fprintf(file, "* INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * TIME_DIFFERENCE * RESTART_FILE_OPTION *\n");
    // m_threePoint 1 is written as 3 and anything else as 2, which ReadStepAndInit turns back.
    std::fprintf(file, "        %5d         %5d         %5d             %d                  %d\n", m_outputFirstStep,
                 m_outputLastStep, m_outputStepInterval, m_threePoint == 1 ? 3 : 2, m_restartFileOption);
    return 1;
}

// Values are stored line by line, so an error part-way leaves the earlier settings, and the step
// rows read so far, in place.
int CAnalysisStepAndInit::ReadStepAndInit(std::FILE* file, int analysisType) {
    try {
        const char* first = "* INITIAL_STEP * DATA_TYPE  * INITIAL_PHASE * MULTI *";
        std::string line = sectionio::NeedLine(file, first);
        int restart = 0, dataType = 0, multi = 0;
        double phase = 0;
        // Only the restart step is required; the other three are 0 when left out.
        sectionio::ReadValues(first, 1, 4, line, "%d%d%lf%d", &restart, &dataType, &phase, &multi);
        m_restartStep = restart;
        m_dataType = sectionio::InRangeOr(dataType, 0, 2, 0, "DATA_TYPE");
        m_restartPhase = phase;
        m_multi = multi;

        // The AC branch ends here, so the step table, the time settings and the output range keep
        // what they held before.
        if (analysisType == kAnalysisAC) {
            line = sectionio::NeedLine(file, "* FREQUENCY *");
            double frequency = 0;
            sectionio::NeedValues("* FREQUENCY *", 1, line, "%lf", &frequency);
            m_frequency = frequency;
            line = sectionio::NeedLine(file, "* INIT_PHASE *");
            double a = 0, b = 0, c = 0;
            sectionio::NeedValues("* INIT_PHASE *", 3, line, "%lf%lf%lf", &a, &b, &c);
            m_initialPhase = a;
            m_lastPhase = b;
            m_phaseInterval = c;
            return 1;
        }

        const char* stepText = "* NO_STEPS * INITIAL_TIME(s) * DELTA_TIME *";
        line = sectionio::NeedLine(file, stepText);
        int noSteps = 0, noData = 0, cyclic = 0, nCorrect = 0, nBack = 0, tpEec = 0;
        double initialTime = 0, deltaTime = 0;
        // NO_DATA is the fourth value and only three are required, so the count returned tells a
        // written 0, which is reported, from one that was left out.
        const int read = sectionio::ReadValues(stepText, 3, 8, line, "%d%lf%lf%d%d%d%d%d", &noSteps, &initialTime,
                                               &deltaTime, &noData, &cyclic, &nCorrect, &nBack, &tpEec);
        // The table holds the first row whatever NO_DATA says.
        if (noData < 1 && read >= 4)
            sectionio::Told("NO_DATA " + std::to_string(noData), "read as 1");
        m_initialTime = initialTime;
        // Without this, rows of a longer table read earlier would survive: five old rows under two
        // new ones would leave three stale ones.
        if (m_pSteps)
            m_pSteps->SetRowCount(0);
        SetStep(0, noSteps, deltaTime);
        m_cyclic = cyclic;
        m_nCorrect = nCorrect;
        m_nBack = nBack;
        m_tpEecOption = tpEec;
        // Row 0 came from the line above, so NO_DATA 3 reads two more lines, while 1, 0 or a
        // negative number reads none.
        for (int i = 1; i < noData; ++i) {
            const char* rowText = "* NO_STEPS * INITIAL_TIME(s) *";
            line = sectionio::NeedLine(file, rowText);
            int n = 0;
            double dt = 0;
            sectionio::NeedValues(rowText, 2, line, "%d%lf", &n, &dt);
            SetStep(i, n, dt);
        }

        const char* outText = "* INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * DIFF_SCHEME";
        line = sectionio::NeedLine(file, outText);
        int firstStep = 0, lastStep = 0, interval = 0, difference = 0, restartOption = 0;
        // TIME_DIFFERENCE has to be there; RESTART_FILE_OPTION may be left out and is then 0.
        sectionio::ReadValues(outText, 4, 5, line, "%d%d%d%d%d", &firstStep, &lastStep, &interval, &difference,
                              &restartOption);
        m_outputFirstStep = firstStep;
        m_outputLastStep = lastStep;
        m_outputStepInterval = interval;
        // Only 3 is the three-point scheme; the save writes any other value as 2.
        if (difference != 2 && difference != 3)
            sectionio::Told("TIME_DIFFERENCE " + std::to_string(difference), "read as 2");
        // 3 is stored as 1, and 2 as 0. A 5 is reported, stored as 0 and written as 2 at the next
        // save.
        m_threePoint = difference == 3 ? 1 : 0;
        m_restartFileOption = restartOption;
        return 1;
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading data file: %s", error.text, platform::MB_ICONERROR);
        return 0;
    }
}

} // namespace analysis
