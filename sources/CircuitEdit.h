#pragma once
// Edits of the external circuit that keep its matrices in step with its lists: a field source
// or power supply taken out of the circuit takes its row and column of the inductances,
// resistances and connection matrix with it, so the values left stay with their sources.

#include "sources/ExternalConnection.h"

namespace externalCircuitConnection {

// Removes series entry `index` (ignored outside the list).
void RemoveCircuitSeries(CExternalConnectionCircuit& circuit, int index);
// Removes power supply `index` (ignored outside the list).
void RemoveCircuitSupply(CExternalConnectionCircuit& circuit, int index);
// Size of the inductance or resistance array that a mode asks for with n series entries.
std::size_t CircuitMatrixSize(int mode, std::size_t n);

} // namespace externalCircuitConnection
