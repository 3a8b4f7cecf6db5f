#include "results/OutputReader.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "common/LineFunctions.h"
#include "platform/Platform.h"
#include "results/ReadProgress.h"
#include "results/SectionText.h"

namespace parsers {

using namespace postProcessor;

namespace {
// Raised where the read cannot go on; the read ends with the line's message and the reason.
struct BrokenNumber {
    std::string reason;
    long long line = -1;    // the line to name, when not the one read last
    bool shortLine = false; // values missing at the line's end: a file cut there ends inside its step
};

// Raised where the file ends inside a block or an item: a run that stopped there.
struct CutShort {};

// A number where the layout puts one: whole, finite and within range ("1x", "nan", "inf",
// 1e400, a word are refused with the line).
double WholeReal(const char* token) {
    bool ok = true;
    const double value = ParseRealNotation(token, &ok);
    if (!ok || !std::isfinite(value))
        throw BrokenNumber{"\"" + std::string(token) + "\" is no number."};
    return value;
}

int WholeInt(const char* token) {
    bool ok = true;
    const int value = ParseIntField(token, &ok);
    if (!ok)
        throw BrokenNumber{"\"" + std::string(token) + "\" is no whole number."};
    return value;
}

// A block's header without its asterisks, as messages name the block.
std::string BlockName(std::string_view marker) {
    const std::size_t b = marker.find_first_not_of("* ");
    const std::size_t e = marker.find_last_not_of("* ");
    return b == std::string_view::npos ? std::string() : std::string(marker.substr(b, e - b + 1));
}

// What the solver prints where a number overflowed its field.
bool Overflowed(std::string_view token) { return !token.empty() && token.find_first_not_of('*') == std::string_view::npos; }

// Words of a line, split as the tokeniser splits them.
template <typename F>
void ForEachWord(std::string_view line, F&& f) {
    std::size_t pos = 0;
    std::string_view word;
    while (LineToken(line, pos, word))
        f(word);
}

bool IsNumberWord(std::string_view word) {
    bool ok = false;
    return Overflowed(word) || (PlainRealToken(word) || (ParseRealNotation(word, &ok), ok));
}

// Words of the line that are numbers.
int NumberWords(std::string_view line) {
    int n = 0;
    ForEachWord(line, [&](std::string_view w) { n += IsNumberWord(w) ? 1 : 0; });
    return n;
}

// A line of numbers alone (at least one): the rest of an item whose values run on.
bool NumbersOnly(std::string_view line) {
    int words = 0;
    bool numbers = true;
    ForEachWord(line, [&](std::string_view w) {
        ++words;
        numbers = numbers && IsNumberWord(w);
    });
    return words > 0 && numbers;
}

// An item line: an id and numbers, with the item's name between them ("1  loopA  1.0e-3"), or an
// item word ("MAT", "Total", ...) and numbers. Outside any block such a line is one whose block
// header was damaged past recognition; where a block's titles stand, a title line is missing.
bool ItemLine(std::string_view line) {
    int words = 0, numbers = 0;
    bool item = true, id = false;
    ForEachWord(line, [&](std::string_view w) {
        const bool number = IsNumberWord(w);
        if (words++ == 0) {
            id = number;
            item = number || w == "MAT" || w == "SMAT" || w == "Total" || w == "Rotor" || w == "Stator";
        } else if (number) {
            ++numbers;
        } else {
            item = item && id && words == 2; // the name of an item with an id
        }
    });
    return item && numbers >= 1;
}

// Whether the line begins with the marker damaged by one or two characters (changed, left out
// or added): a header the reader would otherwise pass over with its block.
bool NearMarker(std::string_view line, std::string_view marker) {
    constexpr int kBand = 2;
    const int m = static_cast<int>(marker.size());
    const int n = std::min(static_cast<int>(line.size()), m + kBand);
    if (n < m - kBand)
        return false;
    // Edit distance of the marker to each prefix of the line, within a band of the diagonal.
    constexpr int kFar = 1000;
    std::vector<int> previous(static_cast<std::size_t>(n) + 1, kFar), current(previous.size(), kFar);
    for (int j = 0; j <= std::min(n, kBand); ++j)
        previous[static_cast<std::size_t>(j)] = j;
    for (int i = 1; i <= m; ++i) {
        std::fill(current.begin(), current.end(), kFar);
        if (i <= kBand)
            current[0] = i;
        for (int j = std::max(1, i - kBand); j <= std::min(n, i + kBand); ++j) {
            const auto J = static_cast<std::size_t>(j);
            const int change = previous[J - 1] + (marker[static_cast<std::size_t>(i - 1)] == line[J - 1] ? 0 : 1);
            current[J] = std::min({change, previous[J] + 1, current[J - 1] + 1});
        }
        std::swap(previous, current);
    }
    int best = kFar;
    for (int j = std::max(0, m - kBand); j <= n; ++j)
        best = std::min(best, previous[static_cast<std::size_t>(j)]);
    return best > 0 && best <= kBand;
}

constexpr const char* kStepMarker = "*                            Step No.";
constexpr const char* kTimeStepMarker = "----- Time step";
constexpr const char* kBannerMarker = "                        VENDR ";
constexpr const char* kPowerSourcesMarker = "***  Power Sources   *";

bool Begins(const std::string& line, const char* marker, std::size_t length = std::string::npos) {
    const std::size_t n = length == std::string::npos ? std::strlen(marker) : length;
    return line.size() >= n && std::memcmp(line.data(), marker, n) == 0;
}

// The int of the first word of a line, as atoi takes it.
std::string FirstWordOf(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ','))
        ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',')
        ++j;
    return line.substr(i, j - i);
}

