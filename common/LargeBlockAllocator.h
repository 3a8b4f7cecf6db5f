#pragma once
// Allocator for the large arrays that a read fills (result values): a block of a megabyte or more
// is mapped on its own, from a 2 MB boundary, with its whole 2 MB stretches asked for huge pages.
// Fresh memory is filled several times faster that way on the first touch, and nothing is wasted:
// the tail behind the last whole stretch keeps small pages. Smaller blocks come from the heap.

#include <cstddef>

void* AllocateLargeBlock(std::size_t bytes); // throws std::bad_alloc
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct CLargeBlockAllocator {
    using value_type = T;

    CLargeBlockAllocator() noexcept = default;
    template <class U>
    CLargeBlockAllocator(const CLargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLargeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const CLargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};
