#include "platform/dos/nearheap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using dos::NearHeap;

// A heap of its own for each test, small enough to exhaust.
class NearHeapTest : public testing::Test {
 protected:
  alignas(NearHeap::alignment) std::array<std::byte, 512> arena{};
  NearHeap heap{arena};

  [[nodiscard]] char* allocateText(std::size_t size) {
    return static_cast<char*>(heap.allocate(size));
  }
};

TEST_F(NearHeapTest, RoundsEveryRequestUpToEven) {
  struct Case {
    std::size_t request, size;
  };
  for (const auto [request, size] :
       {Case{0, 0}, {1, 2}, {2, 2}, {3, 4}, {11, 12}, {12, 12}, {101, 102}}) {
    void* block = heap.allocate(request);
    ASSERT_NE(block, nullptr) << request;
    EXPECT_EQ(heap.blockSize(block), size) << request;
    heap.release(block);
  }
}

TEST_F(NearHeapTest, BlocksAreDistinctEvenOfSizeZeroAndHoldTheirWholeSize) {
  std::vector<char*> blocks;
  for (std::size_t request = 0; request < 12; ++request) blocks.push_back(allocateText(request));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % NearHeap::alignment, 0u);
    std::memset(blocks[i], 'a' + static_cast<int>(i), heap.blockSize(blocks[i]));
  }
  EXPECT_EQ(heap.check(), _HEAPOK);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t j = i + 1; j < blocks.size(); ++j) EXPECT_NE(blocks[i], blocks[j]);
    for (std::size_t k = 0; k < heap.blockSize(blocks[i]); ++k)
      ASSERT_EQ(blocks[i][k], 'a' + static_cast<int>(i)) << "block " << i << " byte " << k;
  }
}

TEST_F(NearHeapTest, ExhaustionAnswersNullAndLeavesTheHeapUsable) {
  EXPECT_EQ(heap.allocate(arena.size()), nullptr);
  EXPECT_EQ(heap.allocate(SIZE_MAX), nullptr);
  std::vector<void*> blocks;
  while (void* block = heap.allocate(40)) blocks.push_back(block);
  EXPECT_GT(blocks.size(), 5u);
  EXPECT_EQ(heap.check(), _HEAPOK);

  // Released neighbours merge again: the whole arena is one free block.
  for (void* block : blocks) heap.release(block);
  void* big = heap.allocate(arena.size() - 16);
  EXPECT_NE(big, nullptr);
  EXPECT_EQ(heap.check(), _HEAPOK);
}

TEST_F(NearHeapTest, ReleasedSpaceIsReused) {
  void* first = heap.allocate(100);
  void* second = heap.allocate(100);
  heap.release(first);
  EXPECT_EQ(heap.allocate(60), first);
  EXPECT_NE(second, nullptr);
  heap.release(nullptr);
  EXPECT_EQ(heap.check(), _HEAPOK);
}

TEST_F(NearHeapTest, ReallocationKeepsTheContentsWhetherInPlaceOrMoved) {
  char* shrunk = allocateText(20);
  char* boxedIn = allocateText(6);
  char* grownInPlace = allocateText(6);
  std::strcpy(shrunk, "abcdefghijklmnopqrs");
  std::strcpy(boxedIn, "tuvwx");
  std::strcpy(grownInPlace, "yz012");

  // Shrinking keeps the block; the space it gives up serves the next request.
  EXPECT_EQ(heap.reallocate(shrunk, 4), shrunk);
  EXPECT_EQ(heap.blockSize(shrunk), 4u);
  EXPECT_EQ(std::memcmp(shrunk, "abcd", 4), 0);

  // The last block grows into the free space after it.
  EXPECT_EQ(heap.reallocate(grownInPlace, 200), grownInPlace);
  EXPECT_EQ(heap.blockSize(grownInPlace), 200u);
  EXPECT_STREQ(grownInPlace, "yz012");

  // A block between two others has to move.
  auto* moved = static_cast<char*>(heap.reallocate(boxedIn, 100));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, boxedIn);
  EXPECT_EQ(heap.blockSize(moved), 100u);
  EXPECT_STREQ(moved, "tuvwx");
  EXPECT_EQ(heap.check(), _HEAPOK);
}

