/*
 * Keeps waiting text in one string, with an offset for each waiting frame.
 */
#include "tools/common/held_output.h"

void HeldOutput::put(std::string_view text) { out_.write(text); }

void HeldOutput::write(std::string_view text) {
  if (frameStarts_.empty())
    put(text);
  else
    held_.append(text);
}

void HeldOutput::frameHandedOn() { frameStarts_.push_back(held_.size()); }

void HeldOutput::frameCommitted() {
  if (frameStarts_.empty()) return;
  frameStarts_.pop_front();
  // With starts 0 and 5, the first commit writes five bytes and moves the other start to 0.
  const std::size_t free = frameStarts_.empty() ? held_.size() : frameStarts_.front();
  put(std::string_view(held_).substr(0, free));
  held_.erase(0, free);
  for (std::size_t& start : frameStarts_) start -= free;
}

void HeldOutput::frameFailed() {
  frameStarts_.clear();
  held_.clear();
}
