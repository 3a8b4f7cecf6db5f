#include "mesh/FEMAPMeshReader.h"

#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>

namespace parsers {

namespace {

constexpr CFEMAPTopology kTopologies[] = {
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

int BlockNumber(const std::string& line) {
    bool ok = true;
    const int n = ParseIntField(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 6)), &ok);
    return ok ? n : -1;
}

} // namespace

const CFEMAPTopology* FindFEMAPTopology(int topology) {
    for (const CFEMAPTopology& t : kTopologies)
        if (t.topology == topology)
            return &t;
    return nullptr;
}

const char* CFEMAPReader::RecordToken() {
    const auto line = m_lineCount;
    const char* token = NextToken();
    if (!token || (m_lineCount != line && BlockEndLine()))
        return nullptr;
    return token;
}

int CFEMAPReader::ReadNodeRecord(long long& id, double xyz[3]) {
    m_pos = 0;
    bool ok = true;
    const char* token = RecordToken();
    id = token ? ParseIntField(token, &ok) : 0;
    if (!token || !ok)
        return RECORD_MALFORMED;
    if (id == -1)
        return RECORD_END;
    for (int k = 0; k < 10; ++k)
        if (!RecordToken())
            return RECORD_INCOMPLETE;
    for (int k = 0; k < 3; ++k) {
        token = RecordToken();
        if (!token)
            return RECORD_INCOMPLETE;
        xyz[k] = ParseRealNotation(token, &ok);
        if (!ok)
            return RECORD_MALFORMED;
    }
    m_pos = m_line.size();
    return RECORD_OK;
}

int CFEMAPReader::ReadElementRecord(long long& id, int& propertyId, int& topology, std::array<int, 20>& places) {
    m_pos = 0;
    bool ok = true;
    const char* token = RecordToken();
    id = token ? ParseIntField(token, &ok) : 0;
    if (!token || !ok)
        return RECORD_MALFORMED;
    if (id == -1)
        return RECORD_END;
    const double v = m_version;
    const int headExtra = (v >= 5 ? 1 : 0) + (v >= 6 ? 3 : 0) + (v > 7.1 ? 1 : 0);
    const int tailCount = 9 + 12 + (v > 4.1 ? 4 : 0);
    // The same tokens in both passes, so the passes always walk the same records.
    int head[7]; // after the id: one integer, property id, one integer, topology, three integers
    for (int& h : head) {
        token = RecordToken();
        if (!token)
            return RECORD_INCOMPLETE;
        bool good = true;
        h = ParseIntField(token, &good);
        ok = ok && good;
    }
    propertyId = head[1];
    topology = head[3];
    for (int k = 0; k < headExtra; ++k)
        if (!RecordToken())
            return RECORD_INCOMPLETE;
    for (int& p : places) {
        token = RecordToken();
        if (!token)
            return RECORD_INCOMPLETE;
        bool good = true;
        p = ParseIntField(token, &good);
        ok = ok && good;
    }
    for (int k = 0; k < tailCount; ++k)
        if (!RecordToken())
            return RECORD_INCOMPLETE;
    m_pos = m_line.size();
    return ok ? RECORD_OK : RECORD_MALFORMED;
}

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
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CFEMAPMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CFEMAPMeshReader::ReadMesh() {
    std::FILE* file = m_file;
    if (ReadHeader(file) == 0) {
        platform::MessageBox("Wrong data file format or invalid FEMAP version.", platform::MB_ICONERROR);
        return 0;
    }
    BeginBrowse();
    std::rewind(file);
    AttachBlocks(file);
    Pass(false);
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(file);
    AttachBlocks(file);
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

void CFEMAPMeshReader::Nodes(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes data:" : "Browse Nodes data:");
    const float factor = m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit);
    const long long total = Work().m_nodeCount;
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node block holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            NodeError(lastId, "The node block ends without its -1 line.");
        if (BlockEndLine())
            return;
        long long id = 0;
        double xyz[3] = {0, 0, 0};
        switch (ReadNodeRecord(id, xyz)) {
        case RECORD_END: SkipBlock(); return;
        case RECORD_INCOMPLETE: NodeError(id, "The node record is incomplete.");
        case RECORD_MALFORMED: NodeError(id, "The node record is malformed.");
        default: break;
        }
        if (!store) {
            CountNode(id);
        } else {
            StoreNode(id, static_cast<float>(xyz[0]) * factor, static_cast<float>(xyz[1]) * factor,
                      static_cast<float>(xyz[2]) * factor);
            progress.Step(m_nodeCounter, total, "Read Nodes data: %3d%% completed");
        }
        lastId = id;
    }
}

void CFEMAPMeshReader::Elements(bool store) {
    mesh::CMeshProgress progress(store ? "Read Element data:" : "Browse Element data:");
    const long long total = Work().TotalElementCount();
    std::array<int, 20> places{};
    std::array<int, 8> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element block holds more than 50000000 records.");
        if (!store && (r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (!ReadRawLine())
            ElementError(lastId, "The element block ends without its -1 line.");
        if (BlockEndLine())
            return;
        long long id = 0;
        int propertyId = 0, topology = -1;
        switch (ReadElementRecord(id, propertyId, topology, places)) {
        case RECORD_END: SkipBlock(); return;
        case RECORD_INCOMPLETE: ElementError(id, "The element record is incomplete.");
        case RECORD_MALFORMED: ElementError(id, "The element record is malformed.");
        default: break;
        }
        const CFEMAPTopology* t = FindFEMAPTopology(topology);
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
