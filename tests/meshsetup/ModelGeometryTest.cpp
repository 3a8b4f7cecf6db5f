/*
 * Checks the sections that the geometry object reads and writes: the mesh file line, the geometry
 * line and the block mesh section, as well as its reset. Most cases write to or read from a
 * temporary stream and compare exact text, members and messages. A code that is not known is
 * reported and leaves the old value, a line that cannot be read makes the reader return 0, and
 * some values outside their range become 0 with a note. Which values count can depend on the
 * motion type handed in by the caller.
 */
#include <gtest/gtest.h>

#include "SectionTestUtil.h"
#include "common/ReadNotes.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"

using sectiontest::Rest;
using sectiontest::Written;
using testsupport::StreamWithText;

namespace {
constexpr int kNoMotion = 0;
constexpr int kSlideMotion = 2;
} // namespace

TEST(ModelGeometry, MeshCountIsWrittenForSlideMotionOnly) {
    CModelGeometry g;
    EXPECT_EQ(Written([&](std::FILE* f) { g.WriteInputMeshFile(f, kSlideMotion); }),
              "* INPUT_MESH_FILE *  UNIT  *   NO_MESHES * MESHLESS *\n"
              "         5            0          2               0\n");
    // Writing has an effect on the object: with a slide motion the count is 2 afterwards, the same
    // number as in the line.
    EXPECT_EQ(g.m_noMeshes, 2);

    struct Case {
        std::string line;
        int motion;
        int format, unit, meshes, meshless;
    } cases[] = {
        {"   3  1  3  1", kSlideMotion, 3, 1, 3, 1},
        {"   3  1  3  1", kNoMotion, 3, 1, 1, 1},    // one mesh whatever the file says
        {"2", kNoMotion, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        CModelGeometry r;
        // The line ends with a carriage return and a line feed, which must not disturb the last
        // value. The case with the single value 2 shows that the values missing after it are taken
        // as 0, with one mesh.
        auto f = StreamWithText("* INPUT_MESH_FILE *\n" + c.line + "\r\nNEXT\n");
        ASSERT_EQ(r.ReadInputMeshFile(f.get(), c.motion), 1) << c.line;
        EXPECT_EQ(Rest(f.get()), "NEXT\n");
        EXPECT_EQ(r.m_inputMeshFile, c.format) << c.line;
        EXPECT_EQ(r.m_unit, c.unit) << c.line;
        EXPECT_EQ(r.m_noMeshes, c.meshes) << c.line;
        EXPECT_EQ(r.m_meshless, c.meshless) << c.line;
        EXPECT_TRUE(rec.messages.empty()) << c.line;
    }
    // NO_MESHES outside 1..3 and MESHLESS other than 1 are 0, as the solver reads them (a slide
    // motion is then saved with 2 meshes), and told; a value too many is ignored and told.
    struct Told {
        const char* line;
        int meshes, meshless;
        const char* note;
    } told[] = {
        {"   3  1  5  0", 0, 0, "line 2: \"NO_MESHES 5\": read as 0"},
        {"   3  1  -1  0", 0, 0, "\"NO_MESHES -1\": read as 0"},
        {"   3  1  2  2", 2, 0, "\"MESHLESS 2\": read as 0"},
        {"   3  1  2 -1", 2, 0, "\"MESHLESS -1\": read as 0"},
        {"   3  1  2  0  0", 2, 0, "\"0\" after the line's values is ignored"},
    };
    for (const Told& c : told) {
        SCOPED_TRACE(c.line);
        platform::RecordingPlatform rec;
        CModelGeometry r;
        auto f = StreamWithText(std::string("* INPUT_MESH_FILE *\n") + c.line + "\n");
        readnotes::CReadNotes notes;
        {
            // Notes about the stream are collected only while this object lives. They go to the
            // notes and not to the platform, which is why the recorder stays empty below.
            readnotes::ScopedNotes collecting(notes, f.get());
            ASSERT_EQ(r.ReadInputMeshFile(f.get(), kSlideMotion), 1);
        }
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_EQ(r.m_noMeshes, c.meshes);
        EXPECT_EQ(r.m_meshless, c.meshless);
        EXPECT_NE(notes.Message("f").find(c.note), std::string::npos) << notes.Message("f");
        // A count read as 0 is written as 2. For example, 5 becomes 0 in memory and then 2 in the
        // line, while the cases that read 2 simply keep it.
        EXPECT_NE(Written([&](std::FILE* out) { r.WriteInputMeshFile(out, kSlideMotion); }).find("  2  "),
                  std::string::npos);
    }
}

TEST(ModelGeometry, GeometryLineRoundTripsAndTakesMissingDeltaAsZero) {
    CModelGeometry g;
    g.m_geometryKind = GEOMETRY_2D_AXISYMMETRIC;
    g.m_deltaZ = 12.5;
    const std::string text = Written([&](std::FILE* f) { g.WriteGeometry(f); });
    EXPECT_EQ(text, "* GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*\n     2           12.500000\n");
    CModelGeometry r;
    auto f = StreamWithText(text);
    ASSERT_EQ(r.ReadGeometry(f.get()), 1);
    EXPECT_EQ(Written([&](std::FILE* out) { r.WriteGeometry(out); }), text);

    // The object still holds 12.5 from the read above, so the 0 below shows that a missing second
    // value is set to 0 and not left alone.
    auto one = StreamWithText("1\n");
    ASSERT_EQ(r.ReadGeometry(one.get()), 1);
    EXPECT_EQ(r.m_geometryKind, 1);
    EXPECT_EQ(r.m_deltaZ, 0.0);
}

TEST(ModelGeometry, UnknownCodesAreRefusedAndTheOldValueStays) {
    platform::RecordingPlatform rec;
    CModelGeometry g;
    // Both lines come without a heading and the readers accept that. In the first, 9 and 7 are
    // both refused and reported one by one. In the second, 8 is refused but the 1.5 after it is
    // still stored.
    auto f = StreamWithText(" 9  7\n 8 1.5\n");
    ASSERT_EQ(g.ReadInputMeshFile(f.get(), kNoMotion), 1);
    ASSERT_EQ(g.ReadGeometry(f.get()), 1);
    EXPECT_EQ(g.m_inputMeshFile, 5);
    EXPECT_EQ(g.m_unit, UNIT_M);
    EXPECT_EQ(g.m_geometryKind, GEOMETRY_3D);
    EXPECT_EQ(g.m_deltaZ, 1.5);
    EXPECT_EQ(rec.Texts(),
              (std::vector<std::string>{"Wrong input mesh file format", "Wrong length unit", "Wrong geometry type"}));
}

// Every mesh format a project can name comes back from its line; the codes beside them are
// refused and leave the format held.
TEST(ModelGeometry, EveryMeshFormatReadsBackAndItsNeighboursAreRefused) {
    for (int format : {MESH_BLOCK, 1, 2, 3, MESH_PRELK, 5, 6, 12}) {
        SCOPED_TRACE(format);
        platform::RecordingPlatform rec;
        CModelGeometry g;
        g.m_inputMeshFile = format;
        CModelGeometry r;
        // The start value differs from the format being read, 2 for format 1 and 1 for the others,
        // so a reader that stored nothing would be noticed.
        r.m_inputMeshFile = format == 1 ? 2 : 1;
        auto f = StreamWithText(Written([&](std::FILE* out) { g.WriteInputMeshFile(out, kNoMotion); }));
        ASSERT_EQ(r.ReadInputMeshFile(f.get(), kNoMotion), 1);
        EXPECT_EQ(r.m_inputMeshFile, format);
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    }
    for (int format : {-1, 7, 11, 13}) {
        SCOPED_TRACE(format);
        platform::RecordingPlatform rec;
        CModelGeometry r;
        r.m_inputMeshFile = 3;
        // The other values are zeros the reader accepts, so the format code is the only thing it
        // can report.
        auto f = StreamWithText(std::to_string(format) + " 0 0 0\n");
        ASSERT_EQ(r.ReadInputMeshFile(f.get(), kNoMotion), 1);
        EXPECT_EQ(r.m_inputMeshFile, 3);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Wrong input mesh file format"});
    }
}

TEST(ModelGeometry, BrokenLinesFailWithTheSectionText) {
    platform::RecordingPlatform rec;
    CModelGeometry g;
    // A letter where the first number belongs makes the read fail as a whole, unlike an unknown
    // number, which is refused while the read goes on.
    auto f = StreamWithText("A 1 2\n");
    EXPECT_EQ(g.ReadInputMeshFile(f.get(), kNoMotion), 0);
    EXPECT_EQ(rec.LastText(), "Error reading data file: * INPUT_MESH_FILE *");
    // A heading with no line of values after it also fails.
    auto empty = StreamWithText("* GEOMETRY\n");
    EXPECT_EQ(g.ReadGeometry(empty.get()), 0);
    EXPECT_EQ(rec.LastText(), "Error reading data file: * GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*");
    EXPECT_EQ(g.m_inputMeshFile, 5);
}

TEST(ModelGeometry, BlockMeshSectionOnlyForTheBlockMeshOfAMeshedModel) {
    CModelGeometry g;
    g.m_inputMeshFile = MESH_BLOCK;
    g.m_meshless = 1;
    EXPECT_EQ(Written([&](std::FILE* f) { g.WriteAutoMeshSection(f); }), "");
    // With a meshless model the reader returns 1 and leaves the stream untouched, so the next
    // section's line is still there to be read.
    auto nothing = StreamWithText("NEXT\n");
    EXPECT_EQ(g.ReadAutoMeshSection(nothing.get()), 1);
    EXPECT_EQ(Rest(nothing.get()), "NEXT\n");

    g.m_meshless = 0;
    g.m_autoMesh.m_elementType = 2;
    const std::string text = Written([&](std::FILE* f) { g.WriteAutoMeshSection(f); });
    EXPECT_EQ(text.rfind("* AUTOMATIC MESH GENERATOR *\n", 0), 0u);
    CModelGeometry r;
    // The reading object needs the block format before the call, because it decides from its own
    // members whether the section is present. In a whole file the mesh file line supplies it
    // earlier.
    r.m_inputMeshFile = MESH_BLOCK;
    auto f = StreamWithText(text);
    ASSERT_EQ(r.ReadAutoMeshSection(f.get()), 1);
    EXPECT_EQ(r.m_autoMesh.m_elementType, 2);
}

TEST(ModelGeometry, ResetKeepsTheMeshFileNames) {
    CModelGeometry g;
    // The file name is changed along with the other members but is the one value expected to
    // survive the reset. The others return to their defaults, for example the distance from 0.5 to
    // 0.00001.
    g.m_meshFiles[1] = "rotor.nas";
    g.m_geometryKind = 4;
    g.m_distanceJudge = 0.5;
    g.m_autoMesh.m_elementType = 2;
    g.m_expansion.m_rotation = 1;
    g.Reset();
    EXPECT_EQ(g.m_meshFiles[1], "rotor.nas");
    EXPECT_EQ(g.m_geometryKind, 0);
    EXPECT_EQ(g.m_distanceJudge, 0.00001);
    EXPECT_EQ(g.m_autoMesh.m_elementType, 0);
    EXPECT_EQ(g.m_expansion.m_rotation, 0);
}
