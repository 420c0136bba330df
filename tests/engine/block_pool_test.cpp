/*
 * Checks which freed blocks the pool hands out again, by comparing addresses and the count of
 * blocks taken from the heap. Sizes round up to steps of 64 bytes, the last being 4096. The pool's
 * state is static and carries over between tests, so each one compares with a heap count it read
 * itself rather than with a fixed total.
 */
#include "engine/block_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using engine::BlockPool;

// The sanitizer build takes every block from the heap: there is nothing kept to test.
#define SKIP_WITHOUT_POOL() \
  if (!BlockPool::kKeepsBlocks) GTEST_SKIP() << "this build takes blocks from the heap"

TEST(BlockPool, AFreedBlockIsHandedOutAgainForAnySizeOfItsStep) {
  // GTEST_SKIP returns from the function it stands in, so the macro has to be used directly in the
  // test body.
  SKIP_WITHOUT_POOL();
  struct Case {
    size_t freed, taken;
  };
  // The pairs sit at the edges of a step: 65 and 128 share the second one, 4033 = 63 * 64 + 1 and
  // 4096 the last.
  for (const Case c : {Case{1, 64}, Case{64, 1}, Case{65, 128}, Case{4033, 4096}}) {
    void* block = BlockPool::Take(c.freed);
    std::memset(block, 0xab, c.freed);
    BlockPool::Give(block, c.freed);
    const auto heap = BlockPool::heapTakes();
    void* again = BlockPool::Take(c.taken);
    EXPECT_EQ(again, block) << c.freed << " then " << c.taken;
    EXPECT_EQ(BlockPool::heapTakes(), heap) << c.freed << " then " << c.taken;
    std::memset(again, 0xcd, c.taken);
    BlockPool::Give(again, c.taken);
  }
}

TEST(BlockPool, BlocksOfAnotherStepAreNotHandedOutAndLargeOnesGoBackToTheHeap) {
  SKIP_WITHOUT_POOL();
  void* small = BlockPool::Take(64);
  BlockPool::Give(small, 64);
  void* larger = BlockPool::Take(65);
  EXPECT_NE(larger, small);
  const auto heap = BlockPool::heapTakes();
  for (int i = 0; i < 2; ++i) {
    void* huge = BlockPool::Take(4097);
    std::memset(huge, 0, 4097);
    BlockPool::Give(huge, 4097);
  }
  EXPECT_EQ(BlockPool::heapTakes(), heap + 2) << "a block larger than the last step is never kept";
  BlockPool::Give(larger, 65);
}

TEST(BlockPool, ABlockFreedWithoutItsSizeGoesBackToItsOwnStep) {
  SKIP_WITHOUT_POOL();
  void* a = BlockPool::TakeSized(100);
  std::memset(a, 1, 100);
  BlockPool::GiveSized(a);
  void* b = BlockPool::TakeSized(10);  // another step, header included
  EXPECT_NE(b, a);
  // With the header added, 90 and 100 still fall in the same step, so the freed block comes back.
  void* c = BlockPool::TakeSized(90);
  EXPECT_EQ(c, a);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 16, 0u) << "blocks keep the alignment of the heap's";
  BlockPool::GiveSized(b);
  BlockPool::GiveSized(c);
  BlockPool::GiveSized(nullptr);
}

TEST(BlockPool, ATopUpLeavesSparesForTheSizesInUse) {
  SKIP_WITHOUT_POOL();
  constexpr size_t kSize = 1500;  // a step no other test uses
  std::vector<void*> held;
  for (int i = 0; i < 100; ++i) held.push_back(BlockPool::Take(kSize));
  BlockPool::TopUp();
  // Read after the top-up, so the blocks it took for its spares do not count.
  const auto heap = BlockPool::heapTakes();
  for (int i = 0; i < 25; ++i) held.push_back(BlockPool::Take(kSize));  // a quarter of those in use
  EXPECT_EQ(BlockPool::heapTakes(), heap);
  for (void* block : held) BlockPool::Give(block, kSize);
}

}  // namespace
