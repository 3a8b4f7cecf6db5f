/*
 * Converts a small FEMAP file to the NUBRA text format and checks the result both as text and by
 * loading it back. NeutralFile builds the input, ConvertFile tells its troubles through the
 * RecordingPlatform, and Elements reduces a mesh to a form in which the direct load and the load
 * of the converted file can be compared. The other tests spoil the input or the place of the
 * output and check the return value, the message and what is left on disk.
 */
#include <gtest/gtest.h>

#include "MeshFiles.h"
#include "mesh/FileFormatConversion.h"
#include "platform/RecordingPlatform.h"

#include <fstream>
#include <sstream>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

std::string NeutralFile() {
    std::string s = "   -1\n   100\n<NULL>\n8.3,\n   -1\n   -1\n   403\n";
    for (int i = 1; i <= 9; ++i)
        s += std::to_string(i) + ",0,0,1,46,0,0,0,0,0,0," + std::to_string(i) + ".5,-0.25,1e3,0,\n";
    s += "   -1\n   -1\n   404\n" + FemapElement(1, 3, 6, {1, 2, 3, 0, 4}) +
         FemapElement(2, 3, 3, {1, 2, 3, 0, 5, 6, 7}) + FemapElement(3, 4, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}) +
         FemapElement(4, 5, 2, {7, 8, 9}) + FemapElement(5, 6, 0, {1, 9}) + FemapElement(6, 4, 19, {1, 2, 3, 4, 5}) +
         FemapElement(7, 4, 5, {1, 2, 3, 4, 5, 6, 7, 8}) +
         "   -1\n";
    return s;
}

// Lists edges, then surfaces, then volumes, each with its type and node ids. Element and property
// ids are not in the result, so a comparison by it does not cover them.
std::vector<std::pair<int, std::vector<int>>> Elements(const CMeshData& m) {
    std::vector<std::pair<int, std::vector<int>>> out;
    for (const auto* v : {&m.m_pEdges, &m.m_pSurfaces, &m.m_pVolumes})
        for (const auto& e : *v) {
            std::vector<int> ids;
            for (int p : e.m_pNodeList)
                ids.push_back(m.m_pNodeIdByPos[static_cast<std::size_t>(p)]);
            out.push_back({e.m_type, ids});
        }
    return out;
}

} // namespace

TEST(FileFormatConversion, GivesTheMeshTheFEMAPReaderGives) {
    platform::RecordingPlatform rec;
    const fs::path in = WriteText("convert.neu", NeutralFile());
    const fs::path out = TempDir() / "converted.nbl";
    parsers::CFileFormatConversion conversion;
    ASSERT_TRUE(conversion.ConvertFile(in, out)) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());

    const std::string text = ReadText(out);
    // Searching backwards from position 0 can match only there, so this checks how the file
    // begins.
    EXPECT_EQ(text.rfind("GRID    (I8,3E14.5)\n       1   1.50000e+00  -2.50000e-01   1.00000e+03\n", 0), 0u);
    EXPECT_NE(text.find("      -1\nCONC    (8I8)\n       1     304       3       1       2       3       4\n"),
              std::string::npos);
    // eight values to a line at most, one line end each; kinds the reader leaves out are left out
    EXPECT_NE(text.find("       3     308       4       1       2       3       4       5\n       6       7       8\n"),
              std::string::npos);
    // Id, type, property and five nodes make exactly eight values. Ending the line both when it is
    // full and when the record is done would leave an empty line here, which the next check would
    // find.
    EXPECT_NE(text.find("       6     305       4       1       2       3       4       5\n      -1\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(text.find("     206"), std::string::npos);
    EXPECT_EQ(text.find("     208"), std::string::npos);

    CMeshData direct, converted;
    ASSERT_EQ(Load(direct, MFF_FEMAP, in), 1) << rec.LastText();
    ASSERT_EQ(Load(converted, MFF_NUBRA, out), 1) << rec.LastText();
    EXPECT_EQ(Elements(converted), Elements(direct));
    ASSERT_EQ(converted.m_nodeCount, direct.m_nodeCount);
    EXPECT_FLOAT_EQ(converted.m_pNodes[8].m_x, direct.m_pNodes[8].m_x);
}

TEST(FileFormatConversion, ChecksBothFiles) {
    platform::RecordingPlatform rec;
    parsers::CFileFormatConversion conversion;
    EXPECT_FALSE(conversion.ConvertFile(TempDir() / "absent.neu", TempDir() / "x.nbl"));
    EXPECT_EQ(rec.LastText(), "Couldn't open file " + (TempDir() / "absent.neu").string());
    EXPECT_FALSE(fs::exists(TempDir() / "x.nbl"));
    const fs::path in = WriteText("convert.neu", NeutralFile());
    EXPECT_FALSE(conversion.ConvertFile(in, TempDir() / "no" / "such" / "folder.nbl"));
    EXPECT_EQ(rec.LastText().rfind("Couldn't create file ", 0), 0u);
    // This Linux device can be opened for writing but takes no data, so the failure comes from the
    // write and not from the opening. Where it does not exist, the check drops out.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(conversion.ConvertFile(in, "/dev/full"));
        EXPECT_EQ(rec.LastText(), "Error writing file /dev/full");
    }
}

