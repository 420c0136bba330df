#pragma once

#include <cstddef>

namespace bench {

// Heap allocations through the global operator new since the program started.
std::size_t Allocations();

// Called on every allocation while set (nullptr: none); it must not allocate itself.
using AllocationHook = void (*)(std::size_t size);
void SetAllocationHook(AllocationHook hook);

}  // namespace bench
