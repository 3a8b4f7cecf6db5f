/*
 * Reads SOURCE blocks from text, writes them back and compares bytes, values, messages and notes,
 * so that a project survives opening and saving. A Model lends its parts to the reader and the
 * writer through a context built anew for each call. A recording platform that lives around the
 * call catches the message texts, while milder findings gather in the model's notes. Many damage
 * cases are cut from one sample text that holds nine sources. The last test asks the source set
 * for its problems without going through a file.
 */
#include <gtest/gtest.h>

#include "common/Coord.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/RecordingPlatform.h"
#include "sources/CoilFieldSource.h"
#include "sources/ExternalConnection.h"
#include "sources/FieldSource.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MeshFieldSources.h"
#include "sources/Network.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

using namespace fieldSource;
using namespace externalCircuitConnection;

namespace {

// Gives a test a real stream with the text in it. The object owns the stream, and a file from
// tmpfile is deleted when it is closed, so nothing stays on disk after the scope ends.
struct TextFile {
    explicit TextFile(const std::string& text) : f(std::tmpfile()) {
        std::fputs(text.c_str(), f);
        // Needed twice over: the reader must start at the first byte, and C requires a
        // repositioning between writing to a stream and reading from it.
        std::rewind(f);
    }
    ~TextFile() { std::fclose(f); }
    std::FILE* f;
};

// Stands in for the open project around the source set. Tests change its members directly and then
// call Read or Write, which pick up the new values because the context is made at that moment.
struct Model {
    // With 2 the whole sample below opens without a message; 0 and 4 would bring a warning for its
    // SUFCUR.
    int analysisType = 2;
    // 0 leaves the sources without an external connection, 1 selects the circuit and 2 the
    // network.
    int connection = 0;
    // Entry 0 is a default system, so the first one added by AddCoord has index 1. Tests rely on
    // this when they compare an id with its index.
    std::vector<CCoord> coords{CCoord()};
    CExternalConnectionCircuit circuit;
    CExternalConnectionNetwork network;
    CFieldSourceSet sources;
    // When true, the COIL line gets a further column with the potential.
    bool potentials = false;
    // What the reader read otherwise, as the project open collects it.
    readnotes::CReadNotes notes;

    Model() { circuit.Reset(); }
    std::string Notes() const { return notes.Message("f"); }
    void AddCoord(int id) {
        coords.push_back(CCoord());
        coords.back().m_id = id;
    }

