/*
 * Serves blocks below 1 MB from the heap and larger ones from their own anonymous mapping, aligned
 * to 2 MB. Nothing is stored beside a block: the byte count alone tells FreeLargeBlock how it was
 * made and how long its mapping is, so it must be the count given at allocation.
 */
#include "common/LargeBlockAllocator.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLarge = std::size_t(1) << 20;
// Must stay a power of two, as the alignment mask relies on it.
constexpr std::size_t kHuge = std::size_t(2) << 20;

std::size_t PageRounded(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// The block's mapped size: its pages, and a nearly full last stretch taken whole.
std::size_t MappedSize(std::size_t bytes) {
    const std::size_t size = PageRounded(bytes);
    const std::size_t stretches = (size + kHuge - 1) / kHuge * kHuge;
    // With 4 KB pages, 31 MB is mapped as 32, since the gap of 1 MB is within a sixteenth; 3 MB
    // stays 3.
    return stretches - size <= size / 16 ? stretches : size;
}

} // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    if (bytes < kLarge)
        return ::operator new(bytes);
    const std::size_t size = MappedSize(bytes);
    // Map a huge page more than needed and trim both ends to a 2 MB boundary.
    const std::size_t mapped = size + kHuge;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // A block under 2 MB has no whole stretch and gets no advice. The result is ignored because
    // the memory works with small pages too.
    if (const std::size_t whole = size / kHuge * kHuge)
        ::madvise(reinterpret_cast<void*>(aligned), whole, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes < kLarge)
        ::operator delete(block);
    else
        ::munmap(block, MappedSize(bytes));
}
