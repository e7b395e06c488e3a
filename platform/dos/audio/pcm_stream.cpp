#include "platform/dos/audio/pcm_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos::audio {

bool PcmStream::read(std::vector<float>& block, std::size_t most, std::string& error) {
  block.clear();
  bytes_.resize(2 * most);
  std::size_t held = 0;
  // A pipe gives what is there; go on until a whole block or the end, so that
  // only the very end can hold half a sample.
  while (held < bytes_.size()) {
    const ssize_t got = ::read(fd_, bytes_.data() + held, bytes_.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + name_ + ": " + std::strerror(errno);
      return false;
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  for (std::size_t at = 0; at + 1 < held; at += 2) {
    const auto value = static_cast<std::int16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    block.push_back(static_cast<float>(value) / 32768.0f);
  }
  return true;
}

}  // namespace dos::audio