    // The analysis type and the potentials flag are copied, the rest is passed by address. The
    // context therefore must not outlive the model, and one that was kept would miss a later
    // change of analysisType.
    CSourceContext Context() {
        CSourceContext c;
        c.analysisType = analysisType;
        c.externalConnection = &connection;
        c.coords = &coords;
        c.hasPotentialIds = potentials;
        c.circuit = &circuit;
        c.network = &network;
        return c;
    }
    // Returns the reader's own result, 1 for a block that opened and 0 for a refused one. Notes
    // pile up in the model over several calls, which is why tests use a second Model when they
    // want to see the notes of a second reading alone.
    int Read(const std::string& text) {
        TextFile file(text);
        // Ties the notes to this stream. It is declared after the file, so it is destroyed first
        // and the stream is still open at that time.
        readnotes::ScopedNotes collecting(notes, file.f);
        return sources.Read(file.f, Context());
    }
    // Returns the bytes the writer produced. The temporary file is a binary stream, so line ends
    // are not translated and the result can be compared byte for byte with a text in the source.
    std::string Write() {
        std::FILE* f = std::tmpfile();
        sources.Write(f, Context());
        // The position after writing is the length of the output, so it has to be taken before the
        // rewind.
        std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        std::size_t n = std::fread(out.data(), 1, out.size(), f);
        // Cuts the string to what was really read, so that a short read shows as missing text and
        // not as trailing null characters.
        out.resize(n);
        std::fclose(f);
        return out;
    }
};

// Files as the writer lays them out; reading and writing again must give the same bytes.
const char* const kAllKindsTransient =
    "*SOURCES Definitions*\n"
    "SOURCE\n"
    "*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR *\n"
    "COIL           1          2         13         0          1\n"
    "*LINE_APPROX * LIMIT *\n"
    "LINE_APPROX  1.00000e-03\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "LOOP\t1.00000000e+02\t5.00000000e-02\t1.00000000e-02\t2.00000000e-03\t4.00000000e-03\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "ARC\t\t2.00000000e+00\n"
    "1.00000000e-01\t2.00000000e-01\t3.00000000e-01\t4.00000000e-01\t5.00000000e-01\t6.00000000e-01\n"
    "0.00000000e+00\t9.00000000e+01\t0.00000000e+00  \t1.80000000e+02\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "FARC\t3.00000000e+00\n"
    "1.00000000e+00\t2.00000000e+00\t3.00000000e+00\t4.00000000e+00\n"
    "1.00000000e+01\t2.00000000e+01\t3.00000000e+01\t4.00000000e+01\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "LINE    4.00000000e+00\n"
    "        1.00000000e+00   2.00000000e+00   3.00000000e+00   1.00000000e+00   0.00000000e+00   0.00000000e+00\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "GCE    5.00000000e+00\n"
    "       0.00000000e+00   0.00000000e+00   0.00000000e+00   0.00000000e+00   0.00000000e+00   1.00000000e+00\n"
    "       1.00000000e-02   0.00000000e+00   0.00000000e+00   0.00000000e+00   2.00000000e-02   0.00000000e+00\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "FGCE    6.00000000e+00\n"
    "\t\t1.00000000e+00   1.00000000e+00   1.00000000e+00   2.00000000e+00   2.00000000e+00   2.00000000e+00\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "UNIF    1.00000000e-01   2.00000000e-01   3.00000000e-01     1\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "DIPO    7.00000000e+00\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "LOOP-\t1.00000000e+00\t2.00000000e+00\t3.00000000e+00\t4.00000000e+00\t             5\n"
    "* NDIV * INT_X * INT_Y * INT_Z *\n"
    "    8     2     3     4\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "ARC-\t\t1.00000000e+00\n"
    "1.00000000e+00\t2.00000000e+00\t3.00000000e+00\t4.00000000e+00\t5.00000000e+00\t6.00000000e+00\n"
    "7.00000000e+00\t8.00000000e+00\t9.00000000e+00  \t1.00000000e+01\n"
    "* NDIV * INT_X * INT_Y * INT_Z *\n"
    "    1     2     3     4\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "GCE-    1.00000000e+00\n"
    "       1.00000000e+00   2.00000000e+00   3.00000000e+00   4.00000000e+00   5.00000000e+00   6.00000000e+00\n"
    "       7.00000000e+00   8.00000000e+00   9.00000000e+00   1.00000000e+01   1.10000000e+01   1.20000000e+01\n"
    "* NDIV * INT_X * INT_Y * INT_Z *\n"
    "    5     6     7     8\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "DELTA 1.00000000e-03\n"
    "INTEG           4        2        2        2\n"
    "SYMMETRY        1        0        1\n"
    "CONDUCTIVITY 5.80000000e+07\n"
    "* RECT *  CURRENT(A)   * INGEGRAL *\n"
    "RECT   1.00000000e+03        1\n"
    "*   X(m)       *   Y(m)        *   Z(m)        *   A(m)        *   B(m)        *   R(m)        *   W(m)        *   H(m)        *\n"
    "0.00000000e+00 0.00000000e+00 0.00000000e+00 1.00000000e-01 2.00000000e-01 3.00000000e-02 1.00000000e-02 2.00000000e-02\n"
    "*COORDINATE\t*\n"
    "COORDID\t   0\n"
    "DELTA 1.00000000e-03\n"
    "INTEG           4        2        2        2\n"
    "SYMMETRY        1        0        1\n"
    "CONDUCTIVITY 5.80000000e+07\n"
    "* RACE *  CURRENT(A)   * INGEGRAL *\n"
    "RACE   -1.00000000e+03        0\n"
    "*   X(m)       *   Y(m)        *   Z(m)        *   A(m)        *   R(m)        *   W(m)        *   H(m)        *\n"
    "1.00000000e+00 0.00000000e+00 0.00000000e+00 1.00000000e-01 3.00000000e-02 1.00000000e-02 2.00000000e-02\n"
    "END\n"
    "* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n"
    "ELMCUR     2      2   1\n"
    "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n"
    "       3        10       11                 100        58000000\n"
    "       4        12       13                -100               0\n"
    "* PHICOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n"
    "PHICOIL        3         1   1\n"
    "* MAT_ID * SMAT_ID * CURENT * SIGMA *\n"
    "       5      20                  50               1\n"
    "* SDEFCOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n"
    "SDEFCOIL        4         1   0\n"
    "* MAT_ID * S_ID1 * S_ID2 * SID_3 * SID_4 * CURENT * SIGMA *\n"
    "       6        21         22         23     24                  10               2\n"
    "* SUFCUR * SERIES_NO * TIME_ID * SURFACE_MAT_ID * CURRENT * IN_ROTOR *\n"
    "SUFCUR        5         3         30                 2.5  1\n"
    "* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
    "MAGNET           6             1           2       0\n"
    "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n"
    "     7      0            1.2              0              0\n"
    "     8      1              0           -1.2              0\n"
    "* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
    "MAGNET           7             1           1       2\n"
    "*  NO_ORDERS   *    NO_POLES  *   ANGLE(deg)   *\n"
    "    2     4   15.00000000000000\n"
    "* ORDER * AMPLITUDE *\n"
    "     1      1.00000000000000\n"
    "     3      0.30000000000000\n"
    "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n"
    "     9      0              1              0              0\n"
    "* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
    "MAGNET           8             1           1       3\n"
    "* MXYZ(x,y,z) * xyz(m) *\n"
    "mx = 100% * x;;\n"
    "my = 0;;\n"
    "mz = 0;;\n"
    "*  MAT_ID * COORD_ID *\n"
    "    10      0\n"
    "* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
    "MAGNET           9             1           2       1\n"
    "*  MAT_ID * COORD_ID * IN_ROTOR *\n"
    "    11      0      1\n"
    "* ELEM_ID * MX * MY * MZ *\n"
    "       101     1.00000000     0.00000000     0.00000000\n"
    "       102     0.00000000     1.00000000     0.50000000\n"
    "END\n";

} // namespace

