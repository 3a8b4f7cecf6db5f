/*
 * Writes and reads the text block that holds the equation of motion of a moving part, and checks
 * before a save that the block can be read back. WriteDynamic and ReadDynamic go through the same
 * lines in the same order: fixed values, three counts, then springs, dampers, hand-written forces
 * and the material ids, so a change to one needs the same change in the other. CheckBeforeSave has
 * to come before WriteDynamic, which writes the records as held. A bad line throws inside
 * ReadDynamic and reaches the caller as a result of 0.
 */
#include "analysis/TimeEvolutionDynamic.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <climits>
#include <cstdio>

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {

// A record without a table counts as one with no rows, the same rule WritePoints uses for the
// count, so count and rows agree.
void WriteTableRows(std::FILE* file, const CTimeEvolution& record) {
    const int rows = record.m_pTable ? record.m_pTable->GetRowCount() : 0;
    for (int i = 0; i < rows; ++i)
        std::fprintf(file, "%19.14lf    %19.14lf\n", record.m_pTable->GetValue(0, i),
                     record.m_pTable->GetValue(1, i));
}

// A point table of a spring or damper: its count, the heading of its two columns, its rows.
void WritePoints(std::FILE* file, const CTimeEvolution& record, const char* columnsHeading) {
    std::fprintf(file, "* NO_POINTS *\n");
    std::fprintf(file, "      %5d\n", record.m_pTable ? record.m_pTable->GetRowCount() : 0);
    std::fputs(columnsHeading, file);
    WriteTableRows(file, record);
}

// Takes back what WritePoints wrote: a count line, then one line for each point with x and y. The
// two texts tell the user where the block was short, one for the count and one for the points.
void ReadPoints(std::FILE* file, CTimeEvolution& record, const char* countText, const char* pointText) {
    std::string line = sectionio::NeedLine(file, countText);
    int count = 0;
    sectionio::NeedValues(countText, 1, line, "%d", &count);
    // A negative count is taken as 0: -2 reads no point lines, and the next line read belongs to
    // whatever follows the table.
    count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "NO_POINTS");
    for (int j = 0; j < count; ++j) {
        line = sectionio::NeedLine(file, pointText);
        double x = 0, y = 0;
        sectionio::NeedValues(pointText, 2, line, "%lf %lf", &x, &y);
        record.SetPoint(j, x, y);
    }
}

// The line "type lower upper" that starts a spring or damper, as a new record of `list`: its kind
// `firstOption` + type (type 0 to `lastType`) and its range in m_c[0] and m_c[1].
CTimeEvolution& ReadRangeLine(std::FILE* file, std::vector<CTimeEvolution>& list, const char* text, int lastType,
                              int firstOption) {
    // The record joins the list first and is filled in place. The returned reference holds only
    // until the next record is added, because the vector may then move its elements; the callers
    // finish with it inside one loop pass.
    CTimeEvolution& record = list.emplace_back();
    std::string line = sectionio::NeedLine(file, text);
    int type = 0;
    double lower = 0, upper = 0;
    sectionio::NeedValues(text, 3, line, "%d %lf %lf", &type, &lower, &upper);
    // A type without lines of its own would take the next record's lines for its own.
    sectionio::NeedInRange(type, 0, lastType, text);
    // With the spring kinds 311 and 312, type 0 gives 311 and type 1 gives 312; WriteDynamic
    // subtracts the same base to get the type back.
    record.m_option = firstOption + type;
    record.m_c[0] = lower;
    record.m_c[1] = upper;
    return record;
}

} // namespace

void CTimeEvolutionDynamic::Reset() {
    *this = CTimeEvolutionDynamic();
}

// WriteDynamic takes both the id count and the id line from this list, which keeps the two in
// step.
std::vector<int> CTimeEvolutionDynamic::WrittenMaterialIds(const std::vector<int>& forceMaterialIds) const {
    return m_forceType != 0 ? std::vector<int>{} : forceMaterialIds;
}

std::string CTimeEvolutionDynamic::SaveWarning(const std::vector<int>& forceMaterialIds) const {
    if (m_forceType != 0 || !forceMaterialIds.empty())
        return {};
    return "Dynamic motion: no material is marked for the force computation.";
}

