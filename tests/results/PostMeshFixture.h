#pragma once
// A small mesh numbering made in the test: node and element ids with gaps, properties
// with visibility flags, element and node property ids.

#include "results/PostData.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TestPostMesh : postProcessor::IPostMeshProperties {
    struct Property {
        int id;
        bool visible;
    };
    std::vector<Property> properties;
    std::map<int, int> elementProperty;           // element id -> property id
    std::map<int, std::vector<int>> nodeProperties; // node id -> property ids
    std::vector<int> nodePositions;                // id-1 -> position, -1 none
    std::vector<int> elementPositions;

    int PropertyCount() const override { return static_cast<int>(properties.size()); }
    int PropertyId(int p) const override { return properties[static_cast<std::size_t>(p)].id; }
    bool PropertyVisible(int p) const override { return properties[static_cast<std::size_t>(p)].visible; }
    int ElementPropertyId(int id) const override {
        auto it = elementProperty.find(id);
        return it == elementProperty.end() ? -1 : it->second;
    }
    std::span<const int> NodePropertyIds(int id) const override {
        auto it = nodeProperties.find(id);
        if (it == nodeProperties.end())
            return {};
        return it->second;
    }

    // Node ids 1..nodes (position id-1) and element ids 1..elements, unless set otherwise.
    static TestPostMesh Simple(int nodes, int elements) {
        TestPostMesh m;
        for (int i = 0; i < nodes; ++i)
            m.nodePositions.push_back(i);
        for (int i = 0; i < elements; ++i)
            m.elementPositions.push_back(i);
        return m;
    }

    // Nodes 1..4 at positions 0..3, node 5 missing, node 6 at position 4; elements 1..3;
    // materials 1 and 2.
    static TestPostMesh Gapped() {
        TestPostMesh m;
        m.nodePositions = {0, 1, 2, 3, -1, 4};
        m.elementPositions = {0, 1, 2};
        m.properties = {{1, true}, {2, true}};
        m.elementProperty = {{1, 1}, {2, 2}, {3, 2}};
        m.nodeProperties = {{1, {1}}, {2, {2, 1}}, {3, {2}}};
        return m;
    }

    postProcessor::CPostMeshView View() const {
        postProcessor::CPostMeshView v;
        int nodes = 0, elements = 0;
        for (int p : nodePositions)
            nodes += p >= 0;
        for (int p : elementPositions)
            elements += p >= 0;
        v.m_nodeCount = nodes;
        v.m_elementCount = elements;
        v.m_maxNodeId = static_cast<int>(nodePositions.size());
        v.m_maxElementId = static_cast<int>(elementPositions.size());
        v.m_nodePositions = nodePositions;
        v.m_elementPositions = elementPositions;
        v.m_properties = this;
        return v;
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

inline std::string ResultFixture(const std::string& name) { return std::string(TOLV_FIXTURES) + "/results/" + name; }
inline UniqueFile OpenRead(const std::string& path) { return UniqueFile(std::fopen(path.c_str(), "r")); }
