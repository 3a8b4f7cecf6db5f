// Both resets of the document: every member mutated, reset, then compared with a new
// document's defaults (the input file it writes, and the members the file does not carry).

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Returns the input file the document would write, by way of a temporary file, because the writer
// needs a FILE. If none can be opened, both documents give the same marker text and the ASSERT_NE
// in the test fails.
std::string InputFileText(CTOLVDoc& doc) {
    std::FILE* f = std::tmpfile();
    if (!f)
        return "<no temporary file>";
    doc.WriteInputSections(f);
    // Writing leaves the position at the end, so without this the loop would read nothing.
    std::rewind(f);
    std::string text;
    char buf[4096];
    // The count read is what ends the loop, and only that many bytes are appended, since the
    // buffer has no terminator.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

// Changes every model member away from its default.
void Mutate(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = 2;
    doc.m_simulation.m_motionType = 1;
    doc.m_simulation.m_externalConnection = 1;
    doc.m_simulation.m_phiOption = 1;
    doc.m_calcOptions.m_gaussIndex = 7;
    doc.m_calcOptions.m_parallelNo = 8;
    doc.m_iccg.m_iccgConv = 0.5;
    doc.m_nonlinear.m_noIterations = 99;
    doc.m_nonlinear.m_nonLinear = 1;
    doc.m_stepAndInit.m_frequency = 60.0;
    doc.m_stepAndInit.m_restartStep = 4;
    doc.m_postOutput.m_outputMaterialIds = {4, 5};
    doc.m_postOutput.m_elemOut = 7;
    doc.m_geometry.m_geometryKind = 3;
    doc.m_geometry.m_meshless = 1;
    doc.m_boundary.m_bn0Planes.emplace_back();
    doc.m_boundary.m_farBoundaryType = 2;
    doc.m_steadyCurrent.m_regularMeshes.emplace_back();
    doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(3));
    doc.m_materials.m_bhCurves.push_back(std::make_unique<CTable>());
    doc.m_materials.m_extendTotal = 1;
    doc.m_coords.emplace_back();
    // The name tells a leftover system from the default one, which every reset must leave as the
    // only entry.
    doc.m_coords.back().m_name = "Rotor";
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = 7;
    doc.m_timeEvolutions.push_back(std::move(te));
    doc.m_dynamicTimeEvolution.m_mass = 12.5;
    doc.m_dynamicTimeEvolution.m_springs.emplace_back();
    doc.m_potentialIds = {2, 3};
    doc.m_network.m_theta = 0.75;
    doc.m_network.m_tables.push_back(std::make_unique<CTable>());
    doc.m_motions.m_thetaMotion = 0.9;
    doc.m_motions.m_motions.emplace_back();
    doc.m_motions.m_globalMotions.emplace_back();
    doc.m_viewOptions.m_showNodes = 0;
    doc.m_viewOptions.m_showBoundary = 1;
    // The step and its count are changed together because the reset has to bring both back.
    doc.m_pPostData->m_steps.emplace_back();
    doc.m_pPostData->m_stepCount = 1;
    doc.m_pMesh->m_nodeCount = 5;
    doc.m_pMesh->m_maxNodeId = 9;
    // Differs from the path in the profile, so the check can see that a reset reads the profile's
    // path again.
    doc.m_strSolverPath = "/elsewhere/solver";
}

