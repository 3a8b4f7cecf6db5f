#include "results/OutputReader.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <charconv>
#include <new>
#include <optional>

#include "common/LineFunctions.h"
#include "platform/Platform.h"
#include "results/ReadProgress.h"
#include "results/ResultRead.h"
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

// "nan" and "inf" in any case, signed or not: what atof would take for no finite number.
bool NotFiniteWord(std::string_view token) {
    if (!token.empty() && (token.front() == '-' || token.front() == '+'))
        token.remove_prefix(1);
    auto begins = [&](const char* word) {
        if (token.size() < 3)
            return false;
        for (std::size_t i = 0; i < 3; ++i)
            if ((token[i] | 0x20) != word[i])
                return false;
        return true;
    };
    return begins("nan") || begins("inf");
}

// A number where the layout puts one, read as the solver's log is read: a word reads as its
// leading number or 0 (`otherwise` is then set, for the note). What no double field can hold
// ("nan", "inf", 1e400) is refused with the line.
double ReadReal(std::string_view token, bool& otherwise) {
    bool ok = true;
    const double value = ParseRealNotation(token, &ok);
    double leading = 0.0;
    const bool beyond = !ok && std::from_chars(token.data(), token.data() + token.size(), leading).ec ==
                                   std::errc::result_out_of_range;
    if (!std::isfinite(value) || (!ok && NotFiniteWord(token)) || beyond)
        throw BrokenNumber{"\"" + std::string(token) + "\" is no finite number."};
    otherwise = !ok;
    return value;
}

// A whole number, read as atoi reads it: its leading digits, 0 for a word (`otherwise` set). A
// number beyond an int is refused.
int ReadWhole(std::string_view token, bool& otherwise) {
    bool ok = true;
    const int value = ParseIntField(token, &ok);
    otherwise = !ok;
    if (ok)
        return value;
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || token[i] == '\t'))
        ++i;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        ++i;
    std::size_t j = i;
    while (j < token.size() && token[j] >= '0' && token[j] <= '9')
        ++j;
    int leading = 0;
    const char* from = token.data() + (i > 0 && token[i - 1] == '-' ? i - 1 : i);
    if (j > i && std::from_chars(from, token.data() + j, leading).ec != std::errc())
        throw BrokenNumber{"\"" + std::string(token) + "\" does not fit an integer."};
    return value;
}

// Whether a word begins with a number ("1x" does, "x1" does not).
bool LeadingNumber(std::string_view word) {
    std::size_t i = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (i < word.size() && word[i] == '.')
        ++i;
    return i < word.size() && word[i] >= '0' && word[i] <= '9';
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

// The first word of a line.
std::string_view FirstWordOf(std::string_view line) {
    std::size_t pos = 0;
    std::string_view word;
    return LineToken(line, pos, word) ? word : std::string_view();
}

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

} // namespace

