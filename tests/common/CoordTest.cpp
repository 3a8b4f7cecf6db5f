/*
 * Checks how a CCoord block is written, read and judged, using streams filled from text and a
 * RecordingPlatform that catches the messages shown. A block is three data lines: id, type and
 * origin, then EX, then EZ; the type is held one lower than it stands in the text. Outside a notes
 * scope a surplus value refuses the block, inside one it is passed over and told. The axis and id
 * checks return an empty text when nothing is wrong.
 */
#include <gtest/gtest.h>

#include "TextFile.h"
#include "common/Coord.h"
#include "common/ReadNotes.h"
#include "platform/RecordingPlatform.h"

#include <cmath>

using testsupport::StreamText;
using testsupport::StreamWithText;

TEST(Coord, WritesTheBlockLayout)
{
    CCoord coord;
    coord.m_id = 3;
    coord.m_type = 1;
    coord.m_origin.m_z = 0.5;
    auto out = StreamWithText("");
    ASSERT_EQ(coord.Write(out.get()), 1);
    // The axes were not set, so these rows show those of a new CCoord. The compare is exact, down
    // to the blank before the last line end.
    EXPECT_EQ(StreamText(out.get()), "* COORD_ID * TYPE   *    X0    *    Y0    *    Z0   *\n"
                                     "       3       2          0          0        0.5\n"
                                     "*                   *   EX_X   *   EX_Y   *   EX_Z  *\n"
                                     "                          1          0          0\n"
                                     "*                   *   EZ_X   *   EZ_Y   *   EZ_Z  *\n"
                                     "                          0          0          1 \n");
}

