#include <gtest/gtest.h>

#include "sources/EditorFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const std::string& text) {
        path = std::filesystem::temp_directory_path() / ("tolv-editor-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

} // namespace

// A damaged line of an editor's data file is refused with its number; the table keeps what it
// held. A value too many is damage like one too few, and rows beyond the count are not dropped.
TEST(EditorFiles, DamagedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* name;
        bool bh;
        const char* text;
        const char* message;
    } cases[] = {
        {"B-H line with a value too many", true, "0 0\n100 1 7\n", "Line 2 of the file does not hold two numbers."},
        {"B-H line one value short", true, "0 0\n100\n", "Line 2 of the file does not hold two numbers."},
        {"B-H value a word", true, "0 0\n100 x\n", "Line 2 of the file does not hold two numbers."},
        {"distribution head with a value too many", false, "8 1 3\n12 0 0 1\n",
         "Line 1 of the file does not hold a material id and a row count."},
        {"distribution row with a value too many", false, "8 1\n12 0 0 1 5\n",
         "Line 2 of the file does not hold an element id and three numbers."},
        {"distribution row doubled", false, "* MAT_ID *\n8 1\n12 0 0 1\n12 0 0 1\n",
         "Line 4 of the file is a row beyond the 1 rows of its count."},
        {"distribution count one more than its rows", false, "8 2\n12 0 0 1\n",
         "The file ends before its 2 rows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.text);
        CTable table;
        table.m_type = c.bh ? TABLE_BH_CURVE : TABLE_MAGNETIZATION;
        table.AllocateColumns(c.bh ? 2 : 4);
        table.SetRowCount(0);
        const std::string error = c.bh ? fieldSource::ReadBHFile(file.path.string(), table).error
                                       : fieldSource::ReadMagnetDistributionFile(file.path.string(), table);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(table.GetRowCount(), 0);
    }
}

// A B-H row whose value was printed as "*****" is passed over like a comment, and said; a
// comment line is passed over without a word. The points replace the curve's, which stays the
// same curve: its id and name are kept.
TEST(EditorFiles, ABHRowOfAsterisksIsPassedOverAndTold) {
    TempFile file("* H B\n0 0\n***** 1.2\n100 1\n\n");
    CTable table;
    table.m_type = TABLE_BH_CURVE;
    table.m_id = 7;
    table.m_name = "steel";
    const fieldSource::BHFileRead read = fieldSource::ReadBHFile(file.path.string(), table);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.m_id, 7);
    EXPECT_EQ(table.m_name, "steel");
    EXPECT_EQ(table.m_type, TABLE_BH_CURVE);
    ASSERT_EQ(read.notes.Count(), 1u);
    EXPECT_EQ(read.notes.Message("The B-H curve file f"),
              "The B-H curve file f was read otherwise than it stands in 1 place:\n\nline 3: \"***** 1.2\": passed over: "
              "a value printed as \"*****\" is no number");
}
