#include "mesh/VINTAMeshReader.h"

#include "common/LineFunctions.h"
#include "mesh/MeshProgress.h"
#include "mesh/MeshUnit.h"

#include <algorithm>
#include <cctype>

namespace parsers {

namespace {

// For each place of the stored node list, the place of its id in the file record.
std::span<const int> FileOrder(int code) {
    static const int k208[] = {0, 1, 2, 3, 4, 7, 5, 6};
    static const int k304[] = {0, 1, 3, 2};
    static const int k306[] = {3, 4, 5, 0, 1, 2};
    static const int k308[] = {4, 5, 6, 7, 0, 1, 2, 3};
    static const int k320[] = {4, 12, 5, 13, 6, 14, 7, 15, 16, 17, 18, 19, 0, 8, 1, 9, 2, 10, 3, 11};
    switch (code) {
    case 208: return k208;
    case 304: return k304;
    case 306: return k306;
    case 308: return k308;
    case 320: return k320;
    default: return {};
    }
}

} // namespace

int CVINTAMeshReader::LoadMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, false, extractFreeSurfaces, [this] { return ReadMesh(); });
}

int CVINTAMeshReader::AddMesh(mesh::CMeshData& mesh, std::FILE* file, CTOLVDoc* doc, int extractFreeSurfaces) {
    m_pDoc = doc;
    Attach(file);
    return LoadOrAdd(mesh, true, extractFreeSurfaces, [this] { return ReadMesh(); });
}

bool CVINTAMeshReader::NextLine(std::string& line) {
    ++m_lineCount;
    do {
        if (!ReadWholeLine(line))
            return false;
    } while (!line.empty() && line.front() == '*');
    return true;
}

void CVINTAMeshReader::CheckNothingFollows() {
    std::string line;
    while (NextLine(line)) {
        const std::size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos)
            continue;
        const std::string_view rest = std::string_view(line).substr(b, line.find_last_not_of(" \t\r") + 1 - b);
        if (rest == "-1")
            continue;
        throw CMeshReadError("Error reading VINTA file: the counts line announces " + std::to_string(m_fileNodeCount) +
                             " nodes and " + std::to_string(m_fileElementCount) + " elements, but line " +
                             std::to_string(FileLine()) + " holds another record.");
    }
}

bool CVINTAMeshReader::ReadHead() {
    std::string line;
    if (!NextLine(line))
        return false;
    std::string tag = line.size() >= 80 ? line.substr(76, 4) : std::string();
    for (char& c : tag)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_coordWidth = tag == "EX8D" ? 24 : 13;
    if (!NextLine(line))
        return false;
    ClearBadNumber();
    m_fileNodeCount = IntField(line, 0, 8);
    m_fileElementCount = IntField(line, 8, 8);
    if (BadNumber() || m_fileNodeCount < 0 || m_fileElementCount < 0)
        NodeError(0, "The counts line is malformed.");
    return true;
}

int CVINTAMeshReader::ReadMesh() {
    const mesh::CMeshData& held = Work();
    m_nodeIdShift = Appending() ? std::max(0, held.m_maxNodeId) : 0;
    m_elementIdShift = Appending() ? std::max(0, held.m_maxElementId) : 0;
    BeginBrowse();
    if (ReadHead()) {
        Nodes(false);
        Elements(false);
        CheckNothingFollows();
    }
    if (!EndBrowse())
        return 0;
    BeginReadPass();
    std::rewind(m_file);
    Attach(m_file);
    if (!ReadHead())
        NodeError(0, "The file changed while it was read.");
    Nodes(true);
    Elements(true);
    return EndRead();
}

void CVINTAMeshReader::Nodes(bool store) {
    mesh::CMeshProgress progress(store ? "Read Nodes :" : "Browse Nodes data:");
    const float factor = m_ignoreUnit ? 1.f : LengthUnitFactor(m_unit);
    const int w = m_coordWidth;
    std::string line;
    long long lastId = 0;
    for (int i = 0; i < m_fileNodeCount; ++i) {
        if (!NextLine(line))
            NodeError(lastId, "The file ends inside the node block.");
        ClearBadNumber();
        const long long raw = IntField(line, 0, 8);
        if (BadNumber())
            NodeError(raw, "The node record is malformed.");
        if (raw == -1)
            return;
        const long long id = raw + m_nodeIdShift;
        if (store) {
            const double x = RealField(line, 8, w);
            const double y = RealField(line, 8 + w, w);
            const double z = RealField(line, 8 + 2 * w, w);
            if (BadNumber())
                NodeError(id, "The node record is malformed.");
            StoreNode(id, static_cast<float>(x) * factor, static_cast<float>(y) * factor, static_cast<float>(z) * factor);
            progress.Step(i + 1, m_fileNodeCount, "Read Nodes: %3d%% complete");
        } else {
            CountNode(id);
            progress.Step(i + 1, m_fileNodeCount, "Browse Nodes data: %3d%% complete");
        }
        lastId = id;
    }
}

void CVINTAMeshReader::Elements(bool store) {
    mesh::CMeshProgress progress(store ? "Read Elements :" : "Browse Element data:");
    std::string head, nodes, more;
    std::array<int, 20> file{}, stored{};
    long long lastId = 0;
    for (int i = 0; i < m_fileElementCount; ++i) {
        if (!NextLine(head))
            ElementError(lastId, "The file ends inside the element block.");
        ClearBadNumber();
        const long long raw = IntField(head, 0, 8);
        if (BadNumber())
            ElementError(raw, "The element record is malformed.");
        if (raw == -1)
            return;
        const long long id = raw + m_elementIdShift;
        const int code = IntField(head, 8, 8) / 10;
        const int propertyId = IntField(head, 16, 8);
        if (BadNumber())
            ElementError(id, "The element record is malformed.");
        // One skipping rule for both passes: every record has its node line, 320 two.
        if (!NextLine(nodes) || (code == 320 && !NextLine(more)))
            ElementError(id, "The file ends inside the element record.");
        if (code != 320)
            more.clear();
        if (!store) {
            CountElement(id, code);
            progress.Step(i + 1, m_fileElementCount, "Browse Element data: %3d%% complete");
        } else if (!mesh::IsKnownElementType(code)) {
            SkipElement(id);
        } else {
            const int n = mesh::ElementNodeCount(code);
            int k = 0;
            for (const std::string* l : {&nodes, &more})
                for (std::size_t c = 0; c < l->size() && k < n; c += 8)
                    file[static_cast<std::size_t>(k++)] = IntField(*l, static_cast<int>(c), 8);
            if (k < n)
                ElementError(id, "The element record is incomplete.");
            if (BadNumber())
                ElementError(id, "The element record is malformed.");
            const std::span<const int> order = FileOrder(code);
            for (int j = 0; j < n; ++j) {
                const int from = order.empty() ? j : order[static_cast<std::size_t>(j)];
                const int raw = file[static_cast<std::size_t>(from)];
                stored[static_cast<std::size_t>(j)] = ShiftNodeLabel(raw, m_nodeIdShift);
            }
            StoreElement(id, code, propertyId, std::span<const int>(stored.data(), static_cast<std::size_t>(n)));
            progress.Step(i + 1, m_fileElementCount, "Read Elements: %3d%% complete");
        }
        lastId = id;
    }
}

} // namespace parsers
