// --frames: the colony window as DIR/frame-000001.png, DIR/frame-000002.png, ...
// one after every K ticks. A frame is written whole under its name or not at all.
#pragma once

#include <cstdint>
#include <string>

#include "formix-run/run_observer.h"

class FrameWriter : public PictureTaker {
 public:
  FrameWriter(std::string directory, std::uint64_t every);

  // Makes the directory when missing; false with the reason.
  [[nodiscard]] bool prepare(std::string& error) const;
  bool pictureDue(const DispatchedEvent& event, double nextTime) override;
  bool takePicture(const QImage& picture, std::string& error) override;

  [[nodiscard]] std::uint64_t written() const { return written_; }

 private:
  [[nodiscard]] std::string pathOf(std::uint64_t number) const;

  std::string directory_;
  std::uint64_t every_;
  std::uint64_t written_ = 0;
};
