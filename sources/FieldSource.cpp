/*
 * Keeps the ordered list of field sources and reads, writes and checks the SOURCE section built
 * from it. Reading matches the first word of each line to a keyword, creates the source of that
 * kind, lets it read its own data and appends it. A circuit or network is not part of the list: it
 * is reached through the context, and a section holds at most one of them. Writing puts the
 * sources first in list order, then that one connection block, then END. The list owns its
 * sources, so pointers from the lookups last only as long as the entry does.
 */
#include "sources/FieldSource.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/CoilFieldSource.h"
#include "sources/ExternalConnection.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MeshFieldSources.h"
#include "sources/Network.h"
#include "sources/SourceText.h"

#include <set>

namespace fieldSource {

namespace {

// Indexed by source type, so the order must follow the SOURCE_ constants. Reading and
// FieldSourceKeyword share the table.
constexpr const char* kKeywords[kFieldSourceTypeCount] = {"COIL",   "ELMCUR", "SDEFCOIL", "PHICOIL",
                                                          "SUFCUR", "MAGNET", "EPOTSUF"};

// Carries the reason for a failure from inside Read to its handler, which puts it into the
// message.
struct BlockError {
    std::string text;
};

} // namespace

// An unknown type gives an empty string, not null, so the result can go straight into a
// std::string.
const char* FieldSourceKeyword(int type) {
    return (type >= 0 && type < kFieldSourceTypeCount) ? kKeywords[type] : "";
}

// Returns null for an unknown type. The type is stored here for every kind, and the counts,
// lookups and keyword texts go by that number.
std::unique_ptr<CFieldSource> CreateFieldSource(int type) {
    std::unique_ptr<CFieldSource> source;
    switch (type) {
    case SOURCE_COIL: source = std::make_unique<CCoilFieldSource>(); break;
    case SOURCE_ELMCUR: source = std::make_unique<CFieldSourceELMCUR>(); break;
    case SOURCE_SDEFCOIL: source = std::make_unique<CFieldSourceSDEFCOIL>(); break;
    case SOURCE_PHICOIL: source = std::make_unique<CFieldSourcePHICOIL>(); break;
    case SOURCE_SUFCUR: source = std::make_unique<CFieldSourceSUFCUR>(); break;
    case SOURCE_MAGNET: source = std::make_unique<CFieldSourceMAGNET>(); break;
    case SOURCE_EPOTSUF: source = std::make_unique<CFieldSourceEPOTSUF>(); break;
    default: return nullptr;
    }
    source->m_type = type;
    return source;
}

// Does nothing, so a kind without its own drawing can be left as it is.
void CFieldSource::Draw(const CSourceContext&, float, bool) const {}

// Checks only whether the kind is allowed in the analysis type. CFieldSourceSet::Problems calls
// this version by its class name as well, so the check runs even for a kind that overrides it.
std::string CFieldSource::Problem(const CSourceContext& context) const {
    if (!SourceAllowedInAnalysis(m_type, context.analysisType))
        return std::string(FieldSourceKeyword(m_type)) + " " + std::to_string(m_seriesNo) +
               " is not allowed in this analysis type";
    return "";
}

// ---- the list -------------------------------------------------------------------------

CFieldSourceSet::~CFieldSourceSet() { RemoveAll(); }

// A unique_ptr cannot be copied, so each source is cloned and the new set owns its own objects in
// the same order.
CFieldSourceSet::CFieldSourceSet(const CFieldSourceSet& other) {
    for (const auto& s : other.m_sources)
        m_sources.push_back(s->Clone());
}

CFieldSourceSet& CFieldSourceSet::operator=(const CFieldSourceSet& other) {
    if (this != &other) {
        // The copy is finished before anything changes, so an exception while cloning leaves this
        // set as it was. After the swap the old sources are freed with the local copy.
        CFieldSourceSet copy(other);
        m_sources.swap(copy.m_sources);
    }
    return *this;
}

int CFieldSourceSet::CountCoils() const {
    int n = 0;
    for (const auto& s : m_sources)
        if (s->m_type == SOURCE_COIL)
            ++n;
    return n;
}

// Counts coils from 0, passing over other kinds; null when there are too few.
CFieldSource* CFieldSourceSet::GetCoil(int n) const {
    if (n < 0)
        return nullptr;
    for (const auto& s : m_sources)
        if (s->m_type == SOURCE_COIL && n-- == 0)
            return s.get();
    return nullptr;
}

// Gives the first match in list order when several sources share a number, a state that Problems
// reports.
CFieldSource* CFieldSourceSet::FindBySeriesNo(int seriesNo) const {
    for (const auto& s : m_sources)
        if (s->m_seriesNo == seriesNo)
            return s.get();
    return nullptr;
}

// Every kind except the magnet counts as a circuit source.
int CFieldSourceSet::CountCircuitSources() const {
    int n = 0;
    for (const auto& s : m_sources)
        if (s->m_type != SOURCE_MAGNET)
            ++n;
    return n;
}

// Follows the last source in the list, not the highest number: 1, 7, 3 gives 4. An empty list
// starts at 1.
int CFieldSourceSet::NextSeriesNo() const { return m_sources.empty() ? 1 : m_sources.back()->m_seriesNo + 1; }

// Takes over ownership; a null source, as CreateFieldSource returns for an unknown type, is
// dropped.
void CFieldSourceSet::Append(std::unique_ptr<CFieldSource> source) {
    if (source)
        m_sources.push_back(std::move(source));
}

// An index outside the list is ignored. Later sources move down by one, and pointers to the
// removed one become invalid.
void CFieldSourceSet::RemoveAt(int index) {
    if (index < 0 || index >= GetCount())
        return;
    m_sources.erase(m_sources.begin() + index);
}

// Destroys the sources from last to first, an order that clearing the vector would not promise.
void CFieldSourceSet::RemoveAll() {
    while (!m_sources.empty())
        m_sources.pop_back();
}

CFieldSource* CFieldSourceSet::GetAt(int index) const {
    return (index >= 0 && index < GetCount()) ? m_sources[static_cast<std::size_t>(index)].get() : nullptr;
}

// Uses the same validity test as the circuit's own Write, so a true answer means that the block
// does get written.
bool CSourceContext::CircuitWritten() const {
    return ConnectionMode() == 1 && circuit && circuit->IsValid();
}

int CFieldSourceSet::Write(std::FILE* file, const CSourceContext& context) const {
    std::fprintf(file, "*SOURCES Definitions*\n");
    std::fprintf(file, "SOURCE\n");
    for (const auto& s : m_sources)
        s->Write(file, context);
    // An invalid circuit fails this test, and mode 1 fails the next, so the section then has no
    // connection block at all.
    if (context.CircuitWritten())
        context.circuit->Write(file);
    else if (context.ConnectionMode() == 2 && context.network)
        context.network->Write(file);
    std::fprintf(file, "END\n");
    return 1;
}

// Appends to the list without clearing it first. On failure it returns 0, and the sources read
// before that point stay in the list.
int CFieldSourceSet::Read(std::FILE* file, const CSourceContext& context) {
    try {
        // The block holds one circuit or one network: a second one would replace the first.
        const char* connection = nullptr;
        bool sourceSeen = false;
        // Remembers the keyword of the first connection block and throws at the next one, whether
        // of the same kind or the other.
        auto oneConnection = [&connection](const char* keyword) {
            if (connection)
                throw BlockError{std::string("SOURCE: a ") + keyword + " block after the " + connection + " block"};
            connection = keyword;
        };
        for (;;) {
            auto line = ReadDataLine(file);
            if (!line)
                throw BlockError{"SOURCE: unexpected end of file"};
            const std::string word = FirstWord(*line);
            if (word.empty())
                throw BlockError{"SOURCE: empty string"};
            // Stays -1 when no source keyword matches, which sends the line on to the block
            // keywords below.
            int type = -1;
            for (int t = 0; t < kFieldSourceTypeCount; ++t)
                if (EqualsNoCase(word, kKeywords[t]))
                    type = t;
            if (type >= 0) {
                auto source = CreateFieldSource(type);
                // The keyword line goes along with the file because it has already been taken from
                // it. A source that fails to read ends the section without a message from here.
                if (!source->Read(file, *line, context))
                    return 0;
                // Reached only after a good read, so a half-read source never enters the list.
                m_sources.push_back(std::move(source));
            } else if (EqualsNoCase(word, "CIRCUIT")) {
                if (!OnlyOneWord(*line))
                    throw BlockError{"SOURCE: CIRCUIT holds more than its keyword: \"" + *line + "\""};
                oneConnection("CIRCUIT");
                // Set before the circuit is read, so the connection mode is already 1 if that read
                // fails.
                if (context.externalConnection)
                    *context.externalConnection = 1;
                if (!context.circuit || !context.circuit->Read(file))
                    return 0;
            } else if (EqualsNoCase(word, "NETWORK")) {
                oneConnection("NETWORK");
                double factor = 0.0, parallel = 0.0;
                // Older files may leave out the region-parallel factor (0) and give 0 for the
                // default region factor (1); ours write both, and never 0.
                const int read = ScanKeywordLine(*line, "%lf %lf", &factor, &parallel);
                // The count includes the keyword, so a line with only the region factor gives 2
                // and passes; the parallel factor then stays 0.
                if (read < 2)
                    throw BlockError{"NETWORK"};
                sectionio::TellShort(read - 1, 2, *line);
                if (factor == 0.0) {
                    if (sectionio::AllValuesNeeded())
                        sectionio::Told(*line, "REGION_FACTOR 0: read as 1");
                    factor = 1.0;
                }
                if (!context.network)
                    return 0;
                context.network->m_regionFactor = factor;
                context.network->m_regionParallel = parallel;
                if (context.externalConnection)
                    *context.externalConnection = 2;
                if (!context.network->Read(file))
                    return 0;
            } else if (EqualsNoCase(word, "END") || EqualsNoCase(word, "SOURCE")) {
                // Keyword lines without values: text after one, or a second SOURCE, is damage.
                if (!OnlyOneWord(*line))
                    throw BlockError{"SOURCE: " + word + " holds more than its keyword: \"" + *line + "\""};
                if (EqualsNoCase(word, "SOURCE")) {
                    // One SOURCE line is accepted, and only ahead of all sources and connection
                    // blocks. Because the list itself is tested, a set that already holds sources
                    // refuses even the first one.
                    if (sourceSeen || !m_sources.empty() || connection)
                        throw BlockError{"SOURCE: a second SOURCE line"};
                    sourceSeen = true;
                    continue;
                }
                // Runs once the whole section has been read, so the callback sees the complete
                // list; a failed read never gets here.
                if (context.onEnd)
                    context.onEnd(*this);
                return 1;
            } else {
                // A misspelt keyword would pass over its source up to an END that ends the block.
                throw BlockError{"SOURCE: " + NotAKeyword(word, *line)};
            }
        }
    } catch (const BlockError& error) {
        platform::MessageBox("Error reading input file : " + error.text, platform::MB_ICONERROR);
        return 0;
    }
}

// Gathers every finding for the user instead of stopping at the first. The sources come first, in
// list order, then the connection when it is to be checked.
std::vector<std::string> CFieldSourceSet::Problems(const CSourceContext& context, bool checkConnection) const {
    std::vector<std::string> problems;
    // Two sets are needed to name each repeated number once. With three sources numbered 4, the
    // first enters seen, the second enters reported and adds the message, and the third adds
    // nothing.
    std::set<int> seen, reported;
    for (const auto& s : m_sources) {
        // The analysis-type check of every kind, then the kind's own (which may stop at its
        // first finding): each listed once.
        const std::string allowed = s->CFieldSource::Problem(context);
        if (!allowed.empty())
            problems.push_back(allowed);
        // A kind that passes on the analysis-type finding returns the same text, and the
        // comparison keeps it from being listed twice.
        if (std::string problem = s->Problem(context); !problem.empty() && problem != allowed)
            problems.push_back(problem);
        if (!seen.insert(s->m_seriesNo).second && reported.insert(s->m_seriesNo).second)
            problems.push_back("two field sources have the SERIES_NO " + std::to_string(s->m_seriesNo));
    }
    if (!checkConnection)
        return problems;
    if (context.ConnectionMode() == 1 && context.circuit) {
        // An incomplete circuit is not written at all: the file then has no CIRCUIT block.
        if (std::string problem = context.circuit->Problem(); !problem.empty())
            problems.push_back("CIRCUIT input: " + problem + " (the CIRCUIT block is left out of the file)");
    }
    if (context.ConnectionMode() == 2 && context.network) {
        if (context.network->m_elements.empty())
            problems.push_back("NETWORK input: the network has no element (the NETWORK block is left out of the file)");
    }
    return problems;
}

// Returns the first problem found, or an empty string. The sources are asked before the network,
// and the network only when mode 2 would write it.
std::string CFieldSourceSet::ReadBackProblem(const CSourceContext& context) const {
    for (const auto& s : m_sources)
        if (std::string problem = s->ReadBackProblem(); !problem.empty())
            return problem;
    // An equation without its ";;" end would take the lines after it.
    if (context.ConnectionMode() == 2 && context.network)
        if (std::string problem = context.network->Problem(); !problem.empty())
            return "NETWORK input: " + problem;
    return "";
}

} // namespace fieldSource
