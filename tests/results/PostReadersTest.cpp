/*
 * Checks three post file readers end to end: a test writes or picks a small file, reads it into a
 * CPostData that has been given a mesh, and compares steps, components, single values and the
 * exact message text. The readers are not handed the RecordingPlatform, yet their messages land in
 * it, so a test creates it before the read. Two table-driven helpers first load Magnetic.nbl, then
 * read a damaged file on top: a refused file must change nothing, while a tolerated one adds its
 * results and raises one warning. Expected line numbers count from 1 and depend on the literal
 * texts.
 */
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

// Returns the reader's result, 1 for a file taken and 0 for one refused. The reader lives for one
// call, so nothing it remembers can pass from one file to the next; what accumulates sits in
// `data`. The path goes in beside the open handle because the reader takes the kind of result from
// the file name and quotes the path in its messages.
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
    return reader.ReadPostData(&data, f.get(), path);
}

// Searches in storage order and returns the first match, so after the same file has been read
// twice it finds the older of the two equal components. A miss is recorded as a non-fatal failure
// and a shared empty component is returned, which lets the calling test run on to its other
// checks.
const postProcessor::CPostComponentData& Component(const CPostData& data, const std::string& name, int step) {
    for (const auto& c : data.m_components)
        if (c.m_name == name && c.m_stepNumber == step)
            return c;
    ADD_FAILURE() << "no component " << name << " of step " << step;
    static postProcessor::CPostComponentData none;
    return none;
}

// Turns the reference into a position by subtracting the start of m_components, which has a
// meaning only when the component was found. GetValue wants this position as its third argument.
int IndexOf(const CPostData& data, const std::string& name, int step) {
    return static_cast<int>(&Component(data, name, step) - data.m_components.data());
}

