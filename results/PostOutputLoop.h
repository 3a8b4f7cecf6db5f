#pragma once
// One magnetic-flux loop of the output request: a line or surface material, or up to
// 100 nodes in order.

#include <array>
#include <string>

namespace postProcessor {

class CPostOutputLoop {
public:
    static constexpr int kMaxNodes = 100;

    CPostOutputLoop() = default;
    virtual ~CPostOutputLoop() = default;
    CPostOutputLoop(const CPostOutputLoop&) = default;
    CPostOutputLoop& operator=(const CPostOutputLoop&) = default;
    bool operator==(const CPostOutputLoop&) const = default;

    std::string m_name = "Edit Name";
    int m_materialId = 0;
    int m_nodeCount = 0;
    std::array<int, kMaxNodes> m_nodeIds{};
};

} // namespace postProcessor
