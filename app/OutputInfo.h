#pragma once
// What the output information dialog shows of the solver's convergence history, and its
// comma-separated save.

#include "results/PostOutputData.h"

#include <cstdio>
#include <string>
#include <vector>

struct ConvergenceTotals {
    int iccgIterations = 0;
    int nonlinearIterations = 0;
    int iccgNotConverged = 0;      // steps whose ICCG flag is 0
    int nonlinearNotConverged = 0; // steps whose nonlinear flag is 0
};

ConvergenceTotals CountConvergence(const postProcessor::CConvergenceData& data);

// One row per step: step number, ICCG and nonlinear iterations, "Y" or "N" twice.
std::vector<std::vector<std::string>> ConvergenceRows(const postProcessor::CConvergenceData& data);

// The file layout; the stream stays open. False when a write failed.
bool WriteConvergenceCsv(const postProcessor::CConvergenceData& data, std::FILE* stream);

// Asks for a file name, writes the file and reports a failure; true when the file was written.
bool SaveConvergenceCsv(const postProcessor::CConvergenceData& data);

inline constexpr const char* kConvergenceOpenFailText = "Couldn't open output_convergence file.";
inline constexpr const char* kConvergenceWriteFailText = "Couldn't write output_convergence file.";
