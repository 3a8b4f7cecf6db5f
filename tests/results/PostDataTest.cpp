/*
 * These tests drive the result store through a small mesh whose node ids have a hole. A mesh view
 * goes in first, then components are added, then values are set and read by id, component index
 * and range. The component range is computed on request from stored values, while material ranges
 * are widened separately, one value at a time. The last two tests cover clearing the store and
 * merging a staged second read into it.
 */
#include <gtest/gtest.h>

#include "PostMeshFixture.h"
#include "results/PostData.h"

using postProcessor::CPostData;
using postProcessor::CPostStepData;

namespace {
// The view made from this mesh keeps a pointer to the mesh object, so each test holds the mesh in
// a local declared before the data that uses it.
TestPostMesh GappedMesh() { return TestPostMesh::Gapped(); }
} // namespace

TEST(PostData, ValuesArePlacedByIdThroughThePositionTable) {
    TestPostMesh mesh = GappedMesh();
    CPostData data;
    data.SetMesh(mesh.View());
    const int node = data.AddComponent(0, 60031, 1, "BMAG-node-1");
    const int elem = data.AddComponent(1, 31, 1, "BMAG-elem-1");
    // A component gets one value per occupied position, not per id: node ids run to 6, but id 5
    // has no position, which leaves 5.
    EXPECT_EQ(data.m_components[node].m_valueCount, 5);
    EXPECT_EQ(data.m_components[elem].m_valueCount, 3);

    EXPECT_EQ(data.SetValue(6, 1, node, 2.5f), 1);
    // Id 6 looks up entry 5 of the position table, which holds 4, so the value lands in slot 4.
    EXPECT_EQ(data.m_components[node].m_values[4], 2.5f);
    EXPECT_DOUBLE_EQ(data.GetValue(6, 1, node), 2.5);
    EXPECT_EQ(data.SetValue(3, 1, elem, -1.0f), 1);
    EXPECT_DOUBLE_EQ(data.GetValue(3, 1, elem), -1.0);

    // The last case pairs the valid id 1 with component 9 while only two components exist, so the
    // component index must be checked as well as the id.
    struct Bad {
        int id;
        int component;
    };
    // Id 0, negative, above the largest id, a hole in the table, element id past its table.
    for (Bad bad : {Bad{0, node}, Bad{-3, node}, Bad{7, node}, Bad{5, node}, Bad{4, elem}, Bad{1, 9}}) {
        SCOPED_TRACE(bad.id);
        EXPECT_EQ(data.SetValue(bad.id, 1, bad.component, 9.0f), 0);
        EXPECT_DOUBLE_EQ(data.GetValue(bad.id, 1, bad.component), 0.0);
    }
    // Nothing was stored by the refused calls.
    for (float v : data.m_components[node].m_values)
        EXPECT_NE(v, 9.0f);
}

TEST(PostData, ComponentRangeAndNamesAreKeptAsTheTitleNeedsThem) {
    TestPostMesh mesh = GappedMesh();
    CPostData data;
    data.SetMesh(mesh.View());
    const int c = data.AddComponent(0, 1, 1, "ANAMEOFMORETHANNINETEENCHARS");
    // Names are cut to their first 19 characters.
    EXPECT_EQ(data.m_components[c].m_name, "ANAMEOFMORETHANNINE");
    data.UpdateComponentRange(c); // all zero values
    EXPECT_EQ(data.m_components[c].m_max, 0.0f);
    data.SetValue(1, 1, c, 3.0f);
    data.SetValue(6, 1, c, -2.0f);
    data.m_components[c].m_values.back() = 100.0f; // the spare last entry is not a value
    data.UpdateComponentRange(c);
    EXPECT_EQ(data.m_components[c].m_max, 3.0f);
    EXPECT_EQ(data.m_components[c].m_min, -2.0f);

    // With no values to scan, the range stays at its start values, a maximum below the minimum.
    // That differs from a component full of zeros, whose maximum is 0.
    TestPostMesh empty;
    CPostData none;
    none.SetMesh(empty.View());
    const int e = none.AddComponent(1, 1, 1, "X");
    none.UpdateComponentRange(e);
    EXPECT_EQ(none.m_components[e].m_max, -1.0e20f);
    EXPECT_EQ(none.m_components[e].m_min, 1.0e20f);
}

