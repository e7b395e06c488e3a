#include "platform/dos/nearheap.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dosassert.h"

namespace dos {
namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t minGuard = 2;
constexpr std::byte guardByte{0xA5};
constexpr std::uint16_t usedMagic = 0x4855;
constexpr std::uint16_t freeMagic = 0x4846;

[[nodiscard]] constexpr std::uint16_t sealOf(std::uint16_t magic, std::uint16_t size,
                                             std::uint16_t span) {
  return static_cast<std::uint16_t>(magic ^ size ^ span ^ 0x5A3C);
}

[[nodiscard]] constexpr std::size_t roundedRequest(std::size_t size) {
  return (size + 1) & ~std::size_t{1};
}

// The span of a block in use with `size` bytes: room for at least minGuard
// guard bytes, then up to the next aligned header.
[[nodiscard]] constexpr std::size_t spanFor(std::size_t size) {
  const std::size_t unaligned = headerSize + size + minGuard;
  return (unaligned + NearHeap::alignment - 1) / NearHeap::alignment * NearHeap::alignment;
}

static_assert(headerSize % NearHeap::alignment == 0);
static_assert(roundedRequest(0) == 0 && roundedRequest(1) == 2 && roundedRequest(11) == 12);

}  // namespace

NearHeap::NearHeap(std::span<std::byte> arena) : arena_(arena) {
  DOS_ASSERT(reinterpret_cast<std::uintptr_t>(arena.data()) % alignment == 0);
  DOS_ASSERT(arena.size() % alignment == 0);
  DOS_ASSERT(arena.size() >= headerSize && arena.size() <= maxArenaSize);
  markFree(0, arena.size());
}

void* NearHeap::allocate(std::size_t size) {
  if (size > arena_.size()) return nullptr;
  const std::size_t rounded = roundedRequest(size);
  for (std::size_t offset = 0; offset < arena_.size();) {
    const Header header = soundHeaderAt(offset);
    if (header.magic == freeMagic && header.span >= spanFor(rounded)) {
      markUsed(offset, rounded, header.span);
      return bytesOf(offset);
    }
    offset += header.span;
  }
  return nullptr;
}

void* NearHeap::reallocate(void* block, std::size_t size) {
  if (block == nullptr) return allocate(size);
  if (size > arena_.size()) return nullptr;
  const std::size_t offset = offsetOfBlock(block);
  const Header header = headerAt(offset);
  const std::size_t rounded = roundedRequest(size);
  const std::size_t needed = spanFor(rounded);

  std::size_t available = header.span;
  const std::size_t next = offset + header.span;
  if (needed > available && next < arena_.size()) {
    const Header following = soundHeaderAt(next);
    if (following.magic == freeMagic) available += following.span;
  }
  if (needed <= available) {
    // In place: the bytes stay where they are.
    markUsed(offset, rounded, available);
    mergeFreeNeighbours();
    return block;
  }

  void* moved = allocate(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min<std::size_t>(header.size, rounded));
  release(block);
  return moved;
}

void NearHeap::release(void* block) {
  if (block == nullptr) return;
  const std::size_t offset = offsetOfBlock(block);
  markFree(offset, headerAt(offset).span);
  mergeFreeNeighbours();
}

std::size_t NearHeap::blockSize(const void* block) const {
  return headerAt(offsetOfBlock(block)).size;
}

int NearHeap::check() const {
  for (std::size_t offset = 0; offset < arena_.size();) {
    const Header header = headerAt(offset);
    if (!isSound(header, offset)) return _HEAPBADHEADER;
    if (header.magic == usedMagic && !guardIsIntact(offset, header)) return _HEAPOVERRUN;
    offset += header.span;
  }
  return _HEAPOK;
}

NearHeap::Header NearHeap::headerAt(std::size_t offset) const {
  Header header;
  std::memcpy(&header, arena_.data() + offset, sizeof header);
  return header;
}

