#include "mesh/NASTRANMeshReader.h"

#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cctype>
#include <cmath>
#include <numbers>

namespace parsers {

namespace {

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

void AssignUpper(std::string& to, std::string_view s) {
    to.assign(s);
    for (char& c : to)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

std::string_view Columns(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size())
        return {};
    return line.substr(start, width);
}

bool IsFree(std::string_view line) { return line.find(',') != std::string_view::npos; }

// Every data field of a card's first line in the fixed forms (columns 9 to 72) is given.
bool FixedFieldsGiven(std::string_view line, std::size_t width) {
    for (std::size_t c = 8; c < 72; c += width)
        if (Trim(Columns(line, c, width)).empty())
            return false;
    return true;
}

// A continuation line holds a field besides its marker.
bool CarriesData(std::string_view line) {
    if (IsFree(line))
        return line.find_first_not_of(" ,\t\r", line.find(',')) != std::string_view::npos;
    return !Trim(Columns(line, 8, 64)).empty();
}

// The same in the free form: eight data fields behind the name, none empty.
bool FreeFieldsGiven(std::string_view line) {
    std::size_t start = line.find(',');
    for (int k = 0; k < 8; ++k) {
        if (start == std::string_view::npos)
            return false;
        const std::size_t comma = line.find(',', start + 1);
        if (Trim(line.substr(start + 1, comma == std::string_view::npos ? std::string_view::npos : comma - start - 1)).empty())
            return false;
        start = comma;
    }
    return true;
}

bool IsContinuation(std::string_view line) {
    if (line.empty())
        return false;
    if (line[0] == '+' || line[0] == '*' || line[0] == ',')
        return true;
    if (line[0] != ' ' && line[0] != '\t' && line[0] != '\r')
        return false; // a card name
    // A blank name field continues the card before it.
    return Trim(Columns(line, 0, 8)).empty() && !Trim(line).empty() && line[0] != '$';
}

int FieldIntSlow(std::string_view f, bool* ok);

// An integer field: plain digits are converted here, anything else as ParseIntField does.
inline int FieldInt(std::string_view f, bool* ok) {
    if constexpr (std::endian::native == std::endian::little) {
        // A small field of blanks around one run of digits, taken in one go: nearly every
        // integer field of a bulk data file.
        if (f.size() == 8) {
            constexpr std::uint64_t kHigh = 0x8080808080808080ULL, kLow = 0x7F7F7F7F7F7F7F7FULL;
            std::uint64_t word;
            std::memcpy(&word, f.data(), 8);
            const std::uint64_t t = word ^ 0x3030303030303030ULL; // digits become 0 .. 9
            const std::uint64_t digit = ~((((t & kLow) + 0x7676767676767676ULL) | t)) & kHigh;
            const std::uint64_t b = word ^ 0x2020202020202020ULL; // blanks become 0
            const std::uint64_t blank = ~(((b & kLow) + kLow) | b) & kHigh;
            if (digit != 0 && (digit | blank) == kHigh) {
                const int low = std::countr_zero(digit) / 8;
                const int count = (63 - std::countl_zero(digit)) / 8 - low + 1;
                if (digit >> (8 * low) == kHigh >> (8 * (8 - count))) { // one run
                    std::uint64_t d = ((word >> (8 * low)) & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - count));
                    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFULL;
                    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFULL;
                    d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFULL;
                    *ok = true;
                    return static_cast<int>(d);
                }
            }
        }
    }
    return FieldIntSlow(f, ok);
}

[[gnu::noinline]] int FieldIntSlow(std::string_view f, bool* ok) {
    std::size_t i = 0;
    const std::size_t n = f.size();
    while (i < n && f[i] == ' ')
        ++i;
    const bool negative = i < n && f[i] == '-';
    const std::size_t digits = negative ? i + 1 : i;
    std::size_t j = digits;
    int value = 0;
    while (j < n && j - digits < 9 && f[j] >= '0' && f[j] <= '9')
        value = value * 10 + (f[j++] - '0');
    std::size_t k = j;
    while (k < n && f[k] == ' ')
        ++k;
    if (j == digits || k != n || (j < n && f[j] != ' '))
        return ParseIntField(f, ok);
    *ok = true;
    return negative ? -value : value;
}

bool SameUpper(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct ElementCard {
    std::string_view name;
    int code;
};

constexpr ElementCard kElementCards[] = {
    {"CBAR", 102},   {"CBEAM", 102},  {"CTRIA3", 203}, {"CQUAD4", 204}, {"CTETRA", 304},
    {"CPYRAM", 305}, {"CPENTA", 306}, {"CHEXA", 308},  {"CMASS1", 0},
};

const ElementCard* FindElementCard(std::string_view name) {
    if (name.empty() || name[0] != 'C')
        return nullptr;
    for (const ElementCard& c : kElementCards)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Bulk data card names are letters and digits, a letter first; a continuation without its card,
// or a card of free fields without a name, has none. A name one letter off a card the reader takes is that
// card damaged ("CTETRB"), unless it is another card of the format.
bool IsCardName(std::string_view name) {
    if (name.empty() || name[0] < 'A' || name[0] > 'Z' || !std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }))
        return false;
    static constexpr std::string_view kRead[] = {"GRID",   "CBAR",   "CBEAM",  "CTRIA3", "CQUAD4", "CTETRA",
                                                 "CPYRAM", "CPENTA", "CHEXA",  "CMASS1", "ENDDATA"};
    static constexpr std::string_view kOthers[] = {"CTRIA6", "CTRIAR", "CTRIAX", "CQUAD8", "CQUADR", "CQUADX",
                                                   "CMASS2", "CMASS3", "CMASS4", "CDAMP1", "CELAS1"};
    for (std::string_view other : kOthers)
        if (name == other)
            return true;
    for (std::string_view read : kRead) {
        if (read.size() != name.size())
            continue;
        int differ = 0;
        for (std::size_t k = 0; k < name.size(); ++k)
            differ += name[k] != read[k];
        if (differ == 1)
            return false;
    }
    return true;
}

} // namespace

