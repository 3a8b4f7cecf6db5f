/*
 * Turns the solver's calculation settings into lines of the solver input file and back. In each
 * section the writer prints a title line and then the values, and the matching reader parses the
 * values in the same order. Several members are held in another form than in the file (an index,
 * an offset, a 0/1 flag), so a change to a conversion has to be made in both directions. Readers
 * parse a line into locals before they store from it, and return 1, or 0 after showing the text of
 * a caught SectionError. What was stored before the error stays.
 */
#include "analysis/AnalysisCalculationOptions.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cstdio>

namespace analysis {

namespace {
// Stands in for a THETA that is left out or outside 0..1. The class gives m_theta the same number
// in its initialiser, so the two have to change together.
constexpr double kDefaultTheta = 0.6666667;

// Folds any non-zero member into 1, so a field holding 5 or -1 is still written as a plain 0/1
// flag.
int Flag(int value) { return value != 0 ? 1 : 0; }

int Fail(const sectionio::SectionError& error) {
    sectionio::ShowSectionError("Error reading data file: %s", error.text, platform::MB_ICONERROR);
    return 0;
}
} // namespace

// The defaults are in stored form, not file form: m_treeGauge 0 is written as TREE_GAUGE -1,
// m_gaussIndex 2 as 3 points, and hammer index 5 as 7 points.
void CAnalysisCalculationOptions::Reset() {
    m_gaussIndex = 2;
    m_hammerIndex = kDefaultHammerIndex;
    m_matPoints = 1;
    m_treeGauge = 0;
    m_nodeOrder = 0;
    m_edgeOrder = 0;
    m_metric = 0;
    m_regularization = 0;
    m_scaling = 0;
    m_renumbering = 0;
    m_lineSearch = 0;
    m_quadTri = 0;
    m_calcInductance = 0;
    m_thinElement = 0;
    m_parallelNo = 1;
    m_parallelOption = 0;
}

int CAnalysisCalculationOptions::WriteOptions(std::FILE* file) const {
    std::fprintf(file, "* TREE_GAUGE * REGULARIZATION * RENUMBERING * SCALING * LINE_SEARCH *\n");
    // RENUMBERING and SCALING are written as -1 when on, while REGULARIZATION and LINE_SEARCH are
    // written as 1. ReadOptions checks for exactly these forms, so the two pairs can't share one
    // conversion.
    std::fprintf(file, "%5d %15d %15d %10d %15d\n", m_treeGauge - 1, Flag(m_regularization),
                 m_renumbering ? -1 : 0, m_scaling ? -1 : 0, Flag(m_lineSearch));
    std::fprintf(file, "* NODE_ORDER * EDGE_ORDER *  METRIC_MOD * QUAD_TRI * CALC_IND *  THIN_ELEM * PARALLEL_NO * PARALLEL_OPTION *\n");
    // The fields stand side by side without a blank, so only the padding keeps them apart. All but
    // m_parallelNo come down to one digit here, which is why ReadOptions bounds that one.
    std::fprintf(file, "%10d%10d%10d%10d%10d%10d%10d%10d\n", m_nodeOrder ? 2 : 1, m_edgeOrder ? 2 : 1, Flag(m_metric),
                 Flag(m_quadTri), Flag(m_calcInductance), Flag(m_thinElement), m_parallelNo,
                 Flag(m_parallelOption));
    return 1;
}

namespace {
// A value the solver takes when it is one of `low`..`high`; otherwise the field keeps what it
// had (written as `written`), and the line says so.
bool Taken(int value, int low, int high, std::string_view name, int written) {
    if (value >= low && value <= high)
        return true;
    sectionio::TellKept(name, value, written);
    return false;
}

// A flag has the same form in memory as in the file, so the field itself serves as the value
// reported as kept. Taken runs before the assignment and therefore still sees the old value.
void TakeFlag(int value, int& field, std::string_view name) {
    if (Taken(value, 0, 1, name, field))
        field = value;
}
} // namespace

// The first line is stored before the second is fetched, so an error in the second leaves the
// tree-gauge settings already changed.
int CAnalysisCalculationOptions::ReadOptions(std::FILE* file) {
    try {
        std::string line = sectionio::NeedLine(file, "* TREE_GAUGE *");
        int tree = 0, regularization = 0, renumbering = 0, scaling = 0, lineSearch = 0;
        // One value is enough; the ones a shorter line leaves out keep the zeros of the locals,
        // which mean off for the four options after TREE_GAUGE.
        sectionio::ReadValues("* TREE_GAUGE *", 1, 5, line, "%d %d %d %d %d", &tree, &regularization, &renumbering,
                              &scaling, &lineSearch);
        // The file's -1..3 is stored as 0..4: TREE_GAUGE 3 becomes 4, while 5 leaves the field
        // alone and is reported.
        if (Taken(tree, -1, 3, "TREE_GAUGE", m_treeGauge - 1))
            m_treeGauge = tree + 1;
        m_regularization = sectionio::NeedFlag(regularization, "* REGULARIZATION *");
        m_renumbering = sectionio::NeedInRange(renumbering, -1, 0, "* RENUMBERING *") == -1 ? 1 : 0;
        m_scaling = sectionio::NeedInRange(scaling, -1, 0, "* SCALING *") == -1 ? 1 : 0;
        m_lineSearch = sectionio::NeedFlag(lineSearch, "* LINE_SEARCH *");

        const char* orderText = "* ORDER_OF_SHAPE_FUNCTIONS *";
        line = sectionio::NeedLine(file, orderText);
        // The orders start at 1 because 0 is outside their range 1..2: a line that leaves
        // EDGE_ORDER out then means order 1 and is not reported as a bad value.
        int node = 1, edge = 1, metric = 0, quadTri = 0, calcInd = 0, thin = 0, parallelNo = 0, parallelOption = 0;
        const int read = sectionio::ReadValues(orderText, 1, 8, line, "%d %d %d %d %d %d %d %d", &node, &edge, &metric, &quadTri,
                              &calcInd, &thin, &parallelNo, &parallelOption);
        // The field before it leaves no blank: a longer number would be written against it.
        if (parallelNo < kParallelNoMin || parallelNo > kParallelNoMax)
            sectionio::Refuse("* PARALLEL_NO *", sectionio::Why::DoesNotFit,
                              "holds PARALLEL_NO " + std::to_string(parallelNo) +
                                  ", more digits than its field holds");
        // NODE_ORDER 2 is stored as 1 and NODE_ORDER 1 as 0; the kept value is passed with the 1
        // added back so that the message shows the file's number.
        if (Taken(node, 1, 2, "NODE_ORDER", m_nodeOrder + 1))
            m_nodeOrder = node - 1;
        if (Taken(edge, 1, 2, "EDGE_ORDER", m_edgeOrder + 1))
            m_edgeOrder = edge - 1;
        TakeFlag(metric, m_metric, "METRIC_MOD");
        TakeFlag(quadTri, m_quadTri, "QUAD_TRI");
        TakeFlag(calcInd, m_calcInductance, "CALC_IND");
        TakeFlag(thin, m_thinElement, "THIN_ELEM");
        TakeFlag(parallelOption, m_parallelOption, "PARALLEL_OPTION");
        // Stored as read, but never 0.
        m_parallelNo = parallelNo == 0 ? 1 : parallelNo;
        // PARALLEL_NO is the seventh value, so a count of 7 or more means the 0 really stood on
        // the line. One that was left out becomes 1 silently.
        if (parallelNo == 0 && read >= 7)
            sectionio::Told("PARALLEL_NO 0", "read as 1");
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

int CAnalysisCalculationOptions::WriteIntegrationPoints(std::FILE* file) const {
    // A corrupt index must not read outside the table: fall back to the default rule.
    const int hammer = m_hammerIndex >= 0 && m_hammerIndex < 7 ? m_hammerIndex : kDefaultHammerIndex;
    std::fprintf(file, "* POINTS_IN_1D * POINT_IN_TRIANGLE * MAT_POINTS *\n");
    // Indexes 0..9 give 1..10 points and index 10 gives 12; there is no index for 11 points.
    std::fprintf(file, "%10d %15d %15d\n", m_gaussIndex < 10 ? m_gaussIndex + 1 : 12, kHammerPoints[hammer],
                 m_matPoints);
    return 1;
}

// The two point counts treat an unknown number differently: POINTS_IN_1D falls back to 5 points,
// while POINT_IN_TRIANGLE keeps the rule the object already had.
int CAnalysisCalculationOptions::ReadIntegrationPoints(std::FILE* file) {
    try {
        std::string line = sectionio::NeedLine(file, "* POINTS_IN_1D *");
        int gauss = 1, hammer = 1, matPoints = 0;
        sectionio::ReadValues("* POINTS_IN_1D *", 2, 3, line, "%d%d%d", &gauss, &hammer, &matPoints);
        // The solver takes 5 points for a count it has no rule for.
        if (gauss >= 1 && gauss <= 10)
            m_gaussIndex = gauss - 1;
        else if (gauss == 12)
            m_gaussIndex = 10;
        else {
            // Index 4 stands for 5 points; counts such as 0, 11 or 13 end up here.
            m_gaussIndex = 4;
            sectionio::Told("POINTS_IN_1D " + std::to_string(gauss), "read as 5");
        }
        // -1 marks "not found" and also keeps the loop running until the first match: 12 gives
        // index 6, -3 gives index 1, and 5 matches nothing.
        int hammerIndex = -1;
        for (int i = 0; i < 7 && hammerIndex < 0; ++i)
            if (kHammerPoints[i] == hammer)
                hammerIndex = i;
        // The kept rule is reported as its point number, not its index. An index outside the table
        // is shown as 0 instead of being looked up.
        const int kept = m_hammerIndex >= 0 && m_hammerIndex < 7 ? kHammerPoints[m_hammerIndex] : 0;
        if (hammerIndex >= 0)
            m_hammerIndex = hammerIndex;
        else
            sectionio::TellKept("POINT_IN_TRIANGLE", hammer, kept);
        m_matPoints = matPoints;
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

// The last two thetas come from the caller because they are not members here; ReadICCG hands them
// back through its references in the same order.
int CAnalysisICCG::WriteICCG(std::FILE* file, double thetaNetwork, double thetaMotion) const {
    std::fprintf(file, "* ICCG_CONV * ACCEL_FACTOR * DIV_FACTOR * DIV_ITER * SOLVER * THETA * THETA_NETWORK * THETA_MOTION *\n");
    std::fprintf(file, "%10.7g %10.7g    %10.7g         %3d         %1d   %10.7g %10.7g %10.7g\n", m_iccgConv,
                 m_accelFactor, m_divFactor, m_divIter, m_solver, m_theta, thetaNetwork, thetaMotion);
    return 1;
}

// The whole line is parsed before the first assignment, so an error thrown by ReadValues leaves
// the members and both reference arguments as they were.
int CAnalysisICCG::ReadICCG(std::FILE* file, double& thetaNetwork, double& thetaMotion) {
    try {
        std::string line = sectionio::NeedLine(file, "* ICCG_CONV *");
        double conv = 0, accel = 0, divFactor = 0, theta = kDefaultTheta, network = 0.5, motion = 0.5;
        int divIter = 0, solver = 0;
        // The thetas an older line leaves out take their defaults, as one outside 0..1 does.
        sectionio::ReadValues("* ICCG_CONV *", 4, 8, line, "%lf%lf%lf%d%d%lf%lf%lf", &conv, &accel,
                                               &divFactor, &divIter, &solver, &theta, &network, &motion);
        m_iccgConv = conv;
        m_accelFactor = accel;
        m_divFactor = divFactor;
        m_divIter = divIter;
        m_solver = solver;
        m_theta = sectionio::InRangeOr(theta, 0.0, 1.0, kDefaultTheta, "THETA");
        thetaNetwork = sectionio::InRangeOr(network, 0.0, 1.0, 0.5, "THETA_NETWORK");
        thetaMotion = sectionio::InRangeOr(motion, 0.0, 1.0, 0.5, "THETA_MOTION");
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

void CAnalysisNonlinear::Reset() {
    m_nonLinear = 0;
    m_conv = 0.001;
    m_relaxation = 1.0;
    m_noIterations = 20;
    m_initOption = 0;
    m_iccgConvRatio = 0.0;
    m_checkB = 0.0;
}

int CAnalysisNonlinear::WriteNonlinear(std::FILE* file) const {
    std::fprintf(file, "* NON_LINERAR_CONV * RELAXATION * NO_ITERATIONS * INIT_OPTION * ICCG_CONV_RATIO *  CHECK_B *\n");
    // Tolerance and relaxation keep two significant digits: an m_conv of 0.00123 is written as
    // 0.0012 and comes back as that.
    std::fprintf(file, "     %5.2g             %6.2g          %3d          %1d         %6.3g              %6.3g\n",
                 m_conv, m_relaxation, m_noIterations, Flag(m_initOption), m_iccgConvRatio, m_checkB);
    return 1;
}

int CAnalysisNonlinear::ReadNonlinear(std::FILE* file) {
    // The odd spelling matches the title WriteNonlinear prints.
    const char* text = "* NON_LINERAR_CONV * ";
    try {
        std::string line = sectionio::NeedLine(file, text);
        double conv = 0, relaxation = 0, ratio = 0, checkB = 0;
        int iterations = 0, initOption = 0;
        // The first three values are required; INIT_OPTION, the ratio and CHECK_B are 0 when left
        // out.
        sectionio::ReadValues(text, 3, 6, line, "%lf%lf%d%d%lf%lf", &conv, &relaxation, &iterations, &initOption,
                              &ratio, &checkB);
        m_conv = conv;
        m_relaxation = relaxation;
        m_noIterations = iterations;
        // Any value but 0 resets to zero.
        m_initOption = initOption != 0 ? 1 : 0;
        // The raw number differs from the stored flag only when it is neither 0 nor 1, so 2 is
        // reported and 1 passes silently.
        if (initOption != m_initOption)
            sectionio::Told("INIT_OPTION " + std::to_string(initOption), "read as 1");
        m_iccgConvRatio = ratio;
        m_checkB = checkB;
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

} // namespace analysis
