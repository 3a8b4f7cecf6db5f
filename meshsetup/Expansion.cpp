/*
 * Keeps the 2D_to_3D extrusion of a flat mesh in memory and moves it to and from its text file:
 * intervals along z, rows of layers with a material for each base material, and copied surfaces.
 * Reading clears the old content, then runs the four section readers in file order over one shared
 * current line; a section that fails shows its message and marks the expansion unread, and the
 * next section is still tried. Writing takes its counts and layer numbers from the lists
 * themselves. The geometry functions at the end turn layers, rows and planes into each other by
 * running sums over the same lists.
 */
#include "meshsetup/Expansion.h"

#include "common/LineFunctions.h"
#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "common/ValueTypes.h"
#include "mesh/MeshData.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace expansion {

namespace {

// Thrown by the Need functions when a line or value is missing or unusable. It carries nothing,
// because the section reader that catches it builds its message from the reader's current line.
struct Failed {};

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

const char* const kRule = "*------------------------------------------------------------------------TOLV-*\n";
const char* const kPlainRule = "*-----------------------------------------------------------------------------*\n";

} // namespace

void CExpansion::Clear() {
    m_unread = false;
    m_baseZ = 0.0;
    m_coordId = 0;
    m_coordIndex = 0;
    m_noBaseMatIds = m_noLayersData = m_noZData = m_noLayers = m_noSurfaces = 0;
    m_rotation = 0;
    m_layers.clear();
    m_zDivisions.clear();
    m_copySurfaces.clear();
    m_baseMaterialIds.clear();
}

// Counts the layers of the z intervals, not those of the material rows, which are kept separately
// and need not add up to the same number. Divisions 3 and 2 give 5 layers, bounded by 6 planes.
int CExpansion::GetTotalLayers() const {
    int total = 0;
    for (const CExpansionZDivision& z : m_zDivisions)
        total += z.m_divisions;
    return total;
}

// Makes each interval begin where the one below ends, and the first at m_baseZ. The ends stay put,
// so a new base height changes the thickness of the first interval only: base 1 with ends 2 and 5
// gives starts 1 and 2.
void CExpansion::ChainZStarts() {
    for (size_t i = 0; i < m_zDivisions.size(); ++i)
        m_zDivisions[i].m_zStart = i == 0 ? m_baseZ : m_zDivisions[i - 1].m_zEnd;
}

// An id that is not in the list gives index 0, the same as the first entry. m_coordId keeps its
// value either way, and it is the id, not the index, that is written to the file.
int CExpansion::ResolveCoordIndex(const std::vector<int>& coordIds) const {
    for (size_t i = 0; i < coordIds.size(); ++i)
        if (coordIds[i] == m_coordId)
            return static_cast<int>(i);
    return 0;
}

// ---------------------------------------------------------------- writing

int CExpansion::WriteExpansionFile(const std::filesystem::path& path, const mesh::CMeshData& mesh) {
    // Tested before the file is opened, so nothing is written for an empty expansion.
    // WriteExpansion also relies on it when it takes the last z interval.
    if (m_layers.empty() || m_zDivisions.empty()) {
        platform::MessageBox("Extrusion file 2D_to_3D was not created", platform::MB_ICONINFORMATION);
        return 0;
    }
    CAtomicFile file(path);
    bool stale = false;
    // The test of the file comes first, so Get is not called on one that did not open. The outcome
    // of the writing is handed to Commit, which thereby learns of a failed print.
    if (!file || !file.Commit(WriteExpansion(file.Get(), mesh, stale))) {
        platform::MessageBox("Couldn't write to 2D_to_3D file", platform::MB_ICONERROR);
        return 0;
    }
    // A stale material is no failure: the file has been written with 0 in that place, and the user
    // is only warned.
    if (stale)
        platform::MessageBox(kStaleLayerMaterials, platform::MB_ICONWARNING);
    return 1;
}

