/*
 * Stores post results as steps and components, with one value per mesh position, and keeps their
 * ranges. The mesh view must be set before components are added, since it gives their size and
 * property list. SetValue turns an id into a position through that view but leaves the ranges
 * alone; UpdateComponentRange and UpdateMaterialRange bring them up to date. A read can fill an
 * instance from MakeStaging, which MergeFrom then moves onto the stored data.
 */
#include "results/PostData.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

namespace postProcessor {

namespace {
// Equal to the initial m_max and m_min of CPostPropertyData: under a strict comparison a range
// that was never widened does not beat the start, so it does not count.
constexpr float kRangeStartMax = -1.0e30f;
constexpr float kRangeStartMin = 1.0e30f;

// The extreme `bound` of the ranges of the visible properties, `wider` telling which of two is
// further out; 0 when no visible property has a range.
template <class Bound, class Wider>
float VisibleBound(const std::vector<CPostPropertyData>& ranges, const IPostMeshProperties* properties, float start,
                   Bound bound, Wider wider) {
    float result = start;
    if (properties) {
        for (int p = 0; p < properties->PropertyCount(); ++p) {
            if (!properties->PropertyVisible(p))
                continue;
            // Matching by id keeps this right when the property list's order differs from the one
            // Init copied. With a visible property at max 2.5 and a hidden one at 7, the maximum
            // is 2.5.
            const int id = properties->PropertyId(p);
            for (const auto& range : ranges)
                if (range.m_propertyId == id && wider(bound(range), result))
                    result = bound(range);
        }
    }
    return result == start ? 0.0f : result;
}
} // namespace

void CPostComponentData::Init(int location, int code, int stepNumber, const std::string& name,
                              int valueCount, const IPostMeshProperties* properties) {
    m_location = location;
    m_code = code;
    m_stepNumber = stepNumber;
    m_name = name.substr(0, kMaxName);
    if (valueCount < 0)
        valueCount = 0;
    // The spare last entry lies outside m_valueCount, so SetValue, GetValue and the range scan do
    // not reach it.
    m_values.assign(static_cast<std::size_t>(valueCount) + 1, 0.0f);
    m_valueCount = valueCount;
    m_max = -1.0e20f;
    m_min = 1.0e20f;
    m_propertyCount = properties ? std::max(0, properties->PropertyCount()) : 0;
    m_propertyRanges.assign(static_cast<std::size_t>(m_propertyCount), CPostPropertyData());
    for (int i = 0; i < m_propertyCount; ++i)
        m_propertyRanges[static_cast<std::size_t>(i)].m_propertyId = properties->PropertyId(i);
}

float CPostComponentData::GetVisibleMax(const IPostMeshProperties* properties) const {
    return VisibleBound(
        m_propertyRanges, properties, kRangeStartMax, [](const CPostPropertyData& r) { return r.m_max; },
        std::greater<float>());
}

float CPostComponentData::GetVisibleMin(const IPostMeshProperties* properties) const {
    return VisibleBound(
        m_propertyRanges, properties, kRangeStartMin, [](const CPostPropertyData& r) { return r.m_min; },
        std::less<float>());
}

CPostData::CPostData() { ResetRenderChoice(); }

// Contour component 0 also stands for "not chosen yet": after Clear, ResetAnimationRange can pick
// the defaults again.
void CPostData::ResetRenderChoice() {
    m_firstStep = m_lastStep = 0;
    m_contourComponent = 0;
    m_vectorComponentX = m_vectorComponentY = m_vectorComponentZ = 0;
    m_dispComponentX = m_dispComponentY = m_dispComponentZ = 0;
    m_vectorScale = 1.0f;
    m_rangeMax = 1.0f;
    m_rangeMin = 0.0f;
    m_userRange = 1;
    m_visibleMaterialRange = 1;
    m_unitVectors = 0;
    m_cylindrical = 0;
    m_hasDisplacement = 0;
    m_spectrumCount = 0;
}

int CPostData::AddStep(const CPostStepData& step) {
    m_steps.push_back(step);
    m_stepCount = static_cast<int>(m_steps.size());
    return m_stepCount - 1;
}

int CPostData::IsNewStep(int stepNumber) const {
    for (const auto& step : m_steps)
        if (step.m_stepNumber == stepNumber)
            return 0;
    return 1;
}

// Init runs on a local record, so a refused allocation there leaves the stored components and
// their count as they were. Location 0 is sized by nodes, any other by elements.
int CPostData::AddComponent(int location, int code, int stepNumber, const std::string& name) {
    CPostComponentData component;
    component.Init(location, code, stepNumber, name,
                   location == 0 ? m_mesh.m_nodeCount : m_mesh.m_elementCount, m_mesh.m_properties);
    m_components.push_back(std::move(component));
    m_componentCount = static_cast<int>(m_components.size());
    return m_componentCount - 1;
}

// Ids start at 1, so id 5 reads entry 4. A maximum id of -1 turns every id away, and a hole in the
// numbering comes back as the table's negative entry.
int CPostData::Position(int id, int location) const {
    const std::span<const int>& table = location == 0 ? m_mesh.m_nodePositions : m_mesh.m_elementPositions;
    const int maxId = location == 0 ? m_mesh.m_maxNodeId : m_mesh.m_maxElementId;
    if (id < 1 || id > maxId || static_cast<std::size_t>(id) > table.size())
        return -1;
    return table[static_cast<std::size_t>(id) - 1];
}

int CPostData::SetValue(int id, int /*stepNumber*/, int component, float value) {
    if (component < 0 || component >= m_componentCount)
        return 0;
    auto& comp = m_components[static_cast<std::size_t>(component)];
    const int position = Position(id, comp.m_location);
    // Checked against the component's own size too, as the mesh view can have changed since the
    // component was added.
    if (position < 0 || position >= comp.m_valueCount)
        return 0;
    comp.m_values[static_cast<std::size_t>(position)] = value;
    return 1;
}

double CPostData::GetValue(int id, int /*stepNumber*/, int component) const {
    if (component < 0 || component >= m_componentCount)
        return 0.0;
    const auto& comp = m_components[static_cast<std::size_t>(component)];
    const int position = Position(id, comp.m_location);
    if (position < 0 || position >= comp.m_valueCount)
        return 0.0;
    return comp.m_values[static_cast<std::size_t>(position)];
}

void CPostData::UpdateComponentRange(int component) {
    if (component < 0 || component >= m_componentCount)
        return;
    auto& comp = m_components[static_cast<std::size_t>(component)];
    float max = -1.0e20f;
    float min = 1.0e20f;
    // Entries that were never set still hold 0 and count: 3, 5 and an unset entry give the range 0
    // to 5. A component without values ends with max below min.
    for (int i = 0; i < comp.m_valueCount; ++i) {
        const float v = comp.m_values[static_cast<std::size_t>(i)];
        if (v > max)
            max = v;
        if (v < min)
            min = v;
    }
    comp.m_max = max;
    comp.m_min = min;
}

// Only widens: a value that replaces an earlier one leaves the old extreme in the range.
void CPostData::UpdateMaterialRange(int id, int component, float value) {
    const int range = MaterialRangeIndex(id, component);
    if (range >= 0)
        m_components[static_cast<std::size_t>(component)].m_propertyRanges[static_cast<std::size_t>(range)].Widen(value);
}

int CPostData::MaterialRangeIndex(int id, int component) const {
    if (component < 0 || component >= m_componentCount || !m_mesh.m_properties)
        return -1;
    const auto& ranges = m_components[static_cast<std::size_t>(component)].m_propertyRanges;
    const auto location = m_components[static_cast<std::size_t>(component)].m_location;
    if (location == 1) {
        const int propertyId = m_mesh.m_properties->ElementPropertyId(id);
        for (std::size_t r = 0; r < ranges.size(); ++r)
            if (ranges[r].m_propertyId == propertyId)
                return static_cast<int>(r);
    } else if (location == 0) {
        // The order of the ranges decides, not that of the node's ids: ranges 3, 7 and node ids 7,
        // 3 give index 0.
        const std::span<const int> ids = m_mesh.m_properties->NodePropertyIds(id);
        // A node on an interface widens only the material that comes first in the list.
        for (std::size_t r = 0; r < ranges.size(); ++r)
            for (int nodePropertyId : ids)
                if (ranges[r].m_propertyId == nodePropertyId)
                    return static_cast<int>(r);
    }
    return -1;
}

float CPostData::GetVisibleMax(int component) const {
    if (component < 0 || component >= m_componentCount)
        return 0.0f;
    return m_components[static_cast<std::size_t>(component)].GetVisibleMax(m_mesh.m_properties);
}

float CPostData::GetVisibleMin(int component) const {
    if (component < 0 || component >= m_componentCount)
        return 0.0f;
    return m_components[static_cast<std::size_t>(component)].GetVisibleMin(m_mesh.m_properties);
}

void CPostData::Clear() {
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_components.clear();
    m_components.shrink_to_fit();
    m_stepCount = 0;
    m_componentCount = 0;
    ResetRenderChoice();
    // Position now refuses every id until SetMesh gives a view again; the counts, tables and
    // properties stay.
    m_mesh.m_maxElementId = -1;
    m_mesh.m_maxNodeId = -1;
}

// The tables stay borrowed and must outlive their use here; without `keep` the caller also has to
// keep the property adapter alive.
void CPostData::SetMesh(const CPostMeshView& view, std::shared_ptr<const IPostMeshProperties> keep) {
    assert(view.m_maxNodeId < 0 || view.m_nodePositions.size() >= static_cast<std::size_t>(view.m_maxNodeId));
    assert(view.m_maxElementId < 0 ||
           view.m_elementPositions.size() >= static_cast<std::size_t>(view.m_maxElementId));
    m_mesh = view;
    m_meshProperties = std::move(keep);
}

void CPostData::ResetMesh() {
    m_mesh = CPostMeshView();
    m_meshProperties.reset();
}

// Sharing the view gives staged components the sizes and positions used here, so they can be moved
// over unchanged. The version is copied because MergeFrom writes it back even when the reader did
// not set it.
CPostData CPostData::MakeStaging() const {
    CPostData staging;
    staging.m_mesh = m_mesh;
    staging.m_meshProperties = m_meshProperties;
    staging.m_femapVersion = m_femapVersion;
    return staging;
}

void CPostData::MergeFrom(CPostData&& staging) {
    // IsNewStep sees the steps just appended, so a number repeated within the staging data is
    // stored once too; a step already here keeps its label and time.
    for (auto& step : staging.m_steps)
        if (IsNewStep(step.m_stepNumber))
            m_steps.push_back(std::move(step));
    m_stepCount = static_cast<int>(m_steps.size());
    if (m_components.empty())
        m_components = std::move(staging.m_components);
    else {
        // Component indexes shift by the number already stored: with six here, staged component 0
        // becomes 6.
        m_components.reserve(m_components.size() + staging.m_components.size());
        for (auto& component : staging.m_components)
            m_components.push_back(std::move(component));
    }
    m_componentCount = static_cast<int>(m_components.size());
    if (staging.m_hasDisplacement)
        m_hasDisplacement = 1;
    m_femapVersion = staging.m_femapVersion;
    staging.m_steps.clear();
    staging.m_components.clear();
    staging.m_stepCount = staging.m_componentCount = 0;
}

} // namespace postProcessor
