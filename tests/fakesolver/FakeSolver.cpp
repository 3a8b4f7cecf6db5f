// Stand-in for the field solver. It takes the solver's command line
//   fakesolver -m -f <input file> -d <project folder> -b     (a run)
//   fakesolver -b -h                                          (about)
// reads the output request and the COIL sources of the input file and the project's meshes
// with the program's own readers (every mesh format the program reads), and writes 'output', 'motion', "post_geom"
// and one post file per requested quantity, with values that vary smoothly with position and
// step. The result mesh and the post files are in the post format the request names: I-DEAS
// universal, FEMAP neutral, NUBRA or NUBRA with commas (any other format: NUBRA).
// Environment: TOLV_FAKESOLVER_EXIT=<n> ends with that code after writing;
// TOLV_FAKESOLVER_STEPS=<n> sets the number of steps (8).

#include "app/MeshFileNames.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/Platform.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Node {
    long id;
    double x, y, z;
};
struct Element {
    long id;
    int code, property;
    std::vector<long> nodes;
};
struct Mesh {
    std::vector<Node> nodes;
    std::vector<Element> elements;
};

// The project's meshes as the program reads them: the input file's model names the files and
// their format, and the program's own readers read them (any format it reads), volumes kept.
// False, with the reason in `why`, when a file is missing or cannot be read.
bool ReadMesh(const fs::path& input, Mesh& mesh, std::string& why) {
    platform::CMessageCollector quiet;
    CTOLVDoc doc;
    if (!doc.OnOpenDocument(input.string())) {
        why = "the input file could not be read";
        return false;
    }
    if (doc.m_geometry.m_inputMeshFile == MESH_BLOCK) {
        why = "the model has no mesh file";
        return false;
    }
    const MeshFileRequest request = doc.ProjectMeshRequest();
    fs::path missing;
    const auto files = FindMeshFiles(input.parent_path().empty() ? fs::path(".") : input.parent_path(), request,
                                     &missing);
    if (!files) {
        why = "no mesh file " + missing.string();
        return false;
    }
    mesh::CMeshData read;
    for (const MeshFileToRead& file : *files)
        if (!parsers::LoadMeshFile(read, request.format, file.path.string(), nullptr, false, file.append,
                                   doc.m_geometry.m_unit)) {
            why = file.path.string() + " could not be read as " + MeshFormatName(request.format);
            for (const std::string& text : quiet.texts)
                why += ": " + text;
            return false;
        }
    for (int i = 0; i < read.m_nodeCount; ++i) {
        const mesh::CMeshNode& n = read.m_pNodes[static_cast<std::size_t>(i)];
        mesh.nodes.push_back({n.m_nodeId, n.m_x, n.m_y, n.m_z});
    }
    const std::pair<const mesh::CMeshArray<mesh::CMeshElement>*, int> parts[] = {
        {&read.m_pVolumes, read.m_volumeCount}, {&read.m_pSurfaces, read.m_surfaceCount}, {&read.m_pEdges, read.m_edgeCount}};
    for (const auto& [elements, count] : parts)
        for (int i = 0; i < count && static_cast<std::size_t>(i) < elements->size(); ++i) {
            const mesh::CMeshElement& e = (*elements)[static_cast<std::size_t>(i)];
            Element out{e.m_elementId, e.m_type, e.m_propertyId, {}};
            for (int pos : e.m_pNodeList)
                out.nodes.push_back(read.m_pNodes[static_cast<std::size_t>(pos)].m_nodeId);
            mesh.elements.push_back(std::move(out));
        }
    if (mesh.nodes.empty()) {
        why = "the mesh has no node";
        return false;
    }
    return true;
}

// The values after a comment line that begins with `header`.
std::vector<int> RequestLine(const fs::path& input, const std::string& header) {
    std::ifstream in(input);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(header, 0) == 0) {
            while (std::getline(in, line) && line.rfind("*", 0) == 0) {
            }
            std::istringstream s(line);
            std::vector<int> v;
            int x;
            while (s >> x)
                v.push_back(x);
            return v;
        }
    }
    return {};
}

// The COIL sources of the SOURCE block and their element count.
struct Coils {
    int sources = 0;
    int elements = 0;
};
Coils CountCoils(const fs::path& input) {
    std::ifstream in(input);
    std::string line;
    Coils c;
    while (std::getline(in, line)) {
        if (line.rfind("COIL ", 0) != 0)
            continue;
        std::istringstream s(line.substr(4));
        int series = 0, time = 0, elements = 0;
        if (s >> series >> time >> elements) {
            ++c.sources;
            c.elements += elements;
        }
    }
    return c;
}

