// --frames: the colony window as DIR/frame-000001.png, DIR/frame-000002.png, ...
// one after every K ticks. Frames are encoded and written on worker threads
// and take their names in frame order, each whole or not at all; a frame with
// the pixels of the one before takes its bytes. The first frame that cannot
// be written ends the run: no later frame takes its name. A listener (the
// trace held behind the frames) is told of each frame as it is handed on and
// as it takes its name or fails.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>

#include "platform/gdi/image.h"
#include "tools/common/run_observer.h"
#include "tools/common/whole_file.h"
#include "tools/common/worker_pool.h"
#include "tools/formix-run/frames/picture_copies.h"

class FrameListener;

class FrameWriter : public PictureTaker {
 public:
  // `listener` (none: nobody) is told what becomes of each frame.
  FrameWriter(std::string directory, std::uint64_t every, FrameListener* listener = nullptr,
              unsigned workers = WorkerPool::spareCores());
  ~FrameWriter() override;
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Makes the directory when missing; false with the reason.
  [[nodiscard]] bool prepare(std::string& error) const;
  bool pictureDue(const DispatchedEvent& event, double nextTime) override;
  bool takePicture(const gdi::Image& picture, std::string& error) override;
  bool runEnded(std::string& error) override;

  [[nodiscard]] std::uint64_t written() const { return written_; }

 private:
  using Bytes = std::shared_ptr<const std::string>;
  struct Written {
    WholeFile file;
    std::string error;  // empty: every byte is in the new file
  };
  struct Pending {
    std::string path;
    std::future<Written> written;
  };

  [[nodiscard]] std::string pathOf(std::uint64_t number) const;
  std::shared_future<Bytes> bytesOf(const gdi::Image& picture);
  // Gives the finished frames their names, in order; with `all`, waits for
  // every frame. False at the first that fails, which ends the frames.
  bool commit(bool all, std::string& error);
  bool commitFront(std::string& error);
  void abandon();

  std::string directory_;
  std::uint64_t every_;
  FrameListener* listener_;
  std::uint64_t submitted_ = 0;
  std::uint64_t written_ = 0;
  std::shared_ptr<const gdi::Image> previous_;  // the last picture, shared with its task
  std::shared_future<Bytes> previousBytes_;
  std::deque<Pending> pending_;
  std::size_t inFlightLimit_;
  PictureCopies copies_;
  WorkerPool pool_;  // last: its workers finish before the rest goes
};
