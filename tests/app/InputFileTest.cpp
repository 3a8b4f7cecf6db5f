/*
 * Exercises the saving and opening of a CTOLVDoc project file, from one section up to whole and
 * damaged files, and the search for the mesh files that belong to it. The whole-file tests put a
 * project into a ScratchFolder, with the mesh beside it where the format needs one, open it, and
 * compare three things: the boxes shown, the model in memory and the bytes a save writes. Boxes go
 * to the RecordingPlatform constructed last, so a test that wants a fresh list of messages
 * declares a new one before the call. The damage tests change one passage of a good text through
 * Replace and expect either a refusal that names the line or an open that tells how the line was
 * read.
 */
#include <gtest/gtest.h>

#include "NotesText.h"
#include "ProjectMesh.h"
#include "TextFile.h"
#include "app/MeshFileNames.h"
#include "app/DocumentViews.h"
#include "app/TOLVDoc.h"
#include "common/LineFunctions.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace fs = std::filesystem;
using testsupport::kProjectMeshFormat;
using testsupport::PutProjectMesh;
using testsupport::StreamText;
using testsupport::StreamWithText;

namespace {

// Owns a temporary folder for the length of a test. Paths built from it are good while the object
// lives; the destructor removes the folder with its whole content, so files written into it need
// no clean-up of their own.
struct ScratchFolder {
    fs::path path;
    ScratchFolder()
    {
        std::string name = (fs::temp_directory_path() / "tolv-inputfile-XXXXXX").string();
        // mkdtemp writes the unique letters over the XXXXXX inside the buffer it is given, so name
        // has to be a modifiable string and not a literal.
        path = ::mkdtemp(name.data());
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        // The overload with an error_code reports a failed removal in ec instead of throwing,
        // which would end the program if it came out of a destructor.
        fs::remove_all(path, ec);
    }
};

// Reads in binary mode so that byte-for-byte comparisons see line ends as they are in the file. A
// file that can't be opened gives an empty string and no error, so a test that depends on the
// content has to check for that itself.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& p, const std::string& text)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns. An existing file of that name is replaced, which
    // lets the loops below reuse one name for all their cases.
    std::ofstream(p, std::ios::binary) << text;
}

std::string Fixture(const char* name)
{
    return ReadAll(fs::path(TOLV_FIXTURES) / "inputfile" / name);
}

// Sets the id, type, origin and name. The axes keep what the constructor gave them, which is why
// FillModel changes m_ez itself.
CCoord Coord(int id, int type, double x0, double y0, double z0)
{
    CCoord c;
    c.m_id = id;
    c.m_type = type;
    c.m_origin.m_x = x0, c.m_origin.m_y = y0, c.m_origin.m_z = z0;
    c.SetDefaultName(id);
    return c;
}

// A document with something in every section the frame knows; its mesh is the one
// PutProjectMesh writes.
void FillModel(CTOLVDoc& doc)
{
    // Has to be the format of the mesh that PutProjectMesh writes, since an open looks for the
    // mesh by the format stored in the project.
    doc.m_geometry.m_inputMeshFile = kProjectMeshFormat;
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_potential = 2;
    // Appended behind the global system that OnNewDocument has put at index 0, so OnNewDocument
    // must run first. The list then holds 3 systems, while the COORDINATE line counts the 2 added
    // here.
    doc.m_coords.push_back(Coord(1, 0, 0.125, -2.5, 1e-3));
    doc.m_coords.push_back(Coord(7, 1, 0, 0, 0.5));
    // The axis (0.6, 0, 0.8) has length 1, as 0.36 + 0.64 = 1, and differs from the defaults, so a
    // lost or swapped component shows after the round trip.
    doc.m_coords.back().m_ez.m_x = 0.6;
    doc.m_coords.back().m_ez.m_z = 0.8;
    // Values away from their defaults that a section line carries for another part of the model.
    doc.SetNetworkTheta(0.75);
    doc.m_motions.m_thetaMotion = 0.25;
}

// Changes the first occurrence of `from`, searching from the top, so a passage has to be long
// enough to hit the intended line first. When it isn't found, the test is marked as failed, but
// the text comes back unchanged and the caller goes on.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Text up to (not including) the line that begins with `marker`.
std::string Before(const std::string& text, const std::string& marker)
{
    // The leading newline ties the marker to the start of a line, so a marker on the very first
    // line is not found. Cutting at `at + 1` keeps that newline, and the text ends with a whole
    // line. If the marker is missing, npos + 1 wraps to 0 and the result is empty.
    auto at = text.find("\n" + marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + 1);
}

} // namespace

TEST(InputFile, CoordinateBlockReadsAndWritesBackByteForByte)
{
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    std::string golden = Fixture("coordinates.txt");
    auto in = StreamWithText(golden);
    ASSERT_TRUE(doc.ReadCoordinateSection(in.get()));
    ASSERT_EQ(doc.m_coords.size(), 3u);
    EXPECT_EQ(doc.m_coords[0].m_name, "Global coordinate system");
    EXPECT_EQ(doc.m_coords[1].m_id, 3);
    EXPECT_EQ(doc.m_coords[1].m_type, 1);
    // The list index is the position in m_coords, here 2, and is independent of the number 12 in
    // the system's name.
    EXPECT_EQ(doc.m_coords[2].m_listIndex, 2);
    EXPECT_EQ(doc.m_coords[2].m_name, "COORD[12]");
    auto out = StreamWithText("");
    ASSERT_TRUE(doc.WriteCoordinateSection(out.get()));
    // Reading and writing must be exact inverses here: a changed column width or number format in
    // either one breaks the comparison with the fixture.
    EXPECT_EQ(StreamText(out.get()), golden);
    EXPECT_TRUE(rec.messages.empty());

    // Exactly one user system: written with the count 1 and read back as it was.
    CTOLVDoc one;
    one.OnNewDocument();
    one.m_coords.push_back(Coord(5, 1, 1.5, 0, -2));
    auto written = StreamWithText("");
    ASSERT_TRUE(one.WriteCoordinateSection(written.get()));
    const std::string oneText = StreamText(written.get());
    // m_coords holds two systems at this point, the global one and the one with id 5. The global
    // system is not counted in the file, hence 1.
    EXPECT_NE(oneText.find("COORDINATE   1\n"), std::string::npos) << oneText;
    CTOLVDoc oneBack;
    oneBack.OnNewDocument();
    auto oneIn = StreamWithText(oneText);
    ASSERT_TRUE(oneBack.ReadCoordinateSection(oneIn.get()));
    ASSERT_EQ(oneBack.m_coords.size(), 2u);
    EXPECT_EQ(oneBack.m_coords[1].m_id, 5);
    auto rewritten = StreamWithText("");
    ASSERT_TRUE(oneBack.WriteCoordinateSection(rewritten.get()));
    EXPECT_EQ(StreamText(rewritten.get()), oneText);

    // A count of 0 reads no system and goes on with the next section.
    for (const char* text : {"COORDINATE   0\nNEXT\n", "coordinate 0\nNEXT\n"}) {
        CTOLVDoc other;
        other.OnNewDocument();
        auto f = StreamWithText(text);
        EXPECT_TRUE(other.ReadCoordinateSection(f.get()));
        // What remains is the global system from OnNewDocument. The ReadDataLine that follows
        // shows that the section took its own line and left the next one in the stream.
        EXPECT_EQ(other.m_coords.size(), 1u);
        EXPECT_EQ(ReadDataLine(f.get()), "NEXT");
    }
    // A count below 0, or a count under another word, reads no system, as in the solver; the
    // open says so. A line without its count is refused.
    const struct {
        const char* text;
        const char* notes;
    } told[] = {
        {"coordinate -1\nNEXT\n", "line 1: COORDINATE -1: read as 0"},
        {"MATERIAL 2\nNEXT\n", "line 1: MATERIAL 2: not the COORDINATE line: no coordinate system is read"},
    };
    for (const auto& c : told) {
        platform::RecordingPlatform none;
        CTOLVDoc other;
        other.OnNewDocument();
        auto f = StreamWithText(c.text);
        int read = 0;
        // ToldWhile returns the notes raised while the lambda runs and puts the lambda's result
        // into read. Note and success are thus checked on the same call, which matters because a
        // second call would start at a later line of the stream.
        EXPECT_EQ(testsupport::ToldWhile(f.get(), [&] { return other.ReadCoordinateSection(f.get()) ? 1 : 0; }, read),
                  c.notes);
        EXPECT_EQ(read, 1);
        EXPECT_EQ(other.m_coords.size(), 1u);
        EXPECT_EQ(ReadDataLine(f.get()), "NEXT");
        // The reader passes these oddities on as notes and shows no box itself; how they reach the
        // user is a matter for the code that opens the document.
        EXPECT_TRUE(none.messages.empty());
    }
    // Constructed while rec is still alive, so from here on the boxes arrive in this object and
    // rec's list stays as it was.
    platform::RecordingPlatform refused;
    CTOLVDoc other;
    other.OnNewDocument();
    auto f = StreamWithText("COORDINATE\nNEXT\n");
    EXPECT_FALSE(other.ReadCoordinateSection(f.get()));
    EXPECT_EQ(refused.LastText(), "Error reading input file:\n * COORDINATE *.\n Exit before completing");
}

