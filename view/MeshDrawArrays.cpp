// The arrays of the mesh drawing: geometry, colours, visibility and arrows. No GL here.

#include "view/MeshDraw.h"

#include "mesh/MeshData.h"
#include "results/PostData.h"
#include "view/ViewOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

constexpr float kUnknownGrey = 0.5f; // a value whose place is unknown shows grey

// The lowest byte is red, then green, then blue, and the bits above the low 24 are dropped.
// 0x0000FF gives {1, 0, 0} and 0xFF0000 gives {0, 0, 1}.
colourRamp::Rgb FromColorRef(mesh::COLORREF c) {
    return {static_cast<float>(c & 0xFF) / 255.f, static_cast<float>((c >> 8) & 0xFF) / 255.f,
            static_cast<float>((c >> 16) & 0xFF) / 255.f};
}

// The result depends on the order of the calls, because h is shifted into each step. Keys can be
// compared only when they mix the same values in the same sequence.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
// Hashes the bit pattern and not the number, so the smallest change of a float changes the input,
// and 0 and -0 count as different. The memcpy reads the bits without breaking the aliasing rules.
std::uint64_t MixF(std::uint64_t h, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, bits);
}
// Only the address enters the hash. Values changed in place behind the same pointer leave a key as
// it was, so such a change needs Invalidate to be seen.
std::uint64_t MixP(std::uint64_t h, const void* p) {
    return Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

// An index must be below both the declared count and the real size of the vector, since the two
// may disagree. A negative index is simply not valid, and the callers treat it as a component that
// was not chosen.
bool ValidComponent(const postProcessor::CPostData& post, int c) {
    return c >= 0 && c < post.m_componentCount && c < static_cast<int>(post.m_components.size());
}

} // namespace

// Accepts null, and the callers rely on that: a true result also tells them that post may be
// dereferenced.
bool CMeshDraw::ResultsLoaded(const postProcessor::CPostData* post) {
    return post && post->m_stepCount > 0;
}

// A fixed user range goes first, then the range of the visible materials, then the component's
// own. The component must be valid even for a user range, or the result is false and out stays
// untouched. A minimum of 10 and a maximum of 30 give a span of 20; the span is 0 for a constant
// field.
bool CMeshDraw::ContourRange(const postProcessor::CPostData& post, int c, colourRamp::Range& out) {
    if (!ValidComponent(post, c))
        return false;
    float minimum, maximum;
    if (post.m_userRange) {
        minimum = post.m_rangeMin;
        maximum = post.m_rangeMax;
    } else if (post.m_visibleMaterialRange) {
        minimum = post.GetVisibleMin(c);
        maximum = post.GetVisibleMax(c);
    } else {
        minimum = post.m_components[c].m_min;
        maximum = post.m_components[c].m_max;
    }
    out.minimum = minimum;
    out.span = maximum - minimum;
    return true;
}

// Unlike ContourRange, a user range is returned here without looking at the style or the
// component. Note the order of the results, max before min. Styles other than 1 and 2 have no
// legend and return false.
bool CMeshDraw::LegendRange(const postProcessor::CPostData& post, int style, float& max, float& min) {
    if (post.m_userRange) {
        max = post.m_rangeMax;
        min = post.m_rangeMin;
        return true;
    }
    auto componentMax = [&](int c) {
        return post.m_visibleMaterialRange ? post.GetVisibleMax(c) : post.m_components[c].m_max;
    };
    if (style == 1) {
        const int c = post.m_contourComponent;
        if (!ValidComponent(post, c))
            return false;
        max = componentMax(c);
        min = post.m_visibleMaterialRange ? post.GetVisibleMin(c) : post.m_components[c].m_min;
        return true;
    }
    // For vectors the legend runs from 0 to the largest maximum of the chosen components: maxima
    // of 3, 7 and 5 give 7 and 0. Components that are not valid are passed over. With none valid
    // the result is false, and max then holds only the start value.
    if (style == 2) {
        bool any = false;
        max = -1e30f;
        for (int c : {post.m_vectorComponentX, post.m_vectorComponentY, post.m_vectorComponentZ}) {
            if (!ValidComponent(post, c))
                continue;
            max = std::max(max, componentMax(c));
            any = true;
        }
        min = 0.f;
        return any;
    }
    return false;
}

// The wait comes first because a running outline job still works on this object. Dropping the
// flags frees nothing: the arrays stay until the next Prepare builds them again, whatever the keys
// say.
void CMeshDraw::Invalidate() {
    m_outlineJob.Wait();
    m_geometryValid = false;
    m_coloursValid = false;
    m_vectorsValid = false;
}