int COutputReader::FieldInt(std::size_t start, std::size_t width, const char* name) {
    std::string_view field = start < m_line.size() ? std::string_view(m_line).substr(start, width) : std::string_view();
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    m_pos = std::min(m_line.size(), start + width);
    if (field.empty()) {
        Tell(std::string(name) + " missing: read as 0");
        return 0;
    }
    if (Overflowed(field)) {
        Tell(std::string(name) + " \"" + std::string(field) + "\": read as 0");
        return 0;
    }
    bool otherwise = false;
    const int value = ReadWhole(field, otherwise);
    // a number that runs on behind its field is read in part, as the field is
    const std::size_t behind = start + width;
    const bool runsOn = behind < m_line.size() && field.size() + (field.data() - m_line.data()) == behind &&
                        m_line[behind] != ' ' && m_line[behind] != '\t';
    if (otherwise || runsOn) {
        const std::string_view stood = runsOn ? FirstWordOf(std::string_view(m_line).substr(field.data() - m_line.data()))
                                              : field;
        Tell(std::string(name) + " \"" + std::string(stood) + "\": read as " + std::to_string(value));
    }
    return value;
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

bool COutputReader::TellDamagedHeader() {
    if (!DamagedHeader(m_line))
        return false;
    Tell("looks like a damaged step or block header: passed over with the lines behind it");
    m_valuesTold = true; // its values are told with it
    return true;
}

void COutputReader::TellValuesOutsideBlock(const char* what) {
    if (m_valuesTold)
        return;
    m_valuesTold = true;
    Tell(what);
}

void COutputReader::Tell(std::string read) {
    if (m_read)
        m_read->Tell(FileLine(), m_line, std::move(read));
}

void COutputReader::Refuse(long long line, const std::string& reason) const {
    const std::string stood = line == FileLine() ? m_line : std::string();
    if (m_read)
        m_read->Refuse("Error reading output file", line, stood, reason);
}

int COutputReader::ReadOutputFile(CPostOutputData* output, CConvergenceData* convergence, std::FILE* file,
                                  const std::string& path) {
    if (!output || !convergence)
        return 0;
    Attach(file);
    CResultRead read("output", path);
    m_read = &read;
    ReadProgress progress("Read output data:");
    m_progress = &progress;
    auto failed = [&] {
        m_progress = nullptr;
        m_read = nullptr;
        return 0;
    };
    try {
        Progress(LinesText("lines", m_lineCount));
        while (ReadRawLine()) {
            if (LineBegins(kTimeStepMarker) && !ReadConvergenceBlock(*convergence))
                return failed();
            if (LineBegins(kStepMarker)) {
                Progress(LinesText("lines", m_lineCount));
                if (!ReadStepBlock(*output))
                    return failed();
            } else if (LineBegins(kBannerMarker)) {
                m_pos = 0;
                NextToken();
                const char* version = NextToken();
                m_solverVersion = VersionFromText(version ? version : "");
                Progress("Read VENDR version: " + std::to_string(m_solverVersion));
            } else if (BlockOf(m_line)) {
                // passed over with its values, as every line outside a step is
                Tell("a block outside any step (the step header before it may be missing or damaged): passed over");
                m_valuesTold = true;
            } else if (!LineBegins(kTimeStepMarker) && !TellDamagedHeader() && ItemLine(m_line)) {
                TellValuesOutsideBlock("a line of values outside any block: passed over");
            }
        }
    } catch (const std::bad_alloc&) {
        Refuse(m_lineCount, {});
        return failed();
    } catch (const BrokenNumber& broken) {
        // A line cut off by the end of the file is where a stopped run left it.
        const long long line = FileLine();
        if (broken.shortLine && m_stepOpen && !ReadRawLine())
            return CutShortEnd(*output);
        // the line that holds the fault, in the block being read
        Refuse(broken.line >= 0 ? broken.line : line,
               m_block.empty() || broken.reason.empty() ? broken.reason : m_block + ": " + broken.reason);
        return failed();
    } catch (const CutShort&) {
        return CutShortEnd(*output);
    }
    m_progress = nullptr;
    if (m_timeStep)
        read.Cut(FileLine(), "the iteration log of time step " + std::to_string(*m_timeStep),
                 "the time steps before it are read; its iteration counts are not.");
    // The solver ends every line: a last line of values without its line end was cut, perhaps
    // inside its last number.
    if (!LineEnded() && m_lastValueLine == FileLine() && m_openStepNumber)
        read.Cut(FileLine(), "step " + std::to_string(*m_openStepNumber),
                 "everything is read, but the last value of its last line may be cut short (the line has no line end).");
    read.Finish();
    m_read = nullptr;
    return 1;
}

int COutputReader::CutShortEnd(CPostOutputData& output) {
    // A run that stopped inside a step: the finished steps stay, and the unfinished one as far
    // as it stands; an item cut short is left out, as its values are not all there.
    m_progress = nullptr;
    if (m_stepOpen && m_groupOpen && !output.m_steps.empty() && !output.m_steps.back().m_sets.empty()) {
        auto& groups = output.m_steps.back().m_sets.back().m_groups;
        if (!groups.empty())
            groups.pop_back();
    }
    if (m_read) {
        const std::string step = m_openStepNumber ? "step " + std::to_string(*m_openStepNumber) : std::string("a step");
        m_read->Cut(FileLine(), m_stepOpen ? step : "a block",
                    m_stepOpen ? "the steps before it are read, and " + step +
                                     " as far as it stands (an item cut short is left out)."
                               : "the steps before it are read.");
        m_read->Finish();
    }
    m_read = nullptr;
    return 1;
}

int COutputReader::ReadConvergenceBlock(CConvergenceData& convergence) {
    try {
        const int first = FieldInt(16, 8, "time step number");
        convergence.m_steps.emplace_back(first);
        std::size_t current = convergence.m_steps.size() - 1;
        m_timeStep = first;
        if (!ReadRawLine())
            return 1;
        if (LineBegins(kTimeStepMarker)) {
            m_timeStep.reset();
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
            if (LineBegins(kStepMarker)) {
                m_timeStep.reset();
                return 1;
            }
            if (LineBegins(kTimeStepMarker)) {
                store();
                iccg = 0;
                nonlinear = 0;
                const int stepNumber = FieldInt(16, 8, "time step number");
                convergence.m_steps.emplace_back(stepNumber);
                current = convergence.m_steps.size() - 1;
                m_timeStep = stepNumber;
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
                    // The count is the line's first word, as atoi takes it; a word is told. A
                    // count beyond an int, or a step total beyond one, is refused.
                    const std::string_view word = FirstWordOf(m_line);
                    int count = 0;
                    if (Overflowed(word)) {
                        Tell("an ICCG count \"" + std::string(word) + "\": read as 0");
                    } else {
                        bool otherwise = false;
                        count = ReadWhole(word, otherwise);
                        if (otherwise)
                            Tell("an ICCG count \"" + std::string(word) + "\": read as " + std::to_string(count));
                    }
                    if (iccg + count > std::numeric_limits<int>::max() || iccg + count < std::numeric_limits<int>::min())
                        throw BrokenNumber{"the ICCG iterations of the time step add up beyond an integer."};
                    iccg += count;
                }
            } else if (LineBegins("Max non_linear iteration.")) {
                convergence.m_steps[current].m_nonlinearConverged = 0;
            } else if (LineBegins("**** Total number of ICCG interations:")) {
                store();
                convergence.m_totalIccgIterations = FieldInt(39, 10, "the ICCG total");
                iccg = convergence.m_totalIccgIterations;
                if (nonlinear == 0) {
                    m_timeStep.reset();
                    return 1;
                }
            } else if (LineBegins("**** Total number of nonlinear interations:")) {
                convergence.m_totalNonlinearIterations = FieldInt(44, 4, "the nonlinear total");
                m_timeStep.reset();
                return 1;
            } else if (NearMarker(m_line, kStepMarker) || NearMarker(m_line, kTimeStepMarker)) {
                Tell("looks like a damaged step header: passed over");
            }
        }
    } catch (const std::bad_alloc&) {
        Refuse(m_lineCount, {});
        return 0;
    } catch (const BrokenNumber& broken) {
        Refuse(broken.line >= 0 ? broken.line : FileLine(), broken.reason);
        return 0;
    }
}