TEST(InputFile, WholeFileRoundTripUnderACommaDecimalLocale)
{
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    // The pointer setlocale returns may be overwritten by the next call, so the name is copied
    // into a string before the locale is changed.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    // Systems spell the same locale in two ways. setlocale returns null and changes nothing for a
    // name it doesn't know, so the second spelling is tried just when the first one fails.
    bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");
    {
        CTOLVDoc doc;
        doc.OnNewDocument();
        FillModel(doc);
        const fs::path first = folder.path / "model.vdr";
        const fs::path second = folder.path / "again.vdr";
        // The mesh has to be in the folder before OnOpenDocument runs, because the open loads it
        // from beside the project file. The write that follows does not need it.
        PutProjectMesh(folder.path);
        ASSERT_TRUE(doc.WriteInputFile(first.string()));
        std::string text = ReadAll(first);
        // Under a comma locale, plain printf formatting would give 0,125 and -2,5. The expected
        // text has decimal points and columns of 11 characters, whatever the locale is.
        EXPECT_NE(text.find("      0.125       -2.5      0.001\n"), std::string::npos) << text;
        EXPECT_NE(text.find("COORDINATE   2\n"), std::string::npos);

        CTOLVDoc read;
        ASSERT_TRUE(read.OnOpenDocument(first.string()));
        EXPECT_EQ(read.GetPathName(), first.string());
        EXPECT_EQ(read.m_simulation.m_analysisType, analysis::ANALYSIS_TRANSIENT);
        ASSERT_EQ(read.m_coords.size(), 3u);
        // Compared exactly and not within a tolerance: 0.6 has no exact binary form, so the text
        // must carry enough digits to give back the same double.
        EXPECT_EQ(read.m_coords[2].m_ez.m_x, 0.6);
        EXPECT_EQ(read.NetworkTheta(), 0.75);
        EXPECT_EQ(read.m_motions.m_thetaMotion, 0.25);
        // A successful open also enters the path at the top of the recent files kept in the
        // profile.
        EXPECT_EQ(rec.profile.GetString("Recent File List", "File1", ""), first.string());
        ASSERT_TRUE(read.WriteInputFile(second.string()));
        // Compares the second save with the first one. A section that is written but not read, or
        // read into the wrong field, would come back with its default here and change the text.
        EXPECT_EQ(ReadAll(second), text);
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_GT(read.m_pMesh->m_nodeCount, 0);
        // Nothing but the two project files and the mesh is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 3);
    }
    std::setlocale(LC_ALL, saved.c_str());
    // The skip comes after the round trip, so the checks above have run in either case; it just
    // records that they ran without a decimal comma.
    if (!comma)
        GTEST_SKIP() << "no comma-decimal locale installed; the round trip ran in the C locale";
}

TEST(InputFile, OlderReleaseIsReadAndSavedAsTheCurrentOne)
{
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = kProjectMeshFormat;
    PutProjectMesh(folder.path);
    const fs::path path = folder.path / "old.vdr";
    ASSERT_TRUE(doc.WriteInputFile(path.string()));
    // Turns the release line into an older one and, by the way, ends this single line with a
    // carriage return and a newline. The reader has to take the release in spite of the mixed line
    // ends.
    WriteAll(path, Replace(ReadAll(path), "r11.1\n", "r7.6\r\n"));
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    // Once read, the model counts as one of the current release, so the save below writes r11.1
    // and not the 7.6 that stood in the file.
    EXPECT_DOUBLE_EQ(doc.m_simulation.m_fileRelease, 11.1);
    ASSERT_TRUE(doc.WriteInputFile(path.string()));
    EXPECT_NE(ReadAll(path).find("*RLS_NO\nr11.1\n"), std::string::npos);
}

