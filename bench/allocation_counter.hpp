#pragma once

#include <cstddef>

namespace bench {

// Heap allocations through the global operator new since the program started.
std::size_t Allocations();

}  // namespace bench