// Binary mode keeps CR LF pairs and column positions as they are on disk, so a fixture can be
// edited in memory and written back with nothing else altered.
std::string ReadFixtureText(const std::string& name) {
    std::ifstream in(ResultFixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same name gives the same path throughout the process, so a test can call this again to spell
// the path that a message must contain. Creating a directory that exists already is no error.
std::string TempPath(const std::string& name) {
    // One folder per process: ctest runs the cases of this file side by side, and a shared name
    // let one case read the file another was writing.
    const auto dir = std::filesystem::temp_directory_path() / ("tolv-results-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The stream is a temporary that is destroyed at the end of its statement, so the text is flushed
// and the file closed before the path is returned and a reader opens it. An earlier file of that
// name is overwritten, which lets table cases share one name.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The message of a refused post file after its path: the line, what stood there, the reason.
std::string At(int line, const std::string& stood, const std::string& reason) {
    // With an empty `stood` the quoted line is left out altogether instead of appearing as a pair
    // of quotes. At(4, "0 1.0", "Post data array overflow.") gives the line number 4, then "0 1.0"
    // in quotes on a line of its own, then the reason.
    return " at line no: " + std::to_string(line) + (stood.empty() ? std::string() : "\n\"" + stood + "\"") + "\n" + reason;
}

// The one warning of a post file read otherwise than it stands: each note "line N: "stood": read".
std::string Told(const std::string& path, const std::vector<std::string>& notes) {
    // The heading ends in a line break and each note begins with one, so an empty line parts the
    // heading from the first note and the text ends without a break. One note says "1 place", two
    // say "2 places".
    std::string text = "The post file '" + path + "' was read otherwise than it stands in " +
                       (notes.size() == 1 ? std::string("1 place:\n") : std::to_string(notes.size()) + " places:\n");
    for (const std::string& note : notes)
        text += "\n" + note;
    return text;
}

} // namespace

// The kind hangs on the base name: both slash styles end a directory, a dot inside a directory
// name does no harm, and extensions are ignored even when there are two. Names that match nothing
// give kind 0.
TEST(PostComponentTable, KindFromTheFileNameAndTableEntries) {
    struct Case {
        const char* path;
        int kind;
        int ideasKind;
    };
    // The two classifiers part ways on two entries: "surface_force.unv" is 0 for the first and 3
    // for the second, which finds "force" further inside the name, and "iron_loss.csv" is 7 for
    // the first and 0 for the second.
    for (Case c : {Case{"/tmp/run/Magnetic.nbl", 1, 1}, Case{"C:\\run\\force_J_B", 2, 2}, Case{"force", 3, 3},
                   Case{"surface_force.unv", 0, 3}, Case{"electric", 0, 0}, Case{"iron_loss.csv", 7, 0},
                   Case{"magnetization.x.y", 6, 6}, Case{"dir.d/heat", 5, 5}, Case{"disp", 4, 4}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(postProcessor::ClassifyPostFileName(c.path), c.kind);
        EXPECT_EQ(postProcessor::ClassifyIdeasPostFileName(c.path), c.ideasKind);
    }
    // The tables hold twelve entries per kind, six node columns and then six element columns, so
    // an index is kind * 12, plus 6 for elements, plus the column from 0. Kind 1, element, column
    // 3 is 12 + 6 + 3 = 21, which is BMAG-elem-4 with code 34. Node codes lie 60000 higher, except
    // for kind 4, whose node and element entries share 103.
    EXPECT_STREQ(postProcessor::PostComponentNames[3 * 12 + 0], "NFOR-node-1");
    EXPECT_EQ(postProcessor::PostComponentCodes[3 * 12 + 3], 60084);
    EXPECT_STREQ(postProcessor::PostComponentNames[1 * 12 + 6 + 3], "BMAG-elem-4");
    EXPECT_EQ(postProcessor::PostComponentCodes[1 * 12 + 6 + 3], 34);
    EXPECT_EQ(postProcessor::PostComponentCodes[4 * 12 + 2], 103);
    EXPECT_EQ(postProcessor::PostComponentCodes[4 * 12 + 6 + 2], 103);
    EXPECT_EQ(postProcessor::PostComponentCodes[7 * 12 + 6 + 5], 196);
}

// Node and element sections become separate components, one for each value column, and the two
// steps together give seven. Ids stand for mesh ids and not for positions, which is why a mesh
// with gaps in its numbering is used.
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
    // The fixture writes this time as 1.0D-2, with a D for the exponent, and it must still read as
    // 0.01 and not stop at 1.0.
    EXPECT_DOUBLE_EQ(data.m_steps[1].m_time, 0.01);
    ASSERT_EQ(data.m_componentCount, 7);

    const auto& e1 = Component(data, "BMAG-elem-1", 1);
    EXPECT_EQ(e1.m_code, 31);
    EXPECT_EQ(e1.m_location, 1);
    EXPECT_EQ(Component(data, "BMAG-elem-4", 1).m_code, 34);
    // GetValue takes the mesh id, the step number and the component's index, in that order. The
    // tolerance is there because values are stored as float, and 0.15 has no exact float, while
    // whole numbers such as 31.0 can be compared exactly.
    EXPECT_NEAR(data.GetValue(2, 1, IndexOf(data, "BMAG-elem-1", 1)), 0.15, 1e-7);
    EXPECT_EQ(e1.m_max, 1.0f);
    EXPECT_EQ(e1.m_min, -2.0f);
    // Element 1 is material 1, elements 2 and 3 material 2.
    EXPECT_EQ(e1.m_propertyRanges[0].m_max, 1.0f);
    // Ranges are kept per material besides the overall one. Element 2 holds 0.15 and the minimum
    // of -2.0 belongs to element 3, so material 2 runs from -2.0 to 0.15 while the overall range
    // reaches up to element 1's 1.0.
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

// Results of several files pile up in one CPostData: two steps and seven components from the first
// file, then one step and three components from the second, giving 3 and 10. The displacement
// mark, 0 after the first file alone, turns to 1 with the second.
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
    // Steps are matched by number but components are not matched at all, so ten become thirteen
    // and two sets of the same names stand side by side.
    EXPECT_EQ(data.m_componentCount, 13);
}

// A refused file leaves the results read before as they were (Magnetic.nbl: steps 1 and 2, seven
// components, the render choice), with one message and no progress bar left behind.
struct DamagedPostCase {
    // The whole content of the damaged file; line numbers in the message count from its first
    // line.
    std::string text;
    std::string message; // after "Error reading post data file '<path>'"
};

using PostRead = int (*)(CPostData&, const std::string&);

// Reads Magnetic.nbl into `data` on the mesh of post_mesh.nbl, then `text` as a file `name`.
int ReadAfterMagnetic(CPostData& data, PostRead read, const std::string& name, const std::string& text) {
    // Static, so the mesh behind the view is still there when the caller goes on using `data`
    // after this function has returned.
    static const TestPostMesh mesh = TestPostMesh::Gapped();
    data.SetMesh(mesh.View());
    EXPECT_EQ(ReadNubra(data, ResultFixture("Magnetic.nbl")), 1);
    // Set by hand after the good read, so that a refused file which reset the render choice on its
    // way would be noticed by the caller.
    data.m_contourComponent = 3;
    return read(data, WriteTemp(name, text));
}

// Each case gets its own recorder and its own results, so one case cannot hide or cause the
// failure of another. The path in the expected message is rebuilt from `name`, which must
// therefore be the name the text was written under.
void ExpectRefused(PostRead read, const std::string& name, const std::vector<DamagedPostCase>& cases) {
    for (const DamagedPostCase& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, read, name, c.text), 0);
        // The complete list is compared, not just the last text, so a second message for the same
        // file fails the case too.
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading post data file '" + TempPath(name) + "'" + c.message});
        EXPECT_EQ(data.m_stepCount, 2);
        EXPECT_EQ(data.m_componentCount, 7);
        EXPECT_EQ(data.m_contourComponent, 3);
        EXPECT_DOUBLE_EQ(data.GetValue(4, 2, IndexOf(data, "BMAG-node-1", 2)), 12.0);
        EXPECT_FALSE(rec.progressActive);
    }
}

TEST(NUBRAPostReader, BrokenFilesReportAndLeaveEarlierResults) {
    // The first three cases cover ids the mesh does not hold: 0 lies below the range, node 7 above
    // it, and node 5 falls in the gap, as the nodes are 1, 2, 3, 4 and 6. The fourth gives seven
    // values to a table of six columns. 1e39 is a fine double but lies above the largest float,
    // about 3.4e38. The first record of a section fixes the number of values, and later records
    // are measured against it: "1 1.0 2.0" makes it 2, so "2 3.0" is refused.
    ExpectRefused(ReadNubra, "magnetic_broken",
                  {
                      {"STEP\n1 0.0\nEVAL\n0 1.0\n-1\n", At(4, "0 1.0", "Post data array overflow.")},
                      {"STEP\n1 0.0\nSTRE\n7 1.0\n-1\n", At(4, "7 1.0", "Post data array overflow.")},
                      {"STEP\n1 0.0\nSTRE\n5 1.0\n-1\n", At(4, "5 1.0", "Post data array overflow.")},
                      {"STEP\n1 0.0\nSTRE\n1 1 2 3 4 5 6 7\n-1\n",
                       At(4, "1 1 2 3 4 5 6 7", "More values per record than the component table holds.")},
                      // Values that are no numbers or beyond float are refused with their line.
                      {"STEP\n1 0.0\nSTRE\n1 nan\n-1\n", At(4, "1 nan", "Value out of range or not a number.")},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2 1x\n-1\n", At(5, "2 1x", "Value out of range or not a number.")},
                      {"STEP\n1 0.0\nSTRE\n1 1e39\n-1\n", At(4, "1 1e39", "Value out of range or not a number.")},
                      // A record ends with its line: one short of a value takes the next record's id in its
                      // place, and a first record short of one would drop a component.
                      {"STEP\n1 0.0\nSTRE\n1 1.0 2.0\n2 3.0\n3 4.0 5.0\n-1\n",
                       At(5, "2 3.0", "The record does not hold the 2 values of its section.")},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2 3.0 4.0\n-1\n", At(5, "2 3.0 4.0", "The record does not hold the 1 value of its section.")},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n2x 3.0\n-1\n", At(5, "2x 3.0", "Id not a whole number.")},
                      {"STEP\n1 0.0\nSTRE\n1 1.0\n-1 2.0\n2 3.0\n-1\n", At(5, "-1 2.0", "The end record holds more than its id.")},
                  });
}

