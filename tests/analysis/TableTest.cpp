/*
 * Tests CTable on its own: reading and writing blocks in several layouts, and the storage of
 * columns and rows behind them. A block normally states its own row count, but a magnetisation
 * table must be given type, columns and row count before it is read. After a failed read the table
 * must still be in a state that can be written, and a copy must hold its own rows.
 */
#include "common/Table.h"

#include "SectionFiles.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

using namespace sectiontest;

TEST(Table, BlocksOfEveryLayoutRoundTripByteForByte) {
    struct Case {
        const char* golden;
        int type;
        int index;
    };
    for (const Case& c : {Case{"table_bh.txt", TABLE_BH_CURVE, 0}, Case{"table_cv.txt", TABLE_CURRENT_VOLTAGE, 5},
                          Case{"table_mag.txt", TABLE_MAGNETIZATION, 0}}) {
        SCOPED_TRACE(c.golden);
        platform::RecordingPlatform rec;
        const std::string golden = Golden(c.golden);
        CTable table;
        if (c.type == TABLE_MAGNETIZATION) {
            table.m_type = TABLE_MAGNETIZATION;
            table.AllocateColumns(4);
            table.SetRowCount(2); // the owner's section holds the count
        }
        auto in = TextStream(golden);
        ASSERT_EQ(table.Read(in.get(), c.type), 1);
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_EQ(Written([&](std::FILE* f) { table.Write(f, c.type, c.index); }), golden);
    }
}

// The id 7 is taken from the block's header. The same table is then written as a B-H curve, where
// list position 0 gives the 1 in the header, followed by the number of rows, 2; the id does not
// appear.
TEST(Table, ReaderTakesEitherHeaderNumberAsId) {
    platform::RecordingPlatform rec;
    CTable table;
    auto in = TextStream(Golden("table_cv.txt"));
    ASSERT_EQ(table.Read(in.get(), TABLE_CURRENT_VOLTAGE), 1);
    EXPECT_EQ(table.m_id, 7);
    EXPECT_EQ(table.GetRowCount(), 2);
    // GetValue takes the column first and then the row, while SetRow takes the row first.
    EXPECT_DOUBLE_EQ(table.GetValue(1, 1), 30.0);
    // A B-H block is headed by its list position + 1, not by its id.
    const std::string bh = Written([&](std::FILE* f) { table.Write(f, TABLE_BH_CURVE, 0); });
    EXPECT_NE(bh.find("\t    1              2\n"), std::string::npos);
}

// The row count follows the rows really read and not the number in the header: a block that states
// 1000000 rows but ends after two keeps 2. A negative count is refused before any row is read.
TEST(Table, BrokenBlocksGiveTheirMessageAndKeepOnlyRowsRead) {
    struct Case {
        const char* text;
        int type;
        const char* message;
        int rowsKept;
    };
    const Case cases[] = {
        {"* ID * NO_DATA *\n 3\n", TABLE_CURRENT_VOLTAGE, "Error reading file: TABLE: type.", 0},
        {"", TABLE_BH_CURVE, "Error reading file: TABLE: type.", 0},
        {" 1 -4\n", TABLE_BH_CURVE, "Error reading file: TABLE: type.", 0},
        {" 1 1000000\n 1 2\n 3 4\n", TABLE_BH_CURVE, "Error reading file: TABLE: rows.", 2},
        {" 1 3\n 1 2\n x y\n", TABLE_BH_CURVE, "Error reading file: TABLE: rows.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CTable table;
        auto in = TextStream(c.text);
        EXPECT_EQ(table.Read(in.get(), c.type), 0);
        EXPECT_EQ(rec.LastText(), c.message);
        EXPECT_EQ(table.GetRowCount(), c.rowsKept);
        // Whatever was kept can be written without reading past the stored rows.
        EXPECT_FALSE(Written([&](std::FILE* f) { table.Write(f, c.type, 0); }).empty());
    }
}

// Writing row 1000 into a table with one row gives 1001 rows, and those between read as 0.
TEST(Table, StorageGrowsToFitAnyRowAndFollowsTheRowCount) {
    CTable table;
    table.AllocateColumns(2);
    table.SetRow(0, 1.0, 2.0);
    table.SetRow(1000, 3.0, 4.0); // far beyond one growth step
    EXPECT_EQ(table.GetRowCount(), 1001);
    EXPECT_DOUBLE_EQ(table.GetValue(1, 1000), 4.0);
    EXPECT_DOUBLE_EQ(table.GetValue(0, 500), 0.0);

    table.SetRowCount(37);
    EXPECT_EQ(table.GetRowCount(), 37);
    // Growing again after a cut to 37 rows must extend the columns themselves, not only the count,
    // and the new rows read as 0.
    table.SetRowCount(5000);
    EXPECT_DOUBLE_EQ(table.GetValue(1, 4999), 0.0);
    EXPECT_GE(table.m_columns[1].size(), 5000u);

    table.Clear();
    EXPECT_EQ(table.GetRowCount(), 0);
    // A cleared table can be filled again at once, without allocating its columns anew.
    table.SetRow(0, 7.0, 8.0);
    EXPECT_DOUBLE_EQ(table.GetValue(0, 0), 7.0);
}

// A table first used with two columns must give its new columns room for the same rows. Otherwise
// a row beyond the old size, here 150, would land outside the columns added later.
TEST(Table, MagnetisationRowsAfterATwoColumnUseFitTheirColumns) {
    CTable table;
    table.AllocateColumns(2);
    table.SetRow(0, 1.0, 2.0);
    table.m_type = TABLE_MAGNETIZATION;
    table.AllocateColumns(4);
    EXPECT_EQ(table.GetColumnCount(), 4);
    table.SetRowWithId(150, 9, 0.1, 0.2, 0.3);
    EXPECT_EQ(table.GetId(150), 9);
    EXPECT_DOUBLE_EQ(table.GetValue(2, 150), 0.3);
}

TEST(Table, CopyingCopiesTheRows) {
    CTable original;
    // A new table accepts rows without a call to AllocateColumns.
    original.SetRow(0, 1.0, 2.0);
    CTable copy = original;
    copy.SetRow(0, 5.0, 6.0);
    copy.SetRow(300, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(original.GetValue(0, 0), 1.0);
    EXPECT_EQ(original.GetRowCount(), 1);
}