TEST(PostData, MaterialRangesWidenTheFirstMatchingProperty) {
    TestPostMesh mesh = GappedMesh();
    CPostData data;
    data.SetMesh(mesh.View());
    const int node = data.AddComponent(0, 1, 1, "N");
    const int elem = data.AddComponent(1, 2, 1, "E");
    ASSERT_EQ(data.m_components[node].m_propertyCount, 2);

    // Node 2 belongs to materials 2 and 1; material 1 comes first in the property list.
    data.UpdateMaterialRange(2, node, 5.0f);
    // Ranges stand in property list order, so index 0 is material 1 and index 1 is material 2.
    // Only the first match in that order is widened, although node 2 lists material 2 first. The
    // untouched range keeps its start values of -1e30 and 1e30, which let a first value become
    // both maximum and minimum.
    const auto& ranges = data.m_components[node].m_propertyRanges;
    EXPECT_EQ(ranges[0].m_max, 5.0f);
    EXPECT_EQ(ranges[0].m_min, 5.0f);
    EXPECT_EQ(ranges[1].m_max, -1.0e30f);
    EXPECT_EQ(ranges[1].m_min, 1.0e30f);
    data.UpdateMaterialRange(4, node, 7.0f); // no properties: nothing
    EXPECT_EQ(ranges[0].m_max, 5.0f);

    // Elements 2 and 3 belong to material 2 and give it -4 to 4; element 1 gives material 1 the
    // range 1 to 1. The visible range joins both.
    data.UpdateMaterialRange(2, elem, 4.0f);
    data.UpdateMaterialRange(3, elem, -4.0f);
    data.UpdateMaterialRange(1, elem, 1.0f);
    data.UpdateMaterialRange(99, elem, 50.0f); // no such element
    EXPECT_EQ(data.GetVisibleMax(elem), 4.0f);
    EXPECT_EQ(data.GetVisibleMin(elem), -4.0f);

    // Visibility is asked of the mesh at each call, so hiding material 2 takes effect without
    // setting the mesh again and leaves only material 1's value of 1.
    mesh.properties[1].visible = false;
    EXPECT_EQ(data.GetVisibleMax(elem), 1.0f);
    EXPECT_EQ(data.GetVisibleMin(elem), 1.0f);
    mesh.properties[0].visible = false;
    EXPECT_EQ(data.GetVisibleMax(elem), 0.0f);
    EXPECT_EQ(data.GetVisibleMin(elem), 0.0f);
    // A visible material whose range was never widened contributes nothing either.
    mesh.properties[1].visible = true;
    EXPECT_EQ(data.GetVisibleMax(node), 0.0f);
}

TEST(PostData, StepsComponentsAndClear) {
    TestPostMesh mesh = GappedMesh();
    CPostData data;
    data.SetMesh(mesh.View());
    EXPECT_EQ(data.IsNewStep(7), 1);
    EXPECT_EQ(data.AddStep(CPostStepData{"STEP 7", 7, 0.5}), 0);
    EXPECT_EQ(data.IsNewStep(7), 0);
    EXPECT_EQ(data.m_stepCount, 1);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(data.AddComponent(0, i, 7, "C"), i);
    EXPECT_EQ(data.m_components[0].m_code, 0);
    EXPECT_EQ(data.m_components[100].m_code, 100);

    // These fields are moved off their cleared values first, so that a reset can be seen. The
    // version is the one that must survive Clear.
    data.m_userRange = 0;
    data.m_contourComponent = 5;
    data.m_hasDisplacement = 1;
    data.m_femapVersion = 4.41;
    data.Clear();
    EXPECT_EQ(data.m_stepCount, 0);
    EXPECT_EQ(data.m_componentCount, 0);
    EXPECT_TRUE(data.m_steps.empty());
    EXPECT_EQ(data.m_userRange, 1);
    EXPECT_EQ(data.m_contourComponent, 0);
    EXPECT_EQ(data.m_hasDisplacement, 0);
    EXPECT_EQ(data.m_femapVersion, 4.41);
    EXPECT_EQ(data.Mesh().m_maxNodeId, -1);
    EXPECT_EQ(data.Mesh().m_nodeCount, 5);
}

TEST(PostData, MergeKeepsEarlierResultsAndAddsOnlyNewSteps) {
    TestPostMesh mesh = GappedMesh();
    CPostData data;
    data.SetMesh(mesh.View());
    data.AddStep(CPostStepData{"one", 1, 0.0});
    data.SetValue(1, 1, data.AddComponent(0, 1, 1, "A"), 1.0f);
    data.m_contourComponent = 0;

    // The staging object starts without components but already knows the mesh, since values can be
    // set in it by id with no SetMesh call.
    CPostData staging = data.MakeStaging();
    EXPECT_EQ(staging.m_componentCount, 0);
    // Step number 1 is already in the target, so this entry is dropped in the merge and the label
    // "one" stays, even though the labels differ.
    staging.AddStep(CPostStepData{"one again", 1, 0.0});
    staging.AddStep(CPostStepData{"two", 2, 1.0});
    staging.SetValue(1, 2, staging.AddComponent(0, 1, 2, "A"), 2.0f);
    staging.m_hasDisplacement = 1;
    data.MergeFrom(std::move(staging));

    ASSERT_EQ(data.m_stepCount, 2);
    EXPECT_EQ(data.m_steps[0].m_label, "one");
    EXPECT_EQ(data.m_steps[1].m_label, "two");
    ASSERT_EQ(data.m_componentCount, 2);
    EXPECT_DOUBLE_EQ(data.GetValue(1, 1, 0), 1.0);
    // The staged component had index 0 and is appended after the existing one, so it is now index
    // 1.
    EXPECT_DOUBLE_EQ(data.GetValue(1, 2, 1), 2.0);
    EXPECT_EQ(data.m_hasDisplacement, 1);
}