CMeshDraw::Rgba CMeshDraw::ToRgba(const colourRamp::Rgb& c, float alpha) const {
    auto byte = [](float v) {
        // Written as a negation so that NaN lands here too and becomes 0; converting NaN to an
        // integer would be undefined. In the normal case 0.5 gives 127.5, plus 0.5, so 128.
        if (!(v > 0.f)) return std::uint8_t{0};
        if (v >= 1.f) return std::uint8_t{255};
        // v * 255 rounded half up, exact in double as lround would give it
        return static_cast<std::uint8_t>(static_cast<double>(v * 255.f) + 0.5);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
}

// Looks among the components for codes 101, 102 and 103, the shifts along x, y and z, within the
// step of the leading component. An axis without a match stays -1, and with several matches the
// last one wins. Without results, or with a leading component that is not valid, all three are -1.
// The mesh must not be null once results are loaded.
void CMeshDraw::FindDisplacement(const CMeshDrawInput& in, int leading, int& dx, int& dy, int& dz) const {
    dx = dy = dz = -1;
    const postProcessor::CPostData* post = in.post;
    if (!ResultsLoaded(post) || !post->m_hasDisplacement || !ValidComponent(*post, leading))
        return;
    // The step comes from the component on display, so that the shape and the colours belong to
    // the same step.
    const int step = post->m_components[leading].m_stepNumber;
    const int n = std::min<int>(post->m_componentCount, static_cast<int>(post->m_components.size()));
    const int nodeCount = in.mesh->m_nodeCount;
    for (int i = 0; i < n; ++i) {
        const auto& c = post->m_components[i];
        // Only node values covering every node can move the nodes.
        if (c.m_stepNumber != step || c.m_location != 0 || c.m_valueCount < nodeCount)
            continue;
        if (c.m_code == 101) dx = i;
        else if (c.m_code == 102) dy = i;
        else if (c.m_code == 103) dz = i;
    }
}

// An empty m_drawPos is the sign for an undisplaced mesh, which the other methods test. Otherwise
// m_nodePos must already be filled, as BuildGeometry does just before the call.
void CMeshDraw::ApplyDisplacement(const CMeshDrawInput& in, int dx, int dy, int dz) {
    if (dx < 0 && dy < 0 && dz < 0) {
        m_drawPos.clear();
        return;
    }
    // Adding to a fresh copy keeps the plain positions in m_nodePos, so the shifts cannot pile up
    // over several builds. Coordinates are packed by three: the y shift of node 4 goes to element
    // 3 * 4 + 1 = 13. Nodes beyond the values keep their place.
    m_drawPos = m_nodePos;
    const int d[3] = {dx, dy, dz};
    const int n = static_cast<int>(m_nodePos.size() / 3);
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] < 0)
            continue;
        const auto& v = in.post->m_components[d[axis]].m_values;
        const int count = std::min<int>(n, static_cast<int>(v.size()));
        for (int p = 0; p < count; ++p) m_drawPos[3 * p + axis] += v[p];
    }
}

