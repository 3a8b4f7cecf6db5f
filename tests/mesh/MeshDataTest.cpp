/*
 * Exercises the in-memory mesh through its own methods: resetting and freeing, property lookup,
 * table allocation and growth, turning node ids into positions, and copying of node and property
 * lists. Most tests start from a small mesh made by meshtest::Build, while the allocation tests
 * set counts and largest ids by hand first, because the table sizes come from them. Ids count from
 * 1 and positions from 0, with -1 marking an id that has no record.
 */
#include <gtest/gtest.h>

#include "MeshBuilder.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"

using namespace mesh;

namespace {

// The state shared by a new mesh and a reset one. The largest ids are -1 here, not 0, while the
// counts and the bounding box are zero.
void ExpectConstructedState(const CMeshData& m) {
    EXPECT_EQ(m.m_ready, 1);
    EXPECT_EQ(m.m_unitScale, 1.f);
    EXPECT_EQ(m.m_maxNodeId, -1);
    EXPECT_EQ(m.m_maxElementId, -1);
    EXPECT_EQ(m.m_nodeCount + m.m_volumeCount + m.m_surfaceCount + m.m_edgeCount + m.m_freeSurfaceCount +
                  m.m_freeEdgeCount,
              0);
    EXPECT_EQ(m.m_prevNodeCount + m.m_prevEdgeCount + m.m_prevSurfaceCount + m.m_prevVolumeCount, 0);
    EXPECT_EQ(m.m_minX + m.m_minY + m.m_minZ + m.m_maxX + m.m_maxY + m.m_maxZ, 0.0);
    EXPECT_TRUE(m.m_pNodes.empty() && m.m_pVolumes.empty() && m.m_pNodePosById.empty() && m.m_pNormals.empty());
    EXPECT_TRUE(m.m_properties.empty());
    EXPECT_TRUE(m.HasNoElements());
}

} // namespace

TEST(MeshData, ConstructedAndResetMeshAreEmptyAndReady) {
    CMeshData fresh;
    ExpectConstructedState(fresh);

    CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{304, 3, {0, 1, 2, 3}}});
    // Values that differ from the defaults are set first, so the check after ResetMesh shows that
    // scale, held counts and box really go back.
    m.m_unitScale = 0.001f;
    m.m_prevNodeCount = 4;
    m.ComputeBoundingBox();
    ASSERT_FALSE(m.HasNoElements());
    m.ResetMesh();
    ExpectConstructedState(m);
}

TEST(MeshData, FreeMeshKeepsPropertiesScaleAndLargestIds) {
    CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{203, 9, {0, 1, 2}}});
    m.m_unitScale = 0.001f;
    m.ComputeBoundingBox();
    // Unlike ResetMesh, FreeMesh leaves the mesh not ready and drops only part of its state:
    // records and tables go, while the property list, scale, largest ids and bounding box stay.
    m.FreeMesh();
    EXPECT_EQ(m.m_ready, 0);
    EXPECT_EQ(m.m_nodeCount, 0);
    EXPECT_EQ(m.m_surfaceCount, 0);
    EXPECT_TRUE(m.m_pNodes.empty() && m.m_pSurfaces.empty() && m.m_pElemKindById.empty());
    ASSERT_EQ(m.m_properties.size(), 1u);
    EXPECT_EQ(m.m_properties[0].m_propId, 9);
    EXPECT_EQ(m.m_unitScale, 0.001f);
    EXPECT_EQ(m.m_maxNodeId, 3);
    EXPECT_EQ(m.m_maxX, 1.0);
}

