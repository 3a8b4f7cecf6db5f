#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <random>
#include <unistd.h>

#include "PostMeshFixture.h"
#include "platform/RecordingPlatform.h"
#include "results/FEMAPPostReader.h"
#include "results/IDEASPostReader.h"
#include "results/NUBRAPostReader.h"
#include "results/PostComponentTable.h"

using postProcessor::CPostData;

namespace {

int ReadNubra(CPostData& data, const std::string& path) {
    UniqueFile f = OpenRead(path);
    EXPECT_TRUE(f) << path;
    parsers::CNUBRAPostReader reader;
    return reader.ReadPostData(&data, f.get(), path);
}

int ReadIdeas(CPostData& data, const std::string& path) {
    UniqueFile f = OpenRead(path);
    EXPECT_TRUE(f) << path;
    parsers::CIDEASPostReader reader;
    return reader.ReadPostData(&data, f.get(), path);
}

int ReadFemap(CPostData& data, const std::string& path) {
    UniqueFile f = OpenRead(path);
    EXPECT_TRUE(f) << path;
    parsers::CFEMAPPostReader reader;
    return reader.ReadPostData(&data, f.get());
}

const postProcessor::CPostComponentData& Component(const CPostData& data, const std::string& name, int step) {
    for (const auto& c : data.m_components)
        if (c.m_name == name && c.m_stepNumber == step)
            return c;
    ADD_FAILURE() << "no component " << name << " of step " << step;
    static postProcessor::CPostComponentData none;
    return none;
}

int IndexOf(const CPostData& data, const std::string& name, int step) {
    return static_cast<int>(&Component(data, name, step) - data.m_components.data());
}

std::string ReadFixtureText(const std::string& name) {
    std::ifstream in(ResultFixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WriteTemp(const std::string& name, const std::string& text) {
    // One folder per process: ctest runs the cases of this file side by side, and a shared name
    // let one case read the file another was writing.
    const auto dir = std::filesystem::temp_directory_path() / ("tolv-results-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace

TEST(PostComponentTable, KindFromTheFileNameAndTableEntries) {
    struct Case {
        const char* path;
        int kind;
        int ideasKind;
    };
    for (Case c : {Case{"/tmp/run/Magnetic.nbl", 1, 1}, Case{"C:\\run\\force_J_B", 2, 2}, Case{"force", 3, 3},
                   Case{"surface_force.unv", 0, 3}, Case{"electric", 0, 0}, Case{"iron_loss.csv", 7, 0},
                   Case{"magnetization.x.y", 6, 6}, Case{"dir.d/heat", 5, 5}, Case{"disp", 4, 4}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(postProcessor::ClassifyPostFileName(c.path), c.kind);
        EXPECT_EQ(postProcessor::ClassifyIdeasPostFileName(c.path), c.ideasKind);
    }
    EXPECT_STREQ(postProcessor::PostComponentNames[3 * 12 + 0], "NFOR-node-1");
    EXPECT_EQ(postProcessor::PostComponentCodes[3 * 12 + 3], 60084);
    EXPECT_STREQ(postProcessor::PostComponentNames[1 * 12 + 6 + 3], "BMAG-elem-4");
    EXPECT_EQ(postProcessor::PostComponentCodes[1 * 12 + 6 + 3], 34);
    EXPECT_EQ(postProcessor::PostComponentCodes[4 * 12 + 2], 103);
    EXPECT_EQ(postProcessor::PostComponentCodes[4 * 12 + 6 + 2], 103);
    EXPECT_EQ(postProcessor::PostComponentCodes[7 * 12 + 6 + 5], 196);
}

TEST(NUBRAPostReader, ReadsStepsComponentsAndValuesByIdAndMaterial) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, ResultFixture("Magnetic.nbl")), 1);
    EXPECT_TRUE(rec.messages.empty());

    ASSERT_EQ(data.m_stepCount, 2);
    EXPECT_EQ(data.m_steps[0].m_stepNumber, 1);
    EXPECT_EQ(data.m_steps[0].m_label, "    1   0.0   first step");
    EXPECT_DOUBLE_EQ(data.m_steps[1].m_time, 0.01);
    ASSERT_EQ(data.m_componentCount, 7);

    const auto& e1 = Component(data, "BMAG-elem-1", 1);
    EXPECT_EQ(e1.m_code, 31);
    EXPECT_EQ(e1.m_location, 1);
    EXPECT_EQ(Component(data, "BMAG-elem-4", 1).m_code, 34);
    EXPECT_NEAR(data.GetValue(2, 1, IndexOf(data, "BMAG-elem-1", 1)), 0.15, 1e-7);
    EXPECT_EQ(e1.m_max, 1.0f);
    EXPECT_EQ(e1.m_min, -2.0f);
    // Element 1 is material 1, elements 2 and 3 material 2.
    EXPECT_EQ(e1.m_propertyRanges[0].m_max, 1.0f);
    EXPECT_EQ(e1.m_propertyRanges[1].m_max, 0.15f);
    EXPECT_EQ(e1.m_propertyRanges[1].m_min, -2.0f);

    const auto& n3 = Component(data, "BMAG-node-3", 2);
    EXPECT_EQ(n3.m_code, 60033);
    EXPECT_EQ(n3.m_location, 0);
    // The value of node 2 runs over onto the next line.
    EXPECT_DOUBLE_EQ(data.GetValue(2, 2, IndexOf(data, "BMAG-node-3", 2)), 31.0);
    EXPECT_DOUBLE_EQ(data.GetValue(4, 2, IndexOf(data, "BMAG-node-1", 2)), 12.0);
    EXPECT_EQ(data.m_hasDisplacement, 0);
}

TEST(NUBRAPostReader, CommaSeparatedDisplacementAddsToEarlierResults) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, ResultFixture("Magnetic.nbl")), 1);
    ASSERT_EQ(ReadNubra(data, ResultFixture("disp.csv")), 1);
    EXPECT_EQ(data.m_stepCount, 3);
    EXPECT_EQ(data.m_componentCount, 10);
    EXPECT_EQ(data.m_hasDisplacement, 1);
    EXPECT_EQ(Component(data, "DISP-node-3", 3).m_code, 103);
    EXPECT_DOUBLE_EQ(data.GetValue(4, 3, IndexOf(data, "DISP-node-3", 3)), 0.5);