bool CExpansion::WriteExpansion(std::FILE* f, const mesh::CMeshData& mesh, bool& stale) const {
    // Written after the input file, outside the document's own "C" numeric scope.
    ScopedCNumericLocale cLocale;
    const int total = GetTotalLayers();
    const int baseCount = static_cast<int>(m_baseMaterialIds.size());

    std::fputs("* 2D_to_3D file - <<Created using TOLV The Vendralume Interface>>\n", f);
    std::fputs(kRule, f);
    std::fputs("* 1. GENERAL DIVISION DATA\n", f);
    std::fputs(kPlainRule, f);
    std::fputs("* NO_LAYERS * NO_BASE_MAT_IDS * NO_LAYERS_DATA * NO_Z_DATA * COORD_ID * NO_SURFACES * EX_DIREC *\n", f);
    // The counts come from the lists and not from the m_no members, which hold what was last read
    // and may lag behind an edit.
    std::fprintf(f, "%5d           %5d         %5d            %5d          %5d       %5d      %5d\n", total, baseCount,
                 static_cast<int>(m_layers.size()), static_cast<int>(m_zDivisions.size()), m_coordId,
                 static_cast<int>(m_copySurfaces.size()), m_rotation ? 1 : 0);

    std::fputs(kRule, f);
    std::fputs("* 2. EXPANSION COORDINATES\n", f);
    std::fputs(kPlainRule, f);
    std::fputs("* LAYER_NO * Z_COORDINATE * DIVISION RATIO  *\n", f);
    int layer = 1;
    for (const CExpansionZDivision& z : m_zDivisions) {
        std::fprintf(f, "%5d %20.7g %20.7g\n", layer, z.m_zStart, z.m_ratio);
        layer += z.m_divisions;
    }
    std::fprintf(f, "%5d %20.7g\n", 1 + total, m_zDivisions.back().m_zEnd);

    std::fputs(kRule, f);
    std::fputs("* 3. EXPANSION OF MODEL MATERIALS\n", f);
    std::fputs(kPlainRule, f);
    std::fputs("* BASE MAT_IDS (NO_BASE_MAT_IDS_DATA)  *\n", f);
    std::fputs("                    ", f);
    // A blank before every id, so that one of five digits does not run into the one before.
    for (int id : m_baseMaterialIds)
        std::fprintf(f, " %4d", id);
    std::fputs("\n", f);
    std::fputs("* LAYERS_FROM * TO * MAT_IDS  * (NO_LAYERS_DATA data)  *\n", f);
    stale = false;
    // Rows are numbered one after the other from layer 1, whatever numbers the file had when it
    // was read. Layer counts 2 and 3 are written as 1 to 2 and 3 to 5.
    int first = 1;
    for (const CExpansionLayer& row : m_layers) {
        std::fprintf(f, "     %5d", first);
        std::fprintf(f, "  %5d   ", first + row.m_layerCount - 1);
        for (int j = 0; j < baseCount && j < kMaxBaseMaterials; ++j) {
            // This is a position in the mesh's property list, not a material id, and -1 stands for
            // no material. The file holds ids, with 0 for none, so the position is looked up here
            // and can be out of range if the list has become shorter.
            const int pos = row.m_materialIndex[static_cast<size_t>(j)];
            if (pos == -1) {
                std::fputs("    0", f);
            } else if (pos < 0 || pos >= static_cast<int>(mesh.m_properties.size())) {
                // The mesh no longer holds that material: no material rather than a wrong one.
                stale = true;
                std::fputs("    0", f);
            } else {
                std::fprintf(f, " %4d", mesh.m_properties[static_cast<size_t>(pos)].m_propId);
            }
        }
        std::fputs("\n", f);
        first += row.m_layerCount;
    }

    std::fputs(kRule, f);
    std::fputs("* 4. COPY-CREATED COMPUTATION SURFACES ALONG Z\n", f);
    std::fputs(kPlainRule, f);
    std::fputs("* BASE_MAT_ID * MAT_ID * LAYER_POSITION (NO_SURFACE data)  *\n", f);
    // The sign goes back into the position: position 3 with sign -1 is written as -3. A position
    // of 0 was read with sign -1 and still comes out as 0.
    for (const CExpansionCopySurface& s : m_copySurfaces)
        std::fprintf(f, "%5d    %5d    %5d\n", s.m_baseMaterialId, s.m_materialId,
                     s.m_sign == -1 ? -s.m_layerPosition : s.m_layerPosition);
    // Covers all the prints above, whose own results are not looked at.
    return !std::ferror(f);
}

// ---------------------------------------------------------------- reading

void CExpansion::ShowSectionFailure(const char* what) {
    std::string text = sectionio::Format("Error reading 2D_to_3D file: %s", what);
    text += "\n" + m_path;
    if (AtEnd())
        text += ": the file ends early";
    else
        text += ", line " + std::to_string(FileLine()) + ": \"" + m_line.substr(0, 80) + (m_line.size() > 80 ? "...\"" : "\"");
    platform::MessageBox(text, platform::MB_OK);
    // Remembered for KeepsUnreadFile: what is now in memory may be only part of what the file
    // holds.
    m_unread = true;
}

