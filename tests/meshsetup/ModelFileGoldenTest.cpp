/*
 * Passes one stored model file through the section readers of geometry, boundary and materials and
 * then through their writers, expecting the same bytes. The readers share one stream and each
 * starts where the one before stopped, so the calls must follow the order of the sections in the
 * file, and the writers repeat that order. Values checked in between show that the text reached
 * the right members and was not merely carried along.
 */
#include <gtest/gtest.h>

#include "SectionTestUtil.h"
#include "meshsetup/ModelBoundary.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "sources/MaterialSet.h"

#include <fstream>
#include <sstream>

// A model file holding every section of the model setup, in the document's order, written
// by hand from the layouts: it must read without a message and write back byte for byte.
TEST(ModelFileGolden, EverySectionReadsAndWritesBackTheSameBytes) {
    std::ifstream in(TOLV_FIXTURES "/modelsetup/model-sections.vdr", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    // Without this check a fixture that cannot be opened would give an empty text and fail later
    // with a less telling message.
    ASSERT_FALSE(golden.str().empty());

    constexpr int kMagnetostatic = 0, kSlideMotion = 2;
    constexpr double kRelease = 11.1;
    platform::RecordingPlatform rec;
    CModelGeometry geometry;
    CModelBoundary boundary;
    CMaterialSet materials;
    std::vector<int> potentials;
    auto f = testsupport::StreamWithText(golden.str());
    ASSERT_EQ(geometry.ReadInputMeshFile(f.get(), kSlideMotion), 1);
    ASSERT_EQ(geometry.ReadGeometry(f.get()), 1);
    // The distance passed here comes from the geometry object, whose value the check below expects
    // to be 2e-6 after reading.
    ASSERT_EQ(boundary.ReadBoundary(f.get(), kMagnetostatic, kRelease, geometry.m_distanceJudge), 1) << rec.LastText();
    ASSERT_EQ(geometry.ReadAutoMeshSection(f.get()), 1) << rec.LastText();
    ASSERT_EQ(materials.Read(f.get(), kMagnetostatic, true, &potentials), 1) << rec.LastText();
    ASSERT_EQ(materials.ReadBHCurves(f.get()), 1) << rec.LastText();
    // Nothing may be left in the stream: leftover text would mean that a reader stopped short of
    // its section's end.
    EXPECT_EQ(sectiontest::Rest(f.get()), "");
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();

    EXPECT_EQ(geometry.m_unit, UNIT_MM);
    EXPECT_EQ(geometry.m_noMeshes, 2);
    EXPECT_EQ(geometry.m_distanceJudge, 2e-6);
    EXPECT_EQ(boundary.m_beCenterZ, 0.05);
    EXPECT_EQ(boundary.m_cyclic.m_directions[0].m_separateAngle, 60);
    EXPECT_EQ(boundary.m_cyclic.m_slidingSurfaces[1].m_meshNo, 1);
    EXPECT_EQ(geometry.m_autoMesh.m_ratios, (std::vector<double>{1, 1.5, 2.25}));
    EXPECT_EQ(geometry.m_autoMesh.m_gridCount[0], 12);
    EXPECT_EQ(potentials, std::vector<int>{2});
    EXPECT_EQ(materials.GetVolumeMaterial(0)->m_thin, 1);
    EXPECT_EQ(materials.GetVolumeMaterial(0)->m_packingFactor, 0.97);
    EXPECT_EQ(materials.m_materials[2]->m_bhCurveId, 2);
    EXPECT_EQ(materials.m_bhCurves[0]->GetRowCount(), 3);

    // The writers get the same motion, analysis and release values as the readers, because these
    // decide which lines and columns a section has.
    const std::string written = sectiontest::Written([&](std::FILE* out) {
        EXPECT_EQ(geometry.WriteInputMeshFile(out, kSlideMotion), 1);
        EXPECT_EQ(geometry.WriteGeometry(out), 1);
        EXPECT_EQ(boundary.WriteBoundary(out, geometry.m_distanceJudge, kRelease), 1);
        EXPECT_EQ(geometry.WriteAutoMeshSection(out), 1);
        EXPECT_EQ(materials.Write(out, kMagnetostatic, true), 1);
        EXPECT_EQ(materials.WriteBHCurves(out), 1);
    });
    EXPECT_EQ(written, golden.str());
}
