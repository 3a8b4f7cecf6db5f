/*
 * Takes a GraphData through its life: allocation, naming, writing to a text file, freeing and
 * setting up again. WriteGraphData gets its path from the platform and reports the outcome as a
 * message, so the recorder supplies the paths and holds the texts to compare.
 */
#include <gtest/gtest.h>

#include "common/GraphData.h"
#include "platform/RecordingPlatform.h"

#include "ScratchFolder.h"

TEST(GraphData, AllocationNamesAndTextFile) {
    GraphData g;
    ASSERT_EQ(AllocGraphData(g, 2, 3), 1);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.ColumnCount(), 3);
    g.SetColumnName(1, std::string(150, 'n')); // names hold at most 99 characters
    EXPECT_EQ(g.columnNames[1].size(), 99u);
    g.SetColumnName(0, "t [s]");
    g.SetColumnName(2, "B [T]");
    // Row 0 is left alone and must come out as zeros.
    g.rows[1] = {1.0, -2.5, 1e-3};

    ScratchDir dir;
    platform::RecordingPlatform rec;
    // One answer for each of the next four writes, in this order: cancelled, a good path, a folder
    // that does not exist, and a device that opens but has no room for the data.
    rec.paths = {std::nullopt, (dir / "g.txt").string(), std::string("/nonexistent-folder/g.txt"), std::string("/dev/full")};
    EXPECT_EQ(WriteGraphData(g), 0); // Cancel
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(WriteGraphData(g), 1);
    EXPECT_EQ(rec.LastText(), "Output written to " + (dir / "g.txt").string());
    g.columnNames[1] = "H [A/m]";
    EXPECT_EQ(ReadFileBytes(dir / "g.txt"), "#Column 0: t [s]\n#Column 1: " + std::string(99, 'n') +
                                                "\n#Column 2: B [T]\n"
                                                "0.000000e+00\t0.000000e+00\t0.000000e+00\t\n"
                                                "1.000000e+00\t-2.500000e+00\t1.000000e-03\t\n");
    EXPECT_EQ(WriteGraphData(g), 0);
    EXPECT_EQ(rec.LastText(), "Couldn't open output file");
    EXPECT_EQ(WriteGraphData(g), 0); // opened, but the disk is full
    EXPECT_EQ(rec.LastText(), "Couldn't write output file /dev/full");

    FreeGraphData(g);
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(WriteGraphData(g), 0);
    EXPECT_EQ(rec.LastText(), "No data to write to disk.");
    InitGraphData(g);
    EXPECT_EQ(g.drawMarkers, 1);
    EXPECT_EQ(g.logX + g.logY, 0);
}
