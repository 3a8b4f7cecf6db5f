/*
 * Checks the MOTION section alone, with CMotionSet reading from and writing to temporary streams.
 * A MotionModelContext carries what the section depends on but does not hold, such as the motion
 * type, the number of meshes and the file release, and reading also changes it: it receives the
 * material ids and may raise the mesh count. ReadMotion returns 1 or 0, and messages land in the
 * RecordingPlatform. Text placed after a section shows whether the reader stopped at the right
 * line.
 */
#include "analysis/MotionSet.h"

#include "NotesText.h"
#include "SectionFiles.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

using namespace sectiontest;

namespace {
constexpr int kSource = 1;
constexpr int kSlide = 2;
// The only type here whose section goes on after the global motion, with a line of counts followed
// by the lists of rigid and deformable material ids.
constexpr int kDeform = 3;
} // namespace

TEST(Motion, SectionsOfEveryMotionTypeRoundTripByteForByte) {
    struct Case {
        const char* golden;
        int type;
        int meshes;
    };
    for (const Case& c : {Case{"motion_source.txt", kSource, 1}, Case{"motion_slide3.txt", kSlide, 3},
                          Case{"motion_deform.txt", kDeform, 1}}) {
        SCOPED_TRACE(c.golden);
        platform::RecordingPlatform rec;
        const std::string golden = Golden(c.golden);
        CMotionSet set;
        // The same context serves reading and writing. It must, because the material ids found
        // while reading are kept in it and the writer of the deform section needs them back.
        MotionModelContext context;
        context.motionType = c.type;
        context.noMeshes = c.meshes;
        auto in = TextStream(golden);
        ASSERT_EQ(set.ReadMotion(in.get(), context), 1) << rec.LastText();
        EXPECT_EQ(Written([&](std::FILE* f) { set.WriteMotion(f, context); }), golden);
    }
}

// Names and the rotation flag are worked out while reading. The source type has one global motion,
// so the first motion is named after it and the second stays "Unnamed".
TEST(Motion, ReadingNamesGlobalMotionsAndTakesRotationFromTheAngle) {
    platform::RecordingPlatform rec;
    CMotionSet set;
    MotionModelContext context;
    context.motionType = kSource;
    auto in = TextStream(Golden("motion_source.txt"));
    ASSERT_EQ(set.ReadMotion(in.get(), context), 1);
    ASSERT_EQ(set.m_motions.size(), 2u);
    EXPECT_EQ(set.m_motions[0].m_name, "GlobalMotion [1]");
    EXPECT_EQ(set.m_motions[0].m_rotation, 0);
    EXPECT_EQ(set.m_motions[1].m_name, "Unnamed");
    EXPECT_EQ(set.m_motions[1].m_rotation, 1);
    EXPECT_EQ(set.m_motions[1].m_coordId, 2);

    CMotionSet deform;
    MotionModelContext deformContext;
    deformContext.motionType = kDeform;
    auto d = TextStream(Golden("motion_deform.txt"));
    ASSERT_EQ(deform.ReadMotion(d.get(), deformContext), 1);
    // The ids of the materials come out through the context, not the set, so the caller has to
    // pass them on to the materials; the control volume stays in the set.
    EXPECT_EQ(deformContext.rigidMaterialIds, (std::vector<int>{3, 5}));
    EXPECT_EQ(deformContext.deformMaterialIds, (std::vector<int>{4}));
    EXPECT_EQ(deform.m_controlVolumeId, 9);
}

// The limit lies between 7.6 and 8.0. For 7.6 the line " 99 7.5" is passed over and " 1 0.5"
// becomes the global motion with id 1; for 8.0 nothing is passed over, so the global motion has id
// 99.
TEST(Motion, OldReleaseHasOneMoreLineAfterTheMotionRows) {
    const std::string text = "MOTION 1\n 1 2 0 0 0\n 99 7.5\n 1 0.5\n";
    for (double release : {7.6, 8.0}) {
        SCOPED_TRACE(release);
        platform::RecordingPlatform rec;
        CMotionSet set;
        MotionModelContext context;
        context.motionType = kSource;
        context.fileRelease = release;
        auto in = TextStream(text);
        ASSERT_EQ(set.ReadMotion(in.get(), context), 1);
        ASSERT_EQ(set.m_globalMotions.size(), 1u);
        EXPECT_EQ(set.m_globalMotions[0].m_id, release < 8 ? 1 : 99);
    }
}

