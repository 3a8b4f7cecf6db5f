#include "mesh/NASTRANMeshReader.h"

#include "common/LineFunctions.h"
#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace parsers {

namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string_view Columns(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size())
        return {};
    return line.substr(start, width);
}

std::vector<std::string> SplitCommas(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        out.push_back(Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

bool IsFree(std::string_view line) { return line.find(',') != std::string_view::npos; }

bool IsContinuation(std::string_view line) {
    if (line.empty())
        return false;
    if (line[0] == '+' || line[0] == '*' || line[0] == ',')
        return true;
    // A blank name field continues the card before it.
    return Trim(Columns(line, 0, 8)).empty() && !Trim(line).empty() && line[0] != '$';
}

struct ElementCard {
    const char* name;
    int code;
};

constexpr ElementCard kElementCards[] = {
    {"CBAR", 102},   {"CBEAM", 102},  {"CTRIA3", 203}, {"CQUAD4", 204}, {"CTETRA", 304},
    {"CPYRAM", 305}, {"CPENTA", 306}, {"CHEXA", 308},  {"CMASS1", 0},
};

const ElementCard* FindElementCard(const std::string& name) {
    for (const ElementCard& c : kElementCards)
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace

bool CNASTRANReader::PeekLine() {
    if (m_next)
        return true;
    std::string line;
    for (;;) {
        if (!::ReadRawLine(m_file, line))
            return false;
        ++m_lineCount;
        if (!line.empty() && line[0] == '$')
            continue;
        if (Trim(line).empty())
            continue;
        m_next = std::move(line);
        return true;
    }
}

bool CNASTRANReader::ReadCard(Card& card) {
    card.name.clear();
    card.fields.clear();
    card.refused = false;
    if (!PeekLine())
        return false;
    std::string line = std::move(*m_next);
    m_next.reset();
    if (IsContinuation(line))
        return true; // a continuation without its card: nothing to read
    const bool free = IsFree(line);
    std::string marker;
    if (free) {
        std::vector<std::string> f = SplitCommas(line);
        card.name = Upper(f[0]);
        // Name, eight data fields, then the continuation field.
        for (std::size_t i = 1; i < f.size() && i <= 8; ++i)
            card.fields.push_back(f[i]);
    } else {
        card.name = Upper(Trim(Columns(line, 0, 8)));
        const bool large = !card.name.empty() && card.name.back() == '*';
        const std::size_t width = large ? 16 : 8;
        for (std::size_t c = 8; c < 72; c += width)
            card.fields.push_back(Trim(Columns(line, c, width)));
        marker = Upper(Trim(Columns(line, 73, 7)));
    }
    if (!card.name.empty() && card.name.back() == '*')
        card.name.pop_back();
    while (PeekLine() && IsContinuation(*m_next)) {
        std::string next = std::move(*m_next);
        m_next.reset();
        if (IsFree(next)) {
            std::vector<std::string> f = SplitCommas(next);
            for (std::size_t i = 1; i < f.size() && i <= 8; ++i)
                card.fields.push_back(f[i]);
            continue;
        }
        const std::string mark = Upper(Trim(Columns(next, 1, 7)));
        if (!free && !marker.empty() && !mark.empty() && mark != marker) {
            card.refused = true;
            continue;
        }
        const std::size_t width = next[0] == '*' ? 16 : 8;
        for (std::size_t c = 8; c < 72; c += width)
            card.fields.push_back(Trim(Columns(next, c, width)));
        marker = Upper(Trim(Columns(next, 73, 7)));
    }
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
    BeginBrowse();
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(m_file);
    Attach(m_file);
    m_refusedCards = 0;
    Pass(true);
    if (!EndRead())
        return 0;
    if (m_refusedCards > 0)
        platform::MessageBox("Error reading NASTRAN file.\n" + std::to_string(m_refusedCards) +
                                 " cards were read without a continuation line they announced: nodes among them keep "
                                 "z = 0, elements among them were left out.",
                             platform::MB_ICONERROR);
    return 1;
}

void CNASTRANMeshReader::Pass(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes data:" : "Browse Nodes data:");
    m_next.reset();
    Card card;
    while (ReadCard(card)) {
        if (card.name == "GRID") {
            ReadNodes(card, store);
        } else if (const ElementCard* e = FindElementCard(card.name)) {
            ReadElements(card, e->code, store);
        }
    }
}

void CNASTRANMeshReader::ReadNodes(const Card& card, bool store) {
    auto field = [&](std::size_t i) -> std::string_view {
        return i < card.fields.size() ? std::string_view(card.fields[i]) : std::string_view();
    };
    bool ok = true;
    const long long id = static_cast<long long>(ParseIntField(field(0), &ok)) + m_nodeIdShift;
    if (!ok)
        NodeError(id, "The GRID card is malformed.");
    if (card.refused && store)
        ++m_refusedCards;
    if (!store) {
        CountNode(id);
        return;
    }
    const int cp = ParseIntField(field(1), &ok);
    double x1 = ParseRealNotation(field(2), &ok);
    bool good = ok;
    double x2 = ParseRealNotation(field(3), &ok);
    good = good && ok;
    double x3 = card.fields.size() > 4 ? ParseRealNotation(field(4), &ok) : 0.0;
    good = good && ok;
    if (!good)
        NodeError(id, "The GRID card is malformed.");
    double x = x1, y = x2, z = x3;
    if (cp == 1) {
        const double a = x2 * std::numbers::pi / 180.0;
        x = x1 * std::cos(a);
        y = x1 * std::sin(a);
    }
    const float f = LengthUnitFactor(m_unit);
    StoreNode(id, static_cast<float>(x) * f, static_cast<float>(y) * f, static_cast<float>(z) * f);
}

void CNASTRANMeshReader::ReadElements(const Card& card, int code, bool store) {
    bool ok = true;
    const std::string_view first = card.fields.empty() ? std::string_view() : std::string_view(card.fields[0]);
    const long long id = static_cast<long long>(ParseIntField(first, &ok)) + m_elementIdShift;
    if (!ok)
        ElementError(id, "The element card is malformed.");
    const int n = mesh::ElementNodeCount(code);
    // A card short of its grids lost a continuation: it is left out in both passes.
    const bool complete = code == 0 || card.fields.size() >= static_cast<std::size_t>(2 + n);
    if (!complete) {
        if (store)
            ++m_refusedCards;
        return;
    }
    if (card.refused && store)
        ++m_refusedCards;
    if (!store) {
        CountElement(id, code);
        return;
    }
    if (code == 0) {
        SkipElement(id);
        return;
    }
    const int propertyId = ParseIntField(card.fields[1], &ok);
    if (!ok)
        ElementError(id, "The element card is malformed.");
    std::array<int, 8> nodes{};
    for (int k = 0; k < n; ++k) {
        const int g = ParseIntField(card.fields[static_cast<std::size_t>(2 + k)], &ok);
        if (!ok)
            ElementError(id, "The element card is malformed.");
        nodes[static_cast<std::size_t>(k)] = g > 0 ? g + m_nodeIdShift : g;
    }
    StoreElement(id, code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
}

} // namespace parsers
