/*
 * Every MaxHeapOperators allocation operator goes through malloc and free. A switch can make a
 * chosen run of allocations fail, for testing.
 */
#include "host/references/HostHeap.h"
#include "maxheap.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> allocationsToSkip{0};
std::atomic<int> allocationsToFail{0};
std::atomic<int> refused{0};

void* allocate(std::size_t size) {
    if (allocationsToFail.load(std::memory_order_relaxed) > 0) {
        // The skip counts down only while failures are armed. After FailHostAllocations(2, 1), one
        // allocation succeeds, the next two return null and raise the refused count to 2, and
        // later ones succeed again.
        if (allocationsToSkip.load(std::memory_order_relaxed) > 0) {
            --allocationsToSkip;
        } else {
            --allocationsToFail;
            ++refused;
            return nullptr;
        }
    }
    // A zero-byte request gets one byte, so even a new of size 0 yields a pointer of its own.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void FailHostAllocations(int count, int skip) {
    // The skip is stored before the count, because once the count is positive the next allocation
    // already reads the skip. A count of 0 disarms the switch.
    allocationsToSkip = skip;
    allocationsToFail = count;
}

int RefusedHostAllocations() {
    return refused;
}

void* MaxHeapOperators::operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* MaxHeapOperators::operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* MaxHeapOperators::operator new(std::size_t size, const std::nothrow_t&) throw() {
    return allocate(size);
}
void* MaxHeapOperators::operator new[](std::size_t size, const std::nothrow_t&) throw() {
    return allocate(size);
}
void MaxHeapOperators::operator delete(void* p) throw() {
    std::free(p);
}
void MaxHeapOperators::operator delete[](void* p) throw() {
    std::free(p);
}
void MaxHeapOperators::operator delete(void* p, const std::nothrow_t&) throw() {
    std::free(p);
}
void MaxHeapOperators::operator delete[](void* p, const std::nothrow_t&) throw() {
    std::free(p);
}
