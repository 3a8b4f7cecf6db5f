#pragma once
// The external circuit that drives field sources through power supplies, and the base it
// shares with the circuit network: the CIRCUIT block of the SOURCE section.

#include "common/ValueTypes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace externalCircuitConnection {

class CExternalConnection {
public:
    double m_regionFactor = 1.0;
    double m_regionParallel = 1.0;
};

class CExternalConnectionCircuitPowerSource {
public:
    virtual ~CExternalConnectionCircuitPowerSource() = default;
    int m_timeId = 1;
    double m_initialCurrent = 0.0;
    int m_currentDriven = 1; // 1 current-driven, 0 voltage-driven; the file's TYPE is the inverse
};

class CExternalConnectionCircuit : public CExternalConnection {
public:
    virtual ~CExternalConnectionCircuit() = default;

    void Reset();
    // Reads from the line after "CIRCUIT" up to and including the block's END line. Returns 1,
    // or 0 after "Error reading file: Circuit".
    int Read(std::FILE* file);
    // Writes the whole block; 0 without writing anything when IsValid fails. Without external
    // inductances and resistances (both modes 2) the block declares a unit connection matrix
    // (IN_CON 1), and the circuit keeps that connection mode.
    int Write(std::FILE* file);
    int IsValid() const;
    // Why the circuit cannot be written ("" when it can), for the check before a save.
    std::string Problem() const;
    void MakeUnitConnections();

    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    int SupplyCount() const { return static_cast<int>(m_powerSupplies.size()); }
    // The connection mode the file receives: 1 when both inductance and resistance modes are 2,
    // else the stored 0 or 1; a stored mode the reader would not take back (2) becomes 1 for a
    // unit matrix and 0 for any other full matrix.
    int EffectiveConnectionMode() const;
    // True when neither external inductances nor resistances are given (both modes 2, or a
    // mode the writer writes as 2): the file then declares the unit connection matrix, 1 where
    // the field source's and the power supply's positions agree, whatever the stored one holds.
    bool UnitConnectionsAssumed() const;
    // The unit matrix in the form the reader gives it back: connection mode 1 and its entries.
    void AssumeUnitConnections();
    bool ConnectionsAreUnit() const;

    int m_resistanceMode = 2;
    int m_inductanceMode = 2;
    int m_connectionMode = 2;
    std::vector<CExternalConnectionCircuitPowerSource> m_powerSupplies;
    std::vector<CThreeInt> m_series;
    std::vector<double> m_inductances;
    std::vector<double> m_resistances;
    std::vector<double> m_connections;
};

} // namespace externalCircuitConnection
