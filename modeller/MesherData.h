#pragma once
// The data file of the outside 2D triangle mesher: the geometry model's boundary surfaces as
// node lists, the nodes' coordinates (the points, then the interior division points of every
// curve), and a size hint at the end. Nodes are numbered from 1: the points by their
// position in the point set (ids may have gaps after a deletion), then each curve's
// divisions - 1 interior nodes, curve after curve.

#include "modeller/GeometryModel.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace internalMesher {

// Why the model cannot be handed to the mesher (a surface edge or a curve end that names
// nothing); empty when it can.
std::string CheckModel(const geometryModel::CGeometryPointSet& points, const geometryModel::CGeometryLineSet& lines,
                       const geometryModel::CGeometrySurfaceSet& surfaces);

// Writes the file for a model that CheckModel accepts; false when a write failed.
bool WriteMesherData(std::FILE* file, const geometryModel::CGeometryPointSet& points,
                     const geometryModel::CGeometryLineSet& lines, const geometryModel::CGeometrySurfaceSet& surfaces);

// Writes the file whole or not at all, numbers in the "C" locale: a mesher must never read
// half a model. False when it could not be written.
bool WriteMesherDataFile(const std::filesystem::path& path, const geometryModel::CGeometryPointSet& points,
                         const geometryModel::CGeometryLineSet& lines,
                         const geometryModel::CGeometrySurfaceSet& surfaces);

// The file names, relative to the program's current folder.
inline constexpr const char* kDataFile = "run/data.txt";
inline constexpr const char* kMesherProgram = "run/tri.exe";
inline constexpr const char* kMeshFile = "run/mesh.msh";

} // namespace internalMesher
