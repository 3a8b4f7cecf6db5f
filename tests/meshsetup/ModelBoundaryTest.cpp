/*
 * Checks that the boundary section (far boundary, judging distance, planes, lines, cyclic symmetry
 * and sliding surfaces) survives a write and read, and that bad input is handled as expected.
 * CModelBoundary reads its own lines in a fixed order and ends with the cyclic part, which
 * CModelCyclic can also read and write alone. Since counts and types decide which lines follow,
 * many tests check that the reader stays in step, often with a NEXT line left over. Outcomes come
 * in three kinds: a failed read with an error message, a successful read with a warning, and a
 * successful read with a note.
 */
#include <gtest/gtest.h>

#include "SectionTestUtil.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "meshsetup/ModelBoundary.h"
#include "platform/RecordingPlatform.h"

using sectiontest::Rest;
using sectiontest::Written;
using testsupport::StreamWithText;

namespace {

// Release passed to readers and writers for the current layout; a lower number makes ReadCyclic
// expect an older one.
constexpr double kRelease = 11.1;

// FormatText is called after the coefficients are set because the round trip compares m_text,
// which has to match what the reader builds from the same numbers.
CPlane Plane(double cx, double cy, double cz, double c) {
    CPlane p;
    p.m_cx = cx;
    p.m_cy = cy;
    p.m_cz = cz;
    p.m_c = c;
    p.FormatText();
    return p;
}

// The return value is checked inside the callback, so a failed write is reported even where the
// caller looks at the text alone. The judging distance is an argument because the model doesn't
// hold it.
std::string WriteBoundary(CModelBoundary& b, double judge = 1e-5, double release = kRelease) {
    return Written([&](std::FILE* f) { EXPECT_EQ(b.WriteBoundary(f, judge, release), 1); });
}

} // namespace

