/*
 * Parses and prints five kinds of field source imposed on mesh materials, in the text layout of
 * the solver input. Read is handed the keyword line already taken from the file; ELMCUR, PHICOIL
 * and SDEFCOIL then fetch one further line per part, while SUFCUR and EPOTSUF fit on the keyword
 * line. Bad input ends in a message box and a return of 0, good input in 1. Write prints the
 * values in the order in which Read scans them, so a column has to be changed in both together. An
 * analysis type that does not take a source causes a warning, but the source is stored all the
 * same.
 */
#include "sources/MeshFieldSources.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/SourceText.h"

namespace fieldSource {

namespace {

using SourceError = sectionio::SectionError;

constexpr const char* kSourceKeptText =
    "The source is kept; the solver is not started until it is removed or the analysis type is changed.";

// More parts than this is a broken count.
constexpr int kMaxParts = 1000000;

// Returns 0 so that a Read can show its message and fail in one return statement.
int ShowSourceError(const std::string& text) {
    platform::MessageBox("Error reading input file : " + text, platform::MB_ICONERROR);
    return 0;
}

// Turns the end of the file into the same SourceError as an unreadable part line, so the part
// loops need no check of their own. The text names the block, such as "ELMCUR: ELEM".
std::string NeedPartLine(std::FILE* file, const char* text) {
    auto line = ReadDataLine(file);
    if (!line)
        throw SourceError{text};
    return *line;
}



// A source the analysis type does not take is still read, so that a project saved with one
// opens again; the solver is not started while the model holds it.
void WarnIfNotAllowed(int type, const CSourceContext& context) {
    // The callers run this before they parse, so the warning appears even when the line then turns
    // out to be unreadable. Nothing is returned, because reading goes on in either case.
    if (SourceAllowedInAnalysis(type, context.analysisType))
        return;
    platform::MessageBox(std::string(SourceRefusalText(type)) + "\n" + kSourceKeptText, platform::MB_ICONWARNING);
}

} // namespace

bool SourceAllowedInAnalysis(int type, int analysisType) {
    // Type 0 takes neither of the two listed kinds, 1 to 3 take SUFCUR, and 4 and 5 take EPOTSUF.
    // A kind without a case here is allowed everywhere.
    switch (type) {
    case SOURCE_EPOTSUF: return analysisType == 4 || analysisType == 5;
    case SOURCE_SUFCUR: return analysisType == 1 || analysisType == 2 || analysisType == 3;
    default: return true;
    }
}

// Goes in step with SourceAllowedInAnalysis: a kind that is restricted there needs a text here, or
// the warning would show just the sentence about the kept source.
const char* SourceRefusalText(int type) {
    switch (type) {
    case SOURCE_EPOTSUF: return "Erroneous setting in input file:\nEPOTSUF is not permitted with this analysis type.";
    case SOURCE_SUFCUR: return "Erroneous setting in input file:\nSUFCUR is not permited with static regime.";
    default: return "";
    }
}

// ---- ELMCUR ---------------------------------------------------------------------------

CFieldSourceELMCUR::CFieldSourceELMCUR() {
    m_type = SOURCE_ELMCUR;
    m_name = "ELMCUR";
}

// The copy constructor duplicates the parts, which are held by value, so the clone can be edited
// without touching the original. A derived class needs its own Clone, or the copy would be cut
// down to this type.
std::unique_ptr<CFieldSource> CFieldSourceELMCUR::Clone() const { return std::make_unique<CFieldSourceELMCUR>(*this); }

int CFieldSourceELMCUR::Read(std::FILE* file, const std::string& line, const CSourceContext&) {
    try {
        int series = 0, count = 0, option = 0, moving = 0;
        // The scan result includes the keyword, so 4 means that series, count and option were
        // found. The fourth number may be missing: "ELMCUR 1 2 0" gives 4 and leaves moving at 0.
        // The count is checked before the loop relies on it.
        if (ScanKeywordLine(line, "%d %d %d %d", &series, &count, &option, &moving) < 4 || count < 0 ||
            count > kMaxParts)
            throw SourceError{"ELMCUR"};
        m_seriesNo = series;
        // A flag is set by 1 only.
        m_currentDensity = sectionio::InRangeOr(option, 0, 1, 0, "OPTION");
        m_inRotor = sectionio::InRangeOr(moving, 0, 1, 0, "IN_ROTOR");
        // Parts are appended to what the object holds, so Read expects a fresh source. If a later
        // part fails, those before it stay in the list although Read returns 0.
        for (int i = 0; i < count; ++i) {
            CFieldSourceMeshFieldElement part;
            if (ScanValueLine(NeedPartLine(file, "ELMCUR: ELEM"), "%d %d %d %lf %lf", &part.m_matId,
                              &part.m_surfaceIds[0], &part.m_surfaceIds[1], &part.m_current, &part.m_sigma) < 5)
                throw SourceError{"ELMCUR: ELEM"};
            m_parts.push_back(part);
        }
        return 1;
    } catch (const SourceError& error) {
        return ShowSourceError(error.text);
    }
}

int CFieldSourceELMCUR::Write(std::FILE* f, const CSourceContext&) const {
    std::fprintf(f, "* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n");
    // The moving-part flag travels as a fourth value, which the reader has always taken.
    if (m_inRotor)
        std::fprintf(f, "ELMCUR    %2d     %2d   %1d   %1d\n", m_seriesNo, GetPartCount(), m_currentDensity ? 1 : 0, 1);
    else
        std::fprintf(f, "ELMCUR    %2d     %2d   %1d\n", m_seriesNo, GetPartCount(), m_currentDensity ? 1 : 0);
    std::fprintf(f, "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n");
    // Eight significant digits are written, so a current of 1234567.891 goes out as 1234567.9.
    for (const auto& p : m_parts)
        std::fprintf(f, "   %5d     %5d    %5d      %14.8g  %14.8g\n", p.m_matId, p.m_surfaceIds[0], p.m_surfaceIds[1],
                     p.m_current, p.m_sigma);
    return 1;
}

// ---- PHICOIL --------------------------------------------------------------------------

CFieldSourcePHICOIL::CFieldSourcePHICOIL() {
    m_type = SOURCE_PHICOIL;
    m_name = "PHICOIL";
}

std::unique_ptr<CFieldSource> CFieldSourcePHICOIL::Clone() const { return std::make_unique<CFieldSourcePHICOIL>(*this); }

int CFieldSourcePHICOIL::Read(std::FILE* file, const std::string& line, const CSourceContext&) {
    try {
        int series = 0, count = 0, rotor = 0;
        const int read = ScanKeywordLine(line, "%d %d %d", &series, &count, &rotor);
        // Two is enough here, the keyword and the series number. Without the others, count and
        // rotor keep their 0 and the loop reads no parts.
        if (read < 2 || count < 0 || count > kMaxParts)
            throw SourceError{"PHICOIL"};
        // The keyword is taken off the scan result, because TellShort compares values with values:
        // "PHICOIL 3 2" scans as 3 and is passed on as 2 of 3.
        sectionio::TellShort(read - 1, 3, line);
        m_seriesNo = series;
        m_inRotor = sectionio::InRangeOr(rotor, 0, 1, 0, "IN_ROTOR");
        for (int i = 0; i < count; ++i) {
            CFieldSourceMeshFieldElement part;
            const std::string partLine = NeedPartLine(file, "PHICOIL: ELEM");
            // Both ids are required, while current and sigma may be missing and then stay at the
            // 0.0 of a new element. No keyword stands on this line, so the result is the number of
            // values itself.
            const int values = ScanValueLine(partLine, "%d %d %lf %lf", &part.m_matId, &part.m_surfaceIds[0],
                                             &part.m_current, &part.m_sigma);
            if (values < 2)
                throw SourceError{"PHICOIL: ELEM"};
            sectionio::TellShort(values, 4, partLine);
            m_parts.push_back(part);
        }
        return 1;
    } catch (const SourceError& error) {
        return ShowSourceError(error.text);
    }
}

int CFieldSourcePHICOIL::Write(std::FILE* f, const CSourceContext&) const {
    // Lines that begin with an asterisk are column titles. Read has no step for them and counts on
    // ReadDataLine to pass over them.
    std::fprintf(f, "* PHICOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n");
    std::fprintf(f, "PHICOIL    %5d     %5d   %1d\n", m_seriesNo, GetPartCount(), m_inRotor ? 1 : 0);
    std::fprintf(f, "* MAT_ID * SMAT_ID * CURENT * SIGMA *\n");
    for (const auto& p : m_parts)
        std::fprintf(f, "   %5d   %5d      %14.8g  %14.8g\n", p.m_matId, p.m_surfaceIds[0], p.m_current, p.m_sigma);
    return 1;
}

// ---- SDEFCOIL -------------------------------------------------------------------------

CFieldSourceSDEFCOIL::CFieldSourceSDEFCOIL() {
    // The PHICOIL constructor has already run and set its own type and name; these two lines must
    // replace them, or the source would pass for a PHICOIL.
    m_type = SOURCE_SDEFCOIL;
    m_name = "SDEFCOIL";
}

std::unique_ptr<CFieldSource> CFieldSourceSDEFCOIL::Clone() const {
    return std::make_unique<CFieldSourceSDEFCOIL>(*this);
}

int CFieldSourceSDEFCOIL::Read(std::FILE* file, const std::string& line, const CSourceContext&) {
    try {
        int series = 0, count = 0, rotor = 0;
        const int read = ScanKeywordLine(line, "%d %d %d", &series, &count, &rotor);
        // Unlike PHICOIL, the part count is required here; just the rotor flag may be left out.
        if (read < 3 || count < 0 || count > kMaxParts)
            throw SourceError{"SDEFCOIL"};
        sectionio::TellShort(read - 1, 3, line);
        m_seriesNo = series;
        m_inRotor = sectionio::InRangeOr(rotor, 0, 1, 0, "IN_ROTOR");
        for (int i = 0; i < count; ++i) {
            CFieldSourceMeshFieldElement p;
            // All seven values are needed: the material, four surface ids, current and sigma. A
            // line with six is an error, where PHICOIL would fill in zeros.
            if (ScanValueLine(NeedPartLine(file, "SDEFCOIL: ELEM"), "%d %d %d  %d %d %lf %lf", &p.m_matId,
                              &p.m_surfaceIds[0], &p.m_surfaceIds[1], &p.m_surfaceIds[2], &p.m_surfaceIds[3],
                              &p.m_current, &p.m_sigma) < 7)
                throw SourceError{"SDEFCOIL: ELEM"};
            // Stored in the list of this class, not in the inherited m_parts, since GetPartCount
            // and Write work on m_sdefParts.
            m_sdefParts.push_back(p);
        }
        return 1;
    } catch (const SourceError& error) {
        return ShowSourceError(error.text);
    }
}

int CFieldSourceSDEFCOIL::Write(std::FILE* f, const CSourceContext&) const {
    std::fprintf(f, "* SDEFCOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n");
    std::fprintf(f, "SDEFCOIL    %5d     %5d   %1d\n", m_seriesNo, GetPartCount(), m_inRotor ? 1 : 0);
    std::fprintf(f, "* MAT_ID * S_ID1 * S_ID2 * SID_3 * SID_4 * CURENT * SIGMA *\n");
    for (const auto& p : m_sdefParts)
        std::fprintf(f, "   %5d     %5d      %5d      %5d    %3d      %14.8g  %14.8g\n", p.m_matId, p.m_surfaceIds[0],
                     p.m_surfaceIds[1], p.m_surfaceIds[2], p.m_surfaceIds[3], p.m_current, p.m_sigma);
    return 1;
}

// ---- SUFCUR ---------------------------------------------------------------------------

CFieldSourceSUFCUR::CFieldSourceSUFCUR() {
    m_type = SOURCE_SUFCUR;
    m_name = "SUFCUR";
}

std::unique_ptr<CFieldSource> CFieldSourceSUFCUR::Clone() const { return std::make_unique<CFieldSourceSUFCUR>(*this); }

// The file is not used because the whole source stands on the keyword line.
int CFieldSourceSUFCUR::Read(std::FILE*, const std::string& line, const CSourceContext& context) {
    WarnIfNotAllowed(SOURCE_SUFCUR, context);
    int series = 0, timeId = 0, surface = 0, rotor = 0;
    double current = 0.0;
    try {
        const int read = ScanKeywordLine(line, "%d %d %d %lf %d", &series, &timeId, &surface, &current, &rotor);
        // Keyword, series, time id, surface and current make 5; the rotor flag is the optional
        // sixth item and stays 0 when missing.
        if (read < 5)
            throw SourceError{"SUFCUR"};
        sectionio::TellShort(read - 1, 5, line);
        m_inRotor = sectionio::InRangeOr(rotor, 0, 1, 0, "IN_ROTOR");
    } catch (const SourceError& error) {
        return ShowSourceError(error.text);
    }
    // Assigned after the scan has succeeded, so an unreadable line leaves these four members at
    // their former values.
    m_seriesNo = series;
    m_timeId = timeId;
    m_surfaceMatId = surface;
    m_current = current;
    return 1;
}

int CFieldSourceSUFCUR::Write(std::FILE* f, const CSourceContext& context) const {
    // With a circuit written, or with an id of 0 or below, the file gets 0. An m_timeId of 3 is
    // written as 3 without a circuit and as 0 with one; the member itself is not changed, so the
    // choice comes back when the circuit goes.
    const int timeId = (context.CircuitWritten() || m_timeId <= 0) ? 0 : m_timeId;
    std::fprintf(f, "* SUFCUR * SERIES_NO * TIME_ID * SURFACE_MAT_ID * CURRENT * IN_ROTOR *\n");
    std::fprintf(f, "SUFCUR    %5d     %5d      %5d      %14.8g  %1d\n", m_seriesNo, timeId, m_surfaceMatId, m_current,
                 m_inRotor ? 1 : 0);
    return 1;
}

std::string CFieldSourceSUFCUR::Problem(const CSourceContext& context) const {
    // A new source starts with -1, so it is reported until a surface material is set. The check
    // comes before those of the base class and hides their result.
    if (m_surfaceMatId < 0)
        return "SUFCUR " + std::to_string(m_seriesNo) + " has no surface material";
    return CFieldSource::Problem(context);
}

// ---- EPOTSUF --------------------------------------------------------------------------

CFieldSourceEPOTSUF::CFieldSourceEPOTSUF() {
    m_type = SOURCE_EPOTSUF;
    m_name = "EPOTSUF";
}

std::unique_ptr<CFieldSource> CFieldSourceEPOTSUF::Clone() const {
    return std::make_unique<CFieldSourceEPOTSUF>(*this);
}

int CFieldSourceEPOTSUF::Read(std::FILE*, const std::string& line, const CSourceContext& context) {
    WarnIfNotAllowed(SOURCE_EPOTSUF, context);
    int series = 0, surface = 0, pot = 0, timeId = 0;
    // All four numbers are required. There is a single point of failure, so the message is shown
    // directly instead of through an exception, and no member has been touched by then.
    if (ScanKeywordLine(line, "%d %d %d %d", &series, &surface, &pot, &timeId) < 5)
        return ShowSourceError("EPOTSUF");
    m_seriesNo = series;
    m_surfaceMatId = surface;
    m_potOrCharge = pot;
    m_timeId = timeId;
    return 1;
}

int CFieldSourceEPOTSUF::Write(std::FILE* f, const CSourceContext&) const {
    std::fprintf(f, "* EPOTSUF * SERIES_NO * SURFACE_MAT_ID * POT_OR_CHARGE * TIME_ID *\n");
    std::fprintf(f, "EPOTSUF     %5d        %5d             %1d           %5d\n", m_seriesNo, m_surfaceMatId,
                 m_potOrCharge, m_timeId);
    return 1;
}

std::string CFieldSourceEPOTSUF::Problem(const CSourceContext& context) const {
    return CFieldSource::Problem(context);
}

} // namespace fieldSource
