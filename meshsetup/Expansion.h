#pragma once
// Extrusion (or rotation) of a 2D mesh into 3D: z intervals divided into layers, the
// material each base material becomes in each run of layers, and the surfaces copied
// into layer planes. Lives in its own "2D_to_3D" file in the project folder.

#include "common/FreeFormat.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace mesh {
class CMeshData;
}
class CViewOptions;

namespace expansion {

constexpr int kMaxBaseMaterials = 500;

// A run of consecutive layers with one material assignment.
struct CExpansionLayer {
    CExpansionLayer() { m_materialIndex.fill(-1); }
    // Per base material: position in the mesh property list of the material it becomes; -1 none.
    std::array<int, kMaxBaseMaterials> m_materialIndex;
    int m_layerCount = 1;
    int m_visible = 1; // shown by the preview; not stored in the file
};

inline constexpr const char* kStaleLayerMaterials =
    "Some layer materials are no longer in the mesh; they were written as 0";

// One z interval (degrees in a rotation); every member is set by whoever creates it.
struct CExpansionZDivision {
    double m_zStart = 0.0;
    double m_zEnd = 0.0;
    int m_divisions = 0;
    double m_ratio = 1.0;
};

struct CExpansionCopySurface {
    int m_baseMaterialId = 1;
    int m_materialId = 1;
    int m_layerPosition = 1; // layer plane, counted from the base plane (1)
    int m_sign = 1;
};

class CExpansion : public parsers::CFreeFormat {
public:
    CExpansion() { Clear(); }
    ~CExpansion() override = default;

    void Clear();
    bool HasExpansionData() const { return !m_layers.empty() && !m_zDivisions.empty(); }

    // 1 when written. Needs at least one layer row and one z interval; otherwise a
    // message and 0 without touching the file (HasExpansionData tells the two apart). A
    // failed write leaves the previous file whole. The mesh maps layer entries to ids.
    int WriteExpansionFile(const std::filesystem::path& path, const mesh::CMeshData& mesh);
    // The file's content on an open stream, for a caller that replaces it together with
    // another file; `stale` tells that layer materials the mesh no longer holds were written
    // as 0 (kStaleLayerMaterials). False when a write failed.
    bool WriteExpansion(std::FILE* file, const mesh::CMeshData& mesh, bool& stale) const;
    // 0 when the file cannot be opened, else 1 (a failing section shows its message and
    // the following sections are still read). coordIds are the ids of the document's
    // coordinate systems in list order (entry 0 the global system).
    int ReadExpansionFile(const std::filesystem::path& path, mesh::CMeshData& mesh, const std::vector<int>& coordIds);

    // True while the expansion is what an open that could not read its file wholly left: a save
    // then keeps that file rather than replace it with less. An edit ends it.
    bool KeepsUnreadFile() const;
    // The file the last open read (or tried to).
    const std::string& ReadPath() const { return m_path; }

    // Section readers on the attached file, in file order; 1 or 0 (the caller shows the message).
    int ReadDivisionHeader(const std::vector<int>& coordIds);
    int ReadZCoordinates();
    int ReadBaseMaterials(mesh::CMeshData& mesh);
    int ReadCopySurfaces(mesh::CMeshData& mesh);

    // Fills the base materials from the 2D mesh's property list; 1 when any was taken.
    int CollectBaseMaterials(mesh::CMeshData& mesh);
    int GetTotalLayers() const;
    // Each interval starts where the one before ends, the first at the base plane.
    void ChainZStarts();
    // The position of the expansion's coordinate system in a list of the given ids, looked
    // up by id so that deleted systems never leave a stale index; 0 (global) when absent.
    int ResolveCoordIndex(const std::vector<int>& coordIds) const;

    // Preview geometry: the layer row covering a layer (-1 none or hidden), and plane heights.
    int FindLayerRow(int interval, int division) const;
    double GetLayerRowZ(int row, int top) const;
    double GetLayerPlaneZ(int plane) const;
    // The plane positions of one interval (count + 1 values).
    std::vector<double> IntervalPlanes(int interval) const;

    // OpenGL preview in the expansion's coordinate system, which the view has set up.
    // Draws nothing while results are loaded.
    void DrawExpansionPreview(const mesh::CMeshData& mesh, const CViewOptions& options, bool resultsLoaded) const;

    double m_baseZ = 0.0;
    int m_coordId = 0;
    int m_coordIndex = 0;
    int m_noBaseMatIds = 0;
    int m_noLayersData = 0;
    int m_noZData = 0;
    int m_noLayers = 0;
    int m_noSurfaces = 0;
    int m_rotation = 0;
    std::vector<CExpansionLayer> m_layers;
    std::vector<CExpansionZDivision> m_zDivisions;
    std::vector<CExpansionCopySurface> m_copySurfaces;
    std::vector<int> m_baseMaterialIds;

private:
    // What the definition holds, as compared to tell an edit from the state an open left.
    struct Content {
        double baseZ = 0.0;
        int coordId = 0, rotation = 0;
        std::vector<int> baseIds, layerCounts, zDivisions, surfaces;
        std::vector<std::array<int, kMaxBaseMaterials>> materials;
        std::vector<double> z;
        bool operator==(const Content&) const = default;
    };
    Content Snapshot() const;
    // The message of a failed section, with the file and the line it failed on.
    void ShowSectionFailure(const char* what);
    // The line last read, told as read otherwise.
    void Tell(std::string_view stood, std::string read);

    std::string m_path;      // the file being read, for the messages
    bool m_wrapped = false;  // the record being read took a value from a later line
    bool m_unread = false;   // the last open could not read the file wholly
    Content m_readContent;   // ... and left this
    // Plane index P -> its height, or nothing when no interval holds it.
    bool PlaneHeight(int plane, double& z) const;
    int NeedInt();
    double NeedReal();
    void NeedLine();
    std::string_view NeedToken();
    void NeedRecordEnd();
};

} // namespace expansion