TEST(ModelBoundary, DefaultSectionHasCountsOnlyAndTheShortCyclicLine) {
    CModelBoundary b;
    EXPECT_EQ(WriteBoundary(b), "* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n"
                                "     0\n"
                                "* DISTANCE_JUDGE(m) * Distance for judgement (m)\n"
                                "             1e-05\n"
                                "* NO_BN0_PLANES *\n"
                                "    0\n"
                                "* NO_HT0_PLANES *\n"
                                "    0\n"
                                "* NO_AT_LINES *\n"
                                "    0\n"
                                "*  CYCLIC  *  SYMMETRY  *  SLIDE_NDIV  *  SLIDE_MAT  *  FITNESS * LINE_INPUT * N_CYCLIC *\n"
                                "    0         0\n");

    platform::RecordingPlatform rec;
    CModelBoundary back;
    double judge = 0;
    // The last line has just two values, so the other cyclic fields must come from defaults. The
    // reader still ends with one sliding surface, filled with zeros, and without any direction.
    auto f = StreamWithText(WriteBoundary(b));
    ASSERT_EQ(back.ReadBoundary(f.get(), 0, kRelease, judge), 1);
    EXPECT_EQ(judge, 1e-5);
    EXPECT_TRUE(back.m_cyclic.m_directions.empty());
    ASSERT_EQ(back.m_cyclic.m_slidingSurfaces.size(), 1u);
    EXPECT_EQ(back.m_cyclic.m_slidingSurfaces[0].m_slideNdiv, 0);
    EXPECT_EQ(back.m_cyclic.m_slidingSurfaces[0].m_slideMat, 0);
    EXPECT_EQ(back.m_cyclic.m_lineInput, 0);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(ModelBoundary, FullModelReadsBackInOrderAndWritesTheSameBytes) {
    CModelBoundary b;
    b.m_farBoundaryType = FAR_INFINITE;
    b.m_noBeTerms = 5;
    b.m_beCenterX = 0.5;
    b.m_beCenterY = -0.25;
    b.m_beCenterZ = 2;
    b.m_bn0Planes = {Plane(1, 0, 0, 0), Plane(0, 1, -2, 3.5)};
    b.m_ht0Planes = {Plane(0, 0, 1, 0.1)};
    CLine line;
    line.m_end.m_z = 1.25;
    line.FormatText();
    b.m_at0Lines = {line};
    MultiCyclic rot;
    rot.m_type = CYCLIC_ROTATIONAL;
    rot.m_antisymmetry = 1;
    // 180 degrees is the angle that brings a SEPARATE_ANGLE line with it; with another angle the
    // 45 below would have no line to travel in.
    rot.m_angle = 180;
    rot.m_separateAngle = 45;
    MultiCyclic hel;
    hel.m_type = CYCLIC_HELICAL;
    hel.m_distance.m_z = 0.3;
    hel.m_pitch = 0.02;
    b.m_cyclic.m_directions = {rot, hel};
    b.m_cyclic.m_nCyclic = 2;
    b.m_cyclic.m_lineInput = 1;
    b.m_cyclic.m_slidingSurfaces.resize(3);
    // Each surface gets different values, so a swap of surfaces or columns on the way through the
    // file would show.
    for (int i = 0; i < 3; ++i) {
        auto& s = b.m_cyclic.m_slidingSurfaces[static_cast<size_t>(i)];
        s.m_slideNdiv = 10 + i;
        s.m_slideMat = 1 + i;
        s.m_fitness = 0.1 * i;
        s.m_lineEnd.m_x = i + 1;
        s.m_meshNo = i;
    }

    const std::string first = WriteBoundary(b, 2e-6);
    platform::RecordingPlatform rec;
    CModelBoundary back;
    double judge = 0;
    auto f = StreamWithText(first + "NEXT\n");
    ASSERT_EQ(back.ReadBoundary(f.get(), 0, kRelease, judge), 1) << rec.LastText();
    EXPECT_EQ(Rest(f.get()), "NEXT\n");
    EXPECT_EQ(judge, 2e-6);
    EXPECT_EQ(back.m_farBoundaryType, FAR_INFINITE);
    EXPECT_EQ(back.m_noBeTerms, 5);
    EXPECT_EQ(back.m_beCenterY, -0.25);
    ASSERT_EQ(back.m_bn0Planes.size(), 2u);
    EXPECT_EQ(back.m_bn0Planes[1].m_text, b.m_bn0Planes[1].m_text);
    ASSERT_EQ(back.m_at0Lines.size(), 1u);
    EXPECT_EQ(back.m_at0Lines[0].m_text, "(0.00, 0.00, 0.00)-(0.00, 0.00, 1.25)");
    const CModelCyclic& c = back.m_cyclic;
    ASSERT_EQ(c.m_nCyclic, 2);
    ASSERT_EQ(c.m_directions.size(), 2u);
    EXPECT_EQ(c.m_directions[0].m_antisymmetry, 1);
    EXPECT_EQ(c.m_directions[0].m_separateAngle, 45);
    EXPECT_EQ(c.m_directions[1].m_pitch, 0.02);
    ASSERT_EQ(c.m_slidingSurfaces.size(), 3u);
    EXPECT_EQ(c.m_slidingSurfaces[2].m_slideMat, 3);
    EXPECT_EQ(c.m_slidingSurfaces[2].m_meshNo, 2);
    EXPECT_EQ(c.m_slidingSurfaces[1].m_lineEnd.m_x, 2);
    EXPECT_EQ(WriteBoundary(back, judge), first);
    // The full cyclic line, column by column: type 2 and symmetry 1 of the first direction,
    // SLIDE_NDIV 10 of the first surface, then -1 in place of a material because the surfaces
    // follow on lines of their own, FITNESS 0, LINE_INPUT 1 and N_CYCLIC 2.
    EXPECT_NE(first.find("    2         1                      10         -1           0.000000000       1       2\n"),
              std::string::npos);
}

TEST(ModelBoundary, RefusedFarBoundaryTypeKeepsThePreviousOneAndTheLinesInStep) {
    // Only an accepted type 2 has its expansion line: a refused type 2 keeps the previous type
    // and the very next line is the DISTANCE_JUDGE line.
    const std::string section = "* FAR_BOUNDARY_CONDITION *\n    2\n* NO_BE_TERMS\n    3  1 1 1\n"
                                "* DISTANCE_JUDGE\n  0.002\n    0\n    0\n    0\n    0         0\n";
    struct Case {
        int analysisType;
        std::string type;
        int expectedType;
        bool refused;
    } cases[] = {
        {4, "2", 0, true}, {4, "3", 0, true}, {0, "-1", 0, true}, {0, "4", 0, true}, {0, "3", 3, false}, {4, "1", 1, false},
        {0, "2", 2, false},
    };
    for (const Case& c : cases) {
        std::string text = section;
        // The 6 is the length of the four blanks, the digit and the newline being replaced. It is
        // the first match in the text, so the far boundary type changes and nothing else.
        text.replace(text.find("    2\n"), 6, "    " + c.type + "\n");
        // The expansion title and its values stay just for an accepted type 2. For analysis type 4
        // with type 2 they are removed, so a reader that still expected them would take 0.002 as
        // the number of terms.
        if (c.expectedType != 2)
            text.erase(text.find("* NO_BE_TERMS"), std::string("* NO_BE_TERMS\n    3  1 1 1\n").size());
        platform::RecordingPlatform rec;
        CModelBoundary b;
        double judge = 0;
        auto f = StreamWithText(text);
        ASSERT_EQ(b.ReadBoundary(f.get(), c.analysisType, kRelease, judge), 1) << c.type << rec.LastText();
        EXPECT_EQ(b.m_farBoundaryType, c.expectedType) << c.type;
        EXPECT_EQ(judge, 0.002) << c.type;
        // A refused type gives one message, yet the read returns 1 and goes on to the end of the
        // section.
        EXPECT_EQ(rec.Texts(), c.refused ? std::vector<std::string>{"Wrong far boundary condition"}
                                         : std::vector<std::string>{})
            << c.type;
    }
}

TEST(ModelCyclic, OlderReleasesReadTheirLayoutsAndSaveTheCurrentOne) {
    platform::RecordingPlatform rec;
    // Before 9.4 the sliding-surface lines come before the direction lines.
    CModelCyclic old;
    auto f93 = StreamWithText("    1         0             4          2          0.100000000       1       1\n"
                              " 0 0 0 1 0 0 1\n"
                              "    0.5 0 0\n");
    // The seven numbers are the start point, the end point (1, 0, 0) and the mesh number 1; the
    // direction (0.5, 0, 0) comes after them. Read in the current order, the surface line would be
    // taken for the direction.
    ASSERT_EQ(old.ReadCyclic(f93.get(), 9.3), 1) << rec.LastText();
    EXPECT_EQ(old.m_directions[0].m_distance.m_x, 0.5);
    EXPECT_EQ(old.m_slidingSurfaces[0].m_lineEnd.m_x, 1);
    EXPECT_EQ(old.m_slidingSurfaces[0].m_meshNo, 1);
    const std::string saved = Written([&](std::FILE* f) { old.WriteCyclic(f, kRelease); });
    // The direction value now stands before the title of the surface lines, so saving has moved
    // the old file to the current order.
    EXPECT_LT(saved.find("5.0000000e-01"), saved.find("MESH_NO"));

    // Before 11.1 a 180 degree angle has no SEPARATE_ANGLE line; it reads as 90.
    CModelCyclic rot;
    auto f110 = StreamWithText("    2         0   1   1   0.2   0   1\n  180\nNEXT\n");
    ASSERT_EQ(rot.ReadCyclic(f110.get(), 11.0), 1) << rec.LastText();
    // NEXT is still unread, which shows that the reader didn't use up a line looking for the
    // separate angle.
    EXPECT_EQ(Rest(f110.get()), "NEXT\n");
    EXPECT_EQ(rot.m_directions[0].m_separateAngle, 90.0);
    EXPECT_NE(Written([&](std::FILE* f) { rot.WriteCyclic(f, kRelease); }).find("SEPARATE_ANGLE"), std::string::npos);
    EXPECT_TRUE(rec.messages.empty());

    // CYCLIC 1 with N_CYCLIC 0 still means one translational direction.
    CModelCyclic one;
    auto f1 = StreamWithText("  1  0\n 0 0 0.4\n");
    ASSERT_EQ(one.ReadCyclic(f1.get(), kRelease), 1);
    // The two-value line has no N_CYCLIC column, so the count of 1 follows from the type alone.
    EXPECT_EQ(one.m_nCyclic, 1);
    EXPECT_EQ(one.m_directions[0].m_distance.m_z, 0.4);
}

TEST(ModelCyclic, SlidingSurfacesWithoutDirectionsReadBack) {
    CModelCyclic c;
    c.m_lineInput = 1;
    c.m_slidingSurfaces.resize(2);
    c.m_slidingSurfaces[0].m_slideNdiv = 8;
    c.m_slidingSurfaces[0].m_slideMat = 4;
    c.m_slidingSurfaces[1].m_slideNdiv = 6;
    c.m_slidingSurfaces[1].m_slideMat = 5;
    c.m_slidingSurfaces[1].m_lineStart.m_y = 0.125;
    // With no direction the type is 0, as in a default model, but the short two-value line would
    // lose both surfaces. The writer has to look at the surfaces too when it picks the line form.
    const std::string first = Written([&](std::FILE* f) { c.WriteCyclic(f, kRelease); });

    platform::RecordingPlatform rec;
    CModelCyclic back;
    auto f = StreamWithText(first + "NEXT\n");
    ASSERT_EQ(back.ReadCyclic(f.get(), kRelease), 1) << rec.LastText();
    EXPECT_EQ(Rest(f.get()), "NEXT\n");
    EXPECT_EQ(back.m_nCyclic, 0);
    ASSERT_EQ(back.m_slidingSurfaces.size(), 2u);
    EXPECT_EQ(back.m_slidingSurfaces[1].m_slideMat, 5);
    EXPECT_EQ(back.m_slidingSurfaces[1].m_lineStart.m_y, 0.125);
    EXPECT_EQ(Written([&](std::FILE* f) { back.WriteCyclic(f, kRelease); }), first);

    // One surface with values of its own also needs the full line.
    CModelCyclic single;
    // Index 0 is valid without a resize because a new CModelCyclic already holds one sliding
    // surface.
    single.m_slidingSurfaces[0].m_slideNdiv = 12;
    single.m_slidingSurfaces[0].m_slideMat = 3;
    single.m_slidingSurfaces[0].m_fitness = 0.25;
    auto fs = StreamWithText(Written([&](std::FILE* f) { single.WriteCyclic(f, kRelease); }));
    CModelCyclic singleBack;
    ASSERT_EQ(singleBack.ReadCyclic(fs.get(), kRelease), 1);
    EXPECT_EQ(singleBack.m_slidingSurfaces[0].m_slideNdiv, 12);
    EXPECT_EQ(singleBack.m_slidingSurfaces[0].m_fitness, 0.25);
}

TEST(ModelCyclic, OutOfRangeSurfaceValuesWarnAndAreKeptOrAdjusted) {
    platform::RecordingPlatform rec;
    CModelCyclic c;
    // SLIDE_MAT -1 announces a surface count, here 2, and with LINE_INPUT 1 each surface has a
    // division line followed directly by its line coordinates. The first surface keeps its fitness
    // of 0.5, while its mesh number -3 becomes 0. The second leaves the mesh number out, which
    // gives 0 without a further message.
    auto f = StreamWithText("  0  0  0  -1  0  1  0\n  2\n  4 2 0.5\n 0 0 0 1 1 1 -3\n  4 3 0.2\n 0 0 0 1 1 1\n");
    ASSERT_EQ(c.ReadCyclic(f.get(), kRelease), 1);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Wrong input parameter in Sliding surface; adjustable.",
                                                     "Wrong input parameter in Sliding surface; adjusted."}));
    EXPECT_EQ(c.m_slidingSurfaces[0].m_fitness, 0.5);
    EXPECT_EQ(c.m_slidingSurfaces[0].m_meshNo, 0);
    EXPECT_EQ(c.m_slidingSurfaces[1].m_meshNo, 0);
}

