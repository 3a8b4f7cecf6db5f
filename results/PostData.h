#pragma once
// results/: the result readers and their data, output requests, spectra and exports;
// results/gui/ the result pages.
//
// Results of the per-quantity post files: steps, components (one value per node or
// element position), value ranges overall and per mesh property, and the render choice
// that the render page writes and the 3D view reads.

#include "mesh/MeshAllocator.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace postProcessor {

// What the post data needs of the mesh's property list. The document hands in an
// adapter over the current mesh; tests hand in tables of their own.
class IPostMeshProperties {
public:
    virtual ~IPostMeshProperties() = default;
    virtual int PropertyCount() const = 0;
    virtual int PropertyId(int position) const = 0;
    virtual bool PropertyVisible(int position) const = 0;
    // Property id of the surface element or free surface with that id, -1 for any other id.
    virtual int ElementPropertyId(int elementId) const = 0;
    // Property ids of the node (several on a domain interface); empty when none or unknown.
    virtual std::span<const int> NodePropertyIds(int nodeId) const = 0;
};

// Numbering of the mesh as it stands before a read. The tables are borrowed: entry id-1
// holds the position of the node or element with that id (negative: no such id). The
// document sets the view before each read and resets it when the mesh goes away.
struct CPostMeshView {
    int m_nodeCount = 0;
    int m_elementCount = 0; // edge + surface + volume
    int m_maxElementId = -1;
    int m_maxNodeId = -1;
    std::span<const int> m_nodePositions;
    std::span<const int> m_elementPositions;
    const IPostMeshProperties* m_properties = nullptr;
};

struct CPostStepData {
    std::string m_label;
    int m_stepNumber = 0;
    double m_time = 0.0;
};

class CPostPropertyData {
public:
    virtual ~CPostPropertyData() = default;
    void Widen(float value) {
        if (value > m_max)
            m_max = value;
        if (value < m_min)
            m_min = value;
    }

    int m_propertyId = 0;
    float m_max = -1.0e30f;
    float m_min = 1.0e30f;
};

class CPostComponentData {
public:
    static constexpr std::size_t kMaxName = 19;

    // Fills a fresh record: value count + 1 zeroed values, one range per mesh property.
    // Throws std::bad_alloc when memory is refused.
    void Init(int location, int code, int stepNumber, const std::string& name, int valueCount,
              const IPostMeshProperties* properties);

    // Range over the visible mesh properties; 0.0 when none contributes.
    float GetVisibleMax(const IPostMeshProperties* properties) const;
    float GetVisibleMin(const IPostMeshProperties* properties) const;

    int m_code = 0;
    int m_location = 0; // 0 node, 1 element
    int m_stepNumber = 0;
    std::string m_name; // at most 19 characters: the title and the animation match by it
    // m_valueCount + 1 entries, by mesh position; on huge pages like the mesh's arrays, as a big
    // read fills hundreds of megabytes of fresh memory
    mesh::CMeshArray<float> m_values;
    int m_valueCount = 0;
    float m_max = -1.0e20f;
    float m_min = 1.0e20f;
    int m_propertyCount = 0;
    std::vector<CPostPropertyData> m_propertyRanges;
};

class CPostData {
public:
    CPostData();
    virtual ~CPostData() = default;
    CPostData(const CPostData&) = default;
    CPostData& operator=(const CPostData&) = default;
    CPostData(CPostData&&) = default;
    CPostData& operator=(CPostData&&) = default;

    int AddStep(const CPostStepData& step);
    int IsNewStep(int stepNumber) const;
    // Appends a component sized by the mesh view; throws std::bad_alloc when memory is refused.
    int AddComponent(int location, int code, int stepNumber, const std::string& name);
    int SetValue(int id, int stepNumber, int component, float value);
    double GetValue(int id, int stepNumber, int component) const;
    void UpdateComponentRange(int component);
    void UpdateMaterialRange(int id, int component, float value);
    // Position of the node (location 0) or element (1) with that id; -1 when there is none.
    int Position(int id, int location) const;
    // Index into the component's property ranges that a value of that id widens; -1 for none.
    // Components added with the same mesh view share their property list, so one lookup a
    // record serves them all.
    int MaterialRangeIndex(int id, int component) const;
    float GetVisibleMax(int component) const;
    float GetVisibleMin(int component) const;

    // Empties steps and components and restores the render defaults; keeps the mesh view
    // and the FEMAP version.
    void Clear();

    // The mesh view that ids are placed by; see CPostMeshView. `keep` holds the view's
    // property adapter alive while the view is set.
    void SetMesh(const CPostMeshView& view, std::shared_ptr<const IPostMeshProperties> keep = {});
    void ResetMesh();
    const CPostMeshView& Mesh() const { return m_mesh; }

    // Moves the steps and components of a read that succeeded onto this instance: steps
    // not stored yet are appended, components always; the displacement flag and the FEMAP
    // version follow the staging data. The staging data is left empty.
    void MergeFrom(CPostData&& staging);

    // After a load: the whole step range, the range flags cleared, and with no component
    // chosen yet the default ones (four or more: vector 0, 1, 2 and contour 3; one: contour 0).
    // 1 when it chose the defaults (results/PostAnimation.cpp).
    int ResetAnimationRange();

    // A fresh instance with the same mesh view, for a reader to fill before merging.
    CPostData MakeStaging() const;

    // ---- one node's or element's value over steps first..last (indexes into m_steps) ----
    // (results/PostTimeSeries.cpp) The component that stands for `component` in a step: the
    // last one of the same name with that step number; a step without one keeps the
    // previous step's, and before any match it is component 0.
    std::vector<int> ComponentsOverSteps(int first, int last, int component) const;
    // The format code picks the writer: 1 time series CSV, -1 spectrum CSV, -2 spectrum TSV,
    // any other time series TSV. The stream stays open; false when a write failed.
    bool SaveTimeSeries(int first, int last, int component, int id, int code, std::FILE* file) const;
    bool WriteTimeSeriesCsv(int first, int last, int component, int id, std::FILE* file) const;
    bool WriteTimeSeriesTsv(int first, int last, int component, int id, std::FILE* file) const;
    // m_spectrumCount harmonics at most (50 when 0); a range of one step writes the header only.
    bool WriteSpectrumCsv(int first, int last, int component, int id, std::FILE* file) const;
    bool WriteSpectrumTsv(int first, int last, int component, int id, std::FILE* file) const;

    double m_femapVersion = 0.0;
    std::vector<CPostStepData> m_steps;
    std::vector<CPostComponentData> m_components;
    int m_stepCount = 0;
    int m_componentCount = 0;

    // Render choice.
    int m_firstStep = 0;
    int m_lastStep = 0;
    int m_contourComponent = 0;
    int m_vectorComponentX = 0;
    int m_vectorComponentY = 0;
    int m_vectorComponentZ = 0;
    int m_dispComponentX = 0;
    int m_dispComponentY = 0;
    int m_dispComponentZ = 0;
    float m_vectorScale = 1.0f;
    float m_rangeMax = 1.0f;
    float m_rangeMin = 0.0f;
    int m_userRange = 1;
    int m_visibleMaterialRange = 1;
    int m_unitVectors = 0;
    int m_cylindrical = 0;

    int m_hasDisplacement = 0;
    int m_spectrumCount = 0;

private:
    void ResetRenderChoice();

    CPostMeshView m_mesh;
    std::shared_ptr<const IPostMeshProperties> m_meshProperties;
};

} // namespace postProcessor