// The note gets the reader's current line number, so it has to be made before the next line is
// read.
void CExpansion::Tell(std::string_view stood, std::string read) {
    readnotes::Tell(static_cast<long>(FileLine()), stood, std::move(read));
}

// A record starts on a new line: the solver passes over what the line before held after the
// values it took.
void CExpansion::NeedLine() {
    // Must come before ReadLine, which replaces the line whose leftover values are to be told.
    if (!LineDone())
        Tell(m_line, "the values after the record's are passed over");
    // Each record starts afresh, so each one that runs over its line gets a note of its own.
    m_wrapped = false;
    if (!ReadLine())
        throw Failed{};
}

// The values of a record go on to the following lines when its own line runs out, as the
// solver reads them; told, since a value missing on the record's line takes the next record's.
std::string_view CExpansion::NeedToken() {
    std::string_view token;
    while (!parsers::LineToken(m_line, m_pos, token)) {
        if (!ReadLine())
            throw Failed{};
        // Told at the first continuation line only; a record spread over four lines gives one
        // note, not three.
        if (!m_wrapped)
            Tell(m_line, "read as the rest of the record on the line before");
        m_wrapped = true;
    }
    return token;
}

int CExpansion::NeedInt() {
    int value = 0;
    if (!parsers::PlainInt(NeedToken(), value))
        throw Failed{};
    return value;
}

// nan and inf are no coordinate or ratio: refused, never written back.
double CExpansion::NeedReal() {
    bool ok = true;
    const double value = parsers::ParseRealNotation(NeedToken(), &ok);
    if (!ok || !std::isfinite(value))
        throw Failed{};
    return value;
}

// The values after a record's last are passed over when the next record starts (NeedLine).
void CExpansion::NeedRecordEnd() {}