void CNASTRANReader::StartLines() {
    m_lines = std::make_unique<CBlockLineReader>(m_file);
    m_hasNext = false;
}

void CNASTRANReader::StartLines(std::int64_t begin, std::int64_t end) {
    m_lines = std::make_unique<CBlockLineReader>(m_file, begin, end);
    m_hasNext = false;
}

bool CNASTRANReader::IsCardStart(std::string_view line) {
    return !line.empty() && line[0] != '$' && !Trim(line).empty() && !IsContinuation(line);
}

bool CNASTRANReader::PeekLine() {
    if (m_hasNext)
        return true;
    if (!m_lines)
        StartLines();
    std::string_view line;
    for (;;) {
        if (!m_lines->Next(line))
            return false;
        ++m_lineCount;
        m_fileLine = static_cast<int>(m_lines->LineNumber());
        if (m_lines->LineHasNul())
            OnNulByte();
        if (!line.empty() && line[0] == '$')
            continue;
        if (line.empty() || (line[0] <= ' ' && Trim(line).empty()))
            continue;
        m_next = line;
        m_hasNext = true;
        return true;
    }
}

void CNASTRANReader::AddField(Card& card, std::string_view text) {
    card.spans.emplace_back(static_cast<std::uint32_t>(card.text.size()), static_cast<std::uint32_t>(text.size()));
    card.text.append(text);
}

void CNASTRANReader::AddFreeFields(Card& card, std::string_view line, std::string_view* name, bool whole) {
    // Name, eight data fields, then the continuation field.
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t comma = line.find(',', start);
        if (i == 0) {
            if (name)
                *name = Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        } else if (i <= 8) {
            if (whole || card.count == 0)
                AddField(card, Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
            ++card.count;
        }
        if (comma == std::string_view::npos || i >= 8)
            return;
        start = comma + 1;
    }
}

