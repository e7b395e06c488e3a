// heapdemo: twelve blocks through the heap-debugging layer. Messages name lines of this file.
#include <cstdint>
#include <optional>

#include "heapdemo/blocktext.h"
#include "heapdemo/heapdbg.h"
#include "heapdemo/program_start.h"
#include "heapdemo/usage.h"
#include "platform/dos/dosassert.h"

// clang-format off
void Test() {
  void* buffers[12];
  std::int16_t i;
  for (i = 0; i < 12; i++)
    buffers[i] = heapdbg_malloc(static_cast<std::size_t>(i));

  // The first six blocks, requested with 0 to 5 bytes, all grow or shrink
  // to 6.
  for (i = 0; i < 6; i++)
    buffers[i] = heapdbg_realloc(buffers[i], 6);

  // "foobar" with its terminating zero needs 7 bytes, and block 1 holds 6:
  // it gets "fooba".
  storeText(buffers[1], "foobar");

  for (i = 1; i < 12; i++)  // block 0 is not released
    heapdbg_free(buffers[i]);

  // The releases must have left the heap consistent.
  heapdbg_check();
}
// clang-format on

int main(int argc, char* argv[]) {
  startHeapdemo(argc, argv);
  if (const std::optional<int> answer = answerHelpOrVersion(argc, argv)) return *answer;

  Test();
  // Block 0 of Test is still held, so the balance is minus its size: this assertion fails and
  // ends the program with exit code 3. No spaces in the condition: its text is the message's.
  // clang-format off
  DOS_ASSERT(_heapdbg_membalance==0L);
  // clang-format on
  return 0;
}
