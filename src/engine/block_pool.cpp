/*
 * Recycles small blocks through one free list per size class, falling back to the heap when a list
 * is empty or the size is out of range. Take and Give derive the class from the size alone, so a
 * block must be given back with a size of the same class. TakeSized and GiveSized wrap them for
 * callers that don't know the size when freeing.
 */
#include "engine/block_pool.hpp"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SOLARHAUS_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLARHAUS_BLOCK_POOL 0
#endif
#endif
#ifndef SOLARHAUS_BLOCK_POOL
#define SOLARHAUS_BLOCK_POOL 1
#endif

namespace engine {

const bool BlockPool::kKeepsBlocks = SOLARHAUS_BLOCK_POOL != 0;

void* BlockPool::Take(std::size_t size) {
  // Rounds up to whole steps, counted from 0: sizes 1 to 64 give class 0, 65 gives 1 and 4096
  // gives 63, the last one. Size 0 wraps round and is caught by the test below.
  const std::size_t c = (size + kStep - 1) / kStep - 1;
  if (!kKeepsBlocks || size == 0 || c >= kClasses) {
    ++heapTakes_;
    return ::operator new(size);
  }
  if (Free* f = free_[c]) {
    free_[c] = f->next;
    --freeCount_[c];
    return f;
  }
  ++heapTakes_;
  ++blocks_[c];
  return ::operator new((c + 1) * kStep);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = (size + kStep - 1) / kStep - 1;
  if (!kKeepsBlocks || size == 0 || c >= kClasses) {
    ::operator delete(block);
    return;
  }
  // The link is written into the freed block itself, so the list needs no memory of its own.
  Free* f = static_cast<Free*>(block);
  f->next = free_[c];
  free_[c] = f;
  ++freeCount_[c];
}

void BlockPool::TopUp() {
  if (!kKeepsBlocks) return;
  for (std::size_t c = 0; c < kClasses; ++c) {
    if (blocks_[c] == 0) continue;
    // Blocks made minus blocks free are those in use: 100 in use ask for 25 spares, 20 would ask
    // for 5 and get the minimum of 16.
    const std::size_t spare = std::max(kMinSpare, (blocks_[c] - freeCount_[c]) / 4);
    while (freeCount_[c] < spare) {
      ++heapTakes_;
      ++blocks_[c];
      // Give puts the new block on the list and raises freeCount_, which is what ends the loop.
      Give(::operator new((c + 1) * kStep), (c + 1) * kStep);
    }
  }
}

void* BlockPool::TakeSized(std::size_t size) {
  auto* block = static_cast<unsigned char*>(Take(size + kHeader));
  *reinterpret_cast<std::size_t*>(block) = size + kHeader;
  return block + kHeader;
}

void BlockPool::GiveSized(void* block) noexcept {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
  Give(start, *reinterpret_cast<std::size_t*>(start));
}

}  // namespace engine
