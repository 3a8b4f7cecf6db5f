/*
 * Writes and reads the far boundary condition, the two plane lists and the line list, then hands
 * the same file on to the cyclic member, whose section follows directly. Writer and reader depend
 * on the same order of lines: type, optional expansion line, judgement distance, planes, lines.
 * The distance belongs to the caller and only passes through. Parse failures inside this section
 * travel as SectionError to ReadBoundary, which shows the message and returns 0, while the cyclic
 * part reports its own.
 */
#include "meshsetup/ModelBoundary.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {
constexpr int kElectrostatic = 4;

// The count is written even when it is 0, because ReadPlanes always asks for it. The column title
// appears only when rows follow.
void WritePlanes(std::FILE* file, const char* title, const std::vector<CPlane>& planes) {
    std::fputs(title, file);
    std::fprintf(file, "%5d\n", static_cast<int>(planes.size()));
    if (planes.empty())
        return;
    std::fputs("*     CX        *       CY        *      CZ       *      C(m)   *\n", file);
    for (const CPlane& p : planes)
        std::fprintf(file, " %14.8g      %14.8g     %14.8g    %14.8g\n", p.m_cx, p.m_cy, p.m_cz, p.m_c);
}

// Rows are appended to the list without clearing it. A count of 0 adds nothing, while a negative
// count, or a row with fewer than four numbers, ends the reading of the section.
void ReadPlanes(std::FILE* file, const char* countError, const char* planeError, std::vector<CPlane>& planes) {
    std::string line = NeedLine(file, countError);
    int count = 0;
    if (ScanLine(line.c_str(), "%d", &count) < 1 || count < 0)
        throw SectionError{countError};
    for (int i = 0; i < count; ++i) {
        std::string row = NeedLine(file, planeError);
        CPlane p;
        if (ScanLine(row.c_str(), "%lf%lf%lf%lf", &p.m_cx, &p.m_cy, &p.m_cz, &p.m_c) < 4)
            throw SectionError{planeError};
        p.FormatText();
        planes.push_back(p);
    }
}
} // namespace

CModelBoundary::CModelBoundary() { Reset(); }

// The section reader only appends planes and lines, so emptying those lists is left to this
// method.
void CModelBoundary::Reset() {
    m_bn0Planes.clear();
    m_ht0Planes.clear();
    m_at0Lines.clear();
    m_farBoundaryType = FAR_DIRICHLET;
    m_noBeTerms = 3;
    m_beCenterX = m_beCenterY = m_beCenterZ = 1.0;
    m_showInMeshView = 0;
    m_cyclic.Reset();
}

// Not const, because writing the cyclic section brings that member's summary fields up to date
// from its sliding surfaces.
int CModelBoundary::WriteBoundary(std::FILE* file, double distanceJudge, double release) {
    std::fputs("* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n", file);
    std::fprintf(file, "    %2d\n", m_farBoundaryType);
    // The expansion line exists for this type only, and the reader decides by the same test
    // whether to ask for it.
    if (m_farBoundaryType == FAR_INFINITE) {
        std::fputs("* NO_BE_TERMS * BE_CENTER_X * BE_CENTER_Y * BE_CENTER_Z *\n", file);
        std::fprintf(file, "    %5d          %14.8g          %14.8g         %14.8g\n", m_noBeTerms, m_beCenterX,
                     m_beCenterY, m_beCenterZ);
    }
    std::fputs("* DISTANCE_JUDGE(m) * Distance for judgement (m)\n", file);
    std::fprintf(file, "    %14.8g\n", distanceJudge);
    WritePlanes(file, "* NO_BN0_PLANES *\n", m_bn0Planes);
    WritePlanes(file, "* NO_HT0_PLANES *\n", m_ht0Planes);
    std::fputs("* NO_AT_LINES *\n", file);
    std::fprintf(file, "%5d\n", static_cast<int>(m_at0Lines.size()));
    if (!m_at0Lines.empty()) {
        std::fputs("*  SX   *   SY   *  SZ  *  EX   *   EY   *  EZ  *\n", file);
        for (const CLine& l : m_at0Lines)
            std::fprintf(file, " %14.8g     %14.8g   %14.8g   %14.8g     %14.8g    %14.8g\n", l.m_start.m_x,
                         l.m_start.m_y, l.m_start.m_z, l.m_end.m_x, l.m_end.m_y, l.m_end.m_z);
    }
    int cyclic = WriteCyclicSection(file, release);
    // The stream's error flag stays set once a write has failed, so this one test covers every
    // line written above.
    return cyclic && !std::ferror(file) ? 1 : 0;
}