// The file name begins with "heat" and so decides the component names, whatever its extension. The
// section ahead of the first STEP still needs a step to belong to.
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
    // Two columns of the EVAL section and one column from each of the two STRE sections make four.
    // Both STRE sections belong to step 5 but stay separate components, so node 2's 6.0 is looked
    // up in index 3.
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
    // The first size takes the whole text in one block. With 3 and 8 bytes, lines, numbers and CR
    // LF pairs are cut at changing places, so the code that joins the pieces of a line has to run;
    // the results may not differ.
    for (std::size_t blockSize : {std::size_t(1) << 20, std::size_t(3), std::size_t(8)}) {
        SCOPED_TRACE(blockSize);
        platform::RecordingPlatform rec;
        CPostData data;
        data.SetMesh(mesh.View());
        {
            // The inner scope closes the file and ends this reader before the broken text is read
            // with a new one. The block size has to be set between constructing the reader and
            // reading, which is why ReadNubra is not used here.
            UniqueFile f = OpenRead(WriteTemp("magnetic_edges", text));
            parsers::CNUBRAPostReader reader;
            reader.m_blockSize = blockSize;
            // The bare name is passed and not the temporary path: the reader gets its data from
            // the handle and uses this text for the kind and for messages, so the error expected
            // below quotes the bare name as well.
            ASSERT_EQ(reader.ReadPostData(&data, f.get(), "magnetic_edges"), 1);
        }
        EXPECT_TRUE(rec.messages.empty());
        ASSERT_EQ(data.m_componentCount, 2);
        // One row per component and one column per id. The ids jump from 4 to 6 because the mesh
        // has no node 5. The values are exact in binary, so plain equality is right.
        const float expected[2][5] = {{1.0f, 3.0f, 5.0f, 7.0f, 9.5f}, {2.0f, 4.0f, 6.0f, 8.0f, 1.5f}};
        const int ids[5] = {1, 2, 3, 4, 6};
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(data.GetValue(ids[i], 1, c), expected[c][i]) << "component " << c << " id " << ids[i];
        // node 2 lies in materials 2 and 1, and widens 1 only, which comes first in the list
        EXPECT_EQ(data.m_components[1].m_propertyRanges[0].m_max, 4.0f);
        // The second component holds 2, 4, 6, 8 and 1.5 for nodes 1, 2, 3, 4 and 6. A range of 2
        // to 4 shows that this material takes in nodes 1 and 2 and leaves the other three out. In
        // the first component the other material stops at node 3's 5.0, although the overall
        // maximum is node 6's 9.5.
        EXPECT_EQ(data.m_components[1].m_propertyRanges[0].m_min, 2.0f);
        EXPECT_EQ(data.m_components[0].m_propertyRanges[1].m_max, 5.0f);
        EXPECT_EQ(data.m_components[0].m_max, 9.5f);

        UniqueFile f = OpenRead(WriteTemp("magnetic_edges_broken", broken));
        parsers::CNUBRAPostReader reader;
        reader.m_blockSize = blockSize;
        EXPECT_EQ(reader.ReadPostData(&data, f.get(), "magnetic_edges_broken"), 0);
        // The recorder still holds nothing from the good read above, so a list of exactly one
        // message also proves that a bad value is reported once for each block size.
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading post data file 'magnetic_edges_broken'" +
                                                        At(7, "4 1x", "Value out of range or not a number.")});
    }
}

// Uses a pair of fixtures, the second lacking one value in one record. The good file goes first,
// which gives the refused one something it could spoil.
TEST(NUBRAPostReader, ARecordShortOfAValueIsRefusedNotShifted) {
    TestPostMesh mesh = TestPostMesh::Simple(12, 12);
    platform::RecordingPlatform rec;
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, ResultFixture("damaged/post_small.nbl")), 1) << rec.LastText();
    ASSERT_EQ(data.m_componentCount, 4);
    // Component index 1 is the second column, the very value that the damaged fixture leaves out
    // of node 6's record.
    EXPECT_FLOAT_EQ(static_cast<float>(data.GetValue(6, 1, 1)), 0.25f);
    // node 6's record lacks its second value: node 7's id must not become its |B|
    EXPECT_EQ(ReadNubra(data, ResultFixture("damaged/post_small_value_missing.nbl")), 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    // Four values are due and three stand there. Read on without a line check, 0.45 would slide
    // into the second column, 0.5722762 into the third, and the next line's id 7 into the fourth.
    // The quoted line keeps its leading blanks.
    EXPECT_EQ(rec.LastText(), "Error reading post data file '" + ResultFixture("damaged/post_small_value_missing.nbl") + "'" +
                                  At(10, "       6  -2.500000e-01   4.500000e-01   5.722762e-01",
                                     "The record does not hold the 4 values of its section."));
    EXPECT_EQ(data.m_componentCount, 4);
    // The fourth column of node 6 from the good file, unchanged after the refusal.
    EXPECT_FLOAT_EQ(static_cast<float>(data.GetValue(6, 1, 3)), 0.5722762f);
}

