/*
 * Reads a coil block of the solver's text input into element objects and writes it back in the
 * same layout. The coil's Read takes the header line and hands over to ReadBody, which collects
 * keyword values in a running state, stamps them on each new element and lets the element read its
 * own lines from the same file position. Two kinds of bad input are kept apart throughout: a short
 * line is reported and reading goes on, while a number that does not fit or an early end of the
 * file shows a message and returns 0. Writing refreshes the element count first, then puts out the
 * header, each element after its coordinate line, and the closing END.
 */
#include "sources/CoilFieldSource.h"

#include "common/Coord.h"
#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/SourceText.h"

#include <climits>
#include <cmath>

namespace fieldSource {

namespace {

using CoilDataError = sectionio::SectionError;
// Thrown inside CCoilElem::Read to refuse the whole file; the label names the element in the
// message box.
struct ElementError {
    std::string label;
};

// A count beyond this is a broken line, not a coil.
constexpr int kMaxCoilElements = 1000000;

// Indexed by kind, like kDescriptions and kLineValues, so the three tables must keep one order.
constexpr const char* kKeywords[kCoilElementKindCount] = {"LOOP", "ARC", "FARC", "LINE", "GCE", "FGCE", "UNIF",
                                                          "DIPO", "LOOP-", "ARC-", "GCE-", "RECT", "RACE"};
constexpr const char* kDescriptions[kCoilElementKindCount] = {
    "Loop current", "Solid arc current", "Filametary arc current", "Infinite line current",
    "Brick solid current", "Filamentary line current", "Uniform field", "Dipole", "Loop current int.",
    "Solid arc current int.", "Brick solid current int.", "Rectangle current", "Racetrack current"};

// Block keywords in the order the reader tries them; CONSTA is an old name of LOOP.
int ElementKindOf(const std::string& word) {
    static const std::pair<const char*, int> order[] = {
        {"UNIF", COIL_UNIF}, {"CONSTA", COIL_LOOP}, {"DIPO", COIL_DIPO}, {"LINE", COIL_LINE},
        {"LOOP", COIL_LOOP}, {"LOOP-", COIL_LOOP_INT}, {"GCE", COIL_GCE}, {"GCE-", COIL_GCE_INT},
        {"ARC", COIL_ARC}, {"ARC-", COIL_ARC_INT}, {"FGCE", COIL_FGCE}, {"FARC", COIL_FARC},
        {"RECT", COIL_RECT}, {"RACE", COIL_RACE}};
    // CONSTA yields COIL_LOOP, so a block read under that word is written back as LOOP.
    for (const auto& [keyword, kind] : order)
        if (EqualsNoCase(word, keyword))
            return kind;
    // Makes ReadBody pass over the line with a note instead of creating an element.
    return -1;
}

} // namespace

// Returns the position of a coordinate id in the list. The loop does not stop at a match, so the
// last of several equal ids counts: ids {1, 5, 5} and id 5 give 2. An unknown id or a null list
// gives 0, which a caller cannot tell from a match at the first entry.
int FindCoordIndex(const std::vector<CCoord>* coords, int coordId) {
    int index = 0;
    if (!coords)
        return 0;
    for (std::size_t i = 0; i < coords->size(); ++i)
        if ((*coords)[i].m_id == coordId)
            index = static_cast<int>(i);
    return index;
}

// ---- elements -------------------------------------------------------------------------

void CCoilElem::SetTypeName() {
    // A kind outside the tables leaves both texts as they were.
    if (m_kind < 0 || m_kind >= kCoilElementKindCount)
        return;
    m_keyword = kKeywords[m_kind];
    m_description = kDescriptions[m_kind];
}

// Names for messages only. A plain kind and its integral form share one label, so this text cannot
// serve as a keyword in the file.
const char* CCoilElem::ReadLabel(int kind) {
    switch (kind) {
    case COIL_LOOP: case COIL_LOOP_INT: return "LOOP/LOOP-";
    case COIL_ARC: case COIL_ARC_INT: return "ARC/ARC-";
    case COIL_FARC: return "FARC";
    case COIL_LINE: return "INF. LINE";
    case COIL_GCE: case COIL_GCE_INT: return "GCE/GCE-";
    case COIL_FGCE: return "FGCE";
    case COIL_UNIF: return "UNIF";
    case COIL_DIPO: return "DIPO";
    case COIL_RECT: return "RECT";
    case COIL_RACE: return "RACE";
    default: return "";
    }
}

namespace {

// What each line of an element kind holds, for the note on an element the reader keeps with
// the values of its lines before the one it could not read.
const char* const kLineValues[kCoilElementKindCount][3] = {
    {"current, radius, centre Z, radial and axial width", nullptr, nullptr},                   // LOOP
    {"current", "centre, radius, axial and radial width", "Alpha, Beta, Phi 1, Phi 2"},       // ARC
    {"current", "centre, radius", "Alpha, Beta, Phi 1, Phi 2"},                              // FARC
    {"current", "start and direction", nullptr},                                             // LINE
    {"current", "start and end points", "vectors A and B"},                                  // GCE
    {"current", "start and end points", nullptr},                                            // FGCE
    {"Bx, By, Bz and A-form", nullptr, nullptr},                                             // UNIF
    {"dBz/dx", nullptr, nullptr},                                                            // DIPO
    {"current, radius, centre Z, radial and axial width", nullptr, nullptr},                   // LOOP-
    {"current", "centre, radius, axial and radial width", "Alpha, Beta, Phi 1, Phi 2"},       // ARC-
    {"current", "start and end points", "vectors A and B"},                                  // GCE-
    {"current and integral flag", "X, Y, Z, A, B, R, W, H", nullptr},                        // RECT
    {"current and integral flag", "X, Y, Z, A, R, W, H", nullptr},                           // RACE
};

// A line of the element that the solver's reader does not fill: the element keeps what the
// lines before it gave.
struct ElementShort {
    int lineIndex; // 3: the integral line
};

bool IntegralKind(int kind) { return kind == COIL_LOOP_INT || kind == COIL_ARC_INT || kind == COIL_GCE_INT; }

std::string UnreadValues(int kind, int lineIndex) {
    std::string names;
    for (int i = lineIndex; i < 3; ++i)
        if (const char* n = kLineValues[kind][i]) {
            names += names.empty() ? "" : ", ";
            names += n;
        }
    std::string text;
    if (!names.empty())
        text = names + ((kind == COIL_RECT || kind == COIL_RACE) && lineIndex == 0 ? " read as 0 (the integral flag as 1)"
                                                                                  : " read as 0");
    if (IntegralKind(kind)) {
        text += text.empty() ? "" : "; ";
        text += "INT_X, INT_Y, INT_Z read as 0 and NDIV as the block's";
    }
    return text;
}

} // namespace

// Takes the keyword line already read by the caller and fetches the element's further lines from
// the file. Returns 1 when the element is kept, even if only partly filled, and 0 when the file is
// refused. Values go into local variables first and reach the element after the count is checked,
// so a short line changes nothing of its own while the lines before it stay stored.
int CCoilElem::Read(std::FILE* file, const std::string& line) {
    const char* label = ReadLabel(m_kind);
    auto& p = m_params;
    int lineIndex = 0;
    std::string scanned = line;
    // The scan of each line fills the element only when it filled what the kind needs; a
    // number that does not fit refuses the file.
    auto need = [&](int filled, int minimum) {
        // A negative count means a number that does not fit, and must be tested first because it
        // is also below the minimum.
        if (filled < 0)
            throw ElementError{label};
        if (filled < minimum)
            throw ElementShort{lineIndex};
    };
    // The line number goes up before the read, and the text is kept in scanned, so that a note
    // about a short line quotes the right line. The end of the file refuses the element; it does
    // not count as a short line.
    auto nextLine = [&]() {
        ++lineIndex;
        auto next = ReadDataLine(file);
        if (!next)
            throw ElementError{label};
        scanned = *next;
        return *next;
    };
    try {
        switch (m_kind) {
        case COIL_LOOP:
        case COIL_LOOP_INT: {
            double v[5];
            // On a keyword line the count includes the keyword, so five numbers need 6; on a value
            // line only the numbers count.
            need(ScanKeywordLineToWord(line, "%lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4]), 6);
            p[P_CURRENT] = v[0];
            p[P_RADIUS] = v[1];
            p[P_CZ] = v[2];
            // LOOP lines give the radial width before the axial one, while ARC lines give them the
            // other way round.
            p[P_RADIAL] = v[3];
            p[P_AXIAL] = v[4];
            break;
        }
        case COIL_ARC:
        case COIL_ARC_INT: {
            double c, g[6], a[4];
            need(ScanKeywordLineToWord(line, "%lf", &c), 2);
            // Stored before the next line is read, so the current survives if that line is short.
            p[P_CURRENT] = c;
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf %lf %lf", &g[0], &g[1], &g[2], &g[3], &g[4], &g[5]),
                 6);
            p[P_CX] = g[0];
            p[P_CY] = g[1];
            p[P_CZ] = g[2];
            p[P_RADIUS] = g[3];
            p[P_AXIAL] = g[4];
            p[P_RADIAL] = g[5];
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf", &a[0], &a[1], &a[2], &a[3]), 4);
            // Relies on Alpha, Beta, Phi 1 and Phi 2 having consecutive slots.
            for (int i = 0; i < 4; ++i)
                p[static_cast<std::size_t>(P_ALPHA + i)] = a[i];
            break;
        }
        case COIL_FARC: {
            double c, g[4], a[4];
            need(ScanKeywordLineToWord(line, "%lf", &c), 2);
            p[P_CURRENT] = c;
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf", &g[0], &g[1], &g[2], &g[3]), 4);
            p[P_CX] = g[0];
            p[P_CY] = g[1];
            p[P_CZ] = g[2];
            p[P_RADIUS] = g[3];
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf", &a[0], &a[1], &a[2], &a[3]), 4);
            for (int i = 0; i < 4; ++i)
                p[static_cast<std::size_t>(P_ALPHA + i)] = a[i];
            break;
        }
        case COIL_LINE: {
            double c, v[6];
            need(ScanKeywordLineToWord(line, "%lf", &c), 2);
            p[P_CURRENT] = c;
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]),
                 6);
            // The file gives a start and a direction, the element holds two points: start X 1 and
            // direction X 2 are stored as end X 3. Write subtracts the start again and puts out 2.
            for (int i = 0; i < 3; ++i) {
                p[static_cast<std::size_t>(P_START_X + i)] = v[i];
                p[static_cast<std::size_t>(P_END_X + i)] = v[i] + v[3 + i];
            }
            break;
        }
        case COIL_GCE:
        case COIL_GCE_INT:
        case COIL_FGCE: {
            double c, se[6], ab[6];
            need(ScanKeywordLineToWord(line, "%lf", &c), 2);
            p[P_CURRENT] = c;
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf %lf %lf", &se[0], &se[1], &se[2], &se[3], &se[4],
                                     &se[5]),
                 6);
            for (int i = 0; i < 6; ++i)
                p[static_cast<std::size_t>(P_START_X + i)] = se[i];
            // A filament has no line with A and B; reading one here would swallow the next line of
            // the block.
            if (m_kind == COIL_FGCE)
                break;
            need(ScanValueLineToWord(nextLine(), "%lf %lf %lf %lf %lf %lf", &ab[0], &ab[1], &ab[2], &ab[3], &ab[4],
                                     &ab[5]),
                 6);
            for (int i = 0; i < 6; ++i)
                p[static_cast<std::size_t>(P_AX + i)] = ab[i];
            break;
        }
        case COIL_UNIF: {
            double b[3];
            int aForm = 0;
            // The A-form may be left out (0).
            const int filled = ScanKeywordLineToWord(line, "%lf %lf %lf %d", &b[0], &b[1], &b[2], &aForm);
            // The keyword and three field values are required. A missing A-form passes this test
            // and is only reported, as three of four values.
            need(filled, 4);
            sectionio::TellShort(filled - 1, 4, line);
            for (int i = 0; i < 3; ++i)
                p[static_cast<std::size_t>(P_BFIELD_X + i)] = b[i];
            m_aForm = aForm;
            break;
        }
        case COIL_DIPO: {
            double d;
            need(ScanKeywordLineToWord(line, "%lf", &d), 2);
            // The gradient of a dipole shares the slot that holds the current in other kinds.
            p[P_CURRENT] = d;
            break;
        }
        case COIL_RECT:
        case COIL_RACE: {
            double current = 0.0, integral = 0.0;
            need(ScanKeywordLineToWord(line, "%lf %lf", &current, &integral), 3);
            // Written as an integer: one that no int holds cannot be written back.
            if (!(integral > INT_MIN - 1.0 && integral < INT_MAX + 1.0))
                throw ElementError{label};
            // The flag stays a double in memory and loses its fraction only on writing: 1.7 is
            // kept as 1.7 and written as 1.
            if (integral != std::trunc(integral))
                sectionio::Told(line, "the integral flag " + ShortestText(integral) + " is written back as " +
                                          std::to_string(static_cast<int>(integral)));
            m_rectCurrent = current;
            m_rectIntegral = integral;
            double v[8];
            const std::string values = nextLine();
            // A RACE line has no B, so R, W and H stand one place earlier than in a RECT line.
            // m_rectB is left untouched for RACE.
            if (m_kind == COIL_RECT) {
                need(ScanValueLineToWord(values, "%lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                                         &v[5], &v[6], &v[7]),
                     8);
                m_rectB = v[4];
                m_rectR = v[5];
                m_rectW = v[6];
                m_rectH = v[7];
            } else {
                need(ScanValueLineToWord(values, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                                         &v[5], &v[6]),
                     7);
                m_rectR = v[4];
                m_rectW = v[5];
                m_rectH = v[6];
            }
            m_rectCentre = {v[0], v[1], v[2]};
            m_rectA = v[3];
            break;
        }
        default:
            break;
        }
        if (IntegralKind(m_kind)) {
            label = "INTEGRAL/DISCR.";
            lineIndex = 2;
            int n[4];
            need(ScanValueLineToWord(nextLine(), "%d %d %d %d", &n[0], &n[1], &n[2], &n[3]), 4);
            // Replaces the NDIV that ReadBody set from the block state, for this element only.
            m_ndiv = n[0];
            m_intPoints = {n[1], n[2], n[3]};
        }
        return 1;
    } catch (const ElementShort& shortLine) {
        // The solver keeps the element with what the lines before gave, and reads on.
        sectionio::Told(scanned, std::string("not read as the ") + ReadLabel(m_kind) +
                                     " element's line: the element is kept, " +
                                     UnreadValues(m_kind, shortLine.lineIndex));
        return 1;
    } catch (const ElementError& error) {
        platform::MessageBox("Error reading file: " + error.label, platform::MB_ICONERROR);
        return 0;
    }
}