void CModelBoundary::ReadLines(std::FILE* file, int analysisType, double& distanceJudge) {
    std::string line = NeedLine(file, "* FAR_BOUNDARY_CONDITION * ");
    int type = 0;
    if (ScanLine(line.c_str(), "%d", &type) < 1)
        throw SectionError{"* FAR_BOUNDARY_CONDITION * "};
    // Analysis type 4 accepts far boundary types 0 and 1, any other accepts 0 to 3. The unsigned
    // comparison refuses negative numbers as well, since -1 turns into a very large value.
    const unsigned highest = analysisType == kElectrostatic ? 1u : 3u;
    if (static_cast<unsigned>(type) <= highest)
        m_farBoundaryType = type;
    else
        platform::MessageBox("Wrong far boundary condition", platform::MB_OK);

    // The expansion line belongs to an accepted type 2 only; after a refused type the next
    // line is the DISTANCE_JUDGE line (a save refuses type 2 where it would be refused here).
    if (m_farBoundaryType == FAR_INFINITE) {
        std::string be = NeedLine(file, "* EXPANSION * ");
        // The four values go into locals first, so an incomplete line leaves the stored expansion
        // data as it was.
        int terms = 0;
        double cx = 0, cy = 0, cz = 0;
        if (ScanLine(be.c_str(), "%d%lf%lf%lf", &terms, &cx, &cy, &cz) < 4)
            throw SectionError{"* EXPANSION * "};
        m_noBeTerms = terms;
        m_beCenterX = cx;
        m_beCenterY = cy;
        m_beCenterZ = cz;
    }

    std::string dj = NeedLine(file, "* DISTANCE_JUDGE(m) * ");
    double judge = 0.0;
    if (ScanLine(dj.c_str(), "%lf", &judge) < 1)
        throw SectionError{"* DISTANCE_JUDGE(m) * "};
    // The caller's distance changes as soon as its own line has parsed, and it keeps the new value
    // even if a later plane or line fails.
    distanceJudge = judge;

    ReadPlanes(file, "* NO_BN0_PLANES *", "* NO_BN0_PLANES : EQUATION*", m_bn0Planes);
    ReadPlanes(file, "* NO_HT0_PLANES *", "* NO_HT0_PLANES : EQUATION*", m_ht0Planes);

    std::string countLine = NeedLine(file, "* NO_AT0_PLANES *");
    int count = 0;
    if (ScanLine(countLine.c_str(), "%d", &count) < 1 || count < 0)
        throw SectionError{"* NO_AT0_PLANES *"};
    for (int i = 0; i < count; ++i) {
        std::string row = NeedLine(file, "* NO_AT0_PLANES : EQUATION*");
        CLine l;
        // A line needs all six coordinates, start point before end point; nothing is filled in for
        // a missing one.
        if (ScanLine(row.c_str(), "%lf%lf%lf%lf%lf%lf", &l.m_start.m_x, &l.m_start.m_y, &l.m_start.m_z,
                        &l.m_end.m_x, &l.m_end.m_y, &l.m_end.m_z) < 6)
            throw SectionError{"* NO_AT0_PLANES : EQUATION*"};
        l.FormatText();
        m_at0Lines.push_back(l);
    }
}

int CModelBoundary::ReadBoundary(std::FILE* file, int analysisType, double release, double& distanceJudge) {
    try {
        ReadLines(file, analysisType, distanceJudge);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    // Called outside the try block because ReadCyclic catches its own errors and shows its own
    // message, so a failure is reported once. It runs only when everything before it has been
    // read.
    return ReadCyclicSection(file, release);
}