// The sample is already in the writer's layout, header lines and column widths included. Any
// change in what the writer prints shows here, and the sample then has to be changed along with
// it.
TEST(SourceBlock, EveryKindRoundTripsByteForByte) {
    platform::RecordingPlatform rec;
    Model model;
    ASSERT_EQ(model.Read(kAllKindsTransient), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    // One COIL, four mesh current sources (ELMCUR, PHICOIL, SDEFCOIL, SUFCUR) and four MAGNET
    // blocks make 9. The circuit count of 5 is what remains without the magnets.
    ASSERT_EQ(model.sources.GetCount(), 9);
    EXPECT_EQ(model.sources.CountCoils(), 1);
    EXPECT_EQ(model.sources.CountCircuitSources(), 5);
    EXPECT_EQ(model.Write(), kAllKindsTransient);

    auto* coil = dynamic_cast<CCoilFieldSource*>(model.sources.GetCoil(0));
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->GetPartCount(), 13);
    // The line holds start (1, 2, 3) and direction (1, 0, 0), so the end lies at x = 1 + 1 = 2.
    // Were the second triple taken as the end point, this would be 1.
    EXPECT_EQ(coil->m_elements[3]->End().m_x, 2.0); // LINE stores start plus direction
    // Element 11 is the RECT. Its INTEG line reads 4 2 2 2, where the 4 is the division count and
    // the three integration numbers follow it, so index 0 is the second number.
    EXPECT_EQ(coil->m_elements[11]->m_integ[0], 2); // block state of the INTEG line
    auto* elmcur = dynamic_cast<CFieldSourceELMCUR*>(model.sources.GetAt(1));
    ASSERT_NE(elmcur, nullptr);
    EXPECT_EQ(elmcur->m_currentDensity, 1);
    // Looked up by series number, not by position: this is the magnet whose magnetisation is given
    // as text lines.
    auto* hand = dynamic_cast<CFieldSourceMAGNET*>(model.sources.FindBySeriesNo(8));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->m_handLineCount, 3);
    // The percent sign is the point of this line. If the text were handed to a printf-style call
    // as its format, "% *" would be taken as a conversion.
    EXPECT_EQ(hand->m_handLines[0], "mx = 100% * x;;"); // free text, never a format
}

// What the COIL line holds depends on the model around it. The coil keeps time id 4 and potential
// 3 throughout; the circuit and the potentials flag decide what reaches the file.
TEST(SourceBlock, CoilColumnsFollowTheModel) {
    platform::RecordingPlatform rec;
    Model model;
    auto coil = std::make_unique<CCoilFieldSource>();
    coil->m_timeId = 4;
    coil->m_potential = 3;
    model.sources.Append(std::move(coil));

    const std::string plain = model.Write();
    // Without potentials the line ends after five columns: the potential of 3 is left out although
    // the coil has one.
    EXPECT_NE(plain.find("COIL           1          4          0         0          0\n"), std::string::npos) << plain;

    // The circuit needs a power supply as well as the selector, since the CIRCUIT block is left
    // out of the file when there is none.
    model.connection = 1; // a circuit drives the coil: no time evolution of its own
    model.circuit.m_series.resize(1);
    model.circuit.m_series[0].m_first = 1;
    model.circuit.m_powerSupplies.resize(1);
    model.circuit.MakeUnitConnections();
    model.potentials = true;
    const std::string withCircuit = model.Write();
    // The time id is now written as 0 instead of 4, and the header gains POTENTIAL together with
    // the sixth value. Header and value have to appear together.
    EXPECT_NE(withCircuit.find("* POTENTIAL *\nCOIL           1          0          0         0          0          3\n"),
              std::string::npos)
        << withCircuit;
}

// Covers spellings and short lines which existing files contain: keywords in lower case, CONSTA as
// another word for LOOP, and a UNIF line with three values.
TEST(SourceBlock, CoilReaderQuirksThatFilesRelyOn) {
    platform::RecordingPlatform rec;
    Model model;
    model.AddCoord(7);
    const std::string text = "SOURCE\n"
                             "coil 1 0 2 0 0\n"
                             "coordid 7\n"
                             "CONSTA 1 2 3 4 5\n"
                             "unif 1 2 3\n"
                             "end\n"
                             "END\n";
    ASSERT_EQ(model.Read(text), 1) << rec.LastText();
    auto* coil = dynamic_cast<CCoilFieldSource*>(model.sources.GetCoil(0));
    ASSERT_EQ(coil->GetPartCount(), 2);
    EXPECT_EQ(coil->m_elements[0]->m_kind, COIL_LOOP);
    // The COORDID line gives the id 7; the index is its place in the model's list, 1, because the
    // default system is entry 0. The reader has to keep both.
    EXPECT_EQ(coil->m_elements[0]->m_coordIndex, 1);
    // The UNIF line stops after its three components, so the fourth value falls back to 0.
    EXPECT_EQ(coil->m_elements[1]->m_aForm, 0);
    // One COORDID line stands before two elements, and the second one takes it over from the
    // first.
    EXPECT_EQ(coil->m_elements[1]->m_coordId, 7);
    EXPECT_EQ(coil->m_potential, 0);
    // The save uses one spelling: what came in as CONSTA goes out as LOOP.
    EXPECT_NE(model.Write().find("LOOP\t1.00000000e+00"), std::string::npos);
}

// A source that does not fit the analysis type is still read and the result stays 1, so that a
// saved project can be opened and corrected. A null message in the table means that the case must
// pass in silence.
TEST(SourceBlock, AnalysisTypeGates) {
// A macro and not a constant, because the compiler joins neighbouring string literals only; this
// lets the table append the sentence to each warning text.
#define KEPT "The source is kept; the solver is not started until it is removed or the analysis type is changed."
    struct Case {
        int analysisType;
        const char* line;
        int result;
        const char* message;
    } cases[] = {
        // Read all the same (a saved project opens again), with a warning.
        {0, "EPOTSUF 1 2 1 1", 1, "Erroneous setting in input file:\nEPOTSUF is not permitted with this analysis type.\n" KEPT},
        {4, "EPOTSUF 1 2 1 1", 1, nullptr},
        {5, "EPOTSUF 1 2 1 1", 1, nullptr},
        {0, "SUFCUR 1 1 2 1.0", 1, "Erroneous setting in input file:\nSUFCUR is not permited with static regime.\n" KEPT},
        {4, "SUFCUR 1 1 2 1.0", 1, "Erroneous setting in input file:\nSUFCUR is not permited with static regime.\n" KEPT},
        {1, "SUFCUR 1 1 2 1.0", 1, nullptr},
        {3, "SUFCUR 1 1 2 1.0", 1, nullptr},
        {4, "ELMCUR 1 0 0", 1, nullptr},
    };
    // The whole list of texts is compared, so a warning given twice fails as well as a missing
    // one. The gates differ by keyword: type 4 accepts EPOTSUF and ELMCUR but warns about SUFCUR.
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        Model model;
        model.analysisType = c.analysisType;
        EXPECT_EQ(model.Read(std::string("SOURCE\n") + c.line + "\nEND\n"), c.result) << c.line;
        if (c.message)
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.message}) << c.line;
        else
            EXPECT_TRUE(rec.messages.empty()) << c.line;
    }