// Compares single values with the fresh document and expects the lists filled by Mutate to be
// empty. The texts come first and cover what the file carries; the members after them show which
// one is at fault.
void ExpectDefaults(CTOLVDoc& doc, CTOLVDoc& fresh, const char* which) {
    // Adds the name of the reset to each failure, since both resets share these checks.
    SCOPED_TRACE(which);
    EXPECT_EQ(InputFileText(doc), InputFileText(fresh));
    EXPECT_EQ(doc.m_simulation.m_analysisType, fresh.m_simulation.m_analysisType);
    EXPECT_EQ(doc.m_simulation.m_motionType, fresh.m_simulation.m_motionType);
    EXPECT_EQ(doc.m_calcOptions.m_gaussIndex, fresh.m_calcOptions.m_gaussIndex);
    EXPECT_EQ(doc.m_iccg.m_iccgConv, fresh.m_iccg.m_iccgConv);
    EXPECT_EQ(doc.m_nonlinear.m_noIterations, fresh.m_nonlinear.m_noIterations);
    EXPECT_EQ(doc.m_stepAndInit.m_frequency, fresh.m_stepAndInit.m_frequency);
    EXPECT_EQ(doc.m_stepAndInit.m_restartStep, fresh.m_stepAndInit.m_restartStep);
    EXPECT_EQ(doc.m_postOutput.m_outputMaterialIds, fresh.m_postOutput.m_outputMaterialIds);
    EXPECT_EQ(doc.m_postOutput.m_elemOut, fresh.m_postOutput.m_elemOut);
    EXPECT_EQ(doc.m_geometry.m_geometryKind, fresh.m_geometry.m_geometryKind);
    EXPECT_EQ(doc.m_geometry.m_meshless, fresh.m_geometry.m_meshless);
    EXPECT_TRUE(doc.m_boundary.m_bn0Planes.empty());
    EXPECT_EQ(doc.m_boundary.m_farBoundaryType, fresh.m_boundary.m_farBoundaryType);
    EXPECT_TRUE(doc.m_steadyCurrent.m_regularMeshes.empty());
    EXPECT_FALSE(doc.HasMaterial());
    EXPECT_TRUE(doc.m_materials.m_bhCurves.empty());
    EXPECT_EQ(doc.m_materials.m_extendTotal, 0);
    EXPECT_TRUE(doc.m_pPostData->m_steps.empty());
    EXPECT_EQ(doc.m_pPostData->m_stepCount, 0);
    // Stops this function when the count is wrong, so that the next line does not index an empty
    // list.
    ASSERT_EQ(doc.m_coords.size(), 1u);
    EXPECT_EQ(doc.m_coords[0].m_name, "Global coordinate system");
    EXPECT_TRUE(doc.m_timeEvolutions.empty());
    EXPECT_EQ(doc.m_dynamicTimeEvolution.m_mass, fresh.m_dynamicTimeEvolution.m_mass);
    EXPECT_TRUE(doc.m_dynamicTimeEvolution.m_springs.empty());
    EXPECT_TRUE(doc.m_potentialIds.empty());
    EXPECT_EQ(doc.m_fieldSources.GetCount(), 0);
    EXPECT_EQ(doc.m_circuit.SeriesCount(), 0);
    EXPECT_EQ(doc.m_network.m_theta, fresh.m_network.m_theta);
    EXPECT_TRUE(doc.m_network.m_tables.empty());
    EXPECT_EQ(doc.m_motions.m_thetaMotion, fresh.m_motions.m_thetaMotion);
    EXPECT_TRUE(doc.m_motions.m_motions.empty());
    EXPECT_TRUE(doc.m_motions.m_globalMotions.empty());
    EXPECT_EQ(doc.m_viewOptions.m_showNodes, fresh.m_viewOptions.m_showNodes);
    EXPECT_EQ(doc.m_viewOptions.m_showBoundary, fresh.m_viewOptions.m_showBoundary);
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, 0);
    EXPECT_EQ(doc.m_pMesh->m_maxNodeId, fresh.m_pMesh->m_maxNodeId);
    EXPECT_EQ(doc.m_strSolverPath, "/opt/vendralume/solver");
    EXPECT_FALSE(doc.m_bBusy.IsSet());
}

TEST(DocumentReset, NewDocumentAndResetForOpenBringBackEveryDefault) {
    platform::RecordingPlatform rec;
    // Set before any document is made, because the default solver path of both documents comes
    // from this profile entry.
    rec.profile.WriteString("Settings", "Solver", "/opt/vendralume/solver");
    CTOLVDoc fresh;
    // The reference for both resets. It is never mutated, so it keeps the defaults throughout.
    fresh.OnNewDocument();

    CTOLVDoc doc;
    doc.OnNewDocument();
    Mutate(doc);
    // Set here and not in Mutate because the two resets differ on it: a new document returns it to
    // 1, while opening keeps it.
    doc.m_colourMap = -2;
    // Proves that the mutation reaches the written file. Without a difference here, the equal
    // texts after a reset would say nothing.
    ASSERT_NE(InputFileText(doc), InputFileText(fresh));
    doc.OnNewDocument();
    ExpectDefaults(doc, fresh, "File > New");
    EXPECT_EQ(doc.m_colourMap, 1);

    // The first reset has undone the changes, so they are made again for the second.
    Mutate(doc);
    doc.m_colourMap = -2;
    doc.ResetForOpen();
    ExpectDefaults(doc, fresh, "File > Open");
    // The colour map stays as the user chose it.
    EXPECT_EQ(doc.m_colourMap, -2);
    // The resets themselves show nothing.
    EXPECT_TRUE(rec.messages.empty());
}

} // namespace