// Covers a file with both node and element datasets, and then how the word on the deciding line
// steers the numbering of steps. Here the label is the complete time line, with the time itself
// still in front.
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

    // The deciding line's name numbers the dataset among the element or the node steps: an
    // element dataset joins the node step before it, a node dataset opens the next step.
    struct Name {
        const char* word;
        int steps;
    };
    const std::string fixture = ReadFixtureText("magnetic.unv");
    // Node and element datasets are counted separately, so a dataset taken as element is the first
    // of its sort and falls on step 1, while one taken as node is the second and becomes step 2.
    // HEAT counts as element; "x", a word with no meaning to the reader, counts as node.
    for (const Name& n : {Name{"ELEM", 1}, Name{"HEAT", 1}, Name{"NODE", 2}, Name{"DISP", 2}, Name{"x", 2}}) {
        SCOPED_TRACE(n.word);
        const std::size_t at = fixture.find("ELEM magnetic");
        // Must be fatal: with npos the replace below would throw instead of reporting that the
        // fixture no longer holds the expected line.
        ASSERT_NE(at, std::string::npos);
        std::string text = fixture;
        // Swaps the four letters of ELEM for a word that may be shorter, and leaves the rest of
        // the file as it is. The file is written under the fixture's own name, since the name
        // takes part in choosing the kind.
        text.replace(at, 4, n.word);
        CPostData named;
        named.SetMesh(mesh.View());
        ASSERT_EQ(ReadIdeas(named, WriteTemp("magnetic.unv", text)), 1) << rec.LastText();
        EXPECT_EQ(named.m_stepCount, n.steps);
    }
}

// The good file is read once and its results serve as the earlier results for the three refused
// ones, which all go into the same `data`. In this dataset the label comes from a line of its own
// and not from the time line.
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

    // An id outside the mesh, a value that is none; ids are whole numbers.
    const std::string path = TempPath("magnetic.unv");
    const std::pair<std::string, std::string> broken[] = {
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         9\n  1.00000E+00\n        -1\n",
         At(11, "9", "Post data array overflow.")},
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n         1\n          inf\n        -1\n",
         At(12, "          inf", "Value out of range or not a number.")},
        {"    -1\n    55\nNODE\n2\n3\n4\n5\n6\n7\n  1.00000000E+00 t\n        4x\n  1.00000E+00  2.00000E+00  3.00000E+00\n        -1\n",
         At(11, "        4x", "Id not a whole number.")},
    };
    for (const auto& [text, message] : broken) {
        // One recorder serves all the cases, so the message of the case before is cleared first;
        // otherwise LastText could return an old text when a read reported nothing.
        rec.messages.clear();
        EXPECT_EQ(ReadIdeas(data, WriteTemp("magnetic.unv", text)), 0);
        EXPECT_EQ(rec.LastText(), "Error reading post data file '" + path + "'" + message);
        EXPECT_EQ(data.m_componentCount, 3);
        EXPECT_EQ(data.m_stepCount, 1);
    }
}

// One output set becomes one step, and its vectors become one component each, named by their
// titles and not from the kind table. The code is the vector id from the file.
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
    // The offset of 60000 marks element values here, the reverse of the NUBRA codes, where it
    // marks node values. The same number can therefore mean different locations, and m_location
    // has to be consulted.
    EXPECT_EQ(elem.m_code, 60031);
    EXPECT_EQ(elem.m_name, "Element");
    EXPECT_DOUBLE_EQ(data.GetValue(3, 1, 0), -3.0);
    EXPECT_EQ(elem.m_min, -3.0f);

    const auto& node = data.m_components[1];
    EXPECT_EQ(node.m_location, 0);
    EXPECT_EQ(node.m_code, 31);
    // The expected name is 19 characters long and breaks off inside a word.
    EXPECT_EQ(node.m_name, "NodeFieldWithAVeryL");
    EXPECT_NEAR(data.GetValue(4, 1, 1), 0.4, 1e-7);

    EXPECT_EQ(data.m_components[2].m_code, 101);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 1, 2), 0.25);
    EXPECT_EQ(data.m_hasDisplacement, 1);
}

TEST(FEMAPPostReader, RefusedFilesKeepEarlierResults) {
    TestPostMesh mesh = TestPostMesh::Gapped();
    const std::string path = TempPath("broken.neu");
    const std::string error = "Error reading post data file '" + path + "'";
    const std::string head = "   -1\n   100\nt\n4.1,\n   -1\n   -1\n   450\n1,\nlabel\n0,0,\n0.5,\n0,0,0,\n<NULL>\n   -1\n";
    // The first two files fail on the version block, before any data, and give a message without a
    // line. Later ones fail on the vector line or on a record. In "3,1,1.0," of block 1051 the
    // first two fields are the first and last id, so that range runs backwards. Texts must match
    // to the letter, and the overflow text here has no full stop at its end.
    const std::pair<std::string, std::string> broken[] = {
        {"   -1\n   200\n", "Wrong data file or invalid FEMAP version '" + path + "'"},
        {"   -1\n   100\ntitle\n0.5,\n   -1\n", "Wrong data file or invalid FEMAP version '" + path + "'"},
        {head + "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n9,1.0,\n-1,0.\n   -1\n", error + At(24, "9,1.0,", "Post data array overflow")},
        {head + "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1e400,\n-1,0.\n   -1\n",
         error + At(24, "1,1e400,", "Value out of range or not a number.")},
        // ids are whole numbers: "x", "4x" and "6003x" are no ids
        {ReadFixtureText("damaged/femap_post_range_x.neu"), error + At(24, "1,x,1.0,2.0,-3.0", "Id not a whole number.")},
        {head + "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n4x,1.0,\n-1,0.\n   -1\n", error + At(24, "4x,1.0,", "Id not a whole number.")},
        {head + "   -1\n   451\n1,6003x,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n", error + At(17, "1,6003x,1,", "Id not a whole number.")},
        {head + "   -1\n  1051\n1,31,1,\nB\n1\n2\n3\n4\n5\n3,1,1.0,\n-1,0,0.\n   -1\n",
         error + At(24, "3,1,1.0,", "The id range ends before it begins.")},
        {head + "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,2.0,\n-1,0.\n   -1\n",
         error + At(24, "1,1.0,2.0,", "The record does not hold the 1 value of its section.")},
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
        // The refused files that get as far as a valid header carry version 4.1, so finding 4.41
        // still in place shows that the version is kept from the earlier file along with the
        // components.
        EXPECT_DOUBLE_EQ(data.m_femapVersion, 4.41);
    }
}