TEST(InputFile, BrokenFilesGiveTheirMessageAndLeaveTheProjectOpen)
{
    platform::RecordingPlatform setup;
    ScratchFolder folder;
    std::string good;
    {
        CTOLVDoc doc;
        doc.OnNewDocument();
        FillModel(doc);
        PutProjectMesh(folder.path);
        ASSERT_TRUE(doc.WriteInputFile((folder.path / "good.vdr").string()));
        good = ReadAll(folder.path / "good.vdr");
    }
    const std::string notValid = "Error reading data file: Not a valid Vendralume input file";
    const std::string coordinate = "Error reading input file:\n * COORDINATE *.\n Exit before completing";
    struct Case {
        const char* name;
        // The whole content of the damaged file. Apart from the first two cases it is derived from
        // the good project by Replace or Before, so one passage differs and the rest stays
        // readable.
        std::string text;
        // How the box has to begin. What follows it, the path and the section, is checked
        // separately and is the same for these cases.
        std::string message;
    } cases[] = {
        {"empty file", "", notValid},
        {"comments only", "*RLS_NO\n* x\n", notValid},
        {"capital R", Replace(good, "r11.1", "R11.1"), notValid},
        {"release not a number", Replace(good, "r11.1", "rnan"), notValid},
        {"newer release", Replace(good, "r11.1", "r12"), "Release > 11.1 not supported"},
        {"truncated simulation", Before(good, "* SOLVE_EQUATION"), "Error reading data file: * SOLVE_EQUATION *"},
        {"truncated before coordinates", Before(good, "COORDINATE "), coordinate},
        {"one-word COORDINATE line", Replace(good, "COORDINATE   2\n", "COORDINATE\n"), coordinate},
        {"long first word", Replace(good, "COORDINATE   2\n", std::string(100000, 'C') + "\n"), coordinate},
        {"truncated system", Before(good, "*                   *   EZ_X") + "* x\n", "Error reading data file: * COORDINATE *"},
        // Numbers that do not fit, are not numbers, or are missing are refused, never wrapped or shifted.
        {"value beyond int", Replace(good, "POST_PROCESSING *\n         1          1\n", "POST_PROCESSING *\n         1 99999999999\n"),
         "Error reading data file: * SOLVE_EQUATION *"},
        {"number with a letter", Replace(good, "POST_PROCESSING *\n         1          1\n", "POST_PROCESSING *\n         1          1x\n"),
         "Error reading data file: * SOLVE_EQUATION *"},
        // Six flags or more are read (the later ones default to 0); five are too few.
        {"three flags missing", Replace(good, "      0       0     0          1          0            0            0            0\n",
                                        "      0       0     1          0            0\n"),
         "Error reading data file: * STATIC *"},
        {"nan", Replace(good, "     1e-06       1.02", "       nan       1.02"), "Error reading data file: * ICCG_CONV *"},
        {"1e400", Replace(good, "     1e-06       1.02", "    1e400       1.02"), "Error reading data file: * ICCG_CONV *"},
        {"inf", Replace(good, "     1e-06       1.02", "      inf       1.02"), "Error reading data file: * ICCG_CONV *"},
    };
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.OnNewDocument();
        const fs::path goodPath = folder.path / "good.vdr";
        // A good project is opened first so that there is something to lose: without it, the
        // checks on path, systems and analysis type at the end of the loop could not tell a kept
        // model from an empty one.
        ASSERT_TRUE(doc.OnOpenDocument(goodPath.string()));
        ASSERT_EQ(doc.GetPathName(), goodPath.string());
        const fs::path path = folder.path / "broken.vdr";
        WriteAll(path, c.text);
        EXPECT_FALSE(doc.OnOpenDocument(path.string())) << c.name;
        // One box: the section's message, then in words where the file went wrong (the banner
        // is never left alone).
        ASSERT_EQ(rec.Texts().size(), 1u) << c.name;
        // rfind with start position 0 can match at index 0 and nowhere else, so this is a test for
        // "begins with". The two newlines make sure that the section's message ends there and
        // isn't just the first part of a longer one.
        EXPECT_EQ(rec.Texts().front().rfind(c.message + "\n\n", 0), 0u) << c.name;
        EXPECT_NE(rec.LastText().find("\n\nThe project file " + path.string() + " "), std::string::npos);
        EXPECT_NE(rec.LastText().find(" section"), std::string::npos);
        // Nothing of the half-read model: the project open before stays, under its name.
        EXPECT_EQ(doc.GetPathName(), goodPath.string()) << c.name;
        EXPECT_EQ(doc.m_coords.size(), 3u) << c.name;
        // The value 2 is the ANALYSIS_TRANSIENT that FillModel stored in the good project.
        EXPECT_EQ(doc.m_simulation.m_analysisType, 2) << c.name;
    }

    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument((folder.path / "missing.vdr").string()));
    // A file that can't be opened has no section to name, so this message stands alone, unlike the
    // ones in the loop.
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Couldn't read from specified file"});
}

TEST(InputFile, FailedSaveKeepsThePreviousFile)
{
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    // Makes the file larger than the limit set below. The origin line alone takes 3 x 11
    // characters and a newline, 34 bytes, so 200 systems need at least 6800 bytes, well over 4096.
    for (int i = 0; i < 200; ++i)
        doc.m_coords.push_back(Coord(i + 1, 0, i, i, i));
    const fs::path path = folder.path / "project.vdr";
    const std::string previous = "previous project\n";
    WriteAll(path, previous);

    // A full disk: the file may not grow beyond a few bytes.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers the soft limit and leaves the hard one as it is, since a process without privileges
    // can raise the soft limit again up to the hard one but could not undo a lowered hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted straight after this one call. The
    // result is kept in a variable because checks and their output have to wait until writing is
    // possible again.
    bool written = doc.WriteInputFile(path.string());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Couldn't write to specified file"});
    // The old text must survive a write that breaks off in the middle, which rules out opening the
    // target for writing before the new content is complete.
    EXPECT_EQ(ReadAll(path), previous);

    // The target cannot be replaced (a folder holding a file).
    const fs::path blocked = folder.path / "blocked.vdr";
    fs::create_directory(blocked);
    WriteAll(blocked / "keep", "x");
    EXPECT_FALSE(doc.WriteInputFile(blocked.string()));
    EXPECT_FALSE(doc.WriteInputFile((folder.path / "no-such-folder" / "x.vdr").string()));
    // One box for each failed save: the full disk, the blocked target and the folder that isn't
    // there. The first two have the same text.
    EXPECT_EQ(rec.messages.size(), 3u);
    EXPECT_EQ(rec.messages[1].text, "Couldn't write to specified file");
    // A folder that is not there is named.
    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file:\nthe folder " + (folder.path / "no-such-folder").string() +
                                  " does not exist.");

    // No temporary file is left behind.
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives the entries in no fixed order, so the names are sorted before
    // they are compared. A leftover temporary file would show up here as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.vdr", "project.vdr"}));
}

TEST(MeshFileNames, FirstAndFurtherMeshesOfAProjectFolder)
{
    ScratchFolder folder;
    // The set is chosen for near misses. Both pre_geom.nas and pre_geom.bdf exist, so their order
    // matters; in 2D there is just the .bdf, so the second name has to be tried; PRE_GEOM.UNV can
    // be found only by ignoring letter case.
    for (const char* name : {"pre_geom.nas", "pre_geom.bdf", "pre_geom2D.bdf", "PRE_GEOM.UNV", "pre_geom", "rotor_mesh.neu",
                             "rotor_mesh2.neu", "pre_geom.neu", "B_integ_mesh.vtn", "pre_geom2D.csv"})
        WriteAll(folder.path / name, "x");
    struct Case {
        const char* name;
        // As the cases show, the first value picks the base name (2 and 4 lead to pre_geom2D, 0
        // and 5 to pre_geom), the second the format and the third the number of meshes. With the
        // fourth set, the B-integral mesh is taken. The fifth goes with slide motion: with a
        // single mesh, that mesh is then not marked as last.
        MeshFileRequest request;
        std::vector<std::string> files; // empty: a file is missing
        // Runs parallel to files. For three meshes it is false, false, true: the flag belongs to
        // the final file of the list and not to the first.
        std::vector<bool> last;
    } cases[] = {
        {"nastran, .nas before .bdf", {0, 3, 1, false, false}, {"pre_geom.nas"}, {true}},
        {"nastran .bdf retry, 2D", {2, 3, 1, false, false}, {"pre_geom2D.bdf"}, {true}},
        {"case differs", {0, 1, 1, false, false}, {"PRE_GEOM.UNV"}, {true}},
        {"nubra", {5, 2, 1, false, false}, {"pre_geom"}, {true}},
        {"three meshes", {0, 5, 3, false, true}, {"pre_geom.neu", "rotor_mesh.neu", "rotor_mesh2.neu"},
         {false, false, true}},
        {"slide motion, one mesh", {0, 5, 1, false, true}, {"pre_geom.neu"}, {false}},
        {"B-integral mesh", {0, 6, 1, true, false}, {"B_integ_mesh.vtn"}, {true}},
        {"csv in 2D", {4, 12, 1, false, false}, {"pre_geom2D.csv"}, {true}},
        {"missing first", {0, 6, 1, false, false}, {}, {}},
        {"missing rotor", {0, 5, 4, false, false}, {}, {}},
    };
    for (const auto& c : cases) {
        auto files = FindMeshFiles(folder.path, c.request);
        if (c.files.empty()) {
            // The search is all or nothing. With 4 meshes asked for, three of the files exist, but
            // no partial list is returned.
            EXPECT_FALSE(files) << c.name;
            continue;
        }
        ASSERT_TRUE(files) << c.name;
        ASSERT_EQ(files->size(), c.files.size()) << c.name;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ((*files)[i].path.filename().string(), c.files[i]) << c.name;
            // The first mesh replaces what was loaded before and the further ones are added to it,
            // so append is true from index 1 on.
            EXPECT_EQ((*files)[i].append, i > 0) << c.name;
            EXPECT_EQ((*files)[i].last, c.last[i]) << c.name << " " << i;
        }
    }
    // Neither there: the file named missing is the first name looked for.
    ScratchFolder empty;
    fs::path missing;
    EXPECT_FALSE(FindMeshFiles(empty.path, {0, 3, 1, false, false}, &missing));
    EXPECT_EQ(missing.filename(), "pre_geom.nas");
}