// Turns the elements into a plain triangle list: m_triNode, m_triEdge and m_triPos run in
// parallel, with one entry, or three floats, for each vertex. Each Face remembers its stretch of
// that list. A first pass finds the largest size, a second one fills it. What depends on the
// result is marked as stale, and Prepare brings it up to date.
void CMeshDraw::BuildGeometry(const CMeshDrawInput& in) {
    const mesh::CMeshData& m = *in.mesh;
    const int nodeCount = std::min<int>(m.m_nodeCount, static_cast<int>(m.m_pNodes.size()));
    // The arrays below are rewritten, so no outline job may still be at work on them.
    m_outlineJob.Wait();
    m_nodeCount = nodeCount;
    // The clearing is needed as well because BuildNodePositions takes an array of full size as
    // done. Another mesh with the same node count would otherwise keep the old coordinates.
    m_nodePos.clear(); // when a frame needs them (BuildNodePositions)
    int leading = -1;
    if (ResultsLoaded(in.post)) leading = in.post->m_contourComponent;
    int dx, dy, dz;
    FindDisplacement(in, leading, dx, dy, dz);
    if (dx >= 0 || dy >= 0 || dz >= 0)
        BuildNodePositions(in);
    ApplyDisplacement(in, dx, dy, dz);

    // A negative index turns into a huge unsigned number, so one comparison checks both ends.
    auto validNode = [&](int p) { return static_cast<unsigned>(p) < static_cast<unsigned>(nodeCount); };

    m_faces.clear();
    // Left empty, its size no longer fits m_triNode, which is how Prepare notices that normals are
    // missing.
    m_triNormal.clear(); // with Shading only (BuildNormals)
    m_lineGroups.clear(); // when a frame needs them (BuildOutlines)
    m_outlinesValid = false;
    m_seenValid = false;
    const int freeCount = std::min<int>(m.m_freeSurfaceCount, static_cast<int>(m.m_pFreeSurfaces.size()));
    const int surfCount = std::min<int>(m.m_surfaceCount, static_cast<int>(m.m_pSurfaces.size()));
    const int edgeCount = std::min<int>(m.m_edgeCount, static_cast<int>(m.m_pEdges.size()));
    // Edge elements count here although they give no faces. A mesh of edges alone therefore shows
    // only the nodes of its visible edges and not every node.
    m_hasElements = freeCount + surfCount + edgeCount > 0;

    // The faces: free surfaces, then surface elements.
    const int total = freeCount + surfCount;
    // One running index covers both lists: with 10 free surfaces, i = 12 is surface element 2.
    auto element = [&](int i) -> const mesh::CMeshElement& {
        return i < freeCount ? m.m_pFreeSurfaces[i] : m.m_pSurfaces[i - freeCount];
    };
    // The corner positions of the last element type met: a mesh's faces are of a type or two.
    int lastType = -1;
    // The pointer is kept from one call to the next, so the list behind it has to outlive this
    // build.
    const std::vector<int>* lastPositions = nullptr;
    auto cornerPositions = [&](int type) -> const std::vector<int>& {
        if (type != lastType) {
            lastType = type;
            lastPositions = &mesh::CornerPositions(type);
        }
        return *lastPositions;
    };
    // An empty position list means that the nodes themselves are the corners in order. Otherwise
    // the list picks the corners out: 3 positions for an element of 6 nodes give 3 corners. The
    // smaller count wins when the element has fewer nodes than positions.
    auto cornerCount = [&](const mesh::CMeshElement& e, const std::vector<int>& positions) {
        const int n = e.m_pNodeList.size();
        return positions.empty() ? n : std::min<int>(n, static_cast<int>(positions.size()));
    };

    // The arrays at their largest size at once, so that nothing moves while they fill; a face
    // left out only shortens them.
    size_t vertexBound = 0;
    // A polygon of n corners splits into n - 2 triangles, so a quadrilateral adds 3 * 2 = 6
    // vertices. Elements with fewer than 3 corners have no area and add nothing. The test must
    // match the one in the filling loop, or the raw pointers below would run past the end.
    for (int i = 0; i < total; ++i) {
        const mesh::CMeshElement& e = element(i);
        const int corners = cornerCount(e, cornerPositions(e.m_type));
        if (corners >= 3)
            vertexBound += 3 * static_cast<size_t>(corners - 2);
    }
    m_faces.reserve(static_cast<size_t>(total));
    m_triNode.resize(vertexBound);
    m_triEdge.resize(vertexBound);
    m_triPos.resize(3 * vertexBound);
    size_t written = 0;
    const bool displaced = !m_drawPos.empty();

    // Taken after the last growth of the vectors. A resize or push_back on them before the loop
    // has ended would leave these pointers dangling.
    int* const triNode = m_triNode.data();
    unsigned char* const triEdge = m_triEdge.data();
    float* const triPos = m_triPos.data();
    std::vector<int> cornerHeap;
    // The faces come in element order and their nodes do not: the loop would wait for each
    // node's position, so those of a face a few places ahead are asked for early.
    constexpr int kAhead = 8;
    // Looks at four nodes of a face at most. The check is needed even for a mere prefetch, because
    // the index expression itself must stay inside the vector.
    auto prefetchNodes = [&](const mesh::CMeshElement& e) {
        const int* list = e.m_pNodeList.data();
        const int n = std::min(e.m_pNodeList.size(), 4);
        for (int k = 0; k < n; ++k) {
            const int p = list[k];
            if (!validNode(p))
                continue;
            if (displaced)
                __builtin_prefetch(&m_drawPos[3 * static_cast<size_t>(p)]);
            else
                __builtin_prefetch(&m.m_pNodes[p]);
        }
    };
    for (int i = 0; i < total; ++i) {
        if (i + kAhead < total)
            prefetchNodes(element(i + kAhead));
        const mesh::CMeshElement& e = element(i);
        const std::vector<int>& positions = cornerPositions(e.m_type);
        const int corners = cornerCount(e, positions);
        if (corners < 3)
            continue;
        // Faces of up to 8 corners use the stack. Larger ones share one heap buffer that keeps its
        // capacity from face to face, so the loop seldom allocates.
        int cornerBuffer[8];
        int* corner = cornerBuffer;
        if (corners > 8) {
            cornerHeap.resize(static_cast<size_t>(corners));
            corner = cornerHeap.data();
        }
        const int* nodeList = e.m_pNodeList.data();
        // All corners are checked before anything is written, because the positions below are read
        // by these indices without another test.
        bool whole = true;
        for (int k = 0; k < corners; ++k) {
            corner[k] = positions.empty() ? nodeList[k] : nodeList[positions[k]];
            whole &= validNode(corner[k]);
        }
        if (!whole)
            continue; // a broken node list draws without that face
        const bool free = i < freeCount;
        // Skipped elements get no Face, so a place in m_faces is not an element index. The way
        // back to the element is kind with index, where index counts within its own list.
        Face& f = m_faces.emplace_back();
        f.kind = free ? 0 : 1;
        f.index = free ? i : i - freeCount;
        f.property = e.m_propertyIndex;
        f.elementId = e.m_elementId;
        f.firstVertex = static_cast<int>(written);
        // A fan over the corners draws the polygon as GL_POLYGON would for a convex face. The
        // edge flags mark the element's sides, so that lines (wireframe) leave out the fan's
        // inner diagonals: a flag belongs to the side that starts at its vertex.
        for (int k = 1; k + 1 < corners; ++k) {
            const int nodes[3] = {corner[0], corner[k], corner[k + 1]};
            // For a quadrilateral the first triangle is corners 0, 1, 2 with flags 1, 1, 0 and the
            // second is 0, 2, 3 with flags 0, 1, 1. The diagonal between corners 0 and 2 is thus
            // left out both times. A triangle has k = 1 only and all three flags set.
            const bool sides[3] = {k == 1, true, k + 2 == corners};
            for (int v = 0; v < 3; ++v) {
                const int p = nodes[v];
                triNode[written] = p;
                triEdge[written] = sides[v] ? 1 : 0;
                float* out = triPos + 3 * written;
                if (displaced) {
                    std::memcpy(out, &m_drawPos[3 * static_cast<size_t>(p)], 3 * sizeof(float));
                } else {
                    const mesh::CMeshNode& node = m.m_pNodes[p];
                    out[0] = node.m_x;
                    out[1] = node.m_y;
                    out[2] = node.m_z;
                }
                ++written;
            }
        }
        f.vertexCount = static_cast<int>(written) - f.firstVertex;
    }
    // Cuts off the room kept for faces that were left out. The sizes must be exact, since the
    // colours, the normals and the triangle count are all derived from them.
    m_triNode.resize(written);
    m_triEdge.resize(written);
    m_triPos.resize(3 * written);
    m_coloursValid = false;
    m_vectorsValid = false;
}