// A file the layout's reader opens, read as it reads it: one warning lists each line read otherwise.
struct ToldPostCase {
    // The whole content of the file; the line numbers in the notes count from its first line.
    std::string text;
    std::vector<std::string> notes; // "line N: "stood": read"
    int steps;                      // steps the file adds to Magnetic.nbl's two
    int components;                 // components it adds to Magnetic.nbl's seven
};

// Counterpart of ExpectRefused for files that are taken: the read returns 1, several notes are
// gathered in a single message, and the counts show what was added to the two steps and seven
// components already there.
void ExpectTold(PostRead read, const std::string& name, const std::vector<ToldPostCase>& cases) {
    for (const ToldPostCase& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, read, name, c.text), 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{Told(TempPath(name), c.notes)});
        // The comparison above does not stop the test when it fails, so the list may be empty here
        // and the first entry is looked at only if there is one. The mask leaves just the icon
        // bits of the message type, which must say warning and not error.
        if (!rec.messages.empty())
            EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
        EXPECT_EQ(data.m_stepCount, 2 + c.steps);
        EXPECT_EQ(data.m_componentCount, 7 + c.components);
        EXPECT_FALSE(rec.progressActive);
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
        EXPECT_TRUE(rec.messages.empty());
        // Steps 1 and 2 are in Magnetic.nbl already, so the file adds components to them and the
        // count stays at two.
        EXPECT_EQ(data.m_stepCount, 2);
    }
    ExpectRefused(ReadNubra, "magnetic",
                  {
                      {step1 + "2 3.0 4.0 9.0\n" + rest, At(5, "2 3.0 4.0 9.0", "The record does not hold the 2 values of its section.")},
                      {step1 + "2 3.0\n" + rest, At(5, "2 3.0", "The record does not hold the 2 values of its section.")},
                      {step1 + "2 3.0 4.0\n2 3.0 4.0\n" + rest, At(6, "2 3.0 4.0", "Id 2 is given twice in its section.")},
                      {step1 + "2 3.0 4.0\n3 5.0 6.0\nSTEP\n2 0.5 second\nEVAL\n1 1.0\n-1\n", At(7, "STEP", "Id not a whole number.")},
                      {"STEP\n1 nan\nSTRE\n1 1.0\n-1\n", At(2, "1 nan", "The step line holds a time no field can hold.")},
                  });
    // As the layout's reader reads them: values outside any section passed over, a step line's
    // number or time read as its leading number (a step given before joins it), a record whose
    // id overflowed passed over as a comment.
    ExpectTold(ReadNubra, "magnetic",
               {
                   {ReadFixtureText("damaged/post_nubra_step_number_missing.nbl"),
                    {"line 10: \"       1.0D-2   second step\": step number \"1.0D-2\": read as 1",
                     "line 10: \"       1.0D-2   second step\": time \"second\": read as 0",
                     "line 10: \"       1.0D-2   second step\": step 1 is given before: the sections behind this line join it"},
                    0, 7},
                   {"1 0.0 first\nSTRE\n1 1.0 2.0\n-1\n",
                    {"line 1: \"1 0.0 first\": a line of values outside any section: passed over (with any like it)"}, 1, 2},
                   {"STEP\n1 0.0 first\nSTRF\n1 1.0 2.0\n-1\n",
                    {"line 4: \"1 1.0 2.0\": a line of values outside any section: passed over (with any like it)"}, 0, 0},
                   {step1 + "2 3.0 4.0\n3 5.0 6.0\n-1\nSTEQ\n2 0.5 second\nEVAL\n1 1.0\n-1\n",
                    {"line 9: \"2 0.5 second\": a line of values outside any section: passed over (with any like it)"}, 0, 3},
                   {"STEP\n1\nSTRE\n1 1.0\n-1\n", {"line 2: \"1\": no time: read as 0"}, 0, 1},
                   {"STEP\n1 x\nSTRE\n1 1.0\n-1\n", {"line 2: \"1 x\": time \"x\": read as 0"}, 0, 1},
                   {"STEP,\n1,0.0,a\nSTRE,\n1,1.0,\n*****,2.0,\n3,3.0,\n-1,\n",
                    {"line 5: \"*****,2.0,\": a record whose id overflowed its field: passed over as a comment"}, 0, 1},
               });
}

