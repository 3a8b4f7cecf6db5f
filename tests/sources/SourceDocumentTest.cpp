#include <gtest/gtest.h>

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "sources/CoilFieldSource.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MeshFieldSources.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        std::string name = (fs::temp_directory_path() / "tolv-sources-XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A block-mesh model needs no mesh file, so it opens on its own.
void MakeModel(CTOLVDoc& doc) {
    doc.OnNewDocument();
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    doc.CreateDefaultMaterials();
}

} // namespace

TEST(SourceDocument, CoilsAndCircuitSaveAndOpenAgain) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    MakeModel(doc);
    auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
    auto loop = std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_LOOP);
    loop->m_params[fieldSource::P_CURRENT] = 1000;
    loop->m_params[fieldSource::P_RADIUS] = 0.05;
    coil->m_elements.push_back(std::move(loop));
    coil->m_bIntegCoil = 1;
    doc.m_postOutput.m_integral = 1; // the request lists its integration coils
    doc.m_fieldSources.Append(std::move(coil));
    doc.m_simulation.m_externalConnection = 1;
    doc.m_circuit.m_series.resize(1);
    doc.m_circuit.m_series[0].m_first = 1;
    doc.m_circuit.m_powerSupplies.resize(1);
    doc.m_circuit.MakeUnitConnections();

    const fs::path first = folder.path / "model.vdr";
    ASSERT_TRUE(doc.OnSaveDocument(first.string())) << rec.LastText();
    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(first.string())) << rec.LastText();
    ASSERT_EQ(read.m_fieldSources.CountCoils(), 1);
    EXPECT_EQ(read.m_fieldSources.GetCoil(0)->m_bIntegCoil, 1); // the output request's coil list
    EXPECT_EQ(read.m_simulation.m_externalConnection, 1);
    EXPECT_EQ(read.m_circuit.SeriesCount(), 1);
    const fs::path second = folder.path / "again.vdr";
    ASSERT_TRUE(read.OnSaveDocument(second.string())) << rec.LastText();
    EXPECT_EQ(ReadAll(first), ReadAll(second));

    read.OnNewDocument();
    EXPECT_EQ(read.m_fieldSources.GetCount(), 0);
    EXPECT_EQ(read.m_circuit.SeriesCount(), 0);
}

// In CIRCUIT mode a coil's and a SUFCUR's TIME_ID is written 0: the circuit drives them. A
// circuit left out of the file (no power supply yet) drives nothing, so the file keeps their
// own time evolutions and reads back to them.
TEST(SourceDocument, SourcesKeepTheirTimeEvolutionWhileTheCircuitIsLeftOut) {
    for (const bool complete : {false, true}) {
        platform::RecordingPlatform rec;
        Folder folder;
        CTOLVDoc doc;
        MakeModel(doc);
        doc.m_simulation.m_analysisType = 2;
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
        coil->m_timeId = 2;
        auto loop = std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_LOOP);
        loop->m_params[fieldSource::P_RADIUS] = 0.05;
        coil->m_elements.push_back(std::move(loop));
        doc.m_fieldSources.Append(std::move(coil));
        auto sufcur = std::make_unique<fieldSource::CFieldSourceSUFCUR>();
        sufcur->m_seriesNo = 2;
        sufcur->m_timeId = 2;
        doc.m_fieldSources.Append(std::move(sufcur));
        doc.m_simulation.m_externalConnection = 1;
        doc.m_circuit.m_series.resize(1);
        doc.m_circuit.m_series[0].m_first = 1;
        if (complete) {
            doc.m_circuit.m_powerSupplies.resize(1);
            doc.m_circuit.MakeUnitConnections();
        }
        const fs::path path = folder.path / "model.vdr";
        ASSERT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
        const std::string text = ReadAll(path);
        const int written = complete ? 0 : 2;
        EXPECT_NE(text.find("COIL           1          " + std::to_string(written) + "          1"), std::string::npos)
            << complete << "\n" << text;
        char sufcurLine[64];
        std::snprintf(sufcurLine, sizeof sufcurLine, "SUFCUR    %5d     %5d", 2, written);
        EXPECT_NE(text.find(sufcurLine), std::string::npos) << complete << "\n" << text;
        EXPECT_EQ(text.find("CIRCUIT\n") != std::string::npos, complete);
        CTOLVDoc read;
        ASSERT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
        EXPECT_EQ(read.m_simulation.m_externalConnection, complete ? 1 : 0);
        ASSERT_EQ(read.m_fieldSources.GetCount(), 2);
        EXPECT_EQ(read.m_fieldSources.GetAt(0)->m_timeId, written) << complete;
    }
}