    // The same file again adds no step but its components once more.
    ASSERT_EQ(ReadNubra(data, ResultFixture("disp.csv")), 1);
    EXPECT_EQ(data.m_stepCount, 3);
    EXPECT_EQ(data.m_componentCount, 13);
}

// A refused file leaves the results read before as they were (Magnetic.nbl: steps 1 and 2, seven
// components, the render choice), with one message and no progress bar left behind.
struct DamagedPostCase {
    std::string text;
    std::string message; // after "Error reading post data file: "
};

using PostRead = int (*)(CPostData&, const std::string&);

// Reads Magnetic.nbl into `data` on the mesh of post_mesh.nbl, then `text` as a file `name`.
int ReadAfterMagnetic(CPostData& data, PostRead read, const std::string& name, const std::string& text) {
    static const TestPostMesh mesh = TestPostMesh::Gapped();
    data.SetMesh(mesh.View());
    EXPECT_EQ(ReadNubra(data, ResultFixture("Magnetic.nbl")), 1);
    data.m_contourComponent = 3;
    return read(data, WriteTemp(name, text));
}

void ExpectRefused(PostRead read, const std::string& name, const std::vector<DamagedPostCase>& cases) {
    for (const DamagedPostCase& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, read, name, c.text), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading post data file: " + c.message});
        EXPECT_EQ(data.m_stepCount, 2);
        EXPECT_EQ(data.m_componentCount, 7);
        EXPECT_EQ(data.m_contourComponent, 3);
        EXPECT_DOUBLE_EQ(data.GetValue(4, 2, IndexOf(data, "BMAG-node-1", 2)), 12.0);
        EXPECT_FALSE(rec.progressActive);
    }
}

TEST(NUBRAPostReader, BrokenFilesReportAndLeaveEarlierResults) {
    ExpectRefused(ReadNubra, "magnetic_broken",
                  {
                      {"STEP\n1 0.0\nEVAL\n0 1.0\n-1\n", "Post data array overflow."},
                      {"STEP\n1 0.0\nSTRE\n7 1.0\n-1\n", "Post data array overflow."},
                      {"STEP\n1 0.0\nSTRE\n5 1.0\n-1\n", "Post data array overflow."},
                      {"STEP\n1 0.0\nSTRE\n1 1 2 3 4 5 6 7\n-1\n", "More values per record than the component table holds."},
                      // Values that are no numbers or beyond float are refused with their line.
                      {"STEP\n1 0.0\nSTRE\n1 nan\n-1\n", "Value out of range or not a number at line no: 4"},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2 1x\n-1\n", "Value out of range or not a number at line no: 5"},
                      {"STEP\n1 0.0\nSTRE\n1 1e39\n-1\n", "Value out of range or not a number at line no: 4"},
                      // A record ends with its line: one short of a value takes the next record's id in its
                      // place, and a first record short of one would drop a component.
                      {"STEP\n1 0.0\nSTRE\n1 1.0 2.0\n2 3.0\n3 4.0 5.0\n-1\n", "The record at line no: 5 does not hold the 2 values of its section."},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2 3.0 4.0\n-1\n", "The record at line no: 5 does not hold the 1 value of its section."},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2x 3.0\n-1\n", "Id not a whole number at line no: 5"},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n-1 2.0\n2 3.0\n-1\n", "The end record at line no: 5 holds more than its id."},
                  });
}

