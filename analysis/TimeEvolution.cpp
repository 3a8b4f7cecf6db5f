/*
 * Reads, writes and describes one time function record, in which m_option decides which fields
 * count and which lines follow in the file. WriteTimeEvolution and ReadTimeEvolution mirror each
 * other: a line with time id and option, then the block of that kind, so a change to one needs its
 * counterpart in the other. Table points are stored through SetPoint and hand-written lines
 * through AddLine, while a dynamic block is passed to the CTimeEvolutionDynamic the caller
 * supplies. ReadTimeEvolution catches a raised SectionError, shows its text and returns 0.
 */
#include "analysis/TimeEvolution.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "analysis/TimeEvolutionDynamic.h"
#include "analysis/HandWrittenFunction.h"
#include "platform/Platform.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <limits>

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {

std::string Format(const char* format, long long a, int b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Takes off the blank that WriteTimeEvolution puts before each hand-written line. A text of blanks
// alone becomes empty.
std::string TrimLeft(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return text.substr(i);
}

// One raw line of the file as the solver reads it: at most 200 characters, a longer line
// going on as the next one. Nothing when the file has ended.
std::optional<std::string> ReadFunctionLine(std::FILE* file) {
    std::string text;
    bool any = false;
    for (;;) {
        // Kept as an int, since EOF could not be told from a real character once cast to char.
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        any = true;
        if (c == '\n')
            return text;
        // The newline is tested first, so a line of exactly 200 characters comes back whole. With
        // 201 characters, the last one is pushed back and starts the next line; without ungetc it
        // would be lost.
        if (static_cast<int>(text.size()) == kHandWrittenMaxLineLength) {
            std::ungetc(c, file);
            return text;
        }
        text.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts as a line. Only a call that finds no character at
    // all reports the end of the file.
    if (!any)
        return std::nullopt;
    return text;
}

} // namespace

// The force rule allows 199 characters, one fewer than ReadFunctionLine takes, because the writer
// adds a blank in front: 199 + 1 = 200. A longer line would be split in two on reading.
std::string CheckHandWrittenLines(const std::vector<std::string>& lines) {
    return CheckFunctionLines(lines, HandWrittenRuleOf(HAND_WRITTEN_FORCE));
}

void CTimeEvolution::SetPoint(int row, double x, double y) {
    if (!m_pTable) {
        m_pTable.emplace();
        m_pTable->AllocateColumns(2);
    }
    m_pTable->SetRow(row, x, y);
}

// A negative index is ignored. An index past the end fills the gap with empty lines: index 3 on an
// empty list makes 4 lines, the first three empty.
void CTimeEvolution::AddLine(int index, const std::string& text) {
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_lines.size())
        m_lines.resize(static_cast<size_t>(index) + 1);
    m_lines[static_cast<size_t>(index)] = text;
}

// `number` counts from 0 and the label from 1: number 4 with time id 7 gives "  5. TABLE[7]" for a
// table. PSIM, springs, dampers and additional forces have no format here and keep the label they
// had.
void CTimeEvolution::UpdateLabel(int number) {
    const char* format = nullptr;
    switch (m_option) {
    case TIME_EVOLUTION_EQUATION: format = "%3lld. EQUATION[%d]"; break;
    case TIME_EVOLUTION_TABLE: format = "%3lld. TABLE[%d]"; break;
    case TIME_EVOLUTION_HARMONIC: format = "%3lld. SINUSOIDAL[%d]"; break;
    case TIME_EVOLUTION_DYNAMIC: format = "%3lld. DYNAMIC DEF.[%d]"; break;
    case TIME_EVOLUTION_HANDWRITTEN: format = "%3lld. HANDWRITTEN[%d]"; break;
    default: return;
    }
    // The number may be an id up to INT_MAX: one more does not fit an int.
    m_label = Format(format, static_cast<long long>(number) + 1, m_timeId);
}

std::string CTimeEvolution::GetKindText() const {
    switch (m_option) {
    case TIME_EVOLUTION_EQUATION: return "Equation";
    case TIME_EVOLUTION_TABLE: return "Table";
    case TIME_EVOLUTION_HARMONIC: return "Harmonic";
    case TIME_EVOLUTION_DYNAMIC: return "Dynamic definition";
    case TIME_EVOLUTION_PSIM: return "PSIM";
    case TIME_EVOLUTION_HANDWRITTEN: return "Handwritten";
    case TIME_EVOLUTION_SPRING_LINEAR:
    case TIME_EVOLUTION_SPRING_TABLE: return "Spring";
    case TIME_EVOLUTION_DAMPER_POLYNOMIAL:
    case TIME_EVOLUTION_DAMPER_POSITION:
    case TIME_EVOLUTION_DAMPER_VELOCITY: return "Damper";
    case TIME_EVOLUTION_ADDITIONAL_FORCE: return "Add. force";
    default: return {};
    }
}

std::string CTimeEvolution::GetDetailsText() const {
    switch (m_option) {
    case TIME_EVOLUTION_TABLE:
        // The table exists only after the first SetPoint, so a record without one shows 0 values.
        return "No. Values: " + std::to_string(m_pTable ? m_pTable->GetRowCount() : 0);
    case TIME_EVOLUTION_HANDWRITTEN:
    case TIME_EVOLUTION_ADDITIONAL_FORCE: return "No. Lines: " + std::to_string(GetLineCount());
    case TIME_EVOLUTION_SPRING_LINEAR: return "Linear force-position law.";
    case TIME_EVOLUTION_SPRING_TABLE: return "Nonlinear force-position law.";
    case TIME_EVOLUTION_DAMPER_POLYNOMIAL: return "Polynomial funct. of velocity.";
    case TIME_EVOLUTION_DAMPER_POSITION: return "Damper coeff. is position depend.";
    case TIME_EVOLUTION_DAMPER_VELOCITY: return "Damping force is velocity depend.";
    default: return {};
    }
}

// The option goes out before the block because the reader picks the block's layout by it. Kinds
// without a case of their own write just this first line. The result is 1 in every case.
int CTimeEvolution::WriteTimeEvolution(std::FILE* file, const CTimeEvolutionDynamic& dynamic,
                                       const std::vector<int>& forceMaterialIds) const {
    std::fprintf(file, "* TIME_ID *\tOPTION\t*\n");
    std::fprintf(file, "\t%5d     %5d\t \n", m_timeId, m_option);
    switch (m_option) {
    case TIME_EVOLUTION_EQUATION:
        std::fprintf(file, "*    C0    *     C1     *    C2    *    C3    *     C4    *    C5     *    C6    *\n");
        std::fprintf(file, "%14.8g %14.8g\t%14.8g %14.8g\t%14.8g %14.8g\t%14.8g\n", m_c[0], m_c[1], m_c[2],
                     m_c[3], m_c[4], m_c[5], m_c[6]);
        std::fprintf(file, "*  TEXP\t *  TCYCLE\t*    PHASE4   *\n");
        std::fprintf(file, "%14.8g %14.8g %14.8g\n", m_texp, m_tcycle, m_phase4);
        break;
    case TIME_EVOLUTION_TABLE: {
        const int rows = m_pTable ? m_pTable->GetRowCount() : 0;
        std::fprintf(file, "* NO_TIME_POINTS * CYCLE *\n");
        // A cycle that is not above 0 is left out, and the reader then takes 0, so "no cycle"
        // survives saving and loading.
        if (m_cycle > 0)
            std::fprintf(file, " %5d %14.8g\n", rows, m_cycle);
        else
            std::fprintf(file, " %5d\n", rows);
        std::fprintf(file, "*   TIME   *   VALUE    *\n");
        for (int i = 0; i < rows; ++i)
            std::fprintf(file, " %14.8g  %14.8g\n", m_pTable->GetValue(0, i), m_pTable->GetValue(1, i));
        break;
    }
    case TIME_EVOLUTION_HARMONIC:
        std::fprintf(file, "* AMPLITUDE * TCYCLE * PHASE *\n");
        std::fprintf(file, " %14.8g %14.8g %14.8g\n", m_amplitude, m_period, m_phase);
        break;
    case TIME_EVOLUTION_DYNAMIC:
        dynamic.WriteDynamic(file, forceMaterialIds);
        break;
    case TIME_EVOLUTION_HANDWRITTEN:
        std::fputs("* HANDWRITTEN FUNCTIONS *\n", file);
        for (const std::string& line : m_lines) {
            // This blank counts towards the 200 characters the reader takes per line, and TrimLeft
            // removes it again.
            std::fputc(' ', file);
            std::fputs(line.c_str(), file);
            std::fputc('\n', file);
        }
        break;
    default:
        break;
    }
    return 1;
}

int CTimeEvolution::ReadHandWrittenLines(std::FILE* file) {
    int stored = 0;
    while (stored < kHandWrittenMaxLines) {
        auto raw = ReadFunctionLine(file);
        if (!raw)
            return 0;
        // Only a star in the very first column marks a comment line. Such a line is skipped
        // without counting towards the 20.
        if (!raw->empty() && (*raw)[0] == '*')
            continue;
        std::string text = TrimLeft(*raw);
        // Files with Windows line ends leave a carriage return here when they are read in binary
        // mode.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        AddLine(stored, text);
        ++stored;
        // Cuts off lines left from earlier content: a record that held 5 lines and now reads 2
        // ends with 2.
        m_lines.resize(static_cast<size_t>(stored));
        if (text.find(";;") != std::string::npos)
            return 1;
    }
    return 1;
}

namespace {
// An OPTION the reader knows: another one would read no lines of its own, and the next
// time evolution's lines would be taken for something else.
bool KnownKind(int kind) {
    // A new TimeEvolutionKind must be added to this list too, or ReadTimeEvolution turns its
    // records away.
    switch (kind) {
    case TIME_EVOLUTION_EQUATION:
    case TIME_EVOLUTION_TABLE:
    case TIME_EVOLUTION_HARMONIC:
    case TIME_EVOLUTION_DYNAMIC:
    case TIME_EVOLUTION_PSIM:
    case TIME_EVOLUTION_HANDWRITTEN:
    case TIME_EVOLUTION_SPRING_LINEAR:
    case TIME_EVOLUTION_SPRING_TABLE:
    case TIME_EVOLUTION_DAMPER_POLYNOMIAL:
    case TIME_EVOLUTION_DAMPER_POSITION:
    case TIME_EVOLUTION_DAMPER_VELOCITY:
    case TIME_EVOLUTION_ADDITIONAL_FORCE: return true;
    default: return false;
    }
}
} // namespace

int CTimeEvolution::ReadTimeEvolution(std::FILE* file, CTimeEvolutionDynamic& dynamic,
                                      std::vector<int>& readForceMaterialIds) {
    try {
        std::string line = sectionio::NeedLine(file, "TYPE");
        int id = 0;
        int kind = 0;
        sectionio::NeedValues("TYPE", 2, line, "%d %d", &id, &kind);
        if (!KnownKind(kind))
            sectionio::Refuse("TYPE", sectionio::Why::OutOfRange,
                              "holds the kind " + std::to_string(kind) +
                                  ", which has no lines of its own: the lines after it could not be told apart");
        m_timeId = id;
        m_option = kind;
        // The time id also serves as the running number here, so a table with id 3 is labelled "
        // 4. TABLE[3]" until UpdateLabel is called with another number.
        UpdateLabel(m_timeId);

        switch (m_option) {
        case TIME_EVOLUTION_EQUATION: {
            const char* coefs = "EQUATION; COEFS.: Not enough parameters on line.";
            line = sectionio::NeedLine(file, coefs);
            // Values are read into locals and copied only afterwards, so a line that raises an
            // error leaves the members as they were. The other cases do the same.
            std::array<double, 7> c{};
            sectionio::NeedValues(coefs, 7, line, "%lf %lf %lf %lf %lf %lf %lf", &c[0], &c[1], &c[2], &c[3], &c[4],
                                  &c[5], &c[6]);
            m_c = c;
            const char* times = "EQUATION; TIME CONSTANTS: Not enough parameters on line.";
            line = sectionio::NeedLine(file, times);
            // PHASE4 may be missing from the line and is then 0.
            double texp = 0, tcycle = 0, phase4 = 0;
            sectionio::ReadValues(times, 2, 3, line, "%lf %lf %lf", &texp, &tcycle, &phase4);
            m_texp = texp;
            m_tcycle = tcycle;
            m_phase4 = phase4;
            break;
        }
        case TIME_EVOLUTION_TABLE: {
            const char* text = "TABLE: Not enough parameters on line.";
            line = sectionio::NeedLine(file, text);
            int count = 0;
            // Stays 0 when the line holds only the number of points, which is how the writer
            // stores a table without a cycle.
            double cycle = 0;
            sectionio::NeedValues(text, 1, line, "%d %lf", &count, &cycle);
            // No point for a count below 0; a CYCLE below 0 is not written back.
            count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "NO_TIME_POINTS");
            m_cycle = sectionio::InRangeOr(cycle, 0.0, std::numeric_limits<double>::max(), 0.0, "CYCLE");
            for (int i = 0; i < count; ++i) {
                line = sectionio::NeedLine(file, text);
                double t = 0, v = 0;
                sectionio::NeedValues(text, 2, line, "%lf %lf", &t, &v);
                SetPoint(i, t, v);
            }
            break;
        }
        case TIME_EVOLUTION_HARMONIC: {
            const char* text = "AC: Not enough parameters on line.";
            line = sectionio::NeedLine(file, text);
            double a = 0, p = 0, ph = 0;
            sectionio::NeedValues(text, 3, line, "%lf %lf %lf", &a, &p, &ph);
            m_amplitude = a;
            m_period = p;
            m_phase = ph;
            break;
        }
        case TIME_EVOLUTION_DYNAMIC:
            // A failed dynamic block is raised again here, so that it takes the same way out as
            // other errors and the caller gets 0.
            if (!dynamic.ReadDynamic(file, readForceMaterialIds))
                throw sectionio::SectionError{"DYNAMIC: Drop parse operation due to previous errors."};
            break;
        case TIME_EVOLUTION_HANDWRITTEN:
            if (!ReadHandWrittenLines(file))
                throw sectionio::SectionError{"HANDWRITTEN FUNCTIONS: End of file before the line ending with \";;\"."};
            break;
        // PSIM, spring, damper and additional force records end with their first line, as in the
        // default case of WriteTimeEvolution.
        default:
            break;
        }
        return 1;
    } catch (const sectionio::SectionError& error) {
        // Members set before the error keep their new values, so after a result of 0 the record
        // may be partly filled.
        sectionio::ShowSectionError("Error reading file: \n %s", error.text, platform::MB_ICONERROR);
        return 0;
    }
}