// Fills the undisplaced positions on demand, and a second call costs only the size check. Nothing
// is filled when the mesh now holds fewer nodes than at the last BuildGeometry, so callers go by
// the size of m_nodePos.
void CMeshDraw::BuildNodePositions(const CMeshDrawInput& in) {
    const mesh::CMeshData& m = *in.mesh;
    if (m_nodePos.size() == 3 * static_cast<size_t>(m_nodeCount) ||
        m_nodeCount > static_cast<int>(m.m_pNodes.size()))
        return;
    m_nodePos.resize(3 * static_cast<size_t>(m_nodeCount));
    for (int p = 0; p < m_nodeCount; ++p) {
        m_nodePos[3 * p] = m.m_pNodes[p].m_x;
        m_nodePos[3 * p + 1] = m.m_pNodes[p].m_y;
        m_nodePos[3 * p + 2] = m.m_pNodes[p].m_z;
    }
}

// Shading is flat: all vertices of a face get the same normal. A face without a stored normal
// keeps (0, 0, 1).
void CMeshDraw::BuildNormals(const CMeshDrawInput& in) {
    const mesh::CMeshData& m = *in.mesh;
    m_triNormal.assign(3 * m_triNode.size(), 0.f);
    const int normalCount = static_cast<int>(m.m_pNormals.size());
    for (const Face& f : m_faces) {
        // Free surfaces first, then the surface elements.
        const int n = f.kind == 0 ? f.index : m.m_freeSurfaceCount + f.index;
        float normal[3] = {0.f, 0.f, 1.f};
        if (n >= 0 && n < normalCount)
            for (int a = 0; a < 3; ++a) normal[a] = m.m_pNormals[n][a];
        for (int v = 0; v < f.vertexCount; ++v)
            std::memcpy(&m_triNormal[3 * static_cast<size_t>(f.firstVertex + v)], normal, sizeof normal);
    }
}

// A fingerprint of what BuildColours reads apart from the geometry. A new input to the colours or
// the visibility has to be mixed in here too, or a change of it would not show. The geometry may
// stay out because BuildGeometry drops m_coloursValid itself.
std::uint64_t CMeshDraw::ColourKey(const CMeshDrawInput& in) const {
    const CViewOptions& o = *in.options;
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, static_cast<std::uint64_t>(in.colourMap + 16));
    // The alpha is baked into each vertex colour, so a new transparency means new colours.
    h = MixF(h, o.m_transparency);
    h = Mix(h, static_cast<std::uint64_t>(o.m_discreteColours));
    h = Mix(h, static_cast<std::uint64_t>(o.m_resultStyle + 8));
    h = Mix(h, static_cast<std::uint64_t>(o.m_showElements));
    // Visibility belongs to the key because BuildColours also runs BuildVisibility: hiding a
    // material takes this path.
    for (const auto& p : in.mesh->m_properties) {
        h = Mix(h, p.m_colour);
        h = Mix(h, static_cast<std::uint64_t>(p.m_visible));
    }
    const postProcessor::CPostData* post = in.post;
    h = MixP(h, post);
    if (ResultsLoaded(post)) {
        h = MixP(h, post->m_components.data());
        h = Mix(h, static_cast<std::uint64_t>(post->m_componentCount));
        h = Mix(h, static_cast<std::uint64_t>(post->m_contourComponent + 1));
        h = Mix(h, static_cast<std::uint64_t>(post->m_userRange));
        h = Mix(h, static_cast<std::uint64_t>(post->m_visibleMaterialRange));
        h = MixF(h, post->m_rangeMax);
        h = MixF(h, post->m_rangeMin);
    }
    return h;
}

// Sets the flag of each face and, if some are hidden, the list of vertices to draw. With
// everything visible the list stays empty and m_allVisible says to draw the whole array. A
// property index out of range counts as hidden.
void CMeshDraw::BuildVisibility(const CMeshDrawInput& in) {
    const auto& props = in.mesh->m_properties;
    auto visible = [&](int property) {
        return property >= 0 && property < static_cast<int>(props.size()) && props[property].m_visible;
    };
    m_allVisible = true;
    for (Face& f : m_faces) {
        f.visible = visible(f.property);
        m_allVisible = m_allVisible && f.visible;
    }
    m_visibleTriIndex.clear();
    if (!m_allVisible) {
        for (const Face& f : m_faces)
            if (f.visible)
                for (int v = 0; v < f.vertexCount; ++v)
                    m_visibleTriIndex.push_back(static_cast<std::uint32_t>(f.firstVertex + v));
    }
    m_visibleNodesValid = false;
    m_faceRolesValid = false; // what hides outlines follows what is shown
}

