#include "mesh/FEMAPMeshReader.h"

#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"
#include "platform/Platform.h"

#include <array>

namespace parsers {

namespace {

struct Topology {
    int topology;
    int code;
    std::array<int, 8> places;
};

// Higher-order solids keep their corner nodes.
constexpr Topology kTopologies[] = {
    {0, 102, {0, 1}},
    {2, 203, {0, 1, 2}},
    {4, 204, {0, 1, 2, 3}},
    {6, 304, {0, 1, 2, 4}},
    {7, 306, {0, 1, 2, 4, 5, 6}},
    {8, 308, {0, 1, 2, 3, 4, 5, 6, 7}},
    {10, 304, {0, 1, 2, 4}},
    {11, 306, {0, 1, 2, 4, 5, 6}},
    {12, 308, {0, 1, 2, 3, 4, 5, 6, 7}},
    {19, 305, {0, 1, 2, 3, 4}},
};

const Topology* FindTopology(int topology) {
    for (const Topology& t : kTopologies)
        if (t.topology == topology)
            return &t;
    return nullptr;
}

int BlockNumber(const std::string& line) {
    bool ok = true;
    const int n = ParseIntField(std::string_view(line).substr(0, 6), &ok);
    return ok ? n : -1;
}

} // namespace

double CFEMAPReader::ReadHeader(std::FILE* file) {
    Attach(file);
    if (!ReadRawLine() || !BlockEndLine())
        return 0;
    if (!ReadRawLine() || m_line.compare(0, 6, "   100") != 0)
        return 0;
    if (!ReadRawLine() || !ReadRawLine())
        return 0;
    ClearBadNumber();
    m_pos = 0;
    const double version = NextReal();
    if (BadNumber() || version < 1)
        return 0;
    m_version = version;
    ReadRawLine();
    return version;
}

int CFEMAPMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    CMeshLoadFrame::ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    m_meshNumber = 1;
    return Load(mesh, false, [this] { return ReadMesh(); });
}

int CFEMAPMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    CMeshLoadFrame::ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    m_meshNumber = 2;
    return Load(mesh, true, [this] { return ReadMesh(); });
}

int CFEMAPMeshReader::ReadMesh() {
    std::FILE* file = m_file;
    if (ReadHeader(file) == 0) {
        platform::MessageBox("Wrong data file format or invalid FEMAP version.", platform::MB_ICONERROR);
        return 0;
    }
    BeginBrowse();
    std::rewind(file);
    Attach(file);
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(file);
    Attach(file);
    Pass(true);
    return EndRead();
}

void CFEMAPMeshReader::Pass(bool store) {
    while (ReadRawLine()) {
        if (!BlockEndLine())
            continue;
        if (!ReadRawLine())
            break;
        switch (BlockNumber(m_line)) {
        case 403: Nodes(store); break;
        case 404: Elements(store); break;
        default: SkipBlock(); break;
        }
    }
}

void CFEMAPMeshReader::SkipBlock() {
    while (ReadRawLine())
        if (BlockEndLine())
            return;
}

const char* CFEMAPMeshReader::RecordToken(long long id, bool node) {
    const auto line = m_lineCount;
    const char* token = NextToken();
    if (!token || (m_lineCount != line && BlockEndLine())) {
        if (node)
            NodeError(id, "The node record is incomplete.");
        ElementError(id, "The element record is incomplete.");
    }
    return token;
}

void CFEMAPMeshReader::Nodes(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes data:" : "Browse Nodes data:");
    const float factor = m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit);
    const long long total = Work().m_nodeCount;
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node block holds more than 50000000 records.");
        if (!ReadRawLine())
            NodeError(lastId, "The node block ends without its -1 line.");
        if (BlockEndLine())
            return;
        ClearBadNumber();
        const long long id = NextInt();
        if (BadNumber())
            NodeError(id, "The node record is malformed.");
        if (id == -1) {
            SkipBlock();
            return;
        }
        if (!store) {
            CountNode(id);
        } else {
            for (int k = 0; k < 10; ++k)
                RecordToken(id, true);
            const double x = ParseReal(RecordToken(id, true));
            const double y = ParseReal(RecordToken(id, true));
            const double z = ParseReal(RecordToken(id, true));
            if (BadNumber())
                NodeError(id, "The node record is malformed.");
            StoreNode(id, static_cast<float>(x) * factor, static_cast<float>(y) * factor, static_cast<float>(z) * factor);
            progress.Step(m_nodeCounter, total, "Read Nodes data: %3d%% completed");
        }
        m_pos = m_line.size();
        lastId = id;
    }
}

void CFEMAPMeshReader::Elements(bool store) {
    mesh::CMeshProgress progress(store ? "Read Element data:" : "Browse Element data:");
    const long long total = Work().TotalElementCount();
    const double v = m_version;
    const int headExtra = (v >= 5 ? 1 : 0) + (v >= 6 ? 3 : 0) + (v > 7.1 ? 1 : 0);
    const int tailCount = 9 + 12 + (v > 4.1 ? 4 : 0);
    std::array<int, 20> places{};
    std::array<int, 8> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element block holds more than 50000000 records.");
        if (!ReadRawLine())
            ElementError(lastId, "The element block ends without its -1 line.");
        if (BlockEndLine())
            return;
        ClearBadNumber();
        const long long id = NextInt();
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        if (id == -1) {
            SkipBlock();
            return;
        }
        // The same tokens in both passes, so the passes always walk the same records.
        ParseIntField(RecordToken(id, false));
        const int propertyId = ParseIntField(RecordToken(id, false));
        RecordToken(id, false);
        bool ok = true;
        const int topology = ParseIntField(RecordToken(id, false), &ok);
        for (int k = 0; k < 3 + headExtra; ++k)
            RecordToken(id, false);
        for (int& p : places) {
            bool good = true;
            p = ParseIntField(RecordToken(id, false), &good);
            ok = ok && good;
        }
        for (int k = 0; k < tailCount; ++k)
            RecordToken(id, false);
        if (!ok)
            ElementError(id, "The element record is malformed.");
        m_pos = m_line.size();
        const Topology* t = FindTopology(topology);
        if (!store) {
            CountElement(id, t ? t->code : 0);
        } else if (!t) {
            SkipElement(id);
        } else {
            const int n = mesh::ElementNodeCount(t->code);
            for (int k = 0; k < n; ++k)
                nodes[static_cast<std::size_t>(k)] = places[static_cast<std::size_t>(t->places[static_cast<std::size_t>(k)])];
            StoreElement(id, t->code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
            progress.Step(m_elementCounter, total, "Read Element data: %3d%% completed");
        }
        lastId = id;
    }
}

} // namespace parsers
