#pragma once
// The rows of the mesh information dialog: the mesh's size and bounding box.

#include "mesh/MeshData.h"

#include <string>
#include <utility>
#include <vector>

// Ten rows of parameter and value: counts with "%d", bounds with "%.6e".
std::vector<std::pair<std::string, std::string>> MeshInfoRows(const mesh::CMeshData& mesh);
