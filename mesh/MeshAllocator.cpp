#include "mesh/MeshAllocator.h"

#include <cstdlib>
#include <sys/mman.h>

namespace mesh {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLarge = 4 * kHugePage;
} // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes < kLarge) {
        if (void* p = std::malloc(bytes ? bytes : 1))
            return p;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE); // a hint: without huge pages the block works the same
#endif
    return p;
}

void FreeLarge(void* p, std::size_t) noexcept { std::free(p); }

} // namespace mesh