TEST(InputFile, AModelWithoutMaterialIsSavedWithAWarningAndOpensAgain)
{
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    // A block mesh needs no file in the folder, so neither the save nor the later open can
    // complain about a mesh, and the two missing definitions are what is left to report.
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    const fs::path path = folder.path / "model.vdr";
    // Returns true although a box appears: the file is written, and the box is a warning about
    // running the solver, not about saving.
    EXPECT_TRUE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"The file is saved. The solver is not started until these are "
                                                    "mended:\n- Define at least one material domain\n- Define at "
                                                    "least one time evolution"});
    EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
    CTOLVDoc read;
    EXPECT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
}

TEST(InputFile, ElectrostaticFarBoundariesTheReaderRefusesAreSaidOnSave)
{
    ScratchFolder folder;
    const fs::path path = folder.path / "model.vdr";
    // Shared by both blocks below, while each block has its own RecordingPlatform. The second
    // block therefore also shows that a refused save leaves the document able to be saved once the
    // boundary type is changed.
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_ELECTROSTATIC;
    {
        // Type 2 would take its expansion line for the next value: nothing is written.
        platform::RecordingPlatform rec;
        doc.m_boundary.m_farBoundaryType = FAR_INFINITE;
        EXPECT_FALSE(doc.OnSaveDocument(path.string()));
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"File not saved !\nThe far boundary type \"2. Infinite\" is "
                                                        "not taken by the electrostatic analysis."});
        // The refusal comes before the target is touched, so not even an empty file is left.
        EXPECT_FALSE(fs::exists(path));
    }
    {
        // Type 3 reads back as type 0 with a word: saved, and said among the solver's problems.
        platform::RecordingPlatform rec;
        doc.m_boundary.m_farBoundaryType = FAR_NEUMANN_COIL;
        EXPECT_TRUE(doc.OnSaveDocument(path.string()));
        ASSERT_EQ(rec.Texts().size(), 1u);
        // The search starts with a newline and a dash, so the text has to be an entry in the list
        // of problems and not part of the opening sentence.
        EXPECT_NE(rec.LastText().find("\n- The far boundary type is not taken by the electrostatic analysis."),
                  std::string::npos)
            << rec.LastText();
    }
}

TEST(InputFile, LoadsTheProjectMeshesAndReportsMissingOrBrokenOnes)
{
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    // LoadMeshFiles looks in the folder of the document's path. Setting the path is enough; the
    // project file itself does not exist and isn't needed here.
    doc.SetPathName((folder.path / "model.vdr").string());
    const std::string nubra = ReadAll(fs::path(TOLV_FIXTURES) / "mesh" / "all_codes.nbl");
    ASSERT_FALSE(nubra.empty());
    WriteAll(folder.path / "pre_geom", nubra);
    // A second mesh with ids of its own, named on a system that ignores letter case.
    WriteAll(folder.path / "Rotor_Mesh", "GRID\n 901 0 0 5\n 902 1 0 5\n 903 0 1 5\n 904 0 0 6\n -1\n"
                                         "CONC\n 91 304 7 901 902 903 904\n -1\n");

    ASSERT_TRUE(doc.LoadMeshFiles({0, MESH_FORMAT_NUBRA, 1, false, false}));
    const int single = doc.m_pMesh->m_nodeCount;
    EXPECT_GT(single, 0);
    ASSERT_TRUE(doc.LoadMeshFiles({0, MESH_FORMAT_NUBRA, 2, false, false})) << rec.LastText();
    // The second mesh brings the nodes 901 to 904. Their ids do not occur in the first mesh, so
    // the total grows by exactly 4, which shows that the second file was appended and did not
    // replace the first.
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, single + 4);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();

    EXPECT_FALSE(doc.LoadMeshFiles({0, MESH_FORMAT_VINTA, 1, false, false}));
    // The message names the file that is missing.
    const fs::path vinta = folder.path / ("pre_geom" + MeshFileExtension(MESH_FORMAT_VINTA));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Couldn't open mesh file\n" + vinta.string() +
                                                    ", read as VINTA:\nthe file is missing."});
    EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));

    // The node line has an id and two coordinates where the nodes of Rotor_Mesh have three, so the
    // reader has to refuse it.
    WriteAll(folder.path / "pre_geom2D", "GRID\n1 0 0\n");
    // The first value of the request is 1, which leads to the 2D name; this is why the broken mesh
    // above was written as pre_geom2D.
    EXPECT_FALSE(doc.LoadMeshFiles({1, MESH_FORMAT_NUBRA, 1, false, false}));
    EXPECT_EQ(rec.messages.size(), 2u); // the reader's own message
}

namespace {
// Counts what the document asks of its views, so that a test can tell whether an open went as far
// as showing the mesh.
struct OpenViews : IDocumentViews {
    int fits = 0;
    int redraws = 0;
    void FitView() override { ++fits; }
    void Redraw3DView() override { ++redraws; }
};
} // namespace

TEST(InputFile, AProjectFileCutShortSaysInWhichSectionItEnded)
{
    ScratchFolder folder;
    const fs::path path = folder.path / "model.vdr";
    {
        platform::RecordingPlatform setup;
        CTOLVDoc doc;
        doc.OnNewDocument();
        FillModel(doc);
        ASSERT_TRUE(doc.WriteInputFile(path.string()));
    }
    const std::string whole = ReadAll(path);
    struct Case {
        // The file is cut exactly here, so this marker and what follows it are gone and the
        // section named beside it is the one that runs out of lines.
        const char* cutBefore;
        const char* section;
    } cases[] = {{"* NO_MAT_IDS", "materials"}, {"*SOURCES Definitions*", "field sources"}};
    for (const Case& c : cases) {
        ASSERT_NE(whole.find(c.cutBefore), std::string::npos) << c.cutBefore;
        WriteAll(path, whole.substr(0, whole.find(c.cutBefore)));
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        // One box: the section's own message, then where the file ended.
        ASSERT_EQ(rec.Texts().size(), 1u);
        const std::string end = "The project file " + path.string() + " ended early, in its " + c.section + " section.";
        // An "ends with" test. The size must be strictly greater than that of the expected ending,
        // so a box that holds the ending alone, without the section's own message before it, fails
        // as well.
        EXPECT_TRUE(rec.LastText().size() > end.size() &&
                    rec.LastText().compare(rec.LastText().size() - end.size(), end.size(), end) == 0)
            << rec.LastText();
    }
}