TEST_F(NearHeapTest, FailedReallocationLeavesTheBlockAsItWas) {
  char* block = allocateText(6);
  void* neighbour = heap.allocate(6);
  std::strcpy(block, "kept!");
  EXPECT_EQ(heap.reallocate(block, arena.size() - 40), nullptr);
  EXPECT_EQ(heap.blockSize(block), 6u);
  EXPECT_STREQ(block, "kept!");
  EXPECT_NE(neighbour, nullptr);
  EXPECT_EQ(heap.check(), _HEAPOK);
}

TEST_F(NearHeapTest, ReallocatingNothingAllocates) {
  void* block = heap.reallocate(nullptr, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap.blockSize(block), 4u);
}

// Writes inside a block's rounded size are its own; one byte further is found.
TEST_F(NearHeapTest, WritePastTheEndOfABlockIsAnOverrun) {
  for (std::size_t request : {0u, 1u, 6u, 11u}) {
    char* before = allocateText(8);
    char* block = allocateText(request);
    char* after = allocateText(8);
    std::memset(block, 'x', heap.blockSize(block));
    EXPECT_EQ(heap.check(), _HEAPOK) << request;
    const char saved = block[heap.blockSize(block)];
    block[heap.blockSize(block)] = 'x';
    EXPECT_EQ(heap.check(), _HEAPOVERRUN) << request;
    block[heap.blockSize(block)] = saved;
    EXPECT_EQ(heap.check(), _HEAPOK) << request;
    heap.release(before);
    heap.release(block);
    heap.release(after);
  }
}

TEST_F(NearHeapTest, DamagedHeaderIsFoundInEveryField) {
  void* block = heap.allocate(10);
  (void)heap.allocate(10);
  auto* header = static_cast<std::byte*>(block) - 8;
  for (std::size_t field = 0; field < 8; ++field) {
    header[field] ^= std::byte{0x10};
    EXPECT_EQ(heap.check(), _HEAPBADHEADER) << "byte " << field;
    header[field] ^= std::byte{0x10};
  }
  EXPECT_EQ(heap.check(), _HEAPOK);
}

TEST_F(NearHeapTest, DamagedHeaderOfAFreeBlockIsFound) {
  void* block = heap.allocate(10);
  // The rest of the arena is one free block, right after this one's span.
  auto* freeHeader = static_cast<std::byte*>(block) + 16;
  std::memset(freeHeader, 0, 8);
  EXPECT_EQ(heap.check(), _HEAPBADHEADER);
}

using NearHeapDeathTest = NearHeapTest;

TEST_F(NearHeapDeathTest, ReleasingAPointerTheHeapDidNotHandOutIsFatal) {
  char* block = allocateText(16);
  const auto diesReporting = [](const char* condition) {
    return testing::StartsWith(std::string("Assertion failed: ") + condition +
                               ", file platform/dos/nearheap.cpp");
  };
  EXPECT_EXIT(heap.release(block + 8), testing::ExitedWithCode(3),
              diesReporting("offset % alignment == 0 && isInUse(offset)"));
  EXPECT_EXIT(
      {
        heap.release(block);
        heap.release(block);
      },
      testing::ExitedWithCode(3), diesReporting("offset % alignment == 0 && isInUse(offset)"));
  int outside = 0;
  EXPECT_EXIT((void)heap.blockSize(&outside), testing::ExitedWithCode(3),
              diesReporting("address >= base + headerSize && address - base <= arena_.size()"));
}

TEST_F(NearHeapDeathTest, AllocatingOnADamagedBlockListIsFatal) {
  void* block = heap.allocate(10);
  std::memset(static_cast<std::byte*>(block) - 8, 0, 8);
  EXPECT_EXIT((void)heap.allocate(10), testing::ExitedWithCode(3),
              testing::StartsWith(
                  "Assertion failed: isSound(header, offset), file platform/dos/nearheap.cpp"));
}

// The program's own heap behind the run-time functions.
TEST(ProgramNearHeap, RunTimeFunctionsWorkOnTheProgramsHeap) {
  EXPECT_EQ(_heapchk(), _HEAPOK);
  void* block = _nmalloc(11);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(_nmsize(block), 12u);
  std::memcpy(block, "hello", 6);
  block = _nrealloc(block, 300);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(_nmsize(block), 300u);
  EXPECT_STREQ(static_cast<const char*>(block), "hello");
  EXPECT_EQ(_heapchk(), _HEAPOK);
  _nfree(block);
  EXPECT_EQ(_nmalloc(0x10000), nullptr);
  EXPECT_EQ(_heapchk(), _HEAPOK);
}

}  // namespace