TEST(MeshData, PropertyListColoursDimensionsAndMeshNumbers) {
    CMeshData m;
    // Thirteen ids are one more than the palette holds: index 12 gets the colour of index 0 again.
    for (int id = 100; id < 113; ++id)
        EXPECT_EQ(m.FindOrAddProperty(id, 2), id - 100);
    EXPECT_EQ(m.m_properties[0].m_colour, 0x8080FFu);
    EXPECT_EQ(m.m_properties[11].m_colour, 0x40FF00u);
    EXPECT_EQ(m.m_properties[12].m_colour, 0x8080FFu);
    // The inverse is the complement to white, here 0x7F7F00.
    EXPECT_EQ(m.InversePropertyColour(0), 0xFFFFFFu - 0x8080FFu);

    // a known id with a smaller dimension keeps it, a larger one raises it
    EXPECT_EQ(m.FindOrAddProperty(105, 1), 5);
    EXPECT_EQ(m.GetPropertyDimension(105), 2);
    EXPECT_EQ(m.FindOrAddProperty(105, 3), 5);
    EXPECT_EQ(m.GetPropertyDimension(105), 3);

    // The id is already listed, so its index 5 comes back and its mesh number changes to 2.
    // Entries added without a mesh number, such as 100, have 1.
    EXPECT_EQ(m.FindOrAddMeshProperty(105, 3, 2), 5);
    EXPECT_EQ(m.GetPropertyMeshNumber(105), 2);
    EXPECT_EQ(m.GetPropertyMeshNumber(100), 1);
    EXPECT_EQ(m.FindPropertyIndex(7), -1);
    EXPECT_EQ(m.GetPropertyDimension(7), -1);
    EXPECT_EQ(m.GetPropertyMeshNumber(7), -1);

    m.m_properties[3].m_visible = 0;
    m.ShowAllProperties();
    EXPECT_EQ(m.m_properties[3].m_visible, 1);
}

TEST(MeshData, NodePropertyIdsKeepFirstUseOrderOnce) {
    CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}}, {});
    // Repeated ids are dropped and the first order is kept, so four calls leave two entries. The
    // first argument is a node id, not a position.
    for (int p : {5, 7, 5, 7})
        m.AddNodePropertyId(2, p);
    ASSERT_NE(m.GetNodePropertyIds(2), nullptr);
    EXPECT_EQ(*m.GetNodePropertyIds(2), (std::vector<int>{5, 7}));
    // A node without properties answers null, not an empty list, so callers must test the pointer.
    EXPECT_EQ(m.GetNodePropertyIds(1), nullptr);
    // ids outside the table answer nothing instead of reading beside it
    EXPECT_EQ(m.GetNodePropertyIds(0), nullptr);
    EXPECT_EQ(m.GetNodePropertyIds(3), nullptr);
    // Adding to an id outside the table must return without writing.
    m.AddNodePropertyId(99, 5);
}

TEST(MeshData, ElementPropertyIdByKind) {
    CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                  {{304, 3, {0, 1, 2, 3}}, {203, 4, {0, 1, 2}}, {102, 5, {0, 1}}});
    // Element ids follow the order of the records: 1 is the tetrahedron, 2 the triangle, 3 the
    // edge. Ids 0 and 4 lie just outside the table.
    EXPECT_EQ(m.GetElementPropertyId(1), -1); // volume before extraction
    EXPECT_EQ(m.GetElementPropertyId(2), 4);  // its own surface element
    EXPECT_EQ(m.GetElementPropertyId(3), -1); // edge element
    EXPECT_EQ(m.GetElementPropertyId(0), -1);
    EXPECT_EQ(m.GetElementPropertyId(4), -1);
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    EXPECT_EQ(m.GetElementPropertyId(1), 3); // the volume now names its kept face
}