void CNASTRANReader::AddFixedFields(Card& card, std::string_view line, std::size_t width, bool whole) {
    // the line is copied once; its fields keep their blanks (the readers of fields skip them)
    const std::size_t fields = (72 - 8 + width - 1) / width;
    if (!whole && card.count > 0) {
        card.count += fields;
        return;
    }
    const std::size_t base = card.text.size();
    const std::size_t copied = whole ? 72 : 8 + width;
    card.text.append(line.substr(0, std::min<std::size_t>(line.size(), copied)));
    for (std::size_t c = 8; c < copied; c += width) {
        const std::size_t size = c < line.size() ? std::min(width, line.size() - c) : 0;
        card.spans.emplace_back(static_cast<std::uint32_t>(base + std::min(c, line.size())), static_cast<std::uint32_t>(size));
    }
    card.count += fields;
}

bool CNASTRANReader::ReadCard(Card& card, bool whole) {
    card.name.clear();
    card.text.clear();
    card.spans.clear();
    card.fields.clear();
    card.count = 0;
    card.refused = false;
    card.large = false;
    card.continuations = 0;
    card.firstLineFull = false;
    card.last = false;
    if (!PeekLine())
        return false;
    const std::string_view line = m_next;
    m_hasNext = false;
    card.line = m_fileLine;
    card.first = line;
    if (IsContinuation(line))
        return true; // a continuation without its card: nothing to read
    const bool free = IsFree(line);
    // The line's view ends with the next read: its fields are copied into the card first.
    if (free) {
        std::string_view name;
        AddFreeFields(card, line, &name, whole);
        AssignUpper(card.name, name);
        card.firstLineFull = FreeFieldsGiven(line);
    } else {
        AssignUpper(card.name, Trim(Columns(line, 0, 8)));
        const bool large = !card.name.empty() && card.name.back() == '*';
        const std::size_t width = large ? 16 : 8;
        m_marker.assign(Trim(Columns(line, 73, 7)));
        std::string_view after;
        // A card of one line (the next line starts with a card name), nearly every card: its
        // fields are taken where they stand, as the line stays in the block until the next read.
        const auto starts = [](char c) { return c > ' ' && c != '$' && c != '+' && c != '*' && c != ','; };
        if (m_lines->PeekBuffered(after) && !after.empty() && starts(after[0])) {
            for (std::size_t c = 8; c < 72 && (whole || c == 8); c += width)
                card.fields.push_back(c < line.size() ? line.substr(c, width) : std::string_view());
            card.count = (72 - 8 + width - 1) / width;
            card.large = large;
            if (large)
                card.name.pop_back();
            return true;
        }
        AddFixedFields(card, line, width, whole);
        card.firstLineFull = FixedFieldsGiven(line, width);
    }
    // the continuation lines read below may move the line out of the block
    card.firstCopy.assign(line);
    card.first = card.firstCopy;
    card.large = !card.name.empty() && card.name.back() == '*';
    if (card.large)
        card.name.pop_back();
    while (PeekLine() && IsContinuation(m_next)) {
        const std::string_view next = m_next;
        m_hasNext = false;
        if (CarriesData(next))
            ++card.continuations;
        if (IsFree(next)) {
            AddFreeFields(card, next, nullptr, whole);
            continue;
        }
        const std::string_view mark = Trim(Columns(next, 1, 7));
        if (!free && !m_marker.empty() && !mark.empty() && !SameUpper(mark, m_marker)) {
            card.refused = true;
            continue;
        }
        AddFixedFields(card, next, next[0] == '*' ? 16 : 8, whole);
        m_marker.assign(Trim(Columns(next, 73, 7)));
    }
    card.last = !m_hasNext;
    for (const auto& [at, size] : card.spans)
        card.fields.emplace_back(card.text.data() + at, size);
    return true;
}

int CNASTRANMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CNASTRANMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CNASTRANMeshReader::ReadMesh() {
    const mesh::CMeshData& held = Work();
    m_nodeIdShift = Appending() ? std::max(0, held.m_maxNodeId) : 0;
    m_elementIdShift = Appending() ? std::max(0, held.m_maxElementId) : 0;
    // A regular file is read in ranges (on threads, when there are several); anything else as a
    // stream. A load read again after a fault starts from the top as well.
    std::rewind(m_file);
    Attach(m_file);
    std::int64_t begin = 0, end = 0;
    m_limits.clear();
    if (ByteRangeOf(m_file, begin, end)) {
        m_limits = SplitAtRecordStarts(m_file, begin, end, Threads() > 1 ? RangeCount(end - begin) : 1, IsCardStart);
    }
    BeginBrowse();
    std::vector<CRangeCounts> counts;
    Pass(&counts, nullptr);
    if (!EndBrowse(counts))
        return 0;
    BeginReadPass();
    std::vector<CRangeStore> stores = BeginReadRanges();
    if (m_limits.empty()) {
        std::rewind(m_file);
        Attach(m_file);
    }
    Pass(nullptr, &stores);
    EndReadRanges(stores);
    if (!EndRead())
        return 0;
    ReportSkippedCards();
    return 1;
}

void CNASTRANMeshReader::ReportSkippedCards() const {
    std::string text;
    if (m_refusedCards > 0)
        text = std::to_string(m_refusedCards) +
               " cards were read without a continuation line they announced: nodes among them keep z = 0, elements "
               "among them were left out.";
    const std::string after =
        m_cardsAfterEnd > 0 ? std::to_string(m_cardsAfterEnd) + " cards after ENDDATA were not read." : std::string();
    // A bulk data file ends with ENDDATA: without it the file was most likely cut short.
    const std::string cut = "The file ends without ENDDATA: it may have been cut short, and the mesh may be incomplete.";
    if (!text.empty())
        platform::MessageBox("Error reading NASTRAN file.\n" + text + (m_endData ? "" : "\n" + cut) +
                                 (after.empty() ? "" : "\n" + after),
                             platform::MB_ICONERROR);
    else if (!m_endData)
        platform::MessageBox("NASTRAN file: " + cut, platform::MB_ICONWARNING);
    else if (!after.empty())
        platform::MessageBox("NASTRAN file: " + after, platform::MB_ICONWARNING);
}

namespace {

// The card reader of one range; a NUL byte ends the load.
class CRangeCards : public CNASTRANReader {
protected:
    void OnNulByte() override { CMeshLoadFrame::NulByteError(FileLine()); }
};

} // namespace