void COutputReader::StartStep(CPostOutputData& output) {
    // Only the position goes back: line numbers in messages keep counting from the start.
    m_pos = 0;
    m_stepOpen = true;
    m_groupOpen = false;
    m_openStepNumber.reset();
    m_stepHeaderLine = FileLine();
    const int stepNumber = FieldInt(37, 8, "step number");
    m_openStepNumber = stepNumber;
    LineToken();
    const double time = NextValue();
    output.m_steps.emplace_back(stepNumber, time);
    m_valuesTold = false;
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
                Tell("the block is given twice in step " + std::to_string(output.m_steps.back().m_stepNumber) +
                     " (the step header before it may be missing or damaged): read into that step");
            if (found)
                blocks.push_back(found);
            if (!found) {
                if (!TellDamagedHeader()) {
                    // Values right behind a block belong to it: its end or an item word was damaged.
                    if ((behindBlock || kept) && NumberWords(m_line) >= 2)
                        TellValuesOutsideBlock("a line of values behind the end of the block: passed over");
                    else if (ItemLine(m_line))
                        TellValuesOutsideBlock("a line of values outside any block: passed over");
                }
                behindBlock = false;
                continue;
            }
            m_valuesTold = false;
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
                Refuse(m_lineCount, {});
            }
            behindBlock = true;
            m_block.clear();
        }
        // the file ends behind a step's last block: that step is finished; a step that ends
        // right behind its header holds nothing, where a stopped run leaves it
        if (!output.m_steps.empty() && output.m_steps.back().m_sets.empty() && FileLine() <= m_stepHeaderLine + 1) {
            m_groupOpen = false;
            throw CutShort{};
        }
        m_stepOpen = false;
        return 1;
    } catch (const std::bad_alloc&) {
        Refuse(m_lineCount, {});
        return 0;
    }
}

