#pragma once
// The coil page's seventeen parameter fields of an element: their labels and visibility by
// kind, the values of an element in them, storing them back, and the defaults of a kind.

#include "sources/CoilFieldSource.h"

#include <array>

namespace fieldSource {

inline constexpr int kCoilFieldCount = 17;
using CoilFields = std::array<double, kCoilFieldCount>;

// Label of a field for a kind; a text of blanks for a hidden field (or a kind outside the table).
const char* CoilFieldLabel(int kind, int field);
bool CoilFieldShown(int kind, int field);
// Fields whose value must be above 0: the radius of loops and arcs, which the solver and the
// drawing divide by or draw inside out.
bool CoilFieldPositive(int kind, int field);
// The element's values as the fields show them.
CoilFields GetCoilFields(const CCoilElem& element);
// Stores the fields into the element by the mapping of `kind` (RECT and RACE have their own);
// whole-number fields are truncated and kept within the int range.
void SetCoilFields(CCoilElem& element, int kind, const CoilFields& fields);
// Defaults of a kind (all other fields 0).
CoilFields DefaultCoilFields(int kind);
// The eleven kinds a user can choose ("LOOP : Solid current loop", ...); RECT and RACE come from files.
inline constexpr int kCoilKindChoices = 11;
const char* CoilKindChoice(int kind);

} // namespace fieldSource