#undef KEPT
}

// Each body is put behind a SOURCE line and must make Read return 0. The first message is
// compared, so the reader closest to the damage has to speak before its callers do. MAGNET:
// ORDER[0] shows that orders are counted from 0 in the messages.
TEST(SourceBlock, BrokenBlocksSayWhatWasExpected) {
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"\n", "Error reading input file : SOURCE: empty string"},
        {"NETWORK\n", "Error reading input file : NETWORK"},
        {"ELMCUR 1 2\n", "Error reading input file : ELMCUR"},
        {"ELMCUR 1 1 0\n1 2 3 4\n", "Error reading input file : ELMCUR: ELEM"},
        {"PHICOIL 1 1\n1\n", "Error reading input file : PHICOIL: ELEM"},
        {"SDEFCOIL 1\n", "Error reading input file : SDEFCOIL"},
        {"MAGNET 1 1\n", "Error reading input file : MAGNET"},
        {"MAGNET 1 1 1 2\n1 4\n", "Error reading input file : MAGNET: ORDERS"},
        {"MAGNET 1 1 1 2\n1 4 0\nx\n", "Error reading input file : MAGNET: ORDER[0]"},
        {"MAGNET 1 1 1 0\n1 0 1 2\n", "Error reading input file : MAGNET: ELEMENT"},
        {"COIL 1 1\n", "Error reading input file: * COIL *"},
        {"COIL 1 1 1 0\n\n", "Error reading coil data: empty string"},
        // The file ends inside the block: a clear failure instead of reading on.
        {"COIL 1 1 1 0\n", "Error reading coil data: unexpected end of file"},
        {"ELMCUR 1 1 0\n", "Error reading input file : ELMCUR: ELEM"},
        // One circuit or one network: a second block would replace the first without a word.
        {"CIRCUIT\nEND\nCIRCUIT\nEND\nEND\n", "Error reading input file : SOURCE: a CIRCUIT block after the CIRCUIT block"},
        {"NETWORK 1\nR 1 1 2 1.0\nEND\nCIRCUIT\nEND\nEND\n",
         "Error reading input file : SOURCE: a CIRCUIT block after the NETWORK block"},
        // Keyword lines without values: text behind one, or a second SOURCE line, is damage.
        {"CIRCUIT 1\nEND\nEND\n", "Error reading input file : SOURCE: CIRCUIT holds more than its keyword: \"CIRCUIT 1\""},
        {"SOURCE\nEND\n", "Error reading input file : SOURCE: a second SOURCE line"},
        {"END 1\n", "Error reading input file : SOURCE: END holds more than its keyword: \"END 1\""},
        // A line whose first word is long is no keyword either, not a line to pass over.
        {"0.000000000000001 1 2\nEND\n",
         "Error reading input file : SOURCE: numbers where a keyword belongs: \"0.000000000000001 1 2\""},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        Model model;
        std::string text = std::string("SOURCE\n") + c.body;
        EXPECT_EQ(model.Read(text), 0) << c.body;
        // front() on an empty list is undefined, so a case without a message ends the test here.
        ASSERT_FALSE(rec.messages.empty()) << c.body;
        EXPECT_EQ(rec.messages.front().text, c.message) << c.body;
    }
    platform::RecordingPlatform rec;
    Model model;
    // The block is open and the file stops: this must be an error of its own and not count as an
    // empty but valid block.
    EXPECT_EQ(model.Read("SOURCE\n"), 0); // no END line
    EXPECT_EQ(rec.LastText(), "Error reading input file : SOURCE: unexpected end of file");
}

