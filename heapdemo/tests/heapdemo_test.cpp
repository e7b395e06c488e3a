// Runs the program's own Test and main in this process. The layer's calls in
// heapdemo.cpp are wrapped so that the test can look at the run between two
// calls, or damage the heap just before one; the calls themselves stay on
// their lines, which is what the reported line numbers are checked against.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "heapdemo/heapdbg.h"
#include "platform/dos/nearheap.h"

namespace {

enum class LayerCall { malloc, realloc, free, check };

// What the test sees of one run of Test, at the first call of each kind.
struct RunWatch {
  std::map<LayerCall, std::int32_t> balanceBeforeFirst;
  std::string firstReleasedText;
  std::optional<LayerCall> damageBeforeFirst;
  void* victim = nullptr;  // a block outside the layer, overrun to damage the heap
};
RunWatch watch;

void observe(LayerCall call, void* block = nullptr) {
  if (watch.balanceBeforeFirst.contains(call)) return;
  watch.balanceBeforeFirst[call] = _heapdbg_membalance;
  if (call == LayerCall::free && block != nullptr)
    watch.firstReleasedText = static_cast<const char*>(block);
  if (watch.damageBeforeFirst == call)
    static_cast<char*>(watch.victim)[_nmsize(watch.victim)] = '!';
}

}  // namespace

#define heapdbg_malloc(size) (observe(LayerCall::malloc), heapdbg_malloc(size))
#define heapdbg_realloc(block, size) (observe(LayerCall::realloc), heapdbg_realloc(block, size))
#define heapdbg_free(block) (observe(LayerCall::free, block), heapdbg_free(block))
#define heapdbg_check() (observe(LayerCall::check), heapdbg_check())
#define main heapdemo_main
#include "heapdemo/heapdemo.cpp"
#undef main
#undef heapdbg_check
#undef heapdbg_free
#undef heapdbg_realloc
#undef heapdbg_malloc

namespace {

class HeapdemoTest : public testing::Test {
 protected:
  void SetUp() override {
    _heapdbg_membalance = 0;
    watch = RunWatch{};
    watch.victim = _nmalloc(4);
  }
  void TearDown() override { _nfree(watch.victim); }
};

TEST_F(HeapdemoTest, BalanceAfterEachPass) {
  ::Test();
  EXPECT_EQ(watch.balanceBeforeFirst[LayerCall::realloc], -72);  // after the allocations
  EXPECT_EQ(watch.balanceBeforeFirst[LayerCall::free], -90);     // after the reallocations
  EXPECT_EQ(watch.balanceBeforeFirst[LayerCall::check], -6);     // after the releases
  EXPECT_EQ(_heapdbg_membalance, -6);                            // block 0, still held
  EXPECT_EQ(_heapchk(), _HEAPOK);
}

TEST_F(HeapdemoTest, Block1HoldsAsMuchOfTheTextAsFits) {
  ::Test();
  EXPECT_EQ(watch.firstReleasedText, "fooba");
}

using HeapdemoDeathTest = HeapdemoTest;

TEST_F(HeapdemoDeathTest, DamagedHeapIsReportedAtTheLineOfTestThatCallsTheLayer) {
  struct Case {
    LayerCall call;
    int line;
  };
  for (const auto [call, line] : {Case{LayerCall::malloc, 16},
                                  {LayerCall::realloc, 21},
                                  {LayerCall::free, 28},
                                  {LayerCall::check, 31}}) {
    watch.damageBeforeFirst = call;
    EXPECT_EXIT(
        ::Test(), testing::ExitedWithCode(3),
        testing::Eq("Assertion failed: _heapchk()==_HEAPOK, file heapdemo/heapdemo.cpp, line " +
                    std::to_string(line) + "\n\r\nabnormal program termination\r\n"))
        << "line " << line;
  }
}

}  // namespace
