// What becomes of the frames a run hands to a writer that makes them off the
// run's thread, told in the order the frames were handed on: whoever must not
// run ahead of the frames (the trace) keeps to it.
#pragma once

class FrameListener {
 public:
  virtual ~FrameListener() = default;
  // A frame was handed on.
  virtual void frameHandedOn() = 0;
  // The oldest frame not yet told of is in its file.
  virtual void frameCommitted() = 0;
  // The oldest frame not yet told of failed; no later frame is made.
  virtual void frameFailed() = 0;
};