// A coil element without keyword lines of its own takes the values of the lines before it;
// the save writes each element's own lines, so the file reads back to the same coil.
TEST(SourceBlock, ACoilElementWithoutLinesOfItsOwnTakesTheBlockState) {
    platform::RecordingPlatform rec;
    // Lives to the end of the test, so that both readings and both saves run under the same
    // setting.
    sectionio::ScopedAllValuesNeeded current(true);
    Model model;
    model.AddCoord(3);
    const std::string text = "SOURCE\n"
                             "COIL 1 0 3 0 0\n"
                             "COORDID 3\n"
                             "DELTA 0.001\n"
                             "INTEG 8 1 2 3\n"
                             "SYMMETRY 1 0 1\n"
                             "CONDUCTIVITY 5.8e7\n"
                             "RECT 100 1\n"
                             "0 0 0 0.1 0.1 0.01 0.01 0.02\n"
                             "RECT 200 1\n"
                             "0 0 0.1 0.1 0.1 0.01 0.01 0.02\n"
                             "DELTA 0.002\n"
                             "RACE 300 0\n"
                             "0 0 0.2 0.1 0.01 0.01 0.02\n"
                             "END\n"
                             "END\n";
    ASSERT_EQ(model.Read(text), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    auto* coil = static_cast<CCoilFieldSource*>(model.sources.GetCoil(0));
    ASSERT_EQ(coil->m_elements.size(), 3u);
    // The lines in front of the first RECT hold for all three elements. INTEG 8 1 2 3 is split: 8
    // becomes the division count, and 1, 2, 3 become the integration numbers.
    for (const auto& e : coil->m_elements) {
        EXPECT_EQ(e->m_coordId, 3);
        EXPECT_EQ(e->m_coordIndex, 1);
        EXPECT_EQ(e->m_ndiv, 8);
        EXPECT_EQ(e->m_integ, (std::array<int, 3>{1, 2, 3}));
        EXPECT_EQ(e->m_symmetry, (std::array<int, 3>{1, 0, 1}));
        EXPECT_EQ(e->m_conductivity, 5.8e7);
    }
    EXPECT_EQ(coil->m_elements[1]->m_rectCurrent, 200.0);
    // DELTA 0.002 comes after this element and must not reach back to it. The RACE that follows
    // takes the new value, while the other settings stay as they were.
    EXPECT_EQ(coil->m_elements[1]->m_delta, 0.001);
    EXPECT_EQ(coil->m_elements[2]->m_delta, 0.002);

    const std::string saved = model.Write();
    // The five lines as the writer prints them for a single element, with the first DELTA. The
    // first two elements must both have them, although the text that was read gave them once.
    const std::string ownLines = "COORDID\t   3\nDELTA 1.00000000e-03\nINTEG           8        1        2        3\n"
                                 "SYMMETRY        1        0        1\nCONDUCTIVITY 5.80000000e+07\n";
    const std::size_t first = saved.find(ownLines);
    ASSERT_NE(first, std::string::npos) << saved;
    // The search starts one byte further on, so it has to find a second copy and cannot meet the
    // first again.
    EXPECT_NE(saved.find(ownLines, first + 1), std::string::npos) << saved;
    // The third element needs its own check because its DELTA differs, so the text searched for
    // above does not match it.
    EXPECT_NE(saved.find("COORDID\t   3\nDELTA 2.00000000e-03\n"), std::string::npos) << saved;
    Model again;
    // COORDID 3 has to be known in the second model as well; a new Model starts with the default
    // system alone.
    again.coords = model.coords;
    ASSERT_EQ(again.Read(saved), 1) << rec.LastText();
    // The first save is the reference, not the text that was read, since that text leaves out the
    // repeated lines. A second save must change nothing more.
    EXPECT_EQ(again.Write(), saved);
}

// Each damage of a sound block is read as the solver reads it, and told with its line; refused
// with its reader's message only where the solver's reader fails, or where reading on would take
// one record's lines for another's.
TEST(SourceBlock, DamagedLinesAreReadAsTheSolverReadsThemOrRefused) {
    // These strings repeat lines of the sample exactly, tabs, spaces and line end included,
    // because they are searched for in it. A change in the sample's layout has to be made here
    // too.
    const std::string rectGeometry = "0.00000000e+00 0.00000000e+00 0.00000000e+00 1.00000000e-01 2.00000000e-01 "
                                     "3.00000000e-02 1.00000000e-02 2.00000000e-02\n";
    const std::string arcLine = "1.00000000e-01\t2.00000000e-01\t3.00000000e-01\t4.00000000e-01\t5.00000000e-01\t"
                                "6.00000000e-01\n";
    const std::string farcLine = "1.00000000e+00\t2.00000000e+00\t3.00000000e+00\t4.00000000e+00\n";
    const std::string lineLine = "        1.00000000e+00   2.00000000e+00   3.00000000e+00   1.00000000e+00   "
                                 "0.00000000e+00   0.00000000e+00\n";
    // The cases below cut off the final line end where they add a value to the row or quote it in
    // a message, since the reader quotes a line without its line end.
    const std::string elmcurPart = "       4        12       13                -100               0\n";
    const std::string sdefPart = "       6        21         22         23     24                  10               2\n";
    const std::string magnetRow = "       102     0.00000000     1.00000000     0.50000000\n";
    // Start of the message for a surplus data row. When a count is too small or a row is doubled,
    // the reader has finished its record and meets the row where the next keyword should stand.
    const std::string numbers = "Error reading input file : SOURCE: numbers where a keyword belongs: \"";
    const std::string kept = "element's line: the element is kept, ";
    // One edit of the sample: `from` is replaced by `to`. An empty `to` deletes a line. Where a
    // text occurs more than once, the first place is changed; for INTEG that is the RECT, not the
    // RACE, and the COORDID case includes the next keyword to pick out the DIPO.
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        int result;          // 1: opens, and the notes hold `text`; 0: refused with the message `text`
        std::string text;
    } cases[] = {
        // COIL: an element line the solver does not fill keeps the element with what was read before.
        {"RECT integral flag a word", "RECT   1.00000000e+03        1\n", "RECT   1.00000000e+03        x\n", 1,
         "\"RECT   1.00000000e+03        x\": not read as the RECT " + kept +
             "current and integral flag, X, Y, Z, A, B, R, W, H read as 0 (the integral flag as 1)"},
        {"RECT integral flag 1.7", "RECT   1.00000000e+03        1\n", "RECT   1.00000000e+03        1.7\n", 1,
         "the integral flag 1.7 is written back as 1"},
        {"RECT integral flag nan", "RECT   1.00000000e+03        1\n", "RECT   1.00000000e+03        nan\n", 0,
         "Error reading file: RECT"},
        {"RECT geometry line deleted", rectGeometry, "", 1,
         "\"COORDID\t   0\": not read as the RECT " + kept + "X, Y, Z, A, B, R, W, H read as 0"},
        {"LOOP- integral line deleted", "    8     2     3     4\n", "", 1,
         "not read as the LOOP/LOOP- " + kept + "INT_X, INT_Y, INT_Z read as 0 and NDIV as the block's"},
        {"UNIF without its A-form", "3.00000000e-01     1\n", "3.00000000e-01\n", 1,
         "holds 3 of the 4 values this release writes"},
        {"DIPO line with a value too many", "DIPO    7.00000000e+00\n", "DIPO    7.00000000e+00 1\n", 1,
         "\"1\" after the line's values is ignored"},
        {"ARC value line doubled", "ARC\t\t2.00000000e+00\n" + arcLine, "ARC\t\t2.00000000e+00\n" + arcLine + arcLine, 1,
         "passed over: numbers where a keyword belongs"},
        {"INTEG with a value too many", "INTEG           4        2        2        2\n",
         "INTEG           4        2        2        2        2\n", 1, "\"2\" after the line's values is ignored"},
        {"INTEG short", "INTEG           4        2        2        2\n", "INTEG           4        2\n", 1,
         "holds 2 of its 4 values: the others keep the values before it"},
        {"INTEG nan", "INTEG           4        2        2        2\n", "INTEG           4        nan        2        2\n",
         0, "Error reading coil data: line \"INTEG           4        nan        2        2\" holds a value that is not "
            "a number of its kind or does not fit"},
        {"INTEG misspelt", "INTEG           4", "INTG           4", 1,
         "passed over: \"INTG\" is no keyword of the coil"},
        {"FARC value line doubled", farcLine, farcLine + farcLine, 1, "passed over: numbers where a keyword belongs"},
        {"COORDID doubled", "COORDID\t   0\nDIPO", "COORDID\t   0\nCOORDID\t   0\nDIPO", 1,
         "a second COORDID line before the next element: it replaces the first"},
        {"LINE_APPROX doubled", "LINE_APPROX  1.00000e-03\n", "LINE_APPROX  1.00000e-03\nLINE_APPROX  2.00000e-03\n", 1,
         "a second LINE_APPROX line: it replaces the limit 0.001"},
        {"LINE_APPROX below 0", "LINE_APPROX  1.00000e-03\n", "LINE_APPROX  -1.00000e-03\n", 1,
         "LINE_APPROX -0.001 is not above 0: not written back"},
        {"NO_ELEMENTS one fewer", "COIL           1          2         13", "COIL           1          2         12", 1,
         "passed over: the coil's 12 elements are read, the lines up to its END are skipped"},
        {"COIL IN_ROTOR out of range", "COIL           1          2         13         0          1\n",
         "COIL           1          2         13         0          2\n", 1, "IN_ROTOR 2 is written back as 1"},
        {"COIL POTENTIAL without its column", "COIL           1          2         13         0          1\n",
         "COIL           1          2         13         0          1          1\n", 1,
         "POTENTIAL 1 is not written back: the model has no reduced-potential region"},
        {"COIL without IN_ROTOR", "COIL           1          2         13         0          1\n",
         "COIL           1          2         13         0\n", 1, "holds 4 of the 5 values this release writes"},
        // ... refused where an END would be taken from the next block.
        {"NO_ELEMENTS one more", "COIL           1          2         13", "COIL           1          2         14", 0,
         "Error reading coil data: END after 13 of the 14 elements of NO_ELEMENTS"},
        {"element keyword damaged", "DIPO    7", "DIP0    7", 0,
         "Error reading coil data: END after 12 of the 13 elements of NO_ELEMENTS"},
        // ELMCUR, PHICOIL, SDEFCOIL, SUFCUR
        {"ELMCUR OPTION out of range", "ELMCUR     2      2   1\n", "ELMCUR     2      2   2\n", 1, "\"OPTION 2\": read as 0"},
        {"ELMCUR count one more", "ELMCUR     2      2   1\n", "ELMCUR     2      3   1\n", 0,
         "Error reading input file : ELMCUR: ELEM"},
        {"ELMCUR part line with a value too many", elmcurPart, elmcurPart.substr(0, elmcurPart.size() - 1) + " 1\n", 1,
         "\"1\" after the line's values is ignored"},
        {"ELMCUR part line doubled", elmcurPart, elmcurPart + elmcurPart, 0,
         numbers + elmcurPart.substr(0, elmcurPart.size() - 1) + "\""},
        {"ELMCUR keyword damaged", "ELMCUR     2", "ELMCUP     2", 0,
         "Error reading input file : SOURCE: unknown keyword \"ELMCUP\" in line \"ELMCUP     2      2   1\""},
        {"PHICOIL IN_ROTOR out of range", "PHICOIL        3         1   1\n", "PHICOIL        3         1   2\n", 1,
         "\"IN_ROTOR 2\": read as 0"},
        {"PHICOIL part without SIGMA", "      20                  50               1\n", "      20                  50\n", 1,
         "holds 3 of the 4 values this release writes"},
        {"SDEFCOIL count one fewer", "SDEFCOIL        4         1   0\n", "SDEFCOIL        4         0   0\n", 0,
         numbers + sdefPart.substr(0, sdefPart.size() - 1) + "\""},
        {"SUFCUR IN_ROTOR out of range", "2.5  1\n", "2.5  2\n", 1, "\"IN_ROTOR 2\": read as 0"},
        {"SUFCUR without IN_ROTOR", "2.5  1\n", "2.5\n", 1, "holds 4 of the 5 values this release writes"},
        // MAGNET
        {"MAGNET without INPUT_TYPE", "MAGNET           6             1           2       0\n",
         "MAGNET           6             1           2\n", 1, "holds 3 of the 4 values this release writes"},
        {"MAGNET order line with a value too many", "     1      1.00000000000000\n", "     1      1.00000000000000 3\n",
         1, "\"3\" after the line's values is ignored"},
        {"MAGNET material line deleted", "     8      1              0           -1.2              0\n", "", 0,
         "Error reading input file : MAGNET: ELEMENT"},
        {"distribution row doubled", magnetRow, magnetRow + magnetRow, 0,
         numbers + magnetRow.substr(0, magnetRow.size() - 1) + "\""},
    };
    // Each case starts from an untouched copy of the sample with its own platform and model, so
    // neither edits nor notes carry over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kAllKindsTransient;
        const std::size_t at = text.find(c.from);
        // Guards the table against changes of the sample: replace() with npos would throw, and the
        // test would not say which case had lost its text.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        platform::RecordingPlatform rec;
        // Set before the reading, and still in force for the save and the second reading further
        // down.
        sectionio::ScopedAllValuesNeeded current(true);
        Model model;
        EXPECT_EQ(model.Read(text), c.result);
        if (c.result == 0) {
            // Exactly one message is allowed. A caller that added its own on top of the reader's
            // would make this fail.
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.text});
        } else {
            // A damage that can be read past must not interrupt the user with a message; it has to
            // turn up in the notes instead. An integral flag of 1.7, for example, gives a note
            // that it is written back as 1.
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
            EXPECT_NE(model.Notes().find(c.text), std::string::npos) << model.Notes();
            // What was read is saved, and reads back without a note.
            Model again;
            // The save has to put the values into regular form. With the flag saved as 1, the
            // second reading finds nothing to tell, so a project is told about its damage once and
            // not at each opening.
            ASSERT_EQ(again.Read(model.Write()), 1);
            EXPECT_EQ(again.Notes(), "");
        }
    }
    // A NETWORK line with a region factor of 0 or without its second factor (older releases).
    for (const char* line : {"NETWORK 0.000000   1.000000\n", "NETWORK 2.000000\n"}) {
        // The line names the case if a check fails.
        SCOPED_TRACE(line);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded current(true);
        Model model;
        // The first END closes the network and the second one the SOURCE block. The R line gives
        // the network one element.
        EXPECT_EQ(model.Read(std::string("SOURCE\n") + line + "R 1 1 2 1.0\nEND\nEND\n"), 1);
        // "NETWORK " takes eight characters, so index 8 is the first digit of the factor: '0' in
        // the first line, '2' in the second. It selects which of the two notes is expected.
        EXPECT_NE(model.Notes().find(line[8] == '0' ? "REGION_FACTOR 0: read as 1" : "holds 1 of the 2 values"),
                  std::string::npos)
            << model.Notes();
    }
}