// Puts out the lines of one element in the order Read expects them, so a change of order or count
// must be made in both. The COORDID line is not written here but by the coil before each element.
int CCoilElem::Write(std::FILE* f) const {
    const auto& p = m_params;
    switch (m_kind) {
    case COIL_LOOP:
        std::fprintf(f, "LOOP\t%14.8e\t%14.8e\t%14.8e\t%14.8e\t%14.8e\n", p[P_CURRENT], p[P_RADIUS], p[P_CZ],
                     p[P_RADIAL], p[P_AXIAL]);
        break;
    case COIL_LOOP_INT:
        std::fprintf(f, "LOOP-\t%14.8e\t%14.8e\t%14.8e\t%14.8e\t%14.8g\n", p[P_CURRENT], p[P_RADIUS], p[P_CZ],
                     p[P_RADIAL], p[P_AXIAL]);
        break;
    case COIL_ARC:
    case COIL_ARC_INT:
        std::fprintf(f, m_kind == COIL_ARC ? "ARC\t\t%14.8e\n" : "ARC-\t\t%14.8e\n", p[P_CURRENT]);
        std::fprintf(f, "%14.8e\t%14.8e\t%14.8e\t%14.8e\t%14.8e\t%14.8e\n", p[P_CX], p[P_CY], p[P_CZ], p[P_RADIUS],
                     p[P_AXIAL], p[P_RADIAL]);
        std::fprintf(f, "%14.8e\t%14.8e\t%14.8e  \t%14.8e\n", p[P_ALPHA], p[P_BETA], p[P_PHI1], p[P_PHI2]);
        break;
    case COIL_FARC:
        std::fprintf(f, "FARC\t%14.8e\n", p[P_CURRENT]);
        std::fprintf(f, "%14.8e\t%14.8e\t%14.8e\t%14.8e\n", p[P_CX], p[P_CY], p[P_CZ], p[P_RADIUS]);
        std::fprintf(f, "%14.8e\t%14.8e\t%14.8e\t%14.8e\n", p[P_ALPHA], p[P_BETA], p[P_PHI1], p[P_PHI2]);
        break;
    case COIL_LINE:
        std::fprintf(f, "LINE    %14.8e\n", p[P_CURRENT]);
        // The last three numbers are the direction, end minus start, not the end point.
        std::fprintf(f, "        %14.8e   %14.8e   %14.8e   %14.8e   %14.8e   %14.8e\n", p[7], p[8], p[9],
                     p[10] - p[7], p[11] - p[8], p[12] - p[9]);
        break;
    case COIL_GCE:
    case COIL_GCE_INT:
        std::fprintf(f, m_kind == COIL_GCE ? "GCE    %14.8e\n" : "GCE-    %14.8e\n", p[P_CURRENT]);
        // The points in slots 7 to 12 go out before the vectors in slots 1 to 6, the reverse of
        // their order in m_params.
        std::fprintf(f, "       %14.8e   %14.8e   %14.8e   %14.8e   %14.8e   %14.8e\n", p[7], p[8], p[9], p[10],
                     p[11], p[12]);
        std::fprintf(f, "       %14.8e   %14.8e   %14.8e   %14.8e   %14.8e   %14.8e\n", p[1], p[2], p[3], p[4],
                     p[5], p[6]);
        break;
    case COIL_FGCE:
        std::fprintf(f, "FGCE    %14.8e\n", p[P_CURRENT]);
        std::fprintf(f, "\t\t%14.8e   %14.8e   %14.8e   %14.8e   %14.8e   %14.8e\n", p[7], p[8], p[9], p[10], p[11],
                     p[12]);
        break;
    case COIL_UNIF:
        std::fprintf(f, "UNIF    %14.8e   %14.8e   %14.8e   %3d\n", p[1], p[2], p[3], m_aForm);
        break;
    case COIL_DIPO:
        std::fprintf(f, "DIPO    %14.8e\n", p[P_CURRENT]);
        break;
    case COIL_RECT:
    case COIL_RACE: {
        const bool rect = m_kind == COIL_RECT;
        // The reader applies these keyword lines to the elements after them, so they must come
        // before the RECT or RACE line. Each such element repeats its own values, and so does not
        // depend on those of the element before.
        std::fprintf(f, "DELTA %14.8e\n", m_delta);
        std::fprintf(f, "INTEG    %8d %8d %8d %8d\n", m_ndiv, m_integ[0], m_integ[1], m_integ[2]);
        std::fprintf(f, "SYMMETRY %8d %8d %8d\n", m_symmetry[0], m_symmetry[1], m_symmetry[2]);
        std::fprintf(f, "CONDUCTIVITY %14.8e\n", m_conductivity);
        std::fprintf(f, rect ? "* RECT *  CURRENT(A)   * INGEGRAL *\n" : "* RACE *  CURRENT(A)   * INGEGRAL *\n");
        // Read accepts only a flag whose whole part fits an int, which keeps this cast defined for
        // elements that came from a file.
        std::fprintf(f, rect ? "RECT   %14.8e %8d\n" : "RACE   %14.8e %8d\n", m_rectCurrent,
                     static_cast<int>(m_rectIntegral));
        if (rect) {
            std::fprintf(f, "*   X(m)       *   Y(m)        *   Z(m)        *   A(m)        *   B(m)        *   R(m)"
                            "        *   W(m)        *   H(m)        *\n");
            std::fprintf(f, "%11.8e %11.8e %11.8e %11.8e %11.8e %11.8e %11.8e %11.8e\n", m_rectCentre[0],
                         m_rectCentre[1], m_rectCentre[2], m_rectA, m_rectB, m_rectR, m_rectW, m_rectH);
        } else {
            std::fprintf(f, "*   X(m)       *   Y(m)        *   Z(m)        *   A(m)        *   R(m)        *   W(m)"
                            "        *   H(m)        *\n");
            std::fprintf(f, "%11.8e %11.8e %11.8e %11.8e %11.8e %11.8e %11.8e\n", m_rectCentre[0], m_rectCentre[1],
                         m_rectCentre[2], m_rectA, m_rectR, m_rectW, m_rectH);
        }
        break;
    }
    default:
        break;
    }
    if (m_kind == COIL_LOOP_INT || m_kind == COIL_ARC_INT || m_kind == COIL_GCE_INT) {
        std::fprintf(f, "* NDIV * INT_X * INT_Y * INT_Z *\n");
        // NDIV goes first, matching the order in which Read takes the four numbers.
        std::fprintf(f, "%5d %5d %5d %5d\n", m_ndiv, m_intPoints[0], m_intPoints[1], m_intPoints[2]);
    }
    return 1;
}

