// Taking a field source or power supply out of the circuit takes its rows and columns out of the
// matrices, so the values left stay with their sources.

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
