#pragma once
// Allocator of the mesh's large arrays. Blocks of several megabytes are asked for with
// transparent huge pages where the system offers them on request, and touched on several threads: a mesh of millions of
// elements then takes a few hundred page faults instead of tens of thousands, which on some
// virtual machines is most of the load time. Small blocks come from the ordinary heap.

#include <cstddef>
#include <new>
#include <vector>

namespace mesh {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;

template <class T> class CMeshAllocator {
public:
    using value_type = T;
    CMeshAllocator() noexcept = default;
    template <class U> CMeshAllocator(const CMeshAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }

    template <class U> bool operator==(const CMeshAllocator<U>&) const noexcept { return true; }
};

// The array type of nodes, elements, tables and normals.
template <class T> using CMeshArray = std::vector<T, CMeshAllocator<T>>;

} // namespace mesh