// The save rule: a model is refused only when our own reader could not read the file back;
// anything the solver would not take is saved, listed in one warning, and blocks Run Solver.
TEST(SourceDocument, SaveRuleSavesUnfinishedModelsAndRunRefusesThem) {
    using Setup = void (*)(CTOLVDoc&);
    struct Case {
        const char* name;
        Setup setup;
        std::vector<std::string> problems; // empty: nothing for the solver to refuse
        const char* refusal;               // non-null: the save is refused with this reason
    } cases[] = {
        {"circuit without power supply", [](CTOLVDoc& d) { d.m_simulation.m_externalConnection = 1; },
         {"CIRCUIT input: the circuit has no power supply (the CIRCUIT block is left out of the file)"}, nullptr},
        {"network without element",
         [](CTOLVDoc& d) {
             d.m_simulation.m_analysisType = 1;
             d.m_simulation.m_externalConnection = 2;
         },
         {"NETWORK input: the network has no element (the NETWORK block is left out of the file)"}, nullptr},
        {"new SUFCUR in a static analysis, two sources with one number",
         [](CTOLVDoc& d) {
             d.m_fieldSources.Append(std::make_unique<fieldSource::CFieldSourceSUFCUR>());
             d.m_fieldSources.Append(std::make_unique<fieldSource::CCoilFieldSource>());
         },
         {"SUFCUR 1 is not allowed in this analysis type", "SUFCUR 1 has no surface material",
          "two field sources have the SERIES_NO 1"},
         nullptr},
        {"no time evolution, no material",
         [](CTOLVDoc& d) {
             d.m_timeEvolutions.clear();
             d.m_materials.m_materials.clear();
         },
         {"Define at least one material domain", "Define at least one time evolution"}, nullptr},
        {"distributed magnet without its material",
         [](CTOLVDoc& d) {
             auto m = std::make_unique<fieldSource::CFieldSourceMAGNET>();
             m->m_inputType = fieldSource::MAGNET_DISTRIBUTED;
             d.m_fieldSources.Append(std::move(m));
         },
         {}, "MAGNET 1: a distributed magnetisation needs exactly one material"},
        {"a complete model", [](CTOLVDoc&) {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        Folder folder;
        CTOLVDoc doc;
        MakeModel(doc);
        c.setup(doc);
        const fs::path path = folder.path / "model.vdr";
        const bool saved = doc.OnSaveDocument(path.string());
        std::string list;
        for (const std::string& p : c.problems)
            list += "\n- " + p;
        if (c.refusal) {
            EXPECT_FALSE(saved) << c.name;
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{std::string("File not saved !\n") + c.refusal}) << c.name;
            EXPECT_FALSE(fs::exists(path)) << c.name;
            continue;
        }
        ASSERT_TRUE(saved) << c.name << ": " << rec.LastText();
        if (c.problems.empty()) {
            EXPECT_TRUE(rec.messages.empty()) << c.name << ": " << rec.LastText();
        } else {
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                       "The file is saved. The solver is not started until these are mended:" + list})
                << c.name;
            EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING)) << c.name;
        }
        // What was saved opens again.
        CTOLVDoc read;
        EXPECT_TRUE(read.OnOpenDocument(path.string())) << c.name << ": " << rec.LastText();

        // Run Solver shows the same list and starts nothing; a clean model gets past it.
        rec.messages.clear();
        doc.SetPathName(path.string());
        doc.OnRunSolver();
        ASSERT_FALSE(rec.messages.empty()) << c.name;
        if (c.problems.empty())
            EXPECT_EQ(rec.Texts().front().rfind("External program Vendralume not found.\n", 0), 0u) << c.name;
        else
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                       "The solver is not started. The model needs these mended first:" + list})
                << c.name;
    }
}