TEST(ModelBoundary, BrokenSectionsFailWithTheirMessage) {
    const std::string head = "  0\n 1e-5\n";
    // These are the zero counts of BN0 planes, HT0 planes and AT lines; after head and counts the
    // next line is the CYCLIC line.
    const std::string counts = "  0\n  0\n  0\n";
    // Each text is good up to one spot, and the message names the step that failed there. That may
    // lie after the actual mistake: with one BN0 plane announced and two given, the second plane
    // line is read as the HT0 count, and its four values are too many for it.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "* FAR_BOUNDARY_CONDITION * "},
        {"  x\n", "* FAR_BOUNDARY_CONDITION * "},
        {"  2\n 3 1 1\n", "* EXPANSION * "},
        {"  0\n", "* DISTANCE_JUDGE(m) * "},
        {head, "* NO_BN0_PLANES *"},
        {head + "  2\n 1 0 0 0\n", "* NO_BN0_PLANES : EQUATION*"},
        {head + "  0\n  1\n 1 0 0\n", "* NO_HT0_PLANES : EQUATION*"},
        {head + "  0\n  0\n", "* NO_AT0_PLANES *"},
        {head + "  0\n  0\n  1\n 0 0 0 1 1\n", "* NO_AT0_PLANES : EQUATION*"},
        {head + counts, "* CYCLIC *"},
        {head + counts + "  5 0\n", "* CYCLIC *"},
        {head + counts + "  1 2\n", "* CYCLIC *"},
        {head + counts + "  1 0 0 0 0 0 4\n", "* CYCLIC * ... * N_CYCLIC *"},
        {head + counts + "  1 0 0 0 0 0 -1\n", "* CYCLIC * ... * N_CYCLIC *"},
        {head + counts + "  0 0 0 0 0 0 2\n", "* CYCLIC *"},
        {head + counts + "  1 0 0 1 0 0 1\n 0 0\n", "* CYCLIC : EQUATION *"},
        {head + counts + "  2 0 0 1 0 0 1\n  0\n", "* CYCLIC: ANGLE *"},
        {head + counts + "  2 0 0 1 0 0 1\n  360.5\n", "* CYCLIC: ANGLE *"},
        {head + counts + "  3 0 0 1 0 0 1\n  180\n", "* CYCLIC: SEPARATE_ANGLE *"},
        {head + counts + "  4 0 0 1 0 0 1\n  0 0 1 0\n", "* CYCLIC : ... PITCH *"},
        {head + counts + "  1 0 0 1 0 0 2\n 0 0 1\n  7 0\n", "* CYCLIC *"},
        {head + counts + "  0 0 0 -1 0 0 0\n  0\n", "* NUMBER_SLIDING_FACES *"},
        {head + counts + "  0 0 0 -1 0 0 0\n  1\n", "* CYCLIC: DIVISION * ..."},
        {head + counts + "  0 0 1 1 0 1 0\n 0 0 0 1 1\n", "* CYCLIC: SX(m) * SY(m) * ..."},
        // A value too many, a count one too large, a type or flag the section would drop.
        {"  0 0\n", "* FAR_BOUNDARY_CONDITION * "},
        {"  0\n 1e-5 1\n", "* DISTANCE_JUDGE(m) * "},
        {head + "  1\n 1 0 0 0 0\n", "* NO_BN0_PLANES : EQUATION*"},
        {head + "  1\n 1 0 0 0\n 1 0 0 0\n  0\n  0\n  0 0\n", "* NO_HT0_PLANES *"}, // a plane doubled
        {head + "  0\n  0\n  1\n 0 0 0 1 1 1 1\n", "* NO_AT0_PLANES : EQUATION*"},
        {head + "  0\n  0\n  1\n", "* NO_AT0_PLANES : EQUATION*"},
        {head + counts + "  1 0 0 1 0 0 2 0\n", "* CYCLIC *"},
        {head + counts + "  1 0 0 1 0 0 2\n 0 0 1\n  0 0\n", "* CYCLIC *"},
        {head + counts + "  1 0 0 1 0 0 2\n 0 0 1\n  2 3\n", "* CYCLIC *"},
        {head + counts + "  2 0 0 1 0 0 1\n  90 1\n", "* CYCLIC: ANGLE *"},
        {head + counts + "  1 0 0 1 0 0 1\n 0 0 1 1\n", "* CYCLIC : EQUATION *"},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        CModelBoundary b;
        double judge = 0;
        auto f = StreamWithText(c.text);
        EXPECT_EQ(b.ReadBoundary(f.get(), 0, kRelease, judge), 0) << c.text;
        EXPECT_EQ(rec.LastText(), "Error reading data file: " + c.message) << c.text;
        // The guard is needed because back() on an empty vector is undefined. The mask drops the
        // button bits so that the icon alone is compared.
        if (!rec.messages.empty()) {
            EXPECT_EQ(rec.messages.back().type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        }
        // Even after a failed read at least one surface is left, so index 0 stays usable.
        EXPECT_FALSE(b.m_cyclic.m_slidingSurfaces.empty());
    }

    // What the solver reads from a CYCLIC line of another value count, a negative type, a
    // symmetry without a type, a LINE_INPUT other than 1, a short direction or surface line, and
    // SLIDE_NDIV or FITNESS that differ from the first surface's: read so, and told.
    struct Told {
        std::string text;
        std::string note;
        int directions;
    } told[] = {
        {head + counts + "  0\n", "holds 1 values where this release writes 2 or 7", 0},
        {head + counts + "  0 0 1\n", "holds 3 values where this release writes 2 or 7", 0},
        {head + counts + "  -2 0\n", "CYCLIC -2: read as no symmetry direction", 0},
        {head + counts + "  0 1\n", "SYMMETRY 1 without a CYCLIC type: not read", 0},
        {head + counts + "  1 0 0 1 0 2 1\n 0 0 1\n 0 0 0 1 1 1 0\n", "LINE_INPUT 2: read as 1", 1},
        {head + counts + "  1 0 0 1 0 0 2\n 0 0 1\n  1\n 0 0 2\n", "holds 1 of the 2 values this release writes", 2},
        {head + counts + "  4 0 0 1 0 0 1\n  0 0 1\n", "holds 3 of the 4 values this release writes", 1},
        {head + counts + "  0 0 36 -1 0.25 0 0\n  1\n 36 3\n", "holds 2 of the 3 values this release writes", 0},
        {head + counts + "  0 0 1 1 0 1 0\n 0 0 0 1 1 1\n", "holds 6 of the 7 values this release writes", 0},
        {head + counts + "  0 0 36 -1 0.25 0 0\n  1\n 72 3 0.25\n",
         "line 6: \"  0 0 36 -1 0.25 0 0\": SLIDE_NDIV 36 and FITNESS 0.25 differ from the first sliding surface's (72, "
         "0.25): they are written back as the surface's",
         0},
    };
    for (const Told& c : told) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded all(true);
        CModelBoundary b;
        double judge = 0;
        auto f = StreamWithText(c.text);
        readnotes::CReadNotes notes;
        {
            readnotes::ScopedNotes collecting(notes, f.get());
            ASSERT_EQ(b.ReadBoundary(f.get(), 0, kRelease, judge), 1) << rec.LastText();
        }
        // These deviations go to the notes and must not raise a message as well.
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        EXPECT_EQ(static_cast<int>(b.m_cyclic.m_directions.size()), c.directions);
        EXPECT_NE(notes.Message("f").find(c.note), std::string::npos) << notes.Message("f");
    }

    // A 360 degree angle is still accepted.
    platform::RecordingPlatform rec;
    CModelBoundary b;
    double judge = 0;
    // 360 is the upper end of the accepted range; the failing cases above include 0 and 360.5.
    auto f = StreamWithText(head + counts + "  2 0 0 1 0 0 1\n  360\n");
    EXPECT_EQ(b.ReadBoundary(f.get(), 0, kRelease, judge), 1) << rec.LastText();
}
