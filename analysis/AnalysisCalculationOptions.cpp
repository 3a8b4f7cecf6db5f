#include "analysis/AnalysisCalculationOptions.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cstdio>

namespace analysis {

namespace {
constexpr double kDefaultTheta = 0.6666667;

int Flag(int value) { return value != 0 ? 1 : 0; }

bool InUnitRange(double value) { return value >= 0.0 && value <= 1.0; }

int Fail(const sectionio::SectionError& error) {
    sectionio::ShowSectionError("Error reading data file: %s", error.text, platform::MB_ICONERROR);
    return 0;
}
} // namespace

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
    std::fprintf(file, "%5d %15d %15d %10d %15d\n", m_treeGauge - 1, Flag(m_regularization),
                 m_renumbering ? -1 : 0, m_scaling ? -1 : 0, Flag(m_lineSearch));
    std::fprintf(file, "* NODE_ORDER * EDGE_ORDER *  METRIC_MOD * QUAD_TRI * CALC_IND *  THIN_ELEM * PARALLEL_NO * PARALLEL_OPTION *\n");
    std::fprintf(file, "%10d%10d%10d%10d%10d%10d%10d%10d\n", m_nodeOrder ? 2 : 1, m_edgeOrder ? 2 : 1, Flag(m_metric),
                 Flag(m_quadTri), Flag(m_calcInductance), Flag(m_thinElement), m_parallelNo,
                 Flag(m_parallelOption));
    return 1;
}