TEST(NUBRAPostReader, EdgeLayouts) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    // Tab-separated values count as separate values; a section before any STEP is step 0;
    // CR LF line ends; a repeated step number adds one step.
    const std::string text = "EVAL\r\n1\t2.0\t3.0\r\n-1\r\nSTEP\r\n5 1.0 a\r\nSTRE\r\n1 4.0\r\n-1\r\n"
                             "STEP\r\n5 1.0 b\r\nSTRE\r\n2 6.0\r\n-1\r\n";
    ASSERT_EQ(ReadNubra(data, WriteTemp("heat_tabs.txt", text)), 1);
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(data.m_stepCount, 2);
    EXPECT_EQ(data.m_steps[0].m_stepNumber, 0);
    EXPECT_EQ(data.m_steps[1].m_stepNumber, 5);
    ASSERT_EQ(data.m_componentCount, 4);
    EXPECT_EQ(data.m_components[1].m_name, "HEAT-elem-2");
    EXPECT_EQ(data.m_components[1].m_code, 132);
    EXPECT_DOUBLE_EQ(data.GetValue(1, 0, 1), 3.0);
    EXPECT_EQ(data.m_components[3].m_stepNumber, 5);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 5, 3), 6.0);
}

TEST(NUBRAPostReader, RecordsAcrossBlockEdgesReadAsWholeLines) {
    // Records on their line, CR LF ends, comment lines inside the section, a record running
    // over onto the next line and an id behind a blank line: read the same whether a line lies
    // inside one block or across several. Messages count comment lines too.
    const std::string text = "* comment\nSTEP\n1 0.0 s\nSTRE\n1 1.0 2.0\r\n* inside\n2 3.0\n4.0\n\n3 5.0, 6.0\r\n"
                             "4\n7.0 8.0\n6 9.5 1.5\n-1\n";
    const std::string broken = "STEP\n1 0.0\nSTRE\n1 1.0\n* note\n2 3.0\n4 1x\n-1\n";
    TestPostMesh mesh = TestPostMesh::Gapped();
    for (std::size_t blockSize : {std::size_t(1) << 20, std::size_t(3), std::size_t(8)}) {
        SCOPED_TRACE(blockSize);
        platform::RecordingPlatform rec;
        CPostData data;
        data.SetMesh(mesh.View());
        {
            UniqueFile f = OpenRead(WriteTemp("magnetic_edges", text));
            parsers::CNUBRAPostReader reader;
            reader.m_blockSize = blockSize;
            ASSERT_EQ(reader.ReadPostData(&data, f.get(), "magnetic_edges"), 1);
        }
        EXPECT_TRUE(rec.messages.empty());
        ASSERT_EQ(data.m_componentCount, 2);
        const float expected[2][5] = {{1.0f, 3.0f, 5.0f, 7.0f, 9.5f}, {2.0f, 4.0f, 6.0f, 8.0f, 1.5f}};
        const int ids[5] = {1, 2, 3, 4, 6};
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(data.GetValue(ids[i], 1, c), expected[c][i]) << "component " << c << " id " << ids[i];
        // node 2 lies in materials 2 and 1, and widens 1 only, which comes first in the list
        EXPECT_EQ(data.m_components[1].m_propertyRanges[0].m_max, 4.0f);
        EXPECT_EQ(data.m_components[1].m_propertyRanges[0].m_min, 2.0f);
        EXPECT_EQ(data.m_components[0].m_propertyRanges[1].m_max, 5.0f);
        EXPECT_EQ(data.m_components[0].m_max, 9.5f);

        UniqueFile f = OpenRead(WriteTemp("magnetic_edges_broken", broken));
        parsers::CNUBRAPostReader reader;
        reader.m_blockSize = blockSize;
        EXPECT_EQ(reader.ReadPostData(&data, f.get(), "magnetic_edges_broken"), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                   "Error reading post data file: Value out of range or not a number at line no: 7"});
    }
}

