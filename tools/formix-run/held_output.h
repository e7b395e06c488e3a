// Text bound for a stream that must not run ahead of the frames: what is
// written after a frame was handed on waits until that frame is in its file,
// and goes when it is; should the frame fail, it never goes. So the trace of a
// run cut short by a failed frame ends at that frame's event, as it would if
// every frame were written before the next event.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

class HeldOutput {
 public:
  explicit HeldOutput(std::FILE* out) : out_(out) {}

  void write(std::string_view text);
  // A frame was handed on: what is written from now on waits for it.
  void holdForFrame();
  // The oldest frame waited for is in its file.
  void frameWritten();
  // The oldest frame waited for failed: nothing written after it goes.
  void frameFailed();

 private:
  void put(std::string_view text);

  std::FILE* out_;
  std::string held_;
  std::deque<std::size_t> frameStarts_;  // where the text after each waiting frame begins
};
