#include "app/TOLVDoc.h"

#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace {
void AddTimeEvolution(CTOLVDoc& doc, int id) {
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = id;
    doc.m_timeEvolutions.push_back(std::move(te));
}
} // namespace

TEST(DocumentAnalysis, NextTimeEvolutionIdNeverRepeatsAnId) {
    struct Case {
        std::vector<int> ids;
        int next;
    };
    const Case cases[] = {
        {{}, 1}, {{1, 2, 3}, 4}, {{4, 3}, 1000}, {{1000, 999}, 1001}, {{7, 1000, 2000, 6}, 2001},
    };
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    for (const Case& c : cases) {
        doc.m_timeEvolutions.clear();
        for (int id : c.ids)
            AddTimeEvolution(doc, id);
        EXPECT_EQ(doc.NextTimeEvolutionId(), c.next);
    }
}

TEST(DocumentAnalysis, NewDocumentSetsTheAnalysisModelBack) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    AddTimeEvolution(doc, 1);
    doc.m_dynamicTimeEvolution.m_springs.push_back(CTimeEvolution());
    doc.m_motions.m_motions.push_back(CMotion());
    doc.m_motions.m_thetaMotion = 0.9;
    doc.m_stepAndInit.SetStep(0, 5, 0.1);
    doc.m_iccg.m_theta = 0.1;
    doc.m_steadyCurrent.m_regularMeshes.resize(2);
    ASSERT_TRUE(doc.HasTimeEvolution());

    doc.OnNewDocument();
    EXPECT_FALSE(doc.HasTimeEvolution());
    EXPECT_TRUE(doc.m_dynamicTimeEvolution.m_springs.empty());
    EXPECT_TRUE(doc.m_motions.m_motions.empty());
    EXPECT_DOUBLE_EQ(doc.m_motions.m_thetaMotion, 0.5);
    EXPECT_FALSE(doc.m_stepAndInit.m_pSteps.has_value());
    EXPECT_DOUBLE_EQ(doc.m_iccg.m_theta, 0.6666667);
    EXPECT_TRUE(doc.m_steadyCurrent.m_regularMeshes.empty());
}