// Works on the elements and not on m_faces, because edges and nodes between the corners must count
// as well and neither appears in the triangles.
void CMeshDraw::BuildVisibleNodes(const CMeshDrawInput& in) {
    const auto& props = in.mesh->m_properties;
    auto visible = [&](int property) {
        return property >= 0 && property < static_cast<int>(props.size()) && props[property].m_visible;
    };
    // Nodes of visible elements, each once; every node when the mesh has no elements.
    m_visibleNodesValid = true;
    m_visibleNodes.clear();
    const int nodeCount = m_nodeCount;
    if (!m_hasElements) {
        m_visibleNodes.resize(static_cast<size_t>(nodeCount));
        for (int p = 0; p < nodeCount; ++p) m_visibleNodes[p] = static_cast<std::uint32_t>(p);
    } else {
        // One mark for each node makes shared nodes appear once and leaves the result in ascending
        // order.
        std::vector<char> used(static_cast<size_t>(nodeCount), 0);
        const mesh::CMeshData& m = *in.mesh;
        auto mark = [&](const mesh::CMeshElement& e) {
            if (!visible(e.m_propertyIndex)) return;
            for (int p : e.m_pNodeList)
                if (p >= 0 && p < nodeCount) used[p] = 1;
        };
        for (int i = 0; i < std::min<int>(m.m_freeSurfaceCount, static_cast<int>(m.m_pFreeSurfaces.size())); ++i)
            mark(m.m_pFreeSurfaces[i]);
        for (int i = 0; i < std::min<int>(m.m_surfaceCount, static_cast<int>(m.m_pSurfaces.size())); ++i)
            mark(m.m_pSurfaces[i]);
        for (int i = 0; i < std::min<int>(m.m_edgeCount, static_cast<int>(m.m_pEdges.size())); ++i)
            mark(m.m_pEdges[i]);
        for (int p = 0; p < nodeCount; ++p)
            if (used[p]) m_visibleNodes.push_back(static_cast<std::uint32_t>(p));
    }
}

// Writes one colour for each entry of m_triNode by one of three ways: by property, by node values,
// or by element values averaged at the nodes. Visibility is settled first, since the last branch
// overrides it.
void CMeshDraw::BuildColours(const CMeshDrawInput& in) {
    const mesh::CMeshData& m = *in.mesh;
    const CViewOptions& o = *in.options;
    const float alpha = o.m_transparency;
    const auto& props = m.m_properties;
    auto propertyColour = [&](int property, bool inverse) {
        if (property < 0 || property >= static_cast<int>(props.size())) return Rgba{};
        const mesh::COLORREF c = inverse ? 0xFFFFFFu - (props[property].m_colour & 0xFFFFFFu) : props[property].m_colour;
        return ToRgba(FromColorRef(c), alpha);
    };
    BuildVisibility(in);

    // Faces: the property colour, or the contour colours of the result.
    m_triColour.assign(m_triNode.size(), Rgba{});
    const postProcessor::CPostData* post = in.post;
    const int levels = o.m_discreteColours ? 20 : -1;
    colourRamp::Range range;
    // The order of the tests matters: ResultsLoaded guards the dereference, and ContourRange fills
    // range for rampColour as a side effect. If one of them fails, comp is null and the faces show
    // their property colours.
    const bool contour = ResultsLoaded(post) && o.m_resultStyle == 1 &&
                         ContourRange(*post, post->m_contourComponent, range);
    const postProcessor::CPostComponentData* comp = contour ? &post->m_components[post->m_contourComponent] : nullptr;
    const Rgba grey = ToRgba({kUnknownGrey, kUnknownGrey, kUnknownGrey}, alpha);
    auto rampColour = [&](float value) {
        return ToRgba(colourRamp::Colour(in.colourMap, colourRamp::Banded(range.Map(value), levels)), alpha);
    };


    if (!comp) {
        // Each property colour is converted once and then copied to the faces, instead of once for
        // each face.
        std::vector<Rgba> colours(props.size());
        for (size_t p = 0; p < props.size(); ++p) colours[p] = propertyColour(static_cast<int>(p), false);
        for (const Face& f : m_faces) {
            const Rgba c = f.property >= 0 && f.property < static_cast<int>(colours.size()) ? colours[f.property] : Rgba{};
            std::fill_n(m_triColour.begin() + f.firstVertex, f.vertexCount, c);
        }
    } else if (comp->m_location == 0) {
        const int count = std::min<int>(comp->m_valueCount, static_cast<int>(comp->m_values.size()));
        // A node's colour serves the neighbouring faces too: a small cache by node position
        // spares most of the ramp evaluations.
        constexpr std::uint32_t kSlots = 1u << 13;
        struct Slot {
            int node = -1;
            Rgba colour;
        };
        // Each node has a single slot, by its low 13 bits: nodes 3 and 8195 both use slot 3, and
        // the later one replaces the earlier. Comparing slot.node keeps one from showing the
        // other's colour, and the start value -1 matches no node.
        std::vector<Slot> cache(kSlots);
        for (size_t v = 0; v < m_triNode.size(); ++v) {
            const int p = m_triNode[v];
            // Nodes beyond the values get grey, so a result that covers part of the mesh still
            // draws.
            if (p < 0 || p >= count) {
                m_triColour[v] = grey;
                continue;
            }
            Slot& slot = cache[static_cast<std::uint32_t>(p) & (kSlots - 1)];
            if (slot.node != p) {
                slot.node = p;
                slot.colour = rampColour(comp->m_values[p]);
            }
            m_triColour[v] = slot.colour;
        }
    } else if (comp->m_location == 1) {
        // Nodal averages within one material domain and one face kind: the colour jumps
        // where two domains meet.
        const int count = std::min<int>(comp->m_valueCount, static_cast<int>(comp->m_values.size()));
        // Values are stored by element sequence, and the table from id to sequence starts at id 1:
        // id 7 reads entry 6. An id or sequence out of range means that the face has no value.
        auto faceValue = [&](const Face& f, float& value) {
            const long long id = f.elementId;
            if (id < 1 || id > static_cast<long long>(m.m_pElemSeqById.size())) return false;
            const int seq = m.m_pElemSeqById[id - 1];
            if (seq < 0 || seq >= count) return false;
            value = comp->m_values[seq];
            return true;
        };
        // The kind is 0 or 1, so twice the property plus the kind is unique: property 3 gives 6
        // for free surfaces and 7 for surface elements.
        std::unordered_map<long long, std::vector<int>> groups;
        for (int i = 0; i < static_cast<int>(m_faces.size()); ++i)
            groups[static_cast<long long>(m_faces[i].property) * 2 + m_faces[i].kind].push_back(i);
        const int nodeCount = m_nodeCount;
        // Shared by all groups to save allocations, so both must be all zero whenever a group
        // begins.
        std::vector<double> sum(static_cast<size_t>(nodeCount), 0.0);
        std::vector<int> n(static_cast<size_t>(nodeCount), 0);
        for (const auto& [key, faces] : groups) {
            (void)key;
            // Two faces of one group with 10 and 20 give their common node 15. A face of another
            // group with 40 at the same node keeps its 40, which makes the jump at the border.
            for (int fi : faces) {
                float value;
                if (!faceValue(m_faces[fi], value)) continue;
                const mesh::CMeshElement& e = m_faces[fi].kind == 0 ? m.m_pFreeSurfaces[m_faces[fi].index]
                                                                    : m.m_pSurfaces[m_faces[fi].index];
                for (int p : e.m_pNodeList)
                    if (p >= 0 && p < nodeCount) {
                        sum[p] += value;
                        ++n[p];
                    }
            }
            // Needs a loop of its own, because an average is right only after the whole group has
            // been added. The nodes need no range check here: BuildGeometry kept only faces with
            // valid corners.
            for (int fi : faces) {
                const Face& f = m_faces[fi];
                for (int v = 0; v < f.vertexCount; ++v) {
                    const int p = m_triNode[f.firstVertex + v];
                    m_triColour[f.firstVertex + v] = n[p] > 0 ? rampColour(static_cast<float>(sum[p] / n[p])) : grey;
                }
            }
            // Clears just the nodes this group has touched, so the cost follows the size of the
            // group and not the node count times the number of groups.
            for (int fi : faces) {
                const Face& f = m_faces[fi];
                const mesh::CMeshElement& e = f.kind == 0 ? m.m_pFreeSurfaces[f.index] : m.m_pSurfaces[f.index];
                for (int p : e.m_pNodeList)
                    if (p >= 0 && p < nodeCount) {
                        sum[p] = 0.0;
                        n[p] = 0;
                    }
            }
        }
    } else {
        for (Face& f : m_faces) f.visible = false; // a location the drawing does not know: no faces
        // Both steps belong together: with the flag off and the list empty, VisibleTriangleCount
        // gives 0.
        m_allVisible = false;
        m_visibleTriIndex.clear();
    }

}