// The values of an item stand on its line and may run on to the lines below that hold numbers
// alone; the item ends with a line. A line that holds fewer is refused: taken from the next item,
// they would shift every value after them.
const char* COutputReader::LineToken() {
    if (LineDone())
        throw BrokenNumber{"the line holds fewer values than the block takes.", -1, true};
    return NextToken();
}

const char* COutputReader::NumberToken() {
    const char* token = LineToken();
    if (!Overflowed(token))
        return token;
    Tell("\"" + std::string(token) + "\": read as 0");
    return nullptr;
}

double COutputReader::NextValue() {
    const char* token = NumberToken();
    if (!token)
        return 0.0;
    bool otherwise = false;
    const double value = ReadReal(token, otherwise);
    if (otherwise)
        Tell("\"" + std::string(token) + "\": read as " + ShownValue(value));
    return value;
}

int COutputReader::NextId() {
    const char* token = NumberToken();
    m_idOverflowed = token == nullptr;
    if (!token)
        return 0;
    bool otherwise = false;
    const int id = ReadWhole(token, otherwise);
    if (otherwise)
        Tell("\"" + std::string(token) + "\": read as " + std::to_string(id));
    return id;
}

void COutputReader::EndOfFileInBlock() const {
    // The block's closing line is missing: the run stopped inside the step.
    throw CutShort{};
}

void COutputReader::NewItem(int word, int id) {
    if (m_idOverflowed)
        return; // an id the solver could not print says nothing about the others
    const long long key = (static_cast<long long>(word) << 32) ^ static_cast<unsigned>(id);
    if (!m_items.insert(key).second)
        Tell("item " + std::to_string(id) + " is given twice in the block: both are read");
}

void COutputReader::AddComponent(CPostOutputGroup& group, int kind, int column) {
    group.m_components.emplace_back(NextValue(), kind, column);
    m_lastValueLine = FileLine();
}

void COutputReader::AddGroup(CPostOutputSet& set, int id, int values) {
    const long long itemLine = FileLine();
    set.m_groups.emplace_back(id);
    m_groupOpen = true;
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
    m_groupOpen = false;
    // values left on a line the item ran on to: it took the next item's in place of its own
    if (ranOn && !LineDone())
        throw BrokenNumber{"the line holds fewer values than the block takes.", itemLine};
    if (!LineDone())
        Tell("more values than the block takes (" + std::to_string(values) + "): those behind them are passed over");
}

bool COutputReader::SkipStarLines() {
    while (ReadRawLine())
        if (!LineBegins("*")) {
            TellItemAsTitle();
            return true;
        }
    return false;
}

bool COutputReader::SkipRawLines(int count) {
    for (int i = 0; i < count; ++i) {
        if (!ReadRawLine())
            return false;
        TellItemAsTitle();
    }
    return true;
}

void COutputReader::TellItemAsTitle() {
    // An item where a title line stands: a title line deleted or moved, and the item goes with it.
    if (ItemLine(m_line))
        Tell("a line of values where the block's titles stand (a title line may be missing): passed over");
}