int CAnalysisCalculationOptions::ReadOptions(std::FILE* file) {
    try {
        std::string line = sectionio::NeedLine(file, "* TREE_GAUGE *");
        int tree = 0, regularization = 0, renumbering = 0, scaling = 0, lineSearch = 0;
        if (ScanLine(line.c_str(), "%d %d %d %d %d", &tree, &regularization, &renumbering, &scaling,
                        &lineSearch) < sectionio::ValuesNeeded(1, 5))
            throw sectionio::SectionError{"* TREE_GAUGE *"};
        // Out of range is damage, not "keep what was there": the save would write another value.
        m_treeGauge = sectionio::NeedInRange(tree, -1, 3, "* TREE_GAUGE *") + 1;
        if (regularization != 0 && regularization != 1)
            throw sectionio::SectionError{"* REGULARIZATION *"};
        m_regularization = regularization;
        if (renumbering != 0 && renumbering != -1)
            throw sectionio::SectionError{"* RENUMBERING *"};
        m_renumbering = renumbering == -1 ? 1 : 0;
        if (scaling != 0 && scaling != -1)
            throw sectionio::SectionError{"* SCALING *"};
        m_scaling = scaling == -1 ? 1 : 0;
        if (lineSearch != 0 && lineSearch != 1)
            throw sectionio::SectionError{"* LINE_SEARCH *"};
        m_lineSearch = lineSearch;

        line = sectionio::NeedLine(file, "* ORDER_OF_SHAPE_FUNCTIONS *");
        int node = 1, edge = 1, metric = 0, quadTri = 0, calcInd = 0, thin = 0, parallelNo = 0, parallelOption = 0;
        const char* orderText = "* ORDER_OF_SHAPE_FUNCTIONS *";
        if (ScanLine(line.c_str(), "%d %d %d %d %d %d %d %d", &node, &edge, &metric, &quadTri, &calcInd, &thin,
                        &parallelNo, &parallelOption) < sectionio::ValuesNeeded(1, 8))
            throw sectionio::SectionError{orderText};
        // The field before it leaves no blank: a longer number would be written against it.
        if (parallelNo < kParallelNoMin || parallelNo > kParallelNoMax)
            throw sectionio::SectionError{"* PARALLEL_NO *"};
        m_nodeOrder = sectionio::NeedInRange(node, 1, 2, orderText) - 1;
        m_edgeOrder = sectionio::NeedInRange(edge, 1, 2, orderText) - 1;
        m_metric = sectionio::NeedFlag(metric, "* METRIC_MOD *");
        m_quadTri = sectionio::NeedFlag(quadTri, "* QUAD_TRI *");
        m_calcInductance = sectionio::NeedFlag(calcInd, "* CALC_IND *");
        m_thinElement = sectionio::NeedFlag(thin, "* THIN_ELEM *");
        m_parallelOption = sectionio::NeedFlag(parallelOption, "* PARALLEL_OPTION *");
        m_parallelNo = parallelNo == 0 ? 1 : parallelNo;
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

int CAnalysisCalculationOptions::WriteIntegrationPoints(std::FILE* file) const {
    // A corrupt index must not read outside the table: fall back to the default rule.
    const int hammer = m_hammerIndex >= 0 && m_hammerIndex < 7 ? m_hammerIndex : kDefaultHammerIndex;
    std::fprintf(file, "* POINTS_IN_1D * POINT_IN_TRIANGLE * MAT_POINTS *\n");
    std::fprintf(file, "%10d %15d %15d\n", m_gaussIndex < 10 ? m_gaussIndex + 1 : 12, kHammerPoints[hammer],
                 m_matPoints);
    return 1;
}

int CAnalysisCalculationOptions::ReadIntegrationPoints(std::FILE* file) {
    try {
        std::string line = sectionio::NeedLine(file, "* POINTS_IN_1D *");
        int gauss = 1, hammer = 1, matPoints = 0;
        if (ScanLine(line.c_str(), "%d%d%d", &gauss, &hammer, &matPoints) < sectionio::ValuesNeeded(2, 3))
            throw sectionio::SectionError{"* POINTS_IN_1D *"};
        // A count the rules do not know is damage: a default in its place would be saved.
        if (gauss >= 1 && gauss <= 10)
            m_gaussIndex = gauss - 1;
        else if (gauss == 12)
            m_gaussIndex = 10;
        else
            throw sectionio::SectionError{"* POINTS_IN_1D *"};
        int hammerIndex = -1;
        for (int i = 0; i < 7; ++i)
            if (kHammerPoints[i] == hammer)
                hammerIndex = i;
        if (hammerIndex < 0)
            throw sectionio::SectionError{"* POINT_IN_TRIANGLE *"};
        m_hammerIndex = hammerIndex;
        m_matPoints = matPoints;
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

int CAnalysisICCG::WriteICCG(std::FILE* file, double thetaNetwork, double thetaMotion) const {
    std::fprintf(file, "* ICCG_CONV * ACCEL_FACTOR * DIV_FACTOR * DIV_ITER * SOLVER * THETA * THETA_NETWORK * THETA_MOTION *\n");
    std::fprintf(file, "%10.7g %10.7g    %10.7g         %3d         %1d   %10.7g %10.7g %10.7g\n", m_iccgConv,
                 m_accelFactor, m_divFactor, m_divIter, m_solver, m_theta, thetaNetwork, thetaMotion);
    return 1;
}

int CAnalysisICCG::ReadICCG(std::FILE* file, double& thetaNetwork, double& thetaMotion) {
    try {
        std::string line = sectionio::NeedLine(file, "* ICCG_CONV *");
        double conv = 0, accel = 0, divFactor = 0, theta = kDefaultTheta, network = 0.5, motion = 0.5;
        int divIter = 0, solver = 0;
        // The thetas an older line leaves out take their defaults; one written outside 0..1 is damage.
        const int read = ScanLine(line.c_str(), "%lf%lf%lf%d%d%lf%lf%lf", &conv, &accel, &divFactor, &divIter,
                                  &solver, &theta, &network, &motion);
        if (read < sectionio::ValuesNeeded(4, 8))
            throw sectionio::SectionError{"* ICCG_CONV *"};
        if (!InUnitRange(theta))
            throw sectionio::SectionError{"* THETA *"};
        if (!InUnitRange(network))
            throw sectionio::SectionError{"* THETA_NETWORK *"};
        if (!InUnitRange(motion))
            throw sectionio::SectionError{"* THETA_MOTION *"};
        m_iccgConv = conv;
        m_accelFactor = accel;
        m_divFactor = divFactor;
        m_divIter = divIter;
        m_solver = solver;
        m_theta = theta;
        thetaMotion = motion;
        thetaNetwork = network;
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
    std::fprintf(file, "     %5.2g             %6.2g          %3d          %1d         %6.3g              %6.3g\n",
                 m_conv, m_relaxation, m_noIterations, Flag(m_initOption), m_iccgConvRatio, m_checkB);
    return 1;
}

int CAnalysisNonlinear::ReadNonlinear(std::FILE* file) {
    const char* text = "* NON_LINERAR_CONV * ";
    try {
        std::string line = sectionio::NeedLine(file, text);
        double conv = 0, relaxation = 0, ratio = 0, checkB = 0;
        int iterations = 0, initOption = 0;
        if (ScanLine(line.c_str(), "%lf%lf%d%d%lf%lf", &conv, &relaxation, &iterations, &initOption, &ratio,
                        &checkB) < sectionio::ValuesNeeded(3, 6))
            throw sectionio::SectionError{text};
        m_conv = conv;
        m_relaxation = relaxation;
        m_noIterations = iterations;
        m_initOption = sectionio::NeedFlag(initOption, "* INIT_OPTION *");
        m_iccgConvRatio = ratio;
        m_checkB = checkB;
        return 1;
    } catch (const sectionio::SectionError& error) {
        return Fail(error);
    }
}

} // namespace analysis
