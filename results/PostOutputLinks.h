#pragma once
// The output request's selections that live on the materials: gathered for the writer and
// set from the request's pending lists after the material list is read.

#include <vector>

#include "results/PostOutput.h"

class CMaterialSet;

namespace postProcessor {

// Every material of the set (volume and surface, in list order) as the writer needs it.
std::vector<CPostOutputMaterialFlags> MaterialFlagsOf(const CMaterialSet& materials);
// The same materials' flags to be set by CPostOutput::ApplyMaterialLists; valid while the
// set is unchanged.
std::vector<CPostOutputMaterialRef> MaterialRefsOf(CMaterialSet& materials);

} // namespace postProcessor
