#pragma once

// The heap-debugging layer over the near heap. Every allocation, reallocation
// and release first asserts that the heap is consistent, then keeps a running
// balance of the bytes held, counted in the heap's own block sizes; a missing
// block counts as size 0. A failed assertion names the file and line at which
// the layer was called, not a line of the layer.

#include <cstddef>
#include <cstdint>
#include <source_location>

// Minus the sizes of the blocks obtained, plus those of the blocks given back:
// 0 when everything obtained has been given back.
extern std::int32_t _heapdbg_membalance;
// The block that the last allocation or reallocation returned, held so that
// its size can be taken before the caller stores it.
extern void* _heapdbg_tmpptr;

[[nodiscard]] void* heapdbg_malloc(std::size_t size,
                                   std::source_location caller = std::source_location::current());
[[nodiscard]] void* heapdbg_realloc(void* block, std::size_t size,
                                    std::source_location caller = std::source_location::current());
// Clears the block over its whole size before giving it back, and sets
// `block` to null.
void heapdbg_free(void*& block, std::source_location caller = std::source_location::current());
void heapdbg_check(std::source_location caller = std::source_location::current());
