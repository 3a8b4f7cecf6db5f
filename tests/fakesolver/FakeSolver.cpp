// Stand-in for the field solver. It takes the solver's command line
//   fakesolver -m -f <input file> -d <project folder> -b     (a run)
//   fakesolver -b -h                                          (about)
// reads the output request and the COIL sources of the input file and the project's NUBRA
// mesh ("pre_geom.*" or the first *.nbl of the folder), and writes 'output', 'motion', "post_geom" and one NUBRA post
// file per requested quantity, with values that vary smoothly with position and step.
// Environment: TOLV_FAKESOLVER_EXIT=<n> ends with that code after writing;
// TOLV_FAKESOLVER_STEPS=<n> sets the number of steps (8).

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

// Reads GRID and CONC blocks; "UNIT MM" scales to metres as the program does.
bool ReadMesh(const fs::path& path, Mesh& mesh) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    double scale = 1.0;
    while (std::getline(in, line)) {
        if (line.rfind("*", 0) == 0)
            continue;
        if (line.rfind("UNIT", 0) == 0) {
            if (line.find("MM") != std::string::npos || line.find("mm") != std::string::npos)
                scale = 0.001;
        } else if (line.rfind("GRID", 0) == 0) {
            while (std::getline(in, line)) {
                if (line.rfind("*", 0) == 0)
                    continue;
                std::istringstream s(line);
                Node n{};
                if (!(s >> n.id) || n.id < 0)
                    break;
                s >> n.x >> n.y >> n.z;
                n.x *= scale, n.y *= scale, n.z *= scale;
                mesh.nodes.push_back(n);
            }
        } else if (line.rfind("CONC", 0) == 0) {
            std::string token;
            std::stringstream rest;
            while (std::getline(in, line)) {
                if (line.rfind("*", 0) != 0)
                    rest << line << '\n';
            }
            for (;;) {
                Element e{};
                if (!(rest >> e.id) || e.id < 0)
                    break;
                rest >> e.code >> e.property;
                for (int i = 0; i < e.code % 100; ++i) {
                    long n = 0;
                    rest >> n;
                    e.nodes.push_back(n);
                }
                mesh.elements.push_back(e);
            }
        }
    }
    return !mesh.nodes.empty();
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

fs::path FindMesh(const fs::path& folder) {
    fs::path first;
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path());
    std::sort(names.begin(), names.end());
    for (const auto& p : names) {
        const std::string name = p.filename().string();
        if (name.rfind("pre_geom", 0) == 0)
            return p;
        if (first.empty() && p.extension() == ".nbl")
            first = p;
    }
    return first;
}

void WriteMesh(const fs::path& path, const Mesh& mesh) {
    FILE* f = std::fopen(path.c_str(), "w");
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

void WritePost(const fs::path& path, const Mesh& mesh, int steps, double factor, bool perElement) {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "* %s written by the stand-in solver\n", path.filename().c_str());
    for (int s = 1; s <= steps; ++s) {
        const double t = StepTime(s, steps);
        std::fprintf(f, "STEP\n%5d %14.6e  step %d\n%s\n", s, t * 0.02, s, perElement ? "EVAL" : "STRE");
        auto record = [&](long id, double x, double y, double z) {
            double v[3];
            Field(x, y, z, t, v);
            for (double& c : v)
                c *= factor;
            std::fprintf(f, "%8ld %14.6e %14.6e %14.6e %14.6e\n", id, v[0], v[1], v[2],
                         std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
        };
        if (perElement) {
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
        std::fprintf(f, "      -1\n");
    }
    std::fclose(f);
}

void WriteOutput(const fs::path& path, int steps) {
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

    Mesh mesh;
    const fs::path meshPath = FindMesh(dir);
    if (meshPath.empty() || !ReadMesh(meshPath, mesh)) {
        std::fprintf(stderr, "no NUBRA mesh in %s\n", dir.c_str());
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
    WriteOutput(dir / "output", steps);
    WriteMotion(dir / "motion", steps);
    if (flags[0])
        WriteMesh(dir / "post_geom", mesh);
    if (flags[2])
        WritePost(dir / "magnetic", mesh, steps, 1.0, false);
    if (flags[1])
        WritePost(dir / "current", mesh, steps, 1.0e6, true);
    if (flags[3])
        WritePost(dir / "force_J_B", mesh, steps, 100.0, true);
    if (flags[7])
        WritePost(dir / "heat", mesh, steps, 1.0e3, true);
    std::printf("end of run\n");
    if (const char* code = std::getenv("TOLV_FAKESOLVER_EXIT"))
        return std::atoi(code);
    return 0;
}