// Post format codes of the output request.
enum PostFormat { FORMAT_IDEAS = 1, FORMAT_NUBRA = 2, FORMAT_FEMAP = 5, FORMAT_NUBRA_CSV = 12 };

void WriteMeshNubra(FILE* f, const Mesh& mesh) {
    std::fprintf(f, "* result mesh\nGRID\n");
    for (const Node& n : mesh.nodes)
        std::fprintf(f, "%8ld %14.6e %14.6e %14.6e\n", n.id, n.x, n.y, n.z);
    std::fprintf(f, "      -1\nCONC\n");
    for (const Element& e : mesh.elements) {
        std::fprintf(f, "%8ld %7d %7d", e.id, e.code, e.property);
        for (long n : e.nodes)
            std::fprintf(f, " %7ld", n);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "      -1\n");
}

void WriteFemapHeader(FILE* f) { std::fprintf(f, "   -1\n   100\n<NULL>\n4.41,\n   -1\n"); }

// FEMAP topology of an element code and the places of its nodes among the record's twenty;
// -1 for a code it has none for. Quadratic elements keep their corners.
int FemapTopology(int code, std::vector<int>& places) {
    switch (code) {
    case 102: places = {0, 1}; return 0;
    case 203: case 206: places = {0, 1, 2}; return 2;
    case 204: case 208: places = {0, 1, 2, 3}; return 4;
    case 304: case 310: places = {0, 1, 2, 4}; return 6;
    case 305: places = {0, 1, 2, 3, 4}; return 19;
    case 306: places = {0, 1, 2, 4, 5, 6}; return 7;
    case 308: case 320: places = {0, 1, 2, 3, 4, 5, 6, 7}; return 8;
    default: return -1;
    }
}

// Version 4.41: a node record on one line, an element record on seven.
void WriteMeshFemap(FILE* f, const Mesh& mesh) {
    WriteFemapHeader(f);
    std::fprintf(f, "   -1\n   403\n");
    for (const Node& n : mesh.nodes)
        std::fprintf(f, "%ld,0,0,1,46,0,0,0,0,0,0,%.9g,%.9g,%.9g,\n", n.id, n.x, n.y, n.z);
    std::fprintf(f, "   -1\n   -1\n   404\n");
    for (const Element& e : mesh.elements) {
        std::vector<int> places;
        const int topology = FemapTopology(e.code, places);
        if (topology < 0)
            continue;
        long nodes[20] = {};
        for (std::size_t k = 0; k < places.size() && k < e.nodes.size(); ++k)
            nodes[places[k]] = e.nodes[k];
        std::fprintf(f, "%ld,124,%d,25,%d,1,0,0,\n", e.id, e.property, topology);
        for (int line = 0; line < 2; ++line) {
            for (int k = 0; k < 10; ++k)
                std::fprintf(f, "%ld,", nodes[line * 10 + k]);
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n");
    }
    std::fprintf(f, "   -1\n");
}

// I-DEAS FE descriptor of an element code; 0 for a code it has none for. The node order is the
// program's own.
int IdeasDescriptor(int code) {
    switch (code) {
    case 102: return 11;
    case 203: return 91;
    case 206: return 92;
    case 204: return 94;
    case 208: return 95;
    case 304: return 111;
    case 306: return 112;
    case 308: return 115;
    case 310: return 118;
    case 320: return 116;
    default: return 0;
    }
}

// Datasets 2411 and 2412; coordinates in the project's length unit, which the reader applies.
void WriteMeshIdeas(FILE* f, const Mesh& mesh, double unit) {
    std::fprintf(f, "    -1\n  2411\n");
    for (const Node& n : mesh.nodes)
        std::fprintf(f, "%10ld%10d%10d%10d\n%25.16E%25.16E%25.16E\n", n.id, 1, 1, 11, n.x / unit, n.y / unit,
                     n.z / unit);
    std::fprintf(f, "    -1\n    -1\n  2412\n");
    for (const Element& e : mesh.elements) {
        const int descriptor = IdeasDescriptor(e.code);
        if (descriptor == 0)
            continue;
        std::fprintf(f, "%10ld%10d%10d%10d%10d%10zu\n", e.id, descriptor, e.property, e.property, 7, e.nodes.size());
        if (descriptor == 11)
            std::fprintf(f, "%10d%10d%10d\n", 0, 0, 0);
        for (std::size_t k = 0; k < e.nodes.size(); ++k)
            std::fprintf(f, "%10ld%s", e.nodes[k], k % 8 == 7 || k + 1 == e.nodes.size() ? "\n" : "");
    }
    std::fprintf(f, "    -1\n");
}

void WriteMesh(const fs::path& path, const Mesh& mesh, int format, double unit) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (format == FORMAT_FEMAP)
        WriteMeshFemap(f, mesh);
    else if (format == FORMAT_IDEAS)
        WriteMeshIdeas(f, mesh, unit);
    else
        WriteMeshNubra(f, mesh);
    std::fclose(f);
}