TEST(FileFormatConversion, RefusesDamagedFilesAsTheFEMAPReaderDoes) {
    struct Case {
        const char* name;
        std::string from, to, message;
    };
    // The first case parts from the reader's own tests: there a damaged block start is told and
    // passed over, here it ends the conversion.
    const Case cases[] = {
        {"block start damaged", "   -1\n   404", "   -l\n   404",
         "Error reading mesh file: line 18 (\"   -l\") stands between the blocks but is no \"   -1\" line."},
        {"node field missing", "\n3,0,0,1,46,0,", "\n3,0,0,1,46,", "Error reading input file at node index : 3"},
        {"element field not a number", "\n4,124,5,25,2,", "\n4,124,5,25,x,",
         "Error reading input file at elem index :4"},
        {"element with a field too many", "\n0,0,0,0,\n5,", "\n0,0,0,0,9,\n5,",
         "Error reading input file at elem index :4"},
        {"block ends inside an element", "0,0,0,0,\n   -1\n", "   -1\n", "Error reading input file at elem index :7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        std::string text = NeutralFile();
        // Each from text has to occur in the file, as replace throws when find gives npos.
        text.replace(text.find(c.from), c.from.size(), c.to);
        const fs::path out = TempDir() / "refused.nbl";
        parsers::CFileFormatConversion conversion;
        EXPECT_FALSE(conversion.ConvertFile(WriteText("damaged.neu", text), out));
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(FileFormatConversion, AsksBeforeReplacingAReadOnlyFile) {
    const fs::path in = WriteText("convert_ro.neu", NeutralFile());
    for (int answer : {platform::IDNO, platform::IDYES}) {
        SCOPED_TRACE(answer == platform::IDYES ? "Yes" : "No");
        const fs::path out = WriteText("converted_ro.nbl", "earlier");
        fs::permissions(out, fs::perms::owner_read | fs::perms::group_read);
        platform::RecordingPlatform rec;
        rec.answers = {answer};
        parsers::CFileFormatConversion conversion;
        EXPECT_EQ(conversion.ConvertFile(in, out), answer == platform::IDYES);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"The file " + out.string() + " is read-only.\nReplace it?"});
        // Compares two truths: the old text is still there exactly when the answer was No.
        EXPECT_EQ(ReadText(out) == "earlier", answer == platform::IDNO);
        // Some platforms do not delete a read-only file, so write permission comes back before the
        // removal. The next pass then writes the file afresh.
        fs::permissions(out, fs::perms::owner_all);
        fs::remove(out);
    }
}