// ---- the coil -------------------------------------------------------------------------

CCoilFieldSource::CCoilFieldSource() {
    m_type = SOURCE_COIL;
    m_name = "COIL";
    m_shown = 1;
}

// The elements are held by unique_ptr, so each is copied into a new object and the two coils share
// none. A data member added to this class must be added here and in the assignment as well.
CCoilFieldSource::CCoilFieldSource(const CCoilFieldSource& other)
    : CFieldSource(other), m_noElements(other.m_noElements), m_lineApproxLimit(other.m_lineApproxLimit) {
    for (const auto& e : other.m_elements)
        m_elements.push_back(std::make_unique<CCoilElem>(*e));
}

// All elements are copied before anything here changes, so a failure while copying them leaves
// this coil as it was. The copied elements are then moved in and the old ones freed.
CCoilFieldSource& CCoilFieldSource::operator=(const CCoilFieldSource& other) {
    if (this != &other) {
        CCoilFieldSource copy(other);
        CFieldSource::operator=(copy);
        m_noElements = copy.m_noElements;
        m_lineApproxLimit = copy.m_lineApproxLimit;
        m_elements = std::move(copy.m_elements);
    }
    return *this;
}

// Copies through a base pointer without losing the coil's elements.
std::unique_ptr<CFieldSource> CCoilFieldSource::Clone() const { return std::make_unique<CCoilFieldSource>(*this); }