// Returns the first reason found, looking at the hand-written forces, then the springs, then the
// dampers, with numbers counted from 1 for the user. The material ids have no influence on the
// result.
std::string CTimeEvolutionDynamic::CheckBeforeSave(const std::vector<int>&) const {
    for (size_t i = 0; i < m_forces.size(); ++i) {
        const std::string reason = CheckHandWrittenLines(m_forces[i].m_lines);
        if (!reason.empty())
            return "Additional force " + std::to_string(i + 1) + " of the dynamic motion: " + reason;
    }
    for (size_t i = 0; i < m_springs.size(); ++i) {
        // The kind decides which lines follow the range line. Another kind would be written as a
        // type with no lines after it, which ReadRangeLine refuses: a kind of 0 would go out as
        // -311.
        const int kind = m_springs[i].m_option;
        if (kind != TIME_EVOLUTION_SPRING_LINEAR && kind != TIME_EVOLUTION_SPRING_TABLE)
            return "Spring " + std::to_string(i + 1) + " of the dynamic motion has no valid type.";
    }
    for (size_t i = 0; i < m_dampers.size(); ++i) {
        const int kind = m_dampers[i].m_option;
        // The range test relies on the three damper kinds being consecutive numbers, as do the
        // subtraction in WriteDynamic and the addition in ReadRangeLine.
        if (kind < TIME_EVOLUTION_DAMPER_POLYNOMIAL || kind > TIME_EVOLUTION_DAMPER_VELOCITY)
            return "Damper " + std::to_string(i + 1) + " of the dynamic motion has no valid type.";
    }
    return {};
}

// Each group starts with a heading line beginning with "*", which reads back as a comment. The
// data is found by the order of the values, not by the names in the heading.
int CTimeEvolutionDynamic::WriteDynamic(std::FILE* file, const std::vector<int>& forceMaterialIds) const {
    std::fprintf(file, "* INITIAL_POSITION * INITIAL_VELOCITY * POSIITON_ERROR * PSIM_ID * PSIM_FORCE * PSIM_POSITION *\n");
    std::fprintf(file, "%19.14lf %19.14lf %19.14lf %10d %10d %10d\n", m_initialPosition, m_initialVelocity,
                 m_positionError, m_psimId, m_psimForce, m_psimPosition);
    std::fprintf(file, "* LOWER_LIMIT * UPPER_LIMIT * LOWER_REFLECTION * UPPER_REFLECTION *\n");
    std::fprintf(file, "%19.14lf %19.14lf %19.14lf %19.14lf\n", m_lowerLimit, m_upperLimit, m_lowerReflection,
                 m_upperReflection);
    std::fprintf(file, "* MASS * CONST_FORCE * STATIC_FRICTION * TIME_CONST_FORCE *\n");
    // The fourth value appears only when the id is not 0. ReadDynamic starts its id at 0, so a
    // line with three values comes back as id 0, the same state that left the column out.
    if (m_constForceTimeId != 0)
        std::fprintf(file, "%19.14lf %19.14lf %19.14lf   %5d\n", m_mass, m_constForce, m_staticFriction,
                     m_constForceTimeId);
    else
        std::fprintf(file, "%19.14lf %19.14lf %19.14lf\n", m_mass, m_constForce, m_staticFriction);
    std::fprintf(file, "* SPRINGS * DAMPERS * ADDITIONAL FORCE AS HANDWRITTEN FUNCTIONS *\n");
    std::fprintf(file, "  %5d    %5d    %5d\n", static_cast<int>(m_springs.size()),
                 static_cast<int>(m_dampers.size()), static_cast<int>(m_forces.size()));

    for (const CTimeEvolution& spring : m_springs) {
        std::fprintf(file, "* SPRING_TYPE * LOWER_RANGE * UPPER_RANGE *\n");
        std::fprintf(file, "      %5d      %19.14lf    %19.14lf\n", spring.m_option - TIME_EVOLUTION_SPRING_LINEAR,
                     spring.m_c[0], spring.m_c[1]);
        // Slots 0 and 1 of m_c hold the range, so the spring constant and the equilibrium position
        // sit in 2 and 3.
        if (spring.m_option == TIME_EVOLUTION_SPRING_LINEAR) {
            std::fprintf(file, "* SPRING_CONST * EQUIL_POSITION *\n");
            std::fprintf(file, "    %19.14lf      %19.14lf\n", spring.m_c[2], spring.m_c[3]);
        } else if (spring.m_option == TIME_EVOLUTION_SPRING_TABLE) {
            WritePoints(file, spring, "* POSITION * FORCE *\n");
        }
    }
    for (const CTimeEvolution& damper : m_dampers) {
        std::fprintf(file, "* DAMPER_TYPE * LOWER_RANGE * UPPER_RANGE *\n");
        std::fprintf(file, "     %5d      %19.14lf      %19.14lf\n", damper.m_option - TIME_EVOLUTION_DAMPER_POLYNOMIAL,
                     damper.m_c[0], damper.m_c[1]);
        if (damper.m_option == TIME_EVOLUTION_DAMPER_POLYNOMIAL) {
            std::fprintf(file, "*    C0    *    C1    *    C2    *    C3    *\n");
            std::fprintf(file, "    %19.14lf   %19.14lf    %19.14lf    %19.14lf\n", damper.m_c[2], damper.m_c[3],
                         damper.m_c[4], damper.m_c[5]);
        } else if (damper.m_option == TIME_EVOLUTION_DAMPER_POSITION) {
            WritePoints(file, damper, "* POSITION * C1 *\n");
        } else if (damper.m_option == TIME_EVOLUTION_DAMPER_VELOCITY) {
            WritePoints(file, damper, "* VELOCITY * FORCE *\n");
        }
    }
    // One heading serves all forces. Where one force ends and the next starts is known from the
    // line ending with ";;" that ReadDynamic requires of each.
    if (!m_forces.empty()) {
        std::fputs("* HANDWRITTEN ADDITIONAL FORCE *\n", file);
        // Lines as held: one beginning with "*" would read back as a comment, and is refused
        // before the save (CheckBeforeSave).
        for (const CTimeEvolution& force : m_forces)
            for (const std::string& line : force.m_lines) {
                std::fputs(line.c_str(), file);
                std::fputc('\n', file);
            }
    }

    const std::vector<int> ids = WrittenMaterialIds(forceMaterialIds);
    std::fprintf(file, "* FORCE_TYPE   *  REGION_FACTOR  *  NO_MAT_IDS *\n");
    // As held, also 0 without ids: the solver then takes the force of no material, not of the
    // predefined ones.
    const int forceType = m_forceType != 0 ? 1 : 0;
    // The region factor goes out with 7 decimals, unlike the 14 of the other real values in the
    // block: 0.123456789 is written as 0.1234568.
    std::fprintf(file, "    %3d            %10.7lf      %4d\n", forceType, m_regionFactor,
                 static_cast<int>(ids.size()));
    // Without ids neither heading nor id line is written, and the reader looks for an id line only
    // when the count is above 0.
    if (!ids.empty()) {
        std::fprintf(file, "* MAT_IDS *\n");
        for (int id : ids)
            std::fprintf(file, "%3d ", id);
        std::fprintf(file, "\n");
    }
    return 1;
}