TEST(NUBRAPostReader, ARecordShortOfAValueIsRefusedNotShifted) {
    TestPostMesh mesh = TestPostMesh::Simple(12, 12);
    platform::RecordingPlatform rec;
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, ResultFixture("damaged/post_small.nbl")), 1) << rec.LastText();
    ASSERT_EQ(data.m_componentCount, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(data.GetValue(6, 1, 1)), 0.25f);
    // node 6's record lacks its second value: node 7's id must not become its |B|
    EXPECT_EQ(ReadNubra(data, ResultFixture("damaged/post_small_value_missing.nbl")), 0);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                               "Error reading post data file: The record at line no: 10 does not hold the 4 values of its section."});
    EXPECT_EQ(data.m_componentCount, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(data.GetValue(6, 1, 3)), 0.5722762f);
}

TEST(IDEASPostReader, ReadsNodeAndElementDatasets) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadIdeas(data, ResultFixture("magnetic.unv")), 1);
    EXPECT_TRUE(rec.messages.empty());
    // The first node dataset and the first element dataset share step 1.
    ASSERT_EQ(data.m_stepCount, 1);
    EXPECT_DOUBLE_EQ(data.m_steps[0].m_time, 0.25);
    EXPECT_EQ(data.m_steps[0].m_label, "  2.50000000E-01 node step one");
    ASSERT_EQ(data.m_componentCount, 9);
    EXPECT_EQ(Component(data, "BMAG-node-5", 1).m_code, 60035);
    EXPECT_EQ(Component(data, "BMAG-elem-4", 1).m_code, 34);
    EXPECT_DOUBLE_EQ(data.GetValue(4, 1, IndexOf(data, "BMAG-node-5", 1)), -5.0);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 1, IndexOf(data, "BMAG-elem-3", 1)), 0.125);
    const auto& e4 = Component(data, "BMAG-elem-4", 1);
    EXPECT_EQ(e4.m_max, 10.0f);
    EXPECT_EQ(e4.m_propertyRanges[1].m_min, 1.0f); // elements 2 and 3 are material 2
    EXPECT_EQ(data.m_hasDisplacement, 0);
}

TEST(IDEASPostReader, Dataset2414GivesThreeDisplacementsAndBrokenFilesKeepResults) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadIdeas(data, ResultFixture("disp.unv")), 1);
    ASSERT_EQ(data.m_componentCount, 3);
    EXPECT_EQ(data.m_components[2].m_name, "DISP-node-3");
    EXPECT_EQ(data.m_components[2].m_code, 103);
    EXPECT_EQ(data.m_hasDisplacement, 1);
    EXPECT_EQ(data.m_steps[0].m_label, "disp step label");
    EXPECT_DOUBLE_EQ(data.m_steps[0].m_time, 1.5);
    EXPECT_NEAR(data.GetValue(6, 1, 1), 0.5, 1e-7);

    // An id outside the mesh, a value that is none or missing.
    const std::pair<std::string, std::string> broken[] = {
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         9\n  1.00000E+00\n        -1\n",
         "Error reading post data file: Post data array overflow."},
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         1\n          inf\n        -1\n",
         "Error reading post data file: Value out of range or not a number at line no: 12"},
        // ids are whole numbers, and a value the line leaves out is missing, not 0
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n        4x\n  1.00000E+00  2.00000E+00  3.00000E+00\n        -1\n",
         "Error reading post data file: Id not a whole number at line no: 11"},
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         1\n  1.00000E+00               3.00000E+00\n        -1\n",
         "Error reading post data file: Value missing at line no: 12"},
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         1\n  1.00000E+00  2.00000E+00\n        -1\n",
         "Error reading post data file: Value missing at line no: 12"},
    };
    for (const auto& [text, message] : broken) {
        rec.messages.clear();
        EXPECT_EQ(ReadIdeas(data, WriteTemp("magnetic.unv", text)), 0);
        EXPECT_EQ(rec.LastText(), message);
        EXPECT_EQ(data.m_componentCount, 3);
        EXPECT_EQ(data.m_stepCount, 1);
    }
}

TEST(FEMAPPostReader, ReadsOutputSetsAndBothVectorLayouts) {
    platform::RecordingPlatform rec;
    TestPostMesh mesh = TestPostMesh::Gapped();
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadFemap(data, ResultFixture("femap_post.neu")), 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_DOUBLE_EQ(data.m_femapVersion, 4.41);
    ASSERT_EQ(data.m_stepCount, 1);
    EXPECT_EQ(data.m_steps[0].m_label, "Load case one");
    EXPECT_DOUBLE_EQ(data.m_steps[0].m_time, 0.5);
    ASSERT_EQ(data.m_componentCount, 3);

    const auto& elem = data.m_components[0];
    EXPECT_EQ(elem.m_location, 1);
    EXPECT_EQ(elem.m_code, 60031);
    EXPECT_EQ(elem.m_name, "Element");
    EXPECT_DOUBLE_EQ(data.GetValue(3, 1, 0), -3.0);
    EXPECT_EQ(elem.m_min, -3.0f);

    const auto& node = data.m_components[1];
    EXPECT_EQ(node.m_location, 0);
    EXPECT_EQ(node.m_code, 31);
    EXPECT_EQ(node.m_name, "NodeFieldWithAVeryL");
    EXPECT_NEAR(data.GetValue(4, 1, 1), 0.4, 1e-7);

    EXPECT_EQ(data.m_components[2].m_code, 101);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 1, 2), 0.25);
    EXPECT_EQ(data.m_hasDisplacement, 1);
}

