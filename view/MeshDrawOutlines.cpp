// The outline segments of the mesh drawing and what of them a frame can show. No GL here.
//
// Outlines are lines drawn under the faces, so a side that lies behind the mesh costs the
// renderer a line that no pixel shows. A face of a closed surface that turns away from the eye
// lies behind a face of the same surface that turns to it, and a face between two shown
// domains lies inside their volume; a side whose every face is such a face is left out of the
// frame. What makes a surface closed is found once, when the outlines are built: each of its
// sides is shared by exactly two of its faces running it in opposite directions, and its
// volume is not zero (its sign tells which way the faces turn out).

#include "view/MeshDraw.h"

#include "mesh/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>

namespace {

// A face within this of edge on (the sine of the angle between the line of sight and its
// plane, well above the rounding of the positions) is seen edge on: it shows no area, and its
// sides fall on the line its plane makes on the screen, which the sides around it draw.
constexpr double kEdgeOnSine = 1e-5;

// What a face shows of its sides.
enum : unsigned char { kHidden = 0, kEdgeOn = 1, kShown = 2 };

// Clip coordinates within this share of w from the near and far planes count as clipped.
constexpr double kClipMargin = 1e-3;

// A face of several triangles whose triangles' normals part by more than this (the cosine)
// is too bent for one plane to say where it turns.
constexpr double kFlatCosine = 0.9999;

} // namespace

// Outline segments, each side once per group (property, and faces apart from edge elements),
// in the order first met, with the faces beside each. A side is found again through a list per
// smaller node of the sides kept so far, which on a surface mesh holds a handful of entries.
class CMeshDraw::COutlineBuilder {
public:
    COutlineBuilder(std::vector<LineGroup>& groups, int nodeCount, int faceCount) : m_groups(groups) {
        m_groups.clear();
        m_head.assign(static_cast<size_t>(std::max(0, nodeCount)), -1);
        m_open.assign(static_cast<size_t>(faceCount), 0);
    }

    void Reserve(size_t sides) { m_kept.reserve(sides); }

    // a and b are valid node positions; face is -1 for an edge element. The first side of a
    // face also notes whether another group has that side: a face between two domains.
    void Add(int property, bool edgeElement, int a, int b, int face, bool firstSide) {
        const int group = Group(property, edgeElement);
        const int low = std::min(a, b), high = std::max(a, b);
        int found = -1;
        bool shared = false;
        for (int k = m_head[low]; k >= 0; k = m_kept[k].next) {
            if (m_kept[k].high != high)
                continue;
            if (m_kept[k].group == group)
                found = k;
            else
                shared = true;
            if (found >= 0 && (!firstSide || shared))
                break;
        }
        if (face >= 0) {
            if (shared && firstSide)
                m_twins.push_back(face);
            if (a == b)
                m_open[static_cast<size_t>(face)] = 1; // a side without length closes nothing
        }
        if (found >= 0) {
            // The side of a neighbouring face: the same pixels in the same colour.
            Meet(m_kept[static_cast<size_t>(found)], face, a < b);
            return;
        }
        m_kept.push_back({high, m_head[low], {face, -1}, group, 1, a < b, false});
        m_head[low] = static_cast<int>(m_kept.size()) - 1;
        std::vector<std::uint32_t>& index = m_groups[static_cast<size_t>(group)].index;
        index.push_back(static_cast<std::uint32_t>(a));
        index.push_back(static_cast<std::uint32_t>(b));
    }

    // The faces beside each segment, by group in the order of the segments.
    void SideFacesByGroup(std::vector<std::vector<SideFaces>>& sides) const {
        sides.assign(m_groups.size(), {});
        for (size_t g = 0; g < m_groups.size(); ++g) sides[g].reserve(m_groups[g].index.size() / 2);
        for (const Kept& k : m_kept) sides[static_cast<size_t>(k.group)].push_back({{k.face[0], k.face[1]}});
    }