void NearHeap::writeHeader(std::size_t offset, std::uint16_t magic, std::size_t size,
                           std::size_t span) {
  const auto size16 = static_cast<std::uint16_t>(size);
  const auto span16 = static_cast<std::uint16_t>(span);
  const Header header{magic, size16, span16, sealOf(magic, size16, span16)};
  std::memcpy(arena_.data() + offset, &header, sizeof header);
}

bool NearHeap::isSound(const Header& header, std::size_t offset) const {
  if (header.seal != sealOf(header.magic, header.size, header.span)) return false;
  if (header.span < headerSize || header.span % alignment != 0 ||
      header.span > arena_.size() - offset)
    return false;
  if (header.magic == usedMagic)
    return headerSize + header.size + minGuard <= header.span && header.size % 2 == 0;
  if (header.magic == freeMagic) return header.size == header.span - headerSize;
  return false;
}

bool NearHeap::isInUse(std::size_t offset) const {
  const Header header = headerAt(offset);
  return isSound(header, offset) && header.magic == usedMagic;
}

NearHeap::Header NearHeap::soundHeaderAt(std::size_t offset) const {
  const Header header = headerAt(offset);
  // Walking on past a damaged header would read and write anywhere.
  DOS_ASSERT(isSound(header, offset));
  return header;
}

std::size_t NearHeap::offsetOfBlock(const void* block) const {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto base = reinterpret_cast<std::uintptr_t>(arena_.data());
  // Anything else was not handed out by this heap, is released already or
  // has had its header overwritten.
  DOS_ASSERT(address >= base + headerSize && address - base <= arena_.size());
  const std::size_t offset = address - base - headerSize;
  DOS_ASSERT(offset % alignment == 0 && isInUse(offset));
  return offset;
}

bool NearHeap::guardIsIntact(std::size_t offset, const Header& header) const {
  const auto guard =
      arena_.subspan(offset + headerSize + header.size, header.span - headerSize - header.size);
  return std::all_of(guard.begin(), guard.end(), [](std::byte b) { return b == guardByte; });
}

// Takes the first `available` bytes at `offset` for a block of `size` bytes;
// what is left beyond the block's span becomes a free block when a header
// fits, and guard bytes of the block otherwise.
void NearHeap::markUsed(std::size_t offset, std::size_t size, std::size_t available) {
  std::size_t span = spanFor(size);
  if (available - span >= headerSize)
    markFree(offset + span, available - span);
  else
    span = available;
  writeHeader(offset, usedMagic, size, span);
  const auto guard = arena_.subspan(offset + headerSize + size, span - headerSize - size);
  std::fill(guard.begin(), guard.end(), guardByte);
}

void NearHeap::markFree(std::size_t offset, std::size_t span) {
  writeHeader(offset, freeMagic, span - headerSize, span);
}

void NearHeap::mergeFreeNeighbours() {
  for (std::size_t offset = 0; offset < arena_.size();) {
    const Header header = soundHeaderAt(offset);
    const std::size_t next = offset + header.span;
    if (header.magic == freeMagic && next < arena_.size()) {
      const Header following = soundHeaderAt(next);
      if (following.magic == freeMagic) {
        markFree(offset, header.span + following.span);
        continue;
      }
    }
    offset = next;
  }
}

void* NearHeap::bytesOf(std::size_t offset) const { return arena_.data() + offset + headerSize; }

}  // namespace dos

namespace {

// A DOS program's near heap shares its 64 KiB data segment with the stack and
// the program's data; half of it is ample for the programs here.
constexpr std::size_t programHeapSize = 0x8000;

dos::NearHeap& programHeap() {
  alignas(dos::NearHeap::alignment) static std::byte arena[programHeapSize];
  static dos::NearHeap heap{arena};
  return heap;
}

}  // namespace

void* _nmalloc(std::size_t size) { return programHeap().allocate(size); }
void* _nrealloc(void* block, std::size_t size) { return programHeap().reallocate(block, size); }
void _nfree(void* block) { programHeap().release(block); }
std::size_t _nmsize(void* block) { return programHeap().blockSize(block); }
int _heapchk() { return programHeap().check(); }