// Brings the stored count into line with the list as a side effect, although the method is const.
// Write calls it for that reason, since the header must give the number of elements that follow.
int CCoilFieldSource::GetPartCount() const {
    m_noElements = static_cast<int>(m_elements.size());
    return m_noElements;
}

int CCoilFieldSource::Read(std::FILE* file, const std::string& line, const CSourceContext& context) {
    int seriesNo = 0, timeId = 0, count = 0, motionId = 0, inRotor = 0, potential = 0;
    // The line holds POTENTIAL or not; the writer adds it only where reduced-potential regions
    // exist. Columns left out are 0.
    const int filled = ScanKeywordLineToWord(line, "%d %d %d %d %d %d", &seriesNo, &timeId, &count, &motionId,
                                             &inRotor, &potential);
    // The count includes the keyword, so SERIES_NO, TIME_ID and NO_ELEMENTS must be there and the
    // rest may be missing. A negative count from a number that does not fit is refused by the same
    // test.
    if (filled < 4 || count > kMaxCoilElements) {
        platform::MessageBox("Error reading input file: * COIL *", platform::MB_OK);
        return 0;
    }
    // The number of columns expected depends on the model: six with POTENTIAL, five without.
    sectionio::TellShort(filled - 1, context.hasPotentialIds ? 6 : 5, line);
    if (filled == 7 && !context.hasPotentialIds && potential != 0)
        sectionio::Told(line, "POTENTIAL " + std::to_string(potential) +
                                  " is not written back: the model has no reduced-potential region");
    // A negative count needs no correction: ReadBody finds created = 0 already at or above it and
    // only looks for END.
    if (count < 0)
        sectionio::Told(line, "NO_ELEMENTS " + std::to_string(count) + ": read as 0");
    // The notes here announce what Write will do; the values are stored as read and brought into
    // range only on output.
    if (inRotor != 0 && inRotor != 1)
        sectionio::Told(line, "IN_ROTOR " + std::to_string(inRotor) + " is written back as 1");
    if (timeId < 0 || motionId < 0)
        sectionio::Told(line, "a TIME_ID or MOTION_ID below 0 is written back as 0");
    // Members change only once the header line has been accepted. If ReadBody then fails, they and
    // the elements read so far remain, so a caller should not go on using the coil after a 0.
    m_seriesNo = seriesNo;
    m_timeId = timeId;
    m_motionId = motionId;
    m_inRotor = inRotor;
    m_potential = potential;
    m_noElements = count;
    return ReadBody(file, count, context);
}

