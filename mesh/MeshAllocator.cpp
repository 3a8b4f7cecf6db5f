#include "mesh/MeshAllocator.h"

#include "common/ParallelRun.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>

namespace mesh {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLarge = kHugePage; // result arrays of a million floats are 4 MB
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
    // The first touch of fresh pages is slow on some virtual machines, but it goes several
    // times faster on several threads: touched here, the block is then filled at memory speed.
    if (!CParallelRun::InWorker()) {
        const std::vector<CIndexRange> chunks = CutIndexRange(0, rounded, 4 * kHugePage);
        CParallelRun run;
        run.Run(chunks.size(), [&](std::size_t c) {
            char* from = static_cast<char*>(p) + chunks[c].from;
            char* to = static_cast<char*>(p) + chunks[c].to;
            for (volatile char* page = from; page < to; page += 4096)
                *page = 0;
        });
    }
    return p;
}

void FreeLarge(void* p, std::size_t) noexcept { std::free(p); }

} // namespace mesh