// The writer must follow the type and the mesh count and not the length of its own list, since the
// reader has nothing else to tell it how many global lines follow. Missing ones are filled in and
// surplus ones left out.
TEST(Motion, WrittenSectionIsAlwaysTheOneTheReaderExpects) {
    struct Case {
        int type;
        int meshes;
        size_t motions;
        size_t globals;
    };
    // No motion at all, too few and too many global motions for the type and the meshes.
    const Case cases[] = {{kSource, 1, 0, 0}, {kDeform, 1, 0, 0}, {kSlide, 4, 1, 1}, {kSlide, 1, 1, 0},
                          {kSource, 1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.meshes << " " << c.motions << " " << c.globals);
        platform::RecordingPlatform rec;
        CMotionSet set;
        set.m_motions.resize(c.motions);
        for (size_t i = 0; i < c.globals; ++i) {
            CMotionGlobal g;
            g.m_id = static_cast<int>(i) + 1;
            g.m_suberiS = 0.5;
            set.m_globalMotions.push_back(g);
        }
        MotionModelContext context;
        context.motionType = c.type;
        context.noMeshes = c.meshes;
        // The extra line stands for the section that follows in a real file. If the writer gave
        // one global line too few, the reader would consume it; one too many would be left in
        // front of it.
        const std::string text = Written([&](std::FILE* f) {
            set.WriteMotion(f, context);
            std::fputs("NEXT SECTION\n", f);
        });
        CMotionSet back;
        MotionModelContext backContext;
        backContext.motionType = c.type;
        backContext.noMeshes = c.meshes;
        auto in = TextStream(text);
        ASSERT_EQ(back.ReadMotion(in.get(), backContext), 1) << rec.LastText();
        EXPECT_EQ(Rest(in.get()), "NEXT SECTION\n");
        EXPECT_EQ(back.m_motions.size(), c.motions);
        // Uses the mesh count as it is after reading, which may have grown: a slide model saved
        // with 1 mesh is read as having 2.
        EXPECT_EQ(static_cast<int>(back.m_globalMotions.size()),
                  CMotionSet::ExpectedGlobalMotionCount(c.type, backContext.noMeshes));
    }

    // Extra global motions would be dropped: a save is told so beforehand.
    CMotionSet extra;
    // Three global motions are two too many for the source type, but just right for a slide model
    // with 4 meshes, which takes 4 - 1 = 3.
    extra.m_globalMotions.resize(3);
    EXPECT_EQ(extra.CheckBeforeSave(kSource, 1), "The model has 3 global motions; its motion type takes 1.");
    EXPECT_EQ(extra.CheckBeforeSave(kSlide, 4), "");
}

// A slide model needs at least two meshes, so a count of 1 is raised to 2 and 2 - 1 = 1 global
// line is read.
TEST(Motion, SlideModelReadsOneGlobalLinePerFurtherMesh) {
    platform::RecordingPlatform rec;
    CMotionSet set;
    MotionModelContext context;
    context.motionType = kSlide;
    context.noMeshes = 1;
    auto in = TextStream("MOTION 0\n 1 0.5\nREST\n");
    ASSERT_EQ(set.ReadMotion(in.get(), context), 1);
    EXPECT_TRUE(set.m_motions.empty());
    EXPECT_EQ(context.noMeshes, 2);
    EXPECT_EQ(set.m_globalMotions.size(), 1u);
    EXPECT_EQ(Rest(in.get()), "REST\n");
}

TEST(Motion, BrokenSectionsGiveTheirExactMessage) {
    struct Case {
        const char* text;
        int type;
        const char* label;
    };
    // Each text breaks off or goes wrong at one place. The second also shows that the word may be
    // in small letters: it is accepted, and the error comes from a row with four values where five
    // are needed. In "0 0 2 0" two rigid ids are announced, but only one follows.
    const Case cases[] = {
        {"MOTION\n", kSource, "MOTION: not enough parameters"},
        {"motion 1\n 1 2 0 0\n", kSource, "MOTION: not enough parameters"},
        {"MOTION 1\n 1 2 0 0 0\n", kSource, "GLOBAL MOTION"},
        {"MOTION 0\n x\n", kSource, "GLOBAL MOTION"},
        {"MOTION 0\n 1 1.0\n 0 0 1\n", kDeform, "DEFORM MOTION: not enough parameters"},
        {"MOTION 0\n 1 1.0\n 0 0 2 0\n 3\n", kDeform, "* DEFORM MOTION: LIST_OF_RIGID_MATERIALS * "},
        {"MOTION 0\n 1 1.0\n 0 0 0 1\n a\n", kDeform, "* DEFORM MOTION: LIST_OF_DEFORM_MATERIALS * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CMotionSet set;
        MotionModelContext context;
        context.motionType = c.type;
        auto in = TextStream(c.text);
        EXPECT_EQ(set.ReadMotion(in.get(), context), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.LastText(), std::string("Error reading input file:") + c.label);
        // The type combines buttons and icon in one number, so the mask is needed to compare the
        // icon alone.
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, platform::MB_ICONERROR);
    }
}

// Another first word, or a count below 0, reads no motion row, as in the solver; each is told.
TEST(Motion, OtherWordsAndCountsBelowZeroAreReadAsTheSolverAndTold) {
    // After an odd first line the reader still goes on to the global line. In the first case the 3
    // is ignored, so " 1 0.0" is taken as the global motion and not as the first of three rows.
    struct Case {
        const char* text;
        int type;
        std::size_t motions;
        const char* notes;
    } cases[] = {
        {"NOMOTION 3\n 1 0.0\n", kSource, 0, "line 1: NOMOTION 3: not the MOTION line: no motion is read"},
        {"MOTION -1\n 1 0.0\n", kSource, 0, "line 1: MOTION -1: read as 0"},
        {"MOTION 0\n 1 1.0\n 0 0 -2 -1\n", kDeform, 0,
         "line 3: NO_RIGID_MAT_IDS -2: read as 0\nline 3: NO_DEFORM_MAT_IDS -1: read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CMotionSet set;
        MotionModelContext context;
        context.motionType = c.type;
        auto in = TextStream(c.text);
        // Filled by ToldWhile with the result of the read, while its return value is the notes;
        // starting at 0 keeps a read that never ran from passing.
        int read = 0;
        EXPECT_EQ(testsupport::ToldWhile(in.get(), [&] { return set.ReadMotion(in.get(), context); }, read), c.notes);
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_EQ(set.m_motions.size(), c.motions);
        EXPECT_EQ(set.m_globalMotions.size(), 1u);
    }
}