void CNASTRANMeshReader::Pass(std::vector<CRangeCounts>* counts, std::vector<CRangeStore>* stores) {
    const bool store = stores != nullptr;
    const std::size_t ranges = m_limits.empty() ? 1 : m_limits.size() - 1;
    if (counts)
        counts->assign(ranges, {});
    std::vector<Tally> tallies(ranges);
    mesh::CMeshProgress progress(store ? "Read Nodes data:" : "Browse Nodes data:");
    const std::int64_t total = m_limits.empty() ? 0 : m_limits.back() - m_limits.front();
    CParallelRun run([&](long long done) {
        if (total > 0)
            progress.Percent(static_cast<int>(done * 100 / total),
                             store ? "Read mesh data: %3d%% complete" : "Browse mesh data: %3d%% complete");
    });
    RunRanges(run, ranges, [&](std::size_t r) {
        CRangeCards cards;
        cards.m_file = m_file;
        if (m_limits.empty())
            cards.StartLines();
        else
            cards.StartLines(m_limits[r], m_limits[r + 1]);
        CRangeCounts* c = counts ? &(*counts)[r] : nullptr;
        CRangeStore* s = stores ? &(*stores)[r] : nullptr;
        Tally& tally = tallies[r];
        // the browse pass counted the lines before each range; it names lines of one range only
        const long long before = store && r < m_rangeLines.size() ? m_rangeLines[r] : 0;
        long long line = 0;
        ScopedRecordLine named(&line);
        Card card;
        std::int64_t reported = 0;
        for (long long n = 0; cards.ReadCard(card, store); ++n) {
            if ((n & 4095) == 0) {
                run.Add(cards.Consumed() - reported);
                reported = cards.Consumed();
            }
            if (tally.endData) {
                ++tally.afterEnd; // the bulk data ended: what follows is not read
                continue;
            }
            line = before + card.line;
            ++tally.cards;
            // A range other than the last is followed by the next card.
            card.last = card.last && r + 1 == ranges;
            if (card.name == "GRID") {
                ReadNodes(card, c, s, tally);
            } else if (const ElementCard* e = FindElementCard(card.name)) {
                ReadElements(card, e->code, c, s, tally);
            } else if (card.name == "ENDDATA") {
                tally.endData = true;
            } else if (card.name.compare(0, 5, "BEGIN") == 0) {
                // What came before BEGIN BULK was the executive and case control, not bulk data.
                tally.damaged = 0;
                tally.notes.Clear();
                tally.begin = true;
            } else if (!IsCardName(card.name)) {
                ++tally.damaged;
                if (store)
                    tally.notes.Add(line, card.first, "no card (its name is damaged or lost): passed over");
            }
        }
        run.Add(cards.Consumed() - reported);
        tally.lines = cards.FileLine();
    });
    if (!store) {
        m_rangeLines.assign(ranges, 0);
        for (std::size_t r = 1; r < ranges; ++r)
            m_rangeLines[r] = m_rangeLines[r - 1] + tallies[r - 1].lines;
    } else {
        // what the ranges read otherwise, in file order; cards without a property id are told once,
        // at the first of them
        long long noProperty = 0, noPropertyLine = 0;
        std::string noPropertyText;
        readnotes::CReadNotes merged;
        for (const Tally& t : tallies) {
            if (t.begin)
                merged.Clear(); // what stood before BEGIN BULK is no bulk data
            if (t.noProperty > 0 && noProperty == 0)
                noPropertyLine = t.noPropertyLine, noPropertyText = t.noPropertyText;
            noProperty += t.noProperty;
            merged.Merge(t.notes);
        }
        const std::string read = "the property id is blank: read as property 0 (" + std::to_string(noProperty) +
                                 (noProperty == 1 ? " element card leaves" : " element cards leave") + " it blank)";
        bool told = noProperty == 0;
        for (const readnotes::Note& note : merged.Notes()) {
            if (!told && note.line > noPropertyLine) {
                Tell(noPropertyLine, noPropertyText, read);
                told = true;
            }
            Tell(note.line, note.stood, note.read);
        }
        if (!told)
            Tell(noPropertyLine, noPropertyText, read);
    }
    m_refusedCards = m_damagedCards = 0;
    m_endData = false;
    // counted by the browse pass, which alone meets the ranges behind ENDDATA
    long long after = 0;
    std::size_t rangesRead = ranges;
    for (std::size_t r = 0; r < ranges; ++r) {
        const Tally& t = tallies[r];
        if (m_endData) { // a range behind the one that ended the bulk data
            after += t.cards + t.afterEnd;
            continue;
        }
        m_refusedCards += t.refused;
        m_damagedCards = t.begin ? t.damaged : m_damagedCards + t.damaged;
        after += t.afterEnd;
        if (t.endData) {
            m_endData = true;
            rangesRead = r + 1;
        }
    }
    if (counts)
        m_cardsAfterEnd = after;
    // The ranges behind ENDDATA are left out of both passes.
    if (counts && rangesRead < ranges) {
        m_limits.resize(rangesRead + 1);
        counts->resize(rangesRead);
    }
}

void CNASTRANMeshReader::TellLostNames(const Card& card, int lines, Tally& tally) const {
    tally.notes.Add(RecordLineNumber(), card.first,
                    lines == 1 ? "the line after this card continues no card (its card name is lost): passed over"
                               : "the " + std::to_string(lines) +
                                     " lines after this card continue no card (their card names are lost): passed over");
}