    // The closed surface of each face, numbered from 0 (`count` of them): faces joined by sides
    // that two of them run in opposite directions, none of them on a side that is open, folded
    // or met by more than two faces, nor a surface element; -1 for the others.
    std::vector<int> Surfaces(const std::vector<Face>& faces, int& count) {
        const size_t n = faces.size();
        std::vector<int> parent(n);
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&](int f) {
            while (parent[static_cast<size_t>(f)] != f)
                f = parent[static_cast<size_t>(f)] = parent[static_cast<size_t>(parent[static_cast<size_t>(f)])];
            return f;
        };
        for (const Kept& k : m_kept) {
            if (k.face[0] < 0)
                continue;
            if (k.count == 2 && k.opposite) {
                const int a = root(k.face[0]), b = root(k.face[1]);
                if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
            } else {
                m_open[static_cast<size_t>(k.face[0])] = 1;
                if (k.face[1] >= 0) m_open[static_cast<size_t>(k.face[1])] = 1;
            }
        }
        // Roots come before their faces (a root is the smallest face of its set).
        std::vector<int> surface(n, -1);
        count = 0;
        for (size_t f = 0; f < n; ++f) {
            const int r = root(static_cast<int>(f));
            if (r == static_cast<int>(f))
                surface[f] = count++;
            else
                surface[f] = surface[static_cast<size_t>(r)];
        }
        std::vector<char> open(static_cast<size_t>(count), 0);
        for (size_t f = 0; f < n; ++f)
            if (m_open[f] || faces[f].kind != 0) open[static_cast<size_t>(surface[f])] = 1;
        for (size_t f = 0; f < n; ++f)
            if (open[static_cast<size_t>(surface[f])]) surface[f] = -1;
        return surface;
    }

    // Faces whose first side another group also has, in the order met.
    const std::vector<int>& Twins() const { return m_twins; }

    // The face of another property whose corners are those of face f (corner(f, k) of
    // count(f)), found through the groups that keep f's first side; -1 none.
    template <class Corner, class Count>
    int Partner(const std::vector<Face>& faces, int f, Corner&& corner, Count&& count) const {
        const int n = count(f);
        const int a = corner(f, 0), b = corner(f, 1);
        const int low = std::min(a, b), high = std::max(a, b);
        for (int k = m_head[low]; k >= 0; k = m_kept[k].next) {
            const Kept& kept = m_kept[k];
            const LineGroup& group = m_groups[static_cast<size_t>(kept.group)];
            if (kept.high != high || group.edgeElements || group.property == faces[static_cast<size_t>(f)].property)
                continue;
            for (int other : kept.face) {
                if (other < 0 || count(other) != n)
                    continue;
                bool same = true;
                for (int i = 0; i < n && same; ++i) {
                    const int c = corner(f, i);
                    bool found = false;
                    for (int j = 0; j < n && !found; ++j) found = corner(other, j) == c;
                    same = found;
                }
                if (same)
                    return other;
            }
        }
        return -1;
    }

