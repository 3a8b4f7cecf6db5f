#pragma once
// What the new-project dialog hands to File > New, the dialog's OK rule, and the copy of a
// mesh file into a project folder under the name File > Open looks for.

#include <array>
#include <filesystem>
#include <string>

struct NewProjectChoice {
    // Simulation, nonlinear and geometry settings as the dialog leaves them.
    int analysisType = 0;
    int motionType = 0;
    int externalConnection = 1; // "CIRCUIT input"
    int nonLinear = 0;
    int geometryKind = 1;       // "1. 2D Z-invariant"
    int inputMeshFile = 5;      // MeshFileFormat code, FEMAP
    int noMeshes = 1;
    std::array<std::string, 4> meshFiles; // sources of the second and further meshes
    // The project folder, the input file name within it and the first mesh's source.
    std::string projectPath;
    std::string fileName = "input.vdr";
    std::string meshFile;
};

// Format code the dialog's format row stands for: rows 0 to 6 give 0 to 6, row 7 gives 12.
int MeshFormatOfRow(int row);
// The format row a code is shown on; -1 for an unknown code.
int RowOfMeshFormat(int code);
// Formats File > New can read (the block mesh included); 4 is listed but has no reader.
bool IsNewProjectFormat(int code);

// A file name without any folder part: no separator, not "." or "..", nothing else odd.
bool IsPlainFileName(const std::string& name);

// Meshes the dialog stores: 1 without motion, else the "No. meshes" choice (2 when hidden).
int NewProjectMeshCount(int motionType, int noMeshesRow);

// The dialog's OK rule on what it holds; `furtherMeshes` of a slide motion must all be named.
bool NewProjectOkAllowed(const NewProjectChoice& choice);

// Name of mesh `index` (0 the first) in a project folder, as the project reader looks for it.
std::string ProjectMeshFileName(int geometryKind, int format, int index);

// Copies `source` to `copy`, replacing another file there. A source that already is that file
// (under any name: "./", "..", links) is left alone, never copied onto itself.
bool CopyMeshIntoProject(const std::filesystem::path& source, const std::filesystem::path& copy);

// True when both files exist and hold the same bytes.
bool SameFileContent(const std::filesystem::path& a, const std::filesystem::path& b);