void CNASTRANMeshReader::ReadNodes(const Card& card, CRangeCounts* counts, CRangeStore* store, Tally& tally) const {
    auto field = [&](std::size_t i) -> std::string_view {
        return i < card.fields.size() ? card.fields[i] : std::string_view();
    };
    bool ok = true;
    const long long id = static_cast<long long>(FieldInt(field(0), &ok)) + m_nodeIdShift;
    if (!ok)
        NodeError(id, "The GRID card is malformed.");
    // A large-field card without the continuation that holds X3 keeps z = 0 and is told, as one
    // whose continuation does not follow as announced.
    const bool hasX3 = card.count > 4;
    if (card.refused || (card.large && !hasX3))
        ++tally.refused;
    // A grid card of small or free fields is whole on its line, a large one on two: a line that
    // continues it further is a card whose name was lost (blank), left out and told.
    const int lost = card.large ? std::max(0, card.continuations - 1) : card.continuations;
    tally.damaged += lost;
    if (!store) {
        CountNode(*counts, id);
        return;
    }
    if (lost > 0)
        TellLostNames(card, lost, tally);
    // a blank field is 0 in bulk data: a coordinate left blank is 0.0
    auto coordinate = [&](std::size_t k, bool& good) {
        const std::string_view f = Trim(field(k));
        bool fine = true;
        const double value = f.empty() ? 0.0 : ParseRealNotation(f, &fine);
        good = good && fine;
        return value;
    };
    const int cp = FieldInt(field(1), &ok);
    bool good = ok;
    double x1 = coordinate(2, good);
    double x2 = coordinate(3, good);
    double x3 = hasX3 ? coordinate(4, good) : 0.0;
    if (!good)
        NodeError(id, "The GRID card is malformed.");
    double x = x1, y = x2, z = x3;
    if (cp == 1) {
        const double a = x2 * std::numbers::pi / 180.0;
        x = x1 * std::cos(a);
        y = x1 * std::sin(a);
    }
    const float f = LengthUnitFactor(m_unit);
    store->StoreNode(id, static_cast<float>(x) * f, static_cast<float>(y) * f, static_cast<float>(z) * f);
}

void CNASTRANMeshReader::ReadElements(const Card& card, int code, CRangeCounts* counts, CRangeStore* store,
                                      Tally& tally) const {
    bool ok = true;
    const std::string_view first = card.fields.empty() ? std::string_view() : card.fields[0];
    const long long id = static_cast<long long>(FieldInt(first, &ok)) + m_elementIdShift;
    if (!ok)
        ElementError(id, "The element card is malformed.");
    const int n = mesh::ElementNodeCount(code);
    // A solid's card continues only when its first line is full: a line that continues one with
    // blank fields is a card whose name was lost (blank), left out and told.
    const bool lost = mesh::ElementDimension(code) == 3 && !card.firstLineFull && card.continuations > 0;
    if (lost)
        tally.damaged += card.continuations;
    if (lost && store)
        TellLostNames(card, card.continuations, tally);
    // A card short of its grids lost a continuation: it is left out in both passes.
    const bool complete = code == 0 || card.count >= static_cast<std::size_t>(2 + n);
    if (!complete) {
        ++tally.refused;
        return;
    }
    if (card.refused)
        ++tally.refused;
    if (!store) {
        CountElement(*counts, id, code);
        return;
    }
    if (code == 0) {
        store->SkipElement(id);
        return;
    }
    // A blank property id is 0 in bulk data, as the fields of a widely used mesh library's files
    // stand: read so, and told once for the file.
    const bool noProperty = Trim(card.fields[1]).empty();
    if (noProperty && tally.noProperty++ == 0) {
        tally.noPropertyLine = RecordLineNumber();
        tally.noPropertyText = card.first;
    }
    const int propertyId = noProperty ? 0 : FieldInt(card.fields[1], &ok);
    if (!ok)
        ElementError(id, "The element card is malformed.");
    // The file's last card whose last grid is blank was cut short, not written with a node 0.
    if (card.last && Trim(card.fields[static_cast<std::size_t>(1 + n)]).empty())
        ElementError(id, "The file ends inside the element card.");
    std::array<int, 8> nodes{};
    for (int k = 0; k < n; ++k) {
        const int g = FieldInt(card.fields[static_cast<std::size_t>(2 + k)], &ok);
        if (!ok)
            ElementError(id, "The element card is malformed.");
        nodes[static_cast<std::size_t>(k)] = ShiftNodeLabel(g, m_nodeIdShift);
    }
    store->StoreElement(id, code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
}

} // namespace parsers