TEST(InputFile, OpenLoadsTheMeshOrKeepsTheModelWithTheReadersMessage)
{
    ScratchFolder folder;
    const fs::path path = folder.path / "model.vdr";
    {
        platform::RecordingPlatform setup;
        CTOLVDoc doc;
        doc.OnNewDocument();
        FillModel(doc);
        ASSERT_TRUE(doc.WriteInputFile(path.string()));
    }
    struct Case {
        const char* name;
        // A null pointer and an empty string are two different cases: with null no file is
        // written, with "" a file of size 0 is. The `if (c.mesh)` checks below test the pointer,
        // not the text.
        const char* mesh; // nullptr: no mesh file
        std::string message; // empty: the reader's own, whatever its words
    } cases[] = {
        {"no mesh file", nullptr,
         "Couldn't open mesh file\n" + (folder.path / "pre_geom").string() +
             ", read as NUBRA:\nthe file is missing.\n\nThe project is opened with its model and an empty mesh: "
             "choose the mesh file and its format on the Mesh > File page."},
        {"broken mesh", "GRID\n1 0 0\n", ""},
        {"empty mesh file", "", ""},
    };
    for (const auto& c : cases) {
        fs::remove(folder.path / "pre_geom");
        if (c.mesh)
            WriteAll(folder.path / "pre_geom", c.mesh);
        platform::RecordingPlatform rec;
        // Declared before doc, and so destroyed after it, since the document is handed a pointer
        // to it through SetViews.
        OpenViews views;
        CTOLVDoc doc;
        doc.SetViews(&views);
        // A project open before: its mesh does not survive; the model read opens, under its name.
        PutProjectMesh(folder.path);
        ASSERT_TRUE(doc.OnOpenDocument(path.string())) << c.name << ": " << rec.LastText();
        ASSERT_GT(doc.m_pMesh->m_nodeCount, 0);
        EXPECT_EQ(views.fits, 1);
        // The good mesh is swapped for the case's mesh between the two opens. The project file
        // stays the same, so whatever differs in the second open comes from the mesh.
        fs::remove(folder.path / "pre_geom");
        if (c.mesh)
            WriteAll(folder.path / "pre_geom", c.mesh);

        // A mesh that can't be loaded does not make the open fail: the result is true, with a box.
        // This is different from a damaged project file, where the open returns false and the
        // previous model stays.
        EXPECT_TRUE(doc.OnOpenDocument(path.string())) << c.name;
        // The platform has recorded both opens, so a count of 1 also shows that the first one,
        // with the good mesh, was silent.
        ASSERT_EQ(rec.messages.size(), 1u) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(rec.LastText(), c.message) << c.name;
        }
        // The nodes of the first open must be gone. Otherwise the model just read would be shown
        // together with a mesh that belongs to something else.
        EXPECT_EQ(doc.m_pMesh->m_nodeCount, 0) << c.name;
        EXPECT_EQ(doc.GetPathName(), path.string()) << c.name;
        EXPECT_EQ(doc.m_coords.size(), 3u) << c.name;
        EXPECT_EQ(views.fits, 1) << c.name; // the view is not fitted to a mesh that is not there
    }

    // A block mesh is the solver's: nothing is looked for in the folder.
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = 0;
    ASSERT_TRUE(doc.WriteInputFile(path.string()));
    // With the last mesh file removed, a search in the folder could not succeed; an open without a
    // box therefore shows that none was made.
    fs::remove(folder.path / "pre_geom");
    ASSERT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
}

namespace {

// The example project lies two levels above the fixtures folder. The tests copy from it and never
// write to it, so its lines can be quoted as fixed text below.
const fs::path kExample = fs::path(TOLV_FIXTURES) / ".." / ".." / "examples" / "coil_in_air";

// Puts a section's banner into the frame shared by the errors of the material lists, so that the
// cases have to give just the banner.
std::string MaterialListError(const std::string& text)
{
    return "Error reading input file:\n " + text + ".\n Exit before completing";
}

} // namespace

