#include "heapdemo/blocktext.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos/nearheap.h"

namespace {

// Anything written outside a block is an overrun that the heap check finds.
TEST(StoreText, KeepsAsMuchAsFitsWithTheZeroAndNothingOutsideTheBlock) {
  struct Case {
    std::size_t request;
    const char* stored;
  };
  for (const auto [request, stored] :
       {Case{1, "f"}, {2, "f"}, {6, "fooba"}, {7, "foobar"}, {12, "foobar"}}) {
    void* block = _nmalloc(request);
    ASSERT_NE(block, nullptr);
    storeText(block, "foobar");
    EXPECT_STREQ(static_cast<const char*>(block), stored) << request;
    EXPECT_EQ(_heapchk(), _HEAPOK) << request;
    _nfree(block);
  }
}

TEST(StoreText, LeavesABlockWithoutRoomAlone) {
  void* empty = _nmalloc(0);
  storeText(empty, "foobar");
  EXPECT_EQ(_heapchk(), _HEAPOK);
  storeText(nullptr, "foobar");
  _nfree(empty);
}

}  // namespace