// Builds each arrow as four line pieces along one vector, sorted into four arrays by w. Clearing
// comes before the early returns, so a call without vector results leaves no old arrows behind.
void CMeshDraw::BuildVectors(const CMeshDrawInput& in) {
    for (int w = 0; w < 4; ++w) {
        m_arrowPos[w].clear();
        m_arrowColour[w].clear();
    }
    m_arrowCount = 0;
    const postProcessor::CPostData* post = in.post;
    if (!ResultsLoaded(post) || in.options->m_resultStyle != 2)
        return;
    const int chosen[3] = {post->m_vectorComponentX, post->m_vectorComponentY, post->m_vectorComponentZ};
    float maxV = -1e30f, minV = 1e30f;
    int leading = -1, location = -1;
    bool any = false;
    for (int c : chosen) {
        if (!ValidComponent(*post, c)) continue;
        const float cmax = post->m_visibleMaterialRange ? post->GetVisibleMax(c) : post->m_components[c].m_max;
        const float cmin = post->m_visibleMaterialRange ? post->GetVisibleMin(c) : post->m_components[c].m_min;
        maxV = std::max(maxV, cmax);
        minV = std::min(minV, cmin);
        // The first valid component decides whether the arrows stand on nodes or on elements. A
        // chosen component with another location counts as 0 later on.
        if (leading < 0) {
            leading = c;
            location = post->m_components[c].m_location;
        }
        any = true;
    }
    if (!any) return;
    // The largest magnitude sets the scale, so negative values count in full: a range from -8 to 3
    // gives 8.
    const float M = post->m_userRange ? std::max(std::fabs(post->m_rangeMax), std::fabs(post->m_rangeMin))
                                      : std::max(std::fabs(maxV), std::fabs(minV));
    // A field of zeros has no scale and would divide by zero below. The negated form stops NaN as
    // well.
    if (!(M >= 1e-30f)) return;
    // Scales a value of size M to a length of viewScale * m_vectorScale / 5. With viewScale 10,
    // m_vectorScale 1 and M = 4, G is 0.5, and a value of 4 becomes 2 long.
    const double G = in.viewScale * post->m_vectorScale / 5.0 / M;
    const mesh::CMeshData& m = *in.mesh;
    BuildNodePositions(in);
    // Arrows start on the displaced mesh when there is one. Both arrays have the same layout and
    // size, so nodeCount from m_nodePos fits either.
    const std::vector<float>& pos = m_drawPos.empty() ? m_nodePos : m_drawPos;
    const int nodeCount = static_cast<int>(m_nodePos.size() / 3);
    const float alpha = in.options->m_transparency;
    const auto& props = m.m_properties;
    auto visible = [&](int property) {
        return property >= 0 && property < static_cast<int>(props.size()) && props[property].m_visible;
    };
    // Value of component c at index i, 0 for a component not chosen; false when unknown.
    auto value = [&](int c, int i, double& out) {
        out = 0.0;
        if (!ValidComponent(*post, c)) return true;
        const auto& comp = post->m_components[c];
        if (comp.m_location != location) return true;
        if (i < 0 || i >= std::min<int>(comp.m_valueCount, static_cast<int>(comp.m_values.size()))) return false;
        out = comp.m_values[i];
        return true;
    };
    auto arrow = [&](const double p[3], int valueIndex) {
        double v[3];
        // One unknown component drops the whole arrow, rather than drawing a wrong direction with
        // a 0 in its place.
        for (int a = 0; a < 3; ++a)
            if (!value(chosen[a], valueIndex, v[a])) return;
        for (double& x : v) x *= G;
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Dividing by G gives back the size of the result, and dividing by M makes it a share of
        // the scale: length 2 with G = 0.5 and M = 4 gives 1. Taken before the unit length is
        // applied, so arrows of equal length still differ in colour.
        const colourRamp::Rgb colour = colourRamp::Colour(in.colourMap, static_cast<float>((length / G - 0.0) / M));
        // The first two components are radial and tangential here and are turned into x and y at
        // the arrow's point. At (0, 5) c is 0 and s is 1, so a radial 1 points along y. On the
        // axis, where no direction exists, radial is taken as x. The turn keeps the length, so
        // length stays valid below.
        if (post->m_cylindrical) {
            const double r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
            const double c = r != 0.0 ? p[0] / r : 1.0, s = r != 0.0 ? p[1] / r : 0.0;
            const double vx = c * v[0] - s * v[1], vy = s * v[0] + c * v[1];
            v[0] = vx;
            v[1] = vy;
        }
        // All arrows get the length that a value of size M would have. A zero vector has no
        // direction and is left as it is, which also avoids dividing by zero.
        if (post->m_unitVectors && length > 0.0) {
            const double target = post->m_vectorScale / 5.0 * in.viewScale;
            for (double& x : v) x *= target / length;
        }
        const Rgba rgba = ToRgba(colour, alpha);
        // Start and end of each piece as fractions of the vector. For a length of 10 they are 7 to
        // 8, 8 to 8.6, 8.6 to 9.3, and the whole shaft from 0 to 10.
        const double segments[4][2] = {{0.7, 0.8}, {0.8, 0.86}, {0.86, 0.93}, {0.0, 1.0}};
        for (int w = 0; w < 4; ++w) {
            for (double t : {segments[w][0], segments[w][1]}) {
                for (int a = 0; a < 3; ++a) m_arrowPos[w].push_back(static_cast<float>(p[a] + t * v[a]));
                m_arrowColour[w].push_back(rgba);
            }
        }
        ++m_arrowCount;
    };
    auto forElements = [&](auto&& fn) {
        const int freeCount = std::min<int>(m.m_freeSurfaceCount, static_cast<int>(m.m_pFreeSurfaces.size()));
        const int surfCount = std::min<int>(m.m_surfaceCount, static_cast<int>(m.m_pSurfaces.size()));
        const int edgeCount = std::min<int>(m.m_edgeCount, static_cast<int>(m.m_pEdges.size()));
        for (int i = 0; i < freeCount; ++i) fn(m.m_pFreeSurfaces[i]);
        for (int i = 0; i < surfCount; ++i) fn(m.m_pSurfaces[i]);
        for (int i = 0; i < edgeCount; ++i) fn(m.m_pEdges[i]);
    };
    if (location == 1) {
        forElements([&](const mesh::CMeshElement& e) {
            // Without nodes there is no centre, and n would be 0 in the division below.
            if (!visible(e.m_propertyIndex) || e.m_pNodeList.empty()) return;
            double p[3] = {0, 0, 0};
            int n = 0;
            for (int node : e.m_pNodeList) {
                // A single bad node drops the element's arrow, since the mean of the others would
                // put it in the wrong place.
                if (node < 0 || node >= nodeCount) return;
                for (int a = 0; a < 3; ++a) p[a] += pos[3 * node + a];
                ++n;
            }
            for (double& x : p) x /= n;
            const long long id = e.m_elementId;
            if (id < 1 || id > static_cast<long long>(m.m_pElemSeqById.size())) return;
            arrow(p, m.m_pElemSeqById[id - 1]);
        });
    } else if (location == 0) {
        // Goes through elements to follow their visibility. A node shared by four visible elements
        // gets four equal arrows, and m_arrowCount counts all four.
        forElements([&](const mesh::CMeshElement& e) {
            if (!visible(e.m_propertyIndex)) return;
            for (int node : e.m_pNodeList) {
                if (node < 0 || node >= nodeCount) continue;
                const double p[3] = {pos[3 * node], pos[3 * node + 1], pos[3 * node + 2]};
                arrow(p, node);
            }
        });
    }
}