// Each damaged line of the example project is refused with its section's message, and the
// document's message names the line; none is read as a default, a shifted value or the start
// or end of something else.
TEST(InputFile, DamagedLinesAreRefusedNamingTheLine)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    // This and the following lines are exact copies from the example project; a changed space
    // there makes Replace fail. The step count takes the first 8 columns, so a case can put "
    // +-1" in front of substr(8) and leave the other values in their columns.
    const std::string stepLine = "       8                 0              0.0025       1       0       0       0       0\n";
    // The first value fills 10 columns, hence the substr(10) in the case that replaces it.
    const std::string iccgLine = "     1e-06       1.02            10          10         0    0.6666667        0.5        0.5\n";
    const std::string coilLine = "COIL           1          1          1         0          0\n";
    const std::string steps = "Error reading data file: * NO_STEPS * INITIAL_TIME(s) * DELTA_TIME *";
    // The last flag and the newline are the final two characters, so substr(0, size() - 2)
    // followed by "-\n" replaces this flag and nothing else.
    const std::string flagLine = "      0       0     0          1          0            0            0            0\n";
    const std::string initLine = "         -1            0               0        0\n";
    // The first value ends in column 13, so substr(13) keeps the rest of the line from the second
    // value on.
    const std::string outLine = "            1             8             1             3                  0\n";
    const std::string meshLine = "         2            0          0               0\n";
    const std::string outSteps = "Error reading data file: * INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * DIFF_SCHEME";
    const std::string iccg = "Error reading data file: * ICCG_CONV *";
    const std::string outFiles =
        "   1     1         1          0             0             0            0         0        0         0        0        0\n";
    // The output lines report themselves by the banner above them; this builds that message from
    // the banner's text.
    auto outRequest = [](const char* banner) {
        return std::string("Error reading data file: output requests, the values under \"") + banner + "\"";
    };
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string message;
        int line;
    } cases[] = {
        // counts
        {"material count below 0", "         3                0                 0\n",
         "        -1                0                 0\n", MaterialListError("* NO_MAT_IDS *"), 56},
        // words and numbers that are none
        {"THETA a word", iccgLine,
         "     1e-06       1.02            10          10         0    x        0.5        0.5\n", iccg, 16},
        {"1-05", iccgLine, "      1-05       1.02            10          10         0    0.6666667        0.5        0.5\n",
         iccg, 16},
        {"1e-400", iccgLine,
         "    1e-400       1.02            10          10         0    0.6666667        0.5        0.5\n", iccg, 16},
        // a sign without its number, or with a second sign: never 0, 1 or -1, also where that
        // value would be taken or a value left out defaults
        {"TREE_GAUGE +-1", "   -1               0               0          0               0\n",
         "  +-1               0               0          0               0\n", "Error reading data file: * TREE_GAUGE *", 12},
        {"last flag a lone -", flagLine, flagLine.substr(0, flagLine.size() - 2) + "-\n", "Error reading data file: * STATIC *",
         8},
        {"last flag a lone +", flagLine, flagLine.substr(0, flagLine.size() - 2) + "+\n", "Error reading data file: * STATIC *",
         8},
        {"NO_STEPS +-1", stepLine, "     +-1" + stepLine.substr(8), steps, 24},
        {"INITIAL_TIME a lone -", stepLine,
         "       8                 -              0.0025       1       0       0       0       0\n", steps, 24},
        {"DELTA_TIME a lone +", stepLine,
         "       8                 0                   +       1       0       0       0       0\n", steps, 24},
        {"ICCG_CONV +-1", iccgLine, "       +-1" + iccgLine.substr(10), iccg, 16},
        {"material count a lone +", "         3                0                 0\n",
         "         +                0                 0\n", MaterialListError("* NO_MAT_IDS *"), 56},
        {"output MESH flag +-1", outFiles, " +-1" + outFiles.substr(4), outRequest("* MESH * CURRENT * MAGNETIC *"), 32},
        {"output step a lone -", outLine, "            -" + outLine.substr(13), outSteps, 26},
        {"INTEG a lone +", "INTEG           8        1        1        1\n", "INTEG           8        +        1        1\n",
         "Error reading coil data: line \"INTEG           8        +        1        1\" holds a value that is not a number of its kind or does not fit", 70},
        {"coil element count +-1", coilLine, "COIL           1          1        +-1         0          0\n",
         "Error reading input file: * COIL *", 66},
        {"time evolution count a lone -", "* NO_DATA *\n\t  1\n", "* NO_DATA *\n\t  -\n", "Error reading file: TIME EVOL.",
         80},
        {"B-H count +-1", "* NO_BH_CURVES *\n          0\n", "* NO_BH_CURVES *\n        +-1\n",
         "Error reading file: * NO_BH_CURVES *", 86},
        {"PARALLEL_NO beyond its columns", "         0         0         1         0\n",
         "         0         0 2147483647         0\n", "Error reading data file: * PARALLEL_NO *", 14},
        // keyword lines
        {"INTEG nan", "INTEG           8        1        1        1\n", "INTEG           8        nan        1        1\n",
         "Error reading coil data: line \"INTEG           8        nan        1        1\" holds a value that is not a number of its kind or does not fit", 70},
        {"DELTA 1e400", "DELTA 0.00000000e+00\n", "DELTA 1e400\n",
         "Error reading coil data: line \"DELTA 1e400\" holds a value that is not a number of its kind or does not fit", 69},
        {"SYMMETRY 1x", "SYMMETRY        1        1        1\n", "SYMMETRY        1        1x        1\n",
         "Error reading coil data: line \"SYMMETRY        1        1x        1\" holds a value that is not a number of its kind or does not fit", 71},
        {"CONDUCTIVITY inf", "CONDUCTIVITY 0.00000000e+00\n", "CONDUCTIVITY inf\n",
         "Error reading coil data: line \"CONDUCTIVITY inf\" holds a value that is not a number of its kind or does not fit", 72},
        {"RECT integral flag 1e60", "RECT   1.00000000e+03        1\n", "RECT   1.00000000e+03        1e60\n",
         "Error reading file: RECT", 74},
        // a line doubled, deleted or swapped: never filled from the next one
        {"step line doubled", stepLine, stepLine + stepLine, outSteps, 25},
        // (read as the solver reads them until its reader fails; what was read otherwise before is listed)
        {"step line deleted", stepLine, "", outRequest("* MESH * CURRENT * MAGNETIC *"), 37},
        {"POTENTIAL and TREE_GAUGE lines swapped", "    0                0                   0                0\n* TREE_GAUGE * REGULARIZATION * RENUMBERING * SCALING * LINE_SEARCH *\n   -1               0               0          0               0\n",
         "   -1               0               0          0               0\n* TREE_GAUGE * REGULARIZATION * RENUMBERING * SCALING * LINE_SEARCH *\n    0                0                   0                0\n",
         "Error reading data file: invalid potential", 10},
        // a count one off
        {"BN0 count one too many", "* NO_BN0_PLANES *\n    0\n", "* NO_BN0_PLANES *\n    1\n",
         "Error reading data file: * NO_BN0_PLANES : EQUATION*", 50},
        {"time evolution OPTION 7", "\t    1         2\t \n", "\t    1         7\t \n", "Error reading file: \n TYPE", 82},
        // keyword lines: a value too many, or given twice
        {"SOURCE with a value", "SOURCE\n", "SOURCE 1\n",
         "Error reading input file : SOURCE: SOURCE holds more than its keyword: \"SOURCE 1\"", 64},
        {"SOURCE doubled", "SOURCE\n", "SOURCE\nSOURCE\n", "Error reading input file : SOURCE: a second SOURCE line", 65},
        {"SOURCE block END with a value", "END\nEND\n", "END\nEND 1\n",
         "Error reading input file : SOURCE: END holds more than its keyword: \"END 1\"", 78},
    };
    {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "good.vdr";
        WriteAll(path, good);
        // The undamaged project has to open without a box first; otherwise the refusals below
        // could have another cause than the damage.
        ASSERT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "damaged.vdr";
        WriteAll(path, Replace(good, c.from, c.to));
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        // One box: the section's own message first, then the line in words.
        ASSERT_EQ(rec.Texts().size(), 1u);
        EXPECT_EQ(rec.Texts().front().rfind(c.message + "\n\n", 0), 0u) << rec.Texts().front();
        EXPECT_NE(rec.LastText().find("line " + std::to_string(c.line) + ", in its "), std::string::npos)
            << rec.LastText();
    }
}

// Materials of one kind that share an ID open as they stand, since the file holds both; the save
// names the ID among what the solver is not given, and Run Solver does not start until it differs.
TEST(InputFile, MaterialsSharingAnIdOpenAndStopTheSolver)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    const std::string material2 = "     2        0           0                    0          1000         1    0      0\n";
    const std::string material3 = "     3        0           0                    0             1         1    0      0\n";
    ASSERT_NE(good.find(material3), std::string::npos);
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    const fs::path path = folder.path / "coil_in_air.vdr";
    // Overwrites the line of material 3 with a copy of that of material 2. There are still three
    // materials, but the second and third in the list now both have the ID 2.
    const std::string doubled = Replace(good, material3, material2);
    WriteAll(path, doubled);

    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    ASSERT_EQ(doc.m_materials.GetVolumeMaterialCount(), 3);
    EXPECT_EQ(doc.m_materials.GetVolumeMaterial(1)->m_id, 2);
    EXPECT_EQ(doc.m_materials.GetVolumeMaterial(2)->m_id, 2);
    const std::string problem = "More than one volume material has the ID 2";
    // The whole list is compared, so the doubled ID has to be the one thing that keeps the example
    // from being solved, and it is named once although two materials share it.
    EXPECT_EQ(doc.SolverProblems(), std::vector<std::string>{problem});

    EXPECT_TRUE(doc.OnSaveDocument(path.string()));
    ASSERT_EQ(rec.Texts().size(), 1u);
    EXPECT_NE(rec.LastText().find("\n- " + problem), std::string::npos) << rec.LastText();
    // The save may not repair the clash by renumbering or dropping a material: the file must come
    // out byte for byte as it was read.
    EXPECT_EQ(ReadAll(path), doubled);

    rec.messages.clear();
    doc.OnRunSolver();
    ASSERT_EQ(rec.Texts().size(), 1u);
    EXPECT_NE(rec.LastText().find("\n- " + problem), std::string::npos) << rec.LastText();
    // The run was turned down before the document was marked as busy, so it stays usable and no
    // run is pending.
    EXPECT_FALSE(doc.m_bBusy.IsSet());
}