TEST(FEMAPPostReader, RefusedFilesKeepEarlierResults) {
    TestPostMesh mesh = TestPostMesh::Gapped();
    const std::pair<std::string, std::string> broken[] = {
        {"   -1\n   200\n", "Wrong data file or invalid FEMAP version"},
        {"   -1\n   100\ntitle\n0.5,\n   -1\n", "Wrong data file or invalid FEMAP version"},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n9,1.0,\n-1,0.\n   -1\n",
         "Error reading post data file: Post data array overflow"},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1e400,\n-1,0.\n   -1\n",
         "Error reading post data file: Value out of range or not a number at line no: 24"},
        // ids are whole numbers: "x", "4x" and "6003x" are no ids
        {ReadFixtureText("damaged/femap_post_range_x.neu"), "Error reading post data file: Id not a whole number at line no: 24"},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n4x,1.0,\n-1,0.\n   -1\n",
         "Error reading post data file: Id not a whole number at line no: 24"},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1,6003x,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
         "Error reading post data file: Id not a whole number at line no: 17"},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n  1051\n1,31,1,\nB\n1\n2\n3\n4\n5\n3,1,1.0,\n-1,0,0.\n   -1\n",
         "Error reading post data file: The id range at line no: 24 ends before it begins."},
        {"   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,2.0,\n-1,0.\n   -1\n",
         "Error reading post data file: The record at line no: 24 does not hold the 1 value of its section."},
    };
    for (const auto& [text, message] : broken) {
        SCOPED_TRACE(message);
        platform::RecordingPlatform rec;
        CPostData data;
        data.SetMesh(mesh.View());
        ASSERT_EQ(ReadFemap(data, ResultFixture("femap_post.neu")), 1);
        EXPECT_EQ(ReadFemap(data, WriteTemp("broken.neu", text)), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(data.m_componentCount, 3);
        EXPECT_DOUBLE_EQ(data.m_femapVersion, 4.41);
    }
}

TEST(NUBRAPostReader, DamagedLinesAreRefusedWithTheirLine) {
    const std::string step1 = "STEP\n1 0.0 first\nSTRE\n1 1.0 2.0\n";
    const std::string rest = "3 5.0 6.0\n-1\nSTEP\n2 0.5 second\nEVAL\n1 1.0\n-1\n";
    const std::string good = step1 + "2 3.0 4.0\n" + rest;
    {
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, ReadNubra, "magnetic", good), 1) << rec.LastText();
        EXPECT_EQ(data.m_stepCount, 2);
    }
    ExpectRefused(ReadNubra, "magnetic",
                  {
                      // the reproducer: step 2's line without its number would merge the steps
                      {ReadFixtureText("damaged/post_nubra_step_number_missing.nbl"),
                       "The step line at line no: 10 does not begin with its step number."},
                      {step1 + "2 3.0 4.0 9.0\n" + rest, "The record at line no: 5 does not hold the 2 values of its section."},
                      {step1 + "2 3.0\n" + rest, "The record at line no: 5 does not hold the 2 values of its section."},
                      {step1 + "2 3.0 4.0\n2 3.0 4.0\n" + rest, "Id 2 is given twice in its section at line no: 6"},
                      {step1 + "2 3.0 4.0\n3 5.0 6.0\nSTEP\n2 0.5 second\nEVAL\n1 1.0\n-1\n", "Id not a whole number at line no: 7"},
                      {"1 0.0 first\nSTRE\n1 1.0 2.0\n-1\n", "A line of values outside any section at line no: 1"},
                      {"STEP\n1 0.0 first\nSTRF\n1 1.0 2.0\n-1\n", "A line of values outside any section at line no: 4"},
                      {step1 + "2 3.0 4.0\n3 5.0 6.0\n-1\nSTEQ\n2 0.5 second\nEVAL\n1 1.0\n-1\n",
                       "A line of values outside any section at line no: 9"},
                      {"STEP\n1\nSTRE\n1 1.0\n-1\n", "The step line at line no: 2 holds no time behind its step number."},
                      {"STEP\n1 x\nSTRE\n1 1.0\n-1\n", "The step line at line no: 2 holds no time behind its step number."},
                  });
}