// The first word as a whole int; std::nullopt for anything else (a word such as "1x", a value
// beyond int).
std::optional<int> FirstIntChecked(const std::string& line) { return ToInt(FirstWordOf(line)); }

// "r11.1" -> 11, "10" -> 10.
int VersionFromText(std::string text) {
    while (!text.empty() && text.front() == 'r')
        text.erase(text.begin());
    while (!text.empty() && text.back() == 'r')
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && text[start] == '.')
        ++start;
    const std::size_t end = text.find('.', start);
    int value = 0;
    ScanInts(text.substr(start, end == std::string::npos ? std::string::npos : end - start), &value, 1);
    return value;
}

std::string LinesText(const char* what, long long count) {
    char text[80];
    std::snprintf(text, sizeof text, "%s%10lld %s", "Read output data: ", count, what);
    return text;
}

void ReportAt(long long line, const std::string& reason = {}) {
    platform::MessageBox("Error reading output file at line no: " + std::to_string(line) + (reason.empty() ? "" : "\n" + reason),
                         platform::MB_ICONERROR);
}
} // namespace

int COutputReader::FieldInt(std::size_t start, std::size_t width) {
    std::string_view field = start < m_line.size() ? std::string_view(m_line).substr(start, width) : std::string_view();
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    // a field left blank is a number missing, not a 0
    if (field.empty())
        throw BrokenNumber{"columns " + std::to_string(start + 1) + " to " + std::to_string(start + width) +
                           " hold no number."};
    ClearBadNumber();
    const int value = FixedInt(m_line, start, width);
    if (!BadNumber())
        return value;
    if (Overflowed(field)) {
        ++m_overflowed;
        return 0;
    }
    throw BrokenNumber{"\"" + std::string(field) + "\" is no whole number."};
}

bool COutputReader::LineBegins(const char* marker) const { return Begins(m_line, marker); }

void COutputReader::Progress(const std::string& text) {
    if (!m_progress)
        return;
    m_progress->SetText(text);
    m_progress->StepIt();
}

namespace {
struct Block {
    const char* marker;
    std::size_t length;
    int kind;
};
const Block kBlocks[] = {
    {"***   Total J*B Forces", std::string::npos, kJxBForces},
    {"***   Force J*B (N)", 18, kJxBForces},
    {"***   Total NODAL", std::string::npos, kNodalForces},
    {"***   Force to nodes (N)", 17, kNodalForces},
    {"*** Total Joule heatin loss in regions", std::string::npos, kJouleRegions},
    {"*** Joule loss in sources", std::string::npos, kJouleSources},
    {"*** Total magnetic energy in regions", std::string::npos, kMagneticEnergy},
    {"*            Magnetic fluxes of flux loops", std::string::npos, kFluxLoops},
    {"******  Current fluxes Through surfaces", std::string::npos, kCurrentFluxes},
    {"***  Sources   *", std::string::npos, kFieldSources},
    {kPowerSourcesMarker, std::string::npos, kPowerSources},
    {"***  Network elements", std::string::npos, kNetworkElements},
    {"*   B by v_element integration (T)", std::string::npos, kBIntegral},
};

const Block* BlockOf(const std::string& line) {
    for (const Block& block : kBlocks)
        if (Begins(line, block.marker, block.length))
            return &block;
    return nullptr;
}

std::string_view MarkerText(const Block& block) {
    const std::string_view marker = block.marker;
    return block.length == std::string::npos ? marker : marker.substr(0, block.length);
}

// A header whose text was damaged: its block would be passed over as unknown lines.
bool DamagedHeader(const std::string& line) {
    if (NearMarker(line, kStepMarker) || NearMarker(line, kTimeStepMarker))
        return true;
    for (const Block& block : kBlocks)
        if (NearMarker(line, MarkerText(block)))
            return true;
    return false;
}
} // namespace