// The coil reader as the solver's: NO_ELEMENTS 0 or below reads no element and passes over
// every line up to END; an element keyword beyond the count is not read.
TEST(SourceBlock, CoilLinesAfterTheCountedElementsArePassedOverUpToEnd) {
    struct Case {
        const char* body;
        std::size_t elements;
        double lineApprox;
        const char* note;
    } cases[] = {
        {"COIL 1 0 1 0 0\nDIPO 1\nLOOP 1 2 3 4 5\nEND\n", 1, 0.0,
         "line 4: \"LOOP 1 2 3 4 5\": passed over: the coil's 1 elements are read"},
        {"COIL 1 0 0 0 0\nLINE_APPROX 0.5\nDIPO 1\nEND\n", 0, 0.0, "line 3: \"LINE_APPROX 0.5\": passed over"},
        {"COIL 1 0 -1 0 0\nDIPO 1\nEND\n", 0, 0.0, "line 2: \"COIL 1 0 -1 0 0\": NO_ELEMENTS -1: read as 0"},
        {"COIL 1 0 1 0 0\nLINE_APPROX 0\nDIPO 1\nEND 5\n", 1, 0.0, "line 5: \"END 5\": the text after END is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        platform::RecordingPlatform rec;
        Model model;
        ASSERT_EQ(model.Read(std::string("SOURCE\n") + c.body + "END\n"), 1) << rec.LastText();
        auto* coil = static_cast<CCoilFieldSource*>(model.sources.GetCoil(0));
        EXPECT_EQ(coil->m_elements.size(), c.elements);
        // In the second case the limit stays 0 although the file says 0.5: with no element to
        // read, the LINE_APPROX line is already among those passed over.
        EXPECT_EQ(coil->m_lineApproxLimit, c.lineApprox);
        EXPECT_NE(model.Notes().find(c.note), std::string::npos) << model.Notes();
        // The limit is 0 in these cases, and the writer then leaves out the header line as well as
        // the value; the search would find either.
        EXPECT_EQ(model.Write().find("LINE_APPROX"), std::string::npos);
    }
}

// Short lines take defaults: the flag after OPTION may be missing from ELMCUR, and PHICOIL may
// stop after its series number. The sources have no part rows, so their lines can follow one
// another directly.
TEST(SourceBlock, MeshSourceFlagsAndDefaults) {
    platform::RecordingPlatform rec;
    Model model;
    ASSERT_EQ(model.Read("SOURCE\nELMCUR 1 0 0 1\nELMCUR 2 0 1\nPHICOIL 3\nSUFCUR 4 -1 5 1.0 0\nEND\n"), 1);
    auto* a = dynamic_cast<CFieldSourceELMCUR*>(model.sources.GetAt(0));
    auto* b = dynamic_cast<CFieldSourceELMCUR*>(model.sources.GetAt(1));
    // The line reads series 1, no parts, option 0, flag 1. The different last two values show that
    // the option and the rotor flag are not mixed up.
    EXPECT_EQ(a->m_currentDensity, 0);
    EXPECT_EQ(a->m_inRotor, 1);
    // The second ELMCUR ends after its option 1, so the flag has to be 0 and must not be taken
    // from the option or from the source before it.
    EXPECT_EQ(b->m_inRotor, 0);
    // No count on the PHICOIL line means no parts; the reader must not look for rows and swallow
    // the SUFCUR line.
    EXPECT_EQ(model.sources.GetAt(2)->GetPartCount(), 0);
    EXPECT_EQ(dynamic_cast<CFieldSourceSUFCUR*>(model.sources.GetAt(3))->m_inRotor, 0);

    // The moving-part flag of ELMCUR survives a save and a reload.
    const std::string saved = model.Write();
    Model again;
    ASSERT_EQ(again.Read(saved), 1);
    // The sample's ELMCUR has a flag of 0 and is written without this column, so the writer has to
    // add the column when the flag is set. Otherwise the source would silently leave the moving
    // part on the next opening.
    EXPECT_EQ(dynamic_cast<CFieldSourceELMCUR*>(again.sources.GetAt(0))->m_inRotor, 1);
    EXPECT_EQ(again.Write(), saved);
    // A SUFCUR without a time evolution of its own writes 0.
    EXPECT_NE(saved.find("SUFCUR        4         0          5"), std::string::npos) << saved;
}

// The copy constructor and the assignment are both used, and the original is emptied between them.
// A copy that still shared sources, elements or rows with the original would lose them or print
// something else than the sample.
TEST(SourceBlock, CopiesAreDeep) {
    platform::RecordingPlatform rec;
    Model model;
    ASSERT_EQ(model.Read(kAllKindsTransient), 1);
    CFieldSourceSet copy = model.sources;
    model.sources.RemoveAll();
    Model other;
    other.sources = copy;
    EXPECT_EQ(other.Write(), kAllKindsTransient);
}

// Two questions are kept apart. Problems lists what stands in the way of a solver run;
// ReadBackProblem gives one text, empty if there is none, about a saved file that could not be
// opened again. The cases show that either can be empty while the other is not.
TEST(SourceBlock, ProblemsListWhatTheSolverWouldRefuseAndReadBackWhatCouldNotBeOpened) {
    platform::RecordingPlatform rec;
    using List = std::vector<std::string>;
    {
        // Both sources are built directly, since the reader would give its warning on the way. The
        // first keeps its default series number, which is the 1 in the expected text.
        Model model; // a SUFCUR kept after the analysis became static, and one without its surface
        model.analysisType = 0;
        auto s = std::make_unique<CFieldSourceSUFCUR>();
        s->m_surfaceMatId = 3;
        model.sources.Append(std::move(s));
        auto t = std::make_unique<CFieldSourceSUFCUR>();
        t->m_seriesNo = 2;
        model.sources.Append(std::move(t));
        // Problems come in the order of the sources, and one source can have several: the second
        // breaks the analysis type rule and also lacks a surface.
        EXPECT_EQ(model.sources.Problems(model.Context()),
                  (List{"SUFCUR 1 is not allowed in this analysis type", "SUFCUR 2 is not allowed in this analysis type",
                        "SUFCUR 2 has no surface material"}));
        // The new context carries the new type, so the two complaints about the analysis type
        // vanish while the missing surface stays.
        model.analysisType = 2;
        EXPECT_EQ(model.sources.Problems(model.Context()), List{"SUFCUR 2 has no surface material"});
        // A missing surface stops the solver but not the reader, so the project may be saved and
        // opened in this state.
        EXPECT_EQ(model.sources.ReadBackProblem(model.Context()), "");
    }
    {
        // New coils start with the same series number. Three of them form more than one equal
        // pair, yet the list must hold a single entry for the number.
        Model model; // three sources with one number: named once
        for (int i = 0; i < 3; ++i)
            model.sources.Append(std::make_unique<CCoilFieldSource>());
        EXPECT_EQ(model.sources.Problems(model.Context()), List{"two field sources have the SERIES_NO 1"});
    }
    {
        // The reverse of the SUFCUR above: a distributed magnet without a material could not be
        // read back, while the list for the solver stays empty.
        Model model;
        auto m = std::make_unique<CFieldSourceMAGNET>();
        m->m_inputType = MAGNET_DISTRIBUTED;
        model.sources.Append(std::move(m));
        EXPECT_EQ(model.sources.ReadBackProblem(model.Context()), "MAGNET 1: a distributed magnetisation needs exactly one material");
        EXPECT_EQ(model.sources.Problems(model.Context()), List{});
    }
    {
        Model model;
        // The network is selected but has no element, so its block would be missing from the file.
        model.connection = 2;
        EXPECT_EQ(model.sources.Problems(model.Context()),
                  List{"NETWORK input: the network has no element (the NETWORK block is left out of the file)"});
        // With false as the second argument the complaint about the external connection is left
        // out, and nothing else is wrong with this model.
        EXPECT_EQ(model.sources.Problems(model.Context(), false), List{});
        auto eq = std::make_unique<CExternalConnectionNetworkElement>();
        eq->m_kind = NET_EQ;
        eq->m_id = 4;
        // The text lacks the closing ";;" on purpose. The line count is a field of its own and is
        // set beside the text to mark one line as used.
        eq->SetEquationLine(0, "v = 1");
        eq->m_equationLineCount = 1;
        model.network.m_elements.push_back(std::move(eq));
        // With one element the network is no longer empty, so this list clears although the
        // equation is incomplete; the incomplete equation shows in the other answer instead.
        EXPECT_EQ(model.sources.Problems(model.Context()), List{});
        EXPECT_EQ(model.sources.ReadBackProblem(model.Context()),
                  "NETWORK input: the equation of network element EQ 4 does not end with \";;\"");
    }
    {
        Model model;
        // The same rule for the circuit: after Reset it has no power supply, and what is reported
        // is the missing supply, because its block would be left out of the file.
        model.connection = 1;
        EXPECT_EQ(model.sources.Problems(model.Context()),
                  List{"CIRCUIT input: the circuit has no power supply (the CIRCUIT block is left out of the file)"});
    }
}