TEST(IDEASPostReader, DamagedLinesAreRefusedWithTheirLine) {
    std::string header = "    -1\n  2414\n         1\nDISP analysis\nline 3\nlabel\n";
    for (int i = 5; i <= 11; ++i)
        header += "line " + std::to_string(i) + "\n";
    const std::string time = "  1.50000000E+00 time line\n";
    const std::string r1 = "         1\n  1.00000E-01  2.00000E-01  3.00000E-01\n"; // lines 16 and 17
    const std::string r2 = "         2\n  4.00000E-01  5.00000E-01  6.00000E-01\n";
    const std::string end = "        -1\n";
    const std::string good = header + time + "line 13\n" + r1 + r2 + end;
    {
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, ReadIdeas, "disp.unv", good + good), 1) << rec.LastText();
        EXPECT_EQ(data.m_componentCount, 13);
    }
    const std::string h = header + time + "line 13\n";
    ExpectRefused(ReadIdeas, "disp.unv",
                  {
                      // the reproducer: an id of 1e400 would be read as 1
                      {ReadFixtureText("damaged/post_ideas_2414_id_1e400.unv"), "Id not a whole number at line no: 18"},
                      {h + "         1\n  1.00000E-01  2.00000E-01  3.00000E-01  4.00000E-01\n" + r2 + end,
                       "The record at line no: 17 holds more than the 3 values of its dataset."},
                      {h + "         1\n  1.00000E-01  2.00000E-01\n" + r2 + end, "Value missing at line no: 17"},
                      {h + r1 + r1 + r2 + end, "Id 1 is given twice in its section at line no: 18"},
                      {h + r1 + "  4.00000E-01  5.00000E-01  6.00000E-01\n" + end, "Id not a whole number at line no: 18"},
                      {h + r1 + "         3\n" + r2 + end, "Value missing at line no: 19"},
                      {h + "          \n  1.00000E-01  2.00000E-01  3.00000E-01\n" + end, "Id not a whole number at line no: 16"},
                      {header + "                 time line\nline 13\n" + r1 + end, "No time at line no: 14"},
                      {"    -l\n" + good.substr(7), "A dataset delimiter that is none at line no: 1"},
                      {"    -1\n  24l4\n" + good.substr(14), "A dataset number that is none at line no: 2"},
                      {good + "  2414\n", "A dataset delimiter that is none at line no: 21"},
                      // a delimiter given twice: the dataset behind it is no other dataset to pass over
                      {"    -1\n" + good, "A dataset number that is none at line no: 2"},
                      {good + "    -1\n" + good, "A dataset number that is none at line no: 22"},
                  });
}

TEST(FEMAPPostReader, DamagedLinesAreRefusedWithTheirLine) {
    const std::string head = "   -1\n   100\nt\n4.1,\n   -1\n";                                  // lines 1-5
    const std::string set = "   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n"; // lines 6-14
    const std::string vector = "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n";                  // lines 15-23
    const std::string good = head + set + vector + "1,1.0,\n2,2.0,\n-1,0.\n   -1\n";
    {
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, ReadFemap, "good.neu", good), 1) << rec.LastText();
        EXPECT_EQ(data.m_componentCount, 8);
    }
    const std::string runs = head + set + "   -1\n  1051\n1,31,1,\nB\n1\n2\n3\n4\n5\n";
    ExpectRefused(ReadFemap, "broken.neu",
                  {
                      {head + set + vector + "1,1.0,\n1,1.0,\n-1,0.\n   -1\n", "Id 1 is given twice in its section at line no: 25"},
                      {head + set + vector + "1,\n2,2.0,\n-1,0.\n   -1\n",
                       "The record at line no: 24 does not hold the 1 value of its section."},
                      // an id range one too long or too short for its values
                      {runs + "1,3,1.0,2.0\n-1,0,0.\n   -1\n", "The record at line no: 24 does not hold the 3 values of its section."},
                      {runs + "1,2,1.0,2.0,3.0\n-1,0,0.\n   -1\n", "The record at line no: 24 does not hold the 2 values of its section."},
                      {head + set + "   -1\n   45l\n", "Id not a whole number at line no: 16"},
                      {head + set + "   -l\n   451\n1,31,1,\n", "A block delimiter that is none at line no: 15"},
                      {head + set + "   -1\n   451\n2,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
                       "The vector at line no: 17 names output set 2, which the file does not give."},
                      {head + "   -1\n   450\n1,\nlabel\n0,0,\n\n0,0,0,\n<NULL>\n   -1\n", "No time at line no: 11"},
                      {head + "   -1\n   450\n\nlabel\n", "Id not a whole number at line no: 8"},
                      // the block number line lost: the vector line behind the delimiter is no number of a block to pass over
                      {head + set + "   -1\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
                       "A block number that is none at line no: 16"},
                  });
}