// A field that turns with the step: smooth in space and in time.
void Field(double x, double y, double z, double t, double v[3]) {
    const double w = 2.0 * M_PI * t;
    v[0] = std::cos(w) * (1.0 + 10.0 * y) + 5.0 * z;
    v[1] = std::sin(w) * (1.0 + 10.0 * x) - 5.0 * z;
    v[2] = 0.5 + 20.0 * x * y * std::cos(w);
}

double StepTime(int step, int steps) { return static_cast<double>(step) / steps; }

// One post file: its name, the result kind of the readers' component table (0 current,
// 1 magnetic, 2 force_J_B, 3 force, 4 disp, 5 heat, 6 magnetization, 7 iron_loss), whether it
// holds element values, and the scale of its values.
struct PostFile {
    std::string name;
    int kind;
    bool perElement;
    double factor;
};

struct Record {
    long id;
    double v[4]; // three components and the magnitude
};

std::vector<Record> StepRecords(const Mesh& mesh, const PostFile& post, double t) {
    std::vector<Record> records;
    auto record = [&](long id, double x, double y, double z) {
        Record r{id, {}};
        Field(x, y, z, t, r.v);
        for (int k = 0; k < 3; ++k)
            r.v[k] *= post.factor;
        r.v[3] = std::sqrt(r.v[0] * r.v[0] + r.v[1] * r.v[1] + r.v[2] * r.v[2]);
        records.push_back(r);
    };
    if (post.perElement) {
        for (const Element& e : mesh.elements) {
            double c[3] = {0, 0, 0};
            int k = 0;
            for (long id : e.nodes)
                for (const Node& n : mesh.nodes)
                    if (n.id == id) {
                        c[0] += n.x, c[1] += n.y, c[2] += n.z;
                        ++k;
                        break;
                    }
            if (k)
                record(e.id, c[0] / k, c[1] / k, c[2] / k);
        }
    } else {
        for (const Node& n : mesh.nodes)
            record(n.id, n.x, n.y, n.z);
    }
    return records;
}

void WritePostNubra(FILE* f, const Mesh& mesh, int steps, const PostFile& post, bool commas) {
    const char* sep = commas ? "," : " ";
    std::fprintf(f, "* %s written by the stand-in solver\n", post.name.c_str());
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps);
        std::fprintf(f, "STEP\n%5d%s%14.6e%s step %d\n%s\n", s, sep, t * 0.02, sep, s,
                     post.kind == 4 ? "DISP" : post.perElement ? "EVAL" : "STRE");
        for (const Record& r : StepRecords(mesh, post, t))
            std::fprintf(f, "%8ld%s%14.6e%s%14.6e%s%14.6e%s%14.6e\n", r.id, sep, r.v[0], sep, r.v[1], sep, r.v[2], sep,
                         r.v[3]);
        std::fprintf(f, "      -1\n");
    }
}

// The component names and codes of the readers' table: prefix, "-node-" or "-elem-", column.
const char* const kComponentPrefix[8] = {"CURR", "BMAG", "LFOR", "NFOR", "DISP", "HEAT", "MAGN", "LOSS"};
const int kComponentBase[8] = {10, 30, 60, 80, 100, 130, 50, 190};

// An output set per step, then an output-vector block of one vector per column; element vectors
// carry an id above 60000.
void WritePostFemap(FILE* f, const Mesh& mesh, int steps, const PostFile& post) {
    WriteFemapHeader(f);
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps);
        std::fprintf(f, "   -1\n   450\n%d,\nstep %d\n0,0,\n%.6e,\n0,0,0,\n<NULL>\n   -1\n", s, s, t * 0.02);
        const std::vector<Record> records = StepRecords(mesh, post, t);
        std::fprintf(f, "   -1\n   451\n");
        for (int j = 0; j < 4; ++j) {
            const int vector = (post.perElement ? 60000 : 0) + kComponentBase[post.kind] + j + 1;
            std::fprintf(f, "%d,%d,1,\n%s-%s-%d\n", s, vector, kComponentPrefix[post.kind],
                         post.perElement ? "elem" : "node", j + 1);
            for (int k = 0; k < 5; ++k)
                std::fprintf(f, "0,0,0,\n");
            for (const Record& r : records)
                std::fprintf(f, "%ld,%.6e,\n", r.id, r.v[j]);
            std::fprintf(f, "-1,0.,\n");
        }
        std::fprintf(f, "   -1\n");
    }
}

