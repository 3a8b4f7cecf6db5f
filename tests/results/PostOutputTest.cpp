/*
 * These tests cover the output request section of a solver input file, written from a request plus
 * the flags held on materials and coils. Reading works in two stages: ReadSection fills the
 * request and leaves the material and coil selections as pending id lists, and ApplyMaterialLists
 * and ApplyCoilList later put them onto the objects. The helpers run both directions through
 * temporary files, so most checks compare text. Other tests cover corrected values, refused lines
 * with their messages, and the question asked when a force region names an unknown material.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "NotesText.h"
#include "PostMeshFixture.h"
#include "platform/RecordingPlatform.h"
#include "results/PostOutput.h"
#include "results/PostOutputLinks.h"
#include "results/SectionText.h"
#include "sources/MaterialSet.h"

using namespace postProcessor;

namespace {

// Stands in for a material with just the flags the section uses. The defaults are those of a
// material no list has touched: selected for output, not in the integral, and region -1 for no
// nodal force region.
struct Material {
    int id;
    int output = 1;
    int integ = 0;
    int region = -1;
};
struct Coil {
    int seriesNo;
    int integ = 0;
};

// Copies the flags by value, which is enough for writing; reading back needs the pointers that
// Refs gives.
std::vector<CPostOutputMaterialFlags> Flags(const std::vector<Material>& materials) {
    std::vector<CPostOutputMaterialFlags> out;
    for (const auto& m : materials)
        out.push_back({m.id, m.output, m.integ, m.region});
    return out;
}
std::vector<CPostOutputCoilFlags> Flags(const std::vector<Coil>& coils) {
    std::vector<CPostOutputCoilFlags> out;
    for (const auto& c : coils)
        out.push_back({c.seriesNo, c.integ});
    return out;
}
// The result points into the caller's vector, so that vector must not grow or be destroyed while
// the references are in use. The non-const reference parameter also keeps a temporary from being
// passed.
std::vector<CPostOutputMaterialRef> Refs(std::vector<Material>& materials) {
    std::vector<CPostOutputMaterialRef> out;
    for (auto& m : materials)
        out.push_back({m.id, &m.output, &m.integ, &m.region});
    return out;
}
std::vector<CPostOutputCoilRef> Refs(std::vector<Coil>& coils) {
    std::vector<CPostOutputCoilRef> out;
    for (auto& c : coils)
        out.push_back({c.seriesNo, &c.integ});
    return out;
}

// Returns the section as a string, so tests can compare it byte for byte. The check inside is an
// EXPECT because a fatal ASSERT returns without a value and cannot be used in a function that
// returns one.
std::string Write(const CPostOutput& request, const std::vector<Material>& materials = {},
                  const std::vector<Coil>& coils = {}) {
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(request.WriteSection(f, Flags(materials), Flags(coils)), 1);
    std::string text;
    std::rewind(f);
    // The character is kept in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// Reads text as the section, with the lines after it left in the file.
int Read(CPostOutput& request, const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    // A stream opened for update needs a repositioning call between writing and reading; this also
    // puts the reader at the start of the text.
    std::rewind(f);
    const int result = request.ReadSection(f);
    std::fclose(f);
    return result;
}

// Reads what Write gave, applies the pending lists to a fresh copy of the materials and
// coils as their readers do, and writes again.
std::string RoundTrip(const CPostOutput& request, const std::vector<Material>& materials,
                      const std::vector<Coil>& coils) {
    const std::string first = Write(request, materials, coils);
    CPostOutput back;
    EXPECT_EQ(Read(back, first), 1);
    // The fresh objects get only their ids, so any other flag that appears in the second text must
    // have come through the pending lists.
    std::vector<Material> freshMaterials;
    for (const auto& m : materials)
        freshMaterials.push_back({m.id});
    std::vector<Coil> freshCoils;
    for (const auto& c : coils)
        freshCoils.push_back({c.seriesNo});
    EXPECT_EQ(back.ApplyMaterialLists(Refs(freshMaterials)), 1);
    back.ApplyCoilList(Refs(freshCoils));
    return Write(back, freshMaterials, freshCoils);
}

} // namespace

TEST(PostOutput, DefaultsWriteTheFixedLinesOnly) {
    CPostOutput request;
    const std::string expected =
        "* POST_DATA_FILE * ELEM_OUT * NODE_OUT *NUMBER_OUTPUT_MATS * AVERAGE * WIDE * SUF_OPTION *\n"
        "        5             1         1           0                0            0          0\n"
        "* MESH * CURRENT * MAGNETIC * FORCE_J_B* FORCE_NODAL * DISPLACEMENT * ELEMENT *  HEAT * MAGNETIZATION * "
        "IRON_LOSS * E * COIL_force *\n"
        "   1     1         1          0             0             0            0         0        0         0     "
        "   0        0\n"
        "*   MESH   *   A   *   V   *   B   *   B_INTEG *    J_Q  *\n"
        "       0       0     0       0        0         0\n"
        "*  Q_AVERAGE *  HEAT  *  MAG_FLUX  * CUR_FLUX *\n"
        "       0          0        0          0\n"
        "* FORCE_J_B * FORCE_NODAL *  MAGNETIC_ENERGY * IRON_LOSS *\n"
        "    0           0         0         0\n";
    // Every material selected, or none, writes N = 0 and no id list.
    EXPECT_EQ(Write(request, {{1}, {2}}), expected);
    EXPECT_EQ(Write(request, {{1, 0}, {2, 0}}), expected);
    // Both selections write the same text, so a reader cannot tell none from all; the fresh
    // materials end up as if all were selected.
    EXPECT_EQ(RoundTrip(request, {{1}, {2}}, {}), expected);
}

TEST(PostOutput, FullRequestRoundTripsByteForByte) {
    CPostOutput request;
    // This is the index into the format list, not the code in the file: index 3 is written as code
    // 4 and read back as index 3.
    request.m_postFileFormat = 3;
    request.m_magneticFile = 2;
    request.m_forceJBFile = -2;
    request.m_forceNodalFile = 1;
    request.m_heatFile = 1;
    request.m_magnetizationFile = -1;
    request.m_ironLossFile = 2;
    request.m_coilForceFile = 1;
    request.m_outputA = 1;
    request.m_outputMesh = 1;
    request.m_integral = 2;
    request.m_jouleLoss = 1;
    request.m_magneticFlux = 1;
    request.m_currentFlux = 2;
    request.m_lorentzForce = 1;
    request.m_nodalForce = 1;
    request.m_magneticEnergy = 1;
    request.m_ironLossKind = 1;
    request.m_ironLossFrequency = 60.0;
    request.m_ironLossAlpha = 1.25e-3;
    request.m_ironLossBeta = 1.5; // every constant differs, so a column read into another shows
    request.m_ironLossGamma = 2.25;
    request.m_symmetryX = 2;
    request.m_symmetryZ = 1;
    request.m_rotation = 4;
    request.m_integOption = 1;
    request.m_meshInput = 1;
    request.m_fluxSurfaces = {7, 8, 9};
    CPoints p;
    p.m_x = 0.1;
    p.m_y = -2.5e-7;
    // Reals are written with eight significant digits, so this goes out as 123456.79 and does not
    // come back as the same double. The round trip is therefore judged on the text, which is
    // stable from the first write on.
    p.m_z = 123456.789;
    request.m_integPoints = {p, CPoints()};
    // These counts disagree with the materials below, where region 1 holds two. The written block
    // and the counts read back follow the materials, giving 1 and 2.
    request.m_regionMaterialCounts = {1, 1};
    const std::vector<Material> materials = {{1, 1, 1, 0}, {2, 0, 0, 1}, {3, 1, 1, -1}, {4, 1, 0, 1}};
    const std::vector<Coil> coils = {{2, 1}, {5, 0}, {7, 1}};

    // The read option selects the form of the loop list: 0 gives node ids, 1 lines and 2 surfaces.
    // Each form must survive the round trip. The loops are rebuilt on every pass, so nothing
    // carries over from the one before.
    for (int option : {0, 1, 2}) {
        SCOPED_TRACE(option);
        request.m_loopReadOption = option;
        request.m_loops.assign(3, CPostOutputLoop()); // the third holds no node id
        request.m_loops[0].m_materialId = 11;
        request.m_loops[1].m_materialId = 12;
        request.m_loops[2].m_materialId = 13;
        request.m_loops[0].m_nodeCount = 3;
        request.m_loops[0].m_nodeIds[0] = 5;
        request.m_loops[0].m_nodeIds[1] = 6;
        request.m_loops[0].m_nodeIds[2] = 7;
        // 100 is the largest node count a loop can hold; a count of 101 is refused in
        // BadLinesReportTheirStep.
        request.m_loops[1].m_nodeCount = 100;
        for (int i = 0; i < 100; ++i)
            request.m_loops[1].m_nodeIds[static_cast<std::size_t>(i)] = 1000 + i;
        const std::string first = Write(request, materials, coils);
        // Material 2 has its output flag off, so the selection is partial and the ids of the other
        // three are listed.
        EXPECT_NE(first.find("* MATERIAL_ID_NUMBERS *\n    1    3    4\n"), std::string::npos);
        // Nodal force goes out as 2 although the request holds 1, because some materials belong to
        // force regions. Without such materials the code is 1.
        EXPECT_NE(first.find("    1           2         1         1\n"), std::string::npos);
        // A symmetry of 2 in the request is -1 in the file, while 0 and 1 are written as they are.
        // The last column is the rotation.
        EXPECT_NE(first.find("       -1         0           1          4\n"), std::string::npos);
        EXPECT_NE(first.find("           2     1     1\n"), std::string::npos);
        EXPECT_NE(first.find("*  COIL_SERIES_NOS   *\n    2    7\n"), std::string::npos);
        // The file gives regions by their materials: region 0 holds material 1, and region 1 holds
        // materials 2 and 4. Material 3 has region -1 and appears in neither.
        EXPECT_NE(first.find("* NO_FORCE_REGIONS *\n          2\n* NO_MAT_IDS *\n      1\n    1\n"
                             "* NO_MAT_IDS *\n      2\n    2    4\n"),
                  std::string::npos);
        EXPECT_NE(first.find("           0.1       -2.5e-07      123456.79\n"), std::string::npos);
        EXPECT_NE(first.find("            60        0.00125"), std::string::npos);
        EXPECT_EQ(RoundTrip(request, materials, coils), first);
    }

    CPostOutput back;
    ASSERT_EQ(Read(back, Write(request, materials, coils)), 1);
    EXPECT_EQ(back.m_postFileFormat, 3);
    EXPECT_EQ(back.m_magneticFile, 2);
    EXPECT_EQ(back.m_symmetryX, 2);
    // No name was set on the loops before writing; the reader gives each of them one, here the
    // text of its material id 12.
    EXPECT_EQ(back.m_loops[1].m_name, "12");
    EXPECT_EQ(back.m_integCoilIds, (std::vector<int>{2, 7}));
    EXPECT_EQ(back.m_regionMaterialCounts, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(back.m_ironLossAlpha, 1.25e-3);
    EXPECT_DOUBLE_EQ(back.m_ironLossFrequency, 60.0);
    EXPECT_DOUBLE_EQ(back.m_ironLossBeta, 1.5);
    EXPECT_DOUBLE_EQ(back.m_ironLossGamma, 2.25);
}

TEST(PostOutput, FormatIndexAndCode) {
    // The codes have gaps, so index and code agree only up to 2. Anything that stores the format
    // must keep clear which of the two it holds.
    const int codes[] = {0, 1, 2, 4, 5, 6, 8, 12};
    for (int index = 0; index < kPostFormatCount; ++index) {
        EXPECT_EQ(PostFormatIndexToCode(index), codes[index]);
        EXPECT_EQ(PostFormatCodeToIndex(codes[index]), index);
    }
    // Codes missing from the list still give a valid index: 3 goes down to code 2 at index 2, and
    // 7 goes up to code 8 at index 6.
    EXPECT_EQ(PostFormatCodeToIndex(3), 2);
    EXPECT_EQ(PostFormatCodeToIndex(7), 6);
    EXPECT_STREQ(PostFormatListTexts[7], "12. NUBRA_CSV");
}

TEST(PostOutput, ReadingCorrectsAndSpreadsListsOverLines) {
    CPostOutput request;
    // MAGNETIC -1 reads as 2; ids run over lines; comment lines between are skipped.
    const std::string text = "  12 0 1 3 1 0 1\n"
                             "* MATERIAL_ID_NUMBERS *\n"
                             "  4\n"
                             "  5  6\n"
                             "1 0 -1 0 -1 1 2 0 1 1 0 0\n"
                             "0 1 1 0 0 0\n"
                             "0 1 0 1\n"
                             "0 1 0 2\n"
                             "2\n"
                             " 8 9\n";
    ASSERT_EQ(Read(request, text), 1);
    // Code 12 in the file is the last entry of the format list, index 7.
    EXPECT_EQ(request.m_postFileFormat, 7);
    EXPECT_EQ(request.m_outputMaterialIds, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(request.m_magneticFile, 2);
    // A -1 is kept here, unlike in the MAGNETIC column, where it is corrected to 2.
    EXPECT_EQ(request.m_forceNodalFile, -1);
    EXPECT_EQ(request.m_heatFile, 0);
    EXPECT_EQ(request.m_integral, 0);
    EXPECT_EQ(request.m_outputV, 1);
    // The flag of 1 for current flux stands two lines before this list: the fixed flag lines are
    // read first, and the lists they call for follow.
    EXPECT_EQ(request.m_fluxSurfaces, (std::vector<int>{8, 9}));
    EXPECT_EQ(request.m_nodalForce, 1);
    EXPECT_EQ(request.m_nodalForceMode, 1);
    EXPECT_EQ(request.m_ironLossKind, 2);
    EXPECT_EQ(request.m_lorentzForce, 0);
}

TEST(PostOutput, AReadErrorSaysWhatFailedNotJustTheBanner) {
    // The blank after the last star is dropped, so the closing quote follows the banner directly.
    EXPECT_EQ(PostOutputReadError("* MESH * CURRENT * MAGNETIC * "),
              "Error reading data file: output requests, the values under \"* MESH * CURRENT * MAGNETIC *\"");
}

// Values out of range are corrected as the solver corrects them, values it does not use are
// dropped, and the open says so for each.
TEST(PostOutput, OutOfRangeValuesAreCorrectedAsTheSolverDoesAndTold) {
    // These are valid lines for the start of the section. Each case below replaces or extends them
    // so that a known line holds the bad value, and the line number in its note counts from the
    // top of the case's text.
    const std::string head = "5 1 1 0 0 0 0\n";
    const std::string files = "1 1 1 0 0 0 0 0 0 0 0 0\n";
    const std::string pot = "0 0 0 0 0 0\n";
    const std::string flux = "0 0 0 0\n";
    // Each case pairs a text with a check of the values kept and the exact notes expected, one per
    // corrected value and in file order. A value that is merely translated gives no note: in the
    // symmetry case the -1 for Y is valid and becomes 2 silently, while the 5 for Z is told and
    // then also ends as 2.
    struct Case {
        std::string text;
        std::function<bool(const CPostOutput&)> read;
        const char* notes;
    } cases[] = {
        {head + "1 1 1 0 0 0 0 3 0 0 5 0\n" + pot + flux + "0 0 0 0\n",
         [](const CPostOutput& r) { return r.m_heatFile == 0; },
         "line 2: HEAT 3: read as 0\nline 2: E 5: read as 0"},
        {head + "2 -1 1 0 0 3 0 0 0 0 0 0\n" + pot + flux + "0 0 0 0\n",
         [](const CPostOutput& r) { return r.m_meshFile == 1 && r.m_currentFile == 1 && r.m_displacementFile == 1; },
         "line 2: MESH 2: read as 1\nline 2: CURRENT -1: read as 1\nline 2: DISPLACEMENT 3: read as 1"},
        {head + files + "0 0 0 4 5 6\n" + "7 0 0 0\n" + "0 0 0 0\n",
         [](const CPostOutput& r) { return r.m_integral == 0; },
         "line 3: B 4: read as 0\nline 3: B_INTEG 5: read as 0\nline 3: J_Q 6: read as 0\n"
         "line 4: Q_AVERAGE 7: read as 0"},
        {head + files + pot + flux + "-1 3 0 0\n",
         [](const CPostOutput& r) { return r.m_lorentzForce == 1 && r.m_nodalForce == 0; },
         "line 5: FORCE_J_B -1: read as 1\nline 5: FORCE_NODAL 3: read as 0"},
        {head + files + "0 0 0 0 1 0\n" + flux + "0 0 0 0\n0 -1 5 2\n0 0 0\n",
         [](const CPostOutput& r) { return r.m_symmetryX == 0 && r.m_symmetryY == 2 && r.m_symmetryZ == 2; },
         "line 6: Z_SYMMETRY 5: read as -1"},
        {head + files + pot + "0 0 1 0\n0 0 0 0\n2 5\n",
         [](const CPostOutput& r) { return r.m_loops.empty(); },
         "line 6: READ_OPTION 5: no loop is read: NO_LOOPS 2 read as 0"},
        {"3 1 1 -2 0 0 0\n" + files + pot + flux + "0 0 0 0\n",
         [](const CPostOutput& r) { return r.m_postFileFormat == 2 && r.m_outputMaterialIds.empty(); },
         "line 1: POST_DATA_FILE 3: read as 2\nline 1: NUMBER_OUTPUT_MATS -2: read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostOutput request;
        std::FILE* f = std::tmpfile();
        std::fputs(c.text.c_str(), f);
        std::rewind(f);
        int read = 0;
        // The call gives back the notes told while the lambda runs and puts the lambda's own
        // result into the variable read.
        EXPECT_EQ(testsupport::ToldWhile(f, [&] { return request.ReadSection(f); }, read), c.notes);
        std::fclose(f);
        // A corrected value is not a failure: the read still returns 1.
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_TRUE(c.read(request));
    }
}

TEST(PostOutput, BadLinesReportTheirStep) {
    const std::string head = "5 1 1 0 0 0 0\n";
    const std::string files = "1 1 1 0 0 0 0 0 0 0 0 0\n";
    const std::string pot = "0 0 0 0 0 0\n";
    struct Case {
        std::string text;
        const char* error;
    };
    // The list is complete, with as many ids as its count says, so the only reason to refuse it is
    // that 101 is over the limit.
    std::string nodes101 = "101";
    for (int i = 0; i < 101; ++i)
        nodes101 += " " + std::to_string(i + 1);
    // Each text is good up to one step and then has a line that is short, too long, not a number
    // or absent. The banner beside it names that step. Cases that end early show that a missing
    // list is an error once an earlier flag or count has asked for it.
    const Case cases[] = {
        {"5 1\n", "* POST_DATA_FILE *"},
        {"5 1 1 2 0 0 0\n7\n", "* LIST_OF_OUTPUTTED_MATERIALS *"},
        {"5 1 1 1 0 0 0\nx\n", "* LIST_OF_OUTPUTTED_MATERIALS *"},
        {head + "1 1 1 0\n", "* MESH * CURRENT * MAGNETIC *"},
        {head + files + "0\n", "*   MESH   *   A   * "},
        {head + files + pot + "0 0 0\n", "*  Q_AVERAGE *  HEAT  *"},
        {head + files + pot + "0 0 0 0\n0\n", "* FORCE_J_B * FORCE_NODAL * "},
        {head + files + pot + "0 0 0 0\n", "* FORCE_J_B * FORCE_NODAL * "},
        {head + files + pot + "0 0 1 0\n0 0 0 0\n2 1\n3\n", "* LIST_OF_MAGNETIC_LOOPS : LINES * "},
        {head + files + pot + "0 0 1 0\n0 0 0 0\n1 2\n", "* LIST_OF_MAGNETIC_LOOPS : SURFACE * "},
        {head + files + pot + "0 0 1 0\n0 0 0 0\n1 0\n3\n1 2\n", "* LIST_OF_MAGNETIC_LOOPS : NODES * "},
        // A loop of more than 100 nodes does not fit.
        {head + files + pot + "0 0 1 0\n0 0 0 0\n1 0\n" + nodes101 + "\n", "* LIST_OF_MAGNETIC_LOOPS : NODES * "},
        {head + files + pot + "0 0 0 1\n0 0 0 0\n", "* LIST_OF_CURRENT_FLUX_SURFACES * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0\n", "* B_INTEG: SYMMETRIES * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0 0\n1 0\n", "* B_INTEG: POINTS LIST * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0 0\n1 0 0\n1.0 2.0\n", "* B_INTEG: POINTS LIST * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0 0\n0 1 0\n", "* B_INTEG: MATERIAL PROPERTIES LIST * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0 0\n0 0 2\n1\n", "* B_INTEG: COILS LIST * "},
        {head + files + pot + "0 0 0 0\n0 2 0 0\n", "* NODAL FORCE: NO OF REGIONS * "},
        {head + files + pot + "0 0 0 0\n0 2 0 0\n1\n", "* NODAL FORCE: NO. OF MATERIALS * "},
        {head + files + pot + "0 0 0 0\n0 2 0 0\n1\n2\n5\n", "* NODAL FORCE: DOMAIN ID's * "},
        {head + files + pot + "0 0 0 0\n0 0 0 1\n", "* IRON_LOSS: FREQUENCY * "},
        // Outside an open, a value too many, a count one too small: damage, never a value taken
        // from the next line.
        {"5 1 1 0 0 0 0 0\n", "* POST_DATA_FILE *"},
        {"5 1 1 1 0 0 0\n4 5\n", "* LIST_OF_OUTPUTTED_MATERIALS *"},
        {head + "1 1 1 0 0 0 0 0 0 0 0 0 0\n", "* MESH * CURRENT * MAGNETIC *"},
        {head + files + pot + "0 0 0 0 0\n", "*  Q_AVERAGE *  HEAT  *"},
        {head + files + pot + "0 0 0 1\n0 0 0 0\n1 7\n", "* LIST_OF_CURRENT_FLUX_SURFACES * "},
        {head + files + pot + "0 0 0 1\n0 0 0 0\n2\n7 8 9\n", "* LIST_OF_CURRENT_FLUX_SURFACES * "},
        {head + files + "0 0 0 0 1 0\n0 0 0 0\n0 0 0 0\n0 0 0\n1 0 0\n1.0 2.0 3.0 4.0\n", "* B_INTEG: POINTS LIST * "},
        {head + files + pot + "0 0 0 0\n0 0 0 1\n50 2 2 2 2\n", "* IRON_LOSS: FREQUENCY * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostOutput request;
        EXPECT_EQ(Read(request, c.text), 0);
        // Comparing the whole list of messages also proves that a failure is reported just once,
        // with no further message from the steps after it.
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{PostOutputReadError(c.error)});
    }
}

TEST(PostOutput, PendingListsAreAppliedToMaterialsAndCoils) {
    platform::RecordingPlatform rec;
    CPostOutput request;
    // A list that is not empty replaces the whole selection: every material is switched off first,
    // then those named are switched on. As id 9 matches nothing, all three stay off.
    request.m_outputMaterialIds = {9};
    request.m_integMaterialIds = {2};
    request.m_integCoilIds = {2, 7};
    std::vector<Material> materials = {{1}, {2}, {3}};
    ASSERT_EQ(request.ApplyMaterialLists(Refs(materials)), 1);
    for (const auto& m : materials)
        EXPECT_EQ(m.output, 0); // the list names no existing material
    EXPECT_EQ(materials[1].integ, 1);
    // The material lists are used up once applied. The coil list is kept, as the size check after
    // ApplyCoilList shows, so the two must not be treated alike.
    EXPECT_TRUE(request.m_outputMaterialIds.empty());
    EXPECT_TRUE(request.m_integMaterialIds.empty());

    // Coils 2 and 7 (an ELMCUR 7 is not a coil and is not passed in).
    std::vector<Coil> coils = {{2}, {7}, {8}};
    request.ApplyCoilList(Refs(coils));
    EXPECT_EQ(coils[0].integ, 1);
    EXPECT_EQ(coils[1].integ, 1);
    EXPECT_EQ(coils[2].integ, 0);
    EXPECT_EQ(request.m_integCoilIds.size(), 2u);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(PostOutput, NodalForceRegionsThatNameNoMaterialAsk) {
    // OK goes on without the regions and returns 1, while Cancel makes the apply fail with 0. Both
    // answers get the same single question.
    for (int answer : {platform::IDOK, platform::IDCANCEL}) {
        SCOPED_TRACE(answer);
        platform::RecordingPlatform rec;
        rec.answers = {answer};
        CPostOutput request;
        request.m_nodalForce = 1;
        request.m_nodalForceMode = 2;
        request.m_regionMaterialCounts = {1, 1};
        // In a pair the first number is the region index and the second the material id. Pair a
        // puts material 1 into region 0; pair b names material 42, which does not exist and sets
        // off the question.
        CPairInt a, b;
        a.m_first = 0;
        a.m_second = 1;
        b.m_first = 1;
        b.m_second = 42;
        request.m_nodalForcePairs = {a, b};
        std::vector<Material> materials = {{1}, {2}};
        EXPECT_EQ(request.ApplyMaterialLists(Refs(materials)), answer == platform::IDOK ? 1 : 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, kNodalForceRegionMismatchText);
        EXPECT_EQ(materials[0].region, 0); // kept from the pair before the mismatch
        if (answer == platform::IDOK) {
            // The mode falls back from 2, force by regions, to 1, and the pairs and counts are
            // emptied so that no half-applied region remains in the request.
            EXPECT_EQ(request.m_nodalForceMode, 1);
            EXPECT_TRUE(request.m_nodalForcePairs.empty());
            EXPECT_TRUE(request.m_regionMaterialCounts.empty());
        }
    }
}

TEST(PostOutput, RegionBlockFollowsTheMaterialsNotStaleCounts) {
    CPostOutput request;
    request.m_nodalForce = 1;
    request.m_nodalForceMode = 2;
    request.m_regionMaterialCounts = {3, 0}; // out of step: region 0 now holds one material
    const std::string text = Write(request, {{1, 1, 0, 0}, {2, 1, 0, -1}});
    // One region with one material is written, as the material flags say, and the stored counts of
    // 3 and 0 have no effect.
    EXPECT_NE(text.find("* NO_FORCE_REGIONS *\n          1\n* NO_MAT_IDS *\n      1\n    1\n"), std::string::npos);
    // Regions that hold no material: code 1 and no region block.
    const std::string none = Write(request, {{1}, {2}});
    EXPECT_NE(none.find("    0           1         0         0\n"), std::string::npos);
    EXPECT_EQ(none.find("NO_FORCE_REGIONS"), std::string::npos);
    // Iron-loss kind 2 and magnetic flux 2 write no blocks of their own.
    request.m_ironLossKind = 2;
    request.m_magneticFlux = 2;
    // A loop is present so that a loop block would show up in the text if a magnetic flux of 2
    // caused one to be written.
    request.m_loops.assign(1, CPostOutputLoop());
    const std::string other = Write(request, {{1}});
    EXPECT_EQ(other.find("IRON_LOSS = 1"), std::string::npos);
    EXPECT_EQ(other.find("NO_LOOPS"), std::string::npos);
    EXPECT_EQ(RoundTrip(request, {{1}}, {}), other);
}

TEST(PostOutput, RealsAreWrittenAsPrintfWritesThemInTheCLocale) {
    // The values cover both notations of %g: 123456789 needs more than eight digits and becomes
    // 1.2345679e+08, 1e-5 falls below the fixed-notation limit and becomes 1e-05, and 0.1 stays
    // fixed, padded on the left to 14 characters.
    for (double v : {0.0, 1.0, -1.0, 0.1, 1e-5, 1.23456789e20, 123456789.0, -0.000123456789, 50.0, 2.0}) {
        char expected[64];
        // The C library's own output is the reference. A C++ program starts in the "C" locale, so
        // the decimal separator here is a point.
        std::snprintf(expected, sizeof expected, "%14.8g", v);
        EXPECT_EQ(FormatReal14_8g(v), expected);
    }
}

// The selections kept on a real material set go out with the section and come back onto
// a freshly read set through the pending lists.
TEST(PostOutput, MaterialSetSelectionsRoundTrip) {
    // Both sets are filled by the same code, so the lists written from the first find the same
    // materials in the second. A surface material sits between two volume ones, so that both kinds
    // take part.
    auto fill = [](CMaterialSet& set) {
        set.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        set.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(5));
        set.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(2));
    };
    CMaterialSet materials;
    fill(materials);
    // Each material has a different flag moved off its default, so a flag that lands on the wrong
    // material or in the wrong field shows up in the comparison.
    materials.m_materials[0]->m_outputInPostFile = 0;
    materials.m_materials[1]->m_bIntegMaterial = 1;
    materials.m_materials[2]->m_nodalForceRegion = 0;
    CPostOutput request;
    // These two switches are needed for the blocks that carry the integral materials and the force
    // regions; the default request writes only the fixed lines.
    request.m_integral = 1;
    request.m_nodalForce = 1;

    std::FILE* f = std::tmpfile();
    ASSERT_EQ(request.WriteSection(f, postProcessor::MaterialFlagsOf(materials), {}), 1);
    std::rewind(f);
    CPostOutput back;
    ASSERT_EQ(back.ReadSection(f), 1);
    std::fclose(f);

    CMaterialSet read;
    fill(read);
    ASSERT_EQ(back.ApplyMaterialLists(postProcessor::MaterialRefsOf(read)), 1);
    // All three flags are compared on every material, so those that were never changed must also
    // come back at their defaults.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.m_materials[i]->m_outputInPostFile, materials.m_materials[i]->m_outputInPostFile);
        EXPECT_EQ(read.m_materials[i]->m_bIntegMaterial, materials.m_materials[i]->m_bIntegMaterial);
        EXPECT_EQ(read.m_materials[i]->m_nodalForceRegion, materials.m_materials[i]->m_nodalForceRegion);
    }
}