bool COutputReader::HeaderLine() const { return LineBegins(kStepMarker) || BlockOf(m_line) != nullptr; }

void COutputReader::RefuseDamagedHeader() const {
    if (DamagedHeader(m_line))
        throw BrokenNumber{"the line is a damaged step or block header."};
}

int COutputReader::ReadOutputFile(CPostOutputData* output, CConvergenceData* convergence, std::FILE* file) {
    if (!output || !convergence)
        return 0;
    Attach(file);
    ReadProgress progress("Read output data:");
    m_progress = &progress;
    try {
        Progress(LinesText("lines", m_lineCount));
        while (ReadRawLine()) {
            if (LineBegins(kTimeStepMarker) && !ReadConvergenceBlock(*convergence)) {
                m_progress = nullptr;
                return 0;
            }
            if (LineBegins(kStepMarker)) {
                Progress(LinesText("lines", m_lineCount));
                if (!ReadStepBlock(*output)) {
                    m_progress = nullptr;
                    return 0;
                }
            } else if (LineBegins(kBannerMarker)) {
                m_pos = 0;
                NextToken();
                const char* version = NextToken();
                m_solverVersion = VersionFromText(version ? version : "");
                Progress("Read VENDR version: " + std::to_string(m_solverVersion));
            } else if (BlockOf(m_line)) {
                // Its values would be passed over with it.
                throw BrokenNumber{"a block outside any step: the step header before it is missing or damaged."};
            } else if (!LineBegins(kTimeStepMarker)) {
                RefuseDamagedHeader();
            }
        }
    } catch (const std::bad_alloc&) {
        ReportAt(m_lineCount);
        m_progress = nullptr;
        return 0;
    } catch (const BrokenNumber& broken) {
        // A line cut off by the end of the file is where a stopped run left it.
        const long long line = FileLine();
        if (broken.shortLine && m_stepOpen && !ReadRawLine())
            return CutShortEnd(*output);
        // the line that holds the fault, in the block being read
        ReportAt(broken.line >= 0 ? broken.line : line,
                 m_block.empty() || broken.reason.empty() ? broken.reason : m_block + ": " + broken.reason);
        m_progress = nullptr;
        return 0;
    } catch (const CutShort&) {
        return CutShortEnd(*output);
    }
    m_progress = nullptr;
    WarnOverflowed();
    return 1;
}

void COutputReader::WarnOverflowed() const {
    if (m_overflowed == 1)
        platform::MessageBox("1 value of the output file overflowed its field (\"*****\"): it reads as 0.",
                             platform::MB_ICONWARNING);
    else if (m_overflowed > 1)
        platform::MessageBox(std::to_string(m_overflowed) +
                                 " values of the output file overflowed their fields (\"*****\"): they read as 0.",
                             platform::MB_ICONWARNING);
}

int COutputReader::CutShortEnd(CPostOutputData& output) {
    // A run that stopped inside a step: the finished steps are kept, the unfinished one is not.
    m_progress = nullptr;
    if (m_stepOpen) {
        output.m_steps.erase(output.m_steps.begin() + static_cast<std::ptrdiff_t>(m_stepsBefore), output.m_steps.end());
        platform::MessageBox("The output file ends inside step " +
                                 (m_openStepNumber ? std::to_string(*m_openStepNumber) : std::string("?")) +
                                 ": the results of the steps before it are read.",
                             platform::MB_ICONWARNING);
    }
    WarnOverflowed();
    return 1;
}

