/*
 * Writes and reads the cyclic symmetry directions and the sliding surfaces of the CYCLIC section.
 * The CYCLIC line holds the type and symmetry of the first direction plus a summary of the surface
 * data; further directions and surfaces follow on lines of their own. The release number decides
 * whether the directions come before or after the surfaces, and writer and reader have to make the
 * same choice. A SLIDE_MAT of -1 announces a counted list in which each surface carries its own
 * values. The list of surfaces is kept non-empty, since the writer takes the summary values from
 * its first entry.
 */
#include "meshsetup/ModelCyclic.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cstdlib>

using sectionio::NeedLine;
using sectionio::ReleaseAtLeast;
using sectionio::SectionError;

namespace {
constexpr double kDirectionsFirst = 9.4;  // directions before the sliding surfaces
constexpr double kSeparateAngle = 11.1;   // SEPARATE_ANGLE after a 180 degree angle
} // namespace

// ---------------------------------------------------------------- sliding surface

int CModelSlidingSurface::WriteSlidingSurface(std::FILE* file, int lineInput, int slideMatFirst) const {
    // Only a surface in a counted list writes this line. For a single surface the same three
    // values already stand on the CYCLIC line.
    if (slideMatFirst == -1) {
        std::fputs("* SLIDE_NDIV * SLIDE_MAT * FITNESS *\n", file);
        std::fprintf(file, "     %4d         %4d          %12.9lf\n", m_slideNdiv, m_slideMat, m_fitness);
    }
    if (lineInput) {
        std::fputs("*     SX      *     SY      *     SZ      *     EX      *     EY      *     EZ      * MESH_NO  *\n",
                   file);
        std::fprintf(file, " %12.9e %12.9e %12.9e %12.9e %12.9e %12.9e %4d\n", m_lineStart.m_x, m_lineStart.m_y,
                     m_lineStart.m_z, m_lineEnd.m_x, m_lineEnd.m_y, m_lineEnd.m_z, m_meshNo);
    }
    return std::ferror(file) ? 0 : 1;
}

