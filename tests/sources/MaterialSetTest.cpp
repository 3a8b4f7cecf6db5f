/*
 * Checks CMaterialSet through its text format: sets are built in memory, written to a string, read
 * back into a second set and compared field by field or byte by byte. Other tests feed
 * hand-written sections to Read and ReadBHCurves and check the result, the return value and the
 * exact messages. A RecordingPlatform set up before the call captures those messages, while a
 * CReadNotes object gathers the milder remarks about values that were mapped or passed over. The
 * material list and the B-H curves are separate sections, so a set read from a list has to be
 * given its curves before it can be written again with the same curve numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../meshsetup/SectionTestUtil.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"
#include "sources/MaterialSet.h"

#include <algorithm>
#include <functional>

using sectiontest::Rest;
using sectiontest::Written;
using testsupport::StreamWithText;

namespace {

// Analysis types passed to Write and Read. They choose the column layout: type 0 uses the magnetic
// material line with its potential, curve and packing columns, while 4 and 5 use a short line with
// ID, EPS and SIGMA.
constexpr int kMagnetostatic = 0;
constexpr int kElectrostatic = 4;
constexpr int kCurrentFlow = 5;

// The returned reference stays valid while more materials are added, because the vector holds
// pointers and its growth moves only those. Erasing the entry or destroying the set ends it.
CMaterialPropertyVolume& AddVolume(CMaterialSet& set, int id) {
    set.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
    return static_cast<CMaterialPropertyVolume&>(*set.m_materials.back());
}

// Volumes and surfaces share m_materials, so a surface's index there depends on what was added
// before it. After three volumes the first surface sits at index 3.
CMaterialPropertySurface& AddSurface(CMaterialSet& set, int id) {
    set.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(id));
    return static_cast<CMaterialPropertySurface&>(*set.m_materials.back());
}

// Builds a curve of two rows, (0, 0) and (1000, b). Giving each curve its own b lets a test
// recognise it after its ID has changed.
CTable& AddCurve(CMaterialSet& set, int id, double b) {
    set.m_bhCurves.push_back(std::make_unique<CTable>());
    CTable& t = *set.m_bhCurves.back();
    t.m_id = id;
    t.AllocateColumns(2);
    t.SetRow(0, 0, 0);
    t.SetRow(1, 1000, b);
    return t;
}

// A failed Write is recorded as a test failure, but the text written so far is still returned and
// the caller carries on with it.
std::string WriteList(CMaterialSet& set, int analysisType = kMagnetostatic, bool thin = false) {
    return Written([&](std::FILE* f) { EXPECT_EQ(set.Write(f, analysisType, thin), 1); });
}

// Reads a list section followed by "NEXT"; the line after the section must stay unread.
void ReadList(CMaterialSet& set, const std::string& text, int analysisType = kMagnetostatic, bool thin = false,
              std::vector<int>* potentials = nullptr) {
    // Must exist before Read runs, so that a message raised during reading is recorded and can be
    // checked below.
    platform::RecordingPlatform rec;
    auto f = StreamWithText(text + "NEXT\n");
    // ASSERT leaves only this helper, not the calling test, which then goes on with a partly
    // filled set. Callers therefore check the counts again before they index or dereference.
    ASSERT_EQ(set.Read(f.get(), analysisType, thin, potentials), 1) << rec.LastText();
    EXPECT_EQ(Rest(f.get()), "NEXT\n");
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
}

} // namespace

// Covers the optional blocks of the magnetic layout in one list: conductivity, MU and B-H
// anisotropy, packing, iron loss and three kinds of surface. Comparing bytes at the end also
// catches a field that has no check of its own.
TEST(MaterialSet, EveryMagneticBlockReadsBackToTheSameBytes) {
    CMaterialSet set;
    set.m_extendTotal = 1;
    // Both curves have to exist before writing, because a curve ID without a curve in the set is
    // written as 0.
    AddCurve(set, 1, 1.2);
    AddCurve(set, 2, 1.5);
    CMaterialPropertyVolume& iron = AddVolume(set, 1);
    iron.m_bhCurveId = 2;
    iron.m_nonlinear = 1;
    iron.m_sigma = 2e6;
    iron.m_sigmaAniso = 1;
    iron.m_sigmaAnisoCoordId = 1;
    iron.m_sigmaAnisoFactors.m_x = 0.5;
    iron.m_packing = 1;
    iron.m_packingFactor = 0.95;
    iron.m_packingDirection.m_z = 1;
    iron.m_ironLossOn = 1;
    iron.m_ironLoss = {2, 7650, 1.5e-4, 0.02};
    CMaterialPropertyVolume& magnet = AddVolume(set, 2);
    magnet.m_reducedPotential = 1;
    magnet.m_potentialNo = 5;
    magnet.m_mu = 1.05;
    magnet.m_muAniso = 1;
    // Clears the default factors first, so that y = 2 is the only non-zero one.
    magnet.m_muAnisoFactors = {};
    magnet.m_muAnisoFactors.m_y = 2;
    CMaterialPropertyVolume& sheet = AddVolume(set, 3);
    sheet.m_bhCurveId = 1;
    sheet.m_bhMuAniso = 1;
    sheet.m_muAnisoCoordId = 3;
    sheet.m_bhCurveIdX = 1;
    sheet.m_bhCurveIdY = 2;
    sheet.m_muAnisoFactors.m_z = 1;
    sheet.m_sigma = 1.2345e6; // every printed digit counts
    CMaterialPropertySurface& impedance = AddSurface(set, 1);
    impedance.m_surfaceType = SURFACE_IMPEDANCE;
    impedance.m_impType = 2;
    impedance.m_bhCurveId = 1;
    impedance.m_agarwal = 0.75;
    impedance.m_kFactor = 1.25;
    CMaterialPropertySurface& gap = AddSurface(set, 2);
    gap.m_surfaceType = SURFACE_GAP;
    gap.m_thickness = 0.001;
    // The conductivity is left at its default here. The anisotropy flag travels as the sign of
    // that column, so the check on index 5 below also relies on the default not being zero.
    CMaterialPropertySurface& plate = AddSurface(set, 3);
    plate.m_sigmaAniso = 1;
    plate.m_sigmaAnisoFactors.m_y = 1;
    plate.m_thickness = 0.002;

    const std::string first = WriteList(set);
    CMaterialSet back;
    std::vector<int> potentials;
    ReadList(back, first, kMagnetostatic, false, &potentials);
    // The counts are asserted before the pointers and indexes below are used; a short list would
    // otherwise lead to null or out-of-range access.
    ASSERT_EQ(back.GetVolumeMaterialCount(), 3);
    ASSERT_EQ(back.GetSurfaceMaterialCount(), 3);
    EXPECT_EQ(back.m_extendTotal, 1);
    // Only the magnet was given a potential number, so the list holds its 5 and nothing for the
    // other two volumes.
    EXPECT_EQ(potentials, std::vector<int>{5});
    const CMaterialPropertyVolume* v = back.GetVolumeMaterial(0);
    EXPECT_EQ(v->m_bhCurveId, 2);
    EXPECT_EQ(v->m_sigma, 2e6);
    EXPECT_EQ(v->m_sigmaAnisoFactors.m_x, 0.5);
    EXPECT_EQ(v->m_packing, 1);
    EXPECT_EQ(v->m_packingFactor, 0.95);
    EXPECT_EQ(v->m_ironLoss.m_massDensity, 7650);
    EXPECT_EQ(back.GetVolumeMaterial(1)->m_muAniso, 1);
    EXPECT_EQ(back.GetVolumeMaterial(1)->m_mu, 1.05);
    EXPECT_EQ(back.GetVolumeMaterial(2)->m_bhCurveIdY, 2);
    EXPECT_EQ(back.GetVolumeMaterial(2)->m_muAnisoCoordId, 3);
    EXPECT_EQ(back.GetVolumeMaterial(2)->m_sigma, 1.2345e6);
    // GetVolumeMaterial counts volumes alone: index 3 is null here even though m_materials[3]
    // exists and is a surface.
    EXPECT_EQ(back.GetVolumeMaterial(3), nullptr);
    // The cast is unchecked. It holds because the three volumes were written first, which puts the
    // surfaces at indexes 3 to 5.
    auto* s = static_cast<CMaterialPropertySurface*>(back.m_materials[3].get());
    EXPECT_EQ(s->m_impType, 2);
    EXPECT_EQ(s->m_agarwal, 0.75);
    // m_hKnee was not set above, so this checks a value that the material or its writing and
    // reading supplies.
    EXPECT_EQ(s->m_hKnee, 1000);
    EXPECT_EQ(static_cast<CMaterialPropertySurface*>(back.m_materials[4].get())->m_thickness, 0.001);
    EXPECT_EQ(back.m_materials[5]->m_sigmaAniso, 1);

    // The list carries curve IDs but no curve data. Without these two curves the second write
    // would put 0 where the first had 1 and 2, and the texts would differ.
    back.m_bhCurves.clear();
    AddCurve(back, 1, 1.2);
    AddCurve(back, 2, 1.5);
    EXPECT_EQ(WriteList(back), first);
}

// Curves are numbered by position when written, so IDs held by materials must be translated the
// same way. With curve 2 gone, curve 1 stays 1, curve 3 becomes 2, and a reference to 2 becomes 0
// instead of silently meaning the former curve 3.
TEST(MaterialSet, DeletingACurveNeverRepointsAnotherMaterial) {
    CMaterialSet set;
    AddCurve(set, 1, 1.1);
    AddCurve(set, 2, 1.2);
    AddCurve(set, 3, 1.3);
    AddVolume(set, 1).m_bhCurveId = 3;
    AddVolume(set, 2).m_bhCurveId = 2;
    CMaterialPropertyVolume& aniso = AddVolume(set, 3);
    aniso.m_bhMuAniso = 1;
    aniso.m_bhCurveIdX = 3;
    aniso.m_bhCurveIdZ = 2;
    CMaterialPropertySurface& impedance = AddSurface(set, 1);
    impedance.m_surfaceType = SURFACE_IMPEDANCE;
    impedance.m_impType = 2;
    impedance.m_bhCurveId = 3;
    // Removes only the curve. The materials keep their old IDs 3 and 2 in memory, so the
    // translation has to happen during writing.
    set.m_bhCurves.erase(set.m_bhCurves.begin() + 1);

    const std::string list = WriteList(set);
    // Written from the same set as the list, since both sections must agree on the new numbers.
    // The list is also read first below, before the curves it refers to.
    const std::string curves = Written([&](std::FILE* f) { EXPECT_EQ(set.WriteBHCurves(f), 1); });
    CMaterialSet back;
    ReadList(back, list);
    platform::RecordingPlatform rec;
    auto f = StreamWithText(curves);
    ASSERT_EQ(back.ReadBHCurves(f.get()), 1);
    ASSERT_EQ(back.m_bhCurves.size(), 2u);
    // Material 1 still uses the curve that ends at 1.3 T; material 2 lost its curve.
    const CMaterialPropertyVolume* m1 = back.GetVolumeMaterial(0);
    ASSERT_EQ(m1->m_bhCurveId, 2);
    EXPECT_EQ(back.m_bhCurves[1]->m_id, 2);
    // Row 1, column 1 is the B value of the last point. The 1.3 proves that ID 2 now means the
    // former curve 3, not just that some curve has that ID.
    EXPECT_EQ(back.m_bhCurves[1]->GetValue(1, 1), 1.3);
    EXPECT_EQ(back.GetVolumeMaterial(1)->m_bhCurveId, 0);
    // Losing the curve also makes the material linear, so the nonlinear flag has to follow the
    // curve ID.
    EXPECT_EQ(back.GetVolumeMaterial(1)->m_nonlinear, 0);
    // The X and Z curve IDs of an anisotropic material go through the same translation separately:
    // 3 becomes 2 and 2 becomes 0.
    EXPECT_EQ(back.GetVolumeMaterial(2)->m_bhCurveIdX, 2);
    EXPECT_EQ(back.GetVolumeMaterial(2)->m_bhCurveIdZ, 0);
    ASSERT_EQ(back.GetSurfaceMaterialCount(), 1);
    EXPECT_EQ(static_cast<CMaterialPropertySurface*>(back.m_materials[3].get())->m_bhCurveId, 2);
}

// The reader decides from the printed columns whether a block follows, so the writer has to decide
// from the rounded text and not from the value in memory. Otherwise the reader would take a block
// line for the next material, or the other way round.
TEST(MaterialSet, OptionalBlocksFollowThePrintedValues) {
    CMaterialSet set;
    AddCurve(set, 1, 1.5);
    CMaterialPropertyVolume& nearlyOne = AddVolume(set, 1);
    nearlyOne.m_bhCurveId = 1;
    nearlyOne.m_packing = 1;
    nearlyOne.m_packingFactor = 0.999999; // prints as 1: no packing block
    CMaterialPropertyVolume& zeroSigma = AddVolume(set, 2);
    zeroSigma.m_sigmaAniso = 1; // a zero conductivity cannot carry its sign
    CMaterialPropertyVolume& zeroMu = AddVolume(set, 3);
    zeroMu.m_mu = 0;
    zeroMu.m_muAniso = 1;
    CMaterialPropertyVolume& linear = AddVolume(set, 4);
    linear.m_packing = 1;
    linear.m_packingFactor = 0.5; // linear: the reader expects no packing block
    CMaterialPropertySurface& plate = AddSurface(set, 1);
    plate.m_sigma = 1e-9; // prints as 0.000000
    plate.m_sigmaAniso = 1;

    const std::string first = WriteList(set);
    EXPECT_EQ(first.find("PACKING *\n"), std::string::npos);
    // The leading newline limits the match to lines that open with this title, so the word inside
    // a longer header line does not count.
    EXPECT_EQ(first.find("\n* ANISOTROPY"), std::string::npos);
    CMaterialSet back;
    ReadList(back, first);
    EXPECT_EQ(back.GetVolumeMaterial(0)->m_packing, 0);
    EXPECT_EQ(back.GetVolumeMaterial(1)->m_sigmaAniso, 0);
    back.m_bhCurves.clear();
    AddCurve(back, 1, 1.5);
    EXPECT_EQ(WriteList(back), first);
}

// The sign of the SIGMA column tells the reader whether an anisotropy block follows. Writing
// negates the held value when the flag is set, and reading takes the magnitude and sets the flag
// from the sign, so a negative value in memory does not come back as it was.
TEST(MaterialSet, PlateSigmaIsWrittenAsHeldAndNegatedOnlyWithAnisotropy) {
    struct Case {
        double sigma;
        int aniso;
        const char* value; // the SIGMA column
        bool block;        // the conductivity anisotropy block follows
        double readSigma;
        int readAniso;
    } cases[] = {
        {2.5, 0, "2.500000", false, 2.5, 0},
        {2.5, 1, "-2.500000", true, 2.5, 1},
        {-2.5, 1, "2.500000", false, 2.5, 0}, // negated: a positive column carries no block
        {-2.5, 0, "-2.500000", true, 2.5, 1}, // a negative column always brings its block
    };
    for (const Case& c : cases) {
        CMaterialSet set;
        CMaterialPropertySurface& plate = AddSurface(set, 1);
        plate.m_surfaceType = SURFACE_PLATE;
        plate.m_sigma = c.sigma;
        plate.m_sigmaAniso = c.aniso;
        plate.m_sigmaAnisoFactors.m_z = 1;
        const std::string text = WriteList(set);
        // The leading 3 is the type column of a plate and the 1.000000 is the column after SIGMA.
        // Searching for all three together ties the value to its place in the line.
        EXPECT_NE(text.find(std::string("     3   ") + c.value + "    1.000000"), std::string::npos) << text;
        EXPECT_EQ(text.find("* ANISOTROPY SIGMA *") != std::string::npos, c.block) << text;
        CMaterialSet back;
        ReadList(back, text);
        ASSERT_EQ(back.GetSurfaceMaterialCount(), 1);
        EXPECT_EQ(back.m_materials[0]->m_sigma, c.readSigma) << c.value;
        EXPECT_EQ(back.m_materials[0]->m_sigmaAniso, c.readAniso) << c.value;
    }
}

// The columns are ID, potential, curve, conductivity, MU, packing, anisotropy and iron loss, with
// optional block lines straight after their material. Material 3 shows the order: MU -1 brings "2
// 1 0 0" with coordinate system 2, then packing 0.5 brings "4 0 0 1" with coordinate system 4 and
// direction z.
TEST(MaterialSet, ReadingFollowsTheColumnRules) {
    CMaterialSet set;
    std::vector<int> potentials;
    // The count line gives 4 volumes and an extend flag of 0. The third number, the surface count,
    // is left out and reads as 0.
    ReadList(set,
             "* NO_MAT_IDS\n  4  0\n"
             "   1  1  -3  0  1  1  0  0\n"              // negative curve: linear, curve 0
             "   2  5   4  0  1000  1  1  0\n 7 1 2 3 0.5 0.6 0.7\n" // positive MU, one BH & MU line
             "   3  5   1  0  -1  0.5  0  0\n 2 1 0 0\n 4 0 0 1\n"    // MU block, then packing
             "   4  0   2  0  1  0  0  0\n",                          // packing 0 expects no block
             kMagnetostatic, false, &potentials);
    ASSERT_EQ(set.GetVolumeMaterialCount(), 4);
    EXPECT_EQ(set.GetSurfaceMaterialCount(), 0);
    EXPECT_EQ(set.GetVolumeMaterial(0)->m_bhCurveId, 0);
    EXPECT_EQ(set.GetVolumeMaterial(0)->m_reducedPotential, 1);
    EXPECT_EQ(set.GetVolumeMaterial(1)->m_muAnisoCoordId, 7);
    EXPECT_EQ(set.GetVolumeMaterial(1)->m_bhCurveIdZ, 3);
    // The anisotropy column is 1 but MU is the positive 1000, so only the combined B-H and MU line
    // is read and the separate MU flag stays 0.
    EXPECT_EQ(set.GetVolumeMaterial(1)->m_muAniso, 0);
    EXPECT_EQ(set.GetVolumeMaterial(2)->m_muAnisoCoordId, 2);
    EXPECT_EQ(set.GetVolumeMaterial(2)->m_packingDirection.m_z, 1);
    EXPECT_EQ(set.GetVolumeMaterial(2)->m_packingCoordId, 4);
    EXPECT_EQ(potentials, std::vector<int>{5}); // 1 is not a region number; 5 only once
    // Curves 1 to 3 must exist for the X, Y and Z IDs to be written as 1, 2 and 3; without them
    // the expected line would hold zeros.
    for (int id = 1; id <= 3; ++id)
        AddCurve(set, id, 1);
    EXPECT_NE(WriteList(set).find("       7      1     2     3 "), std::string::npos);

    // MU keeps five significant digits through a save and an open.
    CMaterialSet mu;
    AddVolume(mu, 1).m_mu = 1234.5;
    const std::string written = WriteList(mu);
    EXPECT_NE(written.find("    1234.5 "), std::string::npos) << written;
    CMaterialSet back;
    ReadList(back, written);
    EXPECT_EQ(back.GetVolumeMaterial(0)->m_mu, 1234.5);
}

// In the electric layouts m_mu carries the EPS column and m_sigma the SIGMA column. The ID 7 at
// position 0 makes sure that the ID is read from the file and not taken from the position.
TEST(MaterialSet, ElectricLayoutsRoundTrip) {
    for (int type : {kElectrostatic, kCurrentFlow}) {
        CMaterialSet set;
        CMaterialPropertyVolume& m = AddVolume(set, 7);
        m.m_mu = 4.5;
        m.m_sigma = 0.25;
        // One flag is set for each analysis type, so only that type's factors are expected back.
        // Both sets of factors are filled in, and the check further down picks the matching one.
        m.m_muAniso = type == kElectrostatic;
        m.m_sigmaAniso = type == kCurrentFlow;
        m.m_muAnisoFactors.m_x = 2;
        m.m_sigmaAnisoFactors.m_y = 3;
        AddSurface(set, 1).m_surfaceType = SURFACE_GAP;
        const std::string first = WriteList(set, type);
        // The same title is expected for both types, although with kCurrentFlow only the
        // conductivity flag is set.
        EXPECT_NE(first.find("* ANISOTROPY EPS *"), std::string::npos);
        CMaterialSet back;
        ReadList(back, first, type);
        const CMaterialPropertyVolume* v = back.GetVolumeMaterial(0);
        EXPECT_EQ(v->m_id, 7);
        EXPECT_EQ(v->m_mu, 4.5);
        EXPECT_EQ(v->m_sigma, 0.25);
        if (type == kElectrostatic)
            EXPECT_EQ(v->m_muAnisoFactors.m_x, 2);
        else
            EXPECT_EQ(v->m_sigmaAnisoFactors.m_y, 3);
        EXPECT_EQ(WriteList(back, type), first);
    }
}

// The thin block holds a criterion, a count and the IDs of the thin materials. It is written even
// when the count is 0, with an empty line in place of the IDs, so the criterion survives a set
// without thin materials.
TEST(MaterialSet, ThinCriterionAlwaysReadsBack) {
    CMaterialSet none;
    AddVolume(none, 1);
    none.m_thinCriterion = 0.001;
    const std::string empty = WriteList(none, kMagnetostatic, true);
    EXPECT_NE(empty.find("  0.001000        0\n* MAT_IDS *\n\n"), std::string::npos);
    CMaterialSet noneBack;
    ReadList(noneBack, empty, kMagnetostatic, true);
    EXPECT_EQ(noneBack.m_thinCriterion, 0.001);
    EXPECT_EQ(WriteList(noneBack, kMagnetostatic, true), empty);

    CMaterialSet set;
    // The IDs come as 3, a blank line, then 1: reading goes on across lines until the count of 2
    // is met. Writing puts them on one line in the order of the materials, 1 before 3.
    ReadList(set, "  3  0  0\n 1 0 0 0 1\n 2 0 0 0 1\n 3 0 0 0 1\n* THIN\n  0.5  2\n* MAT_IDS\n  3\n\n  1\n", kMagnetostatic,
             true);
    EXPECT_EQ(set.GetVolumeMaterial(0)->m_thin, 1);
    EXPECT_EQ(set.GetVolumeMaterial(1)->m_thin, 0);
    EXPECT_EQ(set.GetVolumeMaterial(2)->m_thin, 1);
    EXPECT_NE(WriteList(set, kMagnetostatic, true).find("  0.500000        2\n* MAT_IDS *\n       1       3\n"),
              std::string::npos);

    // A file without the block reads, and leaves the next section's line for it.
    CMaterialSet absent;
    ReadList(absent, "  0  0\n", kMagnetostatic, true);
}

// Materials of one kind that share an ID are read as the file holds them; the ID is named once
// among what keeps the solver from starting. A volume and a surface material may share one.
TEST(MaterialSet, SharedIdsAreReadAndNamedOnce) {
    // Shared IDs do not make Read fail. They are reported by SharedIdProblems, with volumes named
    // before surfaces.
    const struct {
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {"  2 0\n 1 0 0 0 1 1 0 0\n 1 0 0 0 1 1 0 0\n", {"More than one volume material has the ID 1"}},
        {"  3 0\n 1 0 0 0 1 1 0 0\n 2 0 0 0 1 1 0 0\n 1 0 0 0 1 1 0 0\n",
         {"More than one volume material has the ID 1"}},
        {"  0 0 3\n 4 3 1 1 0\n 4 2 1 1 0\n 4 2 1 1 0\n", {"More than one surface material has the ID 4"}},
        {"  2 0 2\n 5 0 0 0 1 1 0 0\n 6 0 0 0 1 1 0 0\n 6 3 1 1 0\n 5 2 1 1 0\n", {}},
        {"  2 0 2\n 6 0 0 0 1 1 0 0\n 6 0 0 0 1 1 0 0\n 5 3 1 1 0\n 5 2 1 1 0\n",
         {"More than one volume material has the ID 6", "More than one surface material has the ID 5"}},
    };
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        CMaterialSet set;
        auto f = StreamWithText(c.text);
        EXPECT_EQ(set.Read(f.get(), 0, false, nullptr), 1) << c.text;
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        // Each material takes one line and the count line is the only other, so the expected
        // number is the newlines less one: three newlines mean two materials. A case with a block
        // line would break this sum.
        EXPECT_EQ(set.m_materials.size(), std::size_t(std::count(c.text.begin(), c.text.end(), '\n') - 1)) << c.text;
        EXPECT_EQ(set.SharedIdProblems(), c.problems) << c.text;
    }
}

// A failed Read returns 0 and its last message names the header of the part that could not be
// read. For example, MU -1 announces an anisotropy block, so a file that ends there reports MIU
// ANISO and not the material line.
TEST(MaterialSet, BrokenSectionsFailWithTheirMessage) {
    // Wraps a header title in the fixed text of a list error, so the table needs only the title.
    // Thin block errors have a different form and are spelled out in full.
    auto listMessage = [&](const std::string& text) {
        return "Error reading input file:\n " + text + ".\n Exit before completing";
    };
    struct Case {
        std::string text;
        int analysisType;
        bool thin;
        // Compared in full with the last recorded message, so spacing and punctuation inside the
        // titles count.
        std::string message;
    } cases[] = {
        {"", 0, false, listMessage("* NO_MAT_IDS *")},
        {"  1\n", 0, false, listMessage("* NO_MAT_IDS *")},
        {"  1 0\n 1 0 0 1\n", 0, false, listMessage("* MAT_ID  *  POTENTIAL *")},
        {"  1 0\n", 0, false, listMessage("* MAT_ID  *  POTENTIAL *")},
        {"  -1 0\n 1 0 0 0 1 1 0 0\n", 0, false, listMessage("* NO_MAT_IDS *")},
        {"  0 0 -1\n", 0, false, listMessage("* NO_MAT_IDS *")},
        {"  1 0\n 1 0 x 0 1 1 0 0\n", 0, false, listMessage("* MAT_ID  *  POTENTIAL *")},
        {"  0 0 1\n 4 1 0 1 1e60\n", 0, false, listMessage("* SMAT_ID * IMP_TYPE *")},
        {"  0 0 1\n 4 1 0 1 5\n", 0, false, listMessage("* SMAT_ID * IMP_TYPE *")},
        {"  0 0 1\n 4 1 0 1 -1\n", 0, false, listMessage("* SMAT_ID * IMP_TYPE *")},
        {"  1 0\n 1 0 0 -1 1\n 1 1 1\n", 0, false, listMessage("* SIGMA ANISO *")},
        {"  1 0\n 1 0 0 1 -1\n", 0, false, listMessage("* MIU ANISO *")},
        {"  1 0\n 1 0 0 1 1 1 1\n 1 2 3\n", 0, false, listMessage("* ANISOTROPY(1) *")},
        {"  1 0\n 1 0 1 1 1 0.5\n", 0, false, listMessage("* PACKING *")},
        {"  1 0\n 1 0 0 1 1 1 3\n", 0, false, listMessage("* 2D ANISOTROPY(3) *")},
        {"  1 0\n 1 0 0 1 1 1 0 1\n 1 1 1\n", 0, false, listMessage("* IRON LOSS *")},
        // a value too many, on a material line or an anisotropy line
        {"  1 0\n 1 0 0 0 1 1 0 0 0\n", 0, false, listMessage("* MAT_ID  *  POTENTIAL *")},
        {"  1 0\n 1 0 0 1 -1\n 1 1 1 1 1\n", 0, false, listMessage("* MIU ANISO *")},
        {"  0 0 1\n 4 2 1 1 0.001 5\n", 0, false, listMessage("* SMAT_ID *")},
        {"  1 0\n 1\n", 4, false, listMessage("* MAT_ID  *  EPS * SIGMA *")},
        {"  1 0\n 1 -1 1\n", 4, false, listMessage("* EPS ANISO *")},
        {"  1 0\n 1 1 -1\n 1 1\n", 5, false, listMessage("* SIGMA ANISO *")},
        {"  0 0 1\n 1 1 1\n", 0, false, listMessage("* SMAT_ID *")},
        {"  0 0 1\n 1 1 1 1 2\n 1 0.5\n", 0, false, listMessage("* SMAT Type 0 *")},
        {"  0 0 1\n 1 3 -5 1 0.1\n", 0, false, listMessage("* SIGMA ANISO *")},
        {"  0 0\n 0.5 -1\n", 0, true, "Error reading file:  THIN_ELEM"},
        {"  0 0\n -0.5 1\n", 0, true, "Error reading file:  THIN_ELEM"},
        {"  0 0\n 0.5 2\n 1\n", 0, true, "Error reading file: Thin Element"},
        {"  0 0\n 0.5 1\n x\n", 0, true, "Error reading file: Thin Element"},
        {"  1 0\n 1 0 0 0 1 1 0 0\n 0.5 1\n 1 1\n", 0, true, "Error reading file: Thin Element"},
        {"  1 0\n 1 0 0 0 1 1 0 0\n 0.5 1\n 7\n", 0, true, "Error reading file: Thin Element"}, // names no material
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        CMaterialSet set;
        auto f = StreamWithText(c.text);
        EXPECT_EQ(set.Read(f.get(), c.analysisType, c.thin, nullptr), 0) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
        // The checks above do not stop the test, and back() on an empty vector is undefined, so
        // the icon is looked at only when a message was recorded.
        if (!rec.messages.empty()) {
            // The mask keeps the icon bits alone, so the button flags in the same value do not
            // matter.
            EXPECT_EQ(rec.messages.back().type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        }
    }
    // A thin block without its count: the solver's count 0 is refused.
    const Case current[] = {
        {"  0 0 0\n 0.5\n\n", 0, true, "Error reading file:  THIN_ELEM"},
    };
    for (const Case& c : current) {
        platform::RecordingPlatform rec;
        // Must be in place before Read is called. It lasts for one pass of the loop, so the
        // setting does not carry over into later tests.
        sectionio::ScopedAllValuesNeeded all(true);
        CMaterialSet set;
        auto f = StreamWithText(c.text);
        EXPECT_EQ(set.Read(f.get(), c.analysisType, c.thin, nullptr), 0) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
    }
}

// Flags and factors as the solver reads them, each told with its line.
TEST(MaterialSet, ValuesTheSolverMapsAreReadSoAndTold) {
    // Each case changes a different field, so it brings its own check. The note is only a part of
    // the full message and is searched for, not compared whole. Packing -0.95 is read as 0.95 and
    // type 2.5 as 2; a block line with 4 of its 7 values still fills the coordinate system and the
    // three curve IDs.
    struct Case {
        std::string text;
        std::string note;
        std::function<bool(const CMaterialSet&)> check;
    } cases[] = {
        {"  1 2\n 1 0 0 0 1 1 0 0\n", "\"EXTEND_TOTAL 2\": read as 0", [](const CMaterialSet& s) { return s.m_extendTotal == 0; }},
        {"  1 0\n 1 0 0 0 1 1 0 2\n", "\"IRON_LOSS 2\": read as 0",
         [](const CMaterialSet& s) { return s.GetVolumeMaterial(0)->m_ironLossOn == 0; }},
        {"  1 0\n 1 0 0 0 1 1 2 0\n", "\"ANISOTROPY 2\": read as 0",
         [](const CMaterialSet& s) { return s.GetVolumeMaterial(0)->m_bhMuAniso == 0; }},
        {"  1 0\n 1 0 1 0 1 -0.95 0 0\n 0 1 0 0\n", "PACKING -0.95: read as 0.95",
         [](const CMaterialSet& s) { return s.GetVolumeMaterial(0)->m_packingFactor == 0.95; }},
        {"  0 0 1\n 4 1 0 1 2.5\n 1 0.5 0 1000\n", "IMP_TYPE 2.5: read as 2",
         [](const CMaterialSet& s) { return static_cast<const CMaterialPropertySurface&>(*s.m_materials[0]).m_impType == 2; }},
        {"  1 0 0\n 1 0 0 1 1 1 1 0\n 1 2 3 4\n", "holds 4 of the 7 values this release writes",
         [](const CMaterialSet& s) { return s.GetVolumeMaterial(0)->m_bhCurveIdZ == 4; }},
        {"  1 0\n 1 0 0 0 1\n", "holds 5 of the 8 values this release writes",
         [](const CMaterialSet& s) { return s.GetVolumeMaterial(0)->m_packingFactor == 1.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded current(true);
        CMaterialSet set;
        auto f = StreamWithText(c.text);
        readnotes::CReadNotes notes;
        {
            // The collector is tied to this stream and ends with the inner block, before the notes
            // are looked at. The notes object is declared outside the block so that it outlives
            // the collector.
            readnotes::ScopedNotes collecting(notes, f.get());
            // This ASSERT sits in the test body, so a failure here ends the whole test and the
            // remaining cases do not run.
            ASSERT_EQ(set.Read(f.get(), kMagnetostatic, false, nullptr), 1) << rec.LastText();
        }
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_NE(notes.Message("f").find(c.note), std::string::npos) << notes.Message("f");
        EXPECT_TRUE(c.check(set));
    }
}

TEST(MaterialSet, BHCurveSection) {
    CMaterialSet set;
    // The curve has ID 4 in memory but is written as 1, its position in the set. The text below
    // fixes the column widths and decimals too.
    AddCurve(set, 4, 1.25);
    const std::string text = Written([&](std::FILE* f) { set.WriteBHCurves(f); });
    EXPECT_EQ(text, "* NO_BH_CURVES *\n"
                    "          1\n"
                    "* BH_CURVE_ID * NO_DATA *\n"
                    "\t    1              2\n"
                    "*      H [A/m]    *    B [T]    *\n"
                    "    0.00000000            0.00000000\n"
                    "  1000.00000000            1.25000000\n");

    // No section, a title alone and a count of 0 are all accepted as a set without curves. Read
    // this way they raise no message, while the table below expects a note for the empty file.
    for (const std::string absent : {"", "* NO_BH_CURVES *\n", "   0\n"}) {
        platform::RecordingPlatform rec;
        CMaterialSet none;
        auto f = StreamWithText(absent);
        EXPECT_EQ(none.ReadBHCurves(f.get()), 1) << absent;
        EXPECT_TRUE(none.m_bhCurves.empty());
        EXPECT_TRUE(rec.messages.empty());
    }
    // What the solver reads as no curve, or passes over, opens, and is told with its line; a
    // material whose curve the file lacks is told as saved without one.
    struct Told {
        std::string text;
        // Number of curves kept after reading. Lines passed over do not add to it, and a case with
        // a note still returns 1.
        std::size_t curves;
        std::string note;
    } told[] = {
        {"  x\n", 0, "line 1: \"  x\": NO_BH_CURVES: read as no curve"},
        {"\n", 0, "NO_BH_CURVES: read as no curve"},
        {"  -1\n", 0, "NO_BH_CURVES: read as no curve"},
        {"", 0, "the file ends without its B-H curve section (NO_BH_CURVES): read with no curve"},
        {" 0 1\n", 0, "line 1: \" 0 1\": \"1\" after the line's values is ignored"},
        {" 1\n 1 2\n 0 0\n 1 1\n 1 1\n", 1, "line 5: \" 1 1\": passed over: after the last of the 1 B-H curves"},
        {" 0\n 1 1\n 0 0\n 1 1\n", 0, "line 2: \" 1 1\": passed over, with the 2 lines after it"},
        {" 0\n 1 1\n 0 0\n", 0, "line 2: \" 1 1\": passed over, with the line after it: after the last of the 0 B-H curves"},
        {" 1\n 1 1\n 0 0\n", 1, "\"B_H_CURVE_ID 2\": material 2 names a B-H curve that the file does not hold: it is "
                                "saved without one (linear)"},
        {" 1\n 7 1\n 0 0\n", 1, "\"B_H_CURVE_ID 1\": material 1 names a B-H curve"},
    };
    for (const Told& c : told) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded current(true);
        CMaterialSet set;
        // Both materials must be in the set before the curves are read, because that is when their
        // references are checked. Material 1 needs curve 1 and material 2 needs curve 2 through
        // its Y direction, so a file with only curve 1 is told for material 2, and one with only
        // curve 7 for material 1.
        AddVolume(set, 1).m_bhCurveId = 1;
        CMaterialPropertyVolume& aniso = AddVolume(set, 2);
        aniso.m_bhMuAniso = 1;
        aniso.m_bhCurveIdY = 2;
        auto f = StreamWithText(c.text);
        readnotes::CReadNotes notes;
        {
            readnotes::ScopedNotes collecting(notes, f.get());
            EXPECT_EQ(set.ReadBHCurves(f.get()), 1);
        }
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        EXPECT_EQ(set.m_bhCurves.size(), c.curves);
        EXPECT_NE(notes.Message("f").find(c.note), std::string::npos) << notes.Message("f");
    }
    {
        // A count that is a broken number does not fit its field.
        platform::RecordingPlatform rec;
        CMaterialSet none;
        auto f = StreamWithText(" 1-05\n");
        EXPECT_EQ(none.ReadBHCurves(f.get()), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading file: * NO_BH_CURVES *"});
    }

    {
        // A B-H row with a value too many.
        platform::RecordingPlatform rec;
        CMaterialSet set;
        auto f = StreamWithText(" 1\n 1 2\n 0 0\n 1 1 1\n");
        EXPECT_EQ(set.ReadBHCurves(f.get()), 0);
        // Two messages are expected in this order: the table reports the bad row first, then the
        // curve section reports that it could not be read.
        EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Error reading file: TABLE: rows.", "Error reading file:  BH curve."}));
    }

    platform::RecordingPlatform rec;
    CMaterialSet broken;
    // The first curve is complete. The second announces 3 rows and the file ends after one, so the
    // whole section fails although one curve was readable.
    auto f = StreamWithText("  2\n 1 1\n 0 0\n 2 3\n 0 0\n");
    EXPECT_EQ(broken.ReadBHCurves(f.get()), 0);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Error reading file: TABLE: rows.", "Error reading file:  BH curve."}));
}

// Materials are made from the mesh's properties whose dimension suits the kind. The first two sets
// use an empty mesh and differ only in the last argument: 0 creates two volumes, 5 creates none.
TEST(MaterialSet, DefaultMaterialsFollowTheMeshDomains) {
    CMaterialSet blocks;
    mesh::CMeshData empty;
    blocks.CreateDefaultMaterials(empty, 0, 0);
    ASSERT_EQ(blocks.GetVolumeMaterialCount(), 2);
    EXPECT_EQ(blocks.GetVolumeMaterial(1)->m_id, 2);
    // The call also changes the mesh it is given: property 2 now exists there with dimension 3, to
    // match the second default material.
    EXPECT_EQ(empty.GetPropertyDimension(2), 3);

    CMaterialSet waiting;
    mesh::CMeshData noFile;
    waiting.CreateDefaultMaterials(noFile, 0, 5);
    EXPECT_TRUE(waiting.m_materials.empty());

    mesh::CMeshData m;
    // The arguments are the property ID and its dimension. IDs 4 and 6 are three-dimensional and 9
    // is two-dimensional, with 9 added between them so that a plain range of entries would not
    // give the expected result.
    m.FindOrAddProperty(4, 3);
    m.FindOrAddProperty(9, 2);
    m.FindOrAddProperty(6, 3);
    m.m_volumeCount = 1;
    struct Case {
        // Kind 0 picks the three-dimensional properties, kinds 1 and 3 the two-dimensional one,
        // and kind 4 finds nothing in this mesh.
        int kind;
        std::vector<int> ids;
    } cases[] = {{0, {4, 6}}, {1, {9}}, {3, {9}}, {4, {}}};
    for (const Case& c : cases) {
        CMaterialSet set;
        // The same mesh serves all four cases, so a call that added properties to it would disturb
        // the cases after it.
        set.CreateDefaultMaterials(m, c.kind, 5);
        std::vector<int> ids;
        for (int i = 0; i < set.GetVolumeMaterialCount(); ++i)
            ids.push_back(set.GetVolumeMaterial(i)->m_id);
        EXPECT_EQ(ids, c.ids) << c.kind;
    }
}
