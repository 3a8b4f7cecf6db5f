#include "mesh/NUBRAMeshReader.h"

#include "mesh/MeshProgress.h"
#include "platform/Platform.h"

#include <array>
#include <cctype>
#include <cstring>

namespace parsers {

int CNUBRAMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc*, int extractFreeSurfaces) {
    AttachBlocks(file);
    ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    return Load(mesh, false, [this] { return ReadMesh(); });
}

int CNUBRAMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc*, int extractFreeSurfaces) {
    AttachBlocks(file);
    m_commaForm = false;
    m_extractFreeSurfaces = extractFreeSurfaces;
    m_meshNumber = 2;
    return Load(mesh, true, [this] { return ReadMesh(); });
}

void CNUBRAMeshReader::ResetCounters() {
    CMeshLoadFrame::ResetCounters();
    m_commaForm = false;
}

int CNUBRAMeshReader::ReadMesh() {
    BeginBrowse();
    while (ReadLine()) {
        if (LineBegins("UNIT")) {
            ReadUnit(true);
        } else if (LineBegins("GRID")) {
            m_commaForm = m_commaForm || m_line.compare(0, 5, "GRID,") == 0;
            BrowseNodes();
        } else if (LineBegins("CONC")) {
            m_commaForm = m_commaForm || m_line.compare(0, 5, "CONC,") == 0;
            BrowseElements();
        }
    }
    if (!EndBrowse())
        return 0;

    BeginReadPass();
    std::rewind(m_file);
    AttachBlocks(m_file);
    while (ReadLine()) {
        if (LineBegins("UNIT"))
            ReadUnit(false);
        else if (LineBegins("GRID"))
            ReadNodes();
        else if (LineBegins("CONC"))
            ReadElements();
    }
    return EndRead();
}

void CNUBRAMeshReader::ReadUnit(bool browsing) {
    // The unit stands on the keyword's own line; an empty unit line changes nothing.
    m_pos = 0;
    if (!NextToken())
        return;
    const std::size_t afterKeyword = m_pos;
    if (CountTokens() < 1)
        return;
    m_pos = afterKeyword;
    const std::string unit = NextToken();
    if (unit.compare(0, 2, "MM") == 0) {
        Work().SetUnitScale(0.001f);
        return;
    }
    std::string upper = unit;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool metres = unit == "M" || upper == "METER" || upper == "METRE" || upper == "METERS" || upper == "METRES";
    if (browsing && !metres)
        platform::MessageBox("Unknown length unit \"" + unit + "\" in the mesh file: coordinates are taken as they stand.",
                             platform::MB_ICONWARNING);
}

void CNUBRAMeshReader::BrowseNodes() {
    mesh::CMeshProgress progress("Browse Nodes data:");
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if ((r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node block holds more than 50000000 records.");
        if (!ReadLine())
            NodeError(lastId, "The node block ends without its -1 record.");
        ClearBadNumber();
        const int id = NextInt();
        if (AtEnd())
            NodeError(lastId, "The node block ends without its -1 record.");
        if (BadNumber())
            NodeError(id, "The node record is malformed.");
        if (id == -1)
            return;
        CountNode(id);
        lastId = id;
    }
}

void CNUBRAMeshReader::ReadNodes() {
    mesh::CMeshProgress progress("Read Nodes :");
    mesh::CMeshData& m = Work();
    const float scale = m.m_unitScale;
    const long long total = m.m_nodeCount;
    progress.Step(0, total, "Read Nodes: %3d%% complete", 100);
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            NodeError(lastId, "The node block holds more than 50000000 records.");
        if (!ReadLine())
            NodeError(lastId, "The node block ends without its -1 record.");
        ClearBadNumber();
        const int id = NextInt();
        if (AtEnd())
            NodeError(lastId, "The node block ends without its -1 record.");
        if (BadNumber())
            NodeError(id, "The node record is malformed.");
        if (id == -1)
            return;
        const auto line = m_lineCount;
        const double x = NextReal();
        const double y = NextReal();
        const double z = NextReal();
        if (AtEnd() || BadNumber() || m_lineCount != line)
            NodeError(id, "The node record is malformed.");
        StoreNode(id, static_cast<float>(x) * scale, static_cast<float>(y) * scale, static_cast<float>(z) * scale);
        progress.Step(m_nodeCounter, total, "Read Nodes: %3d%% complete");
        lastId = id;
    }
}

int CNUBRAMeshReader::ReadElementHead(long long& id, int& code, int& propertyId, long long lastId) {
    if (!ReadLine())
        ElementError(lastId, "The element block ends without its -1 record.");
    ClearBadNumber();
    id = NextInt();
    if (AtEnd())
        ElementError(lastId, "The element block ends without its -1 record.");
    if (BadNumber())
        ElementError(id, "The element record is malformed.");
    if (id == -1)
        return 0;
    code = NextInt();
    propertyId = NextInt();
    if (AtEnd())
        ElementError(id, "The file ends inside the element record.");
    if (BadNumber())
        ElementError(id, "The element record is malformed.");
    return 1;
}

void CNUBRAMeshReader::BrowseElements() {
    mesh::CMeshProgress progress("Browse Element data:");
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if ((r & 4095) == 0)
            progress.Percent(PercentRead(), "Browse mesh data: %3d%% complete");
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element block holds more than 50000000 records.");
        long long id = 0;
        int code = 0, propertyId = 0;
        if (!ReadElementHead(id, code, propertyId, lastId))
            return;
        if (CountElement(id, code)) {
            for (int k = mesh::ElementNodeCount(code); k > 0; --k)
                if (!NextToken())
                    ElementError(id, "The file ends inside the element record.");
        }
        lastId = id;
    }
}

void CNUBRAMeshReader::ReadElements() {
    mesh::CMeshProgress progress("Read Elements :");
    const long long total = Work().TotalElementCount();
    const char* text = "Read Elements: %3d%% complete";
    std::array<int, 20> nodes{};
    long long lastId = 0;
    for (long long r = 0;; ++r) {
        if (r >= kMaxBlockRecords)
            ElementError(lastId, "The element block holds more than 50000000 records.");
        long long id = 0;
        int code = 0, propertyId = 0;
        if (!ReadElementHead(id, code, propertyId, lastId))
            return;
        if (mesh::IsKnownElementType(code)) {
            const int n = mesh::ElementNodeCount(code);
            for (int k = 0; k < n; ++k)
                nodes[static_cast<std::size_t>(k)] = NextInt();
            if (AtEnd())
                ElementError(id, "The file ends inside the element record.");
            if (BadNumber())
                ElementError(id, "The element record is malformed.");
            StoreElement(id, code, propertyId, std::span<const int>(nodes.data(), static_cast<std::size_t>(n)));
        } else {
            SkipElement(id);
        }
        progress.Step(m_elementCounter, total, text);
        lastId = id;
    }
}

} // namespace parsers