// Values as the solver and other programs print them, halfway cases between two floats
// included: each is stored as the float of the number written, whichever road reads it.
TEST(NUBRAPostReader, ValuesAreTheFloatsOfTheNumbersWritten) {
    std::mt19937_64 rng(7);
    const char* formats[] = {"%14.6e", "%13.5E", "%.9g", "%.3f", "%.17g", "%e", "%.8e", "%.6E"};
    const int records = 20000;
    std::string text = "STEP\n1 0.0 s\nSTRE\n";
    std::vector<std::string> written;
    for (int id = 1; id <= records; ++id) {
        double v = 0.0;
        switch (id % 3) {
        case 0: v = std::uniform_real_distribution<double>(-10, 10)(rng); break;
        case 1: v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), static_cast<int>(rng() % 200) - 100); break;
        default: { // halfway between two floats
            const float f = std::ldexp(std::uniform_real_distribution<float>(0.5f, 1.0f)(rng), static_cast<int>(rng() % 60) - 30);
            v = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2.0f * f))) / 2.0;
        }
        }
        char value[64];
        std::snprintf(value, sizeof value, formats[rng() % 8], v);
        written.push_back(value);
        text += std::to_string(id) + " " + value + "\n";
    }
    text += "-1\n";
    TestPostMesh mesh = TestPostMesh::Simple(records, 0);
    platform::RecordingPlatform rec;
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, WriteTemp("magnetic_floats", text)), 1) << rec.LastText();
    for (int id = 1; id <= records; ++id) {
        const float expected = static_cast<float>(std::strtod(written[static_cast<std::size_t>(id - 1)].c_str(), nullptr));
        const float read = data.m_components[0].m_values[static_cast<std::size_t>(id - 1)];
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << written[static_cast<std::size_t>(id - 1)];
    }
}

