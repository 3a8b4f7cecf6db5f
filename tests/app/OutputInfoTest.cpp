#include <gtest/gtest.h>

#include "app/MeshInfo.h"
#include "app/OutputInfo.h"
#include "platform/RecordingPlatform.h"

#include "ScratchFolder.h"

using postProcessor::CConvergenceData;
using postProcessor::CConvergenceStep;

namespace {

CConvergenceData TwoSteps() {
    CConvergenceData data;
    CConvergenceStep one(1), two(2);
    one.m_iccgIterations = 30;
    one.m_nonlinearIterations = 4;
    two.m_iccgIterations = 27;
    two.m_nonlinearIterations = 5;
    two.m_iccgConverged = 0;
    data.m_steps = {one, two};
    data.m_totalIccgIterations = 57;
    data.m_totalNonlinearIterations = 9;
    return data;
}

std::string Fixture(const char* name) { return ReadFileBytes(std::string(TOLV_FIXTURES) + "/app/" + name); }

TEST(ConvergenceCsv, SavesTheLayoutOfBothTables) {
    ScratchDir dir;
    platform::RecordingPlatform rec;
    rec.paths = {(dir / "two.csv").string(), (dir / "empty.csv").string()};
    ASSERT_TRUE(SaveConvergenceCsv(TwoSteps()));
    ASSERT_TRUE(SaveConvergenceCsv(CConvergenceData{}));
    EXPECT_EQ(ReadFileBytes(dir / "two.csv"), Fixture("convergence_two_steps.csv"));
    EXPECT_EQ(ReadFileBytes(dir / "empty.csv"), Fixture("convergence_empty.csv"));
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(rec.dialogRequests.size(), 2u);
    EXPECT_EQ(rec.dialogRequests[0].title, "Save Vendralume 'output_convergence' file");
    EXPECT_EQ(rec.dialogRequests[0].defaultSuffix, "csv");

    const auto rows = ConvergenceRows(TwoSteps());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "27", "5", "N", "Y"}));
}

TEST(ConvergenceCsv, ReportsCancelOpenAndWriteFailures) {
    platform::RecordingPlatform rec;
    rec.paths = {std::nullopt, std::string("/nonexistent-folder/x.csv"), std::string("/dev/full")};
    EXPECT_FALSE(SaveConvergenceCsv(TwoSteps())); // Cancel: nothing said
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_FALSE(SaveConvergenceCsv(TwoSteps()));
    EXPECT_EQ(rec.LastText(), kConvergenceOpenFailText);
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(SaveConvergenceCsv(TwoSteps()));
        EXPECT_EQ(rec.LastText(), kConvergenceWriteFailText);
    }
}

TEST(MeshInfo, CountsAndBoundsOfAnEmptyMesh) {
    mesh::CMeshData mesh;
    const auto rows = MeshInfoRows(mesh);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Nodes", "0"}));
    EXPECT_EQ(rows[3].first, "Line elements");
    EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"Min X [m]:", "0.000000e+00"}));
    EXPECT_EQ(rows[9].first, "Max Z [m]:");
    mesh.m_maxZ = -1.25e-3;
    mesh.SetNodeCount(12);
    EXPECT_EQ(MeshInfoRows(mesh)[9].second, "-1.250000e-03");
    EXPECT_EQ(MeshInfoRows(mesh)[0].second, "12");
}

} // namespace