int CExpansion::ReadDivisionHeader(const std::vector<int>& coordIds) {
    const char* line = ReadLine();
    Reset();
    // Only the first four values are required. Those missing after them stay 0: coordinate id 0,
    // no copied surfaces and an extrusion along z.
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    const int read = line ? ScanLine(line, "%d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) : 0;
    // A count below 0 would read its section as empty, and a count beyond the layer rows' room
    // cannot be held.
    if (read < 4 || v[1] > kMaxBaseMaterials || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0 || v[5] < 0) {
        // Nothing has been stored yet, so the counts are still the zeros set by Clear. The z
        // section then fails too, for want of any layer, while the material and surface sections
        // find nothing to read.
        ShowSectionFailure("Header");
        return 0;
    }
    // Marks the header line as used up, so that the next NeedLine does not take its values for
    // leftovers.
    m_pos = m_line.size();
    sectionio::TellShort(read, 7, m_line);
    if (v[6] != 0 && v[6] != 1)
        Tell(m_line, "EX_DIREC " + std::to_string(v[6]) + ": read as 0 (an extrusion along z)");
    m_noLayers = v[0];
    m_noBaseMatIds = v[1];
    m_noLayersData = v[2];
    m_noZData = v[3];
    m_coordId = v[4];
    m_noSurfaces = v[5];
    m_rotation = v[6] == 1 ? 1 : 0;
    m_coordIndex = ResolveCoordIndex(coordIds);
    return 1;
}

// Two forms are read. With NO_Z_DATA above 0, each line gives a first layer, a height and a ratio,
// and a closing line gives the end; with 0, there are NO_LAYERS + 1 bare heights, each pair of
// neighbours bounding one layer of ratio 1.
int CExpansion::ReadZCoordinates() {
    try {
        if (m_noZData < 0)
            return 1;
        if (m_noZData > 0) {
            // Layer numbers count by their differences, so each must lie above the one before:
            // an interval cannot hold no layer or fewer.
            int previous = 0, first = 0;
            for (int i = 0; i < m_noZData; ++i) {
                NeedLine();
                const int layer = NeedInt();
                const double z = NeedReal();
                const double ratio = NeedReal();
                NeedRecordEnd();
                if (!m_zDivisions.empty()) {
                    if (layer <= previous)
                        throw Failed{};
                    m_zDivisions.back().m_divisions = layer - previous;
                    m_zDivisions.back().m_zEnd = z;
                } else {
                    first = layer;
                }
                m_zDivisions.push_back({z, z, 0, ratio});
                previous = layer;
            }
            NeedLine();
            const int layer = NeedInt();
            const double z = NeedReal();
            NeedRecordEnd();
            if (layer <= previous)
                throw Failed{};
            // The header's NO_LAYERS is written again from the intervals (0: not given).
            if (m_noLayers != 0 && static_cast<long long>(layer) - first != m_noLayers)
                Tell(m_line, "the z lines hold " + std::to_string(static_cast<long long>(layer) - first) +
                                 " layers where NO_LAYERS says " + std::to_string(m_noLayers) +
                                 ": NO_LAYERS is written back from the z lines");
            m_zDivisions.back().m_zEnd = z;
            m_zDivisions.back().m_divisions = layer - previous;
        } else {
            // NO_LAYERS 2 with heights 0, 1 and 3 gives the intervals 0 to 1 and 1 to 3; the last
            // height is read after the loop.
            for (int i = 0; i < m_noLayers; ++i) {
                NeedLine();
                const double z = NeedReal();
                NeedRecordEnd();
                if (!m_zDivisions.empty()) {
                    m_zDivisions.back().m_divisions = 1;
                    m_zDivisions.back().m_zEnd = z;
                }
                m_zDivisions.push_back({z, z, 0, 1.0});
            }
            if (m_zDivisions.empty())
                throw Failed{};
            NeedLine();
            const double z = NeedReal();
            NeedRecordEnd();
            m_zDivisions.back().m_zEnd = z;
            m_zDivisions.back().m_divisions = 1;
        }
        // Keeps the base height equal to the first start, so that a later ChainZStarts leaves that
        // start where the file put it.
        m_baseZ = m_zDivisions.front().m_zStart;
        m_noZData = static_cast<int>(m_zDivisions.size());
    } catch (const Failed&) {
        // The intervals read so far are kept. The last of them still has no divisions and ends at
        // its own start, since the line that would complete it was not taken.
        m_noZData = static_cast<int>(m_zDivisions.size());
        ShowSectionFailure("Z coordinates");
        return 0;
    }
    return 1;
}

int CExpansion::ReadBaseMaterials(mesh::CMeshData& mesh) {
    try {
        if (m_noBaseMatIds > 0) {
            NeedLine();
            for (int j = 0; j < m_noBaseMatIds; ++j)
                m_baseMaterialIds.push_back(NeedInt());
            NeedRecordEnd();
        }
        // A row has one material column for each base material, so without base materials no rows
        // are read.
        if (m_noBaseMatIds > 0 && m_noLayersData > 0) {
            // Two counts run side by side: the layers held so far, and the last layer number the
            // file named. Rows 1 to 2 and 5 to 6 make them 4 and 6, and the second row is told as
            // written back from layer 3.
            int last = 0, lastInFile = 0;
            for (int r = 0; r < m_noLayersData; ++r) {
                NeedLine();
                const int from = NeedInt();
                const int to = NeedInt();
                // A row holds one layer at least.
                if (to < from)
                    throw Failed{};
                // Rows count by their layers and are written back one after the other from
                // layer 1: a gap, or a first row below layer 1, is told.
                if (r == 0 ? from < 1 : from != lastInFile + 1)
                    Tell(m_line, "LAYERS_FROM " + std::to_string(from) + ": the row's " + std::to_string(to - from + 1) +
                                     " layers are written back from layer " + std::to_string(last + 1));
                last += to - from + 1;
                lastInFile = to;
                CExpansionLayer row;
                row.m_layerCount = to - from + 1;
                for (int j = 0; j < m_noBaseMatIds; ++j) {
                    const int id = NeedInt();
                    if (id <= 0) {
                        row.m_materialIndex[static_cast<size_t>(j)] = -1;
                    } else {
                        // Extruding adds a dimension, so a base material of dimension 2 gets a
                        // layer material of dimension 3. A material the mesh lacks is added to it,
                        // so reading this file can change the mesh.
                        const int d = mesh.GetPropertyDimension(m_baseMaterialIds[static_cast<size_t>(j)]);
                        row.m_materialIndex[static_cast<size_t>(j)] = mesh.FindOrAddProperty(id, d + 1);
                    }
                }
                NeedRecordEnd();
                // Stored only when all its values have been read, so a failure within a row leaves
                // whole rows only. The base ids above are stored one by one and can be left
                // incomplete.
                m_layers.push_back(row);
            }
        }
    } catch (const Failed&) {
        m_noBaseMatIds = static_cast<int>(m_baseMaterialIds.size());
        m_noLayersData = static_cast<int>(m_layers.size());
        ShowSectionFailure("Base materials list");
        return 0;
    }
    m_noBaseMatIds = static_cast<int>(m_baseMaterialIds.size());
    m_noLayersData = static_cast<int>(m_layers.size());
    return 1;
}

int CExpansion::ReadCopySurfaces(mesh::CMeshData& mesh) {
    try {
        for (int i = 0; i < m_noSurfaces; ++i) {
            NeedLine();
            CExpansionCopySurface s;
            s.m_baseMaterialId = NeedInt();
            s.m_materialId = NeedInt();
            const int position = NeedInt();
            NeedRecordEnd();
            // The file puts the side in the sign: -3 becomes position 3 with sign -1. Zero counts
            // as negative here.
            s.m_layerPosition = std::abs(position);
            s.m_sign = position > 0 ? 1 : -1;
            mesh.FindOrAddProperty(s.m_baseMaterialId, 2);
            mesh.FindOrAddProperty(s.m_materialId, 2);
            m_copySurfaces.push_back(s);
        }
    } catch (const Failed&) {
        m_noSurfaces = static_cast<int>(m_copySurfaces.size());
        ShowSectionFailure("Copy-created surfaces list");
        return 0;
    }
    m_noSurfaces = static_cast<int>(m_copySurfaces.size());
    return 1;
}

// Copies what the written file depends on into plain lists that can be compared. Whether a row is
// visible is left out, so hiding a row does not count as a change.
CExpansion::Content CExpansion::Snapshot() const {
    Content c;
    c.baseZ = m_baseZ;
    c.coordId = m_coordId;
    c.rotation = m_rotation;
    c.baseIds = m_baseMaterialIds;
    for (const CExpansionLayer& l : m_layers) {
        c.layerCounts.push_back(l.m_layerCount);
        c.materials.push_back(l.m_materialIndex);
    }
    for (const CExpansionZDivision& z : m_zDivisions) {
        c.zDivisions.push_back(z.m_divisions);
        c.z.insert(c.z.end(), {z.m_zStart, z.m_zEnd, z.m_ratio});
    }
    for (const CExpansionCopySurface& s : m_copySurfaces)
        c.surfaces.insert(c.surfaces.end(), {s.m_baseMaterialId, s.m_materialId, s.m_layerPosition, s.m_sign});
    return c;
}

// True while the last reading failed and the content still equals what that reading left. An edit
// makes it false, and undoing the edit makes it true again.
bool CExpansion::KeepsUnreadFile() const { return m_unread && Snapshot() == m_readContent; }

int CExpansion::ReadExpansionFile(const std::filesystem::path& path, mesh::CMeshData& mesh,
                                  const std::vector<int>& coordIds) {
    m_unread = false;
    m_path = path.string();
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) {
        // Returns before Clear, so the expansion held until now stays as it was when the file
        // cannot be opened.
        platform::MessageBox("Couldn't open 2D_to_3D file", platform::MB_ICONERROR);
        return 0;
    }
    ScopedCNumericLocale cLocale;
    Clear();
    // A project saved without layers leaves this file empty: an expansion without layers, not
    // damage to report.
    int ch = 0;
    while ((ch = std::fgetc(file.get())) != EOF && std::isspace(ch))
        ;
    if (ch == EOF)
        return 1;
    // The search for a first visible character has used up the start of the file, so reading
    // begins again from the top.
    std::rewind(file.get());
    Attach(file.get());
    m_line.clear();
    readnotes::CReadNotes notes;
    {
        readnotes::ScopedNotes collecting(notes, file.get());
        // Every section is read, in order, whatever the one before it found.
        bool sound = ReadDivisionHeader(coordIds) != 0;
        // The call stands to the left of the && so that it is made even when sound is already
        // false; the other way round, a bad header would skip this section.
        sound = ReadZCoordinates() != 0 && sound;
        sound = ReadBaseMaterials(mesh) != 0 && sound;
        sound = ReadCopySurfaces(mesh) != 0 && sound;
        // The file ends with its last surface: the solver reads nothing after it.
        if (sound) {
            // Done only after a sound reading, since a failed section can stop anywhere and its
            // unread records would all be told as surplus.
            if (!LineDone())
                Tell(m_line, "the values after the record's are passed over");
            while (const char* rest = ReadLine())
                if (!parsers::LineEnds(rest, 0))
                    Tell(rest, "passed over: after the last copy-created surface");
        }
    }
    // The file is closed when this function returns, so the reader must let go of it first.
    Attach(nullptr);
    m_readContent = Snapshot();
    notes.Show("The 2D_to_3D file " + m_path);
    // A failed section also ends here with 1; only a file that cannot be opened gives 0. Callers
    // learn of the failure through KeepsUnreadFile.
    return 1;
}

