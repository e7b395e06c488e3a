// Text bound for a stream that must not run ahead of the frames: what is
// written after a frame was handed on waits until that frame is in its file,
// and goes when it is; should the frame fail, it never goes. So the trace of a
// run cut short by a failed frame ends at that frame's event, as it would if
// every frame were written before the next event. The text goes out as whole
// lines (see line_output.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "tools/common/frame_listener.h"
#include "tools/common/line_output.h"

class HeldOutput : public FrameListener {
 public:
  // `out` (none: nothing is written) is written through its descriptor, past
  // its buffer: nothing may wait there.
  explicit HeldOutput(std::FILE* out) : out_(out ? fileno(out) : -1) {}

  void write(std::string_view text);
  // What is written from now on waits for the frame.
  void frameHandedOn() override;
  // What waited for the frame alone goes.
  void frameCommitted() override;
  // Nothing written after the frame goes.
  void frameFailed() override;
  // Whether a write to the output failed; then nothing more goes.
  [[nodiscard]] bool failed() const { return out_.failed(); }
  [[nodiscard]] std::string failure() const { return out_.reason(); }
  // Writes out what no frame holds back; false, with the system's reason, once a write failed.
  [[nodiscard]] bool flush(std::string& error) { return out_.flush(error); }

 private:
  void put(std::string_view text);

  LineOutput out_;
  std::string held_;
  std::deque<std::size_t> frameStarts_;  // where the text after each waiting frame begins
};