// A hand-written coil whose second element has no keyword lines of its own opens with the
// coil's block state, and the save writes each element's lines; a coil element that cannot be
// read is kept with what was read before it, as the solver keeps it, and the open says so.
TEST(SourceDocument, CoilElementsTakeTheBlockStateAndADamagedOneIsKeptAndTold) {
    Folder folder;
    const fs::path fixtures = fs::path(TOLV_FIXTURES) / "roundtrip";
    fs::copy_file(fixtures / "pre_geom", folder.path / "pre_geom");
    for (const char* name : {"project_second_coil_element_takes_block_state.vdr", "project_rect_flag_word.vdr"})
        fs::copy_file(fixtures / name, folder.path / name);
    {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder.path / "project_second_coil_element_takes_block_state.vdr").string()))
            << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        auto* coil = static_cast<fieldSource::CCoilFieldSource*>(doc.m_fieldSources.GetCoil(0));
        ASSERT_NE(coil, nullptr);
        ASSERT_EQ(coil->m_elements.size(), 2u);
        const fieldSource::CCoilElem& second = *coil->m_elements[1];
        EXPECT_EQ(second.m_ndiv, 8);
        EXPECT_EQ(second.m_integ, (std::array<int, 3>{1, 1, 1}));
        EXPECT_EQ(second.m_symmetry, (std::array<int, 3>{1, 1, 1}));
        EXPECT_EQ(second.m_rectCurrent, 500.0);
        EXPECT_EQ(second.m_rectCentre[2], 0.1);

        const fs::path saved = folder.path / "saved.vdr";
        ASSERT_TRUE(doc.OnSaveDocument(saved.string())) << rec.LastText();
        const std::string text = ReadAll(saved);
        const std::string lines = "*COORDINATE\t*\nCOORDID\t   0\nDELTA 0.00000000e+00\n"
                                  "INTEG           8        1        1        1\nSYMMETRY        1        1        1\n"
                                  "CONDUCTIVITY 0.00000000e+00\n* RECT *  CURRENT(A)   * INGEGRAL *\n";
        EXPECT_NE(text.find(lines + "RECT   1.00000000e+03        1\n"), std::string::npos) << text;
        EXPECT_NE(text.find(lines + "RECT   5.00000000e+02        1\n"), std::string::npos) << text;
        CTOLVDoc again;
        ASSERT_TRUE(again.OnOpenDocument(saved.string())) << rec.LastText();
        const fs::path resaved = folder.path / "resaved.vdr";
        ASSERT_TRUE(again.OnSaveDocument(resaved.string())) << rec.LastText();
        EXPECT_EQ(ReadAll(resaved), text);
    }
    {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder.path / "project_rect_flag_word.vdr").string())) << rec.LastText();
        // One box after the open: the RECT line kept as nothing, and its value line passed over.
        ASSERT_EQ(rec.Texts().size(), 1u);
        const std::string told = rec.Texts()[0];
        EXPECT_NE(told.find("line 74: \"RECT   1.00000000e+03        x\": not read as the RECT element's line: the "
                            "element is kept, current and integral flag, X, Y, Z, A, B, R, W, H read as 0"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("line 76: "), std::string::npos) << told;
        auto* coil = static_cast<fieldSource::CCoilFieldSource*>(doc.m_fieldSources.GetCoil(0));
        ASSERT_NE(coil, nullptr);
        ASSERT_EQ(coil->m_elements.size(), 1u);
        EXPECT_EQ(coil->m_elements[0]->m_rectCurrent, 0.0);
        EXPECT_EQ(coil->m_elements[0]->m_rectIntegral, 1.0);
        EXPECT_EQ(coil->m_elements[0]->m_ndiv, 8);
        // The save writes what was kept, which opens without a word.
        const fs::path saved = folder.path / "rect_saved.vdr";
        ASSERT_TRUE(doc.OnSaveDocument(saved.string())) << rec.LastText();
        EXPECT_NE(ReadAll(saved).find("RECT   0.00000000e+00        1\n"), std::string::npos);
        rec.messages.clear();
        CTOLVDoc again;
        ASSERT_TRUE(again.OnOpenDocument(saved.string())) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    }
}

// The damaged projects of the sources' sections that the solver opens: read as it reads them,
// one message naming each line read otherwise.
TEST(SourceDocument, DamagedProjectsOpenAsTheSolverReadsThemAndAreTold) {
    Folder folder;
    const fs::path fixtures = fs::path(TOLV_FIXTURES) / "roundtrip";
    fs::copy_file(fixtures / "pre_geom", folder.path / "pre_geom");
    struct Case {
        const char* file;
        std::vector<std::string> notes;
        int coils;
        std::size_t curves;
    } cases[] = {
        // NO_BH_CURVES "x": no curve; the curve's lines are passed over, and the iron is saved linear.
        {"project_bh_count_x.vdr",
         {"x\": NO_BH_CURVES: read as no curve", "lines after it: after the last of the 0 B-H curves",
          "material 2 names a B-H curve that the file does not hold: it is saved without one (linear)"},
         1, 0},
        // The first coil's END spelt ENF: the solver passes over every line up to the second coil's END.
        {"project_two_coils_first_end_damaged.vdr",
         {"\"ENF\": passed over: the coil's 1 elements are read, the lines up to its END are skipped"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(fixtures / c.file, folder.path / c.file);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((folder.path / c.file).string())) << rec.LastText();
        ASSERT_EQ(rec.Texts().size(), 1u);
        const std::string told = rec.Texts()[0];
        EXPECT_EQ(told.rfind("The project file " + (folder.path / c.file).string() + " was read otherwise", 0), 0u);
        for (const std::string& note : c.notes)
            EXPECT_NE(told.find(note), std::string::npos) << told;
        EXPECT_EQ(doc.m_fieldSources.CountCoils(), c.coils);
        EXPECT_EQ(doc.m_materials.m_bhCurves.size(), c.curves);
    }
    // A project that ends without its B-H curve section opens with no curve, and says so.
    std::string text = ReadAll(fixtures / "project_rect_flag_word.vdr");
    text = text.substr(0, text.find("* NO_BH_CURVES *"));
    const fs::path cut = folder.path / "no_bh_section.vdr";
    {
        std::ofstream out(cut);
        out << text;
    }
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(cut.string())) << rec.LastText();
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_NE(rec.LastText().find("the file ends without its B-H curve section"), std::string::npos) << rec.LastText();
}
