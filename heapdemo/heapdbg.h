#pragma once

// The heap-debugging layer over the near heap. Every allocation, reallocation
// and release first asserts that the heap is consistent, then keeps a running
// balance of the bytes held, counted in the heap's own block sizes; a missing
// block counts as size 0. A failed assertion names the file and line at which
// the layer was called, not a line of the layer.

#include <cstddef>
#include <cstdint>

// Where the layer was called from: the file and line of the call, filled in by
// the compiler as a default argument (GCC and clang alike).
struct HeapCaller {
  const char* file = __builtin_FILE();
  int line = __builtin_LINE();
};

// Minus the sizes of the blocks obtained, plus those of the blocks given back:
// 0 when everything obtained has been given back.
extern std::int32_t _heapdbg_membalance;
// The block that the last allocation or reallocation returned, held so that
// its size can be taken before the caller stores it.
extern void* _heapdbg_tmpptr;

[[nodiscard]] void* heapdbg_malloc(std::size_t size, HeapCaller caller = {});
[[nodiscard]] void* heapdbg_realloc(void* block, std::size_t size, HeapCaller caller = {});
// Clears the block over its whole size before giving it back, and sets
// `block` to null.
void heapdbg_free(void*& block, HeapCaller caller = {});
void heapdbg_check(HeapCaller caller = {});
