#pragma once
// How the solver discretises and solves: calculation options, the ICCG solver and the
// nonlinear iteration, with their lines of the solver input file.

#include <cstdio>

namespace analysis {

// PARALLEL_NO is written in ten columns right after another field: what those columns hold with
// a blank left before it.
inline constexpr int kParallelNoMin = -99999999;
inline constexpr int kParallelNoMax = 999999999;

class CAnalysisCalculationOptions {
public:
    CAnalysisCalculationOptions() { Reset(); }
    virtual ~CAnalysisCalculationOptions() = default;

    void Reset();
    // Tree-gauge and element-order lines.
    int ReadOptions(std::FILE* file);
    int WriteOptions(std::FILE* file) const;
    // Integration-points line.
    int ReadIntegrationPoints(std::FILE* file);
    int WriteIntegrationPoints(std::FILE* file) const;

    // POINT_IN_TRIANGLE values by Hammer index (-3 and 3 are two different rules).
    static constexpr int kHammerPoints[7] = {1, -3, 3, 4, 6, 7, 12};
    static constexpr int kDefaultHammerIndex = 5;

    int m_gaussIndex = 2;  // 0..9 for 1..10 points, 10 for 12 points
    int m_hammerIndex = 5; // into kHammerPoints
    int m_matPoints = 1;
    int m_treeGauge = 0; // TREE_GAUGE + 1
    int m_nodeOrder = 0; // NODE_ORDER - 1
    int m_edgeOrder = 0; // EDGE_ORDER - 1
    int m_metric = 0;
    int m_regularization = 0;
    int m_scaling = 0;
    int m_renumbering = 0;
    int m_lineSearch = 0;
    int m_quadTri = 0;
    int m_calcInductance = 0;
    int m_thinElement = 0;
    int m_parallelNo = 1;
    int m_parallelOption = 0;
};

class CAnalysisICCG {
public:
    virtual ~CAnalysisICCG() = default;

    void Reset() { *this = CAnalysisICCG(); }
    // The ICCG line also carries the theta of the circuit network and of the motions.
    int ReadICCG(std::FILE* file, double& thetaNetwork, double& thetaMotion);
    int WriteICCG(std::FILE* file, double thetaNetwork, double thetaMotion) const;

    int m_solver = 0;
    double m_iccgConv = 1e-6;
    double m_accelFactor = 1.02;
    int m_divIter = 10;
    double m_divFactor = 10.0;
    double m_theta = 0.6666667;
};

class CAnalysisNonlinear {
public:
    CAnalysisNonlinear() { Reset(); }
    virtual ~CAnalysisNonlinear() = default;

    void Reset();
    int ReadNonlinear(std::FILE* file);
    int WriteNonlinear(std::FILE* file) const;

    int m_nonLinear = 0; // carried by the simulation section
    double m_conv = 0.001;
    double m_relaxation = 1.0;
    int m_noIterations = 20;
    int m_initOption = 0;
    double m_iccgConvRatio = 0.0;
    double m_checkB = 0.0;
};

} // namespace analysis
