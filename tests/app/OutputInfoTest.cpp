/*
 * Checks the convergence table saved as CSV and the rows of the mesh information list. The CSV
 * tests pass a hand-built CConvergenceData through the save dialog of a RecordingPlatform and
 * compare the written bytes with stored fixtures, then provoke a cancel, a failed open and a
 * failed write. The mesh tests need no platform, as they compare label and value pairs straight
 * from MeshInfoRows.
 */
#include <gtest/gtest.h>

#include "app/MeshInfo.h"
#include "app/OutputInfo.h"
#include "platform/RecordingPlatform.h"

#include "ScratchFolder.h"

using postProcessor::CConvergenceData;
using postProcessor::CConvergenceStep;

namespace {

// The totals are set by hand and must match the steps: 30 + 27 = 57 and 4 + 5 = 9. Step two alone
// has a flag cleared, so exactly one N appears in the rows.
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
    // The paths are used in order, one for each dialog: the first save gets two.csv, the second
    // empty.csv.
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
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "30", "4", "Y", "Y"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "27", "5", "N", "Y"}));
}

TEST(ConvergenceCsv, ReportsCancelOpenAndWriteFailures) {
    platform::RecordingPlatform rec;
    // One entry for each save below: no value stands for Cancel, then a folder that does not exist
    // makes the open fail, and the device accepts the open but refuses the data.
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
    // Fatal on purpose, since the lines below index up to row 9.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Nodes", "0"}));
    EXPECT_EQ(rows[3].first, "Line elements");
    EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"Min X [m]:", "0.000000e+00"}));
    EXPECT_EQ(rows[9].first, "Max Z [m]:");
    // A negative maximum shows that the sign and the exponent format survive: -1.25e-3 becomes
    // -1.250000e-03.
    mesh.m_maxZ = -1.25e-3;
    mesh.SetNodeCount(12);
    EXPECT_EQ(MeshInfoRows(mesh)[9].second, "-1.250000e-03");
    EXPECT_EQ(MeshInfoRows(mesh)[0].second, "12");
}

// Every count and bound distinct, so a row showing another row's value cannot pass.
TEST(MeshInfo, EachRowShowsItsOwnValue) {
    mesh::CMeshData mesh;
    mesh.SetNodeCount(11);
    mesh.m_volumeCount = 22;
    mesh.m_surfaceCount = 33;
    mesh.m_edgeCount = 44;
    mesh.m_minX = -1.5;
    mesh.m_minY = -2.5;
    mesh.m_minZ = -3.5;
    mesh.m_maxX = 4.5;
    mesh.m_maxY = 5.5;
    mesh.m_maxZ = 6.5;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Nodes", "11"},
        {"Volume elements", "22"},
        {"Surface elements", "33"},
        {"Line elements", "44"},
        {"Min X [m]:", "-1.500000e+00"},
        {"Min Y [m]:", "-2.500000e+00"},
        {"Min Z [m]:", "-3.500000e+00"},
        {"Max X [m]:", "4.500000e+00"},
        {"Max Y [m]:", "5.500000e+00"},
        {"Max Z [m]:", "6.500000e+00"},
    };
    EXPECT_EQ(MeshInfoRows(mesh), expected);
}

} // namespace
