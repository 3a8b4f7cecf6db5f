/*
 * Gives a CPostData the numbering and properties of a mesh. The id tables are borrowed and the
 * property adapter holds a reference, so the mesh must outlive the view. Visibility and property
 * ids are read from the mesh at each call, while the counts are copied and need a new call after
 * the mesh changes.
 */
#include "results/PostMeshView.h"

#include <memory>

#include "mesh/MeshData.h"

namespace postProcessor {

namespace {
class MeshProperties : public IPostMeshProperties {
public:
    explicit MeshProperties(const mesh::CMeshData& mesh) : m_mesh(mesh) {}
    int PropertyCount() const override { return static_cast<int>(m_mesh.m_properties.size()); }
    int PropertyId(int position) const override { return m_mesh.m_properties[static_cast<std::size_t>(position)].m_propId; }
    bool PropertyVisible(int position) const override {
        return m_mesh.m_properties[static_cast<std::size_t>(position)].m_visible != 0;
    }
    int ElementPropertyId(int elementId) const override { return m_mesh.GetElementPropertyId(elementId); }
    std::span<const int> NodePropertyIds(int nodeId) const override {
        const mesh::CPropertyIdList* ids = m_mesh.GetNodePropertyIds(nodeId);
        if (!ids)
            return {};
        return {ids->data(), ids->size()};
    }

private:
    const mesh::CMeshData& m_mesh;
};
} // namespace

void SetPostMeshFromMesh(CPostData& data, const mesh::CMeshData& mesh) {
    auto properties = std::make_shared<const MeshProperties>(mesh);
    CPostMeshView view;
    view.m_nodeCount = mesh.m_nodeCount;
    view.m_elementCount = mesh.TotalElementCount();
    // A maximum id beyond the table is cut to its size: 12 with 10 entries gives 10. The signed
    // comparison lets a maximum of -1 through.
    view.m_maxNodeId = std::min<long long>(mesh.m_maxNodeId, static_cast<long long>(mesh.m_pNodePosById.size()));
    view.m_maxElementId =
        std::min<long long>(mesh.m_maxElementId, static_cast<long long>(mesh.m_pElemSeqById.size()));
    view.m_nodePositions = mesh.m_pNodePosById;
    view.m_elementPositions = mesh.m_pElemSeqById;
    // Taken before the move below empties the pointer.
    view.m_properties = properties.get();
    data.SetMesh(view, std::move(properties));
}

} // namespace postProcessor