int COutputReader::ReadConvergenceBlock(CConvergenceData& convergence) {
    try {
        convergence.m_steps.emplace_back(FieldInt(16, 8));
        std::size_t current = convergence.m_steps.size() - 1;
        if (!ReadRawLine())
            return 1;
        if (LineBegins(kTimeStepMarker)) {
            while (ReadRawLine())
                if (LineBegins(kStepMarker))
                    break;
            return 1;
        }
        long long iccg = 0; // a sum of counts, each up to INT_MAX
        int nonlinear = 0;
        auto store = [&] {
            convergence.m_steps[current].m_iccgIterations = static_cast<int>(iccg);
            convergence.m_steps[current].m_nonlinearIterations = nonlinear;
        };
        for (;;) {
            if (!ReadRawLine())
                return 1;
            if (LineBegins(kStepMarker))
                return 1;
            if (LineBegins(kTimeStepMarker)) {
                store();
                iccg = 0;
                nonlinear = 0;
                const int stepNumber = FieldInt(16, 8);
                convergence.m_steps.emplace_back(stepNumber);
                current = convergence.m_steps.size() - 1;
                ReadRawLine();
                if (stepNumber % 10 == 0) {
                    char text[80];
                    std::snprintf(text, sizeof text, "Read convergence data: %10d steps", stepNumber);
                    Progress(text);
                }
            } else if (LineBegins("Non_linear iteration No.")) {
                ++nonlinear;
            } else if (LineBegins("*** ICCG converges") || LineBegins("*** ICCG doesn't converge")) {
                if (LineBegins("*** ICCG doesn't converge"))
                    convergence.m_steps[current].m_iccgConverged = 0;
                if (ReadRawLine()) {
                    // A count the solver could not print adds 0, as in every such field; one that
                    // is no int, or a step total beyond one, is refused.
                    std::optional<int> count = 0;
                    if (Overflowed(FirstWordOf(m_line)))
                        ++m_overflowed;
                    else
                        count = FirstIntChecked(m_line);
                    if (!count || *count < 0 || iccg + *count > std::numeric_limits<int>::max()) {
                        ReportAt(m_lineCount);
                        return 0;
                    }
                    iccg += *count;
                }
            } else if (LineBegins("Max non_linear iteration.")) {
                convergence.m_steps[current].m_nonlinearConverged = 0;
            } else if (LineBegins("**** Total number of ICCG interations:")) {
                store();
                convergence.m_totalIccgIterations = FieldInt(39, 10);
                iccg = convergence.m_totalIccgIterations;
                if (nonlinear == 0)
                    return 1;
            } else if (LineBegins("**** Total number of nonlinear interations:")) {
                convergence.m_totalNonlinearIterations = FieldInt(44, 4);
                return 1;
            } else if (NearMarker(m_line, kStepMarker) || NearMarker(m_line, kTimeStepMarker)) {
                throw BrokenNumber{"the line is a damaged step header."};
            }
        }
    } catch (const std::bad_alloc&) {
        ReportAt(m_lineCount);
        return 0;
    }
}

void COutputReader::StartStep(CPostOutputData& output) {
    // Only the position goes back: line numbers in messages keep counting from the start.
    m_pos = 0;
    m_stepOpen = true;
    m_stepsBefore = output.m_steps.size();
    m_openStepNumber.reset();
    const int stepNumber = FieldInt(37, 8);
    m_openStepNumber = stepNumber;
    LineToken();
    const double time = NextValue();
    output.m_steps.emplace_back(stepNumber, time);
    ReadRawLine();
}