private:
    struct Kept {
        int high;       // the larger node position of the side
        int next;       // the previous side kept at the same smaller node, -1 none
        int face[2];    // the first two faces on it, -1 none
        int group;
        int count;      // faces met on it, at most 3
        bool forward;   // the first face runs it from the smaller node
        bool opposite;  // two faces run it in opposite directions
    };

    void Meet(Kept& k, int face, bool forward) {
        if (face < 0)
            return;
        if (k.count == 1) {
            k.face[1] = face;
            k.opposite = forward != k.forward && face != k.face[0];
        } else {
            m_open[static_cast<size_t>(face)] = 1; // a third face: the faces beside it are open
            k.opposite = false;
        }
        k.count = std::min(k.count + 1, 3);
    }

    int Group(int property, bool edgeElement) {
        if (m_lastGroup >= 0 && m_lastProperty == property && m_lastEdge == edgeElement)
            return m_lastGroup;
        int group = -1;
        if (property >= 0 && property < kDirectProperties) {
            auto& slot = m_direct[static_cast<size_t>(property) * 2 + (edgeElement ? 1 : 0)];
            if (slot < 0) slot = NewGroup(property, edgeElement);
            group = slot;
        } else {
            for (size_t g = 0; g < m_groups.size() && group < 0; ++g)
                if (m_groups[g].property == property && m_groups[g].edgeElements == edgeElement)
                    group = static_cast<int>(g);
            if (group < 0) group = NewGroup(property, edgeElement);
        }
        m_lastProperty = property;
        m_lastEdge = edgeElement;
        m_lastGroup = group;
        return group;
    }

    int NewGroup(int property, bool edgeElement) {
        m_groups.push_back({property, edgeElement, {}});
        return static_cast<int>(m_groups.size()) - 1;
    }

    static constexpr int kDirectProperties = 1024;
    std::vector<LineGroup>& m_groups;
    std::vector<int> m_head; // per node position: the last side kept at it as the smaller node
    std::vector<Kept> m_kept;
    std::vector<char> m_open; // per face: on a side that closes no surface
    std::vector<int> m_twins;
    std::vector<int> m_direct = std::vector<int>(2 * kDirectProperties, -1);
    int m_lastProperty = 0, m_lastGroup = -1;
    bool m_lastEdge = false;
};

void CMeshDraw::CBackgroundJob::Start(const std::function<void()>& task) {
    Wait();
    m_queue->ended = false;
    m_queue->next = nullptr;
    Queue* queue = m_queue.get();
    auto run = [queue, task] {
        task();
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard<std::mutex> lock(queue->mutex);
                if (!queue->next) {
                    queue->ended = true;
                    return;
                }
                next.swap(queue->next);
            }
            next();
        }
    };
    try {
        m_thread = std::thread(run);
    } catch (const std::system_error&) {
        run(); // no thread to be had: on this one
    }
}

bool CMeshDraw::CBackgroundJob::Then(std::function<void()> next) {
    if (!m_thread.joinable())
        return false;
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    if (m_queue->ended)
        return false;
    m_queue->next = std::move(next);
    return true;
}

