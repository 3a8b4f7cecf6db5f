// Stand-in for the outside 2D triangle mesher: reads "run/data.txt" of its current folder and
// writes "run/mesh.msh" in the NUBRA layout, with the data file's nodes and, per surface, a
// fan of triangles (property = surface number) from the first node of its boundary list.
// Good enough for convex surfaces; exit code 1 when the data file cannot be read.

#include <cstdio>
#include <vector>

int main() {
    std::FILE* in = std::fopen("run/data.txt", "r");
    if (!in)
        return 1;
    int surfaces = 0, zero = 0;
    if (std::fscanf(in, "%d %d", &surfaces, &zero) != 2 || surfaces < 0)
        return 1;
    std::vector<int> counts(static_cast<std::size_t>(surfaces));
    for (int& c : counts)
        if (std::fscanf(in, "%d", &c) != 1 || c < 0)
            return 1;
    std::fscanf(in, "%d", &zero);
    std::vector<std::vector<int>> lists;
    for (int c : counts) {
        std::vector<int> list(static_cast<std::size_t>(c));
        for (int& node : list)
            if (std::fscanf(in, "%d", &node) != 1)
                return 1;
        lists.push_back(list);
    }
    int nodes = 0;
    if (std::fscanf(in, "%d %d", &nodes, &zero) != 2 || nodes < 0)
        return 1;
    std::vector<double> xy(2 * static_cast<std::size_t>(nodes));
    for (double& v : xy)
        if (std::fscanf(in, "%lf", &v) != 1)
            return 1;
    std::fclose(in);

    std::FILE* out = std::fopen("run/mesh.msh", "w");
    if (!out)
        return 1;
    std::fprintf(out, "* made by the stand-in mesher\nGRID\n");
    for (int i = 0; i < nodes; ++i)
        std::fprintf(out, "%8d %14.6e %14.6e %14.6e\n", i + 1, xy[2 * i], xy[2 * i + 1], 0.0);
    std::fprintf(out, "%8d\nCONC\n", -1);
    int element = 0;
    for (std::size_t s = 0; s < lists.size(); ++s)
        for (std::size_t k = 1; k + 1 < lists[s].size(); ++k)
            std::fprintf(out, "%8d%8d%8d%8d%8d%8d\n", ++element, 203, static_cast<int>(s) + 1, lists[s][0],
                         lists[s][k], lists[s][k + 1]);
    std::fprintf(out, "%8d\n", -1);
    std::printf("%d nodes, %d triangles\n", nodes, element);
    return std::fclose(out) == 0 ? 0 : 1;
}
