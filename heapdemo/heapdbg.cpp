#include "heapdemo/heapdbg.h"

#include <cstring>

#include "platform/dos/dosassert.h"
#include "platform/dos/nearheap.h"

std::int32_t _heapdbg_membalance = 0;
void* _heapdbg_tmpptr = nullptr;

namespace {

[[nodiscard]] std::int32_t sizeOf(void* block) {
  return block ? static_cast<std::int32_t>(_nmsize(block)) : 0;
}

// No spaces in the condition: its text goes into the message as written.
void assertHeapIsConsistent(const HeapCaller& caller) {
  // clang-format off
  DOS_ASSERT_AT(_heapchk()==_HEAPOK, caller.file, caller.line);
  // clang-format on
}

}  // namespace

void* heapdbg_malloc(std::size_t size, HeapCaller caller) {
  assertHeapIsConsistent(caller);
  _heapdbg_tmpptr = _nmalloc(size);
  _heapdbg_membalance -= sizeOf(_heapdbg_tmpptr);
  return _heapdbg_tmpptr;
}

void* heapdbg_realloc(void* block, std::size_t size, HeapCaller caller) {
  assertHeapIsConsistent(caller);
  _heapdbg_membalance += sizeOf(block);
  _heapdbg_tmpptr = _nrealloc(block, size);
  _heapdbg_membalance -= sizeOf(_heapdbg_tmpptr);
  return _heapdbg_tmpptr;
}

void heapdbg_free(void*& block, HeapCaller caller) {
  assertHeapIsConsistent(caller);
  if (block != nullptr) std::memset(block, 0, _nmsize(block));
  _heapdbg_membalance += sizeOf(block);
  _nfree(block);
  block = nullptr;
}

void heapdbg_check(HeapCaller caller) { assertHeapIsConsistent(caller); }