int COutputReader::ReadStepBlock(CPostOutputData& output) {
    try {
        StartStep(output);
        // After a block, the line that follows it is looked at again when the block stopped on it.
        bool behindBlock = false;
        // The blocks of the step: each stands once in a step, a second one is the next step's
        // behind a step header that was lost.
        std::vector<const Block*> blocks;
        for (;;) {
            if (!m_keepLine) {
                if (!ReadRawLine())
                    break;
            }
            const bool kept = m_keepLine;
            m_keepLine = false;
            if (LineBegins(kStepMarker)) {
                const std::size_t read = output.m_steps.size();
                if (read % 10 == 0)
                    Progress(LinesText("steps", static_cast<long long>(read)));
                StartStep(output);
                behindBlock = false;
                blocks.clear();
                continue;
            }
            const Block* found = BlockOf(m_line);
            if (found && std::find(blocks.begin(), blocks.end(), found) != blocks.end())
                throw BrokenNumber{"the block is given twice in the step: the step header before it is missing or damaged.",
                                   FileLine()};
            if (found)
                blocks.push_back(found);
            if (!found) {
                RefuseDamagedHeader();
                // Values right behind a block belong to it: its end or an item word was damaged.
                if ((behindBlock || kept) && NumberWords(m_line) >= 2)
                    throw BrokenNumber{"a line of values behind the end of the block.", FileLine()};
                if (ItemLine(m_line))
                    throw BrokenNumber{"a line of values outside any block: its block header may be damaged.", FileLine()};
                behindBlock = false;
                continue;
            }
            CPostOutputStep& step = output.m_steps.back();
            m_block = BlockName(found->marker);
            m_items.clear();
            try {
                switch (found->kind) {
                case kJxBForces: ReadJxBForces(step); break;
                case kNodalForces: ReadNodalForces(step); break;
                case kJouleRegions: ReadRegions(step, kJouleRegions, 1); break;
                case kJouleSources: ReadJouleSources(step); break;
                case kMagneticEnergy: ReadRegions(step, kMagneticEnergy, 3); break;
                case kFluxLoops: ReadFluxLoops(step); break;
                case kCurrentFluxes: ReadCurrentFluxes(step); break;
                case kFieldSources: ReadSources(step, kFieldSources); break;
                case kPowerSources: ReadPowerSources(step); break;
                case kNetworkElements: ReadSources(step, kNetworkElements); break;
                case kBIntegral: ReadBByElement(step); break;
                }
            } catch (const std::bad_alloc&) {
                // A block that fails is reported and reading goes on with the next line.
                ReportAt(m_lineCount);
            }
            behindBlock = true;
            m_block.clear();
        }
        // the file ends behind a step's last block: that step is finished
        m_stepOpen = false;
        return 1;
    } catch (const std::bad_alloc&) {
        ReportAt(m_lineCount);
        return 0;
    }
}

// The values of an item stand on its line and may run on to the lines below that hold numbers
// alone; the item ends with a line. A line that holds fewer is refused (taken from the next item,
// they would shift every value after them), as is one that holds more.
const char* COutputReader::LineToken() {
    if (LineDone())
        throw BrokenNumber{"the line holds fewer values than the block takes.", -1, true};
    return NextToken();
}

const char* COutputReader::NumberToken() {
    const char* token = LineToken();
    if (!Overflowed(token))
        return token;
    ++m_overflowed;
    return nullptr;
}

double COutputReader::NextValue() {
    const char* token = NumberToken();
    return token ? WholeReal(token) : 0.0;
}

int COutputReader::NextId() {
    const char* token = NumberToken();
    m_idOverflowed = token == nullptr;
    return token ? WholeInt(token) : 0;
}

void COutputReader::EndOfFileInBlock() const {
    // The block's closing line is missing: the run stopped inside the step.
    throw CutShort{};
}

void COutputReader::NewItem(int word, int id) {
    if (m_idOverflowed)
        return; // an id the solver could not print says nothing about the others
    // A line given twice (or an id repeated by a damaged line) would add the item twice.
    const long long key = (static_cast<long long>(word) << 32) ^ static_cast<unsigned>(id);
    if (!m_items.insert(key).second)
        throw BrokenNumber{"item " + std::to_string(id) + " is given twice in the block."};
}

void COutputReader::AddComponent(CPostOutputGroup& group, int kind, int column) {
    group.m_components.emplace_back(NextValue(), kind, column);
}

void COutputReader::AddGroup(CPostOutputSet& set, int id, int values) {
    const long long itemLine = FileLine();
    set.m_groups.emplace_back(id);
    CPostOutputGroup& group = set.m_groups.back();
    bool ranOn = false;
    for (int c = 0; c < values; ++c) {
        if (LineDone()) {
            // the rest on the next line, which holds numbers alone
            if (!ReadRawLine())
                EndOfFileInBlock();
            if (!NumbersOnly(m_line))
                throw BrokenNumber{"the line holds fewer values than the block takes.", itemLine, true};
            m_pos = 0;
            ranOn = true;
        }
        AddComponent(group, set.m_kind, c);
    }
    if (!LineDone())
        throw BrokenNumber{ranOn ? "the line holds fewer values than the block takes."
                                 : "the line holds more values than the block takes.",
                           itemLine};
}