// Builds on ColourKey, because the arrows also depend on the colour map, the transparency, the
// visibility and the value range. Added are the inputs that only BuildVectors reads.
std::uint64_t CMeshDraw::VectorKey(const CMeshDrawInput& in) const {
    std::uint64_t h = ColourKey(in);
    h = MixF(h, static_cast<float>(in.viewScale));
    const postProcessor::CPostData* post = in.post;
    if (ResultsLoaded(post)) {
        for (int c : {post->m_vectorComponentX, post->m_vectorComponentY, post->m_vectorComponentZ})
            h = Mix(h, static_cast<std::uint64_t>(c + 2));
        h = MixF(h, post->m_vectorScale);
        // Two flags of 0 or 1 packed into one number from 0 to 3: unit length alone gives 2,
        // cylindrical alone gives 1.
        h = Mix(h, static_cast<std::uint64_t>(post->m_unitVectors * 2 + post->m_cylindrical));
    }
    return h;
}

// Brings the arrays up to date for a frame, rebuilding only what has changed. The order is fixed:
// geometry drops the colours, colours settle the visibility, and the nodes and arrows use both.
// Without a mesh or options the arrays stay as they were.
void CMeshDraw::Prepare(const CMeshDrawInput& in) {
    m_outlineJob.Wait();
    if (!in.mesh || !in.options)
        return;
    const mesh::CMeshData& m = *in.mesh;
    GeometryKey key;
    // Mesh data is recognised by addresses and counts only. Coordinates edited in place do not
    // change the key.
    key.mesh = &m;
    key.nodes = m.m_pNodes.data();
    key.freeSurfaces = m.m_pFreeSurfaces.data();
    key.surfaces = m.m_pSurfaces.data();
    key.edges = m.m_pEdges.data();
    key.nodeCount = m.m_nodeCount;
    key.freeSurfaceCount = m.m_freeSurfaceCount;
    key.surfaceCount = m.m_surfaceCount;
    key.edgeCount = m.m_edgeCount;
    // Results enter the key only if they can move nodes, so switching between results without
    // displacement keeps the geometry. With it, a contour component of another step brings other
    // displacement indices and so a rebuild.
    if (ResultsLoaded(in.post) && in.post->m_hasDisplacement) {
        key.post = in.post;
        key.components = in.post->m_components.data();
        key.componentCount = in.post->m_componentCount;
        FindDisplacement(in, in.post->m_contourComponent, key.dispX, key.dispY, key.dispZ);
    }
    if (!m_geometryValid || !(key == m_geometryKey)) {
        BuildGeometry(in);
        m_geometryKey = key;
        m_geometryValid = true;
    }
    if (in.options->m_shading && m_triNormal.size() != 3 * m_triNode.size())
        BuildNormals(in);
    const std::uint64_t colourKey = ColourKey(in);
    if (!m_coloursValid || colourKey != m_colourKey) {
        BuildColours(in);
        m_colourKey = colourKey;
        m_coloursValid = true;
        m_vectorsValid = false;
    }
    if (in.options->m_showEdges && !m_outlinesValid) {
        // Only the outline arrays are the job's: the flags are set here, before it starts.
        m_outlinesValid = true;
        m_faceRolesValid = false;
        m_seenValid = false;
        // The input is captured by copy because the job may outlive this call. What it points to
        // is not copied: the mesh, options and results must stay alive and unchanged until the
        // next Wait.
        m_outlineJob.Start([this, in] { BuildOutlines(in); });
    }
    // BuildVisibility drops this flag, so a change of visibility made above arrives here in the
    // same call.
    if (in.options->m_showNodes && !m_visibleNodesValid)
        BuildVisibleNodes(in);
    if (in.options->m_showNodes)
        BuildNodePositions(in);
    if (in.options->m_resultStyle == 2) {
        const std::uint64_t vectorKey = VectorKey(in);
        if (!m_vectorsValid || vectorKey != m_vectorKey) {
            BuildVectors(in);
            m_vectorKey = vectorKey;
            m_vectorsValid = true;
        }
    }
}

