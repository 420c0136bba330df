// A replaced global operator new that counts every allocation of the benchmark program.

#include "allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;
bench::AllocationHook hook = nullptr;

}  // namespace

namespace bench {

std::size_t Allocations() { return allocations; }
void SetAllocationHook(AllocationHook h) { hook = h; }

}  // namespace bench

// GCC pairs the malloc in the replaced operator new with the free in the replaced delete and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (hook != nullptr) hook(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
