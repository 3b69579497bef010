/*
 * Replaces the global operator new and delete so that each allocation increments one atomic
 * counter, which allocationCount reads.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, so allocations from several threads are all counted.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n)
{
    ++allocations;
    // malloc(0) may return null, but operator new must return a usable pointer, so zero-size
    // requests ask for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Both delete forms free with free, matching the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ravik::test {

long allocationCount()
{
    return allocations.load();
}

} // namespace ravik::test