// Returns the colour of the first vertex, which stands for the whole face only when the faces are
// coloured by property. With contours it is the colour at the first corner. Valid after Prepare
// has built the colours.
CMeshDraw::Rgba CMeshDraw::FaceColour(int face) const {
    if (face < 0 || face >= static_cast<int>(m_faces.size()) || m_faces[face].vertexCount == 0) return {};
    return m_triColour[m_faces[face].firstVertex];
}

// Here nodePos is the node's index in the mesh, not its place within the face. The fan repeats
// corners, but a node has one colour within a face, so the first match is enough. A node that is
// no corner returns false and leaves out untouched.
bool CMeshDraw::FaceNodeColour(int face, int nodePos, Rgba& out) const {
    if (face < 0 || face >= static_cast<int>(m_faces.size())) return false;
    const Face& f = m_faces[face];
    for (int v = 0; v < f.vertexCount; ++v)
        if (m_triNode[f.firstVertex + v] == nodePos) {
            out = m_triColour[f.firstVertex + v];
            return true;
        }
    return false;
}

// Waits because the job fills m_lineGroups. Each line takes two indices, so 10 indices are 5
// lines.
int CMeshDraw::LineCount() const {
    m_outlineJob.Wait();
    size_t n = 0;
    for (const LineGroup& g : m_lineGroups) n += g.index.size() / 2;
    return static_cast<int>(n);
}

// Needs no wait, as the outline job has no part in these arrays. Hidden faces are left out through
// the index list, which is empty when everything is visible; hence the choice between the two
// sizes.
int CMeshDraw::VisibleTriangleCount() const {
    return static_cast<int>((m_allVisible ? m_triNode.size() : m_visibleTriIndex.size()) / 3);
}