// The counts read here, not the list sizes, drive the loops, because the lists are appended to and
// may already hold records. Nothing is rolled back on failure: values and records taken before the
// bad line stay, so the caller must treat the object as partly filled when the result is 0.
int CTimeEvolutionDynamic::ReadDynamic(std::FILE* file, std::vector<int>& forceMaterialIds) {
    try {
        {
            const char* text = "DYNAMIC MOTION:  [* INITIAL_POSITION ...] Not enough parameters on line";
            std::string line = sectionio::NeedLine(file, text);
            double p = 0, v = 0, e = 0;
            int id = 0, force = 0, position = 0;
            // Values land in locals that start at 0 and move to the members afterwards, so a line
            // that is refused leaves the members it would set as they were.
            sectionio::ReadValues(text, 2, 6, line, "%lf %lf %lf %d %d %d", &p, &v, &e, &id, &force, &position);
            m_initialPosition = p;
            m_initialVelocity = v;
            m_positionError = e;
            m_psimId = id;
            m_psimForce = force;
            m_psimPosition = position;
        }
        {
            const char* text = "DYNAMIC MOTION: [* LOWER_LIMIT...] Not enough parameters on line";
            std::string line = sectionio::NeedLine(file, text);
            double a = 0, b = 0, c = 0, d = 0;
            sectionio::ReadValues(text, 2, 4, line, "%lf %lf %lf %lf", &a, &b, &c, &d);
            m_lowerLimit = a;
            m_upperLimit = b;
            m_lowerReflection = c;
            m_upperReflection = d;
        }
        {
            const char* text = "DYNAMIC MOTION: [* MASS...] Not enough parameters on line";
            std::string line = sectionio::NeedLine(file, text);
            double a = 0, b = 0, c = 0;
            int id = 0;
            sectionio::ReadValues(text, 2, 3, line, "%lf %lf %lf %d", &a, &b, &c, &id);
            m_mass = a;
            m_constForce = b;
            m_staticFriction = c;
            m_constForceTimeId = id;
        }
        {
            const char* text = "DYNAMIC MOTION: [* SPRINGS...] Not enough parameters on line";
            std::string line = sectionio::NeedLine(file, text);
            int s = 0, d = 0, f = 0;
            sectionio::ReadValues(text, 2, 3, line, "%d %d %d", &s, &d, &f);
            // The solver reads no record for a count below 0.
            m_springCountRead = sectionio::InRangeOr(s, 0, INT_MAX, 0, "SPRINGS");
            m_damperCountRead = sectionio::InRangeOr(d, 0, INT_MAX, 0, "DAMPERS");
            m_forceCountRead = sectionio::InRangeOr(f, 0, INT_MAX, 0, "ADDITIONAL FORCE");
        }

        for (int i = 0; i < m_springCountRead; ++i) {
            const char* text = "DYNAMIC MOTION: SPRINGS";
            CTimeEvolution& spring = ReadRangeLine(file, m_springs, text, 1, TIME_EVOLUTION_SPRING_LINEAR);
            if (spring.m_option == TIME_EVOLUTION_SPRING_LINEAR) {
                const std::string line = sectionio::NeedLine(file, text);
                double k = 0, x0 = 0;
                sectionio::ReadValues(text, 0, 2, line, "%lf %lf", &k, &x0);
                spring.m_c[2] = k;
                spring.m_c[3] = x0;
            } else {
                const char* table = "DYNAMIC MOTION: SPRINGS: TABLE: Not enough parameters on line.";
                ReadPoints(file, spring, table, table);
            }
        }

        for (int i = 0; i < m_damperCountRead; ++i) {
            const char* text = "DYNAMIC MOTION: DAMPERS:  Not enough parameters on line.";
            CTimeEvolution& damper = ReadRangeLine(file, m_dampers, text, 2, TIME_EVOLUTION_DAMPER_POLYNOMIAL);
            if (damper.m_option == TIME_EVOLUTION_DAMPER_POLYNOMIAL) {
                const std::string line = sectionio::NeedLine(file, text);
                double c[4] = {0, 0, 0, 0};
                sectionio::NeedValues(text, 4, line, "%lf %lf %lf %lf", &c[0], &c[1], &c[2], &c[3]);
                // Index 2 + k skips the two range slots: C0 lands in m_c[2] and C3 in m_c[5],
                // where WriteDynamic looks for them.
                for (int k = 0; k < 4; ++k)
                    damper.m_c[static_cast<size_t>(2 + k)] = c[k];
            } else {
                ReadPoints(file, damper, text, "DYNAMIC MOTION: DAMPERS: TABLE:  Not enough parameters on line.");
            }
        }

        for (int i = 0; i < m_forceCountRead; ++i) {
            m_forces.push_back(CTimeEvolution());
            CTimeEvolution& force = m_forces.back();
            force.m_option = TIME_EVOLUTION_ADDITIONAL_FORCE;
            // Thrown rather than returned, so that this failure shows its message through the same
            // handler as a short line.
            if (!force.ReadHandWrittenLines(file))
                throw sectionio::SectionError{"DYNAMIC MOTION: ADDITIONAL FORCE: End of file before the line ending with \";;\"."};
            force.UpdateLabel(i);
        }

        const char* matText = "DYNAMIC MOTION: MAT IDS.:  Not enough parameters on line.";
        std::string line = sectionio::NeedLine(file, matText);
        int forceType = 0, count = 0;
        double factor = 0;
        sectionio::NeedValues(matText, 1, line, "%d %lf %d", &forceType, &factor, &count);
        m_regionFactor = factor;
        // Ids mean the marked materials; without them FORCE_TYPE says which, so that a 0 written
        // without ids comes back as 0. The solver takes any other FORCE_TYPE by the ids alone.
        m_forceType = forceType == 0 || count != 0 ? 0 : 1;
        // FORCE_TYPE 1 with 3 ids has become 0 and 2 without ids has become 1, and both are
        // reported here; 0 without ids stays 0 and passes silently.
        if (forceType != m_forceType)
            sectionio::Told("FORCE_TYPE " + std::to_string(forceType), "read as " + std::to_string(m_forceType));
        count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "NO_MAT_IDS");
        // Whatever FORCE_TYPE says, a stated id line is consumed so that the next section
        // starts where it should.
        if (count > 0) {
            m_matIdCount = count;
            const std::vector<int> ids =
                sectionio::ReadIntList(file, count, "DYNAMIC MOTION: MATERIAL LIST:  Not enough parameters on line.");
            forceMaterialIds.insert(forceMaterialIds.end(), ids.begin(), ids.end());
        }
        return 1;
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading input file :\n %s", error.text, platform::MB_OK);
        return 0;
    }
}