void CMeshDraw::BuildOutlines(const CMeshDrawInput& in) {
    const mesh::CMeshData& m = *in.mesh;
    const int nodeCount = m_nodeCount;
    const int edgeCount = std::min<int>(m.m_edgeCount, static_cast<int>(m.m_pEdges.size()));
    const int faceCount = static_cast<int>(m_faces.size());
    COutlineBuilder outlines(m_lineGroups, nodeCount, faceCount);
    size_t sides = static_cast<size_t>(edgeCount);
    for (const Face& f : m_faces) sides += static_cast<size_t>(f.vertexCount / 3 + 2);
    outlines.Reserve(sides);
    // The corners of a face come back from its fan: the first triangle's three, then the
    // last corner of each further triangle.
    auto corners = [&](int f) { return m_faces[static_cast<size_t>(f)].vertexCount / 3 + 2; };
    auto corner = [&](int f, int k) {
        const int* fan = &m_triNode[static_cast<size_t>(m_faces[static_cast<size_t>(f)].firstVertex)];
        return k < 3 ? fan[k] : fan[3 * (k - 2) + 2];
    };
    for (int f = 0; f < faceCount; ++f) {
        const int n = corners(f);
        const int property = m_faces[static_cast<size_t>(f)].property;
        for (int k = 0; k < n; ++k)
            outlines.Add(property, false, corner(f, k), corner(f, (k + 1) % n), f, k == 0);
    }
    auto validNode = [&](int p) { return p >= 0 && p < nodeCount; };
    for (int i = 0; i < edgeCount; ++i) {
        const mesh::CMeshElement& e = m.m_pEdges[i];
        if (e.m_pNodeList.size() < 2 || !validNode(e.m_pNodeList[0]) || !validNode(e.m_pNodeList[1]))
            continue;
        outlines.Add(e.m_propertyIndex, true, e.m_pNodeList[0], e.m_pNodeList[1], -1, false);
    }
    outlines.SideFacesByGroup(m_sideFaces);

    // Per face: its normal (the sum of its triangles', so a quadrilateral's too), the box, and
    // each closed surface's volume, taken about a point of the mesh so that little cancels.
    int surfaceCount = 0;
    m_faceSurface = outlines.Surfaces(m_faces, surfaceCount);
    std::vector<double> volume(static_cast<size_t>(surfaceCount), 0.0), parts(static_cast<size_t>(surfaceCount), 0.0);
    m_facePlane.assign(4 * static_cast<size_t>(faceCount), 0.f);
    float* box = m_outlineBox;
    std::fill(box, box + 6, 0.f);
    if (!m_triPos.empty())
        for (int a = 0; a < 3; ++a) box[a] = box[a + 3] = m_triPos[static_cast<size_t>(a)];
    const double origin[3] = {box[0], box[1], box[2]};
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = m_faces[static_cast<size_t>(f)];
        const float* pos = &m_triPos[3 * static_cast<size_t>(face.firstVertex)];
        for (int v = 0; v < face.vertexCount; ++v)
            for (int a = 0; a < 3; ++a) {
                box[a] = std::min(box[a], pos[3 * v + a]);
                box[a + 3] = std::max(box[a + 3], pos[3 * v + a]);
            }
        int& s = m_faceSurface[static_cast<size_t>(f)];
        if (s < 0)
            continue;
        double normal[3] = {0, 0, 0};
        bool flat = true;
        for (int t = 0; t < face.vertexCount / 3; ++t) {
            const float* q = pos + 9 * t;
            const double p0[3] = {q[0] - origin[0], q[1] - origin[1], q[2] - origin[2]};
            const double p1[3] = {q[3] - origin[0], q[4] - origin[1], q[5] - origin[2]};
            const double p2[3] = {q[6] - origin[0], q[7] - origin[1], q[8] - origin[2]};
            const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const double w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            if (t > 0) {
                // Against the triangles so far: the first is the face's own to compare with.
                const double dot = c[0] * normal[0] + c[1] * normal[1] + c[2] * normal[2];
                const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
                const double nn = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
                flat = flat && dot > 0 && dot * dot >= kFlatCosine * kFlatCosine * cc * nn;
            }
            for (int a = 0; a < 3; ++a) normal[a] += c[a];
            const double v = p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                             p0[2] * (p1[0] * p2[1] - p1[1] * p2[0]);
            volume[static_cast<size_t>(s)] += v;
            parts[static_cast<size_t>(s)] += std::abs(v);
        }
        float* plane = &m_facePlane[4 * static_cast<size_t>(f)];
        const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        if (!flat || !(length > 0.0)) {
            plane[0] = std::nanf(""); // no plane: its sides are always drawn
            continue;
        }
        double offset = 0.0;
        for (int a = 0; a < 3; ++a) {
            plane[a] = static_cast<float>(normal[a] / length);
            offset += static_cast<double>(plane[a]) * pos[a];
        }
        plane[3] = static_cast<float>(offset);
    }
    // Turned out of its volume; a surface whose volume is nothing beside its parts (flat, or
    // turned both ways) closes nothing.
    for (int f = 0; f < faceCount; ++f) {
        int& s = m_faceSurface[static_cast<size_t>(f)];
        if (s < 0)
            continue;
        const double v = volume[static_cast<size_t>(s)];
        if (!(std::abs(v) > 1e-6 * parts[static_cast<size_t>(s)])) {
            s = -1;
            continue;
        }
        if (v < 0)
            for (int a = 0; a < 4; ++a) m_facePlane[4 * static_cast<size_t>(f) + a] *= -1.f;
    }

    // Faces between two domains: the same corners in another group.
    m_facePartner.assign(static_cast<size_t>(faceCount), -1);
    for (int f : outlines.Twins()) {
        if (m_faceSurface[static_cast<size_t>(f)] < 0)
            continue;
        const int p = outlines.Partner(m_faces, f, corner, corners);
        if (p >= 0) {
            m_facePartner[static_cast<size_t>(f)] = p;
            m_facePartner[static_cast<size_t>(p)] = f;
        }
    }
}

