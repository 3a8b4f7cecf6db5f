// Post read benchmark: reading NUBRA post files of 1,000,000 nodes by 20 steps against one bare
// pass over the same file's lines, and the memory the read
// keeps against the size of the values themselves. Two files: one value a node, and four values
// a node as the stand-in solver writes them. Ends with one line of key=value pairs:
//   nodes= steps= lines_s= read_s= ratio= peak_ratio= lines4_s= read4_s= ratio4= peak4_ratio=
//   block_lines4_s= block_ratio4=
// lines_s is the bare line pass (every data line into a string); block_lines4_s the same pass
// through the block line reader the post reader uses: a floor that no read comes near here, where
// the values alone (320 MB of fresh memory for the four-value file) take longer to touch.
// Usage: post_read [nodes] [steps]   (defaults 1000000 20)
#include "BenchMemory.h"
#include "common/BlockLineReader.h"
#include "common/LineFunctions.h"
#include "platform/Platform.h"
#include "results/NUBRAPostReader.h"
#include "results/PostData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Two materials split at the middle node, as a real mesh has them: the read widens their ranges.
class HalfAndHalf : public postProcessor::IPostMeshProperties {
public:
    explicit HalfAndHalf(int nodes) : m_nodes(nodes) {}
    int PropertyCount() const override { return 2; }
    int PropertyId(int position) const override { return position + 1; }
    bool PropertyVisible(int) const override { return true; }
    int ElementPropertyId(int) const override { return -1; }
    std::span<const int> NodePropertyIds(int nodeId) const override {
        return std::span<const int>(nodeId <= m_nodes / 2 ? &m_ids[0] : &m_ids[1], 1);
    }

private:
    int m_nodes;
    int m_ids[2] = {1, 2};
};

// "%14.6e" without printf's cost: the file is 1.4 GB.
void PutReal(std::string& out, double v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 6);
    const std::size_t n = static_cast<std::size_t>(end - text);
    out.append(n < 14 ? 14 - n : 0, ' ');
    out.append(text, n);
}

// One value a node ("STRE" of the magnetic kind).
bool WriteOneValue(const std::filesystem::path& path, int nodes, int steps) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    for (int s = 1; s <= steps; ++s) {
        std::fprintf(f, "STEP\n%5d %14.6e step %d\nSTRE\n", s, 0.001 * s, s);
        for (int id = 1; id <= nodes; ++id)
            std::fprintf(f, "%8d %13.6e\n", id, 1.0e-3 * ((id * 7 + s) % 1000));
        std::fprintf(f, "      -1\n");
    }
    return std::fclose(f) == 0;
}

// Four values a node, in the stand-in solver's layout: a field that turns with the step, and its size.
bool WriteFourValues(const std::filesystem::path& path, int nodes, int steps) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "* %s written by the stand-in solver\n", path.filename().c_str());
    std::string out;
    for (int s = 1; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        std::fprintf(f, "STEP\n%5d %14.6e  step %d\nSTRE\n", s, t * 0.02, s);
        const double w = 2.0 * M_PI * t, c = std::cos(w), sn = std::sin(w);
        for (int id = 1; id <= nodes; ++id) {
            const double x = (id % 100) * 0.01, y = (id / 100 % 100) * 0.01, z = (id / 10000) * 0.01;
            const double v[3] = {c * (1.0 + 10.0 * y) + 5.0 * z, sn * (1.0 + 10.0 * x) - 5.0 * z,
                                 0.5 + 20.0 * x * y * c};
            char idText[16];
            std::snprintf(idText, sizeof idText, "%8d", id);
            out += idText;
            for (double value : v) {
                out += ' ';
                PutReal(out, value);
            }
            out += ' ';
            PutReal(out, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
            out += '\n';
            if (out.size() > (1u << 20)) {
                std::fwrite(out.data(), 1, out.size(), f);
                out.clear();
            }
        }
        std::fwrite(out.data(), 1, out.size(), f);
        out.clear();
        std::fprintf(f, "      -1\n");
    }
    return std::fclose(f) == 0;
}