// Reads lines up to END and returns 1, or shows a message and returns 0. Elements are appended to
// m_elements, which is not cleared first, so a coil that already has some would keep them.
int CCoilFieldSource::ReadBody(std::FILE* file, int elementCount, const CSourceContext& context) {
    // The block state: every element takes the values of the keyword lines read before it, so
    // an element without lines of its own takes those of the element before.
    struct State {
        int coordId = 0;
        double delta = 0.0;
        int ndiv = 0;
        std::array<int, 3> integ{};
        std::array<int, 3> symmetry{};
        double conductivity = 0.0;
    } state;

    // Hands back the whole line and puts its first word into word. The end of the file is an error
    // here, so a block without END is refused even when all its elements were read.
    auto nextWordLine = [&](std::string& word) {
        auto line = ReadDataLine(file);
        if (!line)
            throw CoilDataError{"unexpected end of file"};
        word = FirstWord(*line);
        if (word.empty())
            throw CoilDataError{"empty string"};
        return *line;
    };

    // A keyword line sets the values it holds; those it lacks keep what they were. A number
    // that does not fit refuses the file.
    auto keywordLine = [](int filled, int values, const std::string& line) {
        // The scan count includes the keyword, hence values + 1 below: an INTEG line with two
        // numbers gives 3 against 5, sets NDIV and the first INT value, and leaves the other two
        // as they were.
        if (filled < 0)
            throw CoilDataError{"line \"" + line + "\" holds a value that is not a number of its kind or does not fit"};
        if (filled < 1 + values)
            sectionio::Told(line, "holds " + std::to_string(filled - 1) + " of its " + std::to_string(values) +
                                      " values: the others keep the values before it");
    };

    // A keyword line read twice before the next element: the later one counts.
    sectionio::COnceEach pending;
    // Only reports the repetition. The values are replaced by the scan that follows, which writes
    // straight into the state.
    auto once = [&](const std::string& word, const std::string& line) {
        if (pending.Seen(word))
            sectionio::Told(line, "a second " + word + " line before the next element: it replaces the first");
        else
            pending.See(word, word);
    };
    // Kept apart from pending because the limit belongs to the whole coil, while pending is
    // emptied at each element.
    bool limitSeen = false;

    try {
        int created = 0;
        std::string word;
        for (;;) {
            const std::string line = nextWordLine(word);
            // Tested before the keywords, so a LINE_APPROX or COORDID line after the last counted
            // element has no effect. With a count of 0 this holds from the first line on.
            if (created >= elementCount) {
                // After the counted elements the solver looks only for END.
                if (EqualsNoCase(word, "END")) {
                    if (!OnlyOneWord(line))
                        sectionio::Told(line, "the text after END is ignored");
                    return 1;
                }
                sectionio::Told(line, "passed over: the coil's " + std::to_string(created) +
                                          " elements are read, the lines up to its END are skipped");
                continue;
            }
            if (EqualsNoCase(word, "LINE_APPROX")) {
                // The scan overwrites the member at once, so the old limit is saved for the note
                // on a second line.
                const double before = m_lineApproxLimit;
                keywordLine(ScanKeywordLineToWord(line, "%lf", &m_lineApproxLimit), 1, line);
                if (limitSeen)
                    sectionio::Told(line, "a second LINE_APPROX line: it replaces the limit " + ShortestText(before));
                limitSeen = true;
                // Written with ! so that a NaN is reported too.
                if (!(m_lineApproxLimit > 0.0))
                    sectionio::Told(line, "LINE_APPROX " + ShortestText(m_lineApproxLimit) +
                                              " is not above 0: not written back");
                continue;
            }
            // An END before the counted elements would take the next block's lines for this
            // coil's elements.
            if (EqualsNoCase(word, "END"))
                throw CoilDataError{"END after " + std::to_string(created) + " of the " +
                                    std::to_string(elementCount) + " elements of NO_ELEMENTS"};
            if (EqualsNoCase(word, "COORDID")) {
                once(word, line);
                keywordLine(ScanKeywordLineToWord(line, "%d", &state.coordId), 1, line);
            } else if (EqualsNoCase(word, "DELTA")) {
                once(word, line);
                keywordLine(ScanKeywordLineToWord(line, "%lf", &state.delta), 1, line);
            } else if (EqualsNoCase(word, "INTEG")) {
                once(word, line);
                keywordLine(ScanKeywordLineToWord(line, "%d %d %d %d", &state.ndiv, &state.integ[0],
                                                  &state.integ[1], &state.integ[2]),
                            4, line);
            } else if (EqualsNoCase(word, "SYMMETRY")) {
                once(word, line);
                keywordLine(ScanKeywordLineToWord(line, "%d %d %d", &state.symmetry[0], &state.symmetry[1],
                                                  &state.symmetry[2]),
                            3, line);
            } else if (EqualsNoCase(word, "CONDUCTIVITY")) {
                once(word, line);
                keywordLine(ScanKeywordLineToWord(line, "%lf", &state.conductivity), 1, line);
            } else if (int kind = ElementKindOf(word); kind >= 0) {
                // A new element starts a new group, so a COORDID line after it is no repetition.
                // The state itself is not reset and carries over to the next element.
                pending.Clear();
                auto element = std::make_unique<CCoilElem>(kind);
                // The element gets copies of the state before it reads its lines, so its own lines
                // can replace them without changing what later elements take.
                element->m_coordId = state.coordId;
                element->m_coordIndex = FindCoordIndex(context.coords, state.coordId);
                element->m_delta = state.delta;
                element->m_ndiv = state.ndiv;
                element->m_integ = state.integ;
                element->m_symmetry = state.symmetry;
                element->m_conductivity = state.conductivity;
                // An element line the solver does not fill keeps the element (told); a number
                // that does not fit refuses the file.
                if (!element->Read(file, line))
                    return 0;
                // Added only after a successful read, so a refused element is not in the list.
                // created counts the elements of this block alone, not the whole list.
                m_elements.push_back(std::move(element));
                ++created;
            } else {
                // Lines passed over do not count as elements. When an element stopped at a short
                // line, its remaining number lines come back to this loop and end here.
                sectionio::Told(line, BeginsAsNumber(word) ? "passed over: numbers where a keyword belongs"
                                                           : "passed over: \"" + word + "\" is no keyword of the coil");
            }
        }
    } catch (const CoilDataError& error) {
        platform::MessageBox("Error reading coil data: " + error.text, platform::MB_ICONERROR);
        return 0;
    }
}