// Reads one surface on its own and turns a failure into a message and 0. The CYCLIC reader calls
// ReadLines directly instead, so that an error in a surface ends the whole section with a single
// message.
int CModelSlidingSurface::ReadSlidingSurface(std::FILE* file, int lineInput, int slideMatFirst) {
    try {
        ReadLines(file, lineInput, slideMatFirst);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}

// Depending on the two flags this takes two lines, one or none. For a single surface without line
// input it reads nothing, and the caller fills in the sliding values.
void CModelSlidingSurface::ReadLines(std::FILE* file, int lineInput, int slideMatFirst) {
    if (slideMatFirst == -1) {
        std::string line = NeedLine(file, "* CYCLIC: DIVISION * ...");
        int ndiv = 0, mat = 0;
        double fitness = 0.0;
        const int read = ScanLine(line.c_str(), "%d%d%lf", &ndiv, &mat, &fitness);
        // One number is enough to go on: a line holding just 20 gives 20 divisions, with material
        // and fitness left at 0.
        if (read < 1)
            throw SectionError{"* CYCLIC: DIVISION * ..."};
        sectionio::TellShort(read, 3, line);
        // This check only warns, and the values are stored as read. Accepted without a message are
        // at least one division, a material of 1 or more and a fitness from 0 up to but not
        // including 0.5. The negated comparison catches a fitness that is not a number too.
        if (ndiv < 1 || mat < 1 || fitness < 0.0 || !(fitness < 0.5))
            platform::MessageBox("Wrong input parameter in Sliding surface; adjustable.", platform::MB_OK);
        m_slideNdiv = ndiv;
        m_slideMat = mat;
        m_fitness = fitness;
    }
    if (lineInput) {
        std::string line = NeedLine(file, "* CYCLIC: SX(m) * SY(m) * ...");
        double v[6] = {0, 0, 0, 0, 0, 0};
        int meshNo = 0;
        const int read = ScanLine(line.c_str(), "%lf%lf%lf%lf%lf%lf%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &meshNo);
        // The six coordinates are required, but the mesh number may be missing and is then 0.
        if (read < 6)
            throw SectionError{"* CYCLIC: SX(m) * SY(m) * ..."};
        sectionio::TellShort(read, 7, line);
        m_lineStart.m_x = v[0];
        m_lineStart.m_y = v[1];
        m_lineStart.m_z = v[2];
        m_lineEnd.m_x = v[3];
        m_lineEnd.m_y = v[4];
        m_lineEnd.m_z = v[5];
        // Unlike the sliding values above, a negative mesh number really is replaced, by 0.
        if (meshNo < 0) {
            platform::MessageBox("Wrong input parameter in Sliding surface; adjusted.", platform::MB_OK);
            meshNo = 0;
        }
        m_meshNo = meshNo;
    }
}

// ---------------------------------------------------------------- cyclic

CModelCyclic::CModelCyclic() { Reset(); }

void CModelCyclic::Reset() {
    m_nCyclic = 0;
    m_directions.clear();
    m_slideNdiv = 1;
    m_slideMat = 1;
    m_lineInput = 0;
    m_noSlidingSurfaces = 0;
    m_fitness = 1.0;
    // One default surface is put in rather than an empty list, because the writer reads the front
    // element.
    m_slidingSurfaces.assign(1, CModelSlidingSurface());
}

// The type and symmetry of a direction always stand ahead of its data. For the first they are on
// the CYCLIC line, so each pass writes the data of one direction and then the type pair of the
// next. Two directions give data, pair, data.
int CModelCyclic::WriteDirections(std::FILE* file, double release) const {
    for (size_t i = 0; i < m_directions.size() && static_cast<int>(i) < m_nCyclic; ++i) {
        const MultiCyclic& d = m_directions[i];
        switch (d.m_type) {
        case CYCLIC_TRANSLATIONAL:
            std::fputs("*      DX      *      DY      *      DZ      *\n", file);
            std::fprintf(file, "    %12.7e    %12.7e     %12.7e\n", d.m_distance.m_x, d.m_distance.m_y, d.m_distance.m_z);
            break;
        case CYCLIC_ROTATIONAL:
        case CYCLIC_CLAW:
            std::fputs("*      ANGLE      *\n", file);
            std::fprintf(file, "    %12.7e\n", d.m_angle);
            // The extra angle is written only for exactly 180 degrees and from release 11.1 on.
            // ReadDirectionLines applies the same test; if the two differed, the reader would take
            // the following line for the wrong value.
            if (ReleaseAtLeast(release, kSeparateAngle) && d.m_angle == 180.0) {
                std::fputs("*      SEPARATE_ANGLE      *\n", file);
                std::fprintf(file, "    %12.7e\n", d.m_separateAngle);
            }
            break;
        case CYCLIC_HELICAL:
            std::fputs("*      DX      *      DY      *      DZ      *    PITCH *\n", file);
            std::fprintf(file, "    %12.7e    %12.7e     %12.7e    %12.7e\n", d.m_distance.m_x, d.m_distance.m_y,
                         d.m_distance.m_z, d.m_pitch);
            break;
        default:
            break;
        }
        // The pair is written only if the next pass will run, so no type is announced without its
        // data.
        if (i + 1 < m_directions.size() && static_cast<int>(i + 1) < m_nCyclic) {
            std::fputs("*  CYCLIC  *  SYMMETRY  *\n", file);
            std::fprintf(file, "    %1d         %1d\n", m_directions[i + 1].m_type, m_directions[i + 1].m_antisymmetry);
        }
    }
    return std::ferror(file) ? 0 : 1;
}

// The first surface is the source of the summary fields: division count, fitness and material are
// copied from it before the CYCLIC line is written, replacing what these members held.
int CModelCyclic::WriteCyclic(std::FILE* file, double release) {
    if (m_slidingSurfaces.empty())
        m_slidingSurfaces.emplace_back();
    const CModelSlidingSurface& first = m_slidingSurfaces.front();
    m_slideNdiv = first.m_slideNdiv;
    m_fitness = first.m_fitness;
    // More than one surface is marked by -1, which makes the reader expect a count and a full set
    // of values per surface. A single surface leaves its own material number here.
    m_slideMat = m_slidingSurfaces.size() > 1 ? -1 : first.m_slideMat;
    m_noSlidingSurfaces = static_cast<int>(m_slidingSurfaces.size());

    std::fputs("*  CYCLIC  *  SYMMETRY  *  SLIDE_NDIV  *  SLIDE_MAT  *  FITNESS * LINE_INPUT * N_CYCLIC *\n", file);
    // The short line carries no sliding-surface values, so it is kept for the plain
    // default only; any surface data gets the full line, or it would not read back.
    const bool surfaceData = m_slideMat == -1 || m_lineInput || m_slideNdiv != 0 || m_slideMat != 0 || m_fitness != 0.0;
    if (m_nCyclic == 0 && !surfaceData) {
        std::fputs("    0         0\n", file);
    } else {
        // Without a direction the full line carries type 0 and symmetry 0, followed by the sliding
        // values.
        int type = 0, anti = 0;
        if (m_nCyclic > 0 && !m_directions.empty()) {
            type = m_directions.front().m_type;
            anti = m_directions.front().m_antisymmetry;
        }
        std::fprintf(file, "    %1d         %1d            %12d        %3d          %12.9lf     %3d     %3d\n", type,
                     anti, m_slideNdiv, m_slideMat, m_fitness, m_lineInput ? 1 : 0, m_nCyclic);
    }
    // Exactly one of the two calls to WriteDirections runs: this one from release 9.4 on, the one
    // after the surfaces for earlier releases.
    if (ReleaseAtLeast(release, kDirectionsFirst))
        WriteDirections(file, release);
    if (m_slideMat == -1) {
        std::fputs("*  NUMBER_SLIDING_SURFACES * \n", file);
        std::fprintf(file, "          %3d\n", m_noSlidingSurfaces);
        for (const CModelSlidingSurface& s : m_slidingSurfaces)
            s.WriteSlidingSurface(file, m_lineInput, m_slideMat);
    } else {
        // With a material other than -1 this adds at most the line input row.
        first.WriteSlidingSurface(file, m_lineInput, m_slideMat);
    }
    if (!ReleaseAtLeast(release, kDirectionsFirst))
        WriteDirections(file, release);
    // The results of the calls above are not looked at; a failed write leaves the stream's error
    // flag set, and it is tested here.
    return std::ferror(file) ? 0 : 1;
}

// Expects m_nCyclic to be set and the first direction, with its type, to be in the list already.
// The list grows while the loop runs: each pass reads the data of one direction and then appends
// the next from its type pair, so three directions take two appends.
void CModelCyclic::ReadDirectionLines(std::FILE* file, double release) {
    for (int i = 0; i < m_nCyclic && i < static_cast<int>(m_directions.size()); ++i) {
        // The push_back at the end of a pass may move the elements, so this reference is taken
        // anew each time and not used after the append.
        MultiCyclic& d = m_directions[i];
        switch (d.m_type) {
        case CYCLIC_TRANSLATIONAL: {
            std::string line = NeedLine(file, "* CYCLIC : EQUATION *");
            if (ScanLine(line.c_str(), "%lf%lf%lf", &d.m_distance.m_x, &d.m_distance.m_y, &d.m_distance.m_z) < 3)
                throw SectionError{"* CYCLIC : EQUATION *"};
            break;
        }
        case CYCLIC_ROTATIONAL:
        case CYCLIC_CLAW: {
            std::string line = NeedLine(file, "* CYCLIC: ANGLE *");
            double angle = 0.0;
            // An angle must lie above 0 and at most at 360; 0 is refused, 360 is accepted.
            if (ScanLine(line.c_str(), "%lf", &angle) < 1 || angle <= 0.0 || angle > 360.0)
                throw SectionError{"* CYCLIC: ANGLE *"};
            d.m_angle = angle;
            // Set for every angle, so the member has a defined value when no SEPARATE_ANGLE line
            // follows.
            d.m_separateAngle = 90.0;
            if (ReleaseAtLeast(release, kSeparateAngle) && angle == 180.0) {
                std::string sep = NeedLine(file, "* CYCLIC: SEPARATE_ANGLE *");
                if (ScanLine(sep.c_str(), "%lf", &d.m_separateAngle) < 1)
                    throw SectionError{"* CYCLIC: SEPARATE_ANGLE *"};
            }
            break;
        }
        case CYCLIC_HELICAL: {
            std::string line = NeedLine(file, "* CYCLIC : ... PITCH *");
            // The pitch may be missing from the line and is then 1. A pitch that is given has to
            // be positive.
            double pitch = 1.0;
            const int read =
                ScanLine(line.c_str(), "%lf%lf%lf%lf", &d.m_distance.m_x, &d.m_distance.m_y, &d.m_distance.m_z, &pitch);
            if (read < 3 || pitch <= 0.0)
                throw SectionError{"* CYCLIC : ... PITCH *"};
            sectionio::TellShort(read, 4, line);
            d.m_pitch = pitch;
            break;
        }
        default:
            break;
        }
        if (i + 1 < m_nCyclic) {
            std::string line = NeedLine(file, "* CYCLIC *");
            int type = 0;
            // A pair without its second number falls back on a default: 0 for the second
            // direction, the second direction's symmetry for the third. Index 1 exists only from
            // the second pass on, hence the test of i.
            int anti = i == 0 ? 0 : m_directions[1].m_antisymmetry;
            int n = ScanLine(line.c_str(), "%d%d", &type, &anti);
            // A type the readers above do not know would read no line of its own and take the
            // next direction's line for something else.
            if (n < 1 || type < CYCLIC_TRANSLATIONAL || type > CYCLIC_HELICAL || std::abs(anti) > 1)
                throw SectionError{"* CYCLIC *"};
            sectionio::TellShort(n, 2, line);
            MultiCyclic next;
            next.m_type = type;
            next.m_antisymmetry = anti;
            m_directions.push_back(next);
        }
    }
}

// Reads the directions alone, with its own message on failure. The list must already hold the
// first direction, otherwise the loop ends at once and 1 is returned with nothing read.
int CModelCyclic::ReadDirections(std::FILE* file, double release) {
    try {
        ReadDirectionLines(file, release);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}

// Starts by dropping the old surfaces and directions, so a failure does not bring them back.
// Errors leave as SectionError for ReadCyclic to handle.
void CModelCyclic::ReadCyclicLines(std::FILE* file, double release) {
    m_slidingSurfaces.clear();
    m_directions.clear();
    m_nCyclic = 0;

    std::string line = NeedLine(file, "* CYCLIC *");
    // The position has to be taken now, as later reads move on; the note about differing surface
    // values below refers back to this line.
    const long cyclicLine = readnotes::CurrentLine();
    int cyclic = 0, symmetry = 0, ndiv = 0, mat = 0, lineInput = 0, nCyclic = 0;
    double fitness = 0.0;
    // Ours write the two values of a plain model or all seven; the values another count leaves
    // out are 0, as the solver reads them.
    const int values =
        ScanLine(line.c_str(), "%d%d%d%d%lf%d%d", &cyclic, &symmetry, &ndiv, &mat, &fitness, &lineInput, &nCyclic);
    if (values < 1 || std::abs(cyclic) > 4 || std::abs(symmetry) > 1)
        throw SectionError{"* CYCLIC *"};
    if (sectionio::AllValuesNeeded() && values != 2 && values != 7)
        sectionio::Told(line, "holds " + std::to_string(values) +
                                  " values where this release writes 2 or 7: the values left out are read as 0");
    // A negative type, or a symmetry without a type, names no direction: none is read.
    if (cyclic < 0)
        sectionio::Told(line, "CYCLIC " + std::to_string(cyclic) + ": read as no symmetry direction");
    else if (cyclic == 0 && symmetry != 0)
        sectionio::Told(line, "SYMMETRY " + std::to_string(symmetry) + " without a CYCLIC type: not read");
    // At most three directions are accepted, and 0 is allowed because the two-value form leaves
    // the number out.
    if (nCyclic > 3 || nCyclic < 0)
        throw SectionError{"* CYCLIC * ... * N_CYCLIC *"};
    // Directions announced without the first one's type cannot be read.
    if (cyclic <= 0 && nCyclic > 0)
        throw SectionError{"* CYCLIC *"};

    m_nCyclic = nCyclic;
    if (cyclic > 0) {
        // A line such as "2 1" names a type but no number of directions, which would otherwise
        // stay 0 and keep the direction's data from being read.
        if (m_nCyclic == 0)
            m_nCyclic = 1;
        MultiCyclic first;
        first.m_type = cyclic;
        first.m_antisymmetry = symmetry;
        m_directions.push_back(first);
    }
    m_slideNdiv = ndiv;
    m_slideMat = mat;
    m_fitness = fitness;
    if (lineInput != 0 && lineInput != 1)
        sectionio::Told(line, "LINE_INPUT " + std::to_string(lineInput) + ": read as 1");
    m_lineInput = lineInput != 0 ? 1 : 0;

    // The switch at release 9.4 mirrors WriteCyclic: here the direction lines come before the
    // surface lines, and for earlier releases they are read at the very end.
    if (ReleaseAtLeast(release, kDirectionsFirst))
        ReadDirectionLines(file, release);

    if (m_slideMat == -1) {
        std::string countLine = NeedLine(file, "* NUMBER_SLIDING_FACES *");
        int count = 0;
        // A list of several surfaces that holds none would leave the model without its surface.
        if (ScanLine(countLine.c_str(), "%d", &count) < 1 || count < 1)
            throw SectionError{"* NUMBER_SLIDING_FACES *"};
        m_noSlidingSurfaces = count;
        for (int i = 0; i < count; ++i) {
            CModelSlidingSurface s;
            s.ReadLines(file, m_lineInput, -1);
            m_slidingSurfaces.push_back(s);
        }
        // Ours repeat the first surface's SLIDE_NDIV and FITNESS on the CYCLIC line, and the next
        // save writes them from the surface.
        const CModelSlidingSurface& first = m_slidingSurfaces.front();
        // Exact comparison works for the fitness because both lines are written with nine
        // decimals, so equal values give equal text and read back the same.
        if (first.m_slideNdiv != m_slideNdiv || first.m_fitness != m_fitness)
            readnotes::Tell(cyclicLine, line,
                            "SLIDE_NDIV " + std::to_string(m_slideNdiv) + " and FITNESS " + ShortestText(m_fitness) +
                                " differ from the first sliding surface's (" + std::to_string(first.m_slideNdiv) + ", " +
                                ShortestText(first.m_fitness) + "): they are written back as the surface's");
    } else {
        m_noSlidingSurfaces = 1;
        CModelSlidingSurface s;
        // This can only take the line input row, as the material is not -1. The sliding values
        // from the CYCLIC line are then copied into the surface, from which the next save takes
        // them.
        s.ReadLines(file, m_lineInput, m_slideMat);
        s.m_slideNdiv = m_slideNdiv;
        s.m_slideMat = m_slideMat;
        s.m_fitness = m_fitness;
        m_slidingSurfaces.push_back(s);
    }

    if (!ReleaseAtLeast(release, kDirectionsFirst))
        ReadDirectionLines(file, release);
}

// Shows a failure once and returns 0. What was read up to that point stays in the object, so a
// caller that gets 0 holds a partly filled section.
int CModelCyclic::ReadCyclic(std::FILE* file, double release) {
    try {
        ReadCyclicLines(file, release);
    } catch (const SectionError& e) {
        // The reader clears the list first and may fail before adding a surface; a default entry
        // restores the rule that there is at least one.
        if (m_slidingSurfaces.empty())
            m_slidingSurfaces.emplace_back();
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}