// The bare line pass as this benchmark has always taken it: every data line read into a string.
double BareLinePass(const std::filesystem::path& path, long long& lines) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    lines = 0;
    if (!f)
        return 0;
    const double seconds = Seconds([&] {
        std::string line;
        while (ReadDataLine(f, line))
            ++lines;
    });
    std::fclose(f);
    return seconds;
}

// The same pass with the block line reader that the post reader now reads through: the floor.
double BlockLinePass(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return 0;
    long long lines = 0;
    const double seconds = Seconds([&] {
        CBlockLineReader reader(f);
        std::string_view line;
        while (reader.Next(line))
            if (line.empty() || line.front() != '*')
                ++lines;
    });
    std::fclose(f);
    return seconds;
}

struct Measure {
    double lines = 0, blockLines = 0, read = 0, peak = 0;
    long long lineCount = 0;
    bool ok = false;
};

Measure Run(const std::filesystem::path& path, const postProcessor::CPostMeshView& view, int valuesPerNode,
            int steps) {
    Measure m;
    BareLinePass(path, m.lineCount); // warms the file cache for both measurements
    m.lines = BareLinePass(path, m.lineCount);
    m.blockLines = BlockLinePass(path);
    {
        postProcessor::CPostData data;
        data.SetMesh(view);
        const long long before = StatusBytes("VmRSS:");
        ResetPeak();
        m.read = Seconds([&] {
            std::FILE* f = std::fopen(path.c_str(), "r");
            parsers::CNUBRAPostReader reader;
            m.ok = f && reader.ReadPostData(&data, f, path.string()) && data.m_componentCount == valuesPerNode * steps;
            if (f)
                std::fclose(f);
        });
        const long long peak = StatusBytes("VmHWM:");
        m.peak = static_cast<double>(std::max(0LL, peak - before)) / (4.0 * view.m_nodeCount * valuesPerNode * steps);
    }
    m.lines = std::min(m.lines, BareLinePass(path, m.lineCount));
    m.blockLines = std::min(m.blockLines, BlockLinePass(path));
    return m;
}

} // namespace

int main(int argc, char** argv) {
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 20;
    const auto dir = std::filesystem::temp_directory_path();
    const auto one = dir / ("tolv-bench-magnetic-" + std::to_string(::getpid()) + ".post");
    const auto four = dir / ("tolv-bench-four-" + std::to_string(::getpid()) + ".post");

    std::vector<int> positions(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i)
        positions[static_cast<std::size_t>(i)] = i;
    HalfAndHalf properties(nodes);
    postProcessor::CPostMeshView view;
    view.m_nodeCount = nodes;
    view.m_maxNodeId = nodes;
    view.m_nodePositions = positions;
    view.m_properties = &properties;

    Measure m1, m4;
    if (WriteOneValue(one, nodes, steps))
        m1 = Run(one, view, 1, steps);
    std::filesystem::remove(one);
    if (WriteFourValues(four, nodes, steps))
        m4 = Run(four, view, 4, steps);
    std::filesystem::remove(four);

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const auto& [m, what] : {std::pair{m1, "one value"}, std::pair{m4, "four values"}})
        std::printf("post read of %d nodes x %d steps, %s a node (%lld lines): %s, %.2f s; line pass %.2f s, block "
                    "line pass %.2f s\n",
                    nodes, steps, what, m.lineCount, m.ok ? "ok" : "FAILED", m.read, m.lines, m.blockLines);
    std::printf("nodes=%d steps=%d lines_s=%.3f read_s=%.3f ratio=%.2f peak_ratio=%.2f lines4_s=%.3f read4_s=%.3f "
                "ratio4=%.2f peak4_ratio=%.2f block_lines4_s=%.3f block_ratio4=%.2f\n",
                nodes, steps, m1.lines, m1.read, ratio(m1.read, m1.lines), m1.peak, m4.lines, m4.read,
                ratio(m4.read, m4.lines), m4.peak, m4.blockLines, ratio(m4.read, m4.blockLines));
    return m1.ok && m4.ok ? 0 : 1;
}