TEST(Coord, ReadsBlocksAndRefusesShortOnes)
{
    platform::RecordingPlatform rec;
    // Two blocks stand in one stream, so the second Read must go on exactly where the first
    // stopped.
    auto in = StreamWithText("* c\n 4 1 1 2 3\n0.6 0.8 0\n0 0 2\n 5 2 0 0 0\n1 0 0\n0 0 1\n");
    CCoord a, b;
    ASSERT_EQ(a.Read(in.get(), 1), 1);
    EXPECT_EQ(a.m_type, 0);
    EXPECT_EQ(a.m_name, "COORD[4]");
    EXPECT_EQ(a.m_listIndex, 1);
    EXPECT_EQ(a.m_ez.m_z, 2.0); // stored as read
    ASSERT_EQ(b.Read(in.get(), 2), 1);
    EXPECT_EQ(b.m_type, 1);
    EXPECT_TRUE(rec.messages.empty());

    // No notes are collected here, so a value too many counts as damage just like one too few or a
    // missing line.
    for (const char* broken : {"", " 4 1 1 2\n1 0 0\n0 0 1\n", " 4 1 1 2 3\n1 0\n0 0 1\n", " 4 1 1 2 3\n1 0 0\n",
                               " 4 1 1 2 3 0\n1 0 0\n0 0 1\n",   // a value too many
                               " 4 1 1 2 3\n1 0 0 0\n0 0 1\n"}) {
        platform::RecordingPlatform r;
        auto f = StreamWithText(broken);
        CCoord c;
        EXPECT_EQ(c.Read(f.get(), 1), 0) << broken;
        EXPECT_EQ(r.Texts(), std::vector<std::string>{"Error reading data file: * COORDINATE *"}) << broken;
        EXPECT_EQ(r.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        EXPECT_EQ(c.m_name, "NewCoordSys");
    }
}

// A TYPE other than 1 or 2 keeps the type the system had, and the open says so; a value after
// the layout is ignored and told.
TEST(Coord, ReadsOtherTypesAsTheSolverAndTellsThem)
{
    struct Case {
        const char* block;
        // For TYPE 7 and 0 this is the 0 of a new CCoord, which the note words as 1, the number
        // used in the file.
        int type;
        const char* note; // "" for none
    } cases[] = {
        {" 4 2 1 2 3\n1 0 0\n0 0 1\n", 1, ""},
        {" 4 7 1 2 3\n1 0 0\n0 0 1\n", 0, "TYPE 7: not taken: stays 1"},
        {" 4 0 1 2 3\n1 0 0\n0 0 1\n", 0, "TYPE 0: not taken: stays 1"},
        {" 4 1 1 2 3 0\n1 0 0\n0 0 1\n", 0, "\"0\" after the line's values is ignored"},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        auto f = StreamWithText(c.block);
        readnotes::CReadNotes notes;
        CCoord coord;
        {
            readnotes::ScopedNotes scope(notes, f.get());
            ASSERT_EQ(coord.Read(f.get(), 1), 1) << c.block;
        }
        EXPECT_EQ(coord.m_type, c.type) << c.block;
        EXPECT_TRUE(rec.messages.empty());
        const std::string note = notes.Empty() ? "" : notes.Notes()[0].stood + ": " + notes.Notes()[0].read;
        EXPECT_NE(note.find(c.note), std::string::npos) << note;
        EXPECT_EQ(notes.Empty(), std::string(c.note).empty()) << c.block;
        if (!notes.Empty())
            EXPECT_EQ(notes.Notes()[0].line, 1) << c.block;
    }
}

TEST(Coord, Orthonormalize)
{
    const double h = std::sqrt(0.5);
    struct Case {
        CPoints ex, ez;
        bool ok;
        CPoints wantEx, wantEy, wantEz;
    };
    auto P = [](double x, double y, double z) {
        CPoints p;
        p.m_x = x, p.m_y = y, p.m_z = z;
        return p;
    };
    // EZ keeps its direction and EX gives way. In the second case EX (1, 0, 1) has the part 1
    // along EZ; without it (1, 0, 0) is left. EY is EZ x EX: in the first case (0, 0, 1) x (h, h,
    // 0) = (-h, h, 0). When a vector is zero or both are parallel, the call fails and all three
    // axes become the default ones.
    Case cases[] = {
        {P(1, 1, 0), P(0, 0, 2), true, P(h, h, 0), P(-h, h, 0), P(0, 0, 1)},
        {P(1, 0, 1), P(0, 0, 1), true, P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
        {P(1, 0, 0), P(0, 0, 0), false, P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
        {P(0, 0, 3), P(0, 0, 1), false, P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
        {P(0, 0, 0), P(0, 1, 0), false, P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
    };
    for (const auto& c : cases) {
        CCoord coord;
        coord.m_ex = c.ex;
        coord.m_ez = c.ez;
        EXPECT_EQ(coord.Orthonormalize(), c.ok);
        for (auto [got, want] : {std::pair{coord.m_ex, c.wantEx}, {coord.m_ey, c.wantEy}, {coord.m_ez, c.wantEz}}) {
            EXPECT_NEAR(got.m_x, want.m_x, 1e-12);
            EXPECT_NEAR(got.m_y, want.m_y, 1e-12);
            EXPECT_NEAR(got.m_z, want.m_z, 1e-12);
        }
    }
}

TEST(Coord, AxesThatGiveNoFrameAreNamed)
{
    auto p = [](double x, double y, double z) {
        CPoints v;
        v.m_x = x;
        v.m_y = y;
        v.m_z = z;
        return v;
    };
    struct Case {
        CPoints ex, ez;
        const char* problem;
    };
    // Opposite directions count as parallel too, and so do multiples such as (1, 2, 3) and (2, 4,
    // 6). The NaN vector must be caught as well, though comparing its length for equality with
    // zero gives false.
    const Case cases[] = {
        {p(1, 0, 0), p(0, 0, 1), ""},
        {p(3, 4, 0), p(0, 0, 1e-9), ""}, // short but not zero: normalised on Apply
        {p(1, 1, 0), p(0, 0, 2), ""},    // not perpendicular: EX loses its EZ part
        {p(0, 0, 0), p(0, 0, 1), "The local unit vector x must not be zero."},
        {p(1, 0, 0), p(0, 0, 0), "The local unit vector z must not be zero."},
        {p(0, 0, 5), p(0, 0, -1), "The local unit vectors x and z must not be parallel."},
        {p(1, 2, 3), p(2, 4, 6), "The local unit vectors x and z must not be parallel."},
        {p(NAN, 0, 0), p(0, 0, 1), "The local unit vector x must not be zero."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordAxesProblem(c.ex, c.ez), c.problem) << c.ex.m_x << " " << c.ez.m_z;

    // Normalised in double precision: a length beyond the float range still gives a unit vector.
    const CPoints big = NormalizedOrUnchanged(p(3e300, 4e300, 0));
    // The length is 5e300, which gives 3/5 and 4/5. Squaring 3e300 directly would overflow a
    // double, so a plain root of summed squares would not get there.
    EXPECT_DOUBLE_EQ(big.m_x, 0.6);
    EXPECT_DOUBLE_EQ(big.m_y, 0.8);
    // A zero vector comes back as it is; dividing by its length would give NaN.
    const CPoints zero = NormalizedOrUnchanged(p(0, 0, 0));
    EXPECT_EQ(zero.m_x, 0.0);
}

TEST(Coord, IdsAreUniqueAndOnlyTheGlobalSystemHasZero)
{
    // The second argument is the position in this vector, the third the id wanted there. Position
    // 2 may keep 5 or take the free 7, but not the 1 held by position 1.
    std::vector<CCoord> coords(3);
    coords[1].m_id = 1;
    coords[2].m_id = 5;
    EXPECT_EQ(CoordIdProblem(coords, 0, 0), "");
    EXPECT_EQ(CoordIdProblem(coords, 2, 5), ""); // its own id
    EXPECT_EQ(CoordIdProblem(coords, 2, 7), "");
    EXPECT_EQ(CoordIdProblem(coords, 2, 1), "The index 1 is already used by another coordinate system.");
    EXPECT_EQ(CoordIdProblem(coords, 1, 0), "The index of a local coordinate system must be 1 or more.");
    EXPECT_EQ(CoordIdProblem(coords, 1, -3), "The index of a local coordinate system must be 1 or more.");
}
