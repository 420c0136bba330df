#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Small blocks kept for reuse: a freed block goes into a list by its size (steps of 64 bytes up to 4 KiB) and
// is handed out again, so that what a steady frame makes and frees (routine frames, the collision library's
// bodies, shapes and tree nodes) takes nothing from the heap once blocks of its size were freed before.
// Larger blocks come from the heap, and so do all in the sanitizer build, so that a use of a freed block is
// still reported. Process-wide; single-threaded like the engine.
class BlockPool {
 public:
  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
  // For a caller that frees without the size: the size is kept in front of the block.
  static void* TakeSized(std::size_t size);
  static void GiveSized(void* block) noexcept;

  // Run where a frame may allocate (a scene load, the first physics step that makes its bodies, a copy):
  // each size in use gets spare blocks, a quarter of its blocks in use and at least kMinSpare, so that later
  // frames find blocks of the sizes they take more of than were freed before.
  static void TopUp();

  // Blocks taken from the heap since the process started.
  static std::uint64_t heapTakes() { return heapTakes_; }
  static const bool kKeepsBlocks;

 private:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 64;
  static constexpr std::size_t kHeader = 16;  // keeps the block's alignment
  static constexpr std::size_t kMinSpare = 16;
  struct Free {
    Free* next;
  };
  static inline Free* free_[kClasses] = {};             // engine bookkeeping: freed blocks by size class
  static inline std::size_t freeCount_[kClasses] = {};  // engine bookkeeping
  static inline std::size_t blocks_[kClasses] = {};     // engine bookkeeping: taken from the heap, by class
  static inline std::uint64_t heapTakes_ = 0;           // engine bookkeeping
};

}  // namespace engine
