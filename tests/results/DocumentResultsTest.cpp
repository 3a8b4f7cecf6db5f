#include <gtest/gtest.h>

#include "PostMeshFixture.h"
#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "results/PostMeshView.h"

// File > New sets the output request back and empties the post data together with its view
// of the mesh; the output, motion and convergence data stay for the commands that fill them.
TEST(DocumentResults, NewDocumentResetsRequestAndPostData) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    ASSERT_TRUE(doc.m_pPostData && doc.m_pPostOutputData && doc.m_pPostMotionData && doc.m_pConvergence);
    doc.m_postOutput.m_postFileFormat = 7;
    doc.m_postOutput.m_loops.resize(2);
    doc.m_pMesh->m_nodeCount = 2;
    doc.m_pMesh->m_maxNodeId = 2;
    doc.m_pMesh->m_pNodePosById = {0, 1};
    postProcessor::SetPostMeshFromMesh(*doc.m_pPostData, *doc.m_pMesh);
    doc.m_pPostData->AddStep({"s", 1, 0.0});
    doc.m_pPostData->SetValue(2, 1, doc.m_pPostData->AddComponent(0, 1, 1, "A"), 4.0f);
    doc.m_pPostOutputData->m_steps.emplace_back(1, 0.0);
    doc.m_pConvergence->m_steps.emplace_back(1);

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_postOutput.m_postFileFormat, 4);
    EXPECT_TRUE(doc.m_postOutput.m_loops.empty());
    EXPECT_EQ(doc.m_pPostData->m_stepCount, 0);
    EXPECT_EQ(doc.m_pPostData->m_componentCount, 0);
    EXPECT_TRUE(doc.m_pPostData->Mesh().m_nodePositions.empty());
    EXPECT_EQ(doc.m_pPostOutputData->m_steps.size(), 1u);
    EXPECT_EQ(doc.m_pConvergence->m_steps.size(), 1u);
}