// The values a record of the I-DEAS reader holds, by kind and location.
int IdeasColumns(int kind, bool perElement) {
    static const int counts[7][2] = {{5, 5}, {5, 4}, {4, 4}, {4, 4}, {4, 4}, {2, 2}, {4, 4}};
    return counts[kind < 7 ? kind : 0][perElement ? 1 : 0];
}

// Dataset 55 (node values) or 56 (element values) per step; the eighth header line holds the
// time in its columns 2 to 17.
void WritePostIdeas(FILE* f, const Mesh& mesh, int steps, const PostFile& post) {
    const int columns = IdeasColumns(post.kind, post.perElement);
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps);
        std::fprintf(f, "    -1\n    %d\n%s %s\n", post.perElement ? 56 : 55,
                     post.kind == 4 ? "DISP" : post.perElement ? "ELEM" : "NODE", post.name.c_str());
        for (int line = 2; line <= 7; ++line)
            std::fprintf(f, "stand-in line %d\n", line);
        std::fprintf(f, "%17.8E step %d\n", t * 0.02, s);
        for (const Record& r : StepRecords(mesh, post, t)) {
            std::fprintf(f, "%10ld\n", r.id);
            for (int j = 0; j < columns; ++j)
                std::fprintf(f, "%13.5E", j < 4 ? r.v[j] : 0.0);
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "    -1\n");
    }
}

void WritePost(const fs::path& path, const Mesh& mesh, int steps, const PostFile& post, int format) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (format == FORMAT_FEMAP)
        WritePostFemap(f, mesh, steps, post);
    else if (format == FORMAT_IDEAS)
        WritePostIdeas(f, mesh, steps, post);
    else
        WritePostNubra(f, mesh, steps, post, format == FORMAT_NUBRA_CSV);
    std::fclose(f);
}

// stopIn > 0: the run stops inside that step, after the first item of its J*B block, as a
// solver that diverged or was killed leaves its file.
void WriteOutput(const fs::path& path, int steps, int stopIn = 0) {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "  stand-in solver run log\n                        VENDR r11.1   (stand-in)\n\n");
    int iccg = 0;
    for (int s = 1; s <= steps; ++s) {
        std::fprintf(f, "----- Time step %8d   t = %.4f\n   assembling\n", s, StepTime(s, steps) * 0.02);
        std::fprintf(f, "Non_linear iteration No.   1\n*** ICCG converges\n   %d  iterations, residual 1.0E-9\n",
                     10 + s);
        iccg += 10 + s;
    }
    std::fprintf(f, "**** Total number of ICCG interations: %10d\n", iccg);
    std::fprintf(f, "**** Total number of nonlinear interations: %4d\n", steps);
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps);
        std::fprintf(f, "*                            Step No. %7d  TIME= %.4E\n", s, t * 0.02);
        if (s == stopIn) {
            std::fprintf(f, "**********************************************\n***   Total J*B Forces (N)\n");
            std::fprintf(f, "  Domain      Fx      Fy      Fz      Mx      My      Mz\n   MAT    2   1.0 2.0 3.0 0 0 0\n");
            break;
        }
        std::fprintf(f, "**********************************************\n");
        std::fprintf(f, "***   Total J*B Forces (N)\n");
        std::fprintf(f, "  Domain      Fx      Fy      Fz      Mx      My      Mz\n");
        const double fx = 10.0 * std::sin(2.0 * M_PI * t), fy = 10.0 * std::cos(2.0 * M_PI * t);
        std::fprintf(f, "   MAT    2   %.6E %.6E %.6E 0 0 0\n", fx, fy, 0.5 * fx);
        std::fprintf(f, " Total   %.6E %.6E %.6E 0 0 0\n\n", fx, fy, 0.5 * fx);
        std::fprintf(f, "*** Total magnetic energy in regions\n  region   Wm   Wm*   BH/2\n");
        const double wm = 1.0 + std::sin(M_PI * t) * std::sin(M_PI * t);
        std::fprintf(f, "   1  %.6E %.6E %.6E\n        Total  %.6E %.6E %.6E\n\n", wm, wm, wm, wm, wm, wm);
    }
    std::fclose(f);
}

