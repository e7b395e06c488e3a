#include "heapdemo/heapdbg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dos/nearheap.h"

namespace {

// Each test starts from a zero balance and gives back what it obtained.
class HeapDbgTest : public testing::Test {
 protected:
  void SetUp() override { _heapdbg_membalance = 0; }
};

TEST_F(HeapDbgTest, BalanceCountsBlockSizesNotRequestedSizes) {
  struct Case {
    std::size_t request;
    std::int32_t change;
  };
  for (const auto [request, change] : {Case{0, 0}, {1, -2}, {2, -2}, {3, -4}, {11, -12}}) {
    void* block = heapdbg_malloc(request);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(_heapdbg_tmpptr, block);
    EXPECT_EQ(_heapdbg_membalance, change) << request;
    heapdbg_free(block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(_heapdbg_membalance, 0) << request;
  }
}

TEST_F(HeapDbgTest, ReallocationMovesTheBalanceByTheOldSizeMinusTheNew) {
  struct Case {
    std::size_t request, resized;
    std::int32_t change;
  };
  for (const auto [request, resized, change] :
       {Case{0, 6, 0 - 6}, {3, 6, 4 - 6}, {11, 6, 12 - 6}, {5, 5, 0}}) {
    void* block = heapdbg_malloc(request);
    const std::int32_t before = _heapdbg_membalance;
    block = heapdbg_realloc(block, resized);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(_heapdbg_tmpptr, block);
    EXPECT_EQ(_heapdbg_membalance - before, change) << request << " to " << resized;
    heapdbg_free(block);
    EXPECT_EQ(_heapdbg_membalance, 0);
  }
}

TEST_F(HeapDbgTest, MissingBlockCountsAsSizeZero) {
  void* none = nullptr;
  heapdbg_free(none);
  EXPECT_EQ(_heapdbg_membalance, 0);

  EXPECT_EQ(heapdbg_malloc(0x10000), nullptr);
  EXPECT_EQ(_heapdbg_tmpptr, nullptr);
  EXPECT_EQ(_heapdbg_membalance, 0);

  void* block = heapdbg_realloc(nullptr, 5);
  EXPECT_EQ(_heapdbg_membalance, -6);
  heapdbg_free(block);
  EXPECT_EQ(_heapdbg_membalance, 0);
}

// The heap itself leaves a released block's bytes alone, so a block handed
// out again at the same place shows what the layer left in it.
TEST_F(HeapDbgTest, ReleaseClearsTheWholeBlock) {
  void* before = heapdbg_malloc(8);
  auto* block = static_cast<char*>(heapdbg_malloc(11));
  void* after = heapdbg_malloc(8);
  const std::string text(12, 'x');
  text.copy(block, text.size());

  void* released = block;
  heapdbg_free(released);
  ASSERT_EQ(_nmalloc(12), block);
  EXPECT_EQ(std::string(block, 12), std::string(12, '\0'));
  _nfree(block);
  heapdbg_free(before);
  heapdbg_free(after);
}

TEST(HeapDbgDeathTest, InconsistentHeapIsReportedAtTheLineOfTheCall) {
  struct Case {
    const char* operation;
    std::function<void(void*&)> call;
    int line;
  };
  const Case cases[] = {
      {"malloc", [](void*&) { (void)heapdbg_malloc(4); }, __LINE__},
      {"realloc", [](void*& block) { (void)heapdbg_realloc(block, 8); }, __LINE__},
      {"free", [](void*& block) { heapdbg_free(block); }, __LINE__},
      {"check", [](void*&) { heapdbg_check(); }, __LINE__},
  };
  void* block = _nmalloc(4);
  for (const Case& c : cases) {
    const std::string report =
        "Assertion failed: _heapchk()==_HEAPOK, file heapdemo/tests/heapdbg_test.cpp, line " +
        std::to_string(c.line) + "\n\r\nabnormal program termination\r\n";
    EXPECT_EXIT(
        {
          static_cast<char*>(block)[_nmsize(block)] = '!';  // one byte past its end
          c.call(block);
        },
        testing::ExitedWithCode(3), testing::Eq(report))
        << c.operation;
  }
  _nfree(block);
}

}  // namespace
