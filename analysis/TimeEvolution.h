#pragma once
// A time function f(t) that sources, circuits and motions refer to by its time id; the same
// record holds the springs, dampers and additional forces of the dynamic motion definition.

#include "common/Table.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class CTimeEvolutionDynamic;

enum TimeEvolutionKind : int {
    TIME_EVOLUTION_EQUATION = 0,
    TIME_EVOLUTION_TABLE = 1,
    TIME_EVOLUTION_HARMONIC = 2,
    TIME_EVOLUTION_DYNAMIC = 3,
    TIME_EVOLUTION_PSIM = 4,
    TIME_EVOLUTION_HANDWRITTEN = 11,
    TIME_EVOLUTION_SPRING_LINEAR = 311,
    TIME_EVOLUTION_SPRING_TABLE = 312,
    TIME_EVOLUTION_DAMPER_POLYNOMIAL = 321,
    TIME_EVOLUTION_DAMPER_POSITION = 322,
    TIME_EVOLUTION_DAMPER_VELOCITY = 323,
    TIME_EVOLUTION_ADDITIONAL_FORCE = 331,
};

// The solver takes at most this many lines per hand-written function, each at most this long.
constexpr int kHandWrittenMaxLines = 20;
constexpr int kHandWrittenMaxLineLength = 200;

// Why these hand-written lines could not be read back as one function (they must end with the
// first line holding ";;", keep within the line limits and not begin with "*"); empty when fine.
std::string CheckHandWrittenLines(const std::vector<std::string>& lines);

class CTimeEvolution {
public:
    CTimeEvolution() = default;
    virtual ~CTimeEvolution() = default;
    CTimeEvolution(const CTimeEvolution&) = default;
    CTimeEvolution& operator=(const CTimeEvolution&) = default;
    CTimeEvolution(CTimeEvolution&&) = default;
    CTimeEvolution& operator=(CTimeEvolution&&) = default;

    // Stores a point of the table, creating the table on first use.
    void SetPoint(int row, double x, double y);
    // Stores a copy of the text as line `index`; the lines before it must exist.
    void AddLine(int index, const std::string& text);
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    void UpdateLabel(int number);
    std::string GetKindText() const;
    std::string GetDetailsText() const;

    // One block of the time-evolution section. `dynamic` is the document's dynamic motion
    // definition (kind 3) and `forceMaterialIds` the ids of the volume materials whose force
    // drives it. Read returns 1, or 0 after showing its message; the ids of the materials
    // named by a dynamic block are appended to `readForceMaterialIds`.
    int ReadTimeEvolution(std::FILE* file, CTimeEvolutionDynamic& dynamic,
                          std::vector<int>& readForceMaterialIds);
    int WriteTimeEvolution(std::FILE* file, const CTimeEvolutionDynamic& dynamic,
                           const std::vector<int>& forceMaterialIds) const;
    // Lines up to and including the first holding ";;", at most 20; returns 0 when the file
    // ends inside the function (nothing is made up).
    int ReadHandWrittenLines(std::FILE* file);

    std::string m_label = "EQUATION";
    int m_option = TIME_EVOLUTION_EQUATION;
    std::array<double, 7> m_c{1.0, 0, 0, 0, 0, 0, 0};
    double m_texp = 0.0;
    double m_tcycle = 0.0;
    double m_phase4 = 0.0;
    std::optional<CTable> m_pTable; // points of kind 1 and of the table laws; copied with the record
    double m_amplitude = 1.0;
    double m_period = 0.02;
    double m_phase = 0.0;
    std::vector<std::string> m_lines; // hand-written lines of kinds 11 and 331, stored unchanged
    double m_cycle = 0.0;
    int m_timeId = -1;
};
