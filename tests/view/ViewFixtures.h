#pragma once
// Small meshes and results for the view tests.

#include "../mesh/MeshBuilder.h"

#include "results/PostData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace viewtest {

// Two unit quads side by side in the plane z = 0: element 1 (property 1) over x 0..1,
// element 2 (property 2) over x 1..2. Node positions 0-2 along y = 0, 3-5 along y = 1.
inline mesh::CMeshData TwoQuads() {
    mesh::CMeshData m = meshtest::Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                                        {{204, 1, {0, 1, 4, 3}}, {204, 2, {1, 2, 5, 4}}});
    m.PrepareNormals();
    m.ComputeBoundingBox();
    return m;
}

// Results with one step; components are added with AddValues.
inline postProcessor::CPostData OneStep() {
    postProcessor::CPostData post;
    post.AddStep({"Step 1", 1, 0.0});
    post.m_userRange = 0;
    post.m_visibleMaterialRange = 0;
    return post;
}

inline int AddValues(postProcessor::CPostData& post, int location, int code, const std::string& name,
                     const std::vector<float>& values) {
    postProcessor::CPostComponentData c;
    c.m_location = location;
    c.m_code = code;
    c.m_stepNumber = 1;
    c.m_name = name;
    c.m_values.assign(values.begin(), values.end());
    c.m_values.push_back(0.f);
    c.m_valueCount = static_cast<int>(values.size());
    c.m_max = -1e20f;
    c.m_min = 1e20f;
    for (float v : values) {
        c.m_max = std::max(c.m_max, v);
        c.m_min = std::min(c.m_min, v);
    }
    post.m_components.push_back(c);
    post.m_componentCount = static_cast<int>(post.m_components.size());
    return post.m_componentCount - 1;
}

} // namespace viewtest
