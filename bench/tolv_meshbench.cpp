// Mesh load benchmark. Prints one line of key=value pairs:
//   nodes= volume_elements= surface_elements= edge_elements= free_faces= free_edges=
//   bbox=xmin,ymin,zmin,xmax,ymax,zmax load_s= lines_s= ratio= peak_bytes_per_element=
// load_s is the whole load with free-surface extraction, lines_s one bare pass over the
// file's lines with the same line reader, ratio their quotient; the peak memory is the rise of
// the resident set during the load, per element. When gmsh is installed, gmsh_s is gmsh reading
// the same file and writing it as msh22 to /dev/null, and gmsh_ratio gmsh_s / load_s. The read is
// started with -save: with -0 this gmsh release reads the file but then ends with an error.
//
//   tolv_meshbench                 generate a tetrahedral mesh (1,500,000 elements), load it
//   tolv_meshbench --tets N        the same with about N tetrahedra
//   tolv_meshbench FORMAT FILE     load FILE with the reader of FORMAT (1 I-DEAS universal, 2 NUBRA,
//                                  3 NASTRAN, 5 FEMAP neutral, 6 VINTA, 12 NUBRA_CSV)
//   tolv_meshbench --write FORMAT FILE [--tets N]
//                                  write the generated mesh to FILE in the layout of FORMAT (2 NUBRA,
//                                  5 FEMAP neutral, 6 VINTA) and load nothing

#include "BenchMemory.h"
#include "common/FreeFormat.h"
#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/Platform.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class CStderrMessages : public platform::IMessages {
public:
    int Show(const std::string& text, unsigned type, const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return (type & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
    }
};

class CTimingProgress : public platform::IProgress {
public:
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    void Note(const std::string& text) {
        if (std::getenv("TOLV_BENCH_TRACE"))
            std::fprintf(stderr, "%8.3f %s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), text.c_str());
    }
    void Begin(const std::string& text) override { Note(text); }
    void SetPos(int, const std::string& text) override {
        if (text.find("complete") == std::string::npos && text != m_last)
            Note(text);
        m_last = text;
    }
    void End() override {}
    std::string m_last;
    void PumpPendingMessages() override {}
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// A block of n x n x n cubes, six tetrahedra each, two properties split at the middle: the
// nodes and then the tetrahedra handed to node(id, x, y, z) and tet(id, property, nodes).
template <class Node, class Tet> void Block(long long tets, Node node, Tet tet) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::cbrt(static_cast<double>(tets) / 6.0))));
    auto id = [n](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
    const double h = 1.0 / n;
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                node(id(i, j, k), i * h, j * h, k * h);
    long long e = 1;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int c[8] = {id(i, j, k),         id(i + 1, j, k),         id(i + 1, j + 1, k),
                                  id(i, j + 1, k),     id(i, j, k + 1),         id(i + 1, j, k + 1),
                                  id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                const int t[6][4] = {{c[0], c[1], c[2], c[6]}, {c[0], c[2], c[3], c[6]}, {c[0], c[3], c[7], c[6]},
                                     {c[0], c[7], c[4], c[6]}, {c[0], c[4], c[5], c[6]}, {c[0], c[5], c[1], c[6]}};
                const int property = i < n / 2 ? 1 : 2;
                for (const auto& q : t)
                    tet(e++, property, q);
            }
}

long long BlockNodes(long long tets) {
    const long long n = std::max(1, static_cast<int>(std::ceil(std::cbrt(static_cast<double>(tets) / 6.0))));
    return (n + 1) * (n + 1) * (n + 1);
}

long long BlockTets(long long tets) {
    const long long n = std::max(1, static_cast<int>(std::ceil(std::cbrt(static_cast<double>(tets) / 6.0))));
    return 6 * n * n * n;
}

// Writes the block in the layout of `format` (NUBRA, FEMAP neutral version 8.3 or VINTA).
bool Generate(const std::filesystem::path& path, long long tets, int format = mesh::MFF_NUBRA) {
    File f(std::fopen(path.c_str(), "w"));
    if (!f)
        return false;
    static char buffer[1 << 20];
    std::setvbuf(f.get(), buffer, _IOFBF, sizeof buffer);
    std::FILE* out = f.get();
    if (format == mesh::MFF_FEMAP) {
        std::fprintf(out, "   -1\n   100\n<NULL>\n8.3,\n   -1\n   -1\n   403\n");
        bool elements = false;
        Block(
            tets, [out](int id, double x, double y, double z) {
                std::fprintf(out, "%d,0,0,1,46,0,0,0,0,0,0,%.6g,%.6g,%.6g,0,\n", id, x, y, z);
            },
            [out, &elements](long long id, int property, const int* q) {
                if (!elements)
                    std::fprintf(out, "   -1\n   -1\n   404\n");
                elements = true;
                // topology 6 (tetrahedron): the fourth corner stands in the fifth place
                std::fprintf(out, "%lld,124,%d,25,6,1,0,0,0,0,0,0,0,\n%d,%d,%d,0,%d,0,0,0,0,0,\n0,0,0,0,0,0,0,0,0,0,\n"
                                  "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,\n",
                             id, property, q[0], q[1], q[2], q[3]);
            });
        std::fprintf(out, "   -1\n");
    } else if (format == mesh::MFF_VINTA) {
        std::fprintf(out, "generated tetrahedral block%53s\n%8lld%8lld\n", "", BlockNodes(tets), BlockTets(tets));
        Block(
            tets, [out](int id, double x, double y, double z) { std::fprintf(out, "%8d%13.5e%13.5e%13.5e\n", id, x, y, z); },
            [out](long long id, int property, const int* q) {
                std::fprintf(out, "%8lld%8d%8d\n%8d%8d%8d%8d\n", id, 3040, property, q[0], q[1], q[2], q[3]);
            });
    } else {
        std::fprintf(out, "* generated tetrahedral block\nGRID    (I8,3E14.5)\n");
        bool elements = false;
        Block(
            tets, [out](int id, double x, double y, double z) { std::fprintf(out, "%8d%14.5e%14.5e%14.5e\n", id, x, y, z); },
            [out, &elements](long long id, int property, const int* q) {
                if (!elements)
                    std::fprintf(out, "%8d\nCONC    (8I8)\n", -1);
                elements = true;
                std::fprintf(out, "%8lld%8d%8d%8d%8d%8d%8d\n", id, 304, property, q[0], q[1], q[2], q[3]);
            });
        std::fprintf(out, "%8d\n", -1);
    }
    return std::fflush(out) == 0 && !std::ferror(out);
}

