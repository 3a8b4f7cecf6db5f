#pragma once
// Parameters of the solver's block mesh: along each axis four limits cut the model
// into a lower air, a material and an upper air segment, each divided equally or by
// listed ratios. The AUTOMATIC MESH GENERATOR section, the grid and its preview.

#include <array>
#include <cstdio>
#include <vector>

namespace mesh {
class CMeshData;
}
class CViewOptions;

class CModelAutoMesh {
public:
    // Division counts beyond this are refused on reading (they would ask for a giant grid).
    static constexpr int kMaxDivisions = 10000;

    CModelAutoMesh();
    virtual ~CModelAutoMesh() = default;

    void Reset();
    int WriteAutoMesh(std::FILE* file) const;
    // Returns 1, or 0 after showing "Error reading data file: %s"; the members keep
    // their values on failure.
    int ReadAutoMesh(std::FILE* file);
    // Grid positions, counts and limits from the current parameters.
    void ComputeBlockGrid();
    // The number of ratios that the negative division counts ask for.
    int RatiosNeeded() const;

    // Registers the block mesh's two materials (id 1 material, id 2 air) as volumes, the air
    // shown; done when the section is read.
    static void RegisterBlockProperties(mesh::CMeshData& mesh);
    // OpenGL preview: the block's grid planes (option Edges) and its boxes (option Elements)
    // in the colours of the two materials, each only while its property is visible.
    void DrawBlockMesh(mesh::CMeshData& mesh, const CViewOptions& options) const;

    std::vector<double> m_ratios;
    int m_elementType = 0;
    std::array<std::array<double, 4>, 3> m_limits{};
    std::array<std::array<int, 3>, 3> m_divisions{};
    int m_showInMeshView = 1;
    std::vector<double> m_gridX, m_gridY, m_gridZ;
    std::array<int, 3> m_gridCount{};
    std::array<std::array<double, 4>, 3> m_gridLimits{};

    const std::vector<double>& Grid(int axis) const { return axis == 0 ? m_gridX : axis == 1 ? m_gridY : m_gridZ; }

private:
    std::vector<double>& MutableGrid(int axis) { return axis == 0 ? m_gridX : axis == 1 ? m_gridY : m_gridZ; }
    // The ratio at a running index; a list shorter than the counts need reads as 1.
    double Ratio(size_t index) const { return index < m_ratios.size() ? m_ratios[index] : 1.0; }
};
