#include "mesh/IDEASMeshReader.h"

#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"

#include <algorithm>
#include <array>

namespace parsers {

namespace {

struct Descriptor {
    int descriptor;
    int code;
    int nodes;                   // node labels the record must give
    std::array<int, 20> places;  // places of the stored nodes among them; {-1} for all in turn
};

// Descriptors the model holds; a 15-node prism keeps its corners.
constexpr Descriptor kDescriptors[] = {
    {11, 102, 2, {-1}},  {21, 102, 2, {-1}},  {91, 203, 3, {-1}},  {92, 206, 6, {-1}},
    {94, 204, 4, {-1}},  {95, 208, 8, {-1}},  {111, 304, 4, {-1}}, {118, 310, 10, {-1}},
    {112, 306, 6, {-1}}, {113, 306, 15, {0, 2, 4, 9, 11, 13}},     {115, 308, 8, {-1}},
    {116, 320, 20, {-1}},
};

const Descriptor* FindDescriptor(int d) {
    for (const Descriptor& e : kDescriptors)
        if (e.descriptor == d)
            return &e;
    return nullptr;
}

// Beam descriptors carry one line of orientation data before their node labels.
bool IsBeam(int d) { return d == 11 || (d >= 21 && d <= 24); }

constexpr int kMaxLabels = 4096;

} // namespace

int CIDEASMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    AttachBlocks(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CIDEASMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    AttachBlocks(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

bool CIDEASMeshReader::DelimiterLine() const {
    if (m_line.compare(0, 6, "    -1") != 0)
        return false;
    return std::all_of(m_line.begin() + 6, m_line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

int CIDEASMeshReader::ReadMesh() {
    const mesh::CMeshData& held = Work();
    m_nodeIdShift = Appending() ? std::max(0, held.m_maxNodeId) : 0;
    m_elementIdShift = Appending() ? std::max(0, held.m_maxElementId) : 0;
    BeginBrowse();
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(m_file);
    AttachBlocks(m_file);
    Pass(true);
    return EndRead();
}

void CIDEASMeshReader::Pass(bool store) {
    // A dataset number counts only on the line after a delimiter.
    while (ReadRawLine()) {
        if (!DelimiterLine())
            continue;
        if (!ReadRawLine())
            break;
        bool ok = true;
        const int dataset = ParseIntField(std::string_view(m_line).substr(0, std::min<std::size_t>(m_line.size(), 6)), &ok);
        if (!ok) {
            SkipDataset();
            continue;
        }
        switch (dataset) {
        case 15: Nodes(store, true); break;
        case 781:
        case 2411: Nodes(store, false); break;
        case 780: Elements(store, true); break;
        case 2412: Elements(store, false); break;
        case -1: break; // an empty pair of delimiters
        default: SkipDataset(); break;
        }
    }
}

void CIDEASMeshReader::SkipDataset() {
    while (ReadRawLine())
        if (DelimiterLine())
            return;
}

void CIDEASMeshReader::Nodes(bool store, bool oneLine) {
    mesh::CMeshProgress progress(store ? "Read Nodes :" : "Browse Nodes data:");
    const float factor = LengthUnitFactor(m_unit);
    const long long total = Work().m_nodeCount;
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node dataset holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            NodeError(lastId, "The node dataset ends without its -1 line.");
        ClearBadNumber();
        const long long label = NextInt();
        if (BadNumber())
            NodeError(label, "The node record is malformed.");
        if (label == -1)
            return;
        const long long id = label + m_nodeIdShift;
        if (oneLine) {
            for (int k = 0; k < 3; ++k)
                NextToken();
        } else {
            if (!ReadRawLine() || DelimiterLine())
                NodeError(id, "The node record is incomplete.");
        }
        if (!store) {
            CountNode(id);
        } else {
            const auto line = m_lineCount;
            const double x = NextReal();
            const double y = NextReal();
            const double z = NextReal();
            if (AtEnd() || m_lineCount != line)
                NodeError(id, "The node record is incomplete.");
            if (BadNumber())
                NodeError(id, "The node record is malformed.");
            StoreNode(id, static_cast<float>(x) * factor, static_cast<float>(y) * factor, static_cast<float>(z) * factor);
            progress.Step(m_nodeCounter, total, "Read Nodes: %3d%% complete");
        }
        m_pos = m_line.size();
        lastId = id;
    }
}

void CIDEASMeshReader::Elements(bool store, bool old780) {
    mesh::CMeshProgress progress(store ? "Read Elements :" : "Browse Element data:");
    const long long total = Work().TotalElementCount();
    std::array<int, kMaxLabels> labels{};
    std::array<int, 20> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element dataset holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            ElementError(lastId, "The element dataset ends without its -1 line.");
        ClearBadNumber();
        const long long label = NextInt();
        if (BadNumber())
            ElementError(label, "The element record is malformed.");
        if (label == -1)
            return;
        const long long id = label + m_elementIdShift;
        // 2412: label, descriptor, physical property, material property, colour, node count;
        // 780 has a table number before each property and the colour.
        const int head = old780 ? 7 : 5;
        std::array<int, 7> v{};
        const auto line = m_lineCount;
        for (int k = 0; k < head; ++k)
            v[static_cast<std::size_t>(k)] = NextInt();
        if (AtEnd() || m_lineCount != line)
            ElementError(id, "The element record is incomplete.");
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        const int descriptor = v[0];
        const int physical = old780 ? v[2] : v[1];
        const int material = old780 ? v[4] : v[2];
        // Meshers that leave the material table 0 carry the volume in the physical one.
        const int propertyId = material != 0 ? material : physical;
        const int count = v[static_cast<std::size_t>(head - 1)];
        if (count < 0 || count > kMaxLabels)
            ElementError(id, "The element's node count is out of range.");
        if (IsBeam(descriptor) && (!ReadRawLine() || DelimiterLine()))
            ElementError(id, "The element record is incomplete.");
        // The node count says how many labels follow, stored or not: the record is skipped whole.
        m_pos = m_line.size();
        for (int k = 0; k < count; ++k) {
            const auto before = m_lineCount;
            const char* token = NextToken();
            if (!token || (m_lineCount != before && DelimiterLine()))
                ElementError(id, "The element record is incomplete.");
            labels[static_cast<std::size_t>(k)] = ParseIntField(token, nullptr);
        }
        m_pos = m_line.size();
        const Descriptor* d = FindDescriptor(descriptor);
        if (d && count < d->nodes)
            ElementError(id, "The element record is incomplete.");
        if (!store) {
            CountElement(id, d ? d->code : 0);
        } else if (!d) {
            SkipElement(id);
        } else {
            const int n = mesh::ElementNodeCount(d->code);
            for (int k = 0; k < n; ++k) {
                const int place = d->places[0] < 0 ? k : d->places[static_cast<std::size_t>(k)];
                const int l = labels[static_cast<std::size_t>(place)];
                nodes[static_cast<std::size_t>(k)] = ShiftNodeLabel(l, m_nodeIdShift);
            }
            StoreElement(id, d->code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
            progress.Step(m_elementCounter, total, "Read Elements: %3d%% complete");
        }
        lastId = id;
    }
}

} // namespace parsers