// One pass over the file's lines with the readers' own line reader.
double BareLinePass(const std::string& path, long long& lines) {
    File f(std::fopen(path.c_str(), "r"));
    lines = 0;
    if (!f)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    parsers::CFreeFormat reader;
    reader.Attach(f.get());
    while (reader.ReadLine())
        ++lines;
    return Seconds(start);
}

// Seconds gmsh takes to read the file, started with an argument vector; negative when it is not
// installed or fails.
double GmshSeconds(const std::string& path) {
    if (::access("/usr/bin/gmsh", X_OK) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string file = path;
    char gmsh[] = "/usr/bin/gmsh", save[] = "-save", formatFlag[] = "-format", msh[] = "msh22", o[] = "-o",
         null[] = "/dev/null";
    char* args[] = {gmsh, file.data(), save, formatFlag, msh, o, null, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, gmsh, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Seconds(start);
}

int Run(int format, const std::string& path) {
    long long lines = 0;
    BareLinePass(path, lines); // warms the file cache for both measurements
    double linesSeconds = BareLinePass(path, lines);

    auto mesh = std::make_unique<mesh::CMeshData>();
    const long long before = StatusBytes("VmRSS:");
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    const int ok = parsers::LoadMeshFile(*mesh, format, path, nullptr, true);
    const double loadSeconds = Seconds(start);
    const long long peak = StatusBytes("VmHWM:");
    if (!ok)
        return 1;
    linesSeconds = std::min(linesSeconds, BareLinePass(path, lines));

    const long long elements = static_cast<long long>(mesh->m_volumeCount) + mesh->m_surfaceCount + mesh->m_edgeCount;
    std::printf("nodes=%d volume_elements=%d surface_elements=%d edge_elements=%d free_faces=%d free_edges=%d "
                "bbox=%g,%g,%g,%g,%g,%g load_s=%.3f lines_s=%.3f ratio=%.2f peak_bytes_per_element=%.1f",
                mesh->m_nodeCount, mesh->m_volumeCount, mesh->m_surfaceCount, mesh->m_edgeCount,
                mesh->m_freeSurfaceCount, mesh->m_freeEdgeCount, mesh->m_minX, mesh->m_minY, mesh->m_minZ,
                mesh->m_maxX, mesh->m_maxY, mesh->m_maxZ, loadSeconds, linesSeconds,
                linesSeconds > 0 ? loadSeconds / linesSeconds : 0.0,
                elements > 0 ? static_cast<double>(std::max(0LL, peak - before)) / static_cast<double>(elements) : 0.0);
    // gmsh reads neither the NUBRA, the FEMAP neutral nor the VINTA layout
    if (format == mesh::MFF_IDEAS || format == mesh::MFF_NASTRAN) {
        const double gmshSeconds = GmshSeconds(path);
        if (gmshSeconds >= 0)
            std::printf(" gmsh_s=%.3f gmsh_ratio=%.2f", gmshSeconds, loadSeconds > 0 ? gmshSeconds / loadSeconds : 0.0);
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CStderrMessages messages;
    platform::Services services;
    services.messages = &messages;
    CTimingProgress timing;
    services.progress = &timing;
    platform::Install(services);

    if (argc >= 4 && std::strcmp(argv[1], "--write") == 0) {
        const long long tets = argc == 6 && std::strcmp(argv[4], "--tets") == 0 ? std::atoll(argv[5]) : 1500000;
        if (Generate(argv[3], tets, std::atoi(argv[2])))
            return 0;
        std::fprintf(stderr, "Couldn't write %s\n", argv[3]);
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--tets") != 0)
        return Run(std::atoi(argv[1]), argv[2]);

    long long tets = 1500000;
    if (argc == 3)
        tets = std::atoll(argv[2]);
    else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--tets N] | FORMAT FILE | --write FORMAT FILE [--tets N]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tolv_meshbench_" + std::to_string(::getpid()) + ".nbl");
    if (!Generate(path, tets)) {
        std::fprintf(stderr, "Couldn't write %s\n", path.c_str());
        std::filesystem::remove(path);
        return 1;
    }
    const int rc = Run(mesh::MFF_NUBRA, path.string());
    std::filesystem::remove(path);
    return rc;
}
