#pragma once

// The DOS run time's near heap: a small arena of our own in a 16-bit address
// space, never the system allocator. Every request is rounded up to an even
// number of bytes (0 stays 0, 1 becomes 2, 11 becomes 12); that rounded size is
// what _nmsize reports. Each block has a header and, after its bytes, guard
// bytes, so that _heapchk can walk the block list and find both damaged
// headers and writes past the end of a block.

#include <cstddef>
#include <cstdint>
#include <span>

// Answers of _heapchk.
inline constexpr int _HEAPOK = 0;         // the block list is consistent
inline constexpr int _HEAPBADHEADER = 1;  // a block header is damaged
inline constexpr int _HEAPOVERRUN = 2;    // bytes past the end of a block in use were written

// The program's near heap. Exhaustion answers a null pointer. A request of 0
// bytes gives a block of its own, of size 0.
[[nodiscard]] void* _nmalloc(std::size_t size);
// Null `block` allocates; on failure the block is left as it was and null is
// the answer. The contents are kept up to the smaller of the two sizes.
[[nodiscard]] void* _nrealloc(void* block, std::size_t size);
// Null `block` is ignored.
void _nfree(void* block);
// The size of the block as the heap counts it: the request rounded up to even.
[[nodiscard]] std::size_t _nmsize(void* block);
// Walks the block list: _HEAPOK, _HEAPBADHEADER or _HEAPOVERRUN.
[[nodiscard]] int _heapchk();

namespace dos {

// A near heap over an arena that the caller provides and keeps alive. The
// program's heap above is one of these; tests make their own. Blocks are
// passed back as they were handed out: a pointer the heap did not hand out,
// or one whose header was destroyed, is a programmer error and fatal, as is
// any allocation on a heap whose block list is damaged.
class NearHeap {
 public:
  // Every block starts at a multiple of this, so any scalar fits.
  static constexpr std::size_t alignment = 8;
  // Offsets within the arena are 16-bit.
  static constexpr std::size_t maxArenaSize = 0xFFF8;

  // `arena` must be aligned to `alignment`, a multiple of it in size, and
  // between one block header and maxArenaSize long.
  explicit NearHeap(std::span<std::byte> arena);
  NearHeap(const NearHeap&) = delete;
  NearHeap& operator=(const NearHeap&) = delete;

  [[nodiscard]] void* allocate(std::size_t size);
  [[nodiscard]] void* reallocate(void* block, std::size_t size);
  void release(void* block);
  [[nodiscard]] std::size_t blockSize(const void* block) const;
  [[nodiscard]] int check() const;

 private:
  struct Header {
    std::uint16_t magic;  // tells a block in use from a free one
    std::uint16_t size;   // in use: the rounded request; free: all bytes after the header
    std::uint16_t span;   // header, bytes and guard: the distance to the next header
    std::uint16_t seal;   // derived from the three above, to find damaged headers
  };

  [[nodiscard]] Header headerAt(std::size_t offset) const;
  void writeHeader(std::size_t offset, std::uint16_t magic, std::size_t size, std::size_t span);
  [[nodiscard]] bool isSound(const Header& header, std::size_t offset) const;
  [[nodiscard]] bool isInUse(std::size_t offset) const;
  [[nodiscard]] Header soundHeaderAt(std::size_t offset) const;
  [[nodiscard]] std::size_t offsetOfBlock(const void* block) const;
  [[nodiscard]] bool guardIsIntact(std::size_t offset, const Header& header) const;

  void markUsed(std::size_t offset, std::size_t size, std::size_t available);
  void markFree(std::size_t offset, std::size_t span);
  void mergeFreeNeighbours();
  [[nodiscard]] void* bytesOf(std::size_t offset) const;

  std::span<std::byte> arena_;
};

}  // namespace dos