// Works like the NUBRA test of the same name, but each record takes two lines, the id and then its
// values. A lost line therefore puts a value line where an id is due, or the other way round.
TEST(IDEASPostReader, DamagedLinesAreRefusedWithTheirLine) {
    std::string header = "    -1\n  2414\n         1\nDISP analysis\nline 3\nlabel\n";
    for (int i = 5; i <= 11; ++i)
        header += "line " + std::to_string(i) + "\n";
    const std::string time = "  1.50000000E+00 time line\n";
    const std::string r1 = "         1\n  1.00000E-01  2.00000E-01  3.00000E-01\n"; // lines 16 and 17
    // Each value fills a field of 13 columns, so columns 14 to 26 are the second value and 27 to
    // 39 the third. The blank fields in the tolerated cases at the end of this test are told by
    // these columns, and they read as 0.
    const std::string r2 = "         2\n  4.00000E-01  5.00000E-01  6.00000E-01\n";
    const std::string end = "        -1\n";
    const std::string good = header + time + "line 13\n" + r1 + r2 + end;
    {
        platform::RecordingPlatform rec;
        CPostData data;
        // Twice the same dataset gives two steps of three components each. Both step numbers exist
        // already, so only the components grow, from 7 to 13.
        EXPECT_EQ(ReadAfterMagnetic(data, ReadIdeas, "disp.unv", good + good), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_EQ(data.m_componentCount, 13);
    }
    const std::string h = header + time + "line 13\n";
    ExpectRefused(ReadIdeas, "disp.unv",
                  {
                      // the reproducer: an id of 1e400 would be read as 1
                      {ReadFixtureText("damaged/post_ideas_2414_id_1e400.unv"), At(18, "         1e400", "Id not a whole number.")},
                      {h + "         1\n  1.00000E-01  2.00000E-01  3.00000E-01  4.00000E-01\n" + r2 + end,
                       At(17, "  1.00000E-01  2.00000E-01  3.00000E-01  4.00000E-01", "The record holds more than the 3 values of its dataset.")},
                      {h + r1 + r1 + r2 + end, At(18, "1", "Id 1 is given twice in its section.")},
                      {h + r1 + "  4.00000E-01  5.00000E-01  6.00000E-01\n" + end,
                       At(18, "  4.00000E-01  5.00000E-01  6.00000E-01", "Id not a whole number.")},
                      {h + "          \n  1.00000E-01  2.00000E-01  3.00000E-01\n" + end, At(16, "", "Id not a whole number.")},
                      {header + "                 time line\nline 13\n" + r1 + end, At(14, "                 time line", "No time.")},
                      {"    -l\n" + good.substr(7), At(1, "    -l", "A dataset delimiter that is none.")},
                      {"    -1\n  24l4\n" + good.substr(14), At(2, "  24l4", "A dataset number that is none.")},
                      {good + "  2414\n", At(21, "  2414", "A dataset delimiter that is none.")},
                      // a delimiter given twice: the dataset behind it is no other dataset to pass over
                      {"    -1\n" + good, At(2, "    -1", "A dataset number that is none.")},
                      {good + "    -1\n" + good, At(22, "    -1", "A dataset number that is none.")},
                  });
    // A gap in a record's fixed columns reads as 0, as fixed columns are read.
    ExpectTold(ReadIdeas, "disp.unv",
               {
                   {h + "         1\n  1.00000E-01               3.00000E-01\n" + r2 + end,
                    {"line 17: \"  1.00000E-01               3.00000E-01\": columns 14 to 26 blank: value 2 of record 1 read as 0"}, 0, 3},
                   {h + "         1\n  1.00000E-01  2.00000E-01\n" + r2 + end,
                    {"line 17: \"  1.00000E-01  2.00000E-01\": columns 27 to 39 blank: value 3 of record 1 read as 0"}, 0, 3},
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
        EXPECT_TRUE(rec.messages.empty());
        // The output set is number 1, which is a step already there, so the one vector adds just a
        // component: 7 + 1 = 8.
        EXPECT_EQ(data.m_componentCount, 8);
    }
    // As `vector`, but with block 1051, whose records give a first id, a last id and then one
    // value for each id between them. "1,3," thus asks for three values and "1,2," for two.
    const std::string runs = head + set + "   -1\n  1051\n1,31,1,\nB\n1\n2\n3\n4\n5\n";
    // For a record short of values, the expected message combines the line number of the record,
    // 24, with the text of the line behind it, where the missing value was looked for. A vector
    // must name an output set the file itself gives; a step of that number from an earlier file
    // does not count.
    ExpectRefused(ReadFemap, "broken.neu",
                  {
                      {head + set + vector + "1,1.0,\n1,1.0,\n-1,0.\n   -1\n", At(25, "1,1.0,", "Id 1 is given twice in its section.")},
                      {head + set + vector + "1,\n2,2.0,\n-1,0.\n   -1\n", At(24, "2,2.0,", "The record does not hold the 1 value of its section.")},
                      // an id range one too long or too short for its values
                      {runs + "1,3,1.0,2.0\n-1,0,0.\n   -1\n", At(24, "-1,0,0.", "The record does not hold the 3 values of its section.")},
                      {runs + "1,2,1.0,2.0,3.0\n-1,0,0.\n   -1\n", At(24, "1,2,1.0,2.0,3.0", "The record does not hold the 2 values of its section.")},
                      {head + set + "   -1\n   451\n2,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
                       At(17, "2,31,1,", "The vector names output set 2, which the file does not give.")},
                      {head + "   -1\n   450\n1,\nlabel\n0,0,\n\n0,0,0,\n<NULL>\n   -1\n", At(11, "", "No time.")},
                      {head + "   -1\n   450\n\nlabel\n", At(8, "", "Id not a whole number.")},
                  });
    // Lines passed over as the layout's reader passes them over, and a vector header shifted by
    // a lost or commented line: each told.
    ExpectTold(ReadFemap, "broken.neu",
               {
                   {head + set + "   -1\n   45l\n1,31,1,\n   -1\n",
                    {"line 16: \"   45l\": a block number that is none: the block is passed over"}, 0, 0},
                   {head + set + "   -l\n   451\n   -1\n",
                    {"line 15: \"   -l\": a line between blocks: passed over", "line 16: \"   451\": a line between blocks: passed over"}, 0, 0},
                   // the block number line lost: the vector line behind the delimiter is no number of a block
                   {head + set + "   -1\n1,31,1,\nB\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
                    {"line 16: \"1,31,1,\": a block number that is none: the block is passed over"}, 0, 0},
                   // a header line lost: the first record is passed over as one, and the vector is empty
                   {head + set + "   -1\n   451\n1,31,1,\nB\n1\n2\n3\n4\n1,1.0,\n-1,0.\n   -1\n",
                    {"line 24: \"-1,0.\": vector 31 of set 1 ends before its first record: its values are 0 (a header line may be lost)"}, 0, 1},
                   // the title line lost: a header line of numbers stands in its place
                   {head + set + "   -1\n   451\n1,31,1,\n0,0,0,\n1\n2\n3\n4\n5\n1,1.0,\n-1,0.\n   -1\n",
                    {"line 18: \"0,0,0,\": a line of numbers where the vector's title stands: a header line may be lost, read as the title"}, 0, 1},
                   {head + set + "   -1\n   451\n1,31,1,\nB\n1\n2\n***** 3\n4\n5\n6\n1,1.0,\n-1,0.\n   -1\n",
                    {"line 21: \"***** 3\": a line beginning with \"*\" inside a block: passed over as a comment, the lines behind it read one earlier"}, 0, 1},
               });
}

// Values as the solver and other programs print them, halfway cases between two floats
// included: each is stored as the float of the number written, whichever road reads it.
TEST(NUBRAPostReader, ValuesAreTheFloatsOfTheNumbersWritten) {
    // A fixed seed, so a failing value turns up again on the next run with the same library.
    std::mt19937_64 rng(7);
    // The formats range from three decimals, where small numbers shrink to zero, to 17 significant
    // digits, which are enough to bring back the exact double. Both exponent letters occur, as do
    // padded and unpadded widths.
    const char* formats[] = {"%14.6e", "%13.5E", "%.9g", "%.3f", "%.17g", "%e", "%.8e", "%.6E"};
    const int records = 20000;
    std::string text = "STEP\n1 0.0 s\nSTRE\n";
    std::vector<std::string> written;
    for (int id = 1; id <= records; ++id) {
        double v = 0.0;
        // The id chooses the sort of number in turn: moderate ones between -10 and 10, ones scaled
        // by a power of two from -100 to 99, and halfway ones. The scaled ones stay below 2^99,
        // about 6.3e29, so none is refused as too large for a float.
        switch (id % 3) {
        case 0: v = std::uniform_real_distribution<double>(-10, 10)(rng); break;
        case 1: v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), static_cast<int>(rng() % 200) - 100); break;
        default: { // halfway between two floats
            // f is positive, so 2 * f lies above it and nextafter goes one float up. For f = 0.5
            // the next float is 0.5 + 2^-24 and the middle is 0.5 + 2^-25. A double holds that
            // middle exactly, so v is a true tie.
            const float f = std::ldexp(std::uniform_real_distribution<float>(0.5f, 1.0f)(rng), static_cast<int>(rng() % 60) - 30);
            v = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2.0f * f))) / 2.0;
        }
        }
        // Large enough for the longest text: three decimals of a number near 6.3e29 take 30
        // digits, a sign, the point and 3 decimals, 35 characters in all.
        char value[64];
        std::snprintf(value, sizeof value, formats[rng() % 8], v);
        written.push_back(value);
        text += std::to_string(id) + " " + value + "\n";
    }
    text += "-1\n";
    // The file has node values alone, so the mesh needs a node for each record and no elements.
    // The ids run from 1 without gaps, which is why the values can be read below at id - 1.
    TestPostMesh mesh = TestPostMesh::Simple(records, 0);
    platform::RecordingPlatform rec;
    CPostData data;
    data.SetMesh(mesh.View());
    ASSERT_EQ(ReadNubra(data, WriteTemp("magnetic_floats", text)), 1) << rec.LastText();
    for (int id = 1; id <= records; ++id) {
        // The expectation goes from the text to the nearest double and from there to float. A
        // halfway number written with 17 digits returns as the exact tie, and the narrowing
        // settles it towards the even float under the default rounding mode.
        const float expected = static_cast<float>(std::strtod(written[static_cast<std::size_t>(id - 1)].c_str(), nullptr));
        const float read = data.m_components[0].m_values[static_cast<std::size_t>(id - 1)];
        // Compares the bytes, which is stricter than ==: a small negative number printed as
        // "-0.000" has to keep its sign bit, and == would accept 0.0 for it. The fatal form stops
        // at the first mismatch instead of printing thousands.
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << written[static_cast<std::size_t>(id - 1)];
    }
}