TEST(MeshData, SparseIdsAreRefusedWithoutAllocating) {
    platform::RecordingPlatform rec;
    CMeshData m;
    m.SetNodeCount(2);
    // Id tables get one entry per id up to the largest, so two nodes would ask for two billion
    // entries. The refusal has to come before the tables are sized.
    m.m_maxNodeId = 2000000000;
    EXPECT_EQ(m.AllocateNodes(), 0);
    EXPECT_EQ(rec.LastText(), "Node ids are too sparse: largest id 2000000000 for 2 nodes");
    EXPECT_TRUE(m.m_pNodePosById.empty());

    m.SetElementCounts(1, 0, 0);
    m.m_maxElementId = 1900000000;
    EXPECT_EQ(m.AllocateElements(), 0);
    EXPECT_EQ(rec.LastText(), "Element ids are too sparse: largest id 1900000000 for 1 elements");
    EXPECT_TRUE(m.m_pElemSeqById.empty());

    // no record at all: nothing allocated and nothing said
    CMeshData empty;
    EXPECT_EQ(empty.AllocateNodes(), 0);
    EXPECT_EQ(empty.AllocateElements(), 0);
    // The count is still the two refusals above, so the empty mesh added no message.
    EXPECT_EQ(rec.messages.size(), 2u);
}

TEST(MeshData, AllocationAndGrowthKeepTheTablesOfTheMeshHeld) {
    CMeshData m;
    m.SetNodeCount(2);
    m.m_maxNodeId = 5;
    // The counts are given as volumes, surfaces, edges. Record arrays follow these counts, while
    // the id tables follow the largest ids, here 5 and 3.
    m.SetElementCounts(1, 2, 0);
    m.m_maxElementId = 3;
    ASSERT_EQ(m.AllocateNodes(), 1);
    ASSERT_EQ(m.AllocateElements(), 1);
    EXPECT_EQ(m.m_pNodePosById, (CMeshArray<int>(5, -1)));
    EXPECT_EQ(m.m_pElemKindById, (CMeshArray<int>(3, MEK_NONE)));
    EXPECT_EQ(m.m_pVolumes.size(), 1u);
    EXPECT_EQ(m.m_pSurfaces.size(), 2u);
    // Links node id 5 to position 0 in both directions, as a mark that must survive the growth
    // below.
    m.m_pNodePosById[4] = 0;
    m.m_pNodeIdByPos[0] = 5;

    // The two nodes already held are declared before the new totals are set. The totals include
    // them, so 4 means two more nodes.
    m.m_prevNodeCount = 2;
    m.SetNodeCount(4);
    m.m_maxNodeId = 8;
    m.SetElementCounts(1, 3, 1);
    m.m_maxElementId = 6;
    ASSERT_EQ(m.ReallocateNodes(), 1);
    ASSERT_EQ(m.ReallocateElements(), 1);
    // The mark for id 5 is kept at index 4, and the entries added for ids 6 to 8 start at -1.
    EXPECT_EQ(m.m_pNodePosById, (CMeshArray<int>{-1, -1, -1, -1, 0, -1, -1, -1}));
    EXPECT_EQ(m.m_pNodeIdByPos[0], 5);
    EXPECT_EQ(m.m_pNodes.size(), 4u);
    EXPECT_EQ(m.m_pSurfaces.size(), 3u);
    EXPECT_EQ(m.m_pEdges.size(), 1u);
    EXPECT_EQ(m.m_pElemSeqById.size(), 6u);
}

TEST(MeshData, FixNodeIndexesReportsAnUnknownNode) {
    CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    // Appends a triangle whose list holds node ids, as it stands before FixNodeIndexes replaces
    // them with positions.
    auto add = [&](int id, std::vector<int> nodeIds) {
        CMeshElement e;
        e.m_type = 203;
        e.m_elementId = id;
        e.AllocateNodeList();
        for (int k = 0; k < 3; ++k)
            e.m_pNodeList[k] = nodeIds[static_cast<std::size_t>(k)];
        m.m_pSurfaces.push_back(e);
        ++m.m_surfaceCount;
    };
    add(10, {3, 2, 1});
    // Zero means that all ids were found. The list 3, 2, 1 becomes the positions 2, 1, 0.
    EXPECT_EQ(m.FixNodeIndexes(), 0);
    EXPECT_EQ(m.m_pSurfaces[0].m_pNodeList, (CNodeList{2, 1, 0}));

    // Marks the first triangle as held, so the next call starts after it. Converting it twice
    // would read its positions as ids.
    m.m_prevSurfaceCount = 1;
    add(11, {1, 4, 2});
    long long bad = 0;
    // On failure the result is the id of the element, 11, and the argument receives the node id
    // that was not found.
    EXPECT_EQ(m.FixNodeIndexes(&bad), 11);
    EXPECT_EQ(bad, 4);
    EXPECT_EQ(m.m_pSurfaces[0].m_pNodeList, (CNodeList{2, 1, 0})); // earlier elements untouched
}