int CExpansion::CollectBaseMaterials(mesh::CMeshData& mesh) {
    if (mesh.m_freeEdgeCount == 0)
        mesh.ExtractFreeEdges();
    m_baseMaterialIds.clear();
    m_noBaseMatIds = 0;
    for (const auto& property : mesh.m_properties) {
        // Tested before a material is added, so a mesh with exactly kMaxBaseMaterials gives no
        // warning. The limit is the number of material columns a layer row can hold.
        if (m_noBaseMatIds == kMaxBaseMaterials) {
            platform::MessageBox(sectionio::Format("Only the first %d materials are taken as base materials",
                                                   kMaxBaseMaterials),
                                 platform::MB_ICONWARNING);
            break;
        }
        m_baseMaterialIds.push_back(property.m_propId);
        ++m_noBaseMatIds;
    }
    if (m_noBaseMatIds > 0) {
        platform::MessageBox(sectionio::Format("%5d materials added in base plane", m_noBaseMatIds), platform::MB_OK);
        return 1;
    }
    platform::MessageBox("Internal error: 2D mesh not existent", platform::MB_ICONERROR);
    return 0;
}

// ---------------------------------------------------------------- layer geometry

std::vector<double> CExpansion::IntervalPlanes(int interval) const {
    if (interval < 0 || interval >= static_cast<int>(m_zDivisions.size()))
        return {};
    const CExpansionZDivision& z = m_zDivisions[static_cast<size_t>(interval)];
    return DivideSegment(z.m_zStart, z.m_zEnd, z.m_divisions, z.m_ratio);
}