void CMeshDraw::BuildFaceRoles() {
    const size_t n = m_faces.size();
    m_faceRole.assign(n, 0);
    m_faceRolesValid = true;
    if (m_faceSurface.size() != n || m_facePartner.size() != n || m_facePlane.size() != 4 * n)
        return;
    auto hides = [&](int f) { // a shown face of a closed surface, with a plane
        return f >= 0 && m_faces[static_cast<size_t>(f)].visible && m_faceSurface[static_cast<size_t>(f)] >= 0 &&
               !std::isnan(m_facePlane[4 * static_cast<size_t>(f)]);
    };
    for (size_t f = 0; f < n; ++f) {
        if (!hides(static_cast<int>(f)))
            continue;
        m_faceRole[f] = 1;
        // Between two shown domains, each turned out of its own: inside their volume.
        const int p = m_facePartner[f];
        if (hides(p)) {
            const float* a = &m_facePlane[4 * f];
            const float* b = &m_facePlane[4 * static_cast<size_t>(p)];
            if (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] < -0.99f)
                m_faceRole[f] = 2;
        }
    }
}

const CMeshDraw::SeenLines& CMeshDraw::LinesSeen(const CMeshDrawInput& in, const viewMath::Matrix4& clip,
                                                 bool facesHide) {
    m_outlineJob.Wait();
    return SeeLines(in, clip, facesHide);
}