// A value after a line's layout is ignored, as the solver's reader ignores it, and the one message
// after the open names the line and what was ignored.
TEST(InputFile, ValuesAfterTheLayoutAreIgnoredAndTold)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    // The cases cut off the newline with size() - 1, add a value and put the newline back, so the
    // surplus value stands on the same line and the line numbers do not move.
    const std::string flagLine = "      0       0     0          1          0            0            0            0\n";
    const std::string initLine = "         -1            0               0        0\n";
    const std::string iccgLine = "     1e-06       1.02            10          10         0    0.6666667        0.5        0.5\n";
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        int line;
        const char* ignored;
    } cases[] = {
        {"flag line", flagLine, flagLine.substr(0, flagLine.size() - 1) + "  0\n", 8, "\"0\""},
        {"INITIAL_STEP line", initLine, initLine.substr(0, initLine.size() - 1) + "  7\n", 22, "\"7\""},
        {"ICCG line", iccgLine, iccgLine.substr(0, iccgLine.size() - 1) + " 0.5\n", 16, "\"0.5\""},
        {"GEOMETRY line", "     0           1.000000\n", "     0           1.000000  0\n", 40, "\"0\""},
        {"far boundary line", "* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n     0\n",
         "* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n     0  0\n", 44, "\"0\""},
        {"COORDINATE count", "COORDINATE   0\n", "COORDINATE   0  0\n", 42, "\"0\""},
    };
    // The text a save makes of the undamaged project, used as the reference below in place of the
    // original text, so the comparison doesn't depend on the example being laid out as the writer
    // does it.
    const std::string saved = [&] {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "good.vdr";
        WriteAll(path, good);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a lambda
        // that returns a string does not allow.
        EXPECT_TRUE(doc.OnOpenDocument(path.string()));
        EXPECT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
        return ReadAll(path);
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "extra.vdr";
        WriteAll(path, Replace(good, c.from, c.to));
        ASSERT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
        ASSERT_EQ(rec.Texts().size(), 1u);
        const std::string text = rec.Texts().front();
        // The count is part of the expected text: one surplus value must give one note, not a
        // chain of notes on the lines after it.
        EXPECT_EQ(text.rfind("The project file " + path.string() + " was read otherwise than it stands in 1 place:", 0), 0u) << text;
        EXPECT_NE(text.find("line " + std::to_string(c.line) + ": "), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(c.ignored) + " after the line's values is ignored"), std::string::npos) << text;
        // the model is the file's without the ignored value
        EXPECT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
        // Equality with the reference shows that the surplus value changed nothing in the model
        // and is also not carried along into the saved file.
        EXPECT_EQ(ReadAll(path), saved);
    }
    // found by fuzzing: the INITIAL_STEP line with a value too many
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    fs::copy_file(fs::path(TOLV_FIXTURES) / "roundtrip" / "project_initial_step_extra.vdr", folder.path / "fuzzed.vdr");
    ASSERT_TRUE(doc.OnOpenDocument((folder.path / "fuzzed.vdr").string())) << rec.LastText();
    EXPECT_NE(rec.LastText().find("line 22: "), std::string::npos) << rec.LastText();
}

// What a section's reader warns of while the file still opens reaches the user once per open,
// in its own box, whichever section said it.
TEST(InputFile, ReaderWarningsOfAnOpenedFileAreShownOnce)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        // The complete text of the box. It is compared with the whole list of messages, so a
        // second box or an added note on lines read otherwise would fail the test.
        std::string warning;
    } cases[] = {
        {"source the transient analysis does not take", "*SOURCES Definitions*\nSOURCE\n",
         "*SOURCES Definitions*\nSOURCE\nEPOTSUF 1 2 1 1\n",
         "Erroneous setting in input file:\nEPOTSUF is not permitted with this analysis type.\nThe source is kept; the "
         "solver is not started until it is removed or the analysis type is changed."},
        {"sliding surface on a mesh below 0", "\n    0         0\n", "\n    0  0  0  0  0  1  0\n  0 0 0  1 0 0  -1\n",
         "Wrong input parameter in Sliding surface; adjusted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "warned.vdr";
        WriteAll(path, Replace(good, c.from, c.to));
        EXPECT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.warning});
        // a second open of the same file says it again
        rec.messages.clear();
        // A new document opens the same file after the list was cleared. The warning has to come
        // again, so it may not be remembered as already shown from one open to the next.
        CTOLVDoc again;
        EXPECT_TRUE(again.OnOpenDocument(path.string())) << rec.LastText();
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.warning});
    }
}

// Each line of the example project that the solver reads otherwise than it stands opens, read
// as the solver reads it, and the one message after the open names the line and what was read.
TEST(InputFile, DamagedLinesTheSolverReadsOpenAndAreTold)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    const std::string stepLine = "       8                 0              0.0025       1       0       0       0       0\n";
    const std::string iccgLine = "     1e-06       1.02            10          10         0    0.6666667        0.5        0.5\n";
    const std::string flagLine = "      0       0     0          1          0            0            0            0\n";
    const std::string initLine = "         -1            0               0        0\n";
    const std::string outLine = "            1             8             1             3                  0\n";
    // The cases replace single characters by position: index 81 is the eighth value, reported as
    // HEAT, and size() - 11 is index 109, the eleventh value, reported as E. The columns of the
    // others stay in place.
    const std::string outFiles =
        "   1     1         1          0             0             0            0         0        0         0        0        0\n";
    // Fits both the flag line and the step line, which have 8 values each; a case drops the last
    // one and leaves 7.
    const std::string shortLine = ": holds 7 of the 8 values this release writes";
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        int line;
        std::string note;
    } cases[] = {
        {"TRANSIENT -1", flagLine, "      0       0     0         -1          0            0            0            0\n", 8,
         "\"TRANSIENT -1\": read as 0"},
        {"flags 0 0 0 1 5 2 0 0", flagLine, "      0       0     0          1          5            2            0            0\n",
         8, "\"DISPLACEMENT 5\": read as 0"},
        {"TEMP_DEPEND 2", flagLine, "      0       0     0          1          0            0            2            0\n", 8,
         "\"TEMP_DEPEND 2\": read as 0"},
        {"flag line one value short", flagLine, "      0       0     0          1          0            0            0\n", 8,
         shortLine},
        {"POTENTIAL line short of values", "    0                0                   0                0\n", "    0\n", 10,
         ": holds 1 of the 4 values"},
        {"tree gauge 7", "   -1               0               0          0               0\n",
         "    7               0               0          0               0\n", 12, "\"TREE_GAUGE 7\": not taken: stays -1"},
        {"METRIC_MOD -1", "         1         1         0         0         0         0         1         0\n",
         "         1         1        -1         0         0         0         1         0\n", 14,
         "\"METRIC_MOD -1\": not taken: stays 0"},
        {"THETA -1", iccgLine, "     1e-06       1.02            10          10         0    -1        0.5        0.5\n", 16,
         "\"THETA -1\": read as 0.6666667"},
        {"INIT_OPTION 2", "     0.001                  1           20          0              0                   0\n",
         "     0.001                  1           20          2              0                   0\n", 18,
         "\"INIT_OPTION 2\": read as 1"},
        {"Gauss count 11", "         3               7               1\n", "        11               7               1\n", 20,
         "\"POINTS_IN_1D 11\": read as 5"},
        {"Hammer count 5", "         3               7               1\n", "         3               5               1\n", 20,
         "\"POINT_IN_TRIANGLE 5\": not taken: stays 7"},
        {"DATA_TYPE 5", initLine, "         -1            5               0        0\n", 22, "\"DATA_TYPE 5\": read as 0"},
        {"step line without its last value", stepLine,
         "       8                 0              0.0025       1       0       0       0\n", 24, shortLine},
        {"TIME_DIFFERENCE 4", outLine, "            1             8             1             4                  0\n", 26,
         "\"TIME_DIFFERENCE 4\": read as 2"},
        {"output HEAT 3", outFiles, outFiles.substr(0, 81) + "3" + outFiles.substr(82), 32, "\"HEAT 3\": read as 0"},
        {"output E column 1", outFiles, outFiles.substr(0, outFiles.size() - 11) + "1        0\n", 32,
         "\"E 1\": read as 0"},
        {"output B_INTEG 5", "       0       0     0       0        0         0\n",
         "       0       0     0       0        5         0\n", 34, "\"B_INTEG 5\": read as 0"},
        {"output Q_AVERAGE 1", "       0          0        0          0\n", "       1          0        0          0\n", 36,
         "\"Q_AVERAGE 1\": read as 0"},
        {"NO_DATA one value too many", "* NO_DATA *\n\t  1\n", "* NO_DATA *\n\t  1 1\n", 80,
         "the second value 1 is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test when a passage isn't in the example project. Going on would open the
        // undamaged text, and the missing note would point to the wrong cause.
        ASSERT_NE(good.find(c.from), std::string::npos);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "told.vdr";
        WriteAll(path, Replace(good, c.from, c.to));
        EXPECT_TRUE(doc.OnOpenDocument(path.string())) << rec.LastText();
        ASSERT_EQ(rec.Texts().size(), 1u);
        // The expected text ends before the number of places, since some cases change more than
        // one value: in 0 0 0 1 5 2 0 0 both the 5 and the 2 are out of the ordinary.
        EXPECT_EQ(rec.LastText().rfind("The project file " + path.string() + " was read otherwise than it stands in ", 0),
                  0u)
            << rec.LastText();
        EXPECT_NE(rec.LastText().find("\nline " + std::to_string(c.line) + ": "), std::string::npos) << rec.LastText();
        EXPECT_NE(rec.LastText().find(c.note), std::string::npos) << rec.LastText();
    }
}

