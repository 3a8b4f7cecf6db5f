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
    // Writes the whole block; 0 without writing anything when IsValid fails. The model is
    // never changed by writing.
    int Write(std::FILE* file) const;
    int IsValid() const;
    // Why the circuit cannot be written ("" when it can), for the check before a save.
    std::string Problem() const;
    void MakeUnitConnections();

    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    int SupplyCount() const { return static_cast<int>(m_powerSupplies.size()); }
    // The connection mode the file receives: a unit matrix is written as "assumed", any other
    // stored matrix is written out.
    int EffectiveConnectionMode() const;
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