// A run that stopped inside a step leaves its post files cut there: everything read is added to
// the results, the unfinished step as far as it stands, and one warning names the file, the step
// and the line.
TEST(PostReaders, AFileCutInsideAStepKeepsWhatWasRead) {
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
        // Put into the message as it stands; the part before the bracket is used a second time
        // further on in the same sentence.
        std::string where; // "step 8 (line 13)"
    };
    // The end of the file makes the difference: "2 2.0" as the last line is kept although its
    // section has two values per record, while the same shortage in mid-file is refused. A step is
    // counted once its header has been read, so the output set cut behind its label adds none,
    // although the message can name it.
    const Case cases[] = {
        {ReadNubra, "magnetic_cut", "STEP\n7 0.0 a\nSTRE\n1 1.0\n2 2.0\n-1\nSTEP\n8 0.5 b\nEVAL\n1 3.0\n-1\nSTRE\n1 3.0\n", 2, 3,
         "step 8 (line 13)"},
        {ReadNubra, "magnetic_cut", "STEP\n7 0.0 a\nSTRE\n1 1.0 2.0\n2 2.0\n", 1, 2, "step 7 (line 5)"},
        {ReadNubra, "magnetic_cut", "STEP\n", 0, 0, "a step (line 1)"},
        // the file ends right after a step line: the step holds nothing yet
        {ReadNubra, "magnetic_cut", "STEP\n7 0.0 a\nSTRE\n1 1.0\n-1\nSTEP\n8 0.5 b\n", 1, 1, "step 8 (line 7)"},
        // its steps 1 and 2 are the results' steps already there
        {ReadIdeas, "disp.unv", ideasStep1 + ideasRecords + "        -1\n" + ideasStep1 + ideasRecords, 0, 6, "step 2 (line 35)"},
        // a value line cut in the middle
        {ReadIdeas, "disp.unv", ideasStep1 + ideasRecords + "        -1\n" + ideasStep1 + "         1\n  1.00000E-01  2.0", 0, 6,
         "step 2 (line 35)"},
        {ReadIdeas, "disp.unv", "    -1\n    55\nNODE\nx\n", 0, 0, "step 1 (line 4)"},
        {ReadFemap, "cut.neu", femapHead + femapSet(7) + "-1,0.\n   -1\n" + femapSet(8), 2, 2, "step 8 (line 45)"},
        {ReadFemap, "cut.neu", femapHead + "   -1\n   450\n8,\nlabel\n", 0, 0, "step 8 (line 9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostData data;
        EXPECT_EQ(ReadAfterMagnetic(data, c.read, c.name, c.text), 1);
        const std::string step = c.where.substr(0, c.where.find(" ("));
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                   "The post file '" + TempPath(c.name) + "' ends inside " + c.where +
                                   ", where a stopped run would leave it: the steps before it are read, and " +
                                   (step == "a step" ? std::string("that step") : step) +
                                   " as far as it stands (the values it does not reach are 0)."});
        EXPECT_EQ(rec.messages.at(0).type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
        EXPECT_EQ(data.m_stepCount, 2 + c.steps);
        EXPECT_EQ(data.m_componentCount, 7 + c.components);
        EXPECT_DOUBLE_EQ(data.GetValue(4, 2, IndexOf(data, "BMAG-node-1", 2)), 12.0);
    }
    // The unfinished step keeps the values it read: step 8's STRE holds node 1's 3.0.
    platform::RecordingPlatform rec;
    // Runs the first case again on fresh results, because those of the loop are gone with their
    // pass.
    CPostData data;
    ReadAfterMagnetic(data, ReadNubra, "magnetic_cut", cases[0].text);
    // The section cut off was the last one read, so its component is the last in the list.
    EXPECT_DOUBLE_EQ(data.GetValue(1, 8, static_cast<int>(data.m_components.size()) - 1), 3.0);
}

