#include "magcard/stripe_signal/pcm_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace magcard::stripe_signal {

bool PcmStream::read(std::vector<float>& block, std::size_t most, std::string& error) {
  block.clear();
  if (stopped_) return true;
  bytes_.resize(std::max(2 * most, held_));
  std::size_t held = held_;
  held_ = 0;
  // A pipe gives what is there; go on until a whole block or the end, so that
  // only the very end can hold half a sample.
  while (held < bytes_.size()) {
    const ssize_t got = dos::readStream(fd_, bytes_.data() + held, bytes_.size() - held, stop_);
    if (got < 0 && errno == EINTR) {
      stopped_ = true;
      break;
    }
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

}  // namespace magcard::stripe_signal
