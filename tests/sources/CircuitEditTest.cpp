// Taking a field source or power supply out of the circuit takes its rows and columns out of the
// matrices, so the values left stay with their sources; adding one keeps the connections set.

#include "sources/CircuitEdit.h"

#include <gtest/gtest.h>

using namespace externalCircuitConnection;

namespace {

CExternalConnectionCircuit Circuit(int n, int m, int mode) {
    CExternalConnectionCircuit c;
    c.m_inductanceMode = c.m_resistanceMode = mode;
    for (int j = 0; j < n; ++j) {
        CThreeInt s;
        s.m_first = 10 + j;
        c.m_series.push_back(s);
    }
    c.m_powerSupplies.resize(static_cast<size_t>(m));
    for (size_t i = 0; i < CircuitMatrixSize(mode, static_cast<size_t>(n)); ++i) {
        c.m_inductances.push_back(static_cast<double>(i + 1));
        c.m_resistances.push_back(-static_cast<double>(i + 1));
    }
    for (int i = 0; i < n * m; ++i)
        c.m_connections.push_back(i);
    c.m_connectionMode = 0;
    return c;
}

} // namespace

TEST(CircuitEdit, RemovingASeriesEntryTakesItsRowAndColumn) {
    // Triangle of 3: (1,1)=1 (2,1)=2 (2,2)=3 (3,1)=4 (3,2)=5 (3,3)=6; connections 3 x 2.
    CExternalConnectionCircuit c = Circuit(3, 2, 0);
    RemoveCircuitSeries(c, 1);
    ASSERT_EQ(c.m_series.size(), 2u);
    EXPECT_EQ(c.m_series[1].m_first, 12);
    EXPECT_EQ(c.m_inductances, (std::vector<double>{1, 4, 6}));
    EXPECT_EQ(c.m_resistances, (std::vector<double>{-1, -4, -6}));
    EXPECT_EQ(c.m_connections, (std::vector<double>{0, 1, 4, 5}));
    EXPECT_TRUE(c.IsValid());

    CExternalConnectionCircuit d = Circuit(3, 1, 1);
    RemoveCircuitSeries(d, 0);
    EXPECT_EQ(d.m_inductances, (std::vector<double>{2, 3}));
    EXPECT_EQ(d.m_connections, (std::vector<double>{1, 2}));

    // Outside the list, nothing changes.
    RemoveCircuitSeries(d, 5);
    RemoveCircuitSeries(d, -1);
    EXPECT_EQ(d.m_series.size(), 2u);
}

TEST(CircuitEdit, RemovingASupplyTakesItsColumn) {
    CExternalConnectionCircuit c = Circuit(2, 3, 2);
    RemoveCircuitSupply(c, 2);
    EXPECT_EQ(c.m_powerSupplies.size(), 2u);
    EXPECT_EQ(c.m_connections, (std::vector<double>{0, 1, 3, 4}));
    // A matrix of another size is left for the page to rebuild.
    c.m_connections = {1};
    RemoveCircuitSupply(c, 0);
    EXPECT_EQ(c.m_connections, (std::vector<double>{1}));
}

TEST(CircuitEdit, AddingASeriesEntryOrSupplyKeepsTheConnectionsSet) {
    struct Case {
        int n, m;
        bool series; // else a supply
        std::vector<double> connections;
    };
    // Connections before: 0, 1, 2, ... row by row; the new row or column follows the unit pattern.
    const Case cases[] = {
        {2, 2, true, {0, 1, 2, 3, 0, 0}},
        {1, 2, true, {0, 1, 0, 1}},
        {2, 2, false, {0, 1, 0, 2, 3, 0}},
        {3, 2, false, {0, 1, 0, 2, 3, 0, 4, 5, 1}},
        {0, 1, true, {1}},
        {1, 0, false, {1}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.n << " x " << t.m << (t.series ? " + series" : " + supply"));
        CExternalConnectionCircuit c = Circuit(t.n, t.m, 1);
        if (t.series) {
            CThreeInt entry;
            entry.m_first = 99;
            AddCircuitSeries(c, entry);
            EXPECT_EQ(c.m_series.back().m_first, 99);
        } else {
            AddCircuitSupply(c, CExternalConnectionCircuitPowerSource());
        }
        EXPECT_EQ(c.m_connections, t.connections);
        EXPECT_EQ(c.m_connections.size(), c.m_series.size() * c.m_powerSupplies.size());
    }
    // A matrix of another size is left for the page to rebuild.
    CExternalConnectionCircuit c = Circuit(2, 2, 1);
    c.m_connections = {1};
    AddCircuitSupply(c, CExternalConnectionCircuitPowerSource());
    EXPECT_EQ(c.m_connections, (std::vector<double>{1}));
}
