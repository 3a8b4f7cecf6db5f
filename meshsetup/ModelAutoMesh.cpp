/*
 * Holds the parameters of the block mesh, derives grid positions from them, and writes and reads
 * them as a text section. ComputeBlockGrid fills the grid vectors, counts and a copy of the
 * limits, so it has to run again after a change of limits, division counts or ratios. A positive
 * count divides a segment equally, a negative one takes that many entries from the shared ratio
 * list, and zero adds nothing. Writing and grid building walk that list from x to z and, within an
 * axis, from lower air to upper air, so the order of the ratios carries meaning.
 */
#include "meshsetup/ModelAutoMesh.h"

#include "mesh/MeshData.h"
#include "common/LineFunctions.h"
#include "common/SectionReading.h"

#include <cstdlib>
#include <sstream>

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {
const char* const kLimitTitles[3] = {
    "* X_AIR_LOWER * X_MAT_LOWER * X_MAT_UPPER * X_AIR_UPPER *\n",
    "* Y_AIR_LOWER * Y_MAT_LOWER * Y_MAT_UPPER * Y_AIR_UPPER *\n",
    "* Z_AIR_LOWER * Z_MAT_LOWER * Z_MAT_UPPER * Z_AIR_UPPER *\n",
};
const char* const kDivisionTitles[3] = {
    "* XDIV_AIR_LOWER * XDIV_MAT * XDIV_AIR_UPPER *\n",
    "* YDIV_AIR_LOWER * YDIV_MAT * YDIV_AIR_UPPER *\n",
    "* ZDIV_AIR_LOWER * ZDIV_MAT * ZDIV_AIR_UPPER *\n",
};
} // namespace

CModelAutoMesh::CModelAutoMesh() { Reset(); }

void CModelAutoMesh::Reset() {
    m_ratios.clear();
    m_elementType = 0;
    for (auto& axis : m_limits)
        axis = {0.0, 0.0, 0.1, 0.2};
    for (auto& axis : m_divisions)
        axis = {0, 3, 3};
    m_showInMeshView = 1;
    m_gridX.clear();
    m_gridY.clear();
    m_gridZ.clear();
    m_gridCount = {0, 0, 0};
    // With these defaults an axis gets six positions: none for the lower air, then 0, 0.0333 and
    // 0.0667 in the material and 0.1, 0.1333 and 0.1667 in the upper air.
    ComputeBlockGrid();
}

// Counts 4, -3 and 2 on an axis add 3, since only negative counts draw on the ratio list. Widening
// before the subtraction keeps the negation of the lowest int from overflowing.
int CModelAutoMesh::RatiosNeeded() const {
    long long sum = 0;
    for (const auto& axis : m_divisions)
        for (int n : axis)
            if (n < 0)
                sum -= static_cast<long long>(n);
    return static_cast<int>(sum);
}

void CModelAutoMesh::ComputeBlockGrid() {
    // The preview draws from this copy, so edited limits show only once the grid has been computed
    // again.
    m_gridLimits = m_limits;
    size_t ratio = 0;
    // A first pass sums the ratios of each segment, because the share of one division is known
    // only when the whole sum is. The second pass then starts again at the head of the list.
    std::array<std::array<double, 3>, 3> weight{};
    for (int a = 0; a < 3; ++a) {
        for (int s = 0; s < 3; ++s) {
            const int n = m_divisions[a][s];
            if (n > 0) {
                weight[a][s] = n;
            } else if (n < 0) {
                double w = 0.0;
                for (int k = 0; k < -n; ++k)
                    w += Ratio(ratio++);
                weight[a][s] = w;
            }
        }
    }
    ratio = 0;
    for (int a = 0; a < 3; ++a) {
        std::vector<double>& grid = MutableGrid(a);
        grid.clear();
        int count = 0;
        for (int s = 0; s < 3; ++s)
            count += std::abs(m_divisions[a][s]);
        grid.reserve(static_cast<size_t>(count));
        for (int s = 0; s < 3; ++s) {
            const int n = m_divisions[a][s];
            const double l0 = m_limits[a][s], l1 = m_limits[a][s + 1];
            const double w = weight[a][s];
            if (n > 0) {
                // Only the start of each division is stored. A segment's upper limit therefore
                // appears as the first position of the next divided segment, and the last limit of
                // the axis is not in the grid.
                for (int m = 0; m < n; ++m)
                    grid.push_back(l0 + (l1 - l0) * m / w);
            } else if (n < 0) {
                // Count -3 between 0 and 4 with ratios 1, 2, 1 gives a weight of 4 and the
                // positions 0, 1 and 3.
                double pos = l0;
                grid.push_back(pos);
                for (int m = 1; m < -n; ++m) {
                    pos += w != 0.0 ? (l1 - l0) * Ratio(ratio++) / w : 0.0;
                    grid.push_back(pos);
                }
                ++ratio; // the last division, which ends at the upper limit
            }
        }
        m_gridCount[a] = count;
    }
}

