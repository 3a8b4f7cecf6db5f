// Reading a post file of 1,000,000 nodes by 20 steps against reading the same file's lines,
// and the memory the read keeps against the size of the values themselves.
// Usage: post_read [nodes] [steps]   (defaults 1000000 20)
#include "common/LineFunctions.h"
#include "results/NUBRAPostReader.h"
#include "results/PostData.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double Seconds(auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 20;
    const auto path = std::filesystem::temp_directory_path() / "tolv-bench-magnetic.post";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
            return 1;
        for (int s = 1; s <= steps; ++s) {
            std::fprintf(f, "STEP\n%5d %14.6e step %d\nSTRE\n", s, 0.001 * s, s);
            for (int id = 1; id <= nodes; ++id)
                std::fprintf(f, "%8d %13.6e\n", id, 1.0e-3 * ((id * 7 + s) % 1000));
            std::fprintf(f, "      -1\n");
        }
        std::fclose(f);
    }

    std::vector<int> positions(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i)
        positions[static_cast<std::size_t>(i)] = i;
    postProcessor::CPostMeshView view;
    view.m_nodeCount = nodes;
    view.m_maxNodeId = nodes;
    view.m_nodePositions = positions;

    long long lines = 0;
    const double lineTime = Seconds([&] {
        std::FILE* f = std::fopen(path.c_str(), "r");
        std::string line;
        while (ReadDataLine(f, line))
            ++lines;
        std::fclose(f);
    });

    postProcessor::CPostData data;
    data.SetMesh(view);
    const long before = PeakKiB();
    int ok = 0;
    const double readTime = Seconds([&] {
        std::FILE* f = std::fopen(path.c_str(), "r");
        parsers::CNUBRAPostReader reader;
        ok = reader.ReadPostData(&data, f, path.string());
        std::fclose(f);
    });
    const long after = PeakKiB();
    std::filesystem::remove(path);

    const double valueBytes = 4.0 * nodes * steps;
    std::printf("post read of %d nodes x %d steps (%lld lines): %s\n", nodes, steps, lines, ok ? "ok" : "FAILED");
    std::printf("read time / line time: %.2f (%.2f s / %.2f s; limit 5)\n", readTime / lineTime, readTime, lineTime);
    std::printf("peak memory added / values' size: %.2f (%.1f MB / %.1f MB; limit 1.5)\n",
                (after - before) * 1024.0 / valueBytes, (after - before) / 1024.0, valueBytes / 1048576.0);
    return ok ? 0 : 1;
}
