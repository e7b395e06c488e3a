#include "heapdemo/blocktext.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/nearheap.h"

void storeText(void* block, const char* text) {
  const std::size_t room = block ? _nmsize(block) : 0;
  if (room == 0) return;
  const std::size_t length = std::min(std::strlen(text), room - 1);
  auto* bytes = static_cast<char*>(block);
  std::memcpy(bytes, text, length);
  bytes[length] = '\0';
}