// Both arguments count from 0. With divisions 3 and 2, interval 1 and division 1 mean layer 4, and
// rows of 2 and 3 layers put that in row 1. A hidden row gives -1, just as a layer without a row
// does.
int CExpansion::FindLayerRow(int interval, int division) const {
    int layer = division;
    for (int i = 0; i < interval && i < static_cast<int>(m_zDivisions.size()); ++i)
        layer += m_zDivisions[static_cast<size_t>(i)].m_divisions;
    int start = 0;
    for (size_t r = 0; r < m_layers.size(); ++r) {
        const int count = m_layers[r].m_layerCount;
        if (layer >= start && layer < start + count)
            return m_layers[r].m_visible ? static_cast<int>(r) : -1;
        start += count;
    }
    return -1;
}

bool CExpansion::PlaneHeight(int plane, double& z) const {
    int g = 0;
    for (size_t i = 0; i < m_zDivisions.size(); ++i) {
        const int n = m_zDivisions[i].m_divisions;
        // The plane between two intervals fits both and is taken from the lower one. With
        // divisions 3 and 2, plane 3 is the last of the first interval and plane 4 is number 1 of
        // the second. When no plane is found, z is left untouched.
        if (g <= plane && plane <= g + n) {
            std::vector<double> planes = IntervalPlanes(static_cast<int>(i));
            const size_t k = static_cast<size_t>(plane - g);
            if (k < planes.size()) {
                z = planes[k];
                return true;
            }
            return false;
        }
        g += n;
    }
    return false;
}

double CExpansion::GetLayerRowZ(int row, int top) const {
    if (row < 0 || row >= static_cast<int>(m_layers.size()))
        return 0.0;
    int plane = 0;
    // Planes count from 0 at the base, so a row's bottom plane is the number of layers below it.
    // Rows of 2 and 3 layers put row 1 between planes 2 and 5.
    for (int r = 0; r < row; ++r)
        plane += m_layers[static_cast<size_t>(r)].m_layerCount;
    if (top)
        plane += m_layers[static_cast<size_t>(row)].m_layerCount;
    double z = 0.0;
    return PlaneHeight(plane, z) ? z : 0.0;
}

// A plane outside the expansion gives 0.0, which a caller cannot tell from a real height of 0.
double CExpansion::GetLayerPlaneZ(int plane) const {
    double z = 0.0;
    return PlaneHeight(plane, z) ? z : 0.0;
}

} // namespace expansion
