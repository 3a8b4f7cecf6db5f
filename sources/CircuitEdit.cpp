/*
 * Adds and removes the series and power supplies of an external circuit while keeping its matrices
 * in step. The connections are stored row by row, with a row for each series and a column for each
 * supply; inductances and resistances are packed by mode. Each function takes the old counts
 * first, because they decide where entries lie, and an array that does not fit those counts is
 * left alone.
 */
#include "sources/CircuitEdit.h"

namespace externalCircuitConnection {

namespace {

// Drops row and column `j` of a packed lower triangle (mode 0) or entry `j` of a diagonal
// (mode 1) of an n x n matrix; an array of another size is left to the page's size checks.
void RemoveFromMatrix(std::vector<double>& values, int mode, std::size_t n, std::size_t j) {
    if (values.size() != CircuitMatrixSize(mode, n) || n == 0)
        return;
    if (mode == 1) {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(j));
        return;
    }
    // For other modes the expected size is 0, so an empty array passes the size test and ends up
    // here.
    if (mode != 0)
        return;
    std::vector<double> kept;
    kept.reserve(values.size());
    std::size_t at = 0;
    // The triangle is stored row by row, and the position advances over dropped entries too. For n
    // = 3 and j = 1, positions 1, 2 and 4 go, and 0, 3 and 5 remain as a 2 x 2 triangle.
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t col = 0; col <= row; ++col, ++at)
            if (row != j && col != j)
                kept.push_back(values[at]);
    values.swap(kept);
}

} // namespace

std::size_t CircuitMatrixSize(int mode, std::size_t n) {
    if (mode == 0)
        return n * (n + 1) / 2;
    if (mode == 1)
        return n;
    return 0;
}

void RemoveCircuitSeries(CExternalConnectionCircuit& circuit, int index) {
    const std::size_t n = circuit.m_series.size(), m = circuit.m_powerSupplies.size();
    if (index < 0 || static_cast<std::size_t>(index) >= n)
        return;
    const auto j = static_cast<std::size_t>(index);
    RemoveFromMatrix(circuit.m_inductances, circuit.m_inductanceMode, n, j);
    RemoveFromMatrix(circuit.m_resistances, circuit.m_resistanceMode, n, j);
    // A series is one unbroken row of m values: with m = 2 and j = 1, positions 2 and 3 are
    // erased.
    if (circuit.m_connections.size() == n * m && m > 0)
        circuit.m_connections.erase(circuit.m_connections.begin() + static_cast<std::ptrdiff_t>(j * m),
                                    circuit.m_connections.begin() + static_cast<std::ptrdiff_t>((j + 1) * m));
    circuit.m_series.erase(circuit.m_series.begin() + index);
}

void RemoveCircuitSupply(CExternalConnectionCircuit& circuit, int index) {
    const std::size_t n = circuit.m_series.size(), m = circuit.m_powerSupplies.size();
    if (index < 0 || static_cast<std::size_t>(index) >= m)
        return;
    const auto k = static_cast<std::size_t>(index);
    if (circuit.m_connections.size() == n * m) {
        std::vector<double> kept;
        kept.reserve(n * (m - 1));
        // A supply is a column, so its entries are spread out and the array is rebuilt. For n = 2,
        // m = 3 and k = 1, positions 0, 2, 3 and 5 are kept.
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t c = 0; c < m; ++c)
                if (c != k)
                    kept.push_back(circuit.m_connections[j * m + c]);
        circuit.m_connections.swap(kept);
    }
    circuit.m_powerSupplies.erase(circuit.m_powerSupplies.begin() + index);
}

void AddCircuitSeries(CExternalConnectionCircuit& circuit, const CThreeInt& entry) {
    const std::size_t n = circuit.m_series.size(), m = circuit.m_powerSupplies.size();
    // The new row can simply be appended. By default a series is connected to the supply with its
    // own index: with one series and two supplies the row is 0, 1.
    if (circuit.m_connections.size() == n * m)
        for (std::size_t k = 0; k < m; ++k)
            circuit.m_connections.push_back(k == n ? 1.0 : 0.0);
    circuit.m_series.push_back(entry);
}

void AddCircuitSupply(CExternalConnectionCircuit& circuit, const CExternalConnectionCircuitPowerSource& supply) {
    const std::size_t n = circuit.m_series.size(), m = circuit.m_powerSupplies.size();
    if (circuit.m_connections.size() == n * m) {
        std::vector<double> grown;
        grown.reserve(n * (m + 1));
        // A new column puts a value after every row, so the array is rebuilt. Two series and one
        // supply with values a, b become a, 0, b, 1.
        for (std::size_t j = 0; j < n; ++j) {
            grown.insert(grown.end(), circuit.m_connections.begin() + static_cast<std::ptrdiff_t>(j * m),
                         circuit.m_connections.begin() + static_cast<std::ptrdiff_t>((j + 1) * m));
            grown.push_back(j == m ? 1.0 : 0.0);
        }
        circuit.m_connections.swap(grown);
    }
    circuit.m_powerSupplies.push_back(supply);
}

} // namespace externalCircuitConnection