TEST(MeshData, NodeListsKeepTheirValuesThroughCopiesAndMoves) {
    // short lists live in the record, long ones on the heap: both must copy and move whole
    for (int n : {2, 4, 5, 20}) {
        SCOPED_TRACE(n);
        CMeshElement e;
        // The last two digits of these codes give the node count, so 304 has 4 nodes and 320 has
        // 20.
        e.m_type = 300 + n;
        ASSERT_EQ(e.AllocateNodeList(), n);
        for (int k = 0; k < n; ++k)
            e.m_pNodeList[k] = 10 * k;
        CMeshElement copy = e;
        // Writing to the source after the copy shows that the two lists share no storage.
        e.m_pNodeList[0] = -7;
        EXPECT_EQ(copy.m_pNodeList[n - 1], 10 * (n - 1));
        EXPECT_EQ(copy.m_pNodeList[0], 0);
        CMeshElement moved = std::move(copy);
        EXPECT_EQ(moved.m_pNodeList.size(), n);
        EXPECT_EQ(moved.m_pNodeList[n - 1], 10 * (n - 1));
        copy = moved; // assignment over a moved-from list
        EXPECT_EQ(copy.m_pNodeList, moved.m_pNodeList);
        // Freeing the list also clears the type, so the type must be set again before another
        // AllocateNodeList.
        moved.FreeNodeList();
        EXPECT_EQ(moved.m_type, 0);
        EXPECT_TRUE(moved.m_pNodeList.empty());
    }
}

TEST(MeshData, NodePropertyListsKeepTheirIdsThroughGrowthCopiesAndMoves) {
    // up to two ids live in the record, more on the heap, which grows as ids are added
    for (int n : {0, 1, 2, 3, 9}) {
        SCOPED_TRACE(n);
        std::vector<int> ids;
        CMeshNode node;
        for (int k = 0; k < n; ++k) {
            ids.push_back(3 * k - 4);
            node.m_pPropertyIds.push_back(3 * k - 4);
        }
        EXPECT_EQ(node.m_pPropertyIds, ids);
        CMeshNode copy = node;
        // With n = 2 this third id moves the source's list to the heap, and the copy must not
        // notice.
        node.m_pPropertyIds.push_back(99);
        EXPECT_EQ(copy.m_pPropertyIds, ids);
        CMeshNode moved = std::move(copy);
        EXPECT_EQ(moved.m_pPropertyIds, ids);
        EXPECT_TRUE(copy.m_pPropertyIds.empty());
        // The copy is taken before node is moved from in the next line; the other order would copy
        // an emptied list.
        copy = node; // assignment over a moved-from list
        moved = std::move(node);
        ids.push_back(99);
        EXPECT_EQ(copy.m_pPropertyIds, ids);
        EXPECT_EQ(moved.m_pPropertyIds, ids);
        // With n = 1 the assigned list holds two ids, so this push takes it from the record to the
        // heap.
        copy.m_pPropertyIds.push_back(7);
        EXPECT_EQ(copy.m_pPropertyIds.size(), ids.size() + 1);
        EXPECT_EQ(copy.m_pPropertyIds[ids.size()], 7);
    }
}