// A refusal says why the line was refused: a word or a number that does not fit, a value
// missing, a value the solver's reader fails on.
TEST(InputFile, RefusalsSayWhyTheLineWasRefused)
{
    const std::string good = ReadAll(kExample / "coil_in_air.vdr");
    ScratchFolder folder;
    fs::copy_file(kExample / "pre_geom", folder.path / "pre_geom");
    const std::string iccgLine = "     1e-06       1.02            10          10         0    0.6666667        0.5        0.5\n";
    const struct {
        std::string to;
        // One case for each kind of reason: a word instead of a number, a number whose size does
        // not fit (1e-400 is smaller than the smallest positive double and would turn into 0), and
        // a line with too few values.
        std::string why;
    } cases[] = {
        {"     1e-06       1.02            10          10         0    x        0.5        0.5\n",
         "line 16, in its ICCG section, holds \"x\" where a number stands."},
        {"    1e-400       1.02            10          10         0    0.6666667        0.5        0.5\n",
         "line 16, in its ICCG section, holds \"1e-400\", a value its field cannot hold."},
        {"     1e-06       1.02            10\n",
         "line 16, in its ICCG section, holds 3 values where the solver's reader needs 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "refused.vdr";
        WriteAll(path, Replace(good, iccgLine, c.to));
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        ASSERT_EQ(rec.Texts().size(), 1u);
        EXPECT_NE(rec.LastText().find(c.why), std::string::npos) << rec.LastText();
    }
    // A reader with a message of its own: the broken number of the line is named.
    {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        const fs::path path = folder.path / "refused.vdr";
        // The coil reader's message quotes the whole line. This check is about the sentence added
        // after it, which has to pick out the one broken value, 1x.
        WriteAll(path, Replace(good, "INTEG           8        1        1        1\n", "INTEG           8        1x        1        1\n"));
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        EXPECT_NE(rec.LastText().find("line 70, in its field sources section, holds \"1x\" where a number stands."),
                  std::string::npos)
            << rec.LastText();
    }
    // The potential the solver's reader fails on.
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    const fs::path path = folder.path / "refused.vdr";
    WriteAll(path, Replace(good, "    0                0                   0                0\n", "    5\n"));
    EXPECT_FALSE(doc.OnOpenDocument(path.string()));
    EXPECT_NE(rec.LastText().find("line 10, in its release and simulation section, holds 5 where the solver's reader "
                                  "takes 0 to 4."),
              std::string::npos)
        << rec.LastText();
}

// Damaged project files the solver reads: they open as it reads them, and the open names the line.
TEST(InputFile, DamagedProjectsTheSolverReadsOpenWithTheirNote)
{
    const struct {
        const char* file;
        const char* note;
    } cases[] = {
        {"project_transient_m1.vdr", "line 8: \"TRANSIENT -1\": read as 0"},
        {"project_step_first_value_missing.vdr", "\": holds 7 of the 8 values this release writes"},
        // One flag short, read as the solver reads it: the lines after it are read otherwise too.
        {"project_flags_first_dropped.vdr", "line 8: \"      0     0          1          0            0            ...\": holds 7"},
    };
    ScratchFolder folder;
    const fs::path fixtures = fs::path(TOLV_FIXTURES) / "roundtrip";
    fs::copy_file(fixtures / "pre_geom", folder.path / "pre_geom");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // copy_file fails when the target exists, so the fixtures keep their different names in
        // the shared folder; the one pre_geom copied before the loop serves them all.
        fs::copy_file(fixtures / c.file, folder.path / c.file);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        // The result is not checked here; what is tested is that exactly one box comes up and that
        // it contains the note for the damaged line.
        doc.OnOpenDocument((folder.path / c.file).string());
        ASSERT_EQ(rec.Texts().size(), 1u);
        EXPECT_NE(rec.LastText().find(c.note), std::string::npos) << rec.LastText();
    }
}

// The broken files found by hand and by fuzzing: none opens without a word.
TEST(InputFile, DamagedProjectsAreRefusedWithTheirMessage)
{
    struct Case {
        const char* file;
        // The start of the box, as the section's reader words it. The sentence about the place in
        // the file comes after a blank line and is not compared here.
        std::string message;
    } cases[] = {
        {"project_nomat_m1.vdr", MaterialListError("* NO_MAT_IDS *")},
        {"project_integ_nan.vdr",
         "Error reading coil data: line \"INTEG           8        nan        1        1\" holds a value that is not a "
         "number of its kind or does not fit"},
        {"project_parallel_no_imax.vdr", "Error reading data file: * PARALLEL_NO *"},
        {"project_smat_imptype_1e60.vdr", MaterialListError("* SMAT_ID * IMP_TYPE *")},
    };
    ScratchFolder folder;
    const fs::path fixtures = fs::path(TOLV_FIXTURES) / "roundtrip";
    fs::copy_file(fixtures / "pre_geom", folder.path / "pre_geom");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(fixtures / c.file, folder.path / c.file);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        // A new document for each file, so no earlier project is open and the refusal cannot be
        // influenced by the file before.
        EXPECT_FALSE(doc.OnOpenDocument((folder.path / c.file).string()));
        ASSERT_EQ(rec.Texts().size(), 1u);
        // The blank line demanded after the message shows that an explanation follows, so the
        // reader's banner doesn't stand there alone.
        EXPECT_EQ(rec.Texts().front().rfind(c.message + "\n\n", 0), 0u) << rec.Texts().front();
    }
}