const CMeshDraw::SeenLines& CMeshDraw::SeeLines(const CMeshDrawInput& in, const viewMath::Matrix4& clip,
                                                bool facesHide) {
    if (!m_faceRolesValid) {
        BuildFaceRoles();
        m_seenValid = false;
    }
    if (m_seenValid && m_seenHide == facesHide && m_seenClip == clip.m)
        return m_seen;
    m_seenValid = true;
    m_seenHide = facesHide;
    m_seenClip = clip.m;
    m_seen.vertexCount = 0;
    m_seen.runs.clear();
    if (!in.mesh || !m_outlinesValid)
        return m_seen;
    const mesh::CMeshData& m = *in.mesh;
    const bool displaced = !m_drawPos.empty();
    if (m_nodeCount > static_cast<int>(displaced ? m_drawPos.size() / 3 : m.m_pNodes.size()))
        return m_seen;

    // Culling holds only while the whole mesh lies between the near and far planes: the eye is
    // then outside every volume, and no face in front of a side is cut away.
    bool cull = facesHide && !m_faces.empty() && m_faceRole.size() == m_faces.size();
    for (int corner = 0; corner < 8 && cull; ++corner) {
        const viewMath::Vec4 c = clip * viewMath::Vec4{m_outlineBox[corner & 1 ? 3 : 0], m_outlineBox[corner & 2 ? 4 : 1],
                                                       m_outlineBox[corner & 4 ? 5 : 2], 1.0};
        cull = c.w > 0.0 && std::abs(c.z) < (1.0 - kClipMargin) * c.w;
    }
    std::vector<unsigned char>& front = m_faceFront;
    if (cull) {
        // The eye in model coordinates: the point (or, for a parallel projection, the
        // direction, w = 0) that the x, y and w rows of the matrix send to zero.
        auto minor = [&](int skip) {
            int c[3], k = 0;
            for (int i = 0; i < 4; ++i)
                if (i != skip) c[k++] = i;
            return clip(0, c[0]) * (clip(1, c[1]) * clip(3, c[2]) - clip(1, c[2]) * clip(3, c[1])) -
                   clip(0, c[1]) * (clip(1, c[0]) * clip(3, c[2]) - clip(1, c[2]) * clip(3, c[0])) +
                   clip(0, c[2]) * (clip(1, c[0]) * clip(3, c[1]) - clip(1, c[1]) * clip(3, c[0]));
        };
        double eye[4] = {minor(0), -minor(1), minor(2), -minor(3)};
        const double size = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
        const bool point = std::abs(eye[3]) > 1e-12 * size;
        if (point) {
            for (int a = 0; a < 3; ++a) eye[a] /= eye[3];
            eye[3] = 1.0;
        } else if (size > 0.0) {
            // Towards the eye the depth falls.
            const double depth = clip(2, 0) * eye[0] + clip(2, 1) * eye[1] + clip(2, 2) * eye[2];
            for (int a = 0; a < 3; ++a) eye[a] *= (depth > 0 ? -1.0 : 1.0) / size;
            eye[3] = 0.0;
        } else {
            cull = false;
        }
        if (cull) {
            front.resize(m_faces.size());
            for (size_t f = 0; f < m_faces.size(); ++f) {
                if (m_faceRole[f] != 1) {
                    front[f] = m_faceRole[f] == 0 ? kShown : kHidden;
                    continue;
                }
                const float* p = &m_facePlane[4 * f];
                const double toEye = p[0] * eye[0] + p[1] * eye[1] + p[2] * eye[2] - p[3] * eye[3];
                double tolerance = kEdgeOnSine; // times the distance to the eye, for a point
                if (point) {
                    const float* corner = &m_triPos[3 * static_cast<size_t>(m_faces[f].firstVertex)];
                    double d2 = 0.0;
                    for (int a = 0; a < 3; ++a) d2 += (eye[a] - corner[a]) * (eye[a] - corner[a]);
                    tolerance *= std::sqrt(d2);
                }
                front[f] = toEye > tolerance ? kShown : toEye < -tolerance ? kHidden : kEdgeOn;
            }
        }
    }

    const auto& props = m.m_properties;
    size_t total = 0;
    for (const LineGroup& g : m_lineGroups) total += g.index.size();
    if (m_seen.positions.size() < 3 * total)
        m_seen.positions.resize(3 * total);
    float* out = m_seen.positions.data();
    for (size_t g = 0; g < m_lineGroups.size(); ++g) {
        const LineGroup& group = m_lineGroups[g];
        if (group.property < 0 || group.property >= static_cast<int>(props.size()) ||
            !props[static_cast<size_t>(group.property)].m_visible || group.index.empty())
            continue;
        const SideFaces* faces = m_sideFaces[g].data();
        const std::uint32_t* index = group.index.data();
        const size_t segments = group.index.size() / 2;
        float* const start = out;
        for (size_t s = 0; s < segments; ++s) {
            if (cull && faces[s].face[0] >= 0 && faces[s].face[1] >= 0) {
                // Drawn beside a face that shows, and where a face seen edge on meets a hidden
                // one: the end of the line an edge-on plane makes.
                const int a = front[static_cast<size_t>(faces[s].face[0])];
                const int b = front[static_cast<size_t>(faces[s].face[1])];
                if (a != kShown && b != kShown && a + b != kEdgeOn)
                    continue;
            }
            for (int end = 0; end < 2; ++end) {
                const std::uint32_t p = index[2 * s + end];
                if (displaced) {
                    std::copy_n(&m_drawPos[3 * static_cast<size_t>(p)], 3, out);
                } else {
                    const mesh::CMeshNode& node = m.m_pNodes[p];
                    out[0] = node.m_x;
                    out[1] = node.m_y;
                    out[2] = node.m_z;
                }
                out += 3;
            }
        }
        const int first = static_cast<int>((start - m_seen.positions.data()) / 3);
        const int count = static_cast<int>((out - start) / 3);
        if (count > 0)
            m_seen.runs.push_back({static_cast<int>(g), first, count});
    }
    m_seen.vertexCount = static_cast<int>((out - m_seen.positions.data()) / 3);
    return m_seen;
}