void WriteMotion(const fs::path& path, int steps) {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "%5d%5d\n  TIME  POSITION  VELOCITY  MAG_FORCE\n", steps, 4);
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps) * 0.02;
        std::fprintf(f, "%.6E %.6E %.6E %.6E\n", t, 0.01 * std::sin(100.0 * t), std::cos(100.0 * t),
                     5.0 + std::sin(300.0 * t));
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    std::string input, folder;
    bool about = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-f" && i + 1 < argc)
            input = argv[++i];
        else if (a == "-d" && i + 1 < argc)
            folder = argv[++i];
        else if (a == "-h")
            about = true;
    }
    if (about) {
        std::printf("Stand-in field solver for TOLV tests, release 11.1\n");
        return 0;
    }
    if (input.empty()) {
        std::fprintf(stderr, "usage: %s -m -f <input file> -d <project folder> -b\n", argv[0]);
        return 2;
    }
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    const fs::path inputPath = dir / input;
    if (!fs::exists(inputPath)) {
        std::fprintf(stderr, "input file %s not found\n", inputPath.c_str());
        return 2;
    }
    int steps = 8;
    if (const char* s = std::getenv("TOLV_FAKESOLVER_STEPS"))
        steps = std::max(1, std::atoi(s));
    const std::vector<int> format = RequestLine(inputPath, "* POST_DATA_FILE");
    std::vector<int> flags = RequestLine(inputPath, "* MESH * CURRENT");
    flags.resize(12, 0);
    // The electrostatic and current-flow analyses name their current file "electric".
    const bool electric = !RequestLine(inputPath, "* E-STATIC").empty() || !RequestLine(inputPath, "* C-STATIC").empty();
    // The project's length unit (1 mm, 2 micrometre), in which I-DEAS coordinates are written.
    std::vector<int> meshLine = RequestLine(inputPath, "* INPUT_MESH_FILE");
    meshLine.resize(2, 0);
    const double unit = meshLine[1] == 1 ? 1e-3 : meshLine[1] == 2 ? 1e-6 : 1.0;

    Mesh mesh;
    std::string why;
    if (!ReadMesh(inputPath, mesh, why)) {
        std::fprintf(stderr, "no mesh in %s: %s\n", dir.c_str(), why.c_str());
        return 3;
    }
    std::printf("reading %s: %zu nodes, %zu elements, post format %d\n", input.c_str(), mesh.nodes.size(),
                mesh.elements.size(), format.empty() ? -1 : format[0]);
    const Coils coils = CountCoils(inputPath);
    std::printf("field sources: %d COIL with %d elements\n", coils.sources, coils.elements);
    std::fflush(stdout);
    for (int s = 1; s <= steps; ++s) {
        std::printf("step %d of %d\n", s, steps);
        std::fflush(stdout);
    }
    // TOLV_FAKESOLVER_STOP_IN_STEP=k: the run stops inside step k; the other files hold the steps before it.
    int stopIn = 0;
    if (const char* s = std::getenv("TOLV_FAKESOLVER_STOP_IN_STEP"))
        stopIn = std::clamp(std::atoi(s), 0, steps);
    WriteOutput(dir / "output", steps, stopIn);
    if (stopIn > 1)
        steps = stopIn - 1;
    WriteMotion(dir / "motion", steps);
    const int postFormat = format.empty() ? FORMAT_NUBRA : format[0];
    if (flags[0])
        WriteMesh(dir / "post_geom", mesh, postFormat, unit);
    // The request's flags in their order: MESH, CURRENT, MAGNETIC, FORCE_J_B, FORCE_NODAL,
    // DISPLACEMENT, ELEMENT, HEAT, MAGNETIZATION, IRON_LOSS.
    const std::pair<int, PostFile> posts[] = {
        {2, {"magnetic", 1, false, 1.0}},
        {1, {electric ? "electric" : "current", 0, true, 1.0e6}},
        {3, {"force_J_B", 2, true, 100.0}},
        {4, {"force", 3, false, 10.0}},
        {5, {"disp", 4, false, 1.0e-4}},
        {7, {"heat", 5, true, 1.0e3}},
        {8, {"magnetization", 6, true, 1.0e5}},
        {9, {"iron_loss", 7, true, 1.0}},
    };
    for (const auto& [flag, post] : posts)
        if (flags[static_cast<std::size_t>(flag)])
            WritePost(dir / post.name, mesh, steps, post, postFormat);
    std::printf("end of run\n");
    if (const char* code = std::getenv("TOLV_FAKESOLVER_EXIT"))
        return std::atoi(code);
    return 0;
}