// Every kind code of a post file reads to its kind: each NUBRA kind (by the file's base name)
// and location gives its six components their own names and codes, and each FEMAP vector id
// its location and, for 101 to 104 alone, the displacement mark.
TEST(PostReaders, EveryKindCodeReadsToItsKind) {
    // Tries the kinds one by one through the reader itself, so the file name, the table and the
    // stored components have to agree. The expected codes are worked out here and not taken from
    // the table, or an error in the table would confirm itself.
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
            // Displacement has a section word of its own and is tested with node values only, so
            // the element pass would just repeat the first.
            if (disp && location == 1)
                continue;
            SCOPED_TRACE(std::string(k.fileName) + (location ? " element" : " node") + " values");
            // The section word alone decides the location: EVAL gives element values, STRE and
            // DISP node values.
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
                // The third column of heat is 130 + 2 + 1 = 133 for elements and 60133 for nodes.
                // Displacement leaves out the 60000 although its values are at nodes, so its third
                // column is 103.
                const int code = disp ? 101 + j : (location ? 0 : 60000) + k.base + j + 1;
                EXPECT_EQ(c.m_code, code) << j;
                EXPECT_EQ(c.m_location, location) << j;
                EXPECT_EQ(c.m_name, std::string(k.prefix) + (location ? "-elem-" : "-node-") + std::to_string(j + 1));
                // The record holds 1.0 to 6.0 in order, so a swapped or shifted column shows up as
                // a wrong number.
                EXPECT_DOUBLE_EQ(data.GetValue(1, 1, j), 1.0 + j);
            }
            EXPECT_EQ(data.m_hasDisplacement, disp ? 1 : 0);
        }
    }

    // The list takes both neighbours of the displacement range, 100 and 105, to pin its ends.
    // 60101 shows that the mark goes by the full id: it is an element vector and not a
    // displacement, although 101 is one.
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

// A step at a negative time (a run started before the time origin) keeps its sign, in each format.
TEST(PostReaders, ANegativeStepTimeKeepsItsSign) {
    struct Case {
        const char* fixture;
        int (*read)(CPostData&, const std::string&);
        std::string time, negative; // every occurrence replaced
        // An index into m_steps and not a step number; step 2 of Magnetic.nbl stands at index 1.
        int step;
        double expected;
    };
    // In the first two formats the minus takes the place of a blank, so the line keeps its length
    // and the later columns do not move. The third is separated by commas and may grow by one
    // character.
    const Case cases[] = {
        {"Magnetic.nbl", ReadNubra, "    2   1.0D-2", "    2  -1.0D-2", 1, -0.01},
        {"magnetic.unv", ReadIdeas, "  2.50000000E-01 ", " -2.50000000E-01 ", 0, -0.25},
        {"femap_post.neu", ReadFemap, "\n0.5,\n", "\n-0.5,\n", 0, -0.5},
    };
    TestPostMesh mesh = TestPostMesh::Gapped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = ReadFixtureText(c.fixture);
        // Without this check a fixture that had changed would go through unedited, and the failure
        // would appear only later as a wrong time.
        ASSERT_NE(text.find(c.time), std::string::npos);
        // After each replacement the search goes on behind the new text, so what was just written
        // is not searched again.
        for (std::size_t at = 0; (at = text.find(c.time, at)) != std::string::npos; at += c.negative.size())
            text.replace(at, c.time.size(), c.negative);
        platform::RecordingPlatform rec;
        CPostData data;
        data.SetMesh(mesh.View());
        ASSERT_EQ(c.read(data, WriteTemp(c.fixture, text)), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        // Fatal, because the next line indexes m_steps and may not do so beyond its end.
        ASSERT_GT(data.m_stepCount, c.step);
        EXPECT_DOUBLE_EQ(data.m_steps[static_cast<std::size_t>(c.step)].m_time, c.expected);
    }
}
