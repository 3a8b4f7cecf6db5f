#pragma once
// Edits of the external circuit that keep its matrices in step with its lists: a field source
// or power supply taken out of the circuit takes its row and column of the inductances,
// resistances and connection matrix with it, so the values left stay with their sources; one
// added to it gives the connection matrix a row or column of the unit pattern, so the entries
// set before stay as they were.

#include "sources/ExternalConnection.h"

namespace externalCircuitConnection {

// Removes series entry `index` (ignored outside the list).
void RemoveCircuitSeries(CExternalConnectionCircuit& circuit, int index);
// Removes power supply `index` (ignored outside the list).
void RemoveCircuitSupply(CExternalConnectionCircuit& circuit, int index);
// Append a series entry or a power supply. A connection matrix of another size than the lists
// is left for the page to rebuild.
void AddCircuitSeries(CExternalConnectionCircuit& circuit, const CThreeInt& entry);
void AddCircuitSupply(CExternalConnectionCircuit& circuit, const CExternalConnectionCircuitPowerSource& supply);
// Size of the inductance or resistance array that a mode asks for with n series entries.
std::size_t CircuitMatrixSize(int mode, std::size_t n);

} // namespace externalCircuitConnection