bool COutputReader::SkipStarLines() {
    while (ReadRawLine())
        if (!LineBegins("*")) {
            RefuseItemAsTitle();
            return true;
        }
    return false;
}

bool COutputReader::SkipRawLines(int count) {
    for (int i = 0; i < count; ++i) {
        if (!ReadRawLine())
            return false;
        RefuseItemAsTitle();
    }
    return true;
}

void COutputReader::RefuseItemAsTitle() const {
    // An item where a title line stands: a title line deleted or moved, and the item would go.
    if (ItemLine(m_line))
        throw BrokenNumber{"a line of values where the block's titles stand: a title line is missing."};
}

void COutputReader::OtherForceLine() const {
    // A block or step header before the Total line: the Total line is missing or damaged.
    if (HeaderLine())
        throw BrokenNumber{"the block ends without its Total line."};
    // Values under a word that names no item: an item word or the Total line damaged.
    if (NumberWords(m_line) >= 2)
        throw BrokenNumber{"a line of values that names no item of the block."};
}

void COutputReader::ReadJxBForces(CPostOutputStep& step) {
    step.m_sets.emplace_back(kJxBForces);
    CPostOutputSet& set = step.m_sets.back();
    if (!SkipStarLines())
        EndOfFileInBlock();
    const char* total = m_solverVersion <= 9 ? "      Total" : " Total";
    while (ReadRawLine()) {
        m_pos = 0;
        if (LineBegins(total)) {
            LineToken();
            AddGroup(set, 0, 6);
            return;
        }
        const bool material = LineBegins("   MAT");
        if (material || LineBegins("  SMAT")) {
            LineToken();
            const int id = NextId();
            NewItem(material ? 0 : 1, id);
            AddGroup(set, id, 6);
        } else {
            OtherForceLine();
        }
    }
    EndOfFileInBlock();
}

void COutputReader::ReadNodalForces(CPostOutputStep& step) {
    step.m_sets.emplace_back(kNodalForces);
    CPostOutputSet& set = step.m_sets.back();
    if (!SkipStarLines())
        EndOfFileInBlock();
    const bool old = m_solverVersion <= 9;
    const char* total = old ? "   Total" : " Total";
    const char* stator = old ? "   Stator" : " Stator";
    const char* rotor = old ? "   Rotor" : " Rotor";
    const char* material = old ? "   MAT No." : "   MAT";
    const char* surface = old ? "  SMAT No." : "  SMAT";
    const int wordsBeforeId = old ? 2 : 1;
    while (ReadRawLine()) {
        m_pos = 0;
        if (LineBegins(total)) {
            LineToken();
            AddGroup(set, 0, 6);
            // The line that ends the block is read again by the step: it may open the next block.
            if (!ReadRawLine() || !LineBegins(stator)) {
                m_keepLine = !AtEnd();
                return;
            }
            m_pos = 0;
            LineToken();
            AddGroup(set, -1, 6);
            for (int id = -2; ReadRawLine() && LineBegins(rotor); --id) {
                m_pos = 0;
                LineToken();
                AddGroup(set, id, 6);
            }
            m_keepLine = !AtEnd();
            return;
        }
        const bool isMaterial = LineBegins(material);
        if (isMaterial || LineBegins(surface)) {
            for (int i = 0; i < wordsBeforeId; ++i)
                LineToken();
            const int id = NextId();
            NewItem(isMaterial ? 0 : 1, id);
            AddGroup(set, id, 6);
        } else {
            OtherForceLine();
        }
    }
    EndOfFileInBlock();
}

void COutputReader::ReadRegions(CPostOutputStep& step, int kind, int values) {
    step.m_sets.emplace_back(kind);
    CPostOutputSet& set = step.m_sets.back();
    if (!SkipStarLines())
        EndOfFileInBlock();
    while (ReadRawLine()) {
        m_pos = 0;
        if (LineBegins("        Total")) {
            LineToken();
            AddGroup(set, 0, values);
            return;
        }
        if (HeaderLine())
            throw BrokenNumber{"the block ends without its Total line."};
        const int id = NextId();
        NewItem(0, id);
        AddGroup(set, id, values);
    }
    EndOfFileInBlock();
}

