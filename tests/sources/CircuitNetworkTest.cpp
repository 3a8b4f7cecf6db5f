#include <gtest/gtest.h>

#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/RecordingPlatform.h"
#include "sources/ExternalConnection.h"
#include "sources/Network.h"

#include <cstdio>
#include <string>

using namespace externalCircuitConnection;

namespace {

std::FILE* FileWith(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

template <class T>
std::string Written(T& object) {
    std::FILE* f = std::tmpfile();
    object.Write(f);
    std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    out.resize(std::fread(out.data(), 1, out.size(), f));
    std::fclose(f);
    return out;
}

// Reads as the project open does, collecting what was read otherwise into `notes`.
template <class T>
int ReadInto(T& object, const std::string& text, std::string* notes = nullptr) {
    std::FILE* f = FileWith(text);
    readnotes::CReadNotes collected;
    int r = 0;
    {
        readnotes::ScopedNotes scope(collected, f);
        r = object.Read(f);
    }
    if (notes)
        *notes = collected.Message("f");
    std::fclose(f);
    return r;
}

const char* const kFullCircuit =
    "* CIRCUIT *\n"
    "CIRCUIT\n"
    "* NO_SERIES * NO_POWER_SUPPLIES * REGION_FACTOR * IN_IND * IN_RES * IN_CON*\n"
    "    2              2                 2      0      0      0                 1\n"
    "* SERIES_IDS * \n"
    "  1   2 \n"
    "* SERIES_EXTERNAL_INDUCTANCE *\n"
    "         0.001 \n"
    "        0.0001          0.002 \n"
    "* SERIES_EXTERNAL_RESISTANCE *\n"
    "           0.5 \n"
    "             0            0.6 \n"
    "* CONNEXION MATRIX *\n"
    "             1             -1 \n"
    "             0              1 \n"
    "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n"
    "    1     1     1              0\n"
    "    2     0     2            1.5\n"
    "END\n";

} // namespace

TEST(Circuit, FullCircuitRoundTripsAfterTheCircuitLine) {
    platform::RecordingPlatform rec;
    CExternalConnectionCircuit c;
    c.Reset();
    // The SOURCE reader has consumed the CIRCUIT line; the rest is this reader's.
    const std::string text = kFullCircuit;
    ASSERT_EQ(ReadInto(c, text.substr(text.find("CIRCUIT\n") + 8)), 1) << rec.LastText();
    EXPECT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.m_inductances.size(), 3u);
    EXPECT_EQ(c.m_connections[1], -1.0);
    EXPECT_EQ(c.m_powerSupplies[0].m_currentDriven, 0); // TYPE 1 is voltage-driven
    EXPECT_EQ(c.m_powerSupplies[1].m_initialCurrent, 1.5);
    EXPECT_EQ(Written(c), kFullCircuit);
}

TEST(Circuit, HeaderShortFormsAndWrappedRows) {
    platform::RecordingPlatform rec;
    CExternalConnectionCircuit c;
    c.Reset();
    // Three values: modes 0, region-parallel 0; rows wrap over lines and blank lines.
    ASSERT_EQ(ReadInto(c, "1 1 1.0\n\n7\n0.5\n0.25\n1\n1 1 3\nEND\n"), 1) << rec.LastText();
    EXPECT_EQ(c.m_inductanceMode, 0);
    EXPECT_EQ(c.m_regionParallel, 0.0);
    EXPECT_EQ(c.m_series[0].m_first, 7);
    EXPECT_EQ(c.m_powerSupplies[0].m_timeId, 3);
    EXPECT_EQ(c.m_powerSupplies[0].m_initialCurrent, 0.0); // three values: no initial current

    CExternalConnectionCircuit d;
    d.Reset();
    ASSERT_EQ(ReadInto(d, "3 1 1.0 0 0 0 1.0\n1 2\n3\n0\n0 0\n0\n0 0\n0\n0 0\n0 0 0\n1\n0\n0\n1 1 1 0.0\nEND\n"), 1)
        << rec.LastText();
    EXPECT_EQ(d.m_inductanceMode, 0);
    EXPECT_EQ(d.m_resistances.size(), 6u);
    EXPECT_EQ(d.m_series[2].m_first, 3);
    EXPECT_EQ(d.m_powerSupplies[0].m_currentDriven, 0); // TYPE 1 is voltage-driven
    EXPECT_NE(Written(d).find("\n    1     1     1              0\n"), std::string::npos);
}

