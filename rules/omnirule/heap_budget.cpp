// The program's own operator new and delete: they count the bytes on the heap and refuse to grow it
// past the budget of setHeapBudget. Linked into the omnirule program only.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "rules/omnirule/memory_budget.h"

namespace {

std::atomic<size_t> inUse{0};
size_t budget = 0;  // 0: no budget

void* allocate(size_t size) {
    if (size == 0) size = 1;
    if (budget != 0 && (size > budget || inUse.load(std::memory_order_relaxed) > budget - size))
        throw std::bad_alloc();
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    inUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    if (!p) return;
    inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace tessel::omnirule {

void setHeapBudget(size_t bytes) { budget = bytes; }

}  // namespace tessel::omnirule

// Every form that frees through release() must allocate through allocate(): the nothrow forms are
// replaced too, since a sanitizer run supplies its own for whatever is not replaced here.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