void COutputReader::ReadIdLines(CPostOutputSet& set, int wordsAfterId, int values) {
    while (ReadRawLine() && !EmptyLine()) {
        m_pos = 0;
        const int id = NextId();
        for (int w = 0; w < wordsAfterId; ++w)
            LineToken();
        NewItem(0, id);
        AddGroup(set, id, values);
    }
}

void COutputReader::ReadJouleSources(CPostOutputStep& step) {
    step.m_sets.emplace_back(kJouleSources);
    CPostOutputSet& set = step.m_sets.back();
    if (SkipStarLines())
        ReadIdLines(set, 0, 1);
}

void COutputReader::ReadFluxLoops(CPostOutputStep& step) {
    step.m_sets.emplace_back(kFluxLoops);
    CPostOutputSet& set = step.m_sets.back();
    if (!SkipRawLines(4))
        EndOfFileInBlock();
    // The solver widens the last header line when it also prints B; lines are compared
    // without their line end.
    ReadIdLines(set, 1, m_line.size() > 56 ? 2 : 1);
}

void COutputReader::ReadCurrentFluxes(CPostOutputStep& step) {
    step.m_sets.emplace_back(kCurrentFluxes);
    CPostOutputSet& set = step.m_sets.back();
    if (SkipRawLines(1))
        ReadIdLines(set, 1, 1);
}

void COutputReader::ReadSources(CPostOutputStep& step, int kind) {
    step.m_sets.emplace_back(kind);
    // The set is found again by position: a power-source block may follow in this step.
    const std::size_t setIndex = step.m_sets.size() - 1;
    if (!SkipRawLines(1))
        return;
    while (ReadRawLine() && !EmptyLine()) {
        if (kind == kFieldSources && LineBegins(kPowerSourcesMarker)) {
            m_block = BlockName(kPowerSourcesMarker);
            m_items.clear();
            ReadPowerSources(step);
            return;
        }
        m_pos = 0;
        const std::int64_t tokens = CountTokens();
        if (tokens > 4)
            throw BrokenNumber{"the line holds more values than the block takes."};
        const int present = static_cast<int>(tokens > 1 ? tokens - 1 : 0);
        m_pos = 0;
        const int id = NextId();
        NewItem(0, id);
        CPostOutputSet& set = step.m_sets[setIndex];
        set.m_groups.emplace_back(id);
        CPostOutputGroup& group = set.m_groups.back();
        for (int c = 0; c < 3; ++c) {
            if (c < present)
                AddComponent(group, kind, c);
            else
                group.m_components.emplace_back(0.0, kind, c);
        }
    }
}

void COutputReader::ReadPowerSources(CPostOutputStep& step) {
    step.m_sets.emplace_back(kPowerSources);
    CPostOutputSet& set = step.m_sets.back();
    if (SkipRawLines(1))
        ReadIdLines(set, 0, 2);
}

void COutputReader::ReadBByElement(CPostOutputStep& step) {
    step.m_sets.emplace_back(kBIntegral);
    CPostOutputSet& set = step.m_sets.back();
    if (!SkipRawLines(4))
        EndOfFileInBlock();
    ReadIdLines(set, 0, 7);
}

void CMotionReader::AddComponent(CPostOutputGroup& group, int kind, int column) {
    group.m_components.emplace_back(NextValue(), kind, column);
}

// The records are numbers only, each on its own line (checked by RecordValues first).
double CMotionReader::NextValue() {
    const char* token = NextToken();
    if (!token)
        throw BrokenNumber{"the file ends inside a record."};
    return WholeReal(token);
}

int CMotionReader::ScannedValues(int read, int wanted) {
    // Values after the last one read are optional, but a word where one stands must be one.
    m_pos = 0;
    const std::int64_t words = CountTokens();
    m_pos = 0;
    return read < wanted && words > read ? -1 : read;
}

void CMotionReader::EndOfRecord(long long recordLine, int columns) const {
    // A record may run over onto the next line, but it ends with a line: one a value short would
    // take the next record's time for its last value, one with a value too many would lose it.
    if (!LineDone())
        throw BrokenNumber{"The record does not end with its line: the header announces " + std::to_string(columns) +
                               " columns.",
                           recordLine};
}