// A run that stopped inside a step leaves its post files cut there: the steps before it are read
// and added to the results, and one warning names the file and the step.
TEST(PostReaders, AFileCutInsideAStepKeepsTheStepsBeforeIt) {
    std::string ideasStep1 = "    -1\n  2414\n         1\nDISP analysis\nline 3\nlabel\n";
    for (int i = 5; i <= 11; ++i)
        ideasStep1 += "line " + std::to_string(i) + "\n";
    ideasStep1 += "  1.50000000E+00 time line\nline 13\n";
    const std::string ideasRecords = "         1\n  1.00000E-01  2.00000E-01  3.00000E-01\n";
    const std::string femapHead = "   -1\n   100\nt\n4.1,\n   -1\n";
    auto femapSet = [](int set) {
        return "   -1\n   450\n" + std::to_string(set) + ",\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n   -1\n   451\n" +
               std::to_string(set) + ",31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n";
    };
    struct Case {
        PostRead read;
        std::string name;
        std::string text;
        int steps;      // steps the file adds
        int components; // components the file adds
        std::string warning;
    };
    const Case cases[] = {
        {ReadNubra, "magnetic_cut", "STEP\n7 0.0 a\nSTRE\n1 1.0\n2 2.0\n-1\nSTEP\n8 0.5 b\nEVAL\n1 3.0\n-1\nSTRE\n1 3.0\n", 1, 1,
         "The post file 'magnetic_cut' ends inside step 8: the steps before it are read."},
        {ReadNubra, "magnetic_cut", "STEP\n7 0.0 a\nSTRE\n1 1.0 2.0\n2 2.0\n", 0, 0,
         "The post file 'magnetic_cut' ends inside step 7: the steps before it are read."},
        {ReadNubra, "magnetic_cut", "STEP\n", 0, 0, "The post file 'magnetic_cut' ends inside a step: the steps before it are read."},
        // its step 1 is the results' step 1 already there
        {ReadIdeas, "disp.unv", ideasStep1 + ideasRecords + "        -1\n" + ideasStep1 + ideasRecords, 0, 3,
         "The post file 'disp.unv' ends inside step 2: the steps before it are read."},
        // a value line cut in the middle
        {ReadIdeas, "disp.unv", ideasStep1 + ideasRecords + "        -1\n" + ideasStep1 + "         1\n  1.00000E-01  2.0", 0, 3,
         "The post file 'disp.unv' ends inside step 2: the steps before it are read."},
        {ReadIdeas, "disp.unv", "    -1\n    55\nNODE\nx\n", 0, 0, "The post file 'disp.unv' ends inside step 1: the steps before it are read."},
        {ReadFemap, "cut.neu", femapHead + femapSet(7) + "-1,0.\n   -1\n" + femapSet(8), 1, 1,
         "The post file ends inside step 8: the steps before it are read."},
        {ReadFemap, "cut.neu", femapHead + "   -1\n   450\n8,\nlabel\n", 0, 0, "The post file ends inside step 8: the steps before it are read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, c.read, c.name, c.text), 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.warning});
        EXPECT_EQ(data.m_stepCount, 2 + c.steps);
        EXPECT_EQ(data.m_componentCount, 7 + c.components);
        EXPECT_DOUBLE_EQ(data.GetValue(4, 2, IndexOf(data, "BMAG-node-1", 2)), 12.0);
    }
}

// Every kind code of a post file reads to its kind: each NUBRA kind (by the file's base name)
// and location gives its six components their own names and codes, and each FEMAP vector id
// its location and, for 101 to 104 alone, the displacement mark.
TEST(PostReaders, EveryKindCodeReadsToItsKind) {
    platform::RecordingPlatform rec;
    struct Kind {
        const char* fileName;
        const char* prefix;
        int base; // element codes base + column; node codes 60000 + base + column
    };
    const Kind kinds[] = {{"current", "CURR", 10},  {"magnetic", "BMAG", 30},      {"force_j_b", "LFOR", 60},
                          {"force", "NFOR", 80},    {"disp", "DISP", 100},         {"heat", "HEAT", 130},
                          {"magnetization", "MAGN", 50}, {"iron_loss", "LOSS", 190}};
    for (const Kind& k : kinds) {
        const bool disp = std::strcmp(k.prefix, "DISP") == 0;
        for (int location : {0, 1}) {
            if (disp && location == 1)
                continue;
            SCOPED_TRACE(std::string(k.fileName) + (location ? " element" : " node") + " values");
            const char* section = disp ? "DISP" : location ? "EVAL" : "STRE";
            const std::string path = WriteTemp(std::string(k.fileName) + ".nbl",
                                               std::string("STEP\n    1   0.5\n") + section +
                                                   "\n    1  1.0  2.0  3.0  4.0  5.0  6.0\n   -1\n");
            TestPostMesh mesh = TestPostMesh::Simple(2, 2);
            CPostData data;
            data.SetMesh(mesh.View());
            ASSERT_EQ(ReadNubra(data, path), 1) << rec.LastText();
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
            ASSERT_EQ(data.m_componentCount, 6);
            for (int j = 0; j < 6; ++j) {
                const auto& c = data.m_components[size_t(j)];
                const int code = disp ? 101 + j : (location ? 0 : 60000) + k.base + j + 1;
                EXPECT_EQ(c.m_code, code) << j;
                EXPECT_EQ(c.m_location, location) << j;
                EXPECT_EQ(c.m_name, std::string(k.prefix) + (location ? "-elem-" : "-node-") + std::to_string(j + 1));
                EXPECT_DOUBLE_EQ(data.GetValue(1, 1, j), 1.0 + j);
            }
            EXPECT_EQ(data.m_hasDisplacement, disp ? 1 : 0);
        }
    }

    for (int vector : {31, 60031, 99, 100, 101, 102, 103, 104, 105, 106, 60101}) {
        SCOPED_TRACE("FEMAP vector " + std::to_string(vector));
        const std::string path =
            WriteTemp("kinds.neu", "   -1\n   100\n<NULL>\n4.41,\n   -1\n   -1\n   450\n1,\nLoad case one\n0,0,\n0.5,\n"
                                   "0,0,0,\n<NULL>\n   -1\n   -1\n   451\n1," +
                                       std::to_string(vector) +
                                       ",1,\nVector\nx\nx\nx\nx\nx\n1,0.5,\n2,0.25,\n-1,0.,\n   -1\n");
        TestPostMesh mesh = TestPostMesh::Simple(2, 2);
        CPostData data;
        data.SetMesh(mesh.View());
        ASSERT_EQ(ReadFemap(data, path), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        ASSERT_EQ(data.m_componentCount, 1);
        EXPECT_EQ(data.m_components[0].m_code, vector);
        EXPECT_EQ(data.m_components[0].m_location, vector > 60000 ? 1 : 0);
        EXPECT_EQ(data.m_hasDisplacement, vector >= 101 && vector <= 104 ? 1 : 0);
        EXPECT_DOUBLE_EQ(data.GetValue(2, 1, 0), 0.25);
    }
}