int CModelAutoMesh::WriteAutoMesh(std::FILE* file) const {
    std::fputs("* AUTOMATIC MESH GENERATOR *\n", file);
    std::fputs("* ELEMENT_TYPE *\n", file);
    std::fprintf(file, "%3d\n", m_elementType);
    for (int a = 0; a < 3; ++a) {
        std::fputs(kLimitTitles[a], file);
        std::fprintf(file, "%14.8g %14.8g %14.8g %14.8g\n", m_limits[a][0], m_limits[a][1], m_limits[a][2],
                     m_limits[a][3]);
    }
    for (int a = 0; a < 3; ++a) {
        std::fputs(kDivisionTitles[a], file);
        for (int s = 0; s < 3; ++s)
            std::fprintf(file, "%5d ", m_divisions[a][s]);
        std::fputs("\n", file);
    }
    // A ratio list shorter than the counts ask for is padded with 1, so that the
    // file always holds as many ratios as its reader expects.
    size_t ratio = 0;
    for (int a = 0; a < 3; ++a) {
        for (int s = 0; s < 3; ++s) {
            const int n = m_divisions[a][s];
            if (n >= 0)
                continue;
            std::fputs("* DIVISION RATIO *\n", file);
            for (int k = 0; k < -n; ++k)
                std::fprintf(file, "%14.8g ", Ratio(ratio++));
            std::fputs("\n", file);
        }
    }
    return std::ferror(file) ? 0 : 1;
}

int CModelAutoMesh::ReadAutoMesh(std::FILE* file) {
    try {
        // Everything is read into a copy that replaces this object only after the whole section
        // has parsed. The copy also carries over m_showInMeshView, which the section does not
        // hold.
        CModelAutoMesh read(*this);
        std::string line = NeedLine(file, "* AUTO MESH *");
        if (ScanLine(line.c_str(), "%d", &read.m_elementType) < 1)
            throw SectionError{"* AUTO MESH *"};
        for (int a = 0; a < 3; ++a) {
            line = NeedLine(file, "* AUTO MESH : GEOM *");
            auto& l = read.m_limits[a];
            if (ScanLine(line.c_str(), "%lf %lf %lf %lf", &l[0], &l[1], &l[2], &l[3]) < 4)
                throw SectionError{"* AUTO MESH : GEOM *"};
        }
        for (int a = 0; a < 3; ++a) {
            line = NeedLine(file, "* AUTO MESH : DIVISIONS *");
            auto& d = read.m_divisions[a];
            if (ScanLine(line.c_str(), "%d %d %d", &d[0], &d[1], &d[2]) < 3)
                throw SectionError{"* AUTO MESH : DIVISIONS *"};
            // The bound also limits the ratio list: nine counts of -10000 ask for 90000 values,
            // well within an int.
            for (int n : d)
                if (n < -kMaxDivisions || n > kMaxDivisions)
                    throw SectionError{"* AUTO MESH : DIVISIONS *"};
        }
        const int needed = read.RatiosNeeded();
        read.m_ratios.clear();
        // The ratios run over lines as the solver reads them; what the last line holds after
        // them is passed over, and said (a ratio too many, or a line doubled).
        TokenCursor cursor;
        for (int k = 0; k < needed; ++k) {
            const std::optional<double> value = NextListReal(file, cursor);
            if (!value)
                throw SectionError{"* AUTO MESH : RATIO *"};
            read.m_ratios.push_back(*value);
        }
        std::string left, token;
        while (needed > 0 && cursor.Next(token))
            left += (left.empty() ? "" : " ") + token;
        if (!left.empty())
            sectionio::Told(left, "passed over: after the " + std::to_string(needed) + " division ratios");
        read.ComputeBlockGrid();
        *this = std::move(read);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}

void CModelAutoMesh::RegisterBlockProperties(mesh::CMeshData& mesh) {
    mesh.FindOrAddProperty(1, 3);
    // The result is a position in the property list, not the id 2, so it can index m_properties
    // directly.
    const int air = mesh.FindOrAddProperty(2, 3);
    // The air entry itself, wherever the list already held other properties.
    mesh.m_properties[static_cast<size_t>(air)].m_visible = 1;
}