bool COutputReader::OtherForceLine() {
    // A block or step header before the Total line: the Total line is missing or damaged. The
    // block ends there, so that the header opens its own.
    if (HeaderLine()) {
        Tell("the block before this line ends without its Total line: no total is read");
        m_keepLine = true;
        return true;
    }
    // Values under a word that names no item: an item word or the Total line damaged.
    if (NumberWords(m_line) >= 2)
        Tell("a line of values that names no item of the block: passed over");
    return false;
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
        } else if (OtherForceLine()) {
            return;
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
        } else if (OtherForceLine()) {
            return;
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
        if (HeaderLine()) {
            Tell("the block before this line ends without its Total line: no total is read");
            m_keepLine = true;
            return;
        }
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
            Tell("more values than the block takes (3): those behind them are passed over");
        const int present = static_cast<int>(tokens > 1 ? std::min<std::int64_t>(tokens - 1, 3) : 0);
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

// A value of a record, from this line or the lines below (a record may run over).
double CMotionReader::NextValue() {
    const char* token = NextToken();
    if (!token)
        throw CutShort{};
    if (Overflowed(token)) {
        m_read->Tell(FileLine(), m_line, "\"" + std::string(token) + "\": read as 0");
        return 0.0;
    }
    bool otherwise = false;
    const double value = ReadReal(token, otherwise);
    if (otherwise)
        m_read->Tell(FileLine(), m_line, "\"" + std::string(token) + "\": read as " + ShownValue(value));
    return value;
}

void CMotionReader::EndOfRecord(int columns) {
    // A record ends with its line: values behind its layout are passed over with the line.
    if (!LineDone())
        m_read->Tell(FileLine(), m_line,
                     "more values than the header's " + std::to_string(columns) +
                         " columns: those behind them are passed over");
}

int CMotionReader::ReadMotionFile(CPostMotionData* motion, std::FILE* file, const std::string& path) {
    if (!motion)
        return 0;
    Attach(file);
    CResultRead read("motion", path);
    m_read = &read;
    ReadProgress progress("Read motion data:");
    auto linesText = [this] {
        char text[80];
        std::snprintf(text, sizeof text, "Read motion data: %10lld lines", static_cast<long long>(m_lineCount));
        return std::string(text);
    };
    // The message names the line that holds the fault, or the missing one after the last.
    std::string recordText; // the line of the record being read
    auto fail = [&](const std::string& reason = {}, long long line = -1) {
        const long long at = line >= 0 ? line : FileLine() + (AtEnd() ? 1 : 0);
        read.Refuse("Error reading output file", at, at == FileLine() ? m_line : line >= 0 ? recordText : std::string(), reason);
        m_read = nullptr;
        return 0;
    };
    progress.SetText(linesText());
    progress.StepIt();
    // Records read whole; a file that ends after the first of them is a run that stopped there.
    int complete = 0;
    int records = 0;
    auto finish = [&] {
        read.Finish();
        m_read = nullptr;
        return 1;
    };
    auto cut = [&] {
        motion->m_steps.erase(motion->m_steps.begin() + complete, motion->m_steps.end());
        read.Cut(FileLine(), "record " + std::to_string(complete + 1) + " of its " + std::to_string(records),
                 complete == 1 ? std::string("the record before it is read.")
                               : "the " + std::to_string(complete) + " records before it are read.");
        return finish();
    };
    // The words of the current line as the header and the first record are scanned ("%d %d",
    // "%lf %lf %lf %lf"): up to `n` numbers, the scan stopping at a word; a word read in part is told.
    auto scan = [&](double* values, int n, bool whole) {
        std::size_t pos = 0;
        std::string_view word;
        int count = 0;
        while (count < n && LineToken(m_line, pos, word)) {
            bool otherwise = false;
            values[count] = whole ? ReadWhole(word, otherwise) : ReadReal(word, otherwise);
            const bool leading = !otherwise || LeadingNumber(word);
            if (otherwise)
                read.Tell(FileLine(), m_line, "\"" + std::string(word) + "\": read as " + ShownValue(values[count]));
            if (leading)
                ++count;
            if (otherwise)
                break;
        }
        if (count == n && LineToken(m_line, pos, word))
            read.Tell(FileLine(), m_line, "a value behind the line's " + std::to_string(n) + ": passed over");
        return count;
    };
    try {
        if (!ReadLine())
            return fail();
        double rc[2] = {0.0, 0.0};
        if (scan(rc, 2, true) < 1)
            return fail("The header holds no record count.");
        records = static_cast<int>(rc[0]);
        int columns = rc[1] == 0 ? 4 : static_cast<int>(rc[1]);
        if (records < 0)
            read.Tell(FileLine(), m_line, "record count " + std::to_string(records) + ": read as 1");
        if (columns < 1) {
            read.Tell(FileLine(), m_line, "column count " + std::to_string(columns) + ": read as 1 (the time alone)");
            columns = 1;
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
            if (scan(v, 4, false) < 3)
                return fail("The first record holds fewer than three numbers.");
            // the force may be left out of the first record (it reads 0)
            CPostOutputGroup& group = addStep(0, v[0]);
            for (int c = 0; c < 3; ++c)
                group.m_components.emplace_back(v[c + 1], kMotion, c);
            complete = 1;
        } else {
            if (!ReadRawLine())
                return fail();
            const long long recordLine = FileLine();
            recordText = m_line;
            const double time = NextValue();
            CPostOutputGroup& group = addStep(0, time);
            for (int c = 0; c < columns - 1; ++c)
                AddComponent(group, kMotion, c);
            if (FileLine() != recordLine && !LineDone())
                throw BrokenNumber{"The record does not end with its line: the header announces " +
                                       std::to_string(columns) + " columns.",
                                   recordLine};
            EndOfRecord(columns);
            complete = 1;
        }
        for (int i = 1; i < records; ++i) {
            if (!ReadRawLine())
                return cut();
            const long long recordLine = FileLine();
            recordText = m_line;
            const double time = NextValue();
            CPostOutputGroup& group = addStep(i, time);
            // A column count far beyond the file ends where the file ends.
            for (int c = 0; c < columns - 1; ++c)
                AddComponent(group, kMotion, c);
            // A record that runs over onto the next line but leaves something on it took the
            // next record's time for its last value.
            if (FileLine() != recordLine && !LineDone())
                throw BrokenNumber{"The record does not end with its line: the header announces " +
                                       std::to_string(columns) + " columns.",
                                   recordLine};
            EndOfRecord(columns);
            complete = i + 1;
            if (m_lineCount % 10 == 0) {
                progress.SetText(linesText());
                progress.StepIt();
            }
        }
        // The solver ends every line: a last record without its line end was cut, perhaps inside
        // its last number.
        const long long lastRecordLine = FileLine();
        const bool lastRecordEnded = LineEnded();
        // Records behind the count are passed over, as the solver's reader stops at the count.
        long long behind = 0, first = 0;
        std::string firstText;
        while (ReadRawLine()) {
            m_pos = 0;
            if (!LineDone() && m_line[0] != '*' && behind++ == 0) {
                first = FileLine();
                firstText = m_line;
            }
        }
        if (!lastRecordEnded && FileLine() == lastRecordLine)
            read.Cut(lastRecordLine, "record " + std::to_string(complete) + " of its " + std::to_string(std::max(records, 1)),
                     "every record is read, but the last value of the last may be cut short (its line has no line end).");
        if (behind > 0)
            read.Tell(first, firstText,
                      "the header announces " + std::to_string(std::max(records, 1)) + (records > 1 ? " records" : " record") +
                          (behind == 1 ? std::string(": the line is passed over")
                                       : ": the line and the " + std::to_string(behind - 1) + " behind it are passed over"));
    } catch (const std::bad_alloc&) {
        return fail();
    } catch (const CutShort&) {
        return complete > 0 ? cut() : fail("The file ends inside its first record.");
    } catch (const BrokenNumber& broken) {
        return fail(broken.reason, broken.line);
    }
    return finish();
}

} // namespace parsers