TEST(Circuit, ConnectionModeAsWritten) {
    CExternalConnectionCircuit c;
    c.Reset();
    c.m_series.resize(2);
    c.m_series[0].m_first = 1;
    c.m_series[1].m_first = 2;
    c.m_powerSupplies.resize(2);
    c.MakeUnitConnections();
    c.m_connections[1] = -1.0;
    // No inductances and no resistances: IN_CON 1 and the unit-matrix comment, whatever the
    // matrix held, and the circuit keeps IN_CON 1.
    std::string out = Written(c);
    EXPECT_NE(out.find("1      2      2      1               1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("* ASSUMED TO BE A UNIT SQUARE MATRIX *"), std::string::npos);
    EXPECT_EQ(c.m_connectionMode, 1);

    // With external resistances the stored mode is written: 0 writes the matrix out.
    c.m_resistanceMode = 1;
    c.m_resistances = {0.5, 0.25};
    c.MakeUnitConnections();
    c.m_connections[1] = -1.0;
    out = Written(c);
    EXPECT_NE(out.find("2      1      0               1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ASSUMED"), std::string::npos);
    EXPECT_EQ(c.m_connectionMode, 0);

    // External inductances alone keep the matrix too: the unit one needs both modes 2.
    c.m_resistanceMode = 2;
    c.m_resistances.clear();
    c.m_inductanceMode = 1;
    c.m_inductances = {0.5, 0.25};
    c.MakeUnitConnections();
    c.m_connections[1] = -1.0;
    c.m_connectionMode = 0;
    out = Written(c);
    EXPECT_NE(out.find("1      2      0               1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ASSUMED"), std::string::npos);
    c.m_inductanceMode = 2;
    c.m_inductances.clear();
    c.m_resistanceMode = 1;
    c.m_resistances = {0.5, 0.25};

    // The default mode 2 of a fresh circuit (no IN_CON the reader takes) goes out as one it does.
    c.m_connectionMode = 2;
    platform::RecordingPlatform rec;
    CExternalConnectionCircuit back;
    back.Reset();
    out = Written(c);
    ASSERT_EQ(ReadInto(back, out.substr(out.find("CIRCUIT\n") + 8)), 1) << rec.LastText();
    EXPECT_EQ(back.m_connections, c.m_connections);
    EXPECT_EQ(back.m_resistances, c.m_resistances);

    // Mode 2 holding the unit matrix goes out as IN_CON 1, the matrix assumed, and reads back
    // as that matrix.
    c.MakeUnitConnections();
    c.m_connectionMode = 2;
    out = Written(c);
    EXPECT_NE(out.find("    2      1      1               1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("* CONNEXION MATRIX *\n* ASSUMED TO BE A UNIT SQUARE MATRIX *\n"), std::string::npos) << out;
    back.Reset();
    ASSERT_EQ(ReadInto(back, out.substr(out.find("CIRCUIT\n") + 8)), 1) << rec.LastText();
    EXPECT_EQ(back.m_connectionMode, 1);
    EXPECT_EQ(back.m_connections, (std::vector<double>{1, 0, 0, 1}));
}

TEST(Circuit, BrokenBlocks) {
    const char* cases[] = {
        "\n",                               // no header and no END
        "1 1\n",                            // fewer than three header values
        "1 1 1.0 2 2 1 1.0\nx\n",           // series id that is no number
        "1 1 1.0 2 2 1 1.0\n1\n\nEND\n",    // empty line in place of a supply line
        "1 1 1.0 2 2 1 1.0\n1\n1 0 1\n1 1 1.0 2 2 1 1.0\n", // a second header
        "-1 1 1.0\nEND\n",                  // negative count
        "2 2 1.0 0 2 1 1.0\n1 2\n0.1\n",    // end of file inside the block
        // IN_IND 5 read as 0 asks for the inductance row the file does not hold
        "1 1 1.0 5 2 1 1.0\n1\n1 1 1 0\nEND\n",
        // a supply line left out: END is taken for it
        "1 2 1.0 2 2 0 1.0\n1\n1 0\n2 1 1 0\nEND\n",
        // a row one value short takes the next row's first value: the rows then run out of step
        "2 1 1.0 0 2 0 1.0\n1 2\n0.1\n0.2\n1\n0\n1 1 1 0\nEND\n",
        // NO_POWER_SUPPLIES one fewer: the last supply line is a second header
        "1 1 1.0 2 2 0 1.0\n1\n1\n1 1 1 0\n2 0 1 0\nEND\n",
    };
    for (const char* text : cases) {
        platform::RecordingPlatform rec;
        CExternalConnectionCircuit c;
        c.Reset();
        EXPECT_EQ(ReadInto(c, text), 0) << text;
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading file: Circuit"}) << text;
    }
    platform::RecordingPlatform rec;
    CExternalConnectionCircuit c;
    c.Reset();
    EXPECT_EQ(ReadInto(c, "END\n"), 1);
    EXPECT_EQ(c.IsValid(), 0);
    EXPECT_EQ(Written(c), ""); // an invalid circuit writes nothing
}

// What the solver's reader maps, keeps or passes over is read so, and told with its line.
TEST(Circuit, ReadAsTheSolverReadsItAndTold) {
    struct Case {
        const char* text;
        const char* note;
        int inductanceMode, resistanceMode, connectionMode;
        int currentDriven; // of the first supply
    } cases[] = {
        {"1 1 1.0 5 2 1 1.0\n1\n0.5\n1 1 1 0\nEND\n", "line 1: \"IN_IND 5\": read as 0", 0, 2, 1, 0},
        {"1 1 1.0 -1 2 1 1.0\n1\n0.5\n1 1 1 0\nEND\n", "\"IN_IND -1\": read as 0", 0, 2, 1, 0},
        {"1 1 1.0 2 -1 1 1.0\n1\n0.5\n1 1 1 0\nEND\n", "\"IN_RES -1\": read as 0", 2, 0, 1, 0},
        {"1 1 1.0 2 2 2 1.0\n1\n1\n1 0 1 0\nEND\n", "\"IN_CON 2\": read as 0", 2, 2, 0, 1},
        {"1 1 1.0 2 2 1 1.0\n1\n1 2 1 0\nEND\n", "line 3: \"1 2 1 0\": TYPE 2: read as 1 (voltage-driven)", 2, 2, 1, 0},
        {"1 2 1.0 2 2 0 1.0\n1\n1 0\n2 0 1 0\n1 1 1 0\nEND\n",
         "line 4: \"2 0 1 0\": POWER_SUPPLY_ID 2: read as 1, the supply's position", 2, 2, 0, 1},
        {"1 1 1.0 2 2 1 1.0\n1\n1 1 1 0 9\nEND\n", "the fifth value 9 is not used", 2, 2, 1, 0},
        {"1 1 1.0 2 2 0 1.0\n1 2\n1\n1 1 1 0\nEND\n", "line 2: \"2\": passed over: after the values of the row", 2, 2, 0, 0},
        {"2 1 1.0 1 2 0 1.0\n1 2\n0.1 0.2 0.3\n1\n0\n1 1 1 0\nEND\n", "\"0.3\": passed over", 1, 2, 0, 0},
        {"1 1 1.0 2 2 1 1.0 7\n1\n1 1 1 0\nEND\n", "\"7\" after the line's values is ignored", 2, 2, 1, 0},
        {"1 1 1.0 2 2 1 1.0\n1\n1 1 1 0\nEND 1\n", "line 4: \"END 1\": the text after END is ignored", 2, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        sectionio::ScopedAllValuesNeeded current(true);
        CExternalConnectionCircuit circuit;
        circuit.Reset();
        std::string notes;
        ASSERT_EQ(ReadInto(circuit, c.text, &notes), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        EXPECT_EQ(circuit.m_inductanceMode, c.inductanceMode);
        EXPECT_EQ(circuit.m_resistanceMode, c.resistanceMode);
        EXPECT_EQ(circuit.m_connectionMode, c.connectionMode);
        EXPECT_EQ(circuit.m_powerSupplies[0].m_currentDriven, c.currentDriven);
    }
    // TYPE 2 is written back as 1.
    CExternalConnectionCircuit circuit;
    circuit.Reset();
    ASSERT_EQ(ReadInto(circuit, "1 1 1.0 2 2 1 1.0\n1\n1 2 1 0\nEND\n"), 1);
    EXPECT_NE(Written(circuit).find("    1     1     1              0\n"), std::string::npos) << Written(circuit);
}

TEST(Network, ElementsTablesAndTextRoundTrip) {
    platform::RecordingPlatform rec;
    const std::string block =
        "* NETWORK * REGION_FACTOR *\n"
        "NETWORK 2.000000   0.500000\n"
        "TABLE     1\n"
        "* ID  * NO_DATA  *\n"
        "\t    4              2\n"
        "* CURRENT * VOLTAGE *\n"
        "    0.00000000            0.00000000\n"
        "    1.00000000            0.70000000\n"
        "FEM     1     1     2     1\n"
        "R       2     2     3            0.5\n"
        "CPS     3     3     0     7\n"
        "D1     4     1     0           0.01        1000000\n"
        "EQ     5     2     0\n"
        "v = 100% * i\n"
        "+ 2;;\n"
        "SETV     3    1.50000000000000\n"
        "SWITCH     6     1     3    0.01000000000000 1000000.00000000000000\n"
        "* NO_DATA * CYCLE * PHASE_OP * TIME_ID *\n"
        "    1  0.0200000     0     0\n"
        "* ON_TIME   *   OFF_TIME  *\n"
        "   0.00000000000000    0.01000000000000\n"
        "TAB     7     3     0     4\n"
        "TR     8     2      0    3.00000000000000\n"
        "* END NETWORK *\n"
        "END\n";
    CExternalConnectionNetwork n;
    // The SOURCE reader takes the NETWORK line; this reader starts after it.
    n.m_regionFactor = 2.0;
    n.m_regionParallel = 0.5;
    ASSERT_EQ(ReadInto(n, block.substr(block.find("TABLE"))), 1) << rec.LastText();
    ASSERT_EQ(n.m_elements.size(), 9u);
    EXPECT_EQ(n.m_elements[2]->m_value1, 7.0);
    EXPECT_EQ(n.m_elements[4]->m_equationLineCount, 2);
    EXPECT_EQ(n.m_elements[5]->m_startNode, 0); // SETV holds only its id and value
    EXPECT_EQ(n.m_elements[5]->m_id, 3);
    EXPECT_EQ(n.m_elements[6]->m_switchCount, 1);
    EXPECT_EQ(n.m_tables[0]->m_id, 4);
    // Edits are written from the rebuilt line text.
    n.m_elements[1]->m_value1 = 1.5;
    n.m_elements[1]->FormatLine();
    std::string expected = block;
    const std::string before = "R       2     2     3            0.5\n";
    expected.replace(expected.find(before), before.size(), "R       2     2     3            1.5\n");
    EXPECT_EQ(Written(n), expected);
    EXPECT_EQ(n.Problem(), "");

    CExternalConnectionNetwork copy = n;
    n.Reset();
    EXPECT_EQ(Written(copy), expected);
    EXPECT_EQ(Written(n), ""); // no element: no block at all
}

TEST(Network, BrokenBlocksReportBothMessages) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;
    } cases[] = {
        {"\n", {"Error reading file: NETWORK"}},
        {"TABLE 0\n", {"Error reading file: NETWORK: TABLE"}},
        {"R 1 2\n", {"Error reading file: NETWORK: R/L/M/C/TR", "Error reading file: NETWORK: R"}},
        {"SWITCH 1 2 3 1.0\n", {"Error reading file: NETWORK: SWITCH", "Error reading file: NETWORK: SWITCH"}},
        {"SWITCH 1 2 3 1.0 2.0\n-1 0.1 0\n", {"Error reading file: NETWORK: SWITCH", "Error reading file: NETWORK: SWITCH"}},
        {"tab 1 2 3\n", {"Error reading file: NETWORK: TAB", "Error reading file: NETWORK: TAB"}},
        {"R 1 2 3 4.0\n", {"Error reading file: NETWORK"}}, // the file ends before END
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        CExternalConnectionNetwork n;
        EXPECT_EQ(ReadInto(n, c.text), 0) << c.text;
        EXPECT_EQ(rec.Texts(), c.messages) << c.text;
    }
    platform::RecordingPlatform rec;
    CExternalConnectionNetwork n;
    ASSERT_EQ(ReadInto(n, "D2 1 2 3 0.7\nEND\n"), 1);
    EXPECT_EQ(n.m_elements[0]->m_value2, 0.0);
}

// A line whose first word is no keyword of the block is passed over as the solver passes it,
// and told; a second TABLE line adds its tables.
TEST(Network, LinesTheSolverPassesOverAreTold) {
    struct Case {
        const char* text;
        std::size_t elements, tables;
        const char* note;
    } cases[] = {
        {"D2 1 2 3 0.7 0.1\nQ 1 2 3 4.0\nEND\n", 1, 0, "line 2: \"Q 1 2 3 4.0\": passed over: \"Q\" is no keyword"},
        {"SWITCH 1 2 3 1.0 2.0\n1 0.1 0 0\n0 0.05\n0 0.05\nEND\n", 1, 0,
         "line 4: \"0 0.05\": passed over: numbers where a keyword belongs"},
        {"TABLE 1\n4 1\n0 0\n1 0.7\nR 1 1 2 3.0\nEND\n", 1, 1, "line 4: \"1 0.7\": passed over"},
        {"4 1 2 3.0\nEND\n", 0, 0, "passed over: numbers where a keyword belongs"},
        {"R 1 1 2 3.0\nEND 1\n", 1, 0, "the text after END is ignored"},
        {"R 1 2 3 4.0 5.0\nEND\n", 1, 0, "\"5.0\" after the line's values is ignored"},
        {"TABLE 1\n4 1\n0 0\nTABLE 1\n5 1\n0 0\nEND\n", 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CExternalConnectionNetwork n;
        std::string notes;
        ASSERT_EQ(ReadInto(n, c.text, &notes), 1) << rec.LastText();
        EXPECT_EQ(n.m_elements.size(), c.elements);
        EXPECT_EQ(n.m_tables.size(), c.tables);
        if (c.note)
            EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        else
            EXPECT_EQ(notes, "");
    }
}

TEST(Network, RegionFactorKeepsItsValue) {
    EXPECT_EQ(FormatFactor(1.0), "1.000000");
    EXPECT_EQ(FormatFactor(2.5), "2.500000");
    // Six decimals would turn this into 0, which the reader takes as 1.
    EXPECT_EQ(std::strtod(FormatFactor(1e-7).c_str(), nullptr), 1e-7);
    EXPECT_EQ(std::strtod(FormatFactor(1.0 / 3.0).c_str(), nullptr), 1.0 / 3.0);
}
