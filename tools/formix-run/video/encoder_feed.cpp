#include "tools/formix-run/video/encoder_feed.h"

#include <cstring>

#include "tools/common/stop_signals.h"

EncoderFeed::~EncoderFeed() {
  encoder_.abort();
  static_cast<void>(close());
}

bool EncoderFeed::start(const std::vector<std::string>& arguments, std::size_t depth,
                        std::string& error) {
  if (!encoder_.start(arguments, error)) return false;
  depth_ = depth;
  sender_ = std::thread([this] { sendAll(); });
  return true;
}

bool EncoderFeed::push(const unsigned char* bytes, std::size_t size, std::uint64_t copies) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < depth_ || failed_ || stopped_; });
  if (failed_) return false;
  if (stopped_) return true;
  Frame frame;
  if (!spare_.empty()) {
    frame.bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  frame.bytes.resize(size);
  lock.unlock();  // the copy needs no lock: the buffer is ours alone until queued
  std::memcpy(frame.bytes.data(), bytes, size);
  frame.copies = copies;
  lock.lock();
  waiting_.push_back(std::move(frame));
  changed_.notify_all();
  return true;
}

bool EncoderFeed::close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  if (sender_.joinable()) sender_.join();
  std::lock_guard lock(mutex_);
  return !failed_;
}

void EncoderFeed::sendAll() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !waiting_.empty() || closing_; });
    if (waiting_.empty()) return;  // closing, and all is sent
    Frame& frame = waiting_.front();
    lock.unlock();
    bool sent = true, stopped = false;
    for (std::uint64_t copy = 0; copy < frame.copies && sent && !stopped; ++copy) {
      sent = encoder_.send(frame.bytes.data(), frame.bytes.size());
      if (sent) ++sent_;
      stopped = stopSignalled();
    }
    lock.lock();
    spare_.push_back(std::move(frame.bytes));
    waiting_.pop_front();
    failed_ = !sent;
    stopped_ = stopped;
    if (failed_ || stopped_) waiting_.clear();
    changed_.notify_all();
    if (failed_ || stopped_) return;
  }
}
