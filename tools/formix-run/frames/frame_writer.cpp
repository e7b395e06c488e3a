#include "tools/formix-run/frames/frame_writer.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/gdi/png/png_encoder.h"
#include "tools/common/frame_listener.h"

namespace {

template <typename T>
bool ready(const std::future<T>& result) {
  return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

FrameWriter::FrameWriter(std::string directory, std::uint64_t every, FrameListener* listener,
                         unsigned workers)
    : directory_(std::move(directory)),
      every_(every),
      listener_(listener),
      inFlightLimit_(2 * static_cast<std::size_t>(std::max(workers, 1u))),
      copies_(inFlightLimit_ + 2),  // one per frame in flight, the last and the one on its way
      pool_(workers) {
  WholeFile::learnPermissionMask();
}

FrameWriter::~FrameWriter() { abandon(); }

bool FrameWriter::prepare(std::string& error) const {
  std::error_code failure;
  std::filesystem::create_directories(directory_, failure);
  if (!failure && std::filesystem::is_directory(directory_)) return true;
  error = "--frames: cannot make the directory '" + directory_ + "'" +
          (failure ? ": " + failure.message() : "");
  return false;
}

bool FrameWriter::pictureDue(const DispatchedEvent& event, double) {
  return event.number % every_ == 0;
}

std::string FrameWriter::pathOf(std::uint64_t number) const {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", number);
  return (std::filesystem::path(directory_) / name).string();
}

// The PNG bytes of the picture. A new picture is encoded by whichever frame's
// task asks for its bytes first (its own, as a rule), not by a task of its
// own: each frame's task would then wait for one, and with few workers the
// frames came about 40% slower. A picture with the pixels of the one before
// shares that frame's bytes. Out of memory while encoding: every frame that
// shares the bytes fails with it.
std::shared_future<FrameWriter::Bytes> FrameWriter::bytesOf(const gdi::Image& picture) {
  if (previousBytes_.valid() && picture == *previous_) return previousBytes_;
  previous_ = copies_.copyOf(picture);
  previousBytes_ = std::async(std::launch::deferred, [picture = previous_]() mutable -> Bytes {
                     auto png = std::make_shared<std::string>();
                     if (!gdi::EncodePng(*picture, *png)) png.reset();
                     picture.reset();  // its copy may serve again while the bytes are in use
                     return png;
                   }).share();
  return previousBytes_;
}

bool FrameWriter::takePicture(const gdi::Image& picture, std::string& error) {
  const std::string path = pathOf(++submitted_);
  // Out of memory while the frame is made: the run learns of it when it commits the frame.
  Pending frame{path, pool_.submit([bytes = bytesOf(picture), path] {
                  // Thousands of frames: syncing each would make the run several times slower.
                  Written result{WholeFile(path, WholeFile::Sync::left), {}};
                  const Bytes& png = bytes.get();
                  if (!png)
                    result.error = "cannot encode the picture as PNG";
                  else  // the error says whether every byte was written
                    static_cast<void>(result.file.write(*png, result.error));
                  return result;
                })};
  pending_.push_back(std::move(frame));
  if (listener_) listener_->frameHandedOn();
  return commit(false, error);
}

bool FrameWriter::runEnded(std::string& error) { return commit(true, error); }

bool FrameWriter::commit(bool all, std::string& error) {
  while (!pending_.empty()) {
    const bool mustWait = all || pending_.size() > inFlightLimit_;
    if (!mustWait && !ready(pending_.front().written)) break;
    if (!commitFront(error)) return false;
  }
  return true;
}

bool FrameWriter::commitFront(std::string& error) {
  Pending frame = std::move(pending_.front());
  pending_.pop_front();
  Written result = frame.written.get();
  if (result.error.empty() && result.file.commit(result.error)) {
    ++written_;
    if (listener_) listener_->frameCommitted();
    return true;
  }
  error = "--frames: cannot write " + frame.path + ": " + result.error;
  if (listener_) listener_->frameFailed();
  abandon();
  return false;
}

// Waits for the frames still on their way; none takes its name.
void FrameWriter::abandon() {
  for (Pending& frame : pending_) frame.written.wait();
  pending_.clear();
}