int CMotionReader::ReadMotionFile(CPostMotionData* motion, std::FILE* file) {
    if (!motion)
        return 0;
    Attach(file);
    ReadProgress progress("Read motion data:");
    auto linesText = [this] {
        char text[80];
        std::snprintf(text, sizeof text, "Read motion data: %10lld lines", static_cast<long long>(m_lineCount));
        return std::string(text);
    };
    // The message names the line that holds the fault, or the missing one after the last.
    auto fail = [&] {
        ReportAt(FileLine() + (AtEnd() ? 1 : 0));
        return 0;
    };
    progress.SetText(linesText());
    progress.StepIt();
    // Records read whole; a file that ends after the first of them is a run that stopped there.
    int complete = 0;
    int records = 0;
    auto cut = [&] {
        motion->m_steps.erase(motion->m_steps.begin() + complete, motion->m_steps.end());
        platform::MessageBox("The motion file ends after " + std::to_string(complete) + " of its " +
                                 std::to_string(records) + " records: the records before its end are read.",
                             platform::MB_ICONWARNING);
        return 1;
    };
    try {
        if (!ReadLine())
            return fail();
        int rc[2] = {0, 0};
        if (ScannedValues(ScanInts(m_line, rc, 2), 2) < 1)
            return fail();
        records = rc[0];
        const int columns = rc[1] == 0 ? 4 : rc[1];
        // A record holds the time and at least one value.
        if (records < 0 || columns < 2) {
            ReportAt(FileLine(), "The header's " + std::string(records < 0 ? "record" : "column") + " count " +
                                     std::to_string(records < 0 ? records : rc[1]) + " is out of range.");
            return 0;
        }

        if (!ReadRawLine())
            return fail();
        NextToken();

        auto addStep = [&](int number, double time) -> CPostOutputGroup& {
            motion->m_steps.emplace_back(number, time);
            motion->m_steps.back().m_sets.emplace_back(kMotion);
            motion->m_steps.back().m_sets.back().m_groups.emplace_back(1);
            return motion->m_steps.back().m_sets.back().m_groups.back();
        };

        if (columns == 4) {
            if (!ReadLine())
                return fail();
            double v[4] = {0.0, 0.0, 0.0, 0.0};
            if (ScannedValues(ScanReals(m_line, v, 4), 4) < 3)
                return fail();
            // the force may be left out of the first record (it reads 0), but nothing is added
            m_pos = 0;
            if (CountTokens() > 4)
                EndOfRecord(FileLine(), 4);
            CPostOutputGroup& group = addStep(0, v[0]);
            for (int c = 0; c < 3; ++c)
                group.m_components.emplace_back(v[c + 1], kMotion, c);
            complete = 1;
        } else {
            if (!ReadRawLine())
                return fail();
            const long long recordLine = FileLine();
            const double time = NextValue();
            CPostOutputGroup& group = addStep(0, time);
            for (int c = 0; c < columns - 1; ++c)
                AddComponent(group, kMotion, c);
            EndOfRecord(recordLine, columns);
            complete = 1;
        }
        for (int i = 1; i < records; ++i) {
            if (!ReadRawLine())
                return cut();
            const long long recordLine = FileLine();
            const double time = NextValue();
            CPostOutputGroup& group = addStep(i, time);
            // A column count far beyond the file fails where the file ends.
            for (int c = 0; c < columns - 1; ++c)
                AddComponent(group, kMotion, c);
            EndOfRecord(recordLine, columns);
            complete = i + 1;
            if (m_lineCount % 10 == 0) {
                progress.SetText(linesText());
                progress.StepIt();
            }
        }
        // Records behind the count would be lost without a word.
        while (ReadRawLine()) {
            m_pos = 0;
            if (!LineDone() && m_line[0] != '*') {
                ReportAt(FileLine(), "The header announces " + std::to_string(std::max(records, 1)) +
                                         " records; the file holds more.");
                return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        return fail();
    } catch (const BrokenNumber& broken) {
        if (AtEnd() && complete > 0)
            return cut(); // the last record cut off where the run stopped
        ReportAt(broken.line >= 0 ? broken.line : FileLine() + (AtEnd() ? 1 : 0), broken.reason);
        return 0;
    }
    return 1;
}

} // namespace parsers