// Puts out ids and flags in the range the reader takes without a note, and leaves the members
// themselves unchanged apart from the element count.
int CCoilFieldSource::Write(std::FILE* f, const CSourceContext& context) const {
    GetPartCount();
    // With the circuit written, the time id goes out as 0 whatever the coil holds; otherwise an id
    // of 3 stays 3 and -1 becomes 0.
    const int timeId = (context.CircuitWritten() || m_timeId <= 0) ? 0 : m_timeId;
    const int motionId = m_motionId > 0 ? m_motionId : 0;
    const int inRotor = m_inRotor != 0 ? 1 : 0;
    // The number of columns must agree with what Read expects under the same context, which is why
    // both test hasPotentialIds.
    if (!context.hasPotentialIds) {
        std::fprintf(f, "*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR *\n");
        std::fprintf(f, "COIL         %3d        %3d       %4d         %1d          %1d\n", m_seriesNo, timeId,
                     m_noElements, motionId, inRotor);
    } else {
        std::fprintf(f, "*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR * POTENTIAL *\n");
        std::fprintf(f, "COIL         %3d        %3d       %4d         %1d          %1d          %1d\n", m_seriesNo,
                     timeId, m_noElements, motionId, inRotor, m_potential);
    }
    // A limit of 0 or below leaves the line out.
    if (m_lineApproxLimit > 0) {
        std::fprintf(f, "*LINE_APPROX * LIMIT *\n");
        std::fprintf(f, "LINE_APPROX %12.5e\n", m_lineApproxLimit);
    }
    // COORDID is repeated for every element, even if the id is the same, so that none takes the id
    // of the element before it when read back.
    for (const auto& e : m_elements) {
        std::fprintf(f, "*COORDINATE\t*\n");
        std::fprintf(f, "COORDID\t %3d\n", e->m_coordId);
        e->Write(f);
    }
    // ReadBody ends successfully only at this line, so it is needed even for a coil without
    // elements.
    std::fprintf(f, "END\n");
    return 1;
}

} // namespace fieldSource
